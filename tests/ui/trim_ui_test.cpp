// The trim bar and the time columns driven with mouse and keys: the real trim editor behind
// them, the list's rows as what is checked.
#include "sources/SourceFileController.h"
#include "sources/TrimEditor.h"
#include "sources/ui/SourceFileGrid.h"
#include "sources/ui/TimeCellEdit.h"
#include "sources/ui/TrimBar.h"

#include "support/SourceFakes.h"
#include "support/UiHelpers.h"

#include <QKeyEvent>
#include <QPointer>
#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor_test;

namespace {

// Counts the mouse presses that reach the object it watches.
struct TPressCounter : QObject {
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

class TrimUiTest : public ::testing::Test, protected FakeSourcePorts {
protected:
    TrimUiTest() {
        ConnectSourceGrid(grid, controller);
        bar.AttachEditor(editor);
        bar.move(10, 10);
        grid.setGeometry(10, 40, 525, 138);
        window.resize(560, 200);
        window.show();
        for (const char* name : {"/v/a.avi", "/v/b.avi"})
            list.Append({"True", name, "1 MB", "00:03:20", "00:00:00", "00:03:20", "00:03:20"});
        list.SetSelection({true, true}, 0);
        editor.SyncSelectedRow();
        QApplication::processEvents();
    }

    void Key(QWidget& target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &release);
    }
    TTimeCellEdit* OpenEditor() {
        TTimeCellEdit* found = nullptr;
        WaitUntil([&] {
            for (TTimeCellEdit* editor : grid.findChildren<TTimeCellEdit*>())
                if (editor->isVisible())
                    found = editor;
            return found != nullptr;
        });
        return found;
    }
    QPoint CellCentre(int row, int column) {
        return grid.visualRect(model.index(row, column)).center();
    }
    const TSourceFileRow& Row(std::size_t index) const { return list.Row(index); }

    FakeInitDir initDir;
    TSourceFileList list;
    TTrimState state;
    TTrimEditor editor{list, state, preview, events, errors};
    TSourceFileController controller{
        list, {probes, errorInfo, errors, events, editor, preview, dialog, busy, initDir}};
    QWidget window;
    TTrimBar bar{&window};
    TSourceFileGridModel model{list};
    TSourceFileGrid grid{model, &window};
};

} // namespace

TEST_F(TrimUiTest, TheBarHasItsFivePartsAndHandCursors) {
    EXPECT_EQ(bar.size(), QSize(260, 19));
    EXPECT_EQ(bar.Panel2->geometry(), QRect(0, 0, 1, 19));
    EXPECT_EQ(bar.Splitter1->geometry(), QRect(1, 0, 19, 19));
    EXPECT_EQ(bar.Panel4->geometry(), QRect(20, 0, 220, 19));
    EXPECT_EQ(bar.Splitter2->geometry(), QRect(240, 0, 19, 19));
    EXPECT_EQ(bar.Panel3->geometry(), QRect(259, 0, 1, 19));
    EXPECT_EQ(bar.Splitter1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(bar.Splitter2->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(TrimUiTest, DraggingTheHandlesSetsTheSelectedRowsTimes) {
    // The bar keeps its presses: passed on, they would start the main window's own drag.
    TPressCounter windowPresses;
    window.installEventFilter(&windowPresses);
    DragLeftEdgeTo(*bar.Splitter1, 110);
    EXPECT_EQ(windowPresses.presses, 0) << "a press on a handle reached the window";
    EXPECT_EQ(bar.Splitter1->x(), 110);
    EXPECT_EQ(bar.Panel2->width(), 110);
    for (std::size_t row : {0u, 1u}) {
        EXPECT_EQ(Row(row).SourceFileStartTime, "00:01:38");
        EXPECT_EQ(Row(row).ConvertDuration, "00:01:42");
    }
    // The end handle to R = 110: its left edge at 260 - 110 - 19.
    DragLeftEdgeTo(*bar.Splitter2, 131);
    EXPECT_EQ(bar.Panel3->width(), 110);
    EXPECT_EQ(Row(1).SourceFileEndTime, "00:01:40");
    EXPECT_EQ(Row(1).ConvertDuration, "00:00:02");
    EXPECT_EQ(state.TrimEndMark, "00:01:40");

    // Past the other handle: the middle keeps a pixel.
    DragLeftEdgeTo(*bar.Splitter1, 250);
    EXPECT_EQ(bar.Panel4->width(), 1);
    EXPECT_EQ(bar.Splitter2->x() - bar.Splitter1->x(), 20);
}

TEST_F(TrimUiTest, ACtrlClickOnAFillMovesItsHandleOnePixel) {
    DragLeftEdgeTo(*bar.Splitter1, 20);
    ASSERT_EQ(bar.Splitter1->x(), 20);
    Click(bar.Panel2, QPoint(5, 9), Qt::ControlModifier);
    EXPECT_EQ(bar.Splitter1->x(), 19);
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:00:14"); // ((19 - 3) * 121) div 260 = 7 %
    Click(bar.Panel2, QPoint(5, 9), Qt::ShiftModifier);
    EXPECT_EQ(bar.Splitter1->x(), 9);
    TPressCounter windowPresses;
    window.installEventFilter(&windowPresses);
    Click(bar.Panel4, QPoint(50, 9));
    EXPECT_EQ(bar.Splitter1->x(), 9);
    EXPECT_EQ(windowPresses.presses, 0) << "a press on a fill reached the window";
}

TEST_F(TrimUiTest, TheEndEditorStoresWhenLeftAndTheTimesAreChecked) {
    Click(grid.viewport(), CellCentre(0, 5));
    QPointer<TTimeCellEdit> end = OpenEditor();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->TimeText(), "00:03:20");
    end->setCursorPosition(0);
    for (const char* digit : {"0", "0", "1", "0", "0", "0"})
        Key(*end, Qt::Key_0 + (digit[0] - '0'), digit);
    EXPECT_EQ(end->TimeText(), "00:10:00");
    EXPECT_EQ(Row(0).SourceFileEndTime, "00:03:20"); // not stored while typing
    Key(*end, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !end || !end->isVisible(); }));
    // 00:10:00 lies beyond the duration: the end is the duration again, for both rows.
    EXPECT_EQ(Row(0).SourceFileEndTime, "00:03:20");
    EXPECT_EQ(Row(0).ConvertDuration, "00:03:20");

    // Esc leaves the cell as it was.
    Click(grid.viewport(), CellCentre(1, 5));
    end = OpenEditor();
    ASSERT_NE(end, nullptr);
    end->setCursorPosition(3);
    Key(*end, Qt::Key_1, "1");
    Key(*end, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !end || !end->isVisible(); }));
    EXPECT_EQ(Row(1).SourceFileEndTime, "00:03:20");
}

TEST_F(TrimUiTest, TheStartEditorStoresEveryChangeAndTypingGoesOn) {
    list.SetSelection({true, false}, 0);
    Click(grid.viewport(), CellCentre(0, 4));
    QPointer<TTimeCellEdit> start = OpenEditor();
    ASSERT_NE(start, nullptr);
    start->setCursorPosition(4);
    Key(*start, Qt::Key_2, "2");
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:02:00");
    EXPECT_EQ(Row(0).ConvertDuration, "00:01:20");
    // The editor opens again where the user was; the next digit goes to the seconds.
    start = OpenEditor();
    ASSERT_NE(start, nullptr);
    Key(*start, Qt::Key_3, "3");
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:02:30");
    EXPECT_EQ(Row(0).ConvertDuration, "00:00:50");

    // Up on the hours: 01:02:30 is past the duration, so start and end both become it.
    start = OpenEditor();
    ASSERT_NE(start, nullptr);
    start->setCursorPosition(1);
    Key(*start, Qt::Key_Up);
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:03:20");
    EXPECT_EQ(Row(0).SourceFileEndTime, "00:03:20");
    EXPECT_EQ(Row(0).ConvertDuration, "00:00:00");
    EXPECT_EQ(Row(1).SourceFileStartTime, "00:00:00"); // not selected
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(TrimUiTest, AStartWithoutDigitsIsShownAsAnErrorAndKeptAsTyped) {
    list.SetSelection({true, false}, 0);
    Click(grid.viewport(), CellCentre(0, 4));
    QPointer<TTimeCellEdit> start = OpenEditor();
    ASSERT_NE(start, nullptr);
    start->setCursorPosition(1);
    Key(*start, Qt::Key_Backspace); // a blank in the hours: no value yet, nothing stored
    const QString typed = start->TimeText();
    EXPECT_TRUE(typed.contains('_')) << typed.toStdString();
    EXPECT_EQ(Row(0).SourceFileStartTime, "00:00:00");
    Key(*start, Qt::Key_Return); // Enter takes only a whole time
    QApplication::processEvents();
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(errors.messages.empty());

    // Leaving the editor stores what it holds; the check names it.
    bar.setFocusPolicy(Qt::ClickFocus);
    bar.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return !errors.messages.empty(); }));
    EXPECT_NE(errors.messages[0].find(typed.toStdString()), std::string::npos)
        << errors.messages[0];
    EXPECT_EQ(Row(0).SourceFileStartTime, typed.toStdString());
}
