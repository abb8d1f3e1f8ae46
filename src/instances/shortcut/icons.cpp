// The game's icon, drawn in code so every size comes from one design: a
// rounded square in the accent colour with a white T.
#include "shortcut/shortcut.hpp"

#include <array>
#include <map>
#include <mutex>

#include <zlib.h>

namespace shortcut {
namespace {

// Writes the highest byte first, as both PNG and ICNS require: 512 becomes 00 00 02 00.
void be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts only the data, while the checksum covers type and data together. IEND
// therefore has length 0 but still a checksum over its four type letters.
void chunk(std::string& out, std::string_view type, std::string_view data) {
    be32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body += data;
    out += body;
    be32(out, static_cast<std::uint32_t>(
                  ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Whether the point (in units of the icon's size) is inside the shape, and its colour.
std::array<float, 4> sample(float x, float y) {
    constexpr float radius = 0.22f;
    // (cx, cy) is the nearest point of the inner square from 0.22 to 0.78, so only corners are
    // rounded. At (0, 0) both distances are 0.22 and 0.0968 exceeds 0.0484: outside. At (0, 0.5)
    // only dx counts, so the point is inside.
    float cx = x < radius ? radius : x > 1 - radius ? 1 - radius : x;
    float cy = y < radius ? radius : y > 1 - radius ? 1 - radius : y;
    float dx = x - cx, dy = y - cy;
    if (dx * dx + dy * dy > radius * radius) return {0, 0, 0, 0};
    bool bar = y >= 0.24f && y <= 0.38f && x >= 0.22f && x <= 0.78f;
    bool stem = x >= 0.43f && x <= 0.57f && y >= 0.24f && y <= 0.80f;
    if (bar || stem) return {255, 255, 255, 255};
    // Top #6b4bff to bottom #3b2bb0.
    return {0x6b + (0x3b - 0x6b) * y, 0x4b + (0x2b - 0x4b) * y, 0xff + (0xb0 - 0xff) * y, 255};
}

std::string draw_png(unsigned size) {
    // Samples per pixel side, for smooth edges; large sizes are smooth enough with one.
    const int grid = size >= 256 ? 1 : 2;
    std::string raw;
    // Each row is a filter byte plus four bytes per pixel: size 16 takes 65 * 16 = 1040 bytes.
    raw.reserve((size * 4 + 1) * size);
    for (unsigned py = 0; py < size; ++py) {
        raw += '\0';  // filter: none
        for (unsigned px = 0; px < size; ++px) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    // Samples sit at the centres of their cells: 0.25 and 0.75 of a pixel with
                    // grid 2, 0.5 with grid 1.
                    auto c = sample((px + (sx + 0.5f) / grid) / size, (py + (sy + 0.5f) / grid) / size);
                    // Colours are weighted by alpha so that transparent samples, which are black,
                    // do not darken the edges; the division by alpha below undoes it. Two white
                    // samples of four sum to 510, which comes back as 255 with alpha 128.
                    for (int k = 0; k < 3; ++k) sum[k] += c[k] * c[3] / 255;
                    sum[3] += c[3];
                }
            float alpha = sum[3] / (grid * grid);
            for (int k = 0; k < 3; ++k)
                raw += static_cast<char>(alpha > 0 ? static_cast<int>(sum[k] / (grid * grid) * 255 / alpha + 0.5f) : 0);
            raw += static_cast<char>(static_cast<int>(alpha + 0.5f));
        }
    }
    uLongf packed_size = ::compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    ::compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9);
    // compressBound gave an upper limit; compress2 has since put the real length in packed_size.
    packed.resize(packed_size);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    be32(header, size);
    be32(header, size);
    // The explicit length is needed because these bytes contain zeros, where a plain C string
    // would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace

// The lock is held while drawing, so a second caller for the same size waits and then gets the
// stored picture. Callers receive a copy.
std::string icon_png(unsigned size) {
    static std::mutex lock;
    static std::map<unsigned, std::string> drawn;
    std::lock_guard guard(lock);
    auto [it, fresh] = drawn.try_emplace(size);
    if (fresh) it->second = draw_png(size);
    return it->second;
}

// The same design as sample, scaled to 512 and rounded: the radius 0.22 becomes 113, and the bar
// from 0.24 to 0.38 becomes 123 to 195. A change to one must be made in the other.
std::string icon_svg() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n"
           "  <defs>\n"
           "    <linearGradient id=\"fill\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
           "      <stop offset=\"0\" stop-color=\"#6b4bff\"/>\n"
           "      <stop offset=\"1\" stop-color=\"#3b2bb0\"/>\n"
           "    </linearGradient>\n"
           "  </defs>\n"
           "  <rect width=\"512\" height=\"512\" rx=\"113\" fill=\"url(#fill)\"/>\n"
           "  <path d=\"M113 123h286v72H113z M220 123h72v287h-72z\" fill=\"#fff\"/>\n"
           "</svg>\n";
}

std::string icon_icns() {
    struct Entry {
        const char* type;
        unsigned size;
    };
    // Sizes 32, 64, 256 and 512 appear twice under different types; icon_png draws each of them
    // once.
    constexpr Entry entries[] = {{"icp4", 16},  {"icp5", 32},  {"icp6", 64},  {"ic07", 128},
                                 {"ic08", 256}, {"ic09", 512}, {"ic10", 1024}, {"ic11", 32},
                                 {"ic12", 64},  {"ic13", 256}, {"ic14", 512}};
    std::string body;
    for (const auto& entry : entries) {
        auto png = icon_png(entry.size);
        body += entry.type;
        // The length includes the eight bytes of type and length before the picture, and the
        // file's own header below counts itself in the same way.
        be32(body, static_cast<std::uint32_t>(png.size() + 8));
        body += png;
    }
    std::string out = "icns";
    be32(out, static_cast<std::uint32_t>(body.size() + 8));
    return out + body;
}

}  // namespace shortcut
