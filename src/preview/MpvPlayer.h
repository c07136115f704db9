#pragma once
// The preview's player back end on libmpv. Each activation makes one mpv core (LC_NUMERIC
// set to "C" first, as mpv requires), owned through an RAII handle that ends with
// mpv_terminate_destroy; deactivation releases it. With a video window that draws pictures
// the core uses mpv's render API (vo=libmpv) and the window draws through it, with OpenGL
// or into memory; without one it decodes without showing (vo=null in the tests). mpv's callbacks
// (the wake-up and the render update) only post to the UI thread. The volume is never touched.

#include "preview/PlayerBackEnd.h"
#include "preview/PreviewPorts.h"

#include <memory>
#include <set>
#include <string>

namespace clavenor {

struct TMpvPlayerOptions {
    // mpv's video output when no window draws pictures ("null": decoded, never shown).
    std::string VideoOutput = "null";
    // mpv's audio output; empty: mpv's own choice (the desktop's sound).
    std::string AudioOutput;
    // How long RenderFile waits for mpv to load a file, in ms.
    int RenderTimeoutMs = 5000;
};

class TMpvPlayer final : public IPlayerBackEnd, private IVideoSource {
public:
    // post and ticker are not owned and outlive the player; ticker is the 1000 ms ticker.
    TMpvPlayer(IUiPost& post, ITickTimer& ticker, TMpvPlayerOptions options = {});
    // Deactivates: the bound video window must still exist.
    ~TMpvPlayer() override;
    TMpvPlayer(const TMpvPlayer&) = delete;
    TMpvPlayer& operator=(const TMpvPlayer&) = delete;

    void Activate() override;
    void Deactivate() override;
    bool Active() const override { return engine_ != nullptr; }
    void Clear() override;
    TRenderOutcome RenderFile(const std::string& path) override;
    std::int64_t Duration() const override;
    void Run() override;
    void Pause() override;
    void Stop() override;
    std::int64_t CurrentPosition() const override;
    void SetPosition(std::int64_t position) override;
    void SetTicker(TTicker ticker) override { ticker_ = std::move(ticker); }
    void SetVideoWindow(IVideoWindow* window) override;

    // The tick as the timer gives it (public for the timer's owner; the timer calls it).
    void TimerTick();

    struct TEngine; // one mpv core with its render context (MpvPlayer.cpp)

private:
    // IVideoSource: the bound window draws through these.
    void CreateRenderer(TGetProcAddress getProcAddress, void* context) override;
    void CreateSoftwareRenderer() override;
    void Render(int framebuffer, int width, int height) override;
    void RenderSoftware(void* pixels, int width, int height, std::size_t stride) override;
    std::int64_t MicrosecondsUntilDue() override;
    void ReportSwap() override;
    void ReleaseRenderer() override;

    friend struct TMpvCallbacks;
    // On the UI thread, after mpv's wake-up: handles mpv's pending events.
    void DrainEvents(TEngine& engine);
    // On the UI thread, after mpv's render update: asks the window for a new picture.
    void RenderUpdate(TEngine& engine);
    bool AllTracksDecodable(TEngine& engine);
    void EndRunning();
    void SetPaused(bool paused);

    IUiPost& post_;
    ITickTimer& tickTimer_;
    TMpvPlayerOptions options_;
    TTicker ticker_;
    IVideoWindow* window_ = nullptr;
    std::shared_ptr<TEngine> engine_; // the only owner; callbacks hold weak references
    std::set<std::string> decoders_;  // mpv's decoders by codec, read once
    bool fileLoaded_ = false;
    bool fileFailed_ = false; // the loaded file ended with an error while it played
};

} // namespace clavenor
