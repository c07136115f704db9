#pragma once
// The preview's video window DSVideoWindowEx1, 253 x 152 and black, made by a factory: the
// OpenGL surface that draws the player's pictures (TDSVideoWindowEx1), or, where OpenGL
// cannot run (the offscreen platform of the UI tests), a plain black surface on which the
// player decodes without showing. Both hide the cursor over a running video and hold off
// the screen saver while it runs.

#include "preview/PlayerBackEnd.h"
#include "preview/ui/CursorHider.h"
#include "preview/ui/ScreenSaverInhibitor.h"

#include <QFrame>
#include <functional>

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

// A black surface that shows no pictures.
class TPlainVideoSurface final : public QFrame, public IVideoWindow {
public:
    explicit TPlainVideoSurface(QWidget* parent);
    bool DrawsPictures() const override { return false; }
    void AttachSource(IGlVideoSource*) override {}
    void PictureReady() override {}
    void VideoRunning(bool running) override { behaviour_.VideoRunning(running); }
    TVideoRunningBehaviour& Behaviour() { return behaviour_; }

private:
    TVideoRunningBehaviour behaviour_{*this};
};

// The factories: the plain surface, the OpenGL surface, and the default, which takes the
// OpenGL surface unless the platform is one without OpenGL ("offscreen", "minimal").
QWidget* MakePlainVideoSurface(QWidget* parent);
QWidget* MakeOpenGlVideoSurface(QWidget* parent);
TVideoSurfaceFactory DefaultVideoSurfaceFactory();

} // namespace clavenor
