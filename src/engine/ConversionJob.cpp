#include "engine/ConversionJob.h"

#include "engine/AdvanceSystem.h"
#include "engine/EncoderControl.h"
#include "foundation/Log.h"

namespace clavenor {

namespace {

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

} // namespace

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
    FailedInputs.clear();
    ShortInputs.clear();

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
            RunOneFile(row.SourceFileName);
            ++JobState.FilesDone;
            ++JobState.RowIndex;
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

void TConversionJob::RunOneFile(const std::string& sourcePath) {
    CurrentRunStopped = false;
    ShortNote.clear();
    JobState.Current = Ports.Builder.BuildCommandLine(sourcePath);
    const TBuiltCommandLine& command = JobState.Current;
    Ports.Log.WriteLog("parameter: " + command.Text);

    Ports.ProgressWindow.StartFile(CurrentProgressFile());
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

    const bool failed =
        outcome == TRunOutcome::StartFailed || (outcome == TRunOutcome::Ended && status != 0);
    // Every run's outcome is logged, a success too, so the log tells what became of each
    // file; -1 stands for an encoder that could not be started. A run that a stop kept from
    // starting has nothing to report.
    if (outcome == TRunOutcome::Ended || outcome == TRunOutcome::StartFailed)
        Ports.Log.WriteLog("Encoder exit code " + std::to_string(status) + ": " + sourcePath);
    // A run the user stopped is no surprise to report at the end.
    if (!failed || CurrentRunStopped)
        return;
    if (status == kEncoderShortOutput) {
        // The output was made and stays; it is named apart from the failures.
        ShortInputs.push_back(ShortNote.empty() ? sourcePath : sourcePath + " (" + ShortNote + ")");
        return;
    }
    FailedInputs.push_back(sourcePath);
}

bool TConversionJob::EncoderOfThisProgramRunning() const {
    return IsProcessRunning(Ports.Processes, "evc") != 0 ||
           IsProcessRunning(Ports.Processes, "revc") != 0;
}

TProgressFile TConversionJob::CurrentProgressFile() const {
    const TConvertParameterStruct& record = JobState.Current.Record;
    return {{JobState.FilesDone, JobState.FilesTotal, JobState.Current.CutDuration,
             record.CodecFragment, record.OutputExtension},
            record.InputPath};
}

void TConversionJob::OnEncoderOutput(const std::string& text) {
    // "evc: the output is 4.48 s long, shorter than the 10.00 s asked (...)"
    if (std::size_t at = text.find("the output is ");
        at != std::string::npos && text.find("shorter than", at) != std::string::npos)
        ShortNote = text.substr(at, text.find_first_of("\r\n", at) - at);
    Ports.Events.ProcessPendingEvents();
    Ports.ProgressWindow.ShowOutput({CurrentProgressFile(), text});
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
