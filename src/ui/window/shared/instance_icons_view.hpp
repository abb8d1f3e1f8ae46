// The window's instance icon rasters: each picture decoded once for the
// device-pixel size it is drawn at and kept by (key text, pixel size), and
// the image provider QML shows them through ("image://instance-icons/{n}").
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QVariantMap>

#include "art/art.hpp"

class QQuickImageProvider;

namespace instances {
struct ListedInstance;
}
namespace ports {
struct Port;
}

namespace window {

class InstanceIcons {
public:
    InstanceIcons();

    // A raster as QML draws it: its source and its natural logical size.
    struct Shown {
        QString source;
        double width = 0;
        double height = 0;
    };
    // A built-in mark ("grass", "fabric", "quilt", "forge", "neoforge", "torvane").
    std::optional<Shown> mark(std::string_view name, float size, float scale);
    // An instance's own icon.png; a missing or broken file is remembered.
    std::optional<Shown> own_picture(const std::string& instance, const std::filesystem::path& file, float size,
                                     float scale);
    // A picture chosen in the dialog and not saved yet; stored only when it decodes.
    std::optional<Shown> chosen(const std::string& png, float size, float scale);
    // A raster made off the window's thread (a chosen picture's preview),
    // drawn at its natural size and uploaded once by its image id.
    std::optional<Shown> raster(const art::RenderImage& image, float scale);
    // A block or item texture of the selected game version's prepared files,
    // its top square enlarged without smoothing; none, and nothing kept, while
    // those files are not there, so the textures show once it is prepared. A
    // missing or broken texture is remembered for the window's life.
    std::optional<Shown> texture(std::string_view name, float size, float scale);
    // The folder of the prepared files textures come from, asked at each use.
    std::function<std::optional<std::filesystem::path>()> texture_folder;

    // The built-in mark's PNG as the dialog holds a chosen mark.
    static std::optional<std::string> mark_png(std::string_view name);

    // Every instance's own picture is read again at its next draw.
    void forget_pictures();

    // Made once, handed to the engine, which owns it.
    QQuickImageProvider* make_provider();
    static QVariantMap map_of(const std::optional<Shown>& shown);

    // The rasters by number, shared with the provider.
    struct Store;

private:
    std::optional<Shown> cached(const std::string& key, float size, float scale, bool remember_failure,
                                const std::function<std::optional<QImage>()>& make);
    std::map<std::pair<std::string, std::uint32_t>, std::optional<Shown>> cache_;
    std::shared_ptr<Store> store_;
};

// How a texture icon is drawn: framed as a badge (the picture 8 px smaller), or
// filling the whole box in its rounded corners (the glass side list's form).
enum class TextureForm { Framed, Cornered };

// An instance's icon as the side list draws it: its own picture, else its
// texture or its colour tile, else (no stored icon) the automatic mark of
// what it plays; empty when only the letter badge is left.
QVariantMap instance_look(InstanceIcons& icons, const instances::ListedInstance& entry,
                          const std::vector<ports::Port>& ports, float size, float scale,
                          TextureForm form = TextureForm::Framed);

// A picture for a box of `size` logical px at `scale`: a larger one shrunk
// smoothly to fit, a smaller one (pixel art) enlarged by the largest whole
// factor that fits, never blurred. None when it does not decode within the
// window's limits (4096 px a side, 64 MiB).
std::optional<QImage> rasterize_picture(const QByteArray& bytes, float size, float scale);

}  // namespace window
