#pragma once
// The trim editor: the trim bar under the preview and the two time columns of the list set
// the start, end and cut times of the selected rows.
//
// The bar is 260 pixels wide and holds, from left to right, the left fill (L pixels), the
// start handle (19), the middle, the end handle (19) and the right fill (R pixels). The bar
// works on percentages of the laid-out row's duration with a few fixed pixel constants; they
// decide which times a handle can reach, so they are kept exactly. This object holds L and R
// (the bar widget mirrors them) and writes the shared trim values that the preview reads.

#include "core/TrimState.h"
#include "ports/Dialogs.h"
#include "ports/EventLoop.h"
#include "ports/Preview.h"
#include "sources/SourceFileList.h"
#include "sources/SourceFilePorts.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace clavenor {

// The bar's fixed sizes.
inline constexpr int kTrimBarWidth = 260;
inline constexpr int kTrimBarHeight = 19;
inline constexpr int kTrimHandleWidth = 19;
// The middle's width for the given fills; 0 or less when the handles touch or overlap.
constexpr int TrimMiddleWidth(int left, int right) {
    return kTrimBarWidth - 2 * kTrimHandleWidth - left - right;
}

// The widths of the two outer fills.
struct TTrimBarLayout {
    int Left = 1;
    int Right = 1;
    friend bool operator==(const TTrimBarLayout&, const TTrimBarLayout&) = default;
};

// A mouse press on a fill as the bar saw it.
struct TFillClick {
    bool LeftButton = true;
    bool Ctrl = false;
    bool Shift = false;
    bool OtherModifiers = false; // Alt, Meta and the like
};

// The nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t RoundHalfEven(double value);

// Reads hh:mm:ss by position: hours from characters 1 and 2, minutes from 4 and 5, seconds
// from 7 and 8, each pair two decimal digits. Throws EConvertError naming the text when any
// of those six places holds something else.
std::int64_t ReadTimeByPosition(std::string_view text);

class TTrimEditor final : public ITrimSync {
public:
    // None is owned; all outlive the editor. Errors of the bar's own handlers (drags and
    // clicks) go to errors; the list's edits come through the source list's commands, which
    // report their own.
    TTrimEditor(TSourceFileList& list, TTrimState& state, IPreviewPort& preview, IEventPump& events,
                IGeneralErrorDisplay& errors);

    const TTrimBarLayout& Layout() const { return layout_; }
    const TTrimState& State() const { return state_; }
    // Told after every change of L or R, and after the end handle moved (its picture is drawn
    // anew then).
    void SetOnLayoutChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

    // --- ITrimSync ---
    // Stops the preview and lays the bar out for each selected row whose file is not the one
    // in the preview; the last one laid out stays on the bar.
    void SyncSelectedRow() override;
    // Both fills 2 pixels wide (the list was emptied).
    void ResetTrimFills() override;
    // Checks start and end of every selected row against its duration and each other, and
    // sets its cut time. Throws EConvertError (the row and the ones after it stay as they
    // are) when a time text has no digits where they are read; a refused seek is reported
    // after every row was checked.
    void dxTreeSourceFileInfoEdited() override;
    // The focused row, when it is selected, stops being the focused row: the grid then ends
    // the edit, which stores the value and runs dxTreeSourceFileInfoEdited.
    void dxtrlSourceFileStartTimeChange() override;

    // End minus start, in whole seconds, of the row whose path equals path without regard to
    // ASCII case (the last such row); 0 when no row matches. A time text without exactly
    // three fields is not counted.
    std::int64_t GetCutSeconds(const std::string& path) const;

    // --- the bar's handlers ---
    // The start handle was dragged so that the left fill is left pixels wide (kept between 1
    // and what leaves the middle 1 pixel); when the width changed, SetStartTimeAndPlay runs.
    void StartHandleDragged(int left);
    // The same for the end handle and the right fill, then Splitter2Moved.
    void EndHandleDragged(int right);
    // The start handle moved: the selected rows start where it stands; the preview seeks there.
    void SetStartTimeAndPlay();
    // The end handle moved: the selected rows end where it stands; TrimEndMark follows.
    void Splitter2Moved();
    // Clicks on the left fill, the right fill and the middle. A left click moves the handle
    // next to the fill outward by 1 (Ctrl), 10 (Shift) or 5 pixels, while the fill is wider
    // than the step and the middle at least 7 pixels wide.
    void Panel2MouseDown(const TFillClick& click);
    void Panel3MouseDown(const TFillClick& click);
    void Panel4MouseDown(const TFillClick& click);

private:
    static int FillStep(const TFillClick& click);
    void Guarded(const std::function<void()>& handler);
    void Changed();
    void SetLayout(TTrimBarLayout layout);
    void LayOutFor(const TSourceFileRow& row);

    TSourceFileList& list_;
    TTrimState& state_;
    IPreviewPort& preview_;
    IEventPump& events_;
    IGeneralErrorDisplay& errors_;
    TTrimBarLayout layout_;
    std::function<void()> onChanged_;
};

} // namespace clavenor
