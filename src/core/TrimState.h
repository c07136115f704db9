#pragma once
// The trim editor's shared values. The trim bar writes them; the preview reads them (the
// start to seek to after opening a file, the end mark to pause at). They live for the
// program's run and are never saved.

#include <cstdint>
#include <string>

namespace clavenor {

struct TTrimState {
    // The duration, in seconds, of the row the bar was last laid out for.
    std::int32_t TrimDurationSeconds = 0;
    // The start of the last start-handle move, in seconds, whichever row it was made on.
    std::int32_t TrimStartSeconds = 0;
    // The end of the last end-handle move as hh:mm:ss; empty before the first one.
    std::string TrimEndMark;
    // False until the bar was laid out for a row, and while a layout is computed.
    bool TrimBarReady = false;
};

} // namespace clavenor
