/*
 * Builds the start-up's parts in member order: the side libraries over the program folder, the
 * start-up sequence that uses them with the message and event ports, and the product commands. The
 * commands get an about-box host that is built on each call. Attach must come before the splash
 * runs. It hands the window a splash callback that runs the start-up inside the splash, sets the
 * window caption, and reports whether the program goes on.
 */
#include "shell/ui/StartupWiring.h"

#include "shell/FileVersion.h"
#include "shell/ui/FlashForm.h"
#include "shell/ui/MainForm.h"

#include <QApplication>

namespace clavenor {

TStartupWiring::TStartupWiring(std::string programFolder, std::string executablePath,
                               IMessageBoxPort& messages, IDesktopServices& desktop,
                               IEventPump& events, std::function<void()> endAfterStartup)
    : Libraries_(programFolder), Startup_(programFolder, std::move(executablePath),
                                          TStartupPorts{Libraries_, messages, events}),
      Commands_(Startup_.RecSoftInfo(), desktop, Libraries_,
                [this] {
                    // Form.so takes the window as a QWidget.
                    QWidget* owner = MainForm;
                    // MainForm is read only when a host is asked for, so a host built before
                    // Attach carries a null owner window.
                    return TAboutHost{QApplication::instance(), owner,
                                      ReadFileVersion(Startup_.ExecutablePath())};
                }),
      EndAfterStartup(std::move(endAfterStartup)) {}

void TStartupWiring::Attach(TFrmMainForm& mainForm) {
    MainForm = &mainForm;
    mainForm.AttachSplash([this, &mainForm] {
        ShowSplash(Libraries_, [this, &mainForm] {
            Startup_.RunStartup([&mainForm](const std::string& caption) {
                mainForm.setWindowTitle(QString::fromStdString(caption));
            });
        });
        // If the start-up asked to end, the end callback runs when one was given, and the callback
        // returns false instead of true.
        if (!Startup_.EndRequested())
            return true;
        if (EndAfterStartup)
            EndAfterStartup();
        return false;
    });
}

} // namespace clavenor
