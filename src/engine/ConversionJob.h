#pragma once
// The conversion job: walks the source list, runs the encoder once for every checked row
// (one run at a time, each through a TAdvanceSystem runner) and performs the post-job
// actions. Lives on the UI thread; its waits process pending events, so the progress
// window's Stop and close commands (RequestStop, RequestClose) run in the middle of a job.

#include "engine/EncoderErrorLine.h"
#include "engine/JobPorts.h"
#include "engine/TimeLeft.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace clavenor {

class TAdvanceSystem;
class TEncoderControl;

// Where the job stands.
struct TJobState {
    int FilesDone = 0;         // checked rows handled so far; the window shows it + 1
    int FilesTotal = 0;        // checked rows counted at the start of the job
    int RowIndex = 0;          // row being visited; the stop commands move it past the end
    bool StopFlag = false;     // set by Stop; skips the post-job actions
    TBuiltCommandLine Current; // the current (or last) file's build; empty before the first
};

// The desktop notification at the end of a job: "Conversion finished" (or "Conversion
// stopped") and "2 files converted, 1 failed.".
struct TJobEndNotice {
    std::string Summary;
    std::string Body;
};
TJobEndNotice JobEndNotice(int converted, int failed, bool stopped);

class TConversionJob {
public:
    TConversionJob(TJobPorts ports, std::string programFolder);
    ~TConversionJob();
    TConversionJob(const TConversionJob&) = delete;
    TConversionJob& operator=(const TConversionJob&) = delete;

    // The job (Convert). Returns at once when a job is already running. Errors from building
    // a command line or writing the log end the job and propagate.
    //
    // Each converted row is left with its outcome (done, failed with the encoder's reason, or
    // stopped); the progress window is told the time left, the launcher entry the progress,
    // and a job that ends while the user is away from the program ends with a notification.
    void RunConversionJob();
    // Status callback: runs on the UI thread for every piece of encoder output and hands it
    // to the progress window with the figures of the file it belongs to.
    void OnEncoderOutput(const std::string& text);

    // The Stop button, after the user confirmed: sets the stop flag, moves the row index past
    // the end, stops the encoders, and keeps a run that has not started yet from starting.
    // (The window itself hides, enables the main window and resets its bars.) Does nothing
    // when no job runs.
    void RequestStop();
    // The close command, after the user confirmed: as RequestStop but without the stop flag,
    // so the post-job actions still run. Does nothing when no job runs.
    void RequestClose();

    void WarnNoFiles();
    void OpenOutputFolder(const std::string& folder);
    // Requests the power-off, then ends the program at once (EndProgram does not return in
    // the app; the job returns right after it in tests).
    void ShutdownComputer();

    bool IsRunning() const { return Running; }
    TJobState& State() { return JobState; }
    const TJobState& State() const { return JobState; }
    TEncoderControl& EncoderControl() { return *Control; }

private:
    // secondsAfter: the cut lengths of the checked rows after this one.
    void RunOneFile(const TSourceFileRow& sourceRow, std::int64_t secondsAfter);
    // Leaves the row failed for reason, logs it and names it in the end's warning.
    void FailRow(const std::string& sourcePath, const std::string& reason);
    bool EncoderOfThisProgramRunning() const;
    TProgressFile CurrentProgressFile() const;
    // The launcher entry follows the time-left's fraction, in steps of 1 %.
    void ShowLauncherProgress();
    void EndLauncherProgress();

    TJobPorts Ports;
    std::string ProgramFolder;
    TJobState JobState;
    std::unique_ptr<TEncoderControl> Control;
    std::unique_ptr<TAdvanceSystem> AdvanceSystem; // the current runner, between start and release
    bool Running = false;
    bool CurrentRunStopped = false;        // a stop command came during the current file
    std::vector<std::string> FailedInputs; // input paths whose run failed, in job order
    // Input paths whose output the encoder made much shorter than asked, each with the
    // encoder's own words on the two lengths when it gave them.
    std::vector<std::string> ShortInputs;
    TEncoderErrorLine ErrorLine; // of the current file's run
    TTimeLeftEstimator TimeLeft;
    double LauncherShown = -1; // the fraction last shown on the launcher entry; -1: none
    int FilesConverted = 0;    // rows done in this job
    int FilesFailed = 0;       // rows failed in this job
    bool AnyStopped = false;   // a row of this job was stopped
};

} // namespace clavenor
