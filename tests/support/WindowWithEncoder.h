#pragma once
// The real main window with the built encoder, for end-to-end tests that add files and
// convert them as a user does: a program folder holding a copy of evc, the real wiring with
// fakes for the desktop and the message boxes, the window shown, and an output folder (not
// made yet). Also what such tests check afterwards: the "Error Info" dialogs that adding
// brought up, the files in a folder, and the processes left behind. Qt; e2e tests only.

#include "platform/LinuxProcessServices.h"
#include "shell/ui/ClavenorWiring.h"
#include "support/TempFolder.h"
#include "support/WiringFakes.h"
#include "widgets/Skin.h" // the picture buttons (btnConvert)

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace clavenor_test {

struct TWindowWithEncoder {
    TWindowWithEncoder() {
        const std::string builtEncoder = std::string(CLAVENOR_PROGRAM_DIR) + "evc";
        if (!std::filesystem::exists(builtEncoder))
            throw std::runtime_error("the encoder is not built: " + builtEncoder);
        std::filesystem::create_directories(program + "Config");
        std::filesystem::create_directories(in);
        std::filesystem::copy_file(builtEncoder, program + "evc");
        wiring = std::make_unique<clavenor::TClavenorWiring>(program, tmp.Path() + "home",
                                                             fakes.Ports());
        Form().show();
        wiring->MainWindowModel().SetOutputFolder(output);
    }
    clavenor::TFrmMainForm& Form() { return wiring->MainForm(); }
    clavenor::TSourceFileList& List() { return wiring->Sources().List(); }
    std::string Log() const { return ReadWholeFile(program + "log.txt"); }
    // The row of path; throws when there is none.
    const clavenor::TRowOutcome& OutcomeOf(const std::string& path) {
        const std::optional<std::size_t> index = List().IndexOf(path);
        if (!index)
            throw std::runtime_error("no row for " + path);
        return List().Outcome(*index);
    }

    TempFolder tmp;
    const std::string program = tmp.Path() + "Clavenor/";
    const std::string in = tmp.Path() + "in/";
    const std::string output = tmp.Path() + "out put";
    TFakeWiringPorts fakes;
    std::unique_ptr<clavenor::TClavenorWiring> wiring;
};

// Closes every "Error Info" dialog as soon as it shows, with its OK button, and keeps the
// message each one gave. Works inside the dialog's own modal loop.
class TErrorInfoCloser {
public:
    TErrorInfoCloser() {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() != "FrmCodeErrorForm" || !window->isVisible())
                    continue;
                const auto* text = window->findChild<QLabel*>("Label1");
                Messages.push_back(text ? text->text().toStdString() : "<no Label1>");
                if (auto* ok = window->findChild<QPushButton*>("BitBtn1"))
                    ok->click();
                else
                    window->close();
            }
        });
        Timer.start(10);
    }
    std::vector<std::string> Messages;

private:
    QTimer Timer;
};

// The names in folder, sorted; hidden ones too.
inline std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The command names of the test process's living descendants ("evc", "ffmpeg").
inline std::vector<std::string> DescendantNames() {
    std::vector<std::string> names;
    for (const clavenor::TProcessEntry& entry : clavenor::TLinuxProcessServices().OwnDescendants())
        names.push_back(entry.CommandName);
    return names;
}

// The pids of living processes, of any parent, whose command line mentions text: a child that
// its parent's death set free is no descendant any more, but still works on our files.
inline std::vector<int> ProcessesMentioning(const std::string& text) {
    std::vector<int> pids;
    for (const clavenor::TProcessEntry& entry : clavenor::ReadProcessTable(false)) {
        const std::string commandLine =
            ReadWholeFile("/proc/" + std::to_string(entry.Pid) + "/cmdline");
        if (commandLine.find(text) != std::string::npos)
            pids.push_back(entry.Pid);
    }
    return pids;
}

} // namespace clavenor_test
