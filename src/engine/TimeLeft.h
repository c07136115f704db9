#pragma once
// The time left of a conversion job, measured against what is really converted: the cut
// lengths of the checked rows still to come plus what remains of the current one, divided by
// the speed the encoder reaches on this job (media seconds encoded per wall second, over the
// last kSpeedWindow, start-up gaps between files included). The job feeds it the files and
// the pieces of encoder output; the progress window shows its text. UI thread; the times are
// passed in, so a test can script them.

#include "core/SourceFileRow.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clavenor {

class TTimeLeftEstimator {
public:
    using TClock = std::chrono::steady_clock;
    using TTime = TClock::time_point;

    // No estimate before the job has run this long: the first seconds are the encoder's start.
    static constexpr std::chrono::seconds kWarmUp{3};
    static constexpr std::chrono::seconds kSpeedWindow{10};

    // A job begins: nothing converted, nothing known.
    void StartJob(TTime now);
    // A file begins: its cut length and the cut lengths of the checked rows after it (s).
    void StartFile(double fileSeconds, double secondsAfter, TTime now);
    // A piece of the current file's output; its last complete "time=" value, when it has one,
    // is how far the encoder got in the file.
    void TakePiece(std::string_view piece, TTime now);
    // The current file is over, whatever became of it: what it did not convert is no longer
    // to come.
    void EndFile(TTime now);

    // The estimate in whole seconds (rounded up), or nothing while the speed is not known.
    // Between two refreshes it rises by at most AllowedRise of the value before; it is 0 when
    // nothing is left to convert.
    std::optional<std::int64_t> SecondsLeft() const;
    // "Time left: hh:mm:ss", or "Time left: estimating..." while the speed is not known.
    std::string Text() const;
    // The part of the job's media converted so far, 0 to 1; nothing before the first file.
    std::optional<double> Fraction() const;

    // The most an estimate may rise from one refresh to the next: the noise of the speed
    // measure, 1 % of the estimate and at least one second.
    static double AllowedRise(double secondsLeft);

private:
    struct TSample {
        TTime At;
        double Converted; // media seconds encoded in the job up to At
    };

    void Refresh(TTime now);
    double Converted() const;
    double Remaining() const;

    TTime jobStart_{};
    double convertedBefore_ = 0; // of the files already over
    double fileSeconds_ = 0;
    double encoded_ = 0; // how far the encoder got in the current file
    double secondsAfter_ = 0;
    bool anyFile_ = false;
    std::deque<TSample> samples_;
    std::optional<double> shown_;
};

// The last complete time value the encoder printed in piece ("time=12.34" or
// "time=00:00:12.34"), in seconds; nothing when there is none or it is the encoder's "not yet
// known" (10000000000).
std::optional<double> LastTimeValue(std::string_view piece);

// The cut length of a row in whole seconds: end minus start when both are time texts (never
// below 0), else its duration, else 0.
std::int64_t RowCutSeconds(const TSourceFileRow& row);
// The cut lengths of the checked rows after index, added up.
std::int64_t CheckedSecondsAfter(const std::vector<TSourceFileRow>& rows, std::size_t index);

} // namespace clavenor
