// The preview's figures by hand, under Xvfb (run through bench/preview.sh, never by the
// tests), with the main window as the program wires it and the real OpenGL surface:
//   1. Play pressed -> first picture of the file on the screen, for a clip, N times (each
//      time from the empty preview: Stop, then Play), in ms;
//   2. the program's CPU (all its threads, mpv's included) while another clip plays for S
//      seconds, in % of one core.
//
// Usage: preview_bench <program folder> <home folder> <first-frame clip> <runs>
//                      <cpu clip> <cpu seconds> [default|opengl|software]
// The last names the video surface; default: the one the program takes.

#include "preview/ui/DSVideoWindowEx1.h"
#include "shell/MainFormCommands.h"
#include "shell/ui/ClavenorApplication.h"
#include "shell/ui/ClavenorWiring.h"
#include "support/FakeDesktopNotifier.h"
#include "widgets/QtPorts.h"
#include "widgets/Skin.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace clavenor;

namespace {

class TNoDesktop : public IDesktopServices {
public:
    bool OpenWithDesktop(const std::string&) override { return true; }
    bool PowerOff() override { return true; }
};

// Handles events (sleeping between them, as the program's own loop does) until done holds
// or limitMs pass; done is tested after every event and every 2 ms. Returns done().
bool Wait(const std::function<bool()>& done, int limitMs) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    check.start(2);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

// Handles events for ms, sleeping between them.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU seconds of each of the process's threads by name (mpv's threads, Mesa's llvmpipe-N,
// the UI thread under the program's name, ...), from /proc.
std::map<std::string, double> ThreadCpuSeconds() {
    std::map<std::string, double> byName;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream commFile(task.path() / "comm");
        std::string name;
        std::getline(commFile, name);
        std::ifstream statFile(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), {});
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        double user = 0, system = 0;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                user = std::stod(field);
            if (i == 15)
                system = std::stod(field);
        }
        byName[name] += (user + system) / ticks;
    }
    return byName;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    TClavenorApplication app(argc, argv);
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: preview_bench <program> <home> <clip> <runs> <cpu clip> "
                             "<cpu seconds> [default|opengl|software]\n");
        return 2;
    }
    const int runs = std::atoi(argv[4]);
    const int cpuSeconds = std::atoi(argv[6]);
    TQtMessageBox messageBox;
    TQtFolderBrowser folderBrowser;
    TQtApplicationPort application;
    TNoDesktop desktop;
    TNoMainFormCommands commands;
    TFakeDesktopNotifier notifier;
    TFakeFileManager fileManager;
    // The surface: the program's own choice, or the one named.
    const std::string surfaceName = argc == 8 ? argv[7] : "default";
    TVideoSurfaceFactory factory = DefaultVideoSurfaceFactory();
    if (surfaceName == "opengl")
        factory = &MakeOpenGlVideoSurface;
    else if (surfaceName == "software")
        factory = &MakeSoftwareVideoSurface;
    TClavenorWiring wiring(argv[1], argv[2],
                           TWiringPorts{messageBox, messageBox, folderBrowser, desktop, notifier,
                                        fileManager, application, commands},
                           factory);
    TFrmMainForm& form = wiring.MainForm();
    form.show();
    auto* surface = dynamic_cast<IShownPictures*>(form.DSVideoWindowEx1);
    if (!surface) {
        std::fprintf(stderr, "no surface that draws pictures on this platform\n");
        return 1;
    }
    std::printf("surface: %s\n", dynamic_cast<TDSVideoWindowEx1*>(surface) ? "OpenGL" : "software");
    Idle(500);
    TSourceFileList& list = wiring.Sources().List();
    wiring.Sources().Controller().DropFlow({argv[3], argv[5]});
    if (!Wait([&] { return list.Count() == 2; }, 10000)) {
        std::fprintf(stderr, "the clips were not added\n");
        return 1;
    }

    // 1. Play -> first picture shown.
    list.SetSelection({true, false}, 0);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        form.btnStop->click();
        Idle(300);
        // Taken at the first picture's swap, whether inside the click or after it.
        qint64 shownAt = -1;
        QElapsedTimer clock;
        surface->SetOnPictureShown([&] {
            if (shownAt < 0)
                shownAt = clock.nsecsElapsed();
        });
        clock.start();
        form.btnPlay->click();
        const bool shown = Wait([&] { return shownAt >= 0; }, 5000);
        surface->SetOnPictureShown({});
        if (!shown) {
            std::fprintf(stderr, "no picture after Play\n");
            return 1;
        }
        times.push_back(shownAt / 1e6);
        std::printf("first frame %d: %.1f ms\n", i + 1, times.back());
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("first frame: median %.1f ms, min %.1f ms, max %.1f ms (%d runs)\n",
                sorted[(sorted.size() - 1) / 2], sorted.front(), sorted.back(), runs);
    form.btnStop->click();

    // 2. CPU while the second clip plays.
    list.SetSelection({false, true}, 1);
    form.btnPlay->click();
    Idle(1000);
    const int shownBefore = surface->PicturesShown();
    const double cpuBefore = CpuSeconds();
    const auto threadsBefore = ThreadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    Idle(cpuSeconds * 1000);
    const double wall = clock.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;
    std::printf("playing: %.1f%% of one core over %.1f s, %.1f pictures/s shown\n",
                100 * cpu / wall, wall, (surface->PicturesShown() - shownBefore) / wall);
    for (const auto& [name, seconds] : ThreadCpuSeconds()) {
        const auto before = threadsBefore.find(name);
        const double used = seconds - (before == threadsBefore.end() ? 0 : before->second);
        if (used > 0)
            std::printf("  %-16s %5.1f%%\n", name.c_str(), 100 * used / wall);
    }
    std::fflush(stdout);
    form.btnStop->click();
    std::_Exit(0);
}
