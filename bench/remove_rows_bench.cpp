// Benchmark of Remove on a long list: the real grid and the real event pump on the offscreen
// platform, a list of rows (default 5 000) with every fifth one selected (1 000), Remove as
// the button runs it. Prints the time of each round and the median, in milliseconds, with the
// CPU time of the UI thread meanwhile (the steadier figure on a busy machine).
//
//   QT_QPA_PLATFORM=offscreen remove_rows_bench [rows] [rounds]   defaults 5000 and 7

#include "sources/SourceFileController.h"
#include "sources/TrimEditor.h"
#include "sources/ui/SourceFileGrid.h"
#include "sources/ui/SourceFileGridModel.h"
#include "widgets/QtEventPump.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace clavenor;
using Clock = std::chrono::steady_clock;

namespace {

// User and system time of the calling thread, in ms.
double ThreadCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct NoErrorInfo : IErrorInfo {
    void ShowErrorInfo() override {}
};
struct PrintedErrors : IGeneralErrorDisplay {
    void ShowError(const std::string& message) override {
        std::fprintf(stderr, "error: %s\n", message.c_str());
    }
};
struct NoProbes : IMediaProbeFactory {
    std::unique_ptr<IMediaProbe> CreateProbe() override { return nullptr; }
};
struct NoOpenDialog : IOpenDialog {
    void SetInitialDir(const std::string&) override {}
    bool Execute(std::vector<std::string>&) override { return false; }
    std::string FileName() const override { return {}; }
};
struct NoBusyWindow : IBusyWindow {
    void SetFileList(const std::vector<std::string>&) override {}
    void ShowModal(const std::function<void(const std::vector<std::string>&)>&) override {}
};
struct NoInitDir : IInitDirStore {
    std::string ReadInitDir() override { return "/"; }
    void SaveInitDir(const std::string&) override {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;

    NoErrorInfo errorInfo;
    PrintedErrors errors;
    NoProbes probes;
    NoOpenDialog dialog;
    NoBusyWindow busy;
    NoInitDir initDir;
    TNoPreview preview;
    TQtEventPump events;
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int round = 0; round < rounds; ++round) {
        TSourceFileList list;
        TTrimState state;
        TTrimEditor trim(list, state, preview, events, errors);
        TSourceFileController controller(
            list, {probes, errorInfo, errors, events, trim, preview, dialog, busy, initDir});
        TSourceFileGridModel model(list);
        TSourceFileGrid grid(model);
        grid.resize(525, 138);
        grid.show();
        std::vector<bool> selected(static_cast<std::size_t>(rows), false);
        for (int i = 0; i < rows; ++i) {
            list.Append({"True", "/videos/clip " + std::to_string(i) + ".mp4", "1.5 MB", "00:03:20",
                         "00:00:00", "00:03:20", "00:03:20"});
            selected[static_cast<std::size_t>(i)] = i % 5 == 0;
        }
        list.SetSelection(selected, 0);
        QApplication::processEvents();

        const double cpuStart = ThreadCpuMs();
        const Clock::time_point start = Clock::now();
        controller.RemoveCommand();
        QApplication::processEvents();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double cpuMs = ThreadCpuMs() - cpuStart;
        times.push_back(ms);
        cpuTimes.push_back(cpuMs);
        std::printf("round %d: removed %d of %d rows in %.1f ms, CPU %.1f ms (%zu left)\n",
                    round + 1, (rows + 4) / 5, rows, ms, cpuMs, list.Count());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("median: %.1f ms, CPU %.1f ms\n", times[times.size() / 2],
                cpuTimes[cpuTimes.size() / 2]);
    return 0;
}
