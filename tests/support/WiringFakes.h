#pragma once
// The side effects that TClavenorWiring takes from its caller, as the recording and scripted
// fakes a test wires in place of the real desktop, dialogs and application.

#include "shell/ui/ClavenorWiring.h"
#include "support/FakeDesktopNotifier.h"
#include "support/FakeDesktopServices.h"
#include "support/UiFakes.h"

namespace clavenor_test {

struct TFakeWiringPorts {
    TRecordingMessageBox Messages;
    TScriptedQuestions Questions;
    TScriptedFolderBrowser Browser;
    clavenor::TFakeDesktopServices Desktop;
    clavenor::TFakeDesktopNotifier Notifier;
    clavenor::TFakeFileManager FileManager;
    TRecordingApplication Application;
    TRecordingCommands Commands;

    clavenor::TWiringPorts Ports() {
        return {Messages, Questions,   Browser,     Desktop,
                Notifier, FileManager, Application, Commands};
    }
};

} // namespace clavenor_test
