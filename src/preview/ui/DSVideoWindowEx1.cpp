#include "preview/ui/DSVideoWindowEx1.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cstdio>

namespace clavenor {

namespace {

void* GetProcAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

TDSVideoWindowEx1::TDSVideoWindowEx1(QWidget* parent) : QOpenGLWidget(parent) {
    // A window of its own: each new picture then redraws and presents only these 253 x 152
    // pixels, not the whole main window around them. Without a graphics card (Mesa's
    // llvmpipe) that halves the processor time a playing clip takes.
    // The widgets around it stay without windows of their own.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setAttribute(Qt::WA_NativeWindow);
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] { Swapped(); });
}

TDSVideoWindowEx1::~TDSVideoWindowEx1() {
    AttachSource(nullptr);
}

void TDSVideoWindowEx1::AttachSource(IVideoSource* source) {
    if (source == source_)
        return;
    ReleaseRenderer();
    source_ = source;
    pictureWaiting_ = false;
    due_.Stop();
    CreateRenderer();
    update();
}

void TDSVideoWindowEx1::initializeGL() {
    // The context goes with the widget's top-level window (a new one after reparenting).
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            &TDSVideoWindowEx1::ReleaseRenderer, Qt::UniqueConnection);
    CreateRenderer();
}

void TDSVideoWindowEx1::CreateRenderer() {
    if (!source_ || rendererMade_ || !isValid())
        return;
    makeCurrent();
    try {
        source_->CreateRenderer(&GetProcAddress, nullptr);
        rendererMade_ = true;
    } catch (const TPlayerError& error) {
        // The player goes on without pictures; the window stays black.
        std::fprintf(stderr, "clavenor: %s\n", error.what());
    }
    doneCurrent();
}

void TDSVideoWindowEx1::ReleaseRenderer() {
    if (!source_ || !rendererMade_)
        return;
    const bool current = isValid();
    if (current)
        makeCurrent();
    source_->ReleaseRenderer();
    rendererMade_ = false;
    if (current)
        doneCurrent();
}

void TDSVideoWindowEx1::paintGL() {
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    pictureDrawn_ = false;
    if (!source_ || !rendererMade_)
        return;
    const qreal ratio = devicePixelRatioF();
    source_->Render(static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * ratio),
                    static_cast<int>(height() * ratio));
    pictureDrawn_ = pictureWaiting_;
    pictureWaiting_ = false;
}

void TDSVideoWindowEx1::PictureReady() {
    due_.ShowIn(source_ && rendererMade_ ? source_->MicrosecondsUntilDue() : 0);
}

void TDSVideoWindowEx1::ShowPicture() {
    pictureWaiting_ = true;
    if (isValid() && (!isVisible() || window()->isMinimized())) {
        // Qt paints nothing it cannot show, but the player waits for its pictures to be
        // drawn: draw them all the same.
        makeCurrent();
        paintGL();
        context()->swapBuffers(context()->surface());
        doneCurrent();
        Swapped();
        return;
    }
    update();
}

void TDSVideoWindowEx1::Swapped() {
    if (source_ && rendererMade_)
        source_->ReportSwap();
    if (pictureDrawn_) {
        pictureDrawn_ = false;
        ++picturesShown_;
        if (onShown_)
            onShown_();
    }
}

} // namespace clavenor
