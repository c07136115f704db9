/*
 * Estimates how long a conversion job has left from the encoder's "time=" output. StartJob resets
 * all state and records a zero sample. StartFile sets the current file's cut length and the
 * seconds of checked rows after it, TakePiece advances the encoded position, and EndFile moves the
 * file's encoded seconds into the converted total. Each of these calls Refresh, which keeps a
 * sliding window of (wall time, converted seconds) samples, derives a speed from it and stores the
 * shown estimate, limiting how fast that may rise. Text, SecondsLeft and Fraction only read the
 * result.
 */
#include "engine/TimeLeft.h"

#include "foundation/IntegerText.h"
#include "foundation/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace clavenor {

namespace {

// A time value at or above this makes LastTimeValue report no value at all.
constexpr double kUnknownTime = 10000000000.0;

bool IsTimeCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ':';
}

// "12.34" or "00:01:02.50" as seconds.
std::optional<double> TimeValue(std::string_view text) {
    double seconds = 0;
    std::size_t fields = 0;
    for (std::string_view rest = text;;) {
        const std::size_t colon = rest.find(':');
        const std::string field(rest.substr(0, colon));
        char* end = nullptr;
        const double value = std::strtod(field.c_str(), &end);
        // An empty field, trailing characters strtod did not use, or a fourth field gives nullopt.
        if (field.empty() || end != field.c_str() + field.size() || ++fields > 3)
            return std::nullopt;
        // Each colon shifts the total by 60: "00:01:02.50" gives (0*60+1)*60+2.5 = 62.5.
        seconds = seconds * 60 + value;
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return seconds;
}

// "hh:mm:ss" as whole seconds.
std::optional<std::int64_t> TimeTextSeconds(const std::string& text) {
    const std::vector<std::string> fields = GetDelimitedField(text, ':');
    // Only "hh:mm:ss" is accepted; a non-integer field makes TextToInteger throw, which becomes
    // nullopt. "01:02:03" gives 3723.
    if (fields.size() != 3)
        return std::nullopt;
    try {
        return std::int64_t{TextToInteger(fields[0])} * 3600 +
               std::int64_t{TextToInteger(fields[1])} * 60 + TextToInteger(fields[2]);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<double> LastTimeValue(std::string_view piece) {
    // From the back: the first "time=" whose value is followed by something else in the piece,
    // so that a value the piece cut off ("time=12.3" of 12.34) is never taken.
    for (std::size_t at = piece.rfind("time="); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : piece.rfind("time=", at - 1)) {
        const std::size_t start = at + 5;
        std::size_t end = start;
        while (end < piece.size() && IsTimeCharacter(piece[end]))
            ++end;
        // An empty value is skipped, and so is one that runs to the piece's end, since it may
        // continue in the next piece.
        if (end == start || end == piece.size())
            continue;
        const std::optional<double> value = TimeValue(piece.substr(start, end - start));
        if (!value)
            continue;
        if (*value >= kUnknownTime)
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::int64_t RowCutSeconds(const TSourceFileRow& row) {
    const auto start = TimeTextSeconds(row.SourceFileStartTime);
    const auto end = TimeTextSeconds(row.SourceFileEndTime);
    // An end before the start gives 0, e.g. "00:05:00" to "00:04:00".
    if (start && end)
        return std::max<std::int64_t>(*end - *start, 0);
    // Without both cut times the whole duration counts; an unreadable duration counts as 0.
    return TimeTextSeconds(row.SourceFileDuration).value_or(0);
}

std::int64_t CheckedSecondsAfter(const std::vector<TSourceFileRow>& rows, std::size_t index) {
    std::int64_t seconds = 0;
    for (std::size_t i = index + 1; i < rows.size(); ++i)
        if (rows[i].IsChecked())
            seconds += RowCutSeconds(rows[i]);
    return seconds;
}

double TTimeLeftEstimator::AllowedRise(double secondsLeft) {
    // Each refresh may raise the shown estimate by at most 1 s or 1% of it, whichever is larger:
    // 300 s may rise to 303 s.
    return std::max(1.0, 0.01 * secondsLeft);
}

void TTimeLeftEstimator::StartJob(TTime now) {
    *this = TTimeLeftEstimator{};
    jobStart_ = now;
    samples_.push_back({now, 0});
}

void TTimeLeftEstimator::StartFile(double fileSeconds, double secondsAfter, TTime now) {
    fileSeconds_ = std::max(fileSeconds, 0.0);
    secondsAfter_ = std::max(secondsAfter, 0.0);
    encoded_ = 0;
    anyFile_ = true;
    Refresh(now);
}

void TTimeLeftEstimator::TakePiece(std::string_view piece, TTime now) {
    if (const std::optional<double> seconds = LastTimeValue(piece))
        encoded_ = std::clamp(*seconds, encoded_, fileSeconds_);
    Refresh(now);
}

void TTimeLeftEstimator::EndFile(TTime now) {
    convertedBefore_ += std::min(encoded_, fileSeconds_);
    fileSeconds_ = 0;
    encoded_ = 0;
    Refresh(now);
}

double TTimeLeftEstimator::Converted() const {
    return convertedBefore_ + std::min(encoded_, fileSeconds_);
}

double TTimeLeftEstimator::Remaining() const {
    return secondsAfter_ + std::max(fileSeconds_ - encoded_, 0.0);
}

void TTimeLeftEstimator::Refresh(TTime now) {
    const double remaining = Remaining();
    // Nothing left to convert: the estimate is 0 without any speed needed.
    if (remaining <= 0) {
        shown_ = 0;
        return;
    }
    samples_.push_back({now, Converted()});
    // The oldest sample kept is the last one at or before the window's start.
    while (samples_.size() > 2 && samples_[1].At <= now - kSpeedWindow)
        samples_.pop_front();
    // During the warm-up samples still collect, but the shown estimate stays as it was.
    if (now - jobStart_ < kWarmUp)
        return;

    const double wall = std::chrono::duration<double>(now - samples_.front().At).count();
    const double media = samples_.back().Converted - samples_.front().Converted;
    // Media seconds per wall second: 60 s converted in 30 s gives 2.0, so 300 s remaining shows
    // 150 s.
    const double speed = wall > 0 ? media / wall : 0;
    // A stalled encoder leaves an estimate that only rises, slowly.
    double estimate = speed > 0 ? remaining / speed : std::numeric_limits<double>::infinity();
    if (!shown_) {
        // The first estimate waits for a positive speed; later, a zero speed gives infinity, which
        // the cap below turns into a slow rise.
        if (speed <= 0)
            return;
    } else {
        estimate = std::min(estimate, *shown_ + AllowedRise(*shown_));
    }
    shown_ = estimate;
}

std::optional<std::int64_t> TTimeLeftEstimator::SecondsLeft() const {
    if (!shown_)
        return std::nullopt;
    // Rounds up, e.g. 59.2 gives 60; the 1e-9 keeps a value a hair over a whole second from
    // becoming the next one.
    return static_cast<std::int64_t>(std::ceil(*shown_ - 1e-9));
}

std::string TTimeLeftEstimator::Text() const {
    const std::optional<std::int64_t> seconds = SecondsLeft();
    return seconds ? "Time left: " + TimeToText(*seconds) : "Time left: estimating...";
}

std::optional<double> TTimeLeftEstimator::Fraction() const {
    const double total = convertedBefore_ + fileSeconds_ + secondsAfter_;
    // Nullopt until StartFile has been called; after that, a job with nothing to convert counts as
    // complete (1.0).
    if (!anyFile_)
        return std::nullopt;
    if (total <= 0)
        return 1.0;
    return std::clamp(Converted() / total, 0.0, 1.0);
}

} // namespace clavenor
