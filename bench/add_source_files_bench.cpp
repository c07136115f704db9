// Benchmark of adding source files: one AddSourceFiles call over many small clips, probe
// (libavformat) and row creation together, against the bare libavformat probe of the same
// files (open, read the stream info, close) in alternating rounds. Run by hand through
// bench/run-sources-bench.sh; the figure goes into the report, not into tests.
//
//   add_source_files_bench [files] [rounds]   defaults 200 and 5

#include "ports/EventLoop.h"
#include "sources/MediaProbe.h"
#include "sources/SourceFileList.h"
#include "sources/SourceListOps.h"

#include "support/ClipMaker.h"
#include "support/TempFolder.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace clavenor;
using Clock = std::chrono::steady_clock;

namespace {

struct CountingErrorInfo : IErrorInfo {
    int shown = 0;
    void ShowErrorInfo() override { ++shown; }
};
struct NoEvents : IEventPump {
    void ProcessPendingEvents() override {}
    void WaitUntil(const std::function<bool()>&) override {}
    void Pause(int) override {}
    void Wake() override {}
};

// The least any program does to learn a file's length with libavformat, over every path;
// returns the files per second (0 when a file would not open).
double BareProbeRate(const std::vector<std::string>& paths) {
    const auto start = Clock::now();
    for (const std::string& path : paths) {
        AVFormatContext* context = nullptr;
        if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
            return 0;
        const bool read = avformat_find_stream_info(context, nullptr) >= 0 && context->duration > 0;
        avformat_close_input(&context);
        if (!read)
            return 0;
    }
    return static_cast<double>(paths.size()) /
           std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    clavenor_test::TempFolder folder;

    // A few small clips of different containers, copied under distinct names.
    const std::vector<std::string> kinds = {"mp4", "avi", "mov", "flv"};
    std::vector<std::string> originals;
    for (const std::string& kind : kinds) {
        const std::string path = folder.Path() + "original." + kind;
        clavenor_test::MakeClip(path, 2.0);
        originals.push_back(path);
    }
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
        const std::string& original = originals[i % originals.size()];
        const std::string path =
            folder.Path() + "clip" + std::to_string(i) + "." + kinds[i % kinds.size()];
        std::filesystem::copy_file(original, path);
        paths.push_back(path);
    }

    TAvMediaProbeFactory probes;
    CountingErrorInfo errorInfo;
    TNoTrimSync trim;
    NoEvents events;
    TSourceListOps ops(probes, errorInfo, trim, events);

    av_log_set_level(AV_LOG_QUIET);
    std::vector<double> rates;
    std::vector<double> bareRates;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        // The bare probe goes first in even rounds, second in odd ones.
        if (round % 2 == 0)
            bareRates.push_back(BareProbeRate(paths));
        TSourceFileList list;
        const auto start = Clock::now();
        ops.AddSourceFiles(list, paths);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (list.Count() != paths.size() || errorInfo.shown != 0) {
            std::fprintf(stderr, "only %zu of %zu files became rows\n", list.Count(), paths.size());
            return 1;
        }
        rates.push_back(files / seconds);
        if (round % 2 == 1)
            bareRates.push_back(BareProbeRate(paths));
        if (bareRates.back() <= 0) {
            std::fprintf(stderr, "the bare probe could not read every file\n");
            return 1;
        }
        ratios.push_back(rates.back() / bareRates.back());
        std::printf("round %d: %d files in %.3f s = %.0f files/s; bare probe %.0f files/s\n",
                    round + 1, files, seconds, files / seconds, bareRates.back());
    }
    std::printf("median: %.0f files/s (goal: at least 200); bare probe %.0f files/s; median of"
                " the rounds' ratios added / bare probe: %.3f\n",
                Median(rates), Median(bareRates), Median(ratios));
    return 0;
}
