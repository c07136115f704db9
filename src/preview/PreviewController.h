#pragma once
// The preview player: plays the selected source file in the main window's video
// area, starting at the trim start, pausing at the trim end mark and stopping at the end of
// the file, with the position shown as hh:mm:ss. It drives a player back end and reads the
// trim editor's values; the source list and the trim editor reach it through IPreviewPort.
// Everything runs on the user-interface thread.

#include "core/TrimState.h"
#include "foundation/Log.h"
#include "ports/EventLoop.h"
#include "ports/Preview.h"
#include "preview/PlayerBackEnd.h"
#include "preview/PreviewPorts.h"

#include <cstdint>
#include <string>

namespace clavenor {

// "%2.2d:%2.2d:%2.2d" of the hours, minutes and seconds of seconds (hours not limited).
std::string PositionText(std::int64_t seconds);

// The log line of a file that cannot be previewed.
inline constexpr const char* kPlayingVideoError = "Playing Video error.";

class TPreviewController final : public IPreviewPort {
public:
    // None is owned; all outlive the controller. The controller becomes the player's ticker.
    TPreviewController(IPlayerBackEnd& player, const TTrimState& trim,
                       const ISelectedSourcePaths& selection, IPreviewView& view,
                       IEventPump& events, const TAppFunc& log);
    ~TPreviewController() override;
    TPreviewController(const TPreviewController&) = delete;
    TPreviewController& operator=(const TPreviewController&) = delete;

    // --- IPreviewPort ---
    void PreviewStop() override;
    std::string PreviewFileName() const override { return previewFileName_; }
    bool PreviewGraphActive() const override;
    // Moves the position to milliseconds; throws TPreviewSeekError when the player refuses.
    void SeekPreview(std::int64_t milliseconds) override;

    // --- operations ---
    void PreviewPlay();
    void PreviewPause();
    // Loads path and plays it from the trim start; a file that cannot be played, or only in
    // part, is logged ("Playing Video error.") and leaves the preview empty.
    void PreviewOpenAndPlay(const std::string& path);
    bool PreviewPlaying() const { return previewPlaying_; }

    // --- handlers ---
    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    // The ticker, every second while the player runs: the position display, the end mark
    // and the end of the file. currentMs and durationMs come from the player.
    void dstrckbrMainformTimer(std::uint32_t currentMs, std::uint32_t durationMs);
    // The main window's close: deactivates the player, then clears it.
    void ReleasePlayer();

private:
    void Tick(std::uint32_t currentMs, std::uint32_t durationMs);

    IPlayerBackEnd& player_;
    const TTrimState& trim_;
    const ISelectedSourcePaths& selection_;
    IPreviewView& view_;
    IEventPump& events_;
    const TAppFunc& log_;
    std::string previewFileName_;
    bool previewPlaying_ = false;
};

} // namespace clavenor
