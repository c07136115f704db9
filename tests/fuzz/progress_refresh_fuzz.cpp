// The progress window's reading of the encoder's output, and the encoder's side of it.
// Input: one byte of flags, the cut duration, then NUL-separated pieces of output.
// Every piece is shown to the progress refresh as it is. The pieces are also fed, as
// ffmpeg's "-progress" output, through evc's block reader and line printer, and the time
// of every line printed must come out as the position of the progress window's bar.

#include "encoder/ProgressReport.h"
#include "engine/ProgressRefresh.h"
#include "fuzz/FuzzInput.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using clavenor_fuzz::Expect;

namespace {

void CheckBar(const clavenor::TProgressBarValue& bar) {
    Expect(bar.Min <= bar.Max && bar.Min <= bar.Position && bar.Position <= bar.Max,
           "a bar's position lies within its range");
}

void Refresh(clavenor::TProgressView& view, const clavenor::TProgressInputs& inputs,
             const std::string& piece) {
    view.Status = piece;
    clavenor::RefreshProgress(view, inputs);
    CheckBar(view.Current);
    CheckBar(view.Total);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const unsigned flags = data[0];
    std::vector<std::string> parts =
        clavenor_fuzz::SplitAtNul(clavenor_fuzz::AsText(data + 1, size - 1), 2);
    std::vector<std::string> pieces;
    for (std::string_view rest = parts[1]; !rest.empty();) {
        const std::size_t nul = rest.find('\0');
        pieces.emplace_back(rest.substr(0, nul));
        rest.remove_prefix(nul == rest.npos ? rest.size() : nul + 1);
    }

    const bool hasVideo = (flags & 1) == 0;
    clavenor::TProgressInputs inputs;
    inputs.FilesDone = static_cast<int>(flags >> 4);
    inputs.FilesTotal = inputs.FilesDone + static_cast<int>((flags >> 1) & 7);
    inputs.CutDuration = parts[0];
    inputs.CodecFragment = hasVideo ? "-vcodec mpeg4 -acodec aac" : "-acodec libmp3lame";
    inputs.OutputExtension = hasVideo ? ".mp4" : ".mp3";

    // The encoder's output as it comes.
    clavenor::TProgressView view;
    clavenor::ResetOnShow(view, "/tmp/source.avi", inputs.FilesTotal);
    for (const std::string& piece : pieces)
        Refresh(view, inputs, piece);

    // The same bytes as ffmpeg's progress blocks, through evc's printer, to the window.
    clavenor::ProgressBlockReader reader;
    clavenor::ProgressPrinter printer(hasVideo);
    auto now = clavenor::ProgressPrinter::Clock::time_point{};
    clavenor::TProgressView window;
    clavenor::ResetOnShow(window, "/tmp/source.avi", inputs.FilesTotal);
    Refresh(window, inputs, "the encoder's banner");
    for (const std::string& piece : pieces) {
        for (const clavenor::ProgressFigures& figures : reader.Feed(piece + "\n")) {
            now += std::chrono::seconds(1);
            const std::string line = printer.Take(figures, now);
            Expect(!line.empty() && line.back() == '\r', "one whole line for every block");
            Refresh(window, inputs, line);
            // The time as the line gives it, to two decimals.
            const std::size_t at = line.find("time=");
            Expect(at != line.npos, "the line shows the time");
            const double shown = std::strtod(line.c_str() + at + 5, nullptr);
            if (shown >= 10000000000.0 && shown < 10000000001.0)
                continue; // not known yet: the bar stays
            const double seconds = std::trunc(shown);
            const int expected = seconds >= window.Current.Max ? window.Current.Max
                                 : seconds <= 0                ? 0
                                                               : static_cast<int>(seconds);
            Expect(window.Current.Position == expected, "the bar shows the encoder's time");
        }
    }
    return 0;
}
