/*
 * Decides whether Qt Quick draws in software. The offscreen platform does so at once, a backend
 * named in the environment is left to Qt, and otherwise a short-lived OpenGL context is asked for
 * its renderer's name. `choose_renderer` needs the application object to exist and must run before
 * the first QQuickWindow is made, since Qt takes the graphics API only until then.
 */
#include "window/renderer_choice.hpp"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace window {
namespace {

// The name of the OpenGL renderer a window would get, or nothing when no
// context can be made current.
std::optional<std::string> gl_renderer() {
    QOpenGLContext context;
    if (!context.create()) return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return std::nullopt;
    // glGetString may return null, and its text belongs to the context, so it is copied before the
    // context is released.
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::optional<std::string> renderer = name ? std::optional<std::string>(name) : std::nullopt;
    context.doneCurrent();
    return renderer;
}

}  // namespace

// Matches part of the name in any letter case, so "LLVMpipe (256 bits)" counts. The unsigned char
// matters because std::tolower is undefined for negative values.
bool is_software_rasteriser(std::string_view renderer) {
    std::string lower(renderer);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(software) != std::string::npos) return true;
    return false;
}

void choose_renderer() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return;
    }
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")) return;
    const auto renderer = gl_renderer();
    // No usable context is treated like a software rasteriser.
    if (!renderer || is_software_rasteriser(*renderer)) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// Asks the window itself, so a backend picked through the environment is reported too.
bool software_renderer(QQuickWindow& shown) {
    return shown.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

}  // namespace window
