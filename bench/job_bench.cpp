// Benchmarks of the conversion job and the encoder runner, run by hand through
// bench/run-job-bench.sh (the figures go into the report, not into tests).
//
//   job_bench per-file [files]   the job's time per file with an encoder that exits at once
//   job_bench idle-cpu [seconds] CPU time of the runner (and of the whole job) while the
//                                encoder runs silently

#include "engine/AdvanceSystem.h"
#include "engine/ConversionJob.h"
#include "foundation/Log.h"
#include "foundation/Spawn.h"
#include "foundation/UniqueFd.h"
#include "platform/LinuxProcessServices.h"
#include "support/FakeDesktopNotifier.h"
#include "support/FakeDesktopServices.h"

#include "support/FakeUiLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <thread>

using namespace clavenor;
using Clock = std::chrono::steady_clock;

namespace {

// Adds user and system CPU time for the given getrusage target, seconds plus microseconds; for
// example 1 s 200000 µs of user time and 0 s 300000 µs of system time give 1.5.
double CpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One object serves as all five window and application ports: every call does nothing, IsActive
// always answers true, and only message boxes leave a trace, on stderr, so a run that goes wrong
// still says why.
struct TQuietWindows : IProgressWindowPort,
                       IMainWindowPort,
                       IPostJobSwitches,
                       IMessageBoxPort,
                       IApplicationPort {
    void StartFile(const TProgressFile&) override {}
    void ShowOutput(const TProgressPiece&) override {}
    void Hide() override {}
    void SetEnabled(bool) override {}
    bool IsActive() const override { return true; }
    TPostJobSwitches PostJobSwitches() const override { return {}; }
    void ShowMessageBox(const std::string& text, TMessageKind) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    void EndProgram() override {}
};

// Gives every file the same argument vector as its command. Arguments[0] is read as the encoder
// path, so Arguments must not be empty.
struct TBenchBuilder : IJobCommandBuilder {
    std::vector<std::string> Arguments;
    TBuiltCommandLine BuildCommandLine(const std::string& path) override {
        TBuiltCommandLine line{Arguments[0] + " -y -i \"" + path + "\"", Arguments, {}, "", "", ""};
        line.Record.EncoderPath = Arguments[0];
        line.Record.InputPath = path;
        line.Record.OutputFolder = "/tmp/";
        return line;
    }
};

// Rows hands back a copy of List on each call, and every row outcome is dropped.
struct TBenchRows : IJobSourceList {
    std::vector<TSourceFileRow> List;
    std::vector<TSourceFileRow> Rows() const override { return List; }
    void SetRowOutcome(const std::string&, const TRowOutcome&) override {}
};

// mkdtemp replaces the XXXXXX with a unique name and creates the folder; the run ends with 1 if
// that fails. The trailing slash lets callers append names directly, as in folder + "evc".
std::string MakeProgramFolder() {
    char pattern[] = "/tmp/clavenor-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        std::exit(1);
    return std::string(pattern) + "/";
}

// Runs one job over files rows with encoder as every row's encoder; returns wall seconds.
double RunJob(const std::string& folder, const std::vector<std::string>& encoder, int files) {
    // Every port is built anew on each call, so a measured job carries no state over from the
    // warm-up job.
    TLinuxProcessServices processes;
    testing::TFakeUiLoop ui;
    TQuietWindows windows;
    TBenchBuilder builder;
    builder.Arguments = encoder;
    TBenchRows rows;
    // Each row starts with "True" and has its own path, clip0.avi, clip1.avi and so on.
    for (int i = 0; i < files; ++i)
        rows.List.push_back({"True", "/src/clip" + std::to_string(i) + ".avi", "", "", "", "", ""});
    TFakeDesktopServices desktop;
    TFakeDesktopNotifier notifier;
    TAppFunc log(folder);
    // The one windows object fills five port slots and ui fills two.
    TConversionJob job(TJobPorts{builder, rows, windows, windows, windows, windows, ui, ui,
                                 processes, desktop, notifier, windows, log},
                       folder);
    // Only RunConversionJob is timed; building the ports and rows above is left out.
    auto start = Clock::now();
    job.RunConversionJob();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int PerFile(int files) {
    std::string folder = MakeProgramFolder();
    // With "true" as the encoder each file ends at once, so the time per file is the job's own
    // overhead; 200 files in 0.4 s print 2.0 ms per file.
    std::filesystem::create_symlink(FindExecutable("true"), folder + "evc");
    // A three-file job first, so the costs of a first run stay out of the measured one.
    RunJob(folder, {folder + "evc"}, 3); // warm up
    double seconds = RunJob(folder, {folder + "evc"}, files);
    std::printf("job over %d files, encoder exits at once: %.1f ms per file "
                "(fixed pauses of the old design alone: 5000 ms per file)\n",
                files, seconds * 1000.0 / files);
    std::filesystem::remove_all(folder);
    return 0;
}

int IdleCpu(int seconds) {
    std::string folder = MakeProgramFolder();
    // sleep, given seconds as its argument, plays an encoder that prints nothing for that long.
    std::filesystem::create_symlink(FindExecutable("sleep"), folder + "evc");
    const std::vector<std::string> encoder{folder + "evc", std::to_string(seconds)};

    // The runner alone, on a thread of its own.
    double runnerCpu = 0, runnerWall = 0;
    // On a thread of its own, RUSAGE_THREAD counts the CPU of RunCapturedProcess alone, not that
    // of the main thread.
    std::thread runner([&] {
        TLinuxProcessServices processes;
        double before = CpuSeconds(RUSAGE_THREAD);
        auto start = Clock::now();
        RunCapturedProcess(processes, encoder, folder, [](const std::string&) {});
        runnerWall = std::chrono::duration<double>(Clock::now() - start).count();
        runnerCpu = CpuSeconds(RUSAGE_THREAD) - before;
    });
    // The join must come before the figures are read, since the thread writes them.
    runner.join();
    std::printf("runner thread, encoder silent for %.1f s: %.2f ms CPU (%.4f%% of one core)\n",
                runnerWall, runnerCpu * 1000.0, 100.0 * runnerCpu / runnerWall);

    // The whole job: the UI thread's wait and the runner together.
    double before = CpuSeconds(RUSAGE_SELF);
    // RUSAGE_SELF covers every thread, so this figure holds the UI wait and the runner together.
    double wall = RunJob(folder, encoder, 1);
    double cpu = CpuSeconds(RUSAGE_SELF) - before;
    std::printf("whole job (UI wait + runner), %.1f s: %.2f ms CPU (%.4f%% of one core)\n", wall,
                cpu * 1000.0, 100.0 * cpu / wall);
    std::filesystem::remove_all(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // With no mode given the string is empty and the usage line is printed; a count that is not a
    // number turns into 0 through atoi.
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "per-file")
        return PerFile(argc > 2 ? std::atoi(argv[2]) : 200);
    if (mode == "idle-cpu")
        return IdleCpu(argc > 2 ? std::atoi(argv[2]) : 10);
    std::fprintf(stderr, "usage: job_bench per-file [files] | idle-cpu [seconds]\n");
    return 2;
}
