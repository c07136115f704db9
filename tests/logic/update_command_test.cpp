// The update command: the updater's settings file keeps every other line as it was, and the
// updater starts through the process service from the program folder.

#include "foundation/IniFiles32.h"
#include "shell/UpdateCommand.h"
#include "support/FakeProcessServices.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace clavenor;
using clavenor_test::ReadWholeFile;
using clavenor_test::TempFolder;
using clavenor_test::WriteWholeFile;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary program folder and a fake process service whose StartedDetached
// list holds one argument vector per detached start, so the tests can check what was launched
// without running it.
class UpdateCommandTest : public ::testing::Test {
protected:
    // Program.Path() already ends in a slash, so the settings file sits directly in the program
    // folder; the PATH test strips that slash before putting a folder on PATH.
    std::string SettingsFile() const { return Program.Path() + "UpDateSettings.ini"; }
    // A script that exits 0, made executable for its owner; the command only launches a file it
    // can run, as the test with a plain text file shows.
    void MakeUpdater(const std::string& path) {
        WriteWholeFile(path, "#!/bin/sh\nexit 0\n");
        fs::permissions(path, fs::perms::owner_all);
    }

    TempFolder Program;
    TFakeProcessServices Processes;
    // Declared after Program and Processes, so both are built before the command takes the folder
    // path and the service.
    TUpdateCommand Command{Program.Path(), Processes};
};

TEST_F(UpdateCommandTest, MarksTheTwoKeysAndKeepsEveryOtherLineInItsPlace) {
    struct Case {
        const char* Name;
        std::string Before;
        std::string After;
    };
    // The cases cover existing values flipped in place, missing keys added at the section's end
    // with UpdateModalUsr first, and a missing section added after a blank line; lines with LF
    // endings come back with CR LF.
    const Case cases[] = {
        {"keys present, other lines around them",
         "[Server]\r\nUrl=http://x/a=b\r\n\r\n[AutoUpdate]\r\nLastCheck=2024-01-01\r\n"
         "UpdateTodayExeced=true\r\nInterval = 7\r\nUpdateModalUsr=false\r\n[Tail]\r\nK=V\r\n",
         "[Server]\r\nUrl=http://x/a=b\r\n\r\n[AutoUpdate]\r\nLastCheck=2024-01-01\r\n"
         "UpdateTodayExeced=false\r\nInterval = 7\r\nUpdateModalUsr=true\r\n[Tail]\r\nK=V\r\n"},
        {"keys missing: added at the section's end, in order",
         "[AutoUpdate]\r\nInterval=7\r\n[Other]\r\nA%20B=1\r\n",
         "[AutoUpdate]\r\nInterval=7\r\nUpdateModalUsr=true\r\nUpdateTodayExeced=false\r\n"
         "[Other]\r\nA%20B=1\r\n"},
        {"section missing, LF line ends: the section is added, every line ends in CR LF",
         "[Zeta]\nb=2\na=1\n",
         "[Zeta]\r\nb=2\r\na=1\r\n\r\n[AutoUpdate]\r\nUpdateModalUsr=true\r\n"
         "UpdateTodayExeced=false\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case overwrites the file, so no case depends on what the one before left behind.
        WriteWholeFile(SettingsFile(), c.Before);
        Command.Execute();
        EXPECT_EQ(ReadWholeFile(SettingsFile()), c.After);
    }
}

// With no settings file, Execute leaves it absent and still launches the updater with its full
// path as the only argument.
TEST_F(UpdateCommandTest, AMissingSettingsFileIsNotCreatedAndTheUpdaterStillStarts) {
    MakeUpdater(Program.Path() + "AutoUpDate");
    Command.Execute();
    EXPECT_FALSE(fs::exists(SettingsFile()));
    ASSERT_EQ(Processes.StartedDetached.size(), 1u);
    EXPECT_EQ(Processes.StartedDetached[0],
              std::vector<std::string>{Program.Path() + "AutoUpDate"});
}

TEST_F(UpdateCommandTest, TheProgramFoldersUpdaterComesBeforeOneOnThePath) {
    TempFolder onPath;
    MakeUpdater(onPath.Path() + "AutoUpDate");
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::string folder = onPath.Path().substr(0, onPath.Path().size() - 1); // no "/"
    ::setenv("PATH", (folder + ":" + oldPath).c_str(), 1);
    // Only the copy on PATH exists at this point, so the first start comes from there; the second
    // call runs after the program folder gets its own copy.
    Command.Execute(); // none in the program folder: the one on PATH
    MakeUpdater(Program.Path() + "AutoUpDate");
    Command.Execute();
    ::setenv("PATH", oldPath.c_str(), 1);
    // PATH is restored before any assertion, so a failing ASSERT cannot leave the changed PATH
    // behind for later tests.
    ASSERT_EQ(Processes.StartedDetached.size(), 2u);
    EXPECT_EQ(Processes.StartedDetached[0][0], onPath.Path() + "AutoUpDate");
    EXPECT_EQ(Processes.StartedDetached[1][0], Program.Path() + "AutoUpDate");
}

TEST_F(UpdateCommandTest, NoUpdaterAnywhereStartsNothingAndSaysNothing) {
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", Program.Path().c_str(), 1);
    WriteWholeFile(Program.Path() + "AutoUpDate", "not executable");
    EXPECT_NO_THROW(Command.Execute());
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(Processes.StartedDetached.empty());
}

// A folder where the file should be cannot be read or written, also by root.
TEST_F(UpdateCommandTest, ASettingsFileThatCannotBeReadIsReportedAfterTheUpdaterStarted) {
    MakeUpdater(Program.Path() + "AutoUpDate");
    // A directory at the settings path makes reading and writing fail.
    fs::create_directory(SettingsFile());
    try {
        Command.Execute();
        ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("UpDateSettings.ini"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_directory(SettingsFile()));
    // The directory is left as it was, and the updater was still started once before the error
    // came out.
    EXPECT_EQ(Processes.StartedDetached.size(), 1u);
}

} // namespace
