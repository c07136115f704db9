// The outcome of a row's last conversion in the grid: a mark before the file name, its text as
// the name's tooltip and accessible description, and "Open Output Folder" in the row's context
// menu once the row made a file.

#include "sources/ui/SourceFileGrid.h"

#include "support/UiHelpers.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor_test;

namespace {

// Builds four rows and gives the first three a Done, a Failed and a Stopped outcome, leaving the
// fourth unconverted, so each test sees every kind of mark beside a row with none.
class SourceGridOutcomeTest : public ::testing::Test {
protected:
    SourceGridOutcomeTest() {
        for (const char* name : {"/v/first.avi", "/v/second.avi", "/v/third.avi", "/v/fourth.avi"})
            list.Append({"True", name, "1 KB", "00:00:05", "00:00:00", "00:00:05", "00:00:05"});
        // In each outcome the second field is the file that was made and the third is the failure
        // text, as the tooltips checked below show.
        list.SetOutcome(0, {TRowOutcomeKind::Done, "/out/first.mp3", ""});
        list.SetOutcome(
            1, {TRowOutcomeKind::Failed, "", "Output file #0 does not contain any stream"});
        list.SetOutcome(2, {TRowOutcomeKind::Stopped, "", ""});
        // The grid is sized and shown, and events are processed, before any test reads cells,
        // menus or the accessibility interface.
        grid.resize(525, 138);
        grid.show();
        QApplication::processEvents();
    }

    // Defaults to the file name column, because that is where the outcome mark, tooltip and
    // description appear.
    QVariant Data(int row, int role, int column = TSourceFileGridModel::colSourceFileName) {
        return model.index(row, column).data(role);
    }
    // What a screen reader is told of the row's name cell.
    QString AccessibleDescription(int row) {
        // Returns placeholder text instead of null, so a missing interface or cell shows up as a
        // failed comparison rather than a crash.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
        if (!table || !table->tableInterface())
            return "<no table>";
        QAccessibleInterface* cell =
            table->tableInterface()->cellAt(row, TSourceFileGridModel::colSourceFileName);
        return cell ? cell->text(QAccessible::Description) : "<no cell>";
    }

    TSourceFileList list;
    // Members are built in declaration order, and each takes the one above it by reference, so the
    // list must come before the model and the model before the grid.
    TSourceFileGridModel model{list};
    TSourceFileGrid grid{model};
};

TEST_F(SourceGridOutcomeTest, EachOutcomeHasItsMarkAndItsLineAsTooltipAndDescription) {
    const QString lines[] = {"Done: /out/first.mp3",
                             "Failed: Output file #0 does not contain any stream",
                             "Stopped before the end"};
    // Each mark is drawn at 14x14 and its image key is kept, so the marks of neighbouring outcomes
    // can be compared after the loop.
    qint64 marks[3] = {};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QIcon mark = Data(row, Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(mark.isNull());
        marks[row] = mark.pixmap(14, 14).toImage().cacheKey();
        EXPECT_EQ(Data(row, Qt::ToolTipRole).toString(), lines[row]);
        EXPECT_EQ(Data(row, Qt::AccessibleDescriptionRole).toString(), lines[row]);
        // Checks the description through the accessibility layer as well as the model role,
        // because that is what a screen reader actually receives.
        EXPECT_EQ(AccessibleDescription(row), lines[row]);
    }
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_NE(marks[1], marks[2]);
    // A row not converted yet: no mark, its path as the tooltip, no description.
    EXPECT_TRUE(Data(3, Qt::DecorationRole).isNull());
    EXPECT_EQ(Data(3, Qt::ToolTipRole).toString(), "/v/fourth.avi");
    EXPECT_EQ(AccessibleDescription(3), "");
    // No new column, and the other columns are as they were.
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(Data(1, Qt::DisplayRole).toString(), "/v/second.avi");
    EXPECT_TRUE(Data(1, Qt::DecorationRole, TSourceFileGridModel::colSourceFileSize).isNull());
}

TEST_F(SourceGridOutcomeTest, TheMarkFollowsTheListAndGoesWhenTheRowIsConvertedAgain) {
    // An empty outcome returns the row to the unconverted state: its mark disappears and its
    // tooltip becomes its path again.
    list.SetOutcome(1, {});
    EXPECT_TRUE(Data(1, Qt::DecorationRole).isNull());
    EXPECT_EQ(Data(1, Qt::ToolTipRole).toString(), "/v/second.avi");
    list.SetOutcome(1, {TRowOutcomeKind::Done, "/out/second.mp3", ""});
    EXPECT_EQ(Data(1, Qt::ToolTipRole).toString(), "Done: /out/second.mp3");
    // After row 0 is deleted, the second row moves to index 0 and its outcome moves with it.
    list.Delete(0);
    EXPECT_EQ(Data(0, Qt::ToolTipRole).toString(), "Done: /out/second.mp3");
}

TEST_F(SourceGridOutcomeTest, OpenOutputFolderIsOfferedForARowThatMadeAFile) {
    std::vector<std::string> requested;
    // Collects every path the signal carries, so the test can check afterwards which rows
    // triggered it and with what.
    QObject::connect(&grid, &TSourceFileGrid::outputFolderRequested,
                     [&](const std::string& path) { requested.push_back(path); });
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // The caller owns the returned menu, so the unique_ptr deletes it at the end of each pass.
        std::unique_ptr<QMenu> menu(grid.MakeRowMenu(row));
        auto* open = menu->findChild<QAction*>("actOpenOutputFolder");
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->text(), "Open Output Folder");
        // Every row's menu has the action, but it is enabled only for row 0, the Done row that has
        // an output path. Failed, Stopped and unconverted rows show it disabled.
        EXPECT_EQ(open->isEnabled(), row == 0);
        if (open->isEnabled())
            open->trigger();
    }
    // Only row 0 fired, and the signal carries the row's output file path exactly as it was stored
    // in the outcome.
    EXPECT_EQ(requested, std::vector<std::string>{"/out/first.mp3"});
}

TEST_F(SourceGridOutcomeTest, TheMenuKeyOpensTheCurrentRowsMenu) {
    // Makes the Done row current, so the menu opened from the keyboard is expected to have the
    // action enabled.
    list.SetFocused(0);
    QApplication::processEvents();
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            grid.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&grid, &byKey);
    QMenu* menu = nullptr;
    // The menu opens as its own top-level popup, so the test searches the top-level widgets until
    // a visible menu appears.
    ASSERT_TRUE(WaitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QMenu*>(widget); shown && shown->isVisible())
                menu = shown;
        return menu != nullptr;
    }));
    auto* open = menu->findChild<QAction*>("actOpenOutputFolder");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isEnabled());
    // Closed explicitly so the popup does not stay open after the test ends.
    menu->close();
}

} // namespace
