#pragma once
// TDSVideoWindowEx1: the preview's OpenGL video surface. It draws the bound source's
// pictures (mpv's render API) into its framebuffer, letterboxed on black, and repaints when
// the source has a new picture; while nothing is bound it is black.

#include "preview/PlayerBackEnd.h"
#include "preview/ui/VideoSurface.h"

#include <QOpenGLWidget>

namespace clavenor {

class TDSVideoWindowEx1 final : public QOpenGLWidget, public IVideoWindow {
    Q_OBJECT
public:
    explicit TDSVideoWindowEx1(QWidget* parent);
    ~TDSVideoWindowEx1() override;

    bool DrawsPictures() const override { return true; }
    void AttachSource(IGlVideoSource* source) override;
    void PictureReady() override;
    void VideoRunning(bool running) override { behaviour_.VideoRunning(running); }

    TVideoRunningBehaviour& Behaviour() { return behaviour_; }
    // Pictures of the source drawn and shown so far.
    int PicturesShown() const { return picturesShown_; }

signals:
    // A picture of the source has reached the screen.
    void PictureShown();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void CreateRenderer();
    void ReleaseRenderer();
    void Swapped();

    IGlVideoSource* source_ = nullptr;
    bool rendererMade_ = false;
    bool pictureWaiting_ = false; // the source said a picture is ready
    bool pictureDrawn_ = false;   // the last paint drew one
    int picturesShown_ = 0;
    TVideoRunningBehaviour behaviour_{*this};
};

} // namespace clavenor
