// The program under load, by hand (run through bench/load.sh, never by the tests), with the
// main window, the source list, the progress window and the job as the program wires them,
// on the offscreen platform:
//
//   load_bench job [files]          a job over files short clips (1.5 s, made with ffmpeg),
//                                   added as a drop and converted by the real evc (default 500)
//   load_bench list [rows] [rounds] rows small clips added as a drop, then every fifth row
//                                   removed, then the rest; rounds times (defaults 5000 and 3)
//
// Prints the resident size of the process (VmRSS) at the named moments and the longest time
// the event loop was blocked: the largest gap between two ticks of a 5 ms precise QTimer that
// runs on the UI thread through the measured step (a step that lets events through often
// shows gaps of about 5 ms; anything longer is time the window could not react).

#include "shell/ui/ClavenorApplication.h"
#include "shell/ui/ClavenorWiring.h"
#include "support/ClipMaker.h"
#include "support/TempFolder.h"
#include "support/WiringFakes.h"
#include "widgets/Skin.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

// The resident size of this process in MiB, from /proc/self/status.
double RssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

// User and system time of the calling thread (the UI thread), in seconds.
double ThreadCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The calling thread's context switches so far: waits it entered itself (voluntary) and
// times the kernel took the core from it (involuntary).
struct TSwitches {
    long Voluntary = 0;
    long Involuntary = 0;
};
TSwitches ThreadSwitches() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// The time the calling thread has spent runnable but waiting for a core, in ms: the second
// figure of /proc/thread-self/schedstat (nanoseconds); below 0 when the kernel keeps none.
double ThreadRunQueueMs() {
    std::ifstream schedstat("/proc/thread-self/schedstat");
    double running = 0;
    double waiting = -1e6;
    schedstat >> running >> waiting;
    return waiting / 1e6;
}

// Handles events for ms, sleeping between them, as the program's own loop does (the main
// window's memory trim runs once the events have stopped for a second).
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The event-loop probe: a 5 ms timer on the UI thread; the largest gap between two of its
// ticks (or between Start and the first tick, or the last tick and Stop) is the longest the
// loop was kept from running it.
class TBlockProbe {
public:
    TBlockProbe() {
        Timer.setTimerType(Qt::PreciseTimer);
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        Gaps.clear();
        Largest = 0;
        Ticks = 0;
        Clock.start();
        Last = 0;
        LastCpu = ThreadCpuSeconds();
        LastSwitches = ThreadSwitches();
        LastRunQueue = ThreadRunQueueMs();
        Timer.start();
    }
    // Returns the largest gap in ms.
    double Stop() {
        Tick();
        Timer.stop();
        return Largest;
    }
    long long TickCount() const { return Ticks; }
    // Called at every tick; OnTick runs after the gap was noted.
    std::function<void()> OnTick;
    // Where the loop stands, for the gaps over 50 ms (noted with the place at their end).
    std::function<std::string()> Where;
    struct TGap {
        double Ms;
        double CpuMs;       // the UI thread's own CPU time within the gap
        TSwitches Switches; // within the gap
        double RunQueueMs;  // the UI thread's wait for a core within the gap
        std::string Where;
    };
    const std::vector<TGap>& LongGaps() const { return Gaps; }

private:
    void Tick() {
        const qint64 now = Clock.nsecsElapsed();
        const double cpu = ThreadCpuSeconds();
        const TSwitches switches = ThreadSwitches();
        const double runQueue = ThreadRunQueueMs();
        const double gap = static_cast<double>(now - Last) / 1e6;
        Largest = std::max(Largest, gap);
        if (gap > 50)
            Gaps.push_back({gap,
                            (cpu - LastCpu) * 1000.0,
                            {switches.Voluntary - LastSwitches.Voluntary,
                             switches.Involuntary - LastSwitches.Involuntary},
                            runQueue - LastRunQueue,
                            Where ? Where() : std::string()});
        Last = now;
        LastCpu = cpu;
        LastSwitches = switches;
        LastRunQueue = runQueue;
        ++Ticks;
        if (OnTick)
            OnTick();
    }
    QTimer Timer;
    QElapsedTimer Clock;
    qint64 Last = 0;
    double LastCpu = 0;
    TSwitches LastSwitches;
    double LastRunQueue = 0;
    double Largest = 0;
    long long Ticks = 0;
    std::vector<TGap> Gaps;
};

// The gaps over 50 ms, the longest first (at most shown of them). A gap whose CPU time is far
// below its length is time the thread did not run: either it waited for a core of the busy
// machine (runnable: the kernel's run-queue wait says how long) or it was blocked in a call.
void PrintLongGaps(const TBlockProbe& probe, std::size_t shown) {
    std::vector<TBlockProbe::TGap> gaps = probe.LongGaps();
    std::sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return a.Ms > b.Ms; });
    std::printf("  gaps over 50 ms: %zu\n", gaps.size());
    for (std::size_t i = 0; i < gaps.size() && i < shown; ++i)
        std::printf("    %.1f ms (UI thread: CPU %.1f ms, waiting for a core %.1f ms, waits "
                    "entered %ld, preempted %ld), ending %s\n",
                    gaps[i].Ms, gaps[i].CpuMs, gaps[i].RunQueueMs, gaps[i].Switches.Voluntary,
                    gaps[i].Switches.Involuntary, gaps[i].Where.c_str());
}

// The offscreen platform's notes on what it cannot do (raise a window, set a mask) would
// bury the figures; everything else goes to stderr as usual.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// The program folder with the built encoder and the real wiring, its main window shown.
struct TProgram {
    TProgram() {
        fs::create_directories(Folder + "Config");
        fs::copy_file(std::string(CLAVENOR_PROGRAM_DIR) + "evc", Folder + "evc");
        Wiring = std::make_unique<TClavenorWiring>(Folder, Tmp.Path() + "home", Fakes.Ports());
        Wiring->MainForm().show();
        Wiring->MainWindowModel().SetOutputFolder(Tmp.Path() + "out");
        Idle(500);
    }
    TempFolder Tmp;
    const std::string Folder = Tmp.Path() + "Clavenor/";
    TFakeWiringPorts Fakes;
    std::unique_ptr<TClavenorWiring> Wiring;
};

// count copies of the clips, named distinctly, in folder; the clips' kinds come in turn.
std::vector<std::string> CopiesOf(const std::vector<std::string>& clips, int count,
                                  const std::string& folder) {
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string& clip = clips[static_cast<std::size_t>(i) % clips.size()];
        char name[32];
        std::snprintf(name, sizeof name, "clip%05d", i);
        paths.push_back(folder + name + fs::path(clip).extension().string());
        fs::copy_file(clip, paths.back());
    }
    return paths;
}

int Job(int files) {
    TProgram program;
    TClip clip;
    clip.Seconds = 1.5;
    clip.Size = "320x240";
    clip.FrameRate = 25;
    clip.SampleRate = 44100;
    MakeClip(program.Tmp.Path() + "original.avi", clip);
    const std::vector<std::string> paths =
        CopiesOf({program.Tmp.Path() + "original.avi"}, files, program.Tmp.Path() + "in/");

    TSourceFileList& list = program.Wiring->Sources().List();
    program.Wiring->Sources().Controller().DropFlow(paths);
    Idle(1500);
    if (list.Count() != static_cast<std::size_t>(files)) {
        std::fprintf(stderr, "only %zu of %d files became rows\n", list.Count(), files);
        return 1;
    }
    std::printf("job over %d clips of 1.5 s (320x240, with sound), MP4 through the real evc\n",
                files);
    std::printf("  RSS at the start: %.1f MiB\n", RssMiB());

    // RSS whenever another file starts; the figures at every tenth of the job are printed.
    TConversionJob& job = program.Wiring->Job();
    std::vector<double> rssAtFile(static_cast<std::size_t>(files) + 1, -1);
    TBlockProbe probe;
    probe.Where = [&] {
        if (!job.IsRunning())
            return std::string("outside the job");
        return "in file " + std::to_string(job.State().FilesDone + 1);
    };
    probe.OnTick = [&] {
        const int done = job.State().FilesDone;
        if (job.IsRunning() && done >= 0 && done <= files && rssAtFile[done] < 0)
            rssAtFile[done] = RssMiB();
    };
    QElapsedTimer wall;
    wall.start();
    probe.Start();
    program.Wiring->MainForm().btnConvert->click(); // returns when the job has ended
    const double block = probe.Stop();
    const double seconds = wall.elapsed() / 1000.0;
    const double rssEnd = RssMiB();
    for (int i = 0; i < files; i += std::max(1, files / 10))
        std::printf("  RSS as file %d starts: %.1f MiB\n", i + 1, rssAtFile[i]);
    std::printf("  RSS as the last file starts: %.1f MiB\n", rssAtFile[files - 1]);
    std::printf("  RSS at the end: %.1f MiB\n", rssEnd);
    Idle(1500);
    std::printf("  RSS 1.5 s after the end: %.1f MiB\n", RssMiB());
    std::printf("  job: %.1f s, %.0f ms per file\n", seconds, seconds * 1000.0 / files);
    std::printf("  longest event-loop block during the job: %.1f ms (%lld ticks of 5 ms)\n", block,
                probe.TickCount());
    PrintLongGaps(probe, 10);

    int converted = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(program.Tmp.Path() + "out"))
        converted += entry.path().extension() == ".mp4";
    std::printf("  outputs: %d of %d; messages shown: %zu\n", converted, files,
                program.Fakes.Messages.Shown.size());
    return converted == files ? 0 : 1;
}

int List(int rows, int rounds) {
    TProgram program;
    // Small clips of four containers, as the add bench uses.
    std::vector<std::string> originals;
    for (const char* kind : {"mp4", "avi", "mov", "flv"}) {
        originals.push_back(program.Tmp.Path() + "original." + kind);
        MakeClip(originals.back(), 2.0);
    }
    const std::vector<std::string> paths = CopiesOf(originals, rows, program.Tmp.Path() + "in/");
    TSourceFileController& controller = program.Wiring->Sources().Controller();
    TSourceFileList& list = program.Wiring->Sources().List();
    TBlockProbe probe;
    probe.Where = [&] { return "with " + std::to_string(list.Count()) + " rows"; };
    QElapsedTimer clock;

    std::printf("list of %d rows (small clips: mp4, avi, mov, flv), %d rounds\n", rows, rounds);
    std::printf("  RSS at the start: %.1f MiB\n", RssMiB());
    for (int round = 1; round <= rounds; ++round) {
        // Added as a drop is: a queued call from the event loop.
        clock.start();
        const double cpuStart = ThreadCpuSeconds();
        probe.Start();
        QTimer::singleShot(0, [&] { controller.DropFlow(paths); });
        while (list.Count() < paths.size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        double block = probe.Stop();
        const double addSeconds = clock.elapsed() / 1000.0;
        const double addCpu = ThreadCpuSeconds() - cpuStart;
        Idle(1500);
        std::printf("  round %d: added %zu rows in %.2f s (%.0f files/s; UI thread CPU %.2f s),"
                    " longest block %.1f ms; RSS %.1f MiB\n",
                    round, list.Count(), addSeconds, rows / addSeconds, addCpu, block, RssMiB());
        PrintLongGaps(probe, 3);

        // Remove as the button runs it, on the rows selected; gives its time and the longest
        // block in ms.
        const auto removeSelected = [&](const std::vector<bool>& selected) {
            list.SetSelection(selected, 0);
            QCoreApplication::processEvents();
            clock.start();
            probe.Start();
            program.Wiring->MainForm().btnRemoveFile->click();
            QCoreApplication::processEvents();
            block = probe.Stop();
            return static_cast<double>(clock.nsecsElapsed()) / 1e6;
        };

        // Every fifth row selected.
        std::vector<bool> selected(list.Count(), false);
        for (std::size_t i = 0; i < selected.size(); i += 5)
            selected[i] = true;
        const double removeMs = removeSelected(selected);
        std::printf("           removed 1 of 5 rows in %.1f ms, longest block %.1f ms (%zu left)\n",
                    removeMs, block, list.Count());

        // Then all the rest.
        const double restMs = removeSelected(std::vector<bool>(list.Count(), true));
        Idle(1500);
        std::printf("           removed the rest in %.1f ms, longest block %.1f ms (%zu left);"
                    " RSS %.1f MiB\n",
                    restMs, block, list.Count(), RssMiB());
    }
    if (!program.Fakes.Messages.Shown.empty())
        std::printf("  messages shown: %zu, the first: %s\n", program.Fakes.Messages.Shown.size(),
                    program.Fakes.Messages.Shown[0].first.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietPlatformNotes);
    TClavenorApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "job")
        return Job(argc > 2 ? std::atoi(argv[2]) : 500);
    if (mode == "list")
        return List(argc > 2 ? std::atoi(argv[2]) : 5000, argc > 3 ? std::atoi(argv[3]) : 3);
    std::fprintf(stderr, "usage: load_bench job [files] | list [rows] [rounds]\n");
    return 2;
}
