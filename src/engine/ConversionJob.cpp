#include "engine/ConversionJob.h"

#include "engine/AdvanceSystem.h"
#include "engine/EncoderControl.h"
#include "foundation/Log.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/stat.h>

namespace clavenor {

namespace {

using TClock = TTimeLeftEstimator::TClock;

// The encoders' exit status for an output they made and kept, but much shorter than asked.
constexpr int kEncoderShortOutput = 65;

// Marks the job as running for as long as it runs, errors included.
class TRunningMark {
public:
    explicit TRunningMark(bool& running) : Running(running) { Running = true; }
    ~TRunningMark() { Running = false; }
    TRunningMark(const TRunningMark&) = delete;
    TRunningMark& operator=(const TRunningMark&) = delete;

private:
    bool& Running;
};

// The list takes only files that can be read as media, but a path can turn into something
// else before Convert: a pipe or a device that no one writes would keep ffmpeg, and with it
// the job, waiting for ever. A path that is gone is left to the encoder, which says so.
bool ExistsAsOtherThanRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// A failed run's reason when the encoder gave none. A status above 128 is a signal's (the
// process services' rule): an encoder killed from outside says nothing of its own.
std::string EndedWithoutReason(int status) {
    const int sig = status - 128;
    if (sig > 0 && sig < NSIG) {
        const char* description = ::sigdescr_np(sig);
        return "the encoder was ended by signal " + std::to_string(sig) +
               (description ? std::string(" (") + description + ")" : std::string());
    }
    return "the encoder ended with exit code " + std::to_string(status);
}

std::string FilesText(int count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

} // namespace

TJobEndNotice JobEndNotice(int converted, int failed, bool stopped) {
    std::string body = FilesText(converted) + " converted";
    if (failed > 0)
        body += ", " + std::to_string(failed) + " failed";
    return {stopped ? "Conversion stopped" : "Conversion finished", body + "."};
}

TConversionJob::TConversionJob(TJobPorts ports, std::string programFolder)
    : Ports(ports), ProgramFolder(std::move(programFolder)),
      Control(std::make_unique<TEncoderControl>(ports.Processes, ports.Events, ports.Log)) {}

TConversionJob::~TConversionJob() = default;

void TConversionJob::RunConversionJob() {
    // The main window is disabled while a job runs, but a stop command enables it again
    // before the job has returned: a second Convert then must not start a nested job.
    if (Running)
        return;
    TRunningMark mark(Running);
    // The launcher entry's progress ends with the job, also when an error ends it.
    struct TLauncherProgressEnd {
        TConversionJob& Job;
        ~TLauncherProgressEnd() { Job.EndLauncherProgress(); }
    } launcherEnd{*this};
    FailedInputs.clear();
    ShortInputs.clear();
    FilesConverted = 0;
    FilesFailed = 0;
    AnyStopped = false;
    LauncherShown = -1;
    TimeLeft.StartJob(TClock::now());

    JobState.FilesDone = 0;
    JobState.FilesTotal = 0;
    std::vector<TSourceFileRow> rows = Ports.Sources.Rows();
    for (const TSourceFileRow& row : rows)
        if (row.IsChecked())
            ++JobState.FilesTotal;

    if (rows.empty()) {
        WarnNoFiles();
    } else {
        JobState.FilesDone = 0;
        JobState.RowIndex = 0;
        // The list is read again at every test: the stop commands move the row index past
        // its end.
        while (JobState.RowIndex <= static_cast<int>((rows = Ports.Sources.Rows()).size()) - 1) {
            const TSourceFileRow& row = rows[static_cast<std::size_t>(JobState.RowIndex)];
            if (!row.IsChecked()) {
                ++JobState.RowIndex;
                continue;
            }
            RunOneFile(row, CheckedSecondsAfter(rows, static_cast<std::size_t>(JobState.RowIndex)));
            ++JobState.FilesDone;
            ++JobState.RowIndex;
        }

        // Asked before the post-job actions, which may bring up a window of their own.
        const bool userAway = JobState.FilesTotal > 0 && !Ports.MainWindow.IsActive();
        const bool stopped = JobState.StopFlag || AnyStopped;
        EndLauncherProgress();
        if (userAway) {
            const TJobEndNotice notice = JobEndNotice(FilesConverted, FilesFailed, stopped);
            Ports.Notifier.Notify(notice.Summary, notice.Body);
        }

        if (!JobState.StopFlag) {
            const TPostJobSwitches switches = Ports.Switches.PostJobSwitches();
            if (switches.ShowOutputDirectory)
                OpenOutputFolder(JobState.Current.Record.OutputFolder);
            if (switches.Shutdown) {
                ShutdownComputer();
                return; // the program has ended; nothing after this runs
            }
        }
        JobState.StopFlag = false;
    }
    Ports.ProgressWindow.Hide();
    Ports.MainWindow.SetEnabled(true);

    std::string text;
    if (!FailedInputs.empty()) {
        text = "Some files could not be converted:";
        for (const std::string& path : FailedInputs)
            text += "\n" + path;
    }
    if (!ShortInputs.empty()) {
        text += std::string(text.empty() ? "" : "\n\n") +
                "Some files were converted shorter than asked (encoder exit code " +
                std::to_string(kEncoderShortOutput) + "); their source ends early or is damaged:";
        for (const std::string& entry : ShortInputs)
            text += "\n" + entry;
    }
    if (!text.empty())
        Ports.MessageBox.ShowMessageBox(text, TMessageKind::Warning);
}

void TConversionJob::RunOneFile(const TSourceFileRow& sourceRow, std::int64_t secondsAfter) {
    const std::string& sourcePath = sourceRow.SourceFileName;
    CurrentRunStopped = false;
    ErrorLine.Clear();
    // The row is being converted again: its last outcome no longer holds.
    Ports.Sources.SetRowOutcome(sourcePath, {});
    if (ExistsAsOtherThanRegularFile(sourcePath)) {
        FailRow(sourcePath, "the source is not a regular file");
        return;
    }
    try {
        JobState.Current = Ports.Builder.BuildCommandLine(sourcePath);
    } catch (const std::exception& error) {
        Ports.Sources.SetRowOutcome(sourcePath, {TRowOutcomeKind::Failed, "", error.what()});
        throw;
    }
    const TBuiltCommandLine& command = JobState.Current;
    Ports.Log.WriteLog("parameter: " + command.Text);

    TimeLeft.StartFile(static_cast<double>(RowCutSeconds(sourceRow)),
                       static_cast<double>(secondsAfter), TClock::now());
    Ports.ProgressWindow.StartFile(CurrentProgressFile());
    ShowLauncherProgress();
    Ports.MainWindow.SetEnabled(false);
    Ports.Events.ProcessPendingEvents();

    // The runner starts at once; the job then waits on what the encoder does, not on fixed
    // pauses. A stop command handled above keeps the encoder from starting at all.
    AdvanceSystem = std::make_unique<TAdvanceSystem>(
        command.Arguments, ProgramFolder,
        [this](const std::string& piece) { OnEncoderOutput(piece); }, Ports.Processes,
        Ports.UiThread, [this] { Ports.Events.Wake(); });
    if (CurrentRunStopped)
        AdvanceSystem->Terminate();
    AdvanceSystem->Start();
    Ports.Events.WaitUntil([this] { return AdvanceSystem->StartSettled(); });
    Ports.Events.WaitUntil(
        [this] { return AdvanceSystem->Finished() && !EncoderOfThisProgramRunning(); });

    const TRunOutcome outcome = AdvanceSystem->Outcome();
    const int status = outcome == TRunOutcome::Ended ? AdvanceSystem->ExitStatus() : -1;
    AdvanceSystem.reset();
    TimeLeft.EndFile(TClock::now());

    const bool failed =
        outcome == TRunOutcome::StartFailed || (outcome == TRunOutcome::Ended && status != 0);
    // Every run's outcome is logged, a success too, so the log tells what became of each
    // file; -1 stands for an encoder that could not be started. A run that a stop kept from
    // starting has nothing to report.
    if (outcome == TRunOutcome::Ended || outcome == TRunOutcome::StartFailed)
        Ports.Log.WriteLog("Encoder exit code " + std::to_string(status) + ": " + sourcePath);

    const std::string reason = ErrorLine.Reason();
    TRowOutcome row;
    if (!failed && outcome == TRunOutcome::Ended) {
        row = {TRowOutcomeKind::Done, command.OutputPath, ""};
        ++FilesConverted;
    } else if (CurrentRunStopped) {
        // A run the user stopped is no surprise to report at the end.
        row.Kind = TRowOutcomeKind::Stopped;
        AnyStopped = true;
    } else if (status == kEncoderShortOutput) {
        // The output was made and stays; it is named apart from the failures.
        ShortInputs.push_back(reason.empty() ? sourcePath : sourcePath + " (" + reason + ")");
        row = {TRowOutcomeKind::Done, command.OutputPath, reason};
        ++FilesConverted;
    } else {
        FailRow(sourcePath, !reason.empty() ? reason
                            : outcome == TRunOutcome::StartFailed
                                ? "the encoder could not be started"
                                : EndedWithoutReason(status));
        return;
    }
    Ports.Sources.SetRowOutcome(sourcePath, row);
}

void TConversionJob::FailRow(const std::string& sourcePath, const std::string& reason) {
    // The log says why as well as the row: the row's outcome lasts only as long as the row.
    Ports.Log.WriteLog("Not converted: " + sourcePath + ": " + reason);
    FailedInputs.push_back(sourcePath);
    ++FilesFailed;
    Ports.Sources.SetRowOutcome(sourcePath, {TRowOutcomeKind::Failed, "", reason});
}

bool TConversionJob::EncoderOfThisProgramRunning() const {
    return IsProcessRunning(Ports.Processes, "evc") != 0 ||
           IsProcessRunning(Ports.Processes, "revc") != 0;
}

TProgressFile TConversionJob::CurrentProgressFile() const {
    const TConvertParameterStruct& record = JobState.Current.Record;
    return {{JobState.FilesDone, JobState.FilesTotal, JobState.Current.CutDuration,
             record.CodecFragment, record.OutputExtension},
            record.InputPath,
            TimeLeft.Text()};
}

void TConversionJob::ShowLauncherProgress() {
    const std::optional<double> fraction = TimeLeft.Fraction();
    if (!fraction || std::abs(*fraction - LauncherShown) < 0.01)
        return;
    LauncherShown = *fraction;
    Ports.Notifier.ShowJobProgress(*fraction);
}

void TConversionJob::EndLauncherProgress() {
    if (LauncherShown < 0)
        return;
    LauncherShown = -1;
    Ports.Notifier.EndJobProgress();
}

void TConversionJob::OnEncoderOutput(const std::string& text) {
    ErrorLine.Take(text);
    TimeLeft.TakePiece(text, TClock::now());
    Ports.Events.ProcessPendingEvents();
    Ports.ProgressWindow.ShowOutput({CurrentProgressFile(), text});
    ShowLauncherProgress();
}

void TConversionJob::RequestStop() {
    // The progress window can outlive its job (a build error leaves it shown; a question is
    // answered after the job ended): a stop then has nothing to stop, and a stop flag left
    // set would skip the next job's post-job actions.
    if (!Running)
        return;
    JobState.StopFlag = true;
    JobState.RowIndex = static_cast<int>(Ports.Sources.Rows().size()) + 10;
    CurrentRunStopped = true;
    Control->StopEncoder(JobState.Current.Record.EncoderPath);
    Control->StopEncoder("evc");
    // Also catches an encoder between its start and its exec, which no name finds yet.
    if (AdvanceSystem)
        AdvanceSystem->Terminate();
}

void TConversionJob::RequestClose() {
    if (!Running)
        return;
    JobState.RowIndex = static_cast<int>(Ports.Sources.Rows().size()) + 10;
    CurrentRunStopped = true;
    Control->StopEncoder(JobState.Current.Record.EncoderPath);
    if (AdvanceSystem)
        AdvanceSystem->Terminate();
}

void TConversionJob::WarnNoFiles() {
    Ports.MessageBox.ShowMessageBox("Please add media files you want to convert into the list.",
                                    TMessageKind::Warning);
}

void TConversionJob::OpenOutputFolder(const std::string& folder) {
    // Before the first build there is no output folder to show.
    if (!folder.empty())
        Ports.Desktop.OpenWithDesktop(folder);
}

void TConversionJob::ShutdownComputer() {
    // Linux has no shutdown privilege to enable: the system's policy decides.
    Ports.Desktop.PowerOff();
    Ports.Application.EndProgram();
}

} // namespace clavenor
