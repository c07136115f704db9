/*
 * Reads and writes custom profiles in the profiles file and drives the Options dialog's custom
 * profile box. CustomProfileList holds the box's names, selection and edit text, and calls its one
 * listener after each change. TCustomProfiles turns Add, Save and Delete into writes of the six
 * current selections; each ends by reloading the names from the file and selecting the last one.
 * TOptionsDialogModel takes a snapshot of the eight options and the box selection when the dialog
 * is shown, so Cancel can select them again, while OK only refills the settings' profile list from
 * the file.
 */
#include "settings/CustomProfiles.h"

#include "foundation/IniFiles32.h"
#include "ports/Dialogs.h"

#include <algorithm>
#include <utility>

namespace clavenor {

namespace {

constexpr const char* cCountSection = "count";
constexpr const char* cCountKey = "count";
constexpr const char* cNamePromptText = "Plese input a name";

// The profiles file trims blanks and control characters from the ends of names it reads.
bool IsTrimmedAway(char c) {
    // Every byte up to ' ' counts, tab and CR included; the unsigned cast keeps bytes above 127
    // from turning negative and counting as well. Example: "\tMine" has front 9 <= 32, so it is
    // refused.
    return static_cast<unsigned char>(c) <= ' ';
}

// Section names are found without regard to ASCII case.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    // The four-iterator std::equal is false for different lengths; only A-Z are folded, so other
    // bytes must match exactly. Example: "Mine" and "MINE" compare equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

TTextList ReadProfileNames(const std::string& configFolder, const std::string& fileName) {
    TTextList names;
    TIniFile32(configFolder + fileName).ReadSections(names);
    return names;
}

std::string ReadProfileValue(const std::string& configFolder, const std::string& fileName,
                             const std::string& profileName) {
    return TIniFile32(configFolder + fileName).ReadString(profileName, profileName, "");
}

// The checks run in this order and the first one that fails gives the message; the empty name
// passes them all. An exact match is skipped, so "Mine" among {"Mine"} passes and replaces that
// profile, while "mine" among {"Mine"} is refused.
std::string ProfileNameProblem(const std::string& name, const TTextList& names) {
    if (name.find_first_of("\r\n") != std::string::npos)
        return "A profile name cannot hold a line break.";
    if (!name.empty() && (IsTrimmedAway(name.front()) || IsTrimmedAway(name.back())))
        return "A profile name cannot begin or end with a blank.";
    if (name.find('=') != std::string::npos)
        return "A profile name cannot hold \"=\".";
    for (const std::string& other : names)
        if (other != name && SameNameIgnoringCase(other, name))
            return "The profile \"" + other +
                   "\" differs from this name only in letter case; choose another name.";
    return "";
}

// --- CustomProfileList ---

std::string CustomProfileList::SelectedName() const {
    // selection_ is either -1 or a valid index into names_, because only Select sets it in range
    // and LoadNames and TypeText reset it to -1.
    return selection_ < 0 ? std::string() : names_[static_cast<std::size_t>(selection_)];
}

void CustomProfileList::LoadNames(TTextList names) {
    names_ = std::move(names);
    // The text is kept, so a typed name survives a reload.
    selection_ = -1;
    Changed();
}

void CustomProfileList::Select(int index) {
    // Returning early also skips the notice. Selecting -1 when nothing is selected therefore keeps
    // the typed text.
    if (index == selection_)
        return;
    if (index >= 0 && index < static_cast<int>(names_.size())) {
        selection_ = index;
        text_ = names_[static_cast<std::size_t>(index)];
    } else {
        selection_ = -1;
        text_.clear();
    }
    Changed();
}

void CustomProfileList::TypeText(std::string text) {
    text_ = std::move(text);
    selection_ = -1;
    Changed();
}

void CustomProfileList::Changed() const {
    if (onChanged_)
        onChanged_();
}

// --- TCustomProfiles ---

TCustomProfiles::TCustomProfiles(std::string programFolder, ConversionSettings& settings,
                                 ITextPrompt& prompt, IMessageBoxPort& messages)
    : configFolder_(std::move(programFolder) + "Config/"), settings_(settings), prompt_(prompt),
      messages_(messages) {}

std::string TCustomProfiles::GetCustomProfileValue() const {
    const std::string name = list_.SelectedName();
    // The test is on the selection, not the name, so that a stored profile with an empty name can
    // still be read.
    if (list_.Selection() < 0)
        return "";
    return ReadProfileValue(configFolder_, cProfilesFileName, name);
}

void TCustomProfiles::LoadNames() {
    list_.LoadNames(ReadProfileNames(configFolder_, cProfilesFileName));
}

std::string TCustomProfiles::CurrentProfileValue() const {
    std::string value;
    for (int f = 0; f < cPresetFieldCount; ++f) {
        if (f > 0)
            value += '|';
        // Example: preset indexes 2, 3, -1, 0, 1, 4 become "2|3|-1|0|1|4".
        value += std::to_string(settings_.Index(OptionOfPresetField(static_cast<TPresetField>(f))));
    }
    return value;
}

void TCustomProfiles::AddCustomProfile() {
    // The press is counted before the prompt, so a cancelled Add still moves the proposal on.
    TIniFile32 counter(configFolder_ + cProfileCountFileName);
    // A missing counter reads as 0, so the first press writes 1 and proposes "UserProfileInfo1".
    const int count = counter.ReadInteger(cCountSection, cCountKey, 0) + 1;
    counter.WriteInteger(cCountSection, cCountKey, count);

    std::string name = "UserProfileInfo" + std::to_string(count);
    // The names are read once; every retry is checked against this list.
    const TTextList names = ReadProfileNames(configFolder_, cProfilesFileName);
    for (;;) {
        if (!prompt_.AskText(cNamePromptText, name)) {
            // A cancel still reloads, so the box shows the file's names with the last one
            // selected.
            ReloadAndSelectLast();
            return;
        }
        const std::string problem = ProfileNameProblem(name, names);
        if (problem.empty())
            break;
        messages_.ShowMessageBox(problem, TMessageKind::Warning);
    }
    Store(name);
    ReloadAndSelectLast();
}

void TCustomProfiles::SaveCustomProfile() {
    // The text is either the selected name or whatever was typed.
    const std::string name = list_.Text();
    if (!name.empty()) {
        const std::string problem =
            ProfileNameProblem(name, ReadProfileNames(configFolder_, cProfilesFileName));
        if (!problem.empty()) {
            messages_.ShowMessageBox(problem, TMessageKind::Warning);
            return;
        }
        Store(name);
    }
    // The reload selects the last profile, which need not be the one just saved.
    ReloadAndSelectLast();
}

void TCustomProfiles::DeleteCustomProfile() {
    if (!list_.Names().empty())
        TIniFile32(configFolder_ + cProfilesFileName).EraseSection(list_.Text());
    ReloadAndSelectLast();
    // On an empty list, Select(-1) matches the -1 left by LoadNames and returns early without
    // touching the text, so the text is emptied here.
    if (list_.Names().empty())
        list_.TypeText("");
}

void TCustomProfiles::Store(const std::string& name) {
    TIniFile32(configFolder_ + cProfilesFileName).WriteString(name, name, CurrentProfileValue());
}

void TCustomProfiles::ReloadAndSelectLast() {
    LoadNames();
    // The index is -1 when the file has no profiles.
    list_.Select(static_cast<int>(list_.Names().size()) - 1);
}

// --- TOptionsDialogModel ---

void TOptionsDialogModel::Shown() {
    profiles_.LoadNames();
    if (profiles_.List().Text().empty())
        profiles_.List().Select(settings_.Profile() - cBuiltInLevelCount);
    for (int i = 0; i < cAdvancedOptionCount; ++i)
        optionSnapshot_[static_cast<std::size_t>(i)] =
            settings_.Index(cAdvancedOptions[static_cast<std::size_t>(i)]);
    // This is taken after the selection above, so Cancel returns to it.
    profileSnapshot_ = profiles_.List().Selection();
}

void TOptionsDialogModel::CustomProfilePicked(int index) {
    profiles_.List().Select(index);
    // The settings read the just-made selection back through their custom profile source.
    settings_.ApplyCustomProfile();
}

void TOptionsDialogModel::CustomProfileTyped(std::string text) {
    profiles_.List().TypeText(std::move(text));
    settings_.ApplyCustomProfile(); // nothing is selected after typing: changes nothing
}

void TOptionsDialogModel::Ok() {
    settings_.FillProfileChoices(ReadProfileNames(profiles_.ConfigFolder(), cProfilesFileName));
}

void TOptionsDialogModel::Cancel() {
    // cAdvancedOptions lists the options in the order they are restored.
    for (int i = 0; i < cAdvancedOptionCount; ++i)
        settings_.Select(cAdvancedOptions[static_cast<std::size_t>(i)],
                         optionSnapshot_[static_cast<std::size_t>(i)]);
    // Select empties the text when the old index has no name any more.
    profiles_.List().Select(profileSnapshot_);
}

} // namespace clavenor
