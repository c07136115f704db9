#include "shell/ui/ClavenorMain.h"

#include "foundation/ProgramFolder.h"
#include "platform/LinuxDesktopServices.h"
#include "platform/ui/DBusDesktopNotifier.h"
#include "platform/ui/DBusFileManager.h"
#include "settings/UserSettings.h"
#include "shell/ui/ClavenorApplication.h"
#include "shell/ui/ClavenorWiring.h"
#include "shell/ui/StartupWiring.h"
#include "widgets/QtEventPump.h"
#include "widgets/QtPorts.h"
#include "widgets/WindowPlacement.h"

#include <QFile>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTimer>

namespace clavenor {

namespace {

// The files named on the command line (a desktop's "Open with"), as absolute paths.
std::vector<std::string> FilesToAdd(const QStringList& arguments) {
    std::vector<std::string> files;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        files.push_back(
            QFile::encodeName(QFileInfo(arguments[i]).absoluteFilePath()).toStdString());
    return files;
}

} // namespace

int RunClavenor(TClavenorApplication& app) {
    app.setStyle(QStyleFactory::create("Fusion"));
    // The desktop entry that this program belongs to (its name without ".desktop").
    QGuiApplication::setDesktopFileName("clavenor");

    const std::string programFolder = ExecutableFolder();
    TQtMessageBox messageBox;
    // The start-up's messages come while only the splash is up: they centre on it.
    TQtMessageBox startupMessages;
    TQtFolderBrowser folderBrowser;
    TQtApplicationPort application;
    TLinuxDesktopServices desktop;
    TQtEventPump startupEvents;
    // A start-up that found a side library missing ends the program once the event loop is
    // back in control, without the main window being put to use.
    TStartupWiring startup(programFolder, "/proc/self/exe", startupMessages, desktop, startupEvents,
                           [&app] {
                               QMetaObject::invokeMethod(
                                   &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
                           });
    TDBusDesktopNotifier notifier;
    TDBusFileManager fileManager(desktop);
    TClavenorWiring wiring(programFolder, UserHomeFolder(),
                           TWiringPorts{messageBox, messageBox, folderBrowser, desktop, notifier,
                                        fileManager, application, startup.Commands()});
    TFrmMainForm& mainForm = wiring.MainForm();
    startup.Attach(mainForm);
    // A click on the notice that a job has ended brings the main window up.
    QObject::connect(&notifier, &TDBusDesktopNotifier::activated, &mainForm, [&mainForm] {
        mainForm.setWindowState(mainForm.windowState() & ~Qt::WindowMinimized);
        mainForm.show();
        mainForm.raise();
        mainForm.activateWindow();
    });
    // Boxes, questions and the folder browser open centred on the main window.
    messageBox.SetMainWindow(&mainForm);
    folderBrowser.SetMainWindow(&mainForm);
    // So does the general error display: the stop icon, "Clavenor", OK.
    app.SetErrorDisplay([&messageBox](const std::string& text) {
        messageBox.ShowMessageBox(text, TMessageKind::Error);
    });
    KeepPlatformPositionInStep(mainForm);
    // The event loop shows the main window, whose show handler shows the splash first; files
    // named on the command line are then added as dropped files are.
    const std::vector<std::string> files = FilesToAdd(app.arguments());
    QTimer::singleShot(0, &mainForm, [&mainForm, &wiring, &startup, files] {
        mainForm.show();
        if (!startup.Startup().EndRequested() && !files.empty())
            wiring.Sources().Controller().DropFlow(files);
    });
    const int code = app.exec();
    app.SetErrorDisplay(nullptr); // the box port ends with this function
    return code;
}

} // namespace clavenor
