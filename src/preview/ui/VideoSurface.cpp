/*
 * Makes the three video surfaces and picks the default by what the platform and machine offer. The
 * checks go from cheapest to dearest: the platform name, then the graphics device nodes and
 * LIBGL_ALWAYS_SOFTWARE, and only then a throwaway OpenGL context whose renderer name is tested.
 */
#include "preview/ui/VideoSurface.h"

#include "preview/ui/DSVideoWindowEx1.h"
#include "preview/ui/SoftwareVideoSurface.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

namespace clavenor {

TPlainVideoSurface::TPlainVideoSurface(QWidget* parent) : QFrame(parent) {
    // Background filling with a black Window colour paints the frame black without a paint
    // handler.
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

// A graphics card's device node: a DRM device or NVIDIA's own. Without one, OpenGL can only
// run on the processor, and asking it (loading the driver) would cost the start-up time.
bool GraphicsCardPresent() {
    std::error_code error;
    // With the error_code overload, a missing /dev/dri gives an empty range and the loop just
    // ends.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD"))
            return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

// OpenGL's renderer name, from a context made for asking; empty when there is no OpenGL.
std::string OpenGlRenderer() {
    QOpenGLContext context;
    // Any failure gives the empty name, which the caller treats as software.
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    // The offscreen surface takes the context's format so that makeCurrent can bind the two.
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
    // Any nonzero LIBGL_ALWAYS_SOFTWARE forces software; an unset or non-numeric value reads as 0.
    if (!GraphicsCardPresent() || qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") != 0)
        return &MakeSoftwareVideoSurface;
    const std::string renderer = OpenGlRenderer();
    if (renderer.empty() || IsSoftwareRenderer(renderer))
        return &MakeSoftwareVideoSurface;
    return &MakeOpenGlVideoSurface;
}

} // namespace clavenor
