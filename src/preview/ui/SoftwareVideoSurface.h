#pragma once
// TSoftwareVideoSurface: the preview's video surface where OpenGL runs on the processor
// (Mesa's llvmpipe, no graphics card). The bound source draws each new picture into memory,
// letterboxed on black, and the widget paints it: only its own pixels are redrawn, where an
// OpenGL surface costs a rasterizer pass of every drawing step.

#include "preview/PlayerBackEnd.h"
#include "preview/ui/VideoSurface.h"

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace clavenor {

class TSoftwareVideoSurface final : public QWidget, public IVideoWindow, public IShownPictures {
public:
    explicit TSoftwareVideoSurface(QWidget* parent);
    ~TSoftwareVideoSurface() override;

    bool DrawsPictures() const override { return true; }
    void AttachSource(IVideoSource* source) override;
    void PictureReady() override;
    void VideoRunning(bool running) override { behaviour_.VideoRunning(running); }

    int PicturesShown() const override { return picturesShown_; }
    QImage ShownPicture() override { return picture_.copy(); }
    void SetOnPictureShown(std::function<void()> onShown) override {
        onShown_ = std::move(onShown);
    }

    TVideoRunningBehaviour& Behaviour() { return behaviour_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Draws the source's current picture (black without one) into picture_ at the widget's
    // size in device pixels.
    void Draw();
    // Draws the ready picture and has it painted.
    void ShowPicture();
    void Shown();

    struct TFree {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    IVideoSource* source_ = nullptr;
    bool rendererMade_ = false;
    std::unique_ptr<unsigned char, TFree> pixels_; // 64-byte aligned rows, as mpv likes them
    QImage picture_;                               // over pixels_
    bool pictureWaiting_ = false;                  // drawn, not yet painted
    int picturesShown_ = 0;
    std::function<void()> onShown_;
    TPictureDueTimer due_{[this] { ShowPicture(); }};
    TVideoRunningBehaviour behaviour_{*this};
};

} // namespace clavenor
