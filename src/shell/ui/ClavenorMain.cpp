#include "shell/ui/ClavenorMain.h"

#include "foundation/ProgramFolder.h"
#include "platform/LinuxDesktopServices.h"
#include "platform/ui/DBusDesktopNotifier.h"
#include "platform/ui/DBusFileManager.h"
#include "settings/UserSettings.h"
#include "shell/MainFormCommands.h"
#include "shell/ui/ClavenorApplication.h"
#include "shell/ui/ClavenorWiring.h"
#include "widgets/QtPorts.h"
#include "widgets/WindowPlacement.h"

#include <QStyleFactory>

namespace clavenor {

int RunClavenor(TClavenorApplication& app) {
    app.setStyle(QStyleFactory::create("Fusion"));

    TQtMessageBox messageBox;
    TQtFolderBrowser folderBrowser;
    TQtApplicationPort application;
    TLinuxDesktopServices desktop;
    TDBusDesktopNotifier notifier;
    TDBusFileManager fileManager(desktop);
    TNoMainFormCommands commands;
    TClavenorWiring wiring(ExecutableFolder(), UserHomeFolder(),
                           TWiringPorts{messageBox, messageBox, folderBrowser, desktop, notifier,
                                        fileManager, application, commands});
    // A click on the notice that a job has ended brings the main window up.
    TFrmMainForm& form = wiring.MainForm();
    QObject::connect(&notifier, &TDBusDesktopNotifier::activated, &form, [&form] {
        form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
        form.show();
        form.raise();
        form.activateWindow();
    });
    // Boxes, questions and the folder browser open centred on the main window.
    messageBox.SetMainWindow(&wiring.MainForm());
    folderBrowser.SetMainWindow(&wiring.MainForm());
    // So does the general error display: the stop icon, "Clavenor", OK.
    app.SetErrorDisplay([&messageBox](const std::string& text) {
        messageBox.ShowMessageBox(text, TMessageKind::Error);
    });
    KeepPlatformPositionInStep(wiring.MainForm());
    wiring.MainForm().show();
    const int code = app.exec();
    app.SetErrorDisplay(nullptr); // the box port ends with this function
    return code;
}

} // namespace clavenor
