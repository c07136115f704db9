#pragma once
// The preview player as the source list and the trim bar use it. The preview controller
// (preview/) implements it; until a file is loaded the name is empty and nothing is active.
// Every call happens on the user-interface thread.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace clavenor {

// A seek the player refused; the text says why, for the general error display.
class TPreviewSeekError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The preview's share that the source list needs: stop playback.
class IPreviewStop {
public:
    virtual ~IPreviewStop() = default;
    virtual void PreviewStop() = 0;
};

// What the trim editor needs besides stopping: which file is loaded, whether the player has
// a file open, and moving the position.
class IPreviewPort : public IPreviewStop {
public:
    // The path of the file loaded in the preview; empty when none is.
    virtual std::string PreviewFileName() const = 0;
    // True while a file is open in the player (playing, paused or stopped).
    virtual bool PreviewGraphActive() const = 0;
    // Moves the position to milliseconds from the start. Throws TPreviewSeekError when the
    // player refuses.
    virtual void SeekPreview(std::int64_t milliseconds) = 0;
};

// The stand-in until a player is wired: nothing loaded, nothing to stop or seek.
class TNoPreview final : public IPreviewPort {
public:
    void PreviewStop() override {}
    std::string PreviewFileName() const override { return {}; }
    bool PreviewGraphActive() const override { return false; }
    void SeekPreview(std::int64_t) override {}
};

} // namespace clavenor
