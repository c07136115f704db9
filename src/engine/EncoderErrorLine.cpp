#include "engine/EncoderErrorLine.h"

#include "foundation/AsciiText.h"

#include <array>

namespace clavenor {

namespace {

// ffmpeg's lines that follow the real reason and add nothing to it.
constexpr std::array<std::string_view, 2> kLinesThatExplainNothing = {
    "Conversion failed!",
    "To ignore this, add a trailing '?' to the map.",
};

// ffmpeg's lines whose words mean little to a user, with what they mean for a row; the line
// itself follows in brackets.
struct TPlainWords {
    std::string_view Line;
    std::string_view Meaning;
};
constexpr std::array<TPlainWords, 1> kPlainWords = {{
    // Nothing of the source fits the output type: an audio-only type and a silent source.
    {"Output file #0 does not contain any stream",
     "the source has no stream this output type can take"},
}};

// evc prints its progress as "frame=..." with video and "size=..." without.
bool IsProgressLine(std::string_view line) {
    return line.starts_with("frame=") || line.starts_with("size=");
}

} // namespace

std::string ErrorLineReason(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || IsProgressLine(line))
        return {};
    for (std::string_view name : {"evc: ", "revc: "})
        if (line.starts_with(name))
            line.remove_prefix(name.size());
    // "[mp4 @ 0x55d0c1a2b3c0] Could not find tag for codec ..."
    if (line.starts_with('[')) {
        const std::size_t end = line.find("] ");
        if (end != std::string_view::npos && line.substr(0, end).find(" @ ") != line.npos)
            line = TrimBlanks(line.substr(end + 2));
    }
    // "Error initializing output stream 0:0 -- " carries no reason after its dashes.
    if (line.empty() || line.ends_with("--"))
        return {};
    for (std::string_view nothing : kLinesThatExplainNothing)
        if (line == nothing)
            return {};
    for (const TPlainWords& words : kPlainWords)
        if (line == words.Line)
            return std::string(words.Meaning) + " (" + std::string(line) + ")";
    std::string reason(line.substr(0, TEncoderErrorLine::kMaxLength));
    if (line.size() > TEncoderErrorLine::kMaxLength)
        reason += "...";
    return reason;
}

void TEncoderErrorLine::Take(std::string_view piece) {
    for (char c : piece) {
        if (c != '\r' && c != '\n') {
            // A line longer than any reason is cut; its start is what tells.
            if (pending_.size() < 4 * kMaxLength)
                pending_ += c;
            continue;
        }
        if (std::string reason = ErrorLineReason(pending_); !reason.empty())
            last_ = std::move(reason);
        pending_.clear();
    }
}

std::string TEncoderErrorLine::Reason() const {
    std::string unfinished = ErrorLineReason(pending_);
    return unfinished.empty() ? last_ : unfinished;
}

void TEncoderErrorLine::Clear() {
    pending_.clear();
    last_.clear();
}

} // namespace clavenor
