#pragma once
// What the main window decides about its own pictures, without a widget: when the trim
// handles' repaint timer runs.

namespace clavenor {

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
