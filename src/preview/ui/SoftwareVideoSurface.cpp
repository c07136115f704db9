/*
 * Has the source draw its pictures into a 64-byte aligned buffer owned by the widget and paints
 * that buffer as a QImage. A ready picture goes through the due timer to ShowPicture, which draws
 * it and marks it waiting; the next paint, or the same call when the widget cannot be seen,
 * reports the swap and counts the picture as shown. Resizes redraw at the new size in device
 * pixels.
 */
#include "preview/ui/SoftwareVideoSurface.h"

#include <QPainter>
#include <cstdio>
#include <cstring>

namespace clavenor {

TSoftwareVideoSurface::TSoftwareVideoSurface(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted from the picture: nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

TSoftwareVideoSurface::~TSoftwareVideoSurface() {
    AttachSource(nullptr);
}

void TSoftwareVideoSurface::AttachSource(IVideoSource* source) {
    if (source == source_)
        return;
    // The old renderer is released through the old source before source_ is replaced.
    if (source_ && rendererMade_)
        source_->ReleaseRenderer();
    rendererMade_ = false;
    source_ = source;
    pictureWaiting_ = false;
    due_.Stop();
    // A failed CreateSoftwareRenderer leaves rendererMade_ false, so Draw fills black and Shown
    // reports no swap.
    if (source_) {
        try {
            source_->CreateSoftwareRenderer();
            rendererMade_ = true;
        } catch (const TPlayerError& error) {
            // The player goes on without pictures; the window stays black.
            std::fprintf(stderr, "clavenor: %s\n", error.what());
        }
    }
    // Draw, then update, repaints at once: black when unbound, the new source's picture otherwise.
    Draw();
    update();
}

void TSoftwareVideoSurface::PictureReady() {
    // Without a renderer the due time is 0, so ShowIn shows at once, as it does for anything under
    // 1000 microseconds.
    due_.ShowIn(source_ && rendererMade_ ? source_->MicrosecondsUntilDue() : 0);
}

void TSoftwareVideoSurface::ShowPicture() {
    Draw();
    pictureWaiting_ = true;
    if (!isVisible() || window()->isMinimized()) {
        // Nothing is painted that cannot be seen, but the player waits for its pictures to be
        // shown: count it as shown all the same.
        Shown();
        return;
    }
    update();
}

void TSoftwareVideoSurface::Draw() {
    const qreal ratio = devicePixelRatioF();
    // At least one pixel each way, so the buffer never has size zero.
    const int width = std::max(1, static_cast<int>(this->width() * ratio));
    const int height = std::max(1, static_cast<int>(this->height() * ratio));
    if (picture_.width() != width || picture_.height() != height) {
        // Rows are rounded up to 64 bytes: a 253-pixel width needs 1012 bytes and gets rows of
        // 1024.
        const std::size_t stride = (static_cast<std::size_t>(width) * 4 + 63) / 64 * 64;
        pixels_.reset(static_cast<unsigned char*>(std::aligned_alloc(64, stride * height)));
        // On a failed allocation picture_ is null and paintEvent fills black; the next Draw tries
        // again, since a null image's size never matches.
        if (!pixels_) {
            picture_ = QImage();
            return;
        }
        picture_ = QImage(pixels_.get(), width, height, static_cast<qsizetype>(stride),
                          QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
    }
    if (source_ && rendererMade_)
        source_->RenderSoftware(pixels_.get(), width, height,
                                static_cast<std::size_t>(picture_.bytesPerLine()));
    else
        picture_.fill(Qt::black);
}

void TSoftwareVideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(QPoint(0, 0), picture_);
    // Only a paint after ShowPicture counts as shown; paints after resizes or exposures do not.
    if (pictureWaiting_)
        Shown();
}

void TSoftwareVideoSurface::resizeEvent(QResizeEvent*) {
    Draw();
}

void TSoftwareVideoSurface::Shown() {
    pictureWaiting_ = false;
    if (source_ && rendererMade_)
        source_->ReportSwap();
    ++picturesShown_;
    if (onShown_)
        onShown_();
}

} // namespace clavenor
