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

// The job's source rows, read from the source list at every call.
class TJobSourceRows final : public IJobSourceList {
public:
    explicit TJobSourceRows(const TSourceFileList& list) : List(list) {}
    std::vector<TSourceFileRow> Rows() const override {
        std::vector<TSourceFileRow> rows;
        rows.reserve(List.Count());
        for (std::size_t i = 0; i < List.Count(); ++i)
            rows.push_back(List.Row(i));
        return rows;
    }

private:
    const TSourceFileList& List;
};

} // namespace clavenor
