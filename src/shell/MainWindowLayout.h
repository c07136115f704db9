#pragma once
// What the main window decides about its own pictures and texts, without a widget: where a
// label in front of its box goes, when a text needs its whole self in a tooltip, and when
// the trim handles' repaint timer runs. Sizes are pixels.

namespace clavenor {

// The left edge of a label that stands in front of a box at boxLeft: its design place when
// the text ends at least gap pixels before the box; otherwise moved left until it does,
// but never further left than leftLimit (a longer text then runs up to the box, still
// whole).
int LabelLeft(int designLeft, int textWidth, int boxLeft, int gap, int leftLimit);

// Whether a label of textWidth can stand whole in front of its box (see LabelLeft); when it
// cannot, the window draws it a size smaller.
inline bool LabelFits(int textWidth, int boxLeft, int gap, int leftLimit) {
    return leftLimit + textWidth + gap <= boxLeft;
}

// A text of textWidth shown in shownWidth is cut: the tooltip shows it whole.
inline bool TextIsCut(int textWidth, int shownWidth) {
    return textWidth > shownWidth;
}

// tmrPaintSP only has work while a trim handle is held or the trim bar changes size: then
// the handles move and must be drawn at their new places. Otherwise the timer stands still,
// so an idle window is not woken up for nothing.
class TTrimPaintTicks {
public:
    // A handle was pressed: tick until it is released.
    void HandlePressed() { Held = true; }
    void HandleReleased() { Held = false; }
    // The bar was resized: tick until the handles stand still.
    void BarResized() { Resized = true; }
    // Whether the timer should run now (start it when it stands still).
    bool Wanted() const { return Held || Resized; }
    // After a tick in which handlesMoved said whether a handle was drawn at a new place:
    // whether the timer keeps running. One quiet tick after the last move ends a resize,
    // so the last place is drawn.
    bool AfterTick(bool handlesMoved) {
        if (!handlesMoved)
            Resized = false;
        return Wanted();
    }

private:
    bool Held = false;
    bool Resized = false;
};

} // namespace clavenor
