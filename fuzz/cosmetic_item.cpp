// Cosmetic item files from outside: read and checked, and an item that passes
// drawn on the player, so no checked item can make the renderer misbehave.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "torvane-cosmetics/torvane-cosmetics.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace tc = torvane_cosmetics;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto item = tc::load_item(bytes);
    if (!item) {
        (void)item.error().describe();
        return 0;
    }
    if (item->vertex_count > 512) __builtin_trap();
    const tc::Part model = tc::player_model(false);
    auto pieces = tc::item_pieces(*item, model, {}, 3.5f);
    if (auto camera = tc::frame_thumbnail(pieces, 24, 24, 30, 15, 0.1f)) {
        const auto image = tc::render_scene(pieces, 24, 24, *camera);
        if (image.pixels.size() != 24 * 24 * 4) __builtin_trap();
    }
    (void)tc::render_viewer(pieces, 16, 20, tc::OrbitCamera{});
    return 0;
}
