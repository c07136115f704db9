#pragma once
// TDSVideoWindowEx1: the preview's OpenGL video surface. It draws the bound source's
// pictures (mpv's render API) into its framebuffer, letterboxed on black, and repaints when
// the source has a new picture; while nothing is bound it is black.

#include "preview/PlayerBackEnd.h"
#include "preview/ui/VideoSurface.h"

#include <QOpenGLWidget>

namespace clavenor {

class TDSVideoWindowEx1 final : public QOpenGLWidget, public IVideoWindow, public IShownPictures {
public:
    explicit TDSVideoWindowEx1(QWidget* parent);
    ~TDSVideoWindowEx1() override;

    bool DrawsPictures() const override { return true; }
    void AttachSource(IVideoSource* source) override;
    void PictureReady() override;
    void VideoRunning(bool running) override { behaviour_.VideoRunning(running); }

    int PicturesShown() const override { return picturesShown_; }
    QImage ShownPicture() override { return grabFramebuffer(); }
    void SetOnPictureShown(std::function<void()> onShown) override {
        onShown_ = std::move(onShown);
    }

    TVideoRunningBehaviour& Behaviour() { return behaviour_; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void CreateRenderer();
    void ReleaseRenderer();
    void Swapped();
    // Has the ready picture drawn and shown.
    void ShowPicture();

    IVideoSource* source_ = nullptr;
    bool rendererMade_ = false;
    bool pictureWaiting_ = false; // the source said a picture is ready
    bool pictureDrawn_ = false;   // the last paint drew one
    int picturesShown_ = 0;
    std::function<void()> onShown_;
    TPictureDueTimer due_{[this] { ShowPicture(); }};
    TVideoRunningBehaviour behaviour_{*this};
};

} // namespace clavenor
