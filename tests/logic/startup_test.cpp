// The start-up sequence: the side-library check (looked up in the program folder, both
// checked, Form.so first), the product information, the caption; the splash's timing; and the
// product commands (about, home page, e-mail, help).

#include "shell/ProductCommands.h"
#include "shell/SplashSequence.h"
#include "shell/Startup.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeSideLibraries.h"
#include "support/PortFakes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

const std::string kProbe = CLAVENOR_VERSION_PROBE; // carries 2.10.3.0
// Build folder holding the real Res.so, Form.so and clavenor; names are appended by plain string
// concatenation, so the macro's value is expected to end with a separator.
const std::string kBuiltProgram = CLAVENOR_BUILT_PROGRAM_DIR;

// The event pump of the start-up's one pass of pending events, written into the log.
class TLoggingEvents : public IEventPump {
public:
    // Keeps a reference to the caller's log, so its entries land in the same vector as those of
    // the side-library and message-box fakes; the log must outlive the pump.
    explicit TLoggingEvents(std::vector<std::string>& log) : log_(log) {}
    // The only method that records anything; the other three return at once, so any waiting or
    // pausing the start-up asks for costs no time here.
    void ProcessPendingEvents() override { log_.push_back("pending events"); }
    void WaitUntil(const std::function<bool()>&) override {}
    void Pause(int) override {}
    void Wake() override {}

private:
    std::vector<std::string>& log_;
};

// Resource strings by index; the first test shows 0, 1, 2, 4, 5 and 7 landing in InfoText0,
// ProductName, InfoText2, HomePage, SupportEmail and InfoText7 of the record.
TResStrings ProductStrings() {
    TResStrings strings;
    strings[0] = "What it does";
    strings[1] = "Clavenor";
    strings[2] = "Copyright";
    strings[3] = "0.1"; // read by nobody: the version comes from the executable
    strings[4] = "https://clavenor.example.org/";
    strings[5] = "support@clavenor.example.org";
    strings[6] = "unused";
    strings[7] = "Credits";
    return strings;
}

// Libraries and Messages write to the same Log as Events, so one vector records the order of calls
// across all three ports; Log is declared before Events, which binds to it in its initializer.
struct StartupFixture : ::testing::Test {
    StartupFixture() {
        Libraries.Strings = ProductStrings();
        Libraries.Log = &Log;
        Messages.Log = &Log;
    }
    // Every start-up gets the program folder /opt/Clavenor/ and the fixture's three fakes; only
    // the executable varies, which varies the version read.
    TStartup Make(const std::string& executable = kProbe) {
        return TStartup("/opt/Clavenor/", executable, TStartupPorts{Libraries, Messages, Events});
    }
    std::vector<std::string> Log;
    TFakeSideLibraries Libraries;
    TRecordingMessageBox Messages;
    TLoggingEvents Events{Log};
};

} // namespace

TEST_F(StartupFixture, BothLibrariesPresentLoadsTheRecordAndSetsTheCaption) {
    TStartup startup = Make();
    std::string caption;
    // The caption reaches the callback as well as Caption(); the name comes from resource string 1
    // and the version from the executable, not from string 3.
    startup.RunStartup([&caption](const std::string& text) { caption = text; });
    EXPECT_EQ(caption, "Clavenor 2.10");
    EXPECT_EQ(startup.Caption(), "Clavenor 2.10");
    EXPECT_FALSE(startup.EndRequested());
    EXPECT_TRUE(Messages.Shown.empty());
    const TRecSoftInfo& info = startup.RecSoftInfo();
    EXPECT_EQ(info.InfoText0, "What it does");
    EXPECT_EQ(info.ProductName, "Clavenor");
    EXPECT_EQ(info.InfoText2, "Copyright");
    EXPECT_EQ(info.ProductVersion, "2.10");
    EXPECT_EQ(info.HomePage, "https://clavenor.example.org/");
    EXPECT_EQ(info.SupportEmail, "support@clavenor.example.org");
    EXPECT_EQ(info.InfoText7, "Credits");
    EXPECT_EQ(info.ProgramFolder, "/opt/Clavenor/");
    // The check (Form.so first), one pass of pending events, then the loading.
    EXPECT_EQ(Log, (std::vector<std::string>{"IsUsable Form.so", "IsUsable Res.so",
                                             "pending events", "ReadResStrings"}));
}

TEST_F(StartupFixture, AMissingLibraryIsNamedAndTheProgramEndsAfterTheStartup) {
    struct Case {
        bool Form;
        bool Res;
        std::vector<std::string> Messages;
    };
    const std::string form = "'Form.so' is not found. Please reinstall this program.";
    const std::string res = "'Res.so' is not found. Please reinstall this program.";
    // One message per missing library, Form.so before Res.so when both are missing, each of kind
    // Information.
    const Case cases[] = {
        {false, true, {form}},
        {true, false, {res}},
        {false, false, {form, res}},
    };
    for (const Case& c : cases) {
        // The fixture's fakes live across iterations, so the previous case's messages and log are
        // cleared first.
        Messages.Shown.clear();
        Log.clear();
        Libraries.FormUsable = c.Form;
        Libraries.ResUsable = c.Res;
        TStartup startup = Make();
        bool captionSet = false;
        startup.RunStartup([&captionSet](const std::string&) { captionSet = true; });
        std::vector<std::string> shown;
        for (const auto& [text, kind] : Messages.Shown) {
            shown.push_back(text);
            EXPECT_EQ(kind, TMessageKind::Information);
        }
        EXPECT_EQ(shown, c.Messages);
        EXPECT_TRUE(startup.EndRequested());
        // The rest of the start-up still runs.
        EXPECT_TRUE(captionSet);
        EXPECT_EQ(startup.RecSoftInfo().ProgramFolder, "/opt/Clavenor/");
    }
}

// LoadProductInfo is called alone, without the library check. Without Res the product name is
// empty, giving a space and the version; with a file carrying no version, the name and a trailing
// space.
TEST_F(StartupFixture, WithoutResTheCaptionIsTheVersionAloneAndWithoutAVersionTheName) {
    Libraries.ResUsable = false;
    EXPECT_EQ(
        [&] {
            TStartup s = Make();
            s.LoadProductInfo();
            return s.Caption();
        }(),
        " 2.10");
    Libraries.ResUsable = true;
    TempFolder folder;
    // Plain text, so no version can be read from it.
    WriteWholeFile(folder.Path() + "no-version", "not a program");
    TStartup startup = Make(folder.Path() + "no-version");
    startup.LoadProductInfo();
    EXPECT_EQ(startup.Caption(), "Clavenor ");
}

TEST(Startup, TheRealLibrariesAreFoundFromTheProgramFolderWhateverTheCurrentFolder) {
    // The libraries lie in the program folder; the process runs in a folder without them, and
    // then in a folder that has them while the program folder does not.
    TempFolder program;
    TempFolder elsewhere;
    TempFolder withLibraries;
    for (const char* name : {"Res.so", "Form.so"}) {
        fs::copy_file(kBuiltProgram + name, program.Path() + name);
        fs::copy_file(kBuiltProgram + name, withLibraries.Path() + name);
    }
    // current_path is process-wide; it is saved here and restored right after both runs, so the
    // checks and later tests see the original folder.
    const fs::path before = fs::current_path();
    struct Run {
        std::vector<std::string> Messages;
        std::string Caption;
        bool Ended;
    };
    const auto run = [](const std::string& programFolder, const std::string& current) {
        fs::current_path(current);
        std::vector<std::string> log;
        TSideLibraries libraries(programFolder);
        TRecordingMessageBox messages;
        TLoggingEvents events(log);
        TStartup startup(programFolder, kBuiltProgram + "clavenor",
                         TStartupPorts{libraries, messages, events});
        // An empty callback; the caption is read back through Caption() instead.
        startup.RunStartup({});
        Run result{{}, startup.Caption(), startup.EndRequested()};
        for (const auto& shown : messages.Shown)
            result.Messages.push_back(shown.first);
        return result;
    };
    const Run normal = run(program.Path(), elsewhere.Path());
    const Run inverse = run(elsewhere.Path(), withLibraries.Path());
    fs::current_path(before);

    const std::string version = CLAVENOR_FILE_VERSION;
    EXPECT_TRUE(normal.Messages.empty());
    EXPECT_FALSE(normal.Ended);
    EXPECT_EQ(normal.Caption,
              "Clavenor " + version.substr(0, version.find('.', version.find('.') + 1)));
    EXPECT_EQ(inverse.Messages,
              (std::vector<std::string>{"'Form.so' is not found. Please reinstall this program.",
                                        "'Res.so' is not found. Please reinstall this program."}));
    EXPECT_TRUE(inverse.Ended);
}

TEST(SplashSequence, TheSplashClosesAfterTwoSecondsAndNotBeforeTheStartupReturned) {
    // Events in time order: "1" Timer1 tick, "2" Timer2 tick, "R" the start-up returned; each
    // at a time in ms since the splash was shown. Close: the event after which it closes.
    struct Event {
        char Kind;
        int At;
    };
    struct Case {
        const char* What;
        std::vector<Event> Events;
        int ClosesAfter; // index into Events, -1: stays up
    };
    // Closing needs both the start-up's return and 2000 ms, and happens at whichever comes later:
    // the Timer2 tick at 2000 after an early return, or the return itself at 2400 or 3100 ms.
    const Case cases[] = {
        {"a fast start-up: up for two seconds",
         {{'1', 250}, {'R', 260}, {'2', 1000}, {'2', 2000}},
         3},
        {"a start-up of 1.5 s", {{'1', 250}, {'2', 1000}, {'R', 1500}, {'2', 2000}}, 3},
        {"a start-up of 3.1 s that held Timer2 up: closes as it returns",
         {{'1', 250}, {'R', 3100}},
         1},
        {"a start-up of 2.4 s after one tick", {{'1', 250}, {'2', 1000}, {'R', 2400}}, 2},
        {"two seconds without the start-up returning",
         {{'1', 250}, {'2', 1000}, {'2', 2000}, {'2', 3000}},
         -1},
    };
    for (const Case& c : cases) {
        TSplashSequence sequence;
        sequence.Shown();
        // Only the first event after which ShouldClose holds is recorded; startups counts the
        // Timer1 ticks that ran the start-up, which every case expects to be one.
        int closedAfter = -1;
        int startups = 0;
        for (std::size_t i = 0; i < c.Events.size(); ++i) {
            const Event& e = c.Events[i];
            if (e.Kind == '1' && sequence.Timer1Tick())
                ++startups;
            if (e.Kind == '2')
                sequence.Timer2Tick(e.At);
            if (e.Kind == 'R')
                sequence.StartupReturned(e.At);
            if (closedAfter < 0 && sequence.ShouldClose())
                closedAfter = static_cast<int>(i);
        }
        EXPECT_EQ(closedAfter, c.ClosesAfter) << c.What;
        EXPECT_EQ(startups, 1) << c.What;
    }
}

TEST(SplashSequence, OnlyTheFirstTimer1TickRunsTheStartup) {
    TSplashSequence sequence;
    sequence.Shown();
    // The first tick after Shown returns true; every later one returns false.
    EXPECT_TRUE(sequence.Timer1Tick());
    EXPECT_FALSE(sequence.Timer1Tick());
    EXPECT_FALSE(sequence.Timer1Tick());
}

TEST(ProductCommands, TheCommandsUseTheRecordAndTheDesktop) {
    TRecSoftInfo info;
    TFakeDesktopServices desktop;
    TFakeSideLibraries libraries;
    int owner = 0;
    // The test fills info after construction and the commands still see the values, so they read
    // the record at each call; the About host likewise comes from a callback at call time.
    TProductCommands commands(info, desktop, libraries, [&owner] {
        return TAboutHost{nullptr, &owner, "2.10.3.0"};
    });
    // The record is filled after the commands were made, as the start-up does.
    info.HomePage = "https://clavenor.example.org/";
    info.SupportEmail = "support@clavenor.example.org";
    info.ProgramFolder = "/home/user/Clavenor folder/";
    info.ProductName = "Clavenor";

    commands.OpenHomePage();
    commands.SendSupportEmail();
    commands.OpenHelp();
    // Each command hands the desktop one string: the home page unchanged, the address behind
    // mailto:, and Help.html appended to the program folder with its space left as is.
    EXPECT_EQ(desktop.Opened, (std::vector<std::string>{
                                  "https://clavenor.example.org/",
                                  "mailto:support@clavenor.example.org",
                                  "/home/user/Clavenor folder/Help.html",
                              }));

    commands.ShowAbout();
    ASSERT_EQ(libraries.AboutShownWith.size(), 1u);
    EXPECT_EQ(libraries.AboutShownWith[0].ProductName, "Clavenor");
    EXPECT_EQ(libraries.AboutHosts[0].OwnerWindow, &owner);
    EXPECT_EQ(libraries.AboutHosts[0].FileVersion, "2.10.3.0");

    // Without Form.so nothing happens and nothing is said.
    libraries.FormUsable = false;
    commands.ShowAbout();
    EXPECT_EQ(libraries.AboutShownWith.size(), 1u);
    // Failing desktop handlers are not reported either.
    desktop.Succeeds = false;
    commands.OpenHelp();
    // Four means the help file was still handed to the desktop; the failure raises nothing the
    // test would see.
    EXPECT_EQ(desktop.Opened.size(), 4u);
}
