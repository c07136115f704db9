#include "preview/ui/VideoSurface.h"

#include "preview/ui/DSVideoWindowEx1.h"

#include <QGuiApplication>

namespace clavenor {

TPlainVideoSurface::TPlainVideoSurface(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

QWidget* MakePlainVideoSurface(QWidget* parent) {
    return new TPlainVideoSurface(parent);
}

QWidget* MakeOpenGlVideoSurface(QWidget* parent) {
    return new TDSVideoWindowEx1(parent);
}

TVideoSurfaceFactory DefaultVideoSurfaceFactory() {
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        return &MakePlainVideoSurface;
    return &MakeOpenGlVideoSurface;
}

} // namespace clavenor
