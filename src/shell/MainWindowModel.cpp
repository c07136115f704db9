/*
 * Holds the main window's user settings and reports each real change through OnChanged; Load and
 * Save wrap the settings file and turn its exceptions into error boxes.
 */
#include "shell/MainWindowModel.h"

#include "shell/ErrorText.h"

#include <exception>

namespace clavenor {

TMainWindowModel::TMainWindowModel(const TUserSettingsFile& file, IMessageBoxPort& messages)
    : File(file), Messages(messages), State(DefaultUserSettings(file.HomeFolder())) {
    State.ShowOutputDirectory = true; // ticked at design; the first load clears it
}

void TMainWindowModel::SetOutputFolder(const std::string& folder) {
    // Equal values return early, so OnChanged fires only for an actual change and the mirroring
    // controls cannot loop.
    if (folder == State.OutputFolder)
        return;
    State.OutputFolder = folder;
    Changed();
}

void TMainWindowModel::SetShowOutputDirectory(bool ticked) {
    if (ticked == State.ShowOutputDirectory)
        return;
    State.ShowOutputDirectory = ticked;
    Changed();
}

void TMainWindowModel::SetShutdown(bool ticked) {
    if (ticked == State.Shutdown)
        return;
    State.Shutdown = ticked;
    Changed();
}

void TMainWindowModel::SetUserSettings(const TUserSettings& settings) {
    // Only these three fields decide whether anything changed; an equal input leaves State
    // untouched and raises no OnChanged.
    if (settings.OutputFolder == State.OutputFolder &&
        settings.ShowOutputDirectory == State.ShowOutputDirectory &&
        settings.Shutdown == State.Shutdown)
        return;
    State = settings;
    Changed();
}

void TMainWindowModel::Load() {
    TUserSettings settings = State;
    try {
        File.LoadUserSettings(settings);
    } catch (const std::exception& error) {
        Messages.ShowMessageBox(ErrorDisplayText(error.what()), TMessageKind::Error);
        // On failure the partly filled copy is discarded: the folder stays as it was and both
        // switches are cleared.
        settings = State;
        settings.ShowOutputDirectory = false;
        settings.Shutdown = false;
    }
    SetUserSettings(settings);
}

void TMainWindowModel::Save() {
    try {
        File.SaveUserSettings(State);
    } catch (const std::exception& error) {
        Messages.ShowMessageBox(ErrorDisplayText(error.what()), TMessageKind::Error);
    }
}

void TMainWindowModel::Changed() {
    if (OnChanged)
        OnChanged();
}

} // namespace clavenor
