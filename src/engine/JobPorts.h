#pragma once
// The ports of the conversion job (TConversionJob): everything it reads from or does to the
// rest of the program. The app wires the real windows, the command line builder and the
// Linux services; tests wire fakes. The ports it shares with other subsystems (dialogs,
// event loop) live in ports/. Unless a member says otherwise it is called on the UI
// thread only.

#include "core/JobCommandBuilder.h"
#include "core/RowOutcome.h"
#include "core/SourceFileRow.h"
#include "engine/ProgressRefresh.h"
#include "platform/DesktopNotifier.h"
#include "platform/DesktopServices.h"
#include "platform/ProcessServices.h"
#include "ports/Dialogs.h"
#include "ports/EventLoop.h"

#include <string>
#include <vector>

namespace clavenor {

class TAppFunc; // foundation/Log.h: the log

// The source list. Read again at every test of the job's loop; the job leaves each row it
// converts with its outcome.
class IJobSourceList {
public:
    virtual ~IJobSourceList() = default;
    virtual std::vector<TSourceFileRow> Rows() const = 0;
    // The row whose path is path, if the list still holds one, takes outcome (None while it is
    // being converted).
    virtual void SetRowOutcome(const std::string& path, const TRowOutcome& outcome) = 0;
};

// The progress window (TfrmConverting) as the job drives it: each call carries what the
// window shows, so the window never reads the job back. Its Stop button and close command
// reach the job through IProgressWindowContext.
class IProgressWindowPort {
public:
    virtual ~IProgressWindowPort() = default;
    // A file's run begins: the window's refresh count and current-file bar start at 0, and a
    // hidden window shows (resetting itself first for file).
    virtual void StartFile(const TProgressFile& file) = 0;
    // One piece of encoder output: shown in the status line, then the progress refresh.
    virtual void ShowOutput(const TProgressPiece& piece) = 0;
    virtual void Hide() = 0;
};

// The main window's part in a job.
class IMainWindowPort {
public:
    virtual ~IMainWindowPort() = default;
    virtual void SetEnabled(bool enabled) = 0;
    // Whether the user is at the program: the main window, or the progress window over it, is
    // the active window.
    virtual bool IsActive() const = 0;
};

// What the user asked for at the end of a job: open the output folder, power off. Read once,
// after the last file.
struct TPostJobSwitches {
    bool ShowOutputDirectory = false; // chkShowOutputDirectory
    bool Shutdown = false;            // chkShutdown
};

class IPostJobSwitches {
public:
    virtual ~IPostJobSwitches() = default;
    virtual TPostJobSwitches PostJobSwitches() const = 0;
};

// Everything the job is wired to. All referenced objects outlive the job.
struct TJobPorts {
    IJobCommandBuilder& Builder;
    IJobSourceList& Sources;
    IProgressWindowPort& ProgressWindow;
    IMainWindowPort& MainWindow;
    const IPostJobSwitches& Switches;
    IMessageBoxPort& MessageBox;
    IEventPump& Events;
    IUiHandOff& UiThread;
    IProcessServices& Processes;
    IDesktopServices& Desktop;
    IDesktopNotifier& Notifier;
    IApplicationPort& Application;
    const TAppFunc& Log;
};

} // namespace clavenor
