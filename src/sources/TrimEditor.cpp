#include "sources/TrimEditor.h"

#include "foundation/AsciiText.h"
#include "foundation/IntegerText.h"
#include "foundation/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>

namespace clavenor {

namespace {

// The travel of a handle: the bar less its two 1-pixel minimum fills and both handles.
constexpr int kTravel = kTrimBarWidth - 2 - 2 * kTrimHandleWidth; // 220
// The handle handlers map that travel onto 0 to 100 percent with these two constants.
constexpr int kPercentFactor = 121;
constexpr int kPercentOffset = 22;
// The fills may only be clicked while the middle is at least 7 pixels wide.
constexpr int kClickableSpan = 2 * kTrimHandleWidth + 7;
// The largest fill a layout gives: the other fill at 1 and the middle at 0.
constexpr int kWidestFill = kTrimBarWidth - 2 * kTrimHandleWidth - 1;

// trunc toward zero, kept inside 32 bits (the texts are the program's own; a hand-made one
// must not overflow).
std::int64_t TruncatedSeconds(double value) {
    if (std::isnan(value))
        return 0;
    const double limit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(std::trunc(std::clamp(value, -limit, limit)));
}

// Split reading as the layout does it: false (value untouched) for a text with fewer than
// three fields.
bool ReadSplitSeconds(const std::string& text, std::int64_t& value) {
    const std::vector<std::string> fields = GetDelimitedField(text, ':');
    if (fields.size() < 3)
        return false;
    value = TruncatedSeconds(TextToNumber(fields[0])) * 3600 +
            TruncatedSeconds(TextToNumber(fields[1])) * 60 +
            TruncatedSeconds(TextToNumber(fields[2]));
    return true;
}

// Split reading as the cut time does it: exactly three fields, each a decimal integer; 0
// for any other text.
std::int64_t ReadExactSeconds(const std::string& text) {
    const std::vector<std::string> fields = GetDelimitedField(text, ':');
    if (fields.size() != 3)
        return 0;
    return std::int64_t{TextToInteger(fields[0])} * 3600 +
           std::int64_t{TextToInteger(fields[1])} * 60 + TextToInteger(fields[2]);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::int64_t RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1.0;
    return static_cast<std::int64_t>(result);
}

std::int64_t ReadTimeByPosition(std::string_view text) {
    std::int64_t seconds = 0;
    constexpr std::size_t places[] = {0, 3, 6};
    constexpr std::int64_t weights[] = {3600, 60, 1};
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = places[i];
        if (text.size() < at + 2 || !IsDigit(text[at]) || !IsDigit(text[at + 1]))
            throw EConvertError("'" + std::string(text) + "' is not a valid time (hh:mm:ss)");
        seconds += ((text[at] - '0') * 10 + (text[at + 1] - '0')) * weights[i];
    }
    return seconds;
}

TTrimEditor::TTrimEditor(TSourceFileList& list, TTrimState& state, IPreviewPort& preview,
                         IEventPump& events, IGeneralErrorDisplay& errors)
    : list_(list), state_(state), preview_(preview), events_(events), errors_(errors) {}

void TTrimEditor::Changed() {
    if (onChanged_)
        onChanged_();
}

void TTrimEditor::SetLayout(TTrimBarLayout layout) {
    if (layout == layout_)
        return;
    layout_ = layout;
    Changed();
}

void TTrimEditor::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        errors_.ShowError(error.what());
    } catch (...) {
        errors_.ShowError("Unknown error");
    }
}

void TTrimEditor::SyncSelectedRow() {
    for (std::size_t index : list_.SelectedRows()) {
        const TSourceFileRow row = list_.Row(index);
        // The preview already holds this row's file: the handles stay where the user left
        // them while it plays.
        if (row.SourceFileName == preview_.PreviewFileName())
            continue;
        preview_.PreviewStop();
        LayOutFor(row);
    }
}

void TTrimEditor::LayOutFor(const TSourceFileRow& row) {
    std::int64_t duration = state_.TrimDurationSeconds;
    if (ReadSplitSeconds(row.SourceFileDuration, duration))
        state_.TrimDurationSeconds = ToInt32(duration);
    std::int64_t start = 0;
    std::int64_t end = 0;
    ReadSplitSeconds(row.SourceFileStartTime, start);
    ReadSplitSeconds(row.SourceFileEndTime, end);
    state_.TrimBarReady = false;
    const double d = state_.TrimDurationSeconds;
    if (d > 0) {
        TTrimBarLayout layout = layout_;
        // A start or end beyond the duration (a time set on a longer row) keeps its handle
        // inside the bar.
        const auto left = static_cast<int>(std::clamp<std::int64_t>(
            RoundHalfEven(static_cast<double>(start) / d * kTravel) + 1, 1, kWidestFill));
        const auto right = static_cast<int>(std::clamp<std::int64_t>(
            kTravel - RoundHalfEven(static_cast<double>(end) / d * kTravel) + 1, 1, kWidestFill));
        // A pixel or two of difference is the rounding of the last handle move: the handle
        // stays put rather than jitter.
        if (std::abs(left - layout.Left) > 1)
            layout.Left = left;
        if (std::abs(right - layout.Right) > 2)
            layout.Right = right;
        SetLayout(layout);
    }
    state_.TrimBarReady = true;
}

void TTrimEditor::ResetTrimFills() {
    SetLayout({2, 2});
}

std::int64_t TTrimEditor::GetCutSeconds(const std::string& path) const {
    std::int64_t result = 0;
    for (std::size_t i = 0; i < list_.Count(); ++i) {
        const TSourceFileRow& row = list_.Row(i);
        if (!EqualsIgnoringAsciiCase(row.SourceFileName, path))
            continue;
        result =
            ReadExactSeconds(row.SourceFileEndTime) - ReadExactSeconds(row.SourceFileStartTime);
    }
    return result;
}

void TTrimEditor::StartHandleDragged(int left) {
    // The fill and the middle keep at least one pixel each.
    const int widest = std::max(1, kTrimBarWidth - 2 * kTrimHandleWidth - 1 - layout_.Right);
    left = std::clamp(left, 1, widest);
    if (left == layout_.Left)
        return;
    SetLayout({left, layout_.Right});
    Guarded([this] { SetStartTimeAndPlay(); });
}

void TTrimEditor::EndHandleDragged(int right) {
    const int widest = std::max(1, kTrimBarWidth - 2 * kTrimHandleWidth - 1 - layout_.Left);
    right = std::clamp(right, 1, widest);
    if (right == layout_.Right)
        return;
    SetLayout({layout_.Left, right});
    Guarded([this] { Splitter2Moved(); });
}

void TTrimEditor::SetStartTimeAndPlay() {
    events_.ProcessPendingEvents();
    // The handles touch (no middle left): the start handle steps back a pixel.
    if (TrimMiddleWidth(layout_.Left, layout_.Right) < 1 && layout_.Left > 1)
        SetLayout({layout_.Left - 1, layout_.Right});
    const int startEdge = layout_.Left;
    const int percent =
        ((startEdge + kTrimHandleWidth - kPercentOffset) * kPercentFactor) / kTrimBarWidth;
    state_.TrimStartSeconds = ToInt32(std::int64_t{percent} * state_.TrimDurationSeconds / 100);
    for (std::size_t index : list_.SelectedRows()) {
        list_.SetStartTime(index, TimeToText(state_.TrimStartSeconds));
        list_.SetConvertDuration(index, TimeToText(GetCutSeconds(list_.Row(index).SourceFileName)));
        if (state_.TrimBarReady && preview_.PreviewGraphActive()) {
            try {
                preview_.SeekPreview(std::int64_t{state_.TrimStartSeconds} * 1000);
            } catch (const std::exception&) {
                // The times are set regardless; the preview stays where it was.
            }
        }
    }
}

void TTrimEditor::Splitter2Moved() {
    events_.ProcessPendingEvents();
    if (TrimMiddleWidth(layout_.Left, layout_.Right) < 1 && layout_.Right > 1)
        SetLayout({layout_.Left, layout_.Right - 1});
    const int endEdge = kTrimBarWidth - layout_.Right - kTrimHandleWidth;
    const int percent =
        ((endEdge + kTrimHandleWidth - kTrimHandleWidth - kPercentOffset) * kPercentFactor) /
        kTrimBarWidth;
    // 101 percent at the right edge: the cap brings it back to the duration.
    const std::int64_t end = std::min<std::int64_t>(
        std::int64_t{percent} * state_.TrimDurationSeconds / 100, state_.TrimDurationSeconds);
    for (std::size_t index : list_.SelectedRows()) {
        list_.SetEndTime(index, TimeToText(end));
        state_.TrimEndMark = TimeToText(end);
        list_.SetConvertDuration(index, TimeToText(GetCutSeconds(list_.Row(index).SourceFileName)));
    }
    Changed(); // the end handle's picture is drawn anew
}

int TTrimEditor::FillStep(const TFillClick& click) {
    if (click.Ctrl && !click.Shift && !click.OtherModifiers)
        return 1;
    if (click.Shift && !click.Ctrl && !click.OtherModifiers)
        return 10;
    return 5;
}

void TTrimEditor::Panel2MouseDown(const TFillClick& click) {
    if (!click.LeftButton || layout_.Left + layout_.Right + kClickableSpan > kTrimBarWidth)
        return;
    const int step = FillStep(click);
    if (layout_.Left <= step)
        return;
    SetLayout({layout_.Left - step, layout_.Right});
    Guarded([this] { SetStartTimeAndPlay(); });
}

void TTrimEditor::Panel3MouseDown(const TFillClick& click) {
    if (!click.LeftButton || layout_.Left + layout_.Right + kClickableSpan > kTrimBarWidth)
        return;
    const int step = FillStep(click);
    if (layout_.Right <= step)
        return;
    SetLayout({layout_.Left, layout_.Right - step});
    Guarded([this] { Splitter2Moved(); });
}

void TTrimEditor::Panel4MouseDown(const TFillClick&) {}

void TTrimEditor::dxTreeSourceFileInfoEdited() {
    std::optional<TPreviewSeekError> seekError;
    for (std::size_t index : list_.SelectedRows()) {
        const TSourceFileRow row = list_.Row(index);
        const std::string& durationText = row.SourceFileDuration;
        std::string startText = row.SourceFileStartTime;
        std::string endText = row.SourceFileEndTime;
        if (startText.empty()) {
            startText = "00:00:00";
            list_.SetStartTime(index, startText);
        }
        if (endText.empty()) {
            endText = durationText;
            list_.SetEndTime(index, endText);
        }
        const std::int64_t d = ReadTimeByPosition(durationText);
        const std::int64_t s = ReadTimeByPosition(startText);
        const std::int64_t e = ReadTimeByPosition(endText);
        if (s >= d)
            list_.SetStartTime(index, durationText.substr(0, 8));
        if (s >= e)
            list_.SetEndTime(index, startText);
        if (state_.TrimBarReady && preview_.PreviewGraphActive()) {
            try {
                preview_.SeekPreview(ReadTimeByPosition(list_.Row(index).SourceFileStartTime) *
                                     1000);
            } catch (const TPreviewSeekError& error) {
                // Every row is checked first; then the user hears of it.
                if (!seekError)
                    seekError = error;
            }
        }
        if (ReadTimeByPosition(list_.Row(index).SourceFileEndTime) >= d)
            list_.SetEndTime(index, durationText);
        list_.SetConvertDuration(index, TimeToText(std::min(e, d) - s));
    }
    if (seekError)
        throw *seekError;
}

void TTrimEditor::dxtrlSourceFileStartTimeChange() {
    const std::optional<std::size_t> focused = list_.Focused();
    if (focused && list_.IsSelected(*focused))
        list_.SetFocused(std::nullopt);
}

} // namespace clavenor
