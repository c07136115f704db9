#pragma once
// Why an encoder run failed, in the encoder's own words: the last line of its output that is
// neither a progress line nor one of ffmpeg's lines that explain nothing. Fed with the pieces of
// output the runner delivered for one run, in order; UI thread.

#include <string>
#include <string_view>

namespace clavenor {

class TEncoderErrorLine {
public:
    // The next piece of the run's output. Lines end at "\r" or "\n"; a line that a piece
    // boundary cut is joined with its rest from the next piece.
    void Take(std::string_view piece);
    // The last error line so far, the unfinished one of the last piece included, without the
    // encoder's "evc: " and ffmpeg's "[mp4 @ 0x...] " in front and at most kMaxLength
    // characters long; "" when the run printed none.
    std::string Reason() const;
    // A new run begins.
    void Clear();

    static constexpr std::size_t kMaxLength = 200;

private:
    std::string pending_; // the unfinished last line
    std::string last_;    // the last finished error line, cleaned
};

// line as a reason: blanks, the encoder's name and ffmpeg's context in front removed, a few
// well-known ffmpeg lines put in plain words; "" when it is a progress line or says nothing.
std::string ErrorLineReason(std::string_view line);

} // namespace clavenor
