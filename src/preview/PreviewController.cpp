#include "preview/PreviewController.h"

#include <cstdio>
#include <exception>

namespace clavenor {

namespace {

// Back end times: milliseconds and 100-nanosecond units.
constexpr std::int64_t kUnitsPerMillisecond = 10000;
constexpr std::int64_t kUnitsPerSecond = 10000000;

} // namespace

std::string PositionText(std::int64_t seconds) {
    char text[64];
    std::snprintf(
        text, sizeof text, "%2.2lld:%2.2lld:%2.2lld", static_cast<long long>(seconds / 3600),
        static_cast<long long>((seconds % 3600) / 60), static_cast<long long>(seconds % 60));
    return text;
}

TPreviewController::TPreviewController(IPlayerBackEnd& player, const TTrimState& trim,
                                       const ISelectedSourcePaths& selection, IPreviewView& view,
                                       IEventPump& events, const TAppFunc& log)
    : player_(player), trim_(trim), selection_(selection), view_(view), events_(events), log_(log) {
    player_.SetTicker(
        [this](std::uint32_t currentMs, std::uint32_t durationMs) { Tick(currentMs, durationMs); });
}

TPreviewController::~TPreviewController() {
    player_.SetTicker(nullptr);
}

bool TPreviewController::PreviewGraphActive() const {
    return player_.Active();
}

void TPreviewController::PreviewPlay() {
    if (!player_.Active())
        return;
    try {
        player_.Run();
        previewPlaying_ = true;
        view_.ShowLogo(false);
    } catch (const std::exception&) {
        view_.ShowLogo(true);
    }
}

void TPreviewController::PreviewPause() {
    if (!player_.Active())
        return;
    try {
        player_.Pause();
        previewPlaying_ = false;
        view_.ShowLogo(false);
    } catch (const std::exception&) {
        view_.ShowLogo(true);
    }
}

void TPreviewController::PreviewStop() {
    if (!player_.Active())
        return;
    try {
        player_.Stop();
        player_.Deactivate();
        player_.Clear();
        previewFileName_.clear();
        view_.ShowPosition(PositionText(0));
        previewPlaying_ = false;
        view_.ShowLogo(true);
        view_.SetTrackBarPosition(0);
        view_.SetProgressBarPosition(0);
    } catch (const std::exception&) {
        view_.ShowLogo(true);
        view_.SetProgressBarPosition(0);
    }
}

void TPreviewController::PreviewOpenAndPlay(const std::string& path) {
    try {
        player_.Deactivate();
        player_.Clear();
    } catch (const std::exception&) {
        return; // ends without a message
    }
    bool rendered = false;
    try {
        player_.Activate();
        rendered = player_.RenderFile(path) == TRenderOutcome::Complete;
    } catch (const std::exception&) {
        rendered = false;
    }
    if (!rendered) {
        // The player stays active but holds nothing; the state and the logo stay as they
        // were. Cleared before the log line, so that a log that cannot be written (its error
        // goes on to the general error display) leaves no half-loaded file behind.
        try {
            player_.Clear();
        } catch (const std::exception&) {
        }
        previewFileName_.clear(); // the file an earlier opening loaded is gone too
        log_.WriteLog(kPlayingVideoError);
        return;
    }
    previewFileName_ = path;
    try {
        PreviewPause(); // makes the player ready before it runs
        PreviewPlay();
        events_.Pause(10);
        // A file opens at its start: a seek to 0 would only hold up the first picture.
        if (trim_.TrimBarReady && trim_.TrimStartSeconds > 0)
            SeekPreview(static_cast<std::int64_t>(trim_.TrimStartSeconds) * 1000);
        previewPlaying_ = true;
        view_.ShowLogo(false);
    } catch (const std::exception&) {
        view_.ShowLogo(true);
    }
}

void TPreviewController::SeekPreview(std::int64_t milliseconds) {
    try {
        player_.SetPosition(milliseconds * kUnitsPerMillisecond);
    } catch (const std::exception& error) {
        throw TPreviewSeekError("The preview could not move to " +
                                PositionText(milliseconds / 1000) + ": " + error.what());
    }
}

void TPreviewController::btnPlayClick() {
    if (!previewFileName_.empty()) {
        if (!previewPlaying_)
            PreviewPlay(); // resumes
        return;
    }
    // Each opening replaces the one before: the last selected row stays playing.
    for (const std::string& path : selection_.SelectedSourceFileNames())
        PreviewOpenAndPlay(path);
}

void TPreviewController::btnPauseClick() {
    if (!previewFileName_.empty() && previewPlaying_)
        PreviewPause();
}

void TPreviewController::btnStopClick() {
    PreviewStop();
}

void TPreviewController::Tick(std::uint32_t currentMs, std::uint32_t durationMs) {
    // What the track bar bound to the player does on each tick, then its handler.
    view_.SetTrackBar(0, durationMs / 1000, currentMs / 1000);
    dstrckbrMainformTimer(currentMs, durationMs);
}

void TPreviewController::dstrckbrMainformTimer(std::uint32_t currentMs, std::uint32_t durationMs) {
    view_.SetProgressBar(0, durationMs / 1000, currentMs / 1000);
    const std::int64_t seconds = player_.CurrentPosition() / kUnitsPerSecond;
    const std::string shown = PositionText(seconds);
    view_.ShowPosition(shown);
    if (shown == trim_.TrimEndMark) {
        // Halts at the end time and rewinds to the beginning of the file.
        SeekPreview(0);
        PreviewPause();
    }
    if (currentMs >= durationMs) {
        // The end of the file: rewinds, stops and unloads.
        SeekPreview(0);
        PreviewStop();
    }
}

void TPreviewController::ReleasePlayer() {
    player_.Deactivate();
    player_.Clear();
}

} // namespace clavenor
