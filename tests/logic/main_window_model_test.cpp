// The main window's model: the output folder and the two end-of-job switches, loaded from
// and saved to the user settings file, and what the conversion job reads of them.

#include "foundation/IniFiles32.h"
#include "shell/MainWindowModel.h"
#include "support/JobFakes.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace clavenor;
using namespace clavenor::testing;
using clavenor_test::ReadWholeFile;
using clavenor_test::TempFolder;
using clavenor_test::WriteWholeFile;
namespace fs = std::filesystem;

namespace {

class MainWindowModelTest : public ::testing::Test {
protected:
    // UserSettings.ini lives in Config under the program folder. SetUp creates Config so Save can
    // write there, and the write-failure test removes it again.
    void SetUp() override { fs::create_directory(Program.Path() + "Config"); }
    std::string FileName() const { return Program.Path() + "Config/UserSettings.ini"; }

    TempFolder Program;
    TempFolder Home;
    // The default output folder is derived from this path as HomeFolder + "/Clavenor", both before
    // and after a load of an absent file.
    std::string HomeFolder = Home.Path() + "user";
    TSeen Seen;
    // Boxes the model raises are recorded as strings in Seen. An entry starting with "message 0 "
    // is read as an error box.
    TFakeMessageBox Messages{Seen};
    TUserSettingsFile File{Program.Path(), HomeFolder};
    // Model is declared last because it is constructed from File and Messages, which must already
    // exist.
    TMainWindowModel Model{File, Messages};
};

TEST_F(MainWindowModelTest, StartsInTheDesignStateAndAFirstLoadClearsTheDirectoryBox) {
    EXPECT_EQ(Model.OutputFolder(), HomeFolder + "/Clavenor");
    EXPECT_TRUE(Model.ShowOutputDirectory()); // ticked at design
    EXPECT_FALSE(Model.Shutdown());
    Model.Load();
    EXPECT_FALSE(Model.ShowOutputDirectory());
    EXPECT_FALSE(Model.Shutdown());
    EXPECT_EQ(Model.OutputFolder(), HomeFolder + "/Clavenor");
    // Load of an absent file clears the design-time tick and keeps the default folder, and it does
    // not create the file.
    EXPECT_FALSE(fs::exists(FileName())); // reading writes nothing
    EXPECT_TRUE(Seen.empty());
}

TEST_F(MainWindowModelTest, LoadTicksOnlyForOneAndAnEmptyFolderKeepsTheShownOne) {
    struct Case {
        const char* ShowDir;
        const char* Shutdown;
        const char* OutDir;
        bool ShowDirTicked;
        bool ShutdownTicked;
        const char* Folder; // "" : the first run's folder
    };
    // A switch ticks only when its value reads as 1, with surrounding spaces allowed (" 1 "
    // ticks). "2", "yes", "true" and "01" leave it clear. An empty OutDir keeps the folder already
    // shown, here the home-based default.
    const Case cases[] = {
        {"1", "1", "/media/player/Videos", true, true, "/media/player/Videos"},
        {"2", "yes", "/srv/out", false, false, "/srv/out"},
        {" 1 ", "0", "", true, false, ""},
        {"true", "01", "/x", false, false, "/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ShowDir) + "|" + c.Shutdown);
        WriteWholeFile(FileName(), std::string("[USRInfo]\r\nSHWDDir=") + c.ShowDir +
                                       "\r\nSHUTDOWN=" + c.Shutdown + "\r\nOutDir=" + c.OutDir +
                                       "\r\n");
        // A fresh model per case, so no state carries over from the previous case's load.
        TMainWindowModel model(File, Messages);
        model.Load();
        EXPECT_EQ(model.ShowOutputDirectory(), c.ShowDirTicked);
        EXPECT_EQ(model.Shutdown(), c.ShutdownTicked);
        EXPECT_EQ(model.OutputFolder(),
                  *c.Folder ? std::string(c.Folder) : HomeFolder + "/Clavenor");
        // PostJobSwitches is what the conversion job reads, and it must mirror both loaded
        // switches exactly.
        const TPostJobSwitches switches = model.PostJobSwitches();
        EXPECT_EQ(switches.ShowOutputDirectory, c.ShowDirTicked);
        EXPECT_EQ(switches.Shutdown, c.ShutdownTicked);
    }
}

TEST_F(MainWindowModelTest, AnUnreadableFileIsReportedAndTheModelTakesTheFirstRunsState) {
    // With a directory at the file's path, reading fails. Load must report one error naming the
    // file, clear both switches, and keep the folder set beforehand.
    fs::create_directory(FileName()); // a folder where the file should be
    Model.SetOutputFolder("/srv/kept");
    Model.SetShutdown(true);
    Model.Load();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].rfind("message 0 ", 0), 0u) << Seen[0]; // an error box
    EXPECT_NE(Seen[0].find("UserSettings.ini"), std::string::npos);
    EXPECT_FALSE(Model.ShowOutputDirectory());
    EXPECT_FALSE(Model.Shutdown());
    EXPECT_EQ(Model.OutputFolder(), "/srv/kept");
}

TEST_F(MainWindowModelTest, SaveWritesTheKeysInOrderAndTheNextLoadReadsThemBack) {
    Model.SetShowOutputDirectory(true);
    Model.SetShutdown(false);
    // \xE9 on its own is invalid UTF-8. It must round-trip through Save and Load unchanged.
    Model.SetOutputFolder("/home/u/caf\xE9/out"); // not UTF-8: kept byte for byte
    Model.Save();
    // Save writes a leading CRLF, then the section, then SHWDDir, SHUTDOWN and OutDir in that
    // order, with 1 and 0 for the switches.
    EXPECT_EQ(ReadWholeFile(FileName()),
              "\r\n[USRInfo]\r\nSHWDDir=1\r\nSHUTDOWN=0\r\nOutDir=/home/u/caf\xE9/out\r\n");
    TMainWindowModel next(File, Messages);
    // Cleared first, so a ticked value after Load can only have come from the file.
    next.SetShowOutputDirectory(false);
    next.Load();
    EXPECT_TRUE(next.ShowOutputDirectory());
    EXPECT_FALSE(next.Shutdown());
    EXPECT_EQ(next.OutputFolder(), "/home/u/caf\xE9/out");
}

TEST_F(MainWindowModelTest, AFileThatCannotBeWrittenIsReportedAndNothingElseHappens) {
    // Without Config the file cannot be created. Save must report the failure and must not
    // recreate the folder.
    fs::remove_all(Program.Path() + "Config");
    Model.Save();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].rfind("message 0 ", 0), 0u) << Seen[0];
    EXPECT_NE(Seen[0].find("UserSettings.ini"), std::string::npos);
    EXPECT_FALSE(fs::exists(Program.Path() + "Config"));
}

TEST_F(MainWindowModelTest, OnlyARealChangeIsAnnounced) {
    int changes = 0;
    Model.SetOnChanged([&] { ++changes; });
    // Setting each value to what it already holds must not fire OnChanged.
    Model.SetOutputFolder(Model.OutputFolder());
    Model.SetShowOutputDirectory(Model.ShowOutputDirectory());
    Model.SetShutdown(Model.Shutdown());
    Model.SetUserSettings(Model.UserSettings());
    EXPECT_EQ(changes, 0);
    Model.SetOutputFolder("/a");
    Model.SetShutdown(true);
    Model.SetShowOutputDirectory(false);
    EXPECT_EQ(changes, 3);
    // Load of the absent file turns Shutdown from true to false, which is one change.
    // ShowOutputDirectory is already false and /a is kept, so the count rises from 3 to exactly 4.
    Model.Load(); // first run: both cleared, the folder kept
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(Model.OutputFolder(), "/a");
    EXPECT_FALSE(Model.Shutdown());
}

} // namespace
