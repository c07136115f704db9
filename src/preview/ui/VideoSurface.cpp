#include "preview/ui/VideoSurface.h"

#include "preview/ui/DSVideoWindowEx1.h"
#include "preview/ui/SoftwareVideoSurface.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <array>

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

QWidget* MakeSoftwareVideoSurface(QWidget* parent) {
    return new TSoftwareVideoSurface(parent);
}

bool IsSoftwareRenderer(std::string_view renderer) {
    static constexpr std::array<std::string_view, 4> names = {"llvmpipe", "softpipe", "swrast",
                                                              "GDI Generic"};
    for (std::string_view name : names)
        if (renderer.find(name) != std::string_view::npos)
            return true;
    return false;
}

namespace {

// OpenGL's renderer name, from a context made for asking; empty when there is no OpenGL.
std::string OpenGlRenderer() {
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return {};
    const auto* name = context.functions()->glGetString(GL_RENDERER);
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    context.doneCurrent();
    return renderer;
}

} // namespace

TVideoSurfaceFactory DefaultVideoSurfaceFactory() {
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        return &MakePlainVideoSurface;
    const std::string renderer = OpenGlRenderer();
    if (renderer.empty() || IsSoftwareRenderer(renderer))
        return &MakeSoftwareVideoSurface;
    return &MakeOpenGlVideoSurface;
}

} // namespace clavenor
