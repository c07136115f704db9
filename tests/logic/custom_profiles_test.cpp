// Custom profiles over real files: the profiles and counter files, the custom profile box's
// rules, Add/Save/Delete, the Options dialog's showing, OK and Cancel, and the settings
// applying a stored profile.

#include "foundation/IniFiles32.h"
#include "foundation/TextHelpers.h"
#include "ports/Dialogs.h"
#include "settings/CustomProfiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>

using namespace clavenor;
using namespace clavenor_test;
using O = TAdvancedOption;

namespace {

// Answers the name prompt from a script: a name for OK, nullopt for Cancel.
class TScriptedPrompt : public ITextPrompt {
public:
    bool AskText(const std::string& prompt, std::string& text) override {
        Prompts.push_back(prompt);
        Proposed.push_back(text);
        if (Answers.empty() || !Answers.front()) {
            if (!Answers.empty())
                Answers.pop_front();
            return false;
        }
        text = *Answers.front();
        Answers.pop_front();
        return true;
    }
    std::deque<std::optional<std::string>> Answers;
    std::vector<std::string> Prompts;
    std::vector<std::string> Proposed;
};

class TMessages : public IMessageBoxPort {
public:
    void ShowMessageBox(const std::string& text, TMessageKind) override { Shown.push_back(text); }
    std::vector<std::string> Shown;
};

class CustomProfilesTest : public ::testing::Test {
protected:
    CustomProfilesTest() {
        std::filesystem::create_directory(Folder.Path() + "Config");
        Settings.SetCustomProfileSource(&Profiles);
        Settings.ApplyProfile(); // the start-up preset: "1|1|2|5|1|2", video size none
        Profiles.LoadNames();
    }
    std::string ProfilesFile() const { return Folder.Path() + "Config/UserProfileInfo.ini"; }
    std::string CountFile() const { return Folder.Path() + "Config/UserProfileCount.ini"; }
    void Add(const std::string& name) {
        Prompt.Answers.push_back(name);
        Profiles.AddCustomProfile();
    }
    TTextList Names() const {
        return ReadProfileNames(Folder.Path() + "Config/", cProfilesFileName);
    }
    std::string Value(const std::string& name) const {
        return ReadProfileValue(Folder.Path() + "Config/", cProfilesFileName, name);
    }

    TempFolder Folder;
    ConversionSettings Settings;
    TScriptedPrompt Prompt;
    TMessages Messages;
    TCustomProfiles Profiles{Folder.Path(), Settings, Prompt, Messages};
};

TEST_F(CustomProfilesTest, OneAddRightAfterStartUpWritesExactlyThreeLines) {
    Add("Travel");
    EXPECT_EQ(ReadWholeFile(ProfilesFile()), "\r\n[Travel]\r\nTravel=-1|1|2|5|1|2\r\n");
    EXPECT_EQ(Prompt.Prompts, std::vector<std::string>{"Plese input a name"});
    EXPECT_EQ(Profiles.List().Names(), TTextList{"Travel"});
    EXPECT_EQ(Profiles.List().Selection(), 0);
    EXPECT_EQ(Profiles.List().Text(), "Travel");
}

TEST_F(CustomProfilesTest, EveryAddPressIsCountedAlsoWhenCancelled) {
    Prompt.Answers = {std::nullopt, std::string("Mine"), std::nullopt};
    Profiles.AddCustomProfile();
    EXPECT_FALSE(std::filesystem::exists(ProfilesFile())); // a cancelled Add stores nothing
    Profiles.AddCustomProfile();
    Profiles.AddCustomProfile();
    EXPECT_EQ(Prompt.Proposed, (std::vector<std::string>{"UserProfileInfo1", "UserProfileInfo2",
                                                         "UserProfileInfo3"}));
    EXPECT_EQ(TIniFile32(CountFile()).ReadInteger("count", "count", 0), 3);
    Profiles.List().TypeText("Mine");
    Profiles.SaveCustomProfile();
    Profiles.List().TypeText("Mine");
    Profiles.DeleteCustomProfile();
    EXPECT_EQ(TIniFile32(CountFile()).ReadInteger("count", "count", 0), 3); // only Add counts
}

TEST_F(CustomProfilesTest, AddSaveAndDeleteFollowTheirRules) {
    Add("A");
    Settings.Select(O::FrameRate, 3);
    Add("B");
    Add("C");
    ASSERT_EQ(Names(), (TTextList{"A", "B", "C"}));

    // The same name replaces the stored value; no second profile appears.
    Settings.Select(O::FrameRate, 0);
    Add("B");
    EXPECT_EQ(Names(), (TTextList{"A", "B", "C"}));
    EXPECT_EQ(Value("B"), "-1|0|2|5|1|2");

    // Save of a middle profile stores it and shows the last one selected.
    Profiles.List().Select(0);
    Settings.Select(O::AudioChannels, 0);
    Profiles.SaveCustomProfile();
    EXPECT_EQ(Value("A"), "-1|0|2|5|0|2");
    EXPECT_EQ(Profiles.List().Selection(), 2);
    EXPECT_EQ(Profiles.List().Text(), "C");

    // Save with an empty text stores nothing; a typed new name becomes the last profile.
    Profiles.List().TypeText("");
    Profiles.SaveCustomProfile();
    EXPECT_EQ(Names(), (TTextList{"A", "B", "C"}));
    Profiles.List().TypeText("D");
    Profiles.SaveCustomProfile();
    EXPECT_EQ(Names(), (TTextList{"A", "B", "C", "D"}));

    // Delete of a name that does not exist erases nothing and selects the last entry.
    const std::string before = ReadWholeFile(ProfilesFile());
    Profiles.List().TypeText("Nope");
    Profiles.DeleteCustomProfile();
    EXPECT_EQ(ReadWholeFile(ProfilesFile()), before);
    EXPECT_EQ(Profiles.List().Text(), "D");

    for (const char* name : {"A", "B", "C"}) {
        Profiles.List().TypeText(name);
        Profiles.DeleteCustomProfile();
    }
    EXPECT_EQ(Names(), TTextList{"D"});
    // Delete of the only profile leaves the list empty and the text "".
    Profiles.DeleteCustomProfile();
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(Profiles.List().Names().empty());
    EXPECT_EQ(Profiles.List().Text(), "");
    EXPECT_EQ(Profiles.List().Selection(), -1);
}

TEST_F(CustomProfilesTest, AnEmptyNameIsStoredWithoutAKeyAndAppliesNothing) {
    Add("");
    EXPECT_EQ(ReadWholeFile(ProfilesFile()), "\r\n[]\r\n");
    EXPECT_EQ(Profiles.List().Names(), TTextList{""});
    Settings.Select(O::FrameRate, 4);
    Profiles.List().Select(0);
    Settings.ApplyCustomProfile();
    EXPECT_EQ(Settings.Index(O::FrameRate), 4);
}

// Which names the profiles file keeps: each candidate is written through the INI engine into
// a file that already holds "Travel" and read back. The name rule must agree with the file.
TEST_F(CustomProfilesTest, TheNameRuleAgreesWithWhatTheFileReadsBack) {
    const char* candidates[] = {
        "Travel",      "Holiday 2026", "[x]", "x]", "a;b",   "#tag",   "\xE6\x97\x85\xE8\xA1\x8C",
        "travel",      "TRAVEL",       "a=b", "=",  " lead", "trail ", "tab\t",
        "line\nbreak", "cr\rin",       "[",
    };
    const std::string value = "1|2|3|4|0|1";
    for (const char* text : candidates) {
        const std::string name = text;
        SCOPED_TRACE("name: \"" + name + "\"");
        const std::string file = Folder.Path() + "Config/scratch.ini";
        std::filesystem::remove(file);
        TIniFile32(file).WriteString("Travel", "Travel", "5|5|5|5|1|1");
        bool keeps = true;
        try {
            TIniFile32(file).WriteString(name, name, value);
        } catch (const std::invalid_argument&) {
            keeps = false; // the engine refuses to write it at all
        }
        TTextList names;
        TIniFile32 readBack(file);
        readBack.ReadSections(names);
        const TTextList expected =
            name == "Travel" ? TTextList{"Travel"} : TTextList{"Travel", name};
        keeps = keeps && names == expected && readBack.ReadString(name, name, "") == value &&
                (name == "Travel" || readBack.ReadString("Travel", "Travel", "") == "5|5|5|5|1|1");
        EXPECT_EQ(ProfileNameProblem(name, {"Travel"}).empty(), keeps);
    }
    EXPECT_EQ(ProfileNameProblem("", {"Travel"}), ""); // the empty name stays allowed
}

TEST_F(CustomProfilesTest, ANameTheFileCannotKeepIsRefusedInThePrompt) {
    Add("Travel");
    Prompt.Answers = {std::string("a=b"), std::string("travel"), std::string("Beach")};
    Profiles.AddCustomProfile();
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_NE(Messages.Shown[0].find("\"=\""), std::string::npos) << Messages.Shown[0];
    EXPECT_NE(Messages.Shown[1].find("Travel"), std::string::npos) << Messages.Shown[1];
    EXPECT_EQ(Prompt.Proposed.back(), "travel"); // asked again with what was typed
    EXPECT_EQ(Names(), (TTextList{"Travel", "Beach"}));
    EXPECT_EQ(Value("Travel"), "-1|1|2|5|1|2");

    Profiles.List().TypeText(" padded");
    Profiles.SaveCustomProfile();
    EXPECT_EQ(Messages.Shown.size(), 3u);
    EXPECT_EQ(Names(), (TTextList{"Travel", "Beach"}));
}

TEST_F(CustomProfilesTest, AWriteWithoutTheConfigFolderNamesTheFileAndChangesNothing) {
    Add("Travel");
    std::filesystem::remove_all(Folder.Path() + "Config");
    const TTextList listBefore = Profiles.List().Names();
    const int rateBefore = Settings.Index(O::FrameRate);
    for (bool add : {true, false}) {
        SCOPED_TRACE(add ? "Add" : "Save");
        Prompt.Answers = {std::string("Other")};
        Profiles.List().TypeText("Other");
        try {
            add ? Profiles.AddCustomProfile() : Profiles.SaveCustomProfile();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what())
                          .find(add ? "UserProfileCount.ini" : "UserProfileInfo.ini"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_EQ(Profiles.List().Names(), listBefore);
        EXPECT_EQ(Settings.Index(O::FrameRate), rateBefore);
        EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "Config"));
    }
}

// A profile picked in the main window's profile list applies its stored value; a value
// without six fields changes nothing; a hand-edited field that is no number names the
// profile and the text and changes nothing.
TEST_F(CustomProfilesTest, TheMainProfileListAppliesStoredValues) {
    WriteWholeFile(ProfilesFile(), "\r\n[Small]\r\nSmall=0|3|1|2|0|0\r\n"
                                   "\r\n[Short]\r\nShort=0|3|1\r\n"
                                   "\r\n[Bad]\r\nBad=0|x|1|2|0|0\r\n");
    Profiles.LoadNames();
    Settings.FillProfileChoices(Names());
    const auto six = [&] {
        return std::array<int, 6>{Settings.Index(O::VideoSize),     Settings.Index(O::FrameRate),
                                  Settings.Index(O::VideoBitrate),  Settings.Index(O::AudioBitrate),
                                  Settings.Index(O::AudioChannels), Settings.Index(O::AudioSample)};
    };
    Settings.SetProfile(5);
    Settings.ApplyProfile();
    EXPECT_EQ(six(), (std::array<int, 6>{0, 3, 1, 2, 0, 0}));
    Settings.SetProfile(6);
    Settings.ApplyProfile();
    EXPECT_EQ(six(), (std::array<int, 6>{0, 3, 1, 2, 0, 0}));
    Settings.SetProfile(7);
    try {
        Settings.ApplyProfile();
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("\"Bad\""), std::string::npos) << text;
        EXPECT_NE(text.find("'x'"), std::string::npos) << text;
    }
    EXPECT_EQ(six(), (std::array<int, 6>{0, 3, 1, 2, 0, 0}));
}

TEST_F(CustomProfilesTest, ShowingTheDialogSelectsTheMainListsCustomProfileAndCancelRestores) {
    Add("One");
    Add("Two");
    Settings.Select(O::FrameRate, 4);
    Add("Three");
    TOptionsDialogModel dialog(Settings, Profiles);

    // The main list shows the third custom profile and the box's text is empty.
    Settings.FillProfileChoices(Names());
    Settings.SetProfile(7);
    Profiles.List().TypeText("");
    dialog.Shown();
    EXPECT_EQ(Profiles.List().Selection(), 2);
    EXPECT_EQ(Profiles.List().Text(), "Three");

    // A typed text is kept: nothing is selected for it.
    Profiles.List().TypeText("Typed");
    dialog.Shown();
    EXPECT_EQ(Profiles.List().Selection(), -1);
    EXPECT_EQ(Profiles.List().Text(), "Typed");

    // Cancel restores the frame rate, the volume and the selection as they were shown.
    dialog.CustomProfilePicked(0);
    EXPECT_EQ(Settings.Index(O::FrameRate), 1); // "One" stored the start-up frame rate
    Settings.Select(O::AudioVolume, 3);
    dialog.Cancel();
    EXPECT_EQ(Settings.Index(O::FrameRate), 4);
    EXPECT_EQ(Settings.Index(O::AudioVolume), 8);
    EXPECT_EQ(Profiles.List().Selection(), -1);

    // OK refills the main list with "Normal Quality" selected and applies no preset.
    Settings.Select(O::FrameRate, 2);
    dialog.Ok();
    EXPECT_EQ(Settings.ProfileChoices().size(), 8u);
    EXPECT_EQ(Settings.ProfileChoices()[Settings.Profile()], "Normal Quality");
    EXPECT_EQ(Settings.Index(O::FrameRate), 2);
}

} // namespace
