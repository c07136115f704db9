#pragma once
// The Qt side of the ports that the logic talks through: message boxes and questions, the
// folder browser and the end of the program (the event loop and the hand-off from worker
// threads are widgets/QtEventPump.h). The app wires these; tests wire fakes instead.

#include "ports/Dialogs.h"
#include "ports/EventLoop.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace clavenor {

// ShowMessageBox: an OK box owned by the application, captioned "Clavenor", with the icon of
// the kind. Also the Yes/No questions, owned by the active window. Both open centred on the
// main window once it is set (else on the active window, else where Qt puts them).
class TQtMessageBox : public IMessageBoxPort, public IQuestionPort {
public:
    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    void ShowMessageBox(const std::string& text, TMessageKind kind) override;
    bool AskYesNo(const std::string& question) override;

private:
    QPointer<QWidget> mainWindow_;
};

// BrowseForFolder: Qt's folder dialog, folders only, nothing preselected; owned by the active
// window and centred on the main window once it is set.
class TQtFolderBrowser : public IFolderBrowser {
public:
    void SetMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    bool BrowseForFolder(const std::string& prompt, std::string& folder) override;

private:
    QPointer<QWidget> mainWindow_;
};

// Ends the process at once: no event loop, no window closing work.
class TQtApplicationPort : public IApplicationPort {
public:
    void EndProgram() override;
};

} // namespace clavenor
