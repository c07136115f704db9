#pragma once
// The program's objects and windows, made and connected in one place: the shared objects
// (log, CommonLib, FileFunc, the settings, CustomProc), the main window with its source list,
// the progress window and the conversion job. The app wires the real desktop; tests wire
// fakes for the few side effects a test must not cause (dialogs, the desktop, ending the
// process).

#include "core/CommonLib.h"
#include "core/CustomProc.h"
#include "core/FileFunc.h"
#include "core/TrimState.h"
#include "engine/ConversionJob.h"
#include "engine/ui/ConvertingForm.h"
#include "foundation/Log.h"
#include "platform/DesktopNotifier.h"
#include "platform/FileManager.h"
#include "platform/LinuxProcessServices.h"
#include "preview/PreviewPorts.h"
#include "preview/ui/PreviewWiring.h"
#include "preview/ui/VideoSurface.h"
#include "settings/ConversionSettings.h"
#include "settings/CustomProfiles.h"
#include "settings/UserSettings.h"
#include "settings/ui/OptionForm.h"
#include "shell/JobProgressContext.h"
#include "shell/MainFormCommands.h"
#include "shell/MainWindowModel.h"
#include "shell/OutputFolder.h"
#include "shell/UpdateCommand.h"
#include "shell/ui/MainForm.h"
#include "sources/SourceFilePorts.h"
#include "sources/UserSettingsInitDir.h"
#include "sources/ui/SourceFileWiring.h"
#include "widgets/QtEventPump.h"
#include "widgets/QtTextPrompt.h"

#include <functional>
#include <memory>
#include <string>

namespace clavenor {

// The side effects that differ between the program and its tests. None is owned; all
// outlive the wiring.
struct TWiringPorts {
    IMessageBoxPort& MessageBox;
    IQuestionPort& Questions;
    IFolderBrowser& FolderBrowser;
    IDesktopServices& Desktop;
    IDesktopNotifier& Notifier; // the job's launcher progress and end notification
    IFileManager& FileManager;  // the list's "Open Output Folder"
    IApplicationPort& Application;
    IMainFormCommands& Commands;
};

// The main window's commands as wired: the Options dialog and the preview are ours; the
// rest go to the commands the wiring was given.
class TWiredCommands final : public IMainFormCommands {
public:
    TWiredCommands(IMainFormCommands& others, std::function<void()> showOptions)
        : Others(others), ShowOptionsDialog(std::move(showOptions)) {}
    // The preview's buttons and its release at close go to preview from now on.
    void SetPreview(TPreviewController* preview) { Preview = preview; }
    void OpenHomePage() override { Others.OpenHomePage(); }
    void SendSupportEmail() override { Others.SendSupportEmail(); }
    void OpenHelp() override { Others.OpenHelp(); }
    void ShowAbout() override { Others.ShowAbout(); }
    void ShowOptions() override { ShowOptionsDialog(); }
    void Play() override { Preview ? Preview->btnPlayClick() : Others.Play(); }
    void Pause() override { Preview ? Preview->btnPauseClick() : Others.Pause(); }
    void Stop() override { Preview ? Preview->btnStopClick() : Others.Stop(); }
    void ReleasePreview() override { Preview ? Preview->ReleasePlayer() : Others.ReleasePreview(); }

private:
    IMainFormCommands& Others;
    std::function<void()> ShowOptionsDialog;
    TPreviewController* Preview = nullptr;
};

// The selected rows' paths for the preview's Play command, read from the source list.
class TSelectedSourcePaths final : public ISelectedSourcePaths {
public:
    void SetList(const TSourceFileList* list) { list_ = list; }
    std::vector<std::string> SelectedSourceFileNames() const override;

private:
    const TSourceFileList* list_ = nullptr;
};

// The general error display as the source list reports to it: the application's own.
class TApplicationErrorDisplay final : public IGeneralErrorDisplay {
public:
    void ShowError(const std::string& message) override;
};

class TClavenorWiring {
public:
    // programFolder ends in "/"; homeFolder gives the first run's output folder;
    // videoSurface makes the preview's video window (by default the OpenGL surface, or the
    // plain one on a platform without OpenGL).
    TClavenorWiring(std::string programFolder, std::string homeFolder, TWiringPorts ports,
                    const TVideoSurfaceFactory& videoSurface = DefaultVideoSurfaceFactory());
    ~TClavenorWiring();
    TClavenorWiring(const TClavenorWiring&) = delete;
    TClavenorWiring& operator=(const TClavenorWiring&) = delete;

    TFrmMainForm& MainForm() { return *MainWindow; }
    TfrmConverting& ProgressWindow() { return *Progress; }
    TConversionJob& Job() { return *ConversionJob; }
    TSourceFileWiring& Sources() { return *SourceFiles; }
    ConversionSettings& Settings() { return Selection; }
    TMainWindowModel& MainWindowModel() { return MainWindowState; }
    TCustomProfiles& CustomProfiles() { return Profiles; }
    TfrmOption& OptionsDialog() { return *Options; }
    TPreviewController& PreviewController() { return PreviewWiring->Controller(); }
    TPreviewWiring& PreviewParts() { return *PreviewWiring; }
    // The trim editor's values, for tests and tools that stand in for the trim bar.
    TTrimState& TrimStateForTests() { return TrimState; }
    const TAppFunc& Log() const { return AppFunc; }

private:
    std::string ProgramFolder;
    TWiringPorts Ports;
    TAppFunc AppFunc;
    TCommonLib CommonLib;
    TFileFunc FileFunc;
    ConversionSettings Selection;
    TQtTextPrompt TextPrompt;
    TCustomProfiles Profiles;
    TWiredCommands Commands;
    TQtEventPump Events;
    TLinuxProcessServices Processes;
    TUserSettingsFile UserSettings; // the one user settings file
    TMainWindowModel MainWindowState;
    TUpdateCommand Update;
    TUserSettingsInitDir InitDir;
    TApplicationErrorDisplay Errors;
    TTrimState TrimState; // the trim bar writes it, the preview reads it
    TSelectedSourcePaths SelectedPaths;
    std::unique_ptr<TFrmMainForm> MainWindow;
    std::unique_ptr<TPreviewWiring> PreviewWiring;
    std::unique_ptr<TfrmOption> Options;
    std::unique_ptr<TSourceFileWiring> SourceFiles;
    std::unique_ptr<TCustomProc> CustomProc;
    std::unique_ptr<TJobSourceRows> Rows;
    std::unique_ptr<TJobProgressContext> ProgressContext;
    std::unique_ptr<TfrmConverting> Progress;
    std::unique_ptr<TConversionJob> ConversionJob;
};

} // namespace clavenor
