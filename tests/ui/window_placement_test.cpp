// Every window the program opens over the main window is centred on the part of it that the
// user sees, also after the main window was moved, and again at every showing.

#include "engine/ui/ConvertingForm.h"
#include "sources/ui/InitFileForm.h"
#include "sources/ui/OpenSourceFileDialog.h"
#include "support/FakeDesktopServices.h"
#include "widgets/CodeErrorForm.h"
#include "widgets/QtPorts.h"
#include "widgets/WindowPlacement.h"

#include "support/SourceFakes.h"
#include "support/UiFakes.h"

#include <QApplication>
#include <QDialog>
#include <QRegion>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace clavenor;
using namespace clavenor_test;

namespace {

class TNoProgressContext : public IProgressWindowContext {
public:
    void Stop() override {}
    void Close() override {}
};

// A stand-in for the main window: frameless, 692 × 519, of which its mask shows the upper
// 692 × 456, as the main window's background picture does.
class WindowPlacementTest : public ::testing::Test {
protected:
    WindowPlacementTest() : main(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        main.setFixedSize(692, 519);
        main.setMask(QRegion(0, 0, 692, 456));
        main.show();
        QApplication::processEvents();
    }

    // Where a window centred on the stand-in has its centre.
    QPoint Centre() const { return QRect(main.pos(), QSize(692, 456)).center(); }

    // The centre of the next modal dialog that run() brings up; the dialog is rejected from a
    // timer as soon as it is shown, so run() returns.
    QPoint CentreOfModal(const std::function<void()>& run) {
        QPoint seen(-1, -1);
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && dialog->isVisible()) {
                seen = dialog->frameGeometry().center();
                dialog->reject();
            }
        });
        poll.start();
        run();
        return seen;
    }

    QWidget main;
};

TEST_F(WindowPlacementTest, EveryWindowOpensCentredOnTheMainWindowWhereverItWasMoved) {
    TNoProgressContext context;
    TScriptedQuestions questions;
    TfrmConverting progress(context, questions, &main);
    clavenor_test::FakeErrors errors;
    TFrmInitFileForm busy(errors, &main);
    TFakeDesktopServices desktop;
    TFrmCodeErrorForm errorInfo(desktop, &main);
    TOpenSourceFileDialog open(&main);
    TQtMessageBox boxes;
    boxes.SetMainWindow(&main);
    TQtFolderBrowser folders;
    folders.SetMainWindow(&main);

    // Shows a modeless or window-modal window, takes its centre and hides it again.
    const auto centreOfShown = [](QWidget& window, const std::function<void()>& show) {
        show();
        QApplication::processEvents();
        const QPoint centre = window.frameGeometry().center();
        window.hide();
        return centre;
    };

    for (const QPoint at : {QPoint(0, 0), QPoint(611, 37), QPoint(45, 380)}) {
        main.move(at);
        QApplication::processEvents();
        ASSERT_EQ(main.pos(), at);
        SCOPED_TRACE(testing::Message() << "main window at " << at.x() << "," << at.y());

        const std::pair<const char*, QPoint> centres[] = {
            {"progress window",
             centreOfShown(progress,
                           [&] {
                               progress.StartFile({{0, 1, "60", "", ".mp4"}, "a", ""});
                           })},
            {"busy window", centreOfShown(busy, [&] { busy.show(); })},
            {"Error Info", centreOfShown(errorInfo, [&] { errorInfo.open(); })},
            {"open dialog", centreOfShown(open.Dialog(), [&] { open.Dialog().open(); })},
            {"message box", CentreOfModal([&] {
                 boxes.ShowMessageBox("The path is invalid.", TMessageKind::Warning);
             })},
            {"question",
             CentreOfModal([&] { boxes.AskYesNo("Are you sure to stop processing ?"); })},
            {"folder browser", CentreOfModal([&] {
                 std::string folder;
                 folders.BrowseForFolder("Please select output folder:", folder);
             })},
        };
        for (const auto& [window, centre] : centres) {
            EXPECT_NEAR(centre.x(), Centre().x(), 1) << window;
            EXPECT_NEAR(centre.y(), Centre().y(), 1) << window;
        }
    }
}

// A window without a mask is centred on its whole frame; a window with no target and no
// parent stays where it is.
TEST_F(WindowPlacementTest, CentresOnAPlainWindowAndLeavesAWindowWithoutTarget) {
    QWidget plain;
    plain.resize(300, 200);
    plain.move(100, 120);
    plain.show();
    QApplication::processEvents();

    QDialog dialog;
    dialog.resize(120, 60);
    CentreWhenShown(dialog, [&plain]() -> QWidget* { return &plain; });
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.frameGeometry().center(), plain.frameGeometry().center());
    dialog.hide();

    QWidget lone(nullptr, Qt::Window);
    lone.resize(50, 40);
    lone.move(7, 9);
    CentreWhenShown(lone);
    lone.show();
    QApplication::processEvents();
    EXPECT_EQ(lone.pos(), QPoint(7, 9));
}

} // namespace
