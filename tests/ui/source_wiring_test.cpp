// The source list as the main window gets it from one wiring object.
#include "sources/ui/SourceFileWiring.h"
#include "support/FakeDesktopServices.h"

#include "support/ClipMaker.h"
#include "support/SourceFakes.h"
#include "support/TempFolder.h"
#include "support/UiHelpers.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace clavenor;
using namespace clavenor_test;

TEST(SourceFileWiring, PutsTheListIntoTheWindowAndTakesFilesDroppedOnIt) {
    // The stub hands out "/" as the starting folder and discards saves, so the wiring reads and
    // writes no real setting.
    struct NoInitDir : IInitDirStore {
        std::string ReadInitDir() override { return "/"; }
        void SaveInitDir(const std::string&) override {}
    } initDir;
    TFakeDesktopServices desktop;
    FakeErrors errors;
    FakeEventPump events;
    TTrimState trim;
    FakePreview preview;
    TempFolder folder;
    const std::string clip = folder.Path() + "clip.mov";
    // A one-second clip, so the trim duration checked after the drop is 1.
    MakeClip(clip, 1.0);

    auto window = std::make_unique<QWidget>();
    auto wiring = std::make_unique<TSourceFileWiring>(*window, desktop, errors, events, initDir,
                                                      trim, preview);
    // The wiring must put its grid into the window under this object name, beside the open dialog
    // and the busy form it also creates there.
    EXPECT_EQ(window->findChild<QWidget*>("dxTreeSourceFileInfo"), &wiring->Grid());
    EXPECT_NE(window->findChild<QWidget*>("dlgOpenSourceFile"), nullptr);
    EXPECT_NE(window->findChild<QWidget*>("FrmInitFileForm"), nullptr);
    // The grid's top is at 292, so the drop point (100, 100) lies outside it, on the window
    // itself.
    wiring->Grid().setGeometry(22, 292, 525, 138);
    window->resize(692, 456);
    window->show();
    // After this the window must accept drops and pass dropped files to the controller.
    AcceptFileDropsOn(*window, wiring->Controller());
    EXPECT_TRUE(window->acceptDrops());

    // Dropped on the window, beside the grid.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(clip))});
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    // In a real drag, a drop only follows an accepted drag-enter, so the enter is checked first.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    // Copy and move are both offered, but the drop must settle on copy.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    // The row may appear only after the drop has returned, so the list is polled.
    ASSERT_TRUE(WaitUntil([&] { return wiring->List().Count() == 1; }));
    EXPECT_EQ(wiring->List().Row(0).SourceFileName, clip);
    EXPECT_EQ(wiring->Model().rowCount(), 1);
    EXPECT_TRUE(wiring->List().IsSelected(0));
    // The trim bar was laid out for the added row.
    EXPECT_TRUE(trim.TrimBarReady);
    EXPECT_EQ(trim.TrimDurationSeconds, 1);

    // The wiring may go before the window or after it.
    wiring.reset();
    window.reset();
    auto other = std::make_unique<QWidget>();
    auto second = std::make_unique<TSourceFileWiring>(*other, desktop, errors, events, initDir,
                                                      trim, preview);
    other.reset();
    second.reset();
}
