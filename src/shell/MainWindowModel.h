#pragma once
// The main window's own state: the output folder and the two switches for the end of a job.
// The window's controls mirror it (a control's change goes to the model, a model's change
// updates the controls), and the conversion job reads the switches from it. It is loaded
// from the user settings file when the window is shown and saved when the window closes;
// changes in between live only here.

#include "engine/JobPorts.h"
#include "ports/Dialogs.h"
#include "settings/UserSettings.h"

#include <functional>
#include <string>

namespace clavenor {

class TMainWindowModel final : public IPostJobSwitches {
public:
    // The design state before loading: the first run's output folder and "Show output
    // directory when done" ticked. file and messages are not owned and outlive the model.
    TMainWindowModel(const TUserSettingsFile& file, IMessageBoxPort& messages);

    // The output folder, byte for byte as it was set or read: a name that is not valid UTF-8
    // stays the user's folder.
    const std::string& OutputFolder() const { return State.OutputFolder; }
    void SetOutputFolder(const std::string& folder);
    bool ShowOutputDirectory() const { return State.ShowOutputDirectory; }
    void SetShowOutputDirectory(bool ticked);
    bool Shutdown() const { return State.Shutdown; }
    void SetShutdown(bool ticked);

    const TUserSettings& UserSettings() const { return State; }
    void SetUserSettings(const TUserSettings& settings);

    // Called after every change that altered a value (not for a set to the same value).
    void SetOnChanged(std::function<void()> onChanged) { OnChanged = std::move(onChanged); }

    // Reads the switches and the output folder from the user settings file. A file that
    // cannot be read is reported (error box with the file's name) and the model takes the
    // first run's state with the folder it had: the rest of the start must not be skipped.
    void Load();
    // Writes the switches and the output folder. A failure is reported (error box); the
    // caller goes on ending the program.
    void Save();

    TPostJobSwitches PostJobSwitches() const override {
        return {State.ShowOutputDirectory, State.Shutdown};
    }

private:
    void Changed();

    const TUserSettingsFile& File;
    IMessageBoxPort& Messages;
    TUserSettings State;
    std::function<void()> OnChanged;
};

} // namespace clavenor
