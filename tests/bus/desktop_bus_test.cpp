// The desktop kept informed over a real session bus: a private bus for each test
// (dbus-run-session, see run-on-private-bus.sh) and bus_listener, our stand-in for the
// desktop, which records the notification and the LauncherEntry signals a job sends and the
// file manager's ShowItems. Without a private bus the tests that need one skip; the test
// without a bus always runs.

#include "engine/ConversionJob.h"
#include "foundation/Log.h"
#include "platform/ui/DBusDesktopNotifier.h"
#include "platform/ui/DBusFileManager.h"

#include "support/FakeDesktopServices.h"
#include "support/FakeUiLoop.h"
#include "support/JobFakes.h"
#include "support/ProcessTestSupport.h"
#include "support/UiHelpers.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace clavenor;
using namespace clavenor::testing;
using clavenor_test::WaitUntil;

namespace {

// Only whether the variable exists counts, not its value; with it unset, every test that starts
// with REQUIRE_PRIVATE_BUS skips.
bool OnPrivateBus() {
    return std::getenv("CLAVENOR_PRIVATE_BUS") != nullptr;
}

// Used as a statement at the top of a test body: GTEST_SKIP returns from the test, so nothing
// after it reaches whatever session bus the test runs under.
#define REQUIRE_PRIVATE_BUS()                                                                      \
    if (!OnPrivateBus())                                                                           \
    GTEST_SKIP() << "no private session bus: dbus-run-session (Debian package dbus) is not "       \
                    "installed"

// bus_listener, running for the test's length.
class TListener {
public:
    // The record path is joined without a separator, so folder must already end in one, as the
    // other joins in these tests assume.
    TListener(const std::string& folder, const QStringList& options) : record_(folder + "bus.txt") {
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        // CLAVENOR_BUS_LISTENER holds the listener program's path; the record file is its first
        // argument, then the options.
        process_.start(QStringLiteral(CLAVENOR_BUS_LISTENER),
                       QStringList{QString::fromStdString(record_)} + options);
        // The listener writes "ready" only once it owns its services and listens; if the wait
        // gives up, Ready() stays false and each test's ASSERT stops it.
        ready_ = WaitUntil([&] { return !Lines("ready").empty(); });
    }
    // The listener runs its event loop until it is ended, so it is killed; waiting makes sure it
    // has exited before the test's temporary folder, declared earlier, is removed.
    ~TListener() {
        process_.kill();
        process_.waitForFinished();
    }
    bool Ready() const { return ready_; }

    // The recorded lines that begin with prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        // The whole file is read again on each call, so a WaitUntil that polls this sees each line
        // as soon as the listener flushes it.
        std::istringstream in(ReadFile(record_));
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }

private:
    std::string record_;
    QProcess process_;
    bool ready_ = false;
};

double ProgressOf(const std::string& update) {
    const std::size_t at = update.find("progress=");
    return std::stod(update.substr(at + 9));
}

TEST(DesktopBus, AJobSendsItsProgressToTheLauncherEntryAndEndsWithANotification) {
    REQUIRE_PRIVATE_BUS();
    TTempFolder folder;
    TListener listener(folder.Path(), {});
    ASSERT_TRUE(listener.Ready());

    // Three rows of 10 s; the encoder of the second fails as ffmpeg does on a full disk.
    const std::string note = "printf 'frame=   50 q=4.0 size=     64kB time=2.00 bitrate= "
                             "100.0kbits/s\\r'\n";
    // The good encoder reports 2 s and then 10 s, so each good row ends at its full 10 s.
    WriteScript(folder.Path() + "evc", note + "printf 'frame=  250 q=4.0 size=    320kB "
                                              "time=10.00 bitrate= 100.0kbits/s\\r'\n");
    // The failing script has the same name, evc, in its own folder, so only the builder's choice
    // of folder decides which row fails.
    std::filesystem::create_directory(folder.Path() + "full");
    WriteScript(folder.Path() + "full/evc",
                note + "echo 'Error writing trailer of /out/b.mp4: No space left on device' >&2\n"
                       "exit 1\n");
    TFakeBuilder builder;
    // Only /src/full-b.avi contains "/full-" and gets the failing encoder.
    builder.Arguments = [&](const std::string& path) -> std::vector<std::string> {
        const bool full = path.find("/full-") != std::string::npos;
        return {folder.Path() + (full ? "full/evc" : "evc"), path};
    };
    TFakeSources sources;
    for (const char* path : {"/src/a.avi", "/src/full-b.avi", "/src/c.avi"})
        sources.List.push_back({"True", path, "", "00:00:20", "00:00:05", "00:00:15", ""});
    TSeen seen;
    TFakeProgressWindow progress{seen};
    TFakeMainWindow main{seen};
    main.Active = false; // the user works in another program
    TFakeMessageBox box{seen};
    TFakeApplication application{seen};
    TFakeDesktopServices desktop;
    TDBusDesktopNotifier notifier;
    TLinuxProcessServices processes;
    TFakeUiLoop ui;
    TAppFunc log(folder.Path());
    TConversionJob job(TJobPorts{builder, sources, progress, main, main, box, ui, ui, processes,
                                 desktop, notifier, application, log},
                       folder.Path());
    job.RunConversionJob();

    // Waits for the notification and for an Update that hides the progress, which the checks below
    // expect to be the last one; on a timeout the record is printed.
    ASSERT_TRUE(WaitUntil([&] {
        const auto updates = listener.Lines("Update");
        return !listener.Lines("Notify").empty() && !updates.empty() &&
               updates.back().find("progress-visible=false") != std::string::npos;
    })) << ReadFile(folder.Path() + "bus.txt");

    // Exactly one notice, the first of the run, so replaces=0; its body counts the two good rows
    // and the failed one.
    EXPECT_EQ(listener.Lines("Notify"),
              std::vector<std::string>{"Notify app=Clavenor replaces=0 summary=Conversion finished "
                                       "body=2 files converted, 1 failed. actions=default,Show "
                                       "Clavenor desktop-entry=clavenor"});
    const std::vector<std::string> updates = listener.Lines("Update");
    // At least the third at 1/3, the final visible one at 1 and the hiding one.
    ASSERT_GE(updates.size(), 3u) << ReadFile(folder.Path() + "bus.txt");
    double before = 0;
    // The last update is left out of the loop, since it is the hiding one with progress 0.
    for (std::size_t i = 0; i + 1 < updates.size(); ++i) {
        EXPECT_EQ(updates[i].rfind("Update application://clavenor.desktop progress=", 0), 0u)
            << updates[i];
        EXPECT_NE(updates[i].find("progress-visible=true"), std::string::npos) << updates[i];
        const double progress = ProgressOf(updates[i]);
        // Progress never goes back and never passes 1.
        EXPECT_GE(progress, before) << updates[i];
        EXPECT_LE(progress, 1.0) << updates[i];
        before = progress;
    }
    // The first file's 10 s of 30: a third; the last file done: all of what was converted.
    EXPECT_NE(
        std::find_if(updates.begin(), updates.end(),
                     [](const std::string& u) { return std::abs(ProgressOf(u) - 1.0 / 3) < 1e-3; }),
        updates.end())
        << ReadFile(folder.Path() + "bus.txt");
    EXPECT_NEAR(before, 1.0, 1e-9);
    // The end resets the progress to 0 as well as hiding it.
    EXPECT_EQ(updates.back(), "Update application://clavenor.desktop progress=0 "
                              "progress-visible=false");
}

TEST(DesktopBus, ClickingTheNotificationActivatesTheProgramAndANewOneReplacesIt) {
    REQUIRE_PRIVATE_BUS();
    TTempFolder folder;
    TListener listener(folder.Path(), {"--click"});
    ASSERT_TRUE(listener.Ready());
    TDBusDesktopNotifier notifier;
    int activated = 0;
    // The listener's --click answers each Notify after 50 ms with an ActionInvoked signal for the
    // default action, which should reach this counter.
    QObject::connect(&notifier, &TDBusDesktopNotifier::activated, [&] { ++activated; });

    notifier.Notify("Conversion finished", "1 file converted.");
    // Waiting for the first click before the second Notify means the listener's reply, id 1, has
    // come back, so the second call can name it in replaces.
    ASSERT_TRUE(WaitUntil([&] { return activated == 1; }));
    notifier.Notify("Conversion finished", "2 files converted.");
    ASSERT_TRUE(WaitUntil([&] { return activated == 2; }));
    const std::vector<std::string> notices = listener.Lines("Notify");
    ASSERT_EQ(notices.size(), 2u);
    // The trailing space keeps "replaces=0" from matching a longer number such as 01.
    EXPECT_NE(notices[0].find("replaces=0 "), std::string::npos) << notices[0];
    EXPECT_NE(notices[1].find("replaces=1 "), std::string::npos) << notices[1];
}

TEST(DesktopBus, TheFileManagerShowsTheFileSelected) {
    REQUIRE_PRIVATE_BUS();
    TTempFolder folder;
    TListener listener(folder.Path(), {"--file-manager"});
    ASSERT_TRUE(listener.Ready());
    TFakeDesktopServices desktop;
    TDBusFileManager fileManager(desktop);
    // A space and a # in the path check that the URI is percent-encoded: %20 and %23, not the raw
    // characters.
    fileManager.ShowItem("/home/user/out put/a clip #1.mp3");
    ASSERT_TRUE(WaitUntil([&] { return !listener.Lines("ShowItems").empty(); }));
    EXPECT_EQ(
        listener.Lines("ShowItems"),
        std::vector<std::string>{"ShowItems file:///home/user/out%20put/a%20clip%20%231.mp3"});
    // The answer has come (the next call is answered after it): the folder was not opened too.
    fileManager.ShowItem("/home/user/out put/b.mp3");
    // Two ShowItems lines mean the first call's answer has been handled, so a fallback for it
    // would already show in desktop.Opened.
    ASSERT_TRUE(WaitUntil([&] { return listener.Lines("ShowItems").size() == 2; }));
    EXPECT_TRUE(desktop.Opened.empty());
}

TEST(DesktopBus, WithoutAFileManagerOnTheBusTheFolderIsOpened) {
    REQUIRE_PRIVATE_BUS();
    TTempFolder folder;
    // Started without --file-manager, so nothing owns FileManager1 on this bus and the call cannot
    // be answered.
    TListener listener(folder.Path(), {});
    ASSERT_TRUE(listener.Ready());
    TFakeDesktopServices desktop;
    TDBusFileManager fileManager(desktop);
    fileManager.ShowItem("/home/user/out put/a clip.mp3");
    ASSERT_TRUE(WaitUntil([&] { return !desktop.Opened.empty(); }));
    // The fallback opens the containing folder, with a trailing separator and the space left as it
    // is.
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{"/home/user/out put/"});
}

// No session bus (a bare X session, a console): nothing is sent, nothing fails or waits, and
// the file manager's part falls back to opening the folder.
TEST(DesktopBus, WithoutASessionBusBothAreSilentlySkipped) {
    // A socket path that cannot exist gives a named connection that is never connected, without
    // touching any real bus.
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/clavenor-no-bus"), QStringLiteral("no bus"));
    // Guards the premise: if this connected, the test would not exercise the no-bus path.
    ASSERT_FALSE(none.isConnected());
    // None of these calls may block or throw; reaching the lines after them is the check.
    TDBusDesktopNotifier notifier(none);
    notifier.ShowJobProgress(0.5);
    notifier.EndJobProgress();
    notifier.Notify("Conversion finished", "1 file converted.");
    TFakeDesktopServices desktop;
    TDBusFileManager fileManager(desktop, none);
    fileManager.ShowItem("/home/user/out/a.mp3");
    // With no bus the fallback happens at once: it is checked without any wait.
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{"/home/user/out/"});
}

} // namespace
