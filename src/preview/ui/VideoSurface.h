#pragma once
// The preview's video window DSVideoWindowEx1, 253 x 152 and black, made by a factory: the
// OpenGL surface that draws the player's pictures (TDSVideoWindowEx1) where a graphics card
// draws OpenGL; the surface that has them drawn into memory (TSoftwareVideoSurface) where
// OpenGL runs on the processor or not at all; or, on the offscreen platform of the UI
// tests, a plain black surface on which the player decodes without showing. All hide the
// cursor over a running video and hold off the screen saver while it runs.

#include "preview/PlayerBackEnd.h"
#include "preview/ui/CursorHider.h"
#include "preview/ui/ScreenSaverInhibitor.h"

#include <QFrame>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

namespace clavenor {

// Makes the video surface as a child of parent; the surface is also an IVideoWindow.
using TVideoSurfaceFactory = std::function<QWidget*(QWidget* parent)>;

// What both surfaces do while the video runs: the cursor and the screen saver.
class TVideoRunningBehaviour {
public:
    explicit TVideoRunningBehaviour(QWidget& video) : cursor_(video) {}
    void VideoRunning(bool running) {
        cursor_.SetActive(running);
        screenSaver_.Hold(running);
    }
    TCursorHider& Cursor() { return cursor_; }
    TScreenSaverInhibitor& ScreenSaver() { return screenSaver_; }

private:
    TCursorHider cursor_;
    TScreenSaverInhibitor screenSaver_;
};

// Shows a ready picture when it is due: at once when it is due now, else from a precise timer,
// so that no drawing call sleeps on the UI thread. A newer picture replaces one still waiting.
class TPictureDueTimer {
public:
    explicit TPictureDueTimer(std::function<void()> show) : show_(std::move(show)) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { show_(); });
    }
    void ShowIn(std::int64_t microseconds) {
        if (microseconds < 1000) {
            timer_.stop();
            show_();
            return;
        }
        timer_.start(static_cast<int>(std::min<std::int64_t>(microseconds / 1000, 1000)));
    }
    void Stop() { timer_.stop(); }

private:
    std::function<void()> show_;
    QTimer timer_;
};

// What a surface that draws pictures tells of them, for the tests and the measurements.
class IShownPictures {
public:
    virtual ~IShownPictures() = default;
    // Pictures of the source shown so far.
    virtual int PicturesShown() const = 0;
    // What the surface shows now, at its size in pixels.
    virtual QImage ShownPicture() = 0;
    // Called each time a picture of the source has reached the screen.
    virtual void SetOnPictureShown(std::function<void()> onShown) = 0;
};

// A black surface that shows no pictures.
class TPlainVideoSurface final : public QFrame, public IVideoWindow {
public:
    explicit TPlainVideoSurface(QWidget* parent);
    bool DrawsPictures() const override { return false; }
    void AttachSource(IVideoSource*) override {}
    void PictureReady() override {}
    void VideoRunning(bool running) override { behaviour_.VideoRunning(running); }
    TVideoRunningBehaviour& Behaviour() { return behaviour_; }

private:
    TVideoRunningBehaviour behaviour_{*this};
};

// The factories: the plain surface, the OpenGL surface, the software surface, and the
// default: the plain surface on a platform without windows ("offscreen", "minimal"), the
// OpenGL surface where a graphics card draws OpenGL, else the software surface (without a
// graphics card's device, OpenGL is not even asked).
QWidget* MakePlainVideoSurface(QWidget* parent);
QWidget* MakeOpenGlVideoSurface(QWidget* parent);
QWidget* MakeSoftwareVideoSurface(QWidget* parent);
TVideoSurfaceFactory DefaultVideoSurfaceFactory();

// True when renderer, OpenGL's GL_RENDERER text, names a rasterizer that runs on the
// processor (Mesa's llvmpipe, softpipe and swrast, Microsoft's GDI renderer).
bool IsSoftwareRenderer(std::string_view renderer);

} // namespace clavenor
