#include "window/start/renderer_choice.hpp"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QThreadPool>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <string>

#include "platform/environment.hpp"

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
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::optional<std::string> renderer = name ? std::optional<std::string>(name) : std::nullopt;
    context.doneCurrent();
    return renderer;
}

// Mesa's own switches to its software rasterisers answer without loading a
// driver, which costs the start 60 ms or more.
bool mesa_asked_for_software() {
    std::string always = platform::env::bytes("LIBGL_ALWAYS_SOFTWARE").value_or("");
    std::ranges::transform(always, always.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (always == "1" || always == "true" || always == "yes") return true;
    const auto driver = platform::env::bytes("GALLIUM_DRIVER");
    return driver == "llvmpipe" || driver == "softpipe";
}

// Without a GPU's device node (DRM, NVIDIA's, WSL's) a driver can only
// rasterise in software, so the answer is known without loading one (tens of
// MiB and ms). A context the X server draws (LIBGL_ALWAYS_INDIRECT) may still
// be a GPU's: that one is asked.
bool no_gpu_device() {
    if (platform::env::bytes("LIBGL_ALWAYS_INDIRECT")) return false;
    std::error_code ec;
    for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0", "/dev/dxg"})
        if (std::filesystem::exists(node, ec) || ec) return false;
    return true;
}

}  // namespace

bool is_software_rasteriser(std::string_view renderer) {
    std::string lower(renderer);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(software) != std::string::npos) return true;
    return false;
}

void choose_renderer() {
    bool software = QGuiApplication::platformName() == QLatin1String("offscreen");
    const auto quick_backend = platform::env::bytes("QT_QUICK_BACKEND");
    if (!software && !quick_backend && !platform::env::bytes("QSG_RHI_BACKEND")) {
        software = mesa_asked_for_software() || no_gpu_device();
        if (!software) {
            const auto renderer = gl_renderer();
            software = !renderer || is_software_rasteriser(*renderer);
        }
    }
    if (software) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Qt's raster painting splits each large fill over its global thread pool,
    // 64 lines to a thread. A window repainted for every animation frame pays
    // more CPU for handing those pieces to every core than the split saves: with
    // two threads its frames take about a third less.
    if (software || quick_backend == "software")
        QThreadPool::globalInstance()->setMaxThreadCount(2);
}

bool software_renderer(QQuickWindow& shown) {
    return shown.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

}  // namespace window
