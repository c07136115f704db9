// What the preview's video surface does while a video runs, on the offscreen platform: the
// cursor hides after it stood still over the video, and the screen saver is held off through
// the freedesktop ScreenSaver service (a fake one on a private session bus), silently
// skipped without a bus. No timer runs while nothing plays.

#include "preview/ui/CursorHider.h"
#include "preview/ui/ScreenSaverInhibitor.h"
#include "preview/ui/VideoSurface.h"
#include "support/UiHelpers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMouseEvent>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor_test;

namespace {

void MoveMouseOver(QWidget& widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), widget.mapToGlobal(QPointF(20, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The ScreenSaver service: answers Inhibit with cookie 7 and notes every call.
class TFakeScreenSaver : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QString call = message.member();
        for (const QVariant& argument : message.arguments())
            call += " " + argument.toString();
        Calls.push_back(call.toStdString());
        if (message.member() == "Inhibit")
            connection.send(message.createReply(QVariant::fromValue(7u)));
        else
            connection.send(message.createReply());
        return true;
    }
    std::vector<std::string> Calls;
};

// A private session bus for one test.
class TPrivateBus {
public:
    TPrivateBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
        if (daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~TPrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished(2000);
    }
    bool Ok() const { return !address_.isEmpty(); }
    QDBusConnection Connect(const QString& name) const {
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace

TEST(PreviewCursor, HidesAfterThreeSecondsStillOverARunningVideoAndShowsOnAMove) {
    EXPECT_EQ(TCursorHider::kHideAfterMs, 3000);
    QWidget video;
    video.resize(253, 152);
    video.show();
    TCursorHider hider(video, 200); // the same rule, quicker
    MoveMouseOver(video);
    EXPECT_FALSE(hider.TimerRunning()); // nothing plays: no timer
    WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(hider.CursorHidden());

    hider.SetActive(true);
    MoveMouseOver(video);
    EXPECT_TRUE(hider.TimerRunning());
    WaitUntil([] { return false; }, 100);
    MoveMouseOver(video); // a movement starts the wait again
    WaitUntil([] { return false; }, 120);
    EXPECT_FALSE(hider.CursorHidden());
    ASSERT_TRUE(WaitUntil([&] { return hider.CursorHidden(); }, 1000));
    EXPECT_EQ(video.cursor().shape(), Qt::BlankCursor);
    EXPECT_FALSE(hider.TimerRunning());

    MoveMouseOver(video);
    EXPECT_FALSE(hider.CursorHidden());
    EXPECT_NE(video.cursor().shape(), Qt::BlankCursor);

    ASSERT_TRUE(WaitUntil([&] { return hider.CursorHidden(); }, 1000));
    hider.SetActive(false); // the video stopped: the cursor is back, no timer
    EXPECT_FALSE(hider.CursorHidden());
    EXPECT_FALSE(hider.TimerRunning());
}

TEST(PreviewScreenSaver, IsHeldOffWhileTheVideoRunsThroughTheFreedesktopService) {
    TPrivateBus bus;
    if (!bus.Ok())
        GTEST_SKIP() << "dbus-daemon cannot run here";
    QDBusConnection service = bus.Connect("screensaver-service");
    TFakeScreenSaver screenSaver;
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/ScreenSaver", &screenSaver));
    ASSERT_TRUE(service.registerService("org.freedesktop.ScreenSaver"));

    TScreenSaverInhibitor inhibitor([&] { return bus.Connect("screensaver-client"); });
    inhibitor.Hold(true);
    ASSERT_TRUE(WaitUntil([&] { return inhibitor.Inhibited(); }, 5000));
    EXPECT_EQ(screenSaver.Calls, std::vector<std::string>{"Inhibit Clavenor Playing a preview"});
    inhibitor.Hold(true); // once is enough
    inhibitor.Hold(false);
    EXPECT_FALSE(inhibitor.Inhibited());
    ASSERT_TRUE(WaitUntil([&] { return screenSaver.Calls.size() == 2; }, 5000));
    EXPECT_EQ(screenSaver.Calls[1], "UnInhibit 7");

    // Stopped while the answer was on its way: the hold is given back as soon as it comes.
    inhibitor.Hold(true);
    inhibitor.Hold(false);
    ASSERT_TRUE(WaitUntil([&] { return screenSaver.Calls.size() == 4; }, 5000));
    EXPECT_EQ(screenSaver.Calls[3], "UnInhibit 7");
    EXPECT_FALSE(inhibitor.Inhibited());
    QDBusConnection::disconnectFromBus("screensaver-client");
    QDBusConnection::disconnectFromBus("screensaver-service");
}

TEST(PreviewScreenSaver, WithoutASessionBusOrWithoutTheServiceNothingHappens) {
    TScreenSaverInhibitor noBus([] { return QDBusConnection(QString("no such bus")); });
    noBus.Hold(true);
    WaitUntil([] { return false; }, 100);
    EXPECT_FALSE(noBus.Inhibited());
    noBus.Hold(false);

    TPrivateBus bus;
    if (!bus.Ok())
        GTEST_SKIP() << "dbus-daemon cannot run here";
    TScreenSaverInhibitor noService([&] { return bus.Connect("lonely-client"); });
    noService.Hold(true);
    WaitUntil([] { return false; }, 500);
    EXPECT_FALSE(noService.Inhibited());
    noService.Hold(false);
    QDBusConnection::disconnectFromBus("lonely-client");
}

TEST(PreviewSurfaceFactory, TheOffscreenPlatformGetsThePlainSurface) {
    QWidget parent;
    QWidget* surface = DefaultVideoSurfaceFactory()(&parent);
    auto* plain = dynamic_cast<TPlainVideoSurface*>(surface);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(surface->parentWidget(), &parent);
    EXPECT_FALSE(plain->DrawsPictures());
    plain->VideoRunning(true);
    plain->VideoRunning(false);
    EXPECT_FALSE(plain->Behaviour().Cursor().TimerRunning());
}

TEST(PreviewSurfaceFactory, RasterizersOnTheProcessorAreToldFromGraphicsCards) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", false}, // an old name that no Mesa of today reports
        {"Mesa DRI swrast", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [renderer, software] : cases)
        EXPECT_EQ(IsSoftwareRenderer(renderer), software) << renderer;
}
