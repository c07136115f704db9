// The time left of a job: measured against the cut lengths that are really converted, from
// the speed the encoder reaches on the job, never rising by more than the allowed noise, and
// at 00:00:00 at the end.

#include "engine/TimeLeft.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

using namespace clavenor;
using namespace std::chrono_literals;

namespace {

using TTime = TTimeLeftEstimator::TTime;

// A progress line as evc prints it.
std::string Line(double seconds) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "frame=%5d q=4.0 size=     120kB time=%.2f bitrate= 983.0kbits/s\r",
                  static_cast<int>(seconds * 25), seconds);
    return text;
}

TTime At(double seconds) {
    return TTime{} +
           std::chrono::duration_cast<TTime::duration>(std::chrono::duration<double>(seconds));
}

TSourceFileRow Row(const char* checked, const char* start, const char* end) {
    return {checked, "/v/clip.avi", "1 MB", "00:10:00", start, end, ""};
}

TEST(TimeLeft, AJobOfThreeTrimmedRowsWithAScriptedEncoderSpeed) {
    // Rows cut to 20 s, 10 s and 30 s of longer clips; an unchecked row between them does not
    // count. The encoder converts the first at 2x, the second at 0.5x, the third at 3x, and
    // prints a line every 0.5 s (the first of each file before it knows the time); each file
    // starts 0.5 s after the one before ended.
    const std::vector<TSourceFileRow> rows = {
        Row("True", "00:01:00", "00:01:20"), Row("False", "00:00:00", "00:05:00"),
        Row("True", "00:00:10", "00:00:20"), Row("True", "00:02:00", "00:02:30")};
    ASSERT_EQ(CheckedSecondsAfter(rows, 0), 40);
    ASSERT_EQ(CheckedSecondsAfter(rows, 2), 30);
    ASSERT_EQ(CheckedSecondsAfter(rows, 3), 0);

    struct TFile {
        std::size_t Row;
        double Start; // wall seconds since the job began
        double Speed; // media seconds per wall second
    };
    const TFile files[] = {{0, 0, 2.0}, {2, 10.5, 0.5}, {3, 31, 3.0}};

    TTimeLeftEstimator estimate;
    estimate.StartJob(At(0));
    std::map<double, std::string> shown; // the text at every refresh, by moment
    std::ostringstream table;            // printed when a check fails
    std::optional<std::int64_t> before;
    double fractionBefore = 0;
    auto check = [&](double t) {
        const std::optional<std::int64_t> now = estimate.SecondsLeft();
        shown[t] = estimate.Text();
        table << t << " s: " << estimate.Text() << ", fraction " << estimate.Fraction().value_or(-1)
              << "\n";
        if (before && now) {
            EXPECT_LE(*now, std::ceil(*before + TTimeLeftEstimator::AllowedRise(*before)))
                << "at " << t << " s the estimate rose by more than the noise\n"
                << table.str();
        }
        if (before) {
            EXPECT_TRUE(now.has_value()) << "at " << t << " s the estimate was lost";
        }
        before = now;
        EXPECT_GE(estimate.Fraction().value_or(0), fractionBefore) << t;
        fractionBefore = estimate.Fraction().value_or(0);
    };
    for (const TFile& file : files) {
        const double length = static_cast<double>(RowCutSeconds(rows[file.Row]));
        estimate.StartFile(length, static_cast<double>(CheckedSecondsAfter(rows, file.Row)),
                           At(file.Start));
        check(file.Start);
        double t = file.Start;
        for (bool first = true;; first = false) {
            t += 0.5;
            const double media = std::min(length, file.Speed * (t - file.Start));
            estimate.TakePiece(first ? "frame=    0 q=0.0 size=       0kB time=10000000000.00 "
                                       "bitrate=   0.0kbits/s\r"
                                     : Line(media),
                               At(t));
            check(t);
            if (media >= length)
                break;
        }
        estimate.EndFile(At(t));
        check(t);
    }

    // Before the first seconds of the job: no speed yet.
    EXPECT_EQ(shown[0], "Time left: estimating...");
    EXPECT_EQ(shown[2.5], "Time left: estimating...");
    // At 2x on 60 s of cut media: (60 - 2t) / 2 s left.
    EXPECT_EQ(shown[3], "Time left: 00:00:27") << table.str();
    EXPECT_EQ(shown[5], "Time left: 00:00:25") << table.str();
    EXPECT_EQ(shown[9], "Time left: 00:00:21") << table.str();
    // The encoder slows down on the second file: the estimate goes up, step by small step.
    EXPECT_GT(estimate.AllowedRise(0), 0);
    EXPECT_GT(shown[20.5], shown[10]) << table.str();
    // The third file at 3x: over 25 s .. 35 s the encoder made 14.75 s of media (the end of the
    // second file, the gap, 12 s of the third), 18 s are left: 18 / 1.475 = 12.2 s.
    EXPECT_EQ(shown[35], "Time left: 00:00:13") << table.str();
    // 30 s .. 40 s: 27.25 s of media made, 3 s left: 1.1 s.
    EXPECT_EQ(shown[40], "Time left: 00:00:02") << table.str();
    // The last line carries the full length: nothing is left.
    EXPECT_EQ(shown[41], "Time left: 00:00:00") << table.str();
    EXPECT_EQ(estimate.SecondsLeft(), 0);
    EXPECT_DOUBLE_EQ(estimate.Fraction().value_or(0), 1.0);
}

TEST(TimeLeft, AFileThatFailsEarlyIsNoLongerToCome) {
    TTimeLeftEstimator estimate;
    estimate.StartJob(At(0));
    estimate.StartFile(10, 0, At(0));
    for (double t = 0.5; t <= 4; t += 0.5)
        estimate.TakePiece(Line(t), At(t)); // 1x: 6 s left after 4 s
    EXPECT_EQ(estimate.Text(), "Time left: 00:00:06");
    EXPECT_NEAR(estimate.Fraction().value_or(0), 0.4, 1e-9);
    estimate.EndFile(At(4.2)); // the encoder gave up on the rest
    EXPECT_EQ(estimate.Text(), "Time left: 00:00:00");
}

TEST(TimeLeft, AStalledEncoderMakesTheEstimateCreepUpNeverJump) {
    TTimeLeftEstimator estimate;
    estimate.StartJob(At(0));
    estimate.StartFile(100, 0, At(0));
    for (double t = 0.5; t <= 5; t += 0.5)
        estimate.TakePiece(Line(2 * t), At(t)); // 2x: 45 s left after 5 s
    ASSERT_EQ(estimate.Text(), "Time left: 00:00:45");
    std::int64_t before = *estimate.SecondsLeft();
    for (double t = 5.5; t <= 30; t += 0.5) { // the same line over and over: no progress
        estimate.TakePiece(Line(10), At(t));
        const std::int64_t now = *estimate.SecondsLeft();
        EXPECT_LE(now, before + 1) << t;
        before = now;
    }
    EXPECT_GT(before, 45);
}

TEST(TimeLeft, TheTimeValueIsTheLastCompleteOneOfAPiece) {
    struct Case {
        std::string Piece;
        std::optional<double> Seconds;
    };
    const Case cases[] = {
        {Line(12.34), 12.34},
        {"size=     120kB time=61.50 bitrate=  16.0kbits/s\r", 61.5},
        {Line(1) + Line(2) + Line(3), 3.0},
        // The piece ends inside the last value: the one before is taken.
        {Line(4) + "frame=  110 q=4.0 size=     130kB time=4.3", 4.0},
        {"frame=  1 time=00:01:02.50\n", 62.5},
        {"frame=    0 q=0.0 size=       0kB time=10000000000.00 bitrate=   0.0kbits/s\r",
         std::nullopt},
        {"evc: /out/a.mp4: Permission denied\n", std::nullopt},
        {"time=abc ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastTimeValue(c.Piece), c.Seconds) << c.Piece;
}

TEST(TimeLeft, ARowsCutLengthComesFromItsTimes) {
    EXPECT_EQ(RowCutSeconds(Row("True", "00:01:00", "00:01:20")), 20);
    EXPECT_EQ(RowCutSeconds(Row("True", "01:00:00", "02:00:01")), 3601);
    EXPECT_EQ(RowCutSeconds(Row("True", "00:00:30", "00:00:10")), 0) << "an end before its start";
    EXPECT_EQ(RowCutSeconds(Row("True", "", "")), 600) << "no times: the whole duration";
    EXPECT_EQ(RowCutSeconds({"True", "/v/a.avi", "", "", "", "", ""}), 0);
}

} // namespace
