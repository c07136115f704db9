/*
 * Holds the choice lists and the selected index for the output type, for each advanced option and
 * for the profile, where the profile list is the shown built-in quality levels followed by any
 * custom profile names. Each stored index is either a valid position in its list or -1, because
 * every setter passes through InRange. Setters that report a change call Changed, which runs
 * onChanged_ and then every view added through AddOnChanged. ApplyProfile turns the selected
 * profile into option selections: built-in levels come from a '|'-separated preset row, and custom
 * ones from customSource_.
 */
#include "settings/ConversionSettings.h"

#include "foundation/IntegerText.h"
#include "foundation/TextHelpers.h"

#include <optional>

namespace clavenor {

namespace {

// The enum's value is used directly as the index into choices_ and indexes_.
std::size_t Slot(TAdvancedOption option) {
    return static_cast<std::size_t>(option);
}

// A value the switch does not name gets an empty list, so that option has no choices.
TTextList OptionList(TAdvancedOption option) {
    switch (option) {
    case TAdvancedOption::VideoSize:
        return cstVideoSizes();
    case TAdvancedOption::VideoBitrate:
        return cstVideoBitrates();
    case TAdvancedOption::FrameRate:
        return cstFrameRates();
    case TAdvancedOption::AspectRatio:
        return cstAspectRatios();
    case TAdvancedOption::AudioBitrate:
        return cstAudioBitrates();
    case TAdvancedOption::AudioSample:
        return cstAudioSamples();
    case TAdvancedOption::AudioVolume:
        return cstAudioVolumes();
    case TAdvancedOption::AudioChannels:
        return cstAudioChannels();
    }
    return {};
}

} // namespace

// Maps a column of a preset row to the option it sets. AspectRatio and AudioVolume have no column,
// and a field value the switch does not list falls back to VideoSize.
TAdvancedOption OptionOfPresetField(TPresetField field) {
    switch (field) {
    case pfVideoSize:
        return TAdvancedOption::VideoSize;
    case pfFrameRate:
        return TAdvancedOption::FrameRate;
    case pfVideoBitrate:
        return TAdvancedOption::VideoBitrate;
    case pfAudioBitrate:
        return TAdvancedOption::AudioBitrate;
    case pfAudioChannels:
        return TAdvancedOption::AudioChannels;
    case pfAudioSample:
        return TAdvancedOption::AudioSample;
    }
    return TAdvancedOption::VideoSize;
}

// Each list is cut down with ShownEntries and each default goes through InRange, so a default that
// falls outside the shown list starts as -1 (nothing selected).
ConversionSettings::ConversionSettings() {
    TTextList types = cstOutputTypes();
    outputTypeChoices_ = ShownEntries(types);
    outputType_ = InRange(DefaultIndex(types), outputTypeChoices_);
    for (TAdvancedOption option : cAdvancedOptions) {
        TTextList list = OptionList(option);
        choices_[Slot(option)] = ShownEntries(list);
        indexes_[Slot(option)] = InRange(DefaultIndex(list), choices_[Slot(option)]);
    }
    TTextList levels = cstQualityLevels();
    profileChoices_ = ShownEntries(levels);
    profile_ = InRange(DefaultIndex(levels), profileChoices_);
}

// Example: for a list of 3 entries, 0 to 2 come back unchanged, while 3 or -1 become -1.
int ConversionSettings::InRange(int index, const TTextList& list) {
    return index >= 0 && index < static_cast<int>(list.size()) ? index : -1;
}

// Ids count up from nextViewId_, so each registration gets a new id, which the caller hands back
// to RemoveOnChanged.
int ConversionSettings::AddOnChanged(std::function<void()> onChanged) {
    otherViews_.emplace_back(nextViewId_, std::move(onChanged));
    return nextViewId_++;
}

// Removes every entry with this id; an id that was never registered removes nothing.
void ConversionSettings::RemoveOnChanged(int id) {
    std::erase_if(otherViews_, [id](const auto& view) { return view.first == id; });
}

// onChanged_ runs first, then each added view in the order it was added.
void ConversionSettings::Changed() const {
    if (onChanged_)
        onChanged_();
    for (const auto& view : otherViews_)
        view.second();
}

// Listeners are told even when the index is rejected and the selection becomes -1.
void ConversionSettings::SetOutputType(int index) {
    outputType_ = InRange(index, outputTypeChoices_);
    Changed();
}

void ConversionSettings::SetProfile(int index) {
    profile_ = InRange(index, profileChoices_);
    Changed();
}

// Custom names go after the shown built-in levels and the selection returns to the default level,
// so custom name i sits at index (shown levels + i).
void ConversionSettings::FillProfileChoices(const TTextList& customProfileNames) {
    TTextList levels = cstQualityLevels();
    profileChoices_ = ShownEntries(levels);
    profileChoices_.insert(profileChoices_.end(), customProfileNames.begin(),
                           customProfileNames.end());
    profile_ = InRange(DefaultIndex(levels), profileChoices_);
    Changed();
}

const TTextList& ConversionSettings::Choices(TAdvancedOption option) const {
    return choices_[Slot(option)];
}

int ConversionSettings::Index(TAdvancedOption option) const {
    return indexes_[Slot(option)];
}

void ConversionSettings::Select(TAdvancedOption option, int index) {
    SelectQuietly(option, index);
    Changed();
}

// Sends no notification, so ApplyProfile can set several options and report once at the end.
void ConversionSettings::SelectQuietly(TAdvancedOption option, int index) {
    indexes_[Slot(option)] = InRange(index, choices_[Slot(option)]);
}

std::string ConversionSettings::SelectedText(TAdvancedOption option) const {
    int index = indexes_[Slot(option)];
    // With nothing selected (-1) the result is an empty string.
    return index < 0 ? std::string() : choices_[Slot(option)][static_cast<std::size_t>(index)];
}

void ConversionSettings::ApplyProfile() {
    // Indexes from cBuiltInLevelCount up are custom profiles. With profile_ = cBuiltInLevelCount +
    // 2, the source is told to select its custom profile 2, and ApplyCustomProfile then reads that
    // profile's value.
    if (profile_ >= cBuiltInLevelCount) {
        if (customSource_)
            customSource_->SelectCustomProfile(profile_ - cBuiltInLevelCount);
        ApplyCustomProfile();
        return;
    }
    TTextList table = PresetTableOf(outputType_);
    if (profile_ < 0 || profile_ >= static_cast<int>(table.size()))
        return; // no level or no output type selected: there is no preset to apply
    // Column f of the row sets the option OptionOfPresetField(f). A "none" column leaves its
    // option as it is, columns past cPresetFieldCount are ignored, and a short row sets only the
    // columns it has.
    std::vector<std::string> fields =
        GetDelimitedField(table[static_cast<std::size_t>(profile_)], '|');
    for (int f = 0; f < cPresetFieldCount && f < static_cast<int>(fields.size()); ++f) {
        const std::string& field = fields[static_cast<std::size_t>(f)];
        if (field != "none")
            SelectQuietly(OptionOfPresetField(static_cast<TPresetField>(f)), TextToInteger(field));
    }
    Changed();
}

void ConversionSettings::ApplyCustomProfile() {
    if (!customSource_)
        return;
    std::string value = customSource_->SelectedProfileValue();
    // An empty value or a wrong field count returns without selecting or notifying anything.
    if (value.empty())
        return;
    std::vector<std::string> fields = GetDelimitedField(value, '|');
    if (fields.size() != cPresetFieldCount)
        return;
    // Read every field before selecting anything, so a bad field changes nothing.
    std::array<std::optional<int>, cPresetFieldCount> wanted;
    try {
        // An empty field leaves its option unchanged, the way "none" does in a built-in row.
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (!fields[f].empty())
                wanted[f] = TextToInteger(fields[f]);
    } catch (const EConvertError& error) {
        // A hand-edited profiles file: tell the user which profile to mend.
        const std::string name = customSource_->SelectedProfileName();
        if (name.empty())
            throw;
        // The profile's name goes in front of the conversion error's text; when there is no name,
        // the original error is rethrown as it is.
        throw EConvertError("Custom profile \"" + name + "\": " + error.what());
    }
    for (std::size_t f = 0; f < wanted.size(); ++f) {
        if (!wanted[f])
            continue;
        SelectQuietly(OptionOfPresetField(static_cast<TPresetField>(f)), *wanted[f]);
    }
    // A single notification covers all the options set above.
    Changed();
}

} // namespace clavenor
