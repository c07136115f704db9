#pragma once
// The adapters between the conversion job and the rest of the program: how the progress
// window's stop commands reach the job and the main window, and the job's view of the
// source list.

#include "engine/ConversionJob.h"
#include "engine/JobPorts.h"
#include "engine/ProgressWindowPorts.h"
#include "sources/SourceFileList.h"

namespace clavenor {

class TJobProgressContext final : public IProgressWindowContext {
public:
    // Not owned; outlives this object. The job is attached once it exists (it needs the
    // progress window, which needs this context).
    explicit TJobProgressContext(IMainWindowPort& mainWindow) : MainWindow(mainWindow) {}
    void AttachJob(TConversionJob& job) { Job = &job; }

    // The main window comes back also when no job runs any more (a build error ended it
    // with the window shown), so Stop always gets the user out.
    void Stop() override {
        MainWindow.SetEnabled(true);
        if (Job)
            Job->RequestStop();
    }
    void Close() override {
        MainWindow.SetEnabled(true);
        if (Job)
            Job->RequestClose();
    }

private:
    IMainWindowPort& MainWindow;
    TConversionJob* Job = nullptr;
};

// The job's source rows, read from the source list at every call; the outcomes go to the
// list's rows.
class TJobSourceRows final : public IJobSourceList {
public:
    explicit TJobSourceRows(TSourceFileList& list) : List(list) {}
    std::vector<TSourceFileRow> Rows() const override { return List.Rows(); }
    void SetRowOutcome(const std::string& path, const TRowOutcome& outcome) override {
        // The user may have removed the row meanwhile (a stop gives the list back).
        if (const auto index = List.IndexOf(path))
            List.SetOutcome(*index, outcome);
    }

private:
    TSourceFileList& List;
};

} // namespace clavenor
