/*
 * Turns icon pictures from built-in resources, instance folders, memory and game textures into
 * rasters that QML loads by number. A request goes through cached(), which looks up the key and
 * pixel size; on a miss it decodes the picture, puts it in the store and hands back an image
 * source with its logical size. The provider made here shares that store and finds the raster
 * again when the engine asks, possibly on another thread. The store is locked for this; the cache
 * is not, so it belongs to one thread. instance_look() chooses which picture an instance shows.
 */
#include "window/shared/instance_icons_view.hpp"

#include <algorithm>
#include <functional>
#include <mutex>
#include <unordered_map>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QQuickImageProvider>

#include "blocks/blocks.hpp"
#include "instance_icons/instance_icons.hpp"
#include "page_handlers/page_state.hpp"
#include "ports/folders.hpp"

namespace window {

// The rasters by number, read by the provider on whichever thread the
// engine loads images on.
struct InstanceIcons::Store {
    std::mutex mutex;
    std::unordered_map<std::uint64_t, QImage> images;
    // Numbers start at 1 and are not used again after a drop, so 0, which a failed toULongLong
    // gives, matches no raster.
    std::uint64_t next = 1;

    std::uint64_t add(QImage image) {
        std::lock_guard lock(mutex);
        images.emplace(next, std::move(image));
        return next++;
    }
    // The copy is made under the lock. QImage shares its pixels, so this is cheap, and the
    // caller's image stays valid if drop() runs right after.
    QImage get(std::uint64_t id) {
        std::lock_guard lock(mutex);
        auto found = images.find(id);
        return found == images.end() ? QImage() : found->second;
    }
    void drop(std::uint64_t id) {
        std::lock_guard lock(mutex);
        images.erase(id);
    }
};

namespace {

class Provider final : public QQuickImageProvider {
public:
    explicit Provider(std::shared_ptr<InstanceIcons::Store> store)
        : QQuickImageProvider(QQuickImageProvider::Image), store_(std::move(store)) {}
    // The size QML asks for is ignored, since a raster is already made for its pixel size. An id
    // that is not a number, or one already dropped, gives a null image, which QML treats as a
    // failed load.
    QImage requestImage(const QString& id, QSize* size, const QSize&) override {
        bool ok = false;
        // Only the part before the first slash counts: "7" and "7/x" both mean raster 7.
        const auto number = id.section(QLatin1Char('/'), 0, 0).toULongLong(&ok);
        QImage image = ok ? store_->get(number) : QImage();
        if (size) *size = image.size();
        return image;
    }

private:
    std::shared_ptr<InstanceIcons::Store> store_;
};

std::optional<QByteArray> resource(std::string_view name) {
    QFile file(QStringLiteral(":/marks/%1.png").arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace

// Shrinking comes before enlarging, and the factor is worked out from the shrunk size. With a
// target of 64, a 128 x 32 picture becomes 64 x 16 first, while a 16 x 16 one goes straight to the
// whole-factor step.
std::optional<QImage> rasterize_picture(const QByteArray& bytes, float size, float scale) {
    const auto target = instance_icons::raster_target(size, scale);
    // QBuffer takes a pointer to a non-const array and does not own it. This copy shares the bytes
    // and is declared first, so it outlives the buffer and the reader.
    QByteArray held = bytes;
    QBuffer buffer(&held);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(64);
    // Taken from the header before pixels are decoded, so an oversized picture is refused early. A
    // format that does not state its size gives -1 x -1 and passes here, which is why the decoded
    // image is measured again.
    const QSize stated = reader.size();
    if (stated.width() > 4096 || stated.height() > 4096) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || image.width() > 4096 || image.height() > 4096) return std::nullopt;
    if (std::uint32_t(image.width()) > target || std::uint32_t(image.height()) > target)
        image = image.scaled(int(target), int(target), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto factor = instance_icons::pixel_art_factor(target, std::uint32_t(image.width()), std::uint32_t(image.height()));
    // Nearest-neighbour scaling keeps the pixel edges hard: a factor of 3 turns 16 x 16 into 48 x
    // 48.
    if (factor > 1)
        image = image.scaled(image.width() * int(factor), image.height() * int(factor), Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    return image;
}

InstanceIcons::InstanceIcons() : store_(std::make_shared<Store>()) {}

// The provider holds its own share of the store, so rasters stay readable for as long as the
// engine keeps it, even after this object is gone. It has to be registered as "instance-icons",
// the name used in the sources cached() builds.
QQuickImageProvider* InstanceIcons::make_provider() { return new Provider(store_); }

std::optional<InstanceIcons::Shown> InstanceIcons::cached(const std::string& key, float size, float scale,
                                                         bool remember_failure,
                                                         const std::function<std::optional<QImage>()>& make) {
    // The pixel size is part of the key, so one picture drawn at two pixel sizes is decoded twice
    // and kept as two rasters.
    const std::pair<std::string, std::uint32_t> at{key, instance_icons::cache_pixel_size(size, scale)};
    if (auto found = cache_.find(at); found != cache_.end()) return found->second;
    auto image = make();
    if (!image && !remember_failure) return std::nullopt;
    std::optional<Shown> shown;
    if (image) {
        // Device pixels back to logical ones: a 64 px raster at scale 2 is drawn 32 wide.
        const double w = image->width() / double(scale), h = image->height() / double(scale);
        shown = Shown{QStringLiteral("image://instance-icons/%1").arg(store_->add(std::move(*image))), w, h};
    }
    // An empty result gets this far only with remember_failure set. Once stored, later calls
    // return it without running make again.
    cache_.emplace(at, shown);
    return shown;
}

std::optional<InstanceIcons::Shown> InstanceIcons::mark(std::string_view name, float size, float scale) {
    return cached("mark:" + std::string(name), size, scale, false, [&]() -> std::optional<QImage> {
        auto bytes = resource(name);
        return bytes ? rasterize_picture(*bytes, size, scale) : std::nullopt;
    });
}

std::optional<InstanceIcons::Shown> InstanceIcons::own_picture(const std::string& instance,
                                                              const std::filesystem::path& file, float size,
                                                              float scale) {
    // The key holds the instance id and not the file's path or time, so a changed icon.png shows
    // only after forget_pictures().
    return cached("picture:" + instance, size, scale, true, [&]() -> std::optional<QImage> {
        QFile opened(QString::fromStdString(file.string()));
        if (!opened.open(QIODevice::ReadOnly)) return std::nullopt;
        return rasterize_picture(opened.readAll(), size, scale);
    });
}

std::optional<InstanceIcons::Shown> InstanceIcons::chosen(const std::string& png, float size, float scale) {
    if (png.empty()) return std::nullopt;
    return cached(instance_icons::chosen_key(png), size, scale, false, [&] {
        return rasterize_picture(QByteArray(png.data(), static_cast<qsizetype>(png.size())), size, scale);
    });
}

std::optional<InstanceIcons::Shown> InstanceIcons::raster(const art::RenderImage& image, float scale) {
    // QImage below trusts the stated size and would read past a shorter buffer. A 2 x 2 image must
    // bring exactly 16 bytes.
    if (image.width == 0 || image.height == 0 || image.bgra.size() != std::size_t{image.width} * image.height * 4)
        return std::nullopt;
    return cached("raster:" + std::to_string(image.id), 1, scale, false, [&] {
        // This QImage only wraps the caller's pixels, so the copy() is what lets the stored raster
        // outlive them.
        const QImage shared(image.bgra.data(), int(image.width), int(image.height), int(image.width) * 4,
                            QImage::Format_ARGB32_Premultiplied);
        return std::optional<QImage>(shared.copy());
    });
}

std::optional<InstanceIcons::Shown> InstanceIcons::texture(std::string_view name, float size, float scale) {
    // Asked before the cache is looked at, so even a texture already cached is withheld while
    // there is no folder.
    const auto folder = texture_folder ? texture_folder() : std::nullopt;
    if (!folder) return std::nullopt;
    return cached(std::string(name), size, scale, true, [&]() -> std::optional<QImage> {
        const auto textures = *folder / "assets/minecraft/textures";
        const std::string file = std::string(name) + ".png";
        auto path = textures / "block" / file;
        if (!std::filesystem::exists(path)) path = textures / "item" / file;
        QImageReader reader(QString::fromStdString(path.string()));
        reader.setAllocationLimit(64);
        const QSize stated = reader.size();
        if (stated.width() > 4096 || stated.height() > 4096) return std::nullopt;
        QImage image = reader.read();
        if (image.isNull()) return std::nullopt;
        // An animated texture stands its frames one under the other: the first.
        const int side = std::min(image.width(), image.height());
        // A 16 x 512 strip is cut to its top 16 x 16.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(0, 0, side, side);
        const auto target = static_cast<int>(instance_icons::raster_target(size, scale));
        return image.scaled(target, target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    });
}

std::optional<std::string> InstanceIcons::mark_png(std::string_view name) {
    auto bytes = resource(name);
    if (!bytes) return std::nullopt;
    // The marks are stored within 128 x 128 already; only a picture that
    // decodes is taken.
    if (QImage::fromData(*bytes).isNull()) return std::nullopt;
    return bytes->toStdString();
}

// Remembered failures go too, so an icon.png added since is found. A picture read again gets a new
// number and so a new source, which keeps QML from reusing the old image it cached under the old
// one.
void InstanceIcons::forget_pictures() {
    for (auto at = cache_.begin(); at != cache_.end();) {
        if (!at->first.first.starts_with("picture:")) {
            ++at;
            continue;
        }
        if (at->second) store_->drop(at->second->source.section(QLatin1Char('/'), -1).toULongLong());
        at = cache_.erase(at);
    }
}

QVariantMap InstanceIcons::map_of(const std::optional<Shown>& shown) {
    if (!shown) return {};
    return {{"source", shown->source}, {"width", shown->width}, {"height", shown->height}};
}

QVariantMap instance_look(InstanceIcons& icons, const instances::ListedInstance& entry,
                          const std::vector<ports::Port>& ports, float size, float scale, TextureForm form) {
    if (auto own = icons.own_picture(entry.id, entry.folder / "icon.png", size, scale))
        return InstanceIcons::map_of(own);
    // A stored icon settles the matter: if its texture cannot be drawn the map comes back empty,
    // and the automatic marks below are not tried.
    if (entry.icon) {
        // The colour is padded to six hex digits, so 0xff becomes "#0000ff".
        if (entry.icon->kind == instances::InstanceIcon::Kind::Colour)
            return {{"colour", QStringLiteral("#%1").arg(instance_icons::icon_colour(entry.icon->text), 6, 16,
                                                         QLatin1Char('0'))},
                    {"initial", QString::fromStdString(blocks::badge_initial(entry.name))}};
        // Framed as a badge with a picture, or the whole box in rounded
        // corners; the letter badge while the selected version is not prepared.
        const bool framed = form == TextureForm::Framed;
        auto look = InstanceIcons::map_of(icons.texture(entry.icon->text, framed ? size - 8 : size, scale));
        if (!look.isEmpty()) look.insert(framed ? "framed" : "cornered", true);
        return look;
    }
    // The automatic mark: a port's or an instance's loader (nothing else
    // when that mark is missing), the grass block, or the launcher's mark.
    static const std::string_view loaders[] = {"fabric", "quilt", "forge", "neoforge"};
    // A port is found by the name after "port:" and its loader compared in lower case, so "Fabric"
    // matches "fabric". An unknown loader leaves the loop and falls through to the marks at the
    // end.
    if (entry.kind == instances::InstanceKind::Port && entry.id.starts_with("port:")) {
        const auto name = std::string_view(entry.id).substr(5);
        for (const auto& port : ports) {
            if (port.name != name || port.pack.loader.empty()) continue;
            std::string word = port.pack.loader;
            for (auto& c : word)
                if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            for (const auto known : loaders)
                if (word == known) return InstanceIcons::map_of(icons.mark(known, size, scale));
            break;
        }
    } else if (entry.java && entry.java->loader) {
        // The loader kind is used as an index, so the order of the loaders array must follow that
        // enum.
        return InstanceIcons::map_of(icons.mark(loaders[static_cast<std::size_t>(entry.java->loader->kind)], size, scale));
    }
    if (entry.java) return InstanceIcons::map_of(icons.mark("grass", size, scale));
    return InstanceIcons::map_of(icons.mark("torvane", size, scale));
}

}  // namespace window
