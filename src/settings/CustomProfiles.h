#pragma once
// Custom profiles: named sets of six option selections kept in
// <programFolder>Config/UserProfileInfo.ini (one section per profile, one key of the same
// name holding a preset string), with the count of Add presses, which only serves to propose
// names, in Config/UserProfileCount.ini. Both files are read afresh by every operation and
// written whole by every change (TIniFile32); Config/ is never created here.
// UI thread only.

#include "settings/Catalogue.h"
#include "settings/ConversionSettings.h"

#include <array>
#include <functional>
#include <string>

namespace clavenor {

class IMessageBoxPort; // ports/Dialogs.h
class ITextPrompt;     // ports/Dialogs.h

inline constexpr const char* cProfilesFileName = "UserProfileInfo.ini";
inline constexpr const char* cProfileCountFileName = "UserProfileCount.ini";

// The section names of configFolder + fileName in file order; empty when the file is missing.
TTextList ReadProfileNames(const std::string& configFolder, const std::string& fileName);
// The value of key profileName in section profileName; "" when anything is missing.
std::string ReadProfileValue(const std::string& configFolder, const std::string& fileName,
                             const std::string& profileName);

// Why name cannot be kept in the profiles file and read back as the same profile: it would
// be cut, split or found as another profile. "" when it can (the empty name can). names are
// the profiles stored now; a name equal to one of them is fine (it replaces that profile).
std::string ProfileNameProblem(const std::string& name, const TTextList& names);

// The custom profile box of the Options dialog (cbbCustomProfile): the names as last loaded,
// the selected index (-1: none) and the text of its edit field.
class CustomProfileList {
public:
    const TTextList& Names() const { return names_; }
    int Selection() const { return selection_; }
    const std::string& Text() const { return text_; }
    // The selected name, "" when none is selected.
    std::string SelectedName() const;

    // Replaces the names and drops the selection; the text stays.
    void LoadNames(TTextList names);
    // A different index selects that name and shows it as the text; an index without a name
    // drops the selection and empties the text. The same index changes nothing.
    void Select(int index);
    // The user typed: the text changes and the selection is dropped.
    void TypeText(std::string text);

    // Called after every change, so the box can mirror the list.
    void SetOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

private:
    void Changed() const;

    TTextList names_;
    int selection_ = -1;
    std::string text_;
    std::function<void()> onChanged_;
};

// The operations on custom profiles over the live settings, and the source that the
// settings apply custom profiles from.
class TCustomProfiles final : public ICustomProfileSource {
public:
    // programFolder ends in "/". None of the references is owned; all outlive this object.
    TCustomProfiles(std::string programFolder, ConversionSettings& settings, ITextPrompt& prompt,
                    IMessageBoxPort& messages);

    CustomProfileList& List() { return list_; }
    const CustomProfileList& List() const { return list_; }
    const std::string& ConfigFolder() const { return configFolder_; }

    // The stored value of the selected profile; "" when none is selected or nothing is stored.
    std::string GetCustomProfileValue() const;
    // The names of the profiles file, loaded into the list (selection dropped, text kept).
    void LoadNames();

    // Counts the press (also when then cancelled), proposes "UserProfileInfo" + count, asks
    // for the name and stores the six current selections under it; a name the file cannot
    // keep is refused with a message and asked for again. Then reloads and selects the last.
    // A write that fails throws std::runtime_error naming the file; nothing else changed.
    void AddCustomProfile();
    // Stores the six current selections under the list's text (nothing for an empty text or
    // a name the file cannot keep, which is refused with a message), then reloads and
    // selects the last profile.
    void SaveCustomProfile();
    // Erases the profile named by the list's text (when the list has names), then reloads,
    // selects the last profile, and empties the text when no profile is left.
    void DeleteCustomProfile();

    // The six current selections as a stored value: decimal indexes, -1 for none, joined by
    // "|" in preset field order.
    std::string CurrentProfileValue() const;

    // ICustomProfileSource
    void SelectCustomProfile(int index) override { list_.Select(index); }
    std::string SelectedProfileValue() const override { return GetCustomProfileValue(); }
    std::string SelectedProfileName() const override { return list_.SelectedName(); }

private:
    void Store(const std::string& name);
    void ReloadAndSelectLast();

    std::string configFolder_;
    ConversionSettings& settings_;
    ITextPrompt& prompt_;
    IMessageBoxPort& messages_;
    CustomProfileList list_;
};

// What the Options dialog decides, without its widgets: the snapshot taken at each showing,
// Cancel restoring it, OK refilling the main window's profile list.
class TOptionsDialogModel {
public:
    // Neither is owned; both outlive this object.
    TOptionsDialogModel(ConversionSettings& settings, TCustomProfiles& profiles)
        : settings_(settings), profiles_(profiles) {}

    // The dialog becomes visible: reload the names; with an empty text, select the custom
    // profile that the main window's profile list shows (none for a built-in level); then
    // take the snapshot of the eight options and the custom profile selection.
    void Shown();
    // The user picked a name or typed in the custom profile box.
    void CustomProfilePicked(int index);
    void CustomProfileTyped(std::string text);
    // OK: the profile list is filled again from the profiles file with "Normal Quality"
    // selected; no preset is applied, so the options keep the dialog's values.
    void Ok();
    // Cancel: the snapshot comes back in the order video size, video bitrate, frame rate,
    // aspect ratio, audio bitrate, audio sample rate, audio volume, audio channels, custom
    // profile selection; nothing is applied. Stored profiles stay stored.
    void Cancel();

private:
    ConversionSettings& settings_;
    TCustomProfiles& profiles_;
    std::array<int, cAdvancedOptionCount> optionSnapshot_{};
    int profileSnapshot_ = -1;
};

} // namespace clavenor
