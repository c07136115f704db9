/*
 * Tests the per-user settings file kept in Config/UserSettings.ini under the program folder, in a
 * USRInfo section holding the output folder, two tick boxes and the folder the file dialog last
 * used. Loaded starts from DefaultUserSettings(home) and lets the file overwrite it, so a test can
 * see which values the load keeps from the defaults and which it replaces. The cases cover a first
 * run with no file, how a value counts as ticked, saves that load back and leave other sections
 * alone, and saves that fail when the Config folder is missing.
 */
#include "foundation/IniFiles32.h"
#include "settings/UserSettings.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace clavenor;
using clavenor_test::ReadWholeFile;
using clavenor_test::TempFolder;
using clavenor_test::WriteWholeFile;
namespace fs = std::filesystem;

namespace {

class UserSettingsTest : public ::testing::Test {
protected:
    // Saves fail without this folder, as the last fixture test shows by removing it.
    void SetUp() override { fs::create_directory(program.Path() + "Config"); }

    TempFolder program;
    // A fixed home path that need not exist: only default values are built from it, and no file is
    // written there.
    const std::string home = "/home/tester";
    // Declared after program and home, so both are set when the file object takes them.
    TUserSettingsFile file{program.Path(), home};

    void WriteSettingsFile(const std::string& content) const {
        WriteWholeFile(file.FileName(), content);
    }
    TUserSettings Loaded() const {
        TUserSettings settings = DefaultUserSettings(home);
        file.LoadUserSettings(settings);
        return settings;
    }
};

} // namespace

// With no file, the load keeps the default output folder but clears the ShowOutputDirectory tick
// set before the call, and the dialog folder falls back to home with a trailing slash.
TEST_F(UserSettingsTest, AFirstRunStartsFromTheDefaultsAndWritesNothing) {
    EXPECT_EQ(file.FileName(), program.Path() + "Config/UserSettings.ini");
    TUserSettings settings = DefaultUserSettings(home);
    settings.ShowOutputDirectory = true; // the window's design ticks it; the load clears it
    file.LoadUserSettings(settings);
    EXPECT_EQ(settings.OutputFolder, "/home/tester/Clavenor");
    EXPECT_FALSE(settings.ShowOutputDirectory);
    EXPECT_FALSE(settings.Shutdown);
    EXPECT_EQ(file.ReadInitDir(), "/home/tester/");
    file.SaveInitDir(""); // the dialog was cancelled before any file was chosen
    // Saving an empty choice does not create the file.
    EXPECT_FALSE(fs::exists(file.FileName()));
}

TEST_F(UserSettingsTest, OnlyOneTicksABox) {
    struct Case {
        std::string value;
        bool ticked;
    };
    // Only "1" ticks a box once the blanks around it are trimmed; "01", "1.0" and "True" do not.
    // Both keys are read by the same rule.
    const Case cases[] = {
        {"1", true},     {" 1 ", true}, {"0", false}, {"2", false},   {"yes", false},
        {"True", false}, {"01", false}, {"", false},  {"1.0", false},
    };
    for (const Case& c : cases) {
        WriteSettingsFile("[USRInfo]\r\nSHWDDir=" + c.value + "\r\nSHUTDOWN=" + c.value + "\r\n");
        TUserSettings settings = Loaded();
        EXPECT_EQ(settings.ShowOutputDirectory, c.ticked) << "value: '" << c.value << "'";
        EXPECT_EQ(settings.Shutdown, c.ticked) << "value: '" << c.value << "'";
    }
}

TEST_F(UserSettingsTest, TheOutputFolderIsKeptWhenTheFileHasNone) {
    struct Case {
        std::string content;
        std::string folder;
    };
    // The section name matches regardless of case and blanks around the value are trimmed, but an
    // empty value, a missing key or the key in another section all keep the default folder.
    const Case cases[] = {
        {"[USRInfo]\r\nOutDir=/media/player/Video\r\n", "/media/player/Video"},
        {"[usrinfo]\r\nOutDir = /with blanks/ \r\n", "/with blanks/"},
        {"[USRInfo]\r\nOutDir=\r\n", "/home/tester/Clavenor"},
        {"[USRInfo]\r\n", "/home/tester/Clavenor"},
        {"[Other]\r\nOutDir=/elsewhere\r\n", "/home/tester/Clavenor"},
    };
    for (const Case& c : cases) {
        WriteSettingsFile(c.content);
        EXPECT_EQ(Loaded().OutputFolder, c.folder) << c.content;
    }
}

TEST_F(UserSettingsTest, TheDialogFolderIsTheFolderOfTheLastChosenFile) {
    struct Case {
        std::string chosen;
        std::string stored;
        std::string nextDialog;
    };
    // The stored value is the chosen path up to and including its last slash; a bare name stores
    // an empty value, which reads as unset, so the next dialog opens in the home folder.
    const Case cases[] = {
        {"/clips/a.avi", "/clips/", "/clips/"},
        {"/clips/sub dir/b.avi", "/clips/sub dir/", "/clips/sub dir/"},
        {"/top.avi", "/", "/"},
        {"no-folder.avi", "", "/home/tester/"}, // an empty value reads as unset
    };
    for (const Case& c : cases) {
        file.SaveInitDir(c.chosen);
        // "?" is the fallback, so an empty stored value counts as no value.
        EXPECT_EQ(TIniFile32(file.FileName()).ReadString("USRInfo", "InitDir", "?"),
                  c.stored.empty() ? "?" : c.stored)
            << c.chosen;
        EXPECT_EQ(file.ReadInitDir(), c.nextDialog) << c.chosen;
    }
}

// The second SaveInitDir with the same path adds no second key; the new file starts with a blank
// line, and the ticks are written as 1 and 0.
TEST_F(UserSettingsTest, AFirstRunThatAddedFilesWritesTheKeysInTheirOrder) {
    file.SaveInitDir("/clips/a.avi");
    file.SaveInitDir("/clips/a.avi");
    TUserSettings settings = Loaded();
    settings.OutputFolder = "/out";
    settings.ShowOutputDirectory = true;
    file.SaveUserSettings(settings);
    EXPECT_EQ(ReadWholeFile(file.FileName()), "\r\n[USRInfo]\r\n"
                                              "InitDir=/clips/\r\n"
                                              "SHWDDir=1\r\n"
                                              "SHUTDOWN=0\r\n"
                                              "OutDir=/out\r\n");
}

TEST_F(UserSettingsTest, SavedSettingsLoadBackAndKeepTheRestOfTheFile) {
    WriteSettingsFile("[USRInfo]\r\nInitDir=/clips/\r\n[Extra]\r\nkept=yes\r\n");
    // Initialized in member order: OutputFolder, ShowOutputDirectory, Shutdown.
    const TUserSettings cases[] = {
        {"/a", false, false},
        {"/b/", true, false},
        {"/c d", false, true},
        {"/e", true, true},
    };
    for (const TUserSettings& saved : cases) {
        file.SaveUserSettings(saved);
        TUserSettings loaded = Loaded();
        EXPECT_EQ(loaded.OutputFolder, saved.OutputFolder);
        EXPECT_EQ(loaded.ShowOutputDirectory, saved.ShowOutputDirectory) << saved.OutputFolder;
        EXPECT_EQ(loaded.Shutdown, saved.Shutdown) << saved.OutputFolder;
    }
    // Saving the three values leaves InitDir and the Extra section as they were.
    EXPECT_EQ(file.ReadInitDir(), "/clips/");
    EXPECT_EQ(TIniFile32(file.FileName()).ReadString("Extra", "kept", ""), "yes");
}

TEST_F(UserSettingsTest, WithoutTheConfigFolderSavingFailsNamingTheFile) {
    fs::remove(program.Path() + "Config");
    // A missing folder still loads, giving the defaults.
    EXPECT_EQ(Loaded().OutputFolder, "/home/tester/Clavenor");
    const std::function<void()> saves[] = {
        [&] { file.SaveInitDir("/clips/a.avi"); },
        [&] { file.SaveUserSettings(DefaultUserSettings(home)); },
    };
    for (const auto& save : saves) {
        try {
            save();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // Each save fails with a runtime_error whose message holds the full file name.
            EXPECT_NE(std::string(e.what()).find(file.FileName()), std::string::npos) << e.what();
        }
    }
    // No save creates the Config folder again.
    EXPECT_FALSE(fs::exists(program.Path() + "Config"));
}

TEST(UserSettingsDefaults, FollowTheHomeFolder) {
    EXPECT_EQ(DefaultOutputFolder("/home/u"), "/home/u/Clavenor");
    // A home path with or without a trailing slash gives the same folder.
    EXPECT_EQ(DefaultOutputFolder("/home/u/"), "/home/u/Clavenor");
    TempFolder program;
    fs::create_directory(program.Path() + "Config");
    EXPECT_EQ(TUserSettingsFile(program.Path(), "/home/u/").ReadInitDir(), "/home/u/");

    // HOME stays changed, and is then removed, for the rest of the test process.
    setenv("HOME", "/home/from-env", 1);
    EXPECT_EQ(UserHomeFolder(), "/home/from-env");
    unsetenv("HOME");
    EXPECT_FALSE(UserHomeFolder().empty()); // from the password database
}
