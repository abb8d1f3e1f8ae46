/*
 * Turns picture bytes into a small PNG for an instance, and gives a data folder without an icon
 * one from a URL by way of the launcher's image cache.
 */
#include "instances/icon_picture.hpp"

#include "content/image_cache.hpp"
#include "content/thumbnails.hpp"
#include "instances/edit.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"

namespace instances {

base::Result<std::string> icon_from_picture(std::string_view bytes) {
    auto png = content::decode_image_thumbnail(bytes, 128, 8192, 268'435'456);
    if (!png) return base::fail("That file isn't a picture the launcher can read (PNG, JPEG, GIF, WebP).");
    return std::move(*png);
}

void fetch_instance_icon(http_agent::Session& session, const std::filesystem::path& launcher_home,
                         const std::filesystem::path& data_folder, std::string_view url) {
    auto there = platform::entry_info(data_folder / "icon.png");
    // Only an entry known to be missing lets the fetch go on; when the look itself fails, the
    // folder is left alone.
    if (!there || there->kind != platform::EntryKind::Missing) return;
    auto cached = content::fetch_cached_image(session, launcher_home, url, 128);
    if (!cached) return;
    auto bytes = platform::read_bytes(cached->file);
    if (!bytes) return;
    // The cached file goes through the same decoding as a picked picture, so what is written is
    // PNG.
    auto png = icon_from_picture(*bytes);
    if (!png) return;
    (void)set_instance_icon(data_folder, *png, {});
}

}  // namespace instances
