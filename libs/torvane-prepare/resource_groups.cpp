/*
 * Judges by a few files whether each group of vanilla resources is in a prepared folder, and
 * writes or removes the marker of a finished run. A table pairs each group with its test, and
 * missing_resource_groups walks it and collects the groups whose test fails. Most tests ask only
 * whether a regular file exists; the panorama test also reads the head of six pictures and
 * compares their sizes.
 */
#include "torvane-prepare/resource_groups.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "torvane-prepare/files.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

// Links are followed, so a link to a regular file counts; a failed lookup gives false like a
// missing file.
bool regular(const fs::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// The 24 bytes that hold the PNG signature, the IHDR chunk's header and the
// picture's size: all the test looks at, so a big picture is not read whole.
std::optional<std::array<unsigned char, 24>> png_head(const fs::path& path) {
    if (!regular(path)) return std::nullopt;
    auto file = platform::open_file(path, platform::Access::Read, {.no_wait = true});
    if (!file) return std::nullopt;
    std::array<unsigned char, 24> head{};
    std::size_t have = 0;
    // One read may return fewer bytes than asked for, so the loop goes on until all 24 are there.
    // A file that ends sooner gives a read of 0 and counts as no PNG.
    while (have < head.size()) {
        auto n = platform::read_some(file->get(), reinterpret_cast<char*>(head.data()) + have, head.size() - have, path);
        if (!n || *n == 0) return std::nullopt;
        have += *n;
    }
    return head;
}

// Each byte is widened before its shift, since a plain unsigned char would become a signed int and
// could overflow at 24 bits. The bytes 00 00 04 00 give 1024.
std::uint32_t big_endian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The width of a square PNG picture wider than one pixel.
std::optional<std::uint32_t> square_width(const fs::path& path) {
    // The 8 signature bytes, then the IHDR chunk's length of 13 and its type. Matching all 16 is
    // what makes offsets 16 and 20 below the width and the height.
    static constexpr unsigned char start[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    auto head = png_head(path);
    if (!head || std::memcmp(head->data(), start, sizeof start) != 0) return std::nullopt;
    const std::uint32_t width = big_endian(head->data() + 16);
    const std::uint32_t height = big_endian(head->data() + 20);
    if (width <= 1 || height != width) return std::nullopt;
    return width;
}

bool panorama_present(const fs::path& prepared) {
    const fs::path folder = prepared / "assets/minecraft/textures/gui/title/background";
    std::optional<std::uint32_t> first;
    for (int i = 0; i < 6; ++i) {
        auto width = square_width(folder / fmt::format("panorama_{}.png", i));
        // Each picture is compared with the one before it, which makes all six the same size:
        // 1024, 1024, 512 fails at the third.
        if (!width || (first && *width != *first)) return false;
        first = width;
    }
    return regular(folder / "panorama_overlay.png");
}

// The test is a plain function pointer, which lets the table be constexpr; a lambda put in a row
// must therefore capture nothing.
struct Row {
    ResourceGroup group;
    bool (*present)(const fs::path& prepared);
};

// The order here is the order in which missing groups are reported. The names are views of string
// literals, so the copies handed out stay valid.
constexpr Row rows[] = {
    {{"packs", "the built-in packs"},
     [](const fs::path& p) {
         return regular(p / "assets/minecraft/resourcepacks/programmer_art.zip") &&
                regular(p / "assets/minecraft/resourcepacks/high_contrast.zip");
     }},
    {{"panorama", "the title panorama"}, panorama_present},
    {{"fonts", "the Unifont glyphs"}, [](const fs::path& p) { return regular(p / "assets/minecraft/font/unifont.zip"); }},
    {{"languages", "the languages"}, [](const fs::path& p) { return regular(p / "assets/pack.mcmeta"); }},
    {{"sounds", "the sounds"}, [](const fs::path& p) { return regular(p / "assets/minecraft/sounds.json"); }},
};

}  // namespace

std::vector<ResourceGroup> missing_resource_groups(const fs::path& prepared) {
    std::vector<ResourceGroup> missing;
    for (const auto& row : rows)
        if (!row.present(prepared)) missing.push_back(row.group);
    return missing;
}

// Call this only after every stage has succeeded, since remove_stale_temporaries takes the marker
// as proof that no leftovers need looking for.
base::Result<void> write_completion_marker(const fs::path& prepared) {
    pyjson::Object marker;
    marker.insert("output_version", pyjson::Value::integer(std::int64_t{3}));
    return write_json(prepared / completion_marker_name, pyjson::Value(std::move(marker)));
}

base::Result<void> remove_completion_marker(const fs::path& prepared) {
    auto removed = platform::remove_file(prepared / completion_marker_name);
    // Not found is success because a first run, or one after an interrupted run, has no marker to
    // remove.
    if (!removed && !removed.error().not_found()) return removed;
    return {};
}

}  // namespace torvane_prepare
