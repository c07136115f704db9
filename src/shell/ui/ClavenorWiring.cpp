#include "shell/ui/ClavenorWiring.h"

#include "shell/ErrorText.h"
#include "shell/ui/ClavenorApplication.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace clavenor {

void TApplicationErrorDisplay::ShowError(const std::string& message) {
    if (auto* app = dynamic_cast<TClavenorApplication*>(QCoreApplication::instance())) {
        app->ShowException(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, "Clavenor",
                    QString::fromStdString(ErrorDisplayText(message)), QMessageBox::Ok);
    box.exec();
}

std::vector<std::string> TSelectedSourcePaths::SelectedSourceFileNames() const {
    std::vector<std::string> paths;
    if (list_)
        for (const std::size_t row : list_->SelectedRows())
            paths.push_back(list_->Row(row).SourceFileName);
    return paths;
}

TClavenorWiring::TClavenorWiring(std::string programFolder, std::string homeFolder,
                                 TWiringPorts ports, const TVideoSurfaceFactory& videoSurface)
    : ProgramFolder(std::move(programFolder)), Ports(ports), AppFunc(ProgramFolder),
      CommonLib(ProgramFolder), Profiles(ProgramFolder, Selection, TextPrompt, Ports.MessageBox),
      Commands(Ports.Commands, [this] { Options->ShowOptions(); }),
      UserSettings(ProgramFolder, homeFolder), MainWindowState(UserSettings, Ports.MessageBox),
      Update(ProgramFolder, Processes), InitDir(UserSettings) {
    // The custom profiles follow the five levels in the profile list; the Options dialog's
    // own list starts with no profile selected and an empty text.
    Selection.SetCustomProfileSource(&Profiles);
    Selection.FillProfileChoices(ReadProfileNames(Profiles.ConfigFolder(), cProfilesFileName));
    Profiles.LoadNames();
    MainWindow = std::make_unique<TFrmMainForm>(MainWindowState, Selection, Update,
                                                TMainFormPorts{Ports.MessageBox,
                                                               Ports.FolderBrowser, Ports.Desktop,
                                                               Events, Ports.Application, Commands},
                                                videoSurface);
    PreviewWiring = std::make_unique<TPreviewWiring>(
        TPreviewControls{*MainWindow->DSVideoWindowEx1, *MainWindow->panLogo,
                         *MainWindow->pnlCurTime, *MainWindow->dstrckbrMainform,
                         *MainWindow->pbPlayState},
        TrimState, SelectedPaths, Events, AppFunc);
    Commands.SetPreview(&PreviewWiring->Controller());
    // The windows in the program's order: the main window, the progress window, the Options
    // dialog, then the source list's busy window.
    ProgressContext = std::make_unique<TJobProgressContext>(*MainWindow);
    Progress =
        std::make_unique<TfrmConverting>(*ProgressContext, Ports.Questions, MainWindow.get());
    // A window of its own, centred on the desktop: it does not follow the main window.
    Options = std::make_unique<TfrmOption>(Selection, Profiles);
    TextPrompt.SetOwner(Options.get());
    SourceFiles =
        std::make_unique<TSourceFileWiring>(*MainWindow, Ports.Desktop, Errors, Events, InitDir,
                                            TrimState, PreviewWiring->Controller());
    TSourceFileList& list = SourceFiles->List();
    SelectedPaths.SetList(&list);
    const TMainWindowModel& mainWindowState = MainWindowState;
    CustomProc = std::make_unique<TCustomProc>(
        CommonLib, FileFunc, AppFunc, Selection,
        [&list] {
            std::vector<TSourceFileRow> rows;
            for (std::size_t i = 0; i < list.Count(); ++i)
                rows.push_back(list.Row(i));
            return rows;
        },
        [&mainWindowState] { return mainWindowState.OutputFolder(); });
    Rows = std::make_unique<TJobSourceRows>(list);
    ConversionJob = std::make_unique<TConversionJob>(
        TJobPorts{*CustomProc, *Rows, *Progress, *MainWindow, MainWindowState, Ports.MessageBox,
                  Events, Events, Processes, Ports.Desktop, Ports.Notifier, Ports.Application,
                  AppFunc},
        ProgramFolder);
    ProgressContext->AttachJob(*ConversionJob);
    MainWindow->AttachSourceList(SourceFiles->Grid(), SourceFiles->Controller(),
                                 SourceFiles->Trim());
    IFileManager& fileManager = Ports.FileManager;
    QObject::connect(&SourceFiles->Grid(), &TSourceFileGrid::outputFolderRequested,
                     &SourceFiles->Grid(),
                     [&fileManager](const std::string& path) { fileManager.ShowItem(path); });
    MainWindow->AttachConversionJob(*ConversionJob);
}

// The windows go before the objects they use; the source list's wiring removes its grid and
// busy window before the main window removes the rest of its children; the preview releases
// its player while the video window it draws into still exists.
TClavenorWiring::~TClavenorWiring() {
    ConversionJob.reset();
    Progress.reset();
    SourceFiles.reset();
    SelectedPaths.SetList(nullptr);
    Commands.SetPreview(nullptr);
    PreviewWiring.reset();
    MainWindow.reset();
    Options.reset();
    Selection.SetCustomProfileSource(nullptr);
}

} // namespace clavenor
