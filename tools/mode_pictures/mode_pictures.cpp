// mode_pictures FOLDER: writes the create dialog's three game-mode pictures
// (survival.webp, creative.webp, adventure.webp, 608 x 380: the 304 x 190
// preview at twice its size) into FOLDER. Each is the window's backdrop
// landscape baked at that size under one tint and drawn as the backdrop draws
// its first frame: the sky, the sun, the stars, the hill ranges and their
// lights. The pictures are kept in assets/modes; run it again after the
// landscape changes (scripts/mode_pictures.sh).
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/frame.hpp"
#include "scene/scene.hpp"

namespace {

constexpr int width = 608, height = 380;

struct Canvas {
    std::vector<double> rgb = std::vector<double>(static_cast<std::size_t>(width) * height * 3, 0.0);

    // `colour` 0xRRGGBB over the pixel at `alpha` (0..1).
    void blend(int x, int y, double r, double g, double b, double alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
        double* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] += (r - p[0]) * alpha;
        p[1] += (g - p[1]) * alpha;
        p[2] += (b - p[2]) * alpha;
    }
    void blend(int x, int y, std::uint32_t colour, double alpha) {
        blend(x, y, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0, alpha);
    }
    // A box in px, covered pixels by the share of their area inside it.
    void fill(double left, double top, double w, double h, std::uint32_t colour, double alpha) {
        const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
        const int x1 = static_cast<int>(std::ceil(left + w)), y1 = static_cast<int>(std::ceil(top + h));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const double cover_x = std::min<double>(x + 1, left + w) - std::max<double>(x, left);
                const double cover_y = std::min<double>(y + 1, top + h) - std::max<double>(y, top);
                if (cover_x > 0 && cover_y > 0) blend(x, y, colour, alpha * cover_x * cover_y);
            }
    }
};

// Bilinear sample of a baked B, G, R, A image whose one-sample apron lies
// outside `box` (in px): the way the backdrop stretches its sky and sun.
void draw_stretched(Canvas& canvas, const scene::Image& image, double left, double top, double w, double h,
                    double opacity) {
    if (image.width < 3 || image.height < 3) return;
    const double inner_w = image.width - 2.0, inner_h = image.height - 2.0;
    const int x0 = std::max(0, static_cast<int>(std::floor(left))), y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(left + w)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(top + h)));
    auto at = [&](std::uint32_t x, std::uint32_t y, int c) {
        return image.bytes[(static_cast<std::size_t>(y) * image.width + x) * 4 + static_cast<std::size_t>(c)] / 255.0;
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Sample centres: the apron's sample is index 0.
            const double u = std::clamp((x + 0.5 - left) / w * inner_w + 0.5, 0.0, image.width - 1.0);
            const double v = std::clamp((y + 0.5 - top) / h * inner_h + 0.5, 0.0, image.height - 1.0);
            const auto ui = static_cast<std::uint32_t>(std::min(u, image.width - 2.0));
            const auto vi = static_cast<std::uint32_t>(std::min(v, image.height - 2.0));
            const double fu = u - ui, fv = v - vi;
            double px[4];
            for (int c = 0; c < 4; ++c)
                px[c] = (at(ui, vi, c) * (1 - fu) + at(ui + 1, vi, c) * fu) * (1 - fv) +
                        (at(ui, vi + 1, c) * (1 - fu) + at(ui + 1, vi + 1, c) * fu) * fv;
            canvas.blend(x, y, px[2], px[1], px[0], px[3] * opacity);
        }
}

// A hill range's cells (R, G, B, A) enlarged to its placement, nearest cell.
void draw_cells(Canvas& canvas, const scene::LayerCells& cells, const scene::LayerPlacement& at) {
    if (cells.width <= 0 || cells.height <= 0 || at.width <= 0 || at.height <= 0) return;
    for (int y = std::max(0, static_cast<int>(at.top)); y < std::min<double>(height, at.top + at.height); ++y)
        for (int x = std::max(0, static_cast<int>(at.left)); x < std::min<double>(width, at.left + at.width); ++x) {
            const auto cx = std::clamp(static_cast<int>((x + 0.5 - at.left) / at.width * cells.width), 0, cells.width - 1);
            const auto cy = std::clamp(static_cast<int>((y + 0.5 - at.top) / at.height * cells.height), 0, cells.height - 1);
            const auto* p = &cells.rgba[(static_cast<std::size_t>(cy) * cells.width + cx) * 4];
            canvas.blend(x, y, p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0);
        }
}

std::vector<std::uint8_t> picture(std::uint32_t tint) {
    const auto baked = scene::bake_scene(width, height, 1.0F, true, tint, false);
    const auto shapes = scene::frame_shapes(baked, 0, {0, 0});
    const double cell = baked.landscape.cell_px;
    Canvas canvas;
    canvas.fill(0, 0, width, height, 0x0A0919, 1);
    draw_stretched(canvas, baked.sky, 0, 0, width, height, 1);
    draw_stretched(canvas, baked.sun, baked.sun_origin[0], baked.sun_origin[1], baked.sun_extent[0],
                   baked.sun_extent[1], shapes.breathing);
    for (const auto& dot : shapes.dots) canvas.fill(dot.x, dot.y, dot.width, dot.height, dot.colour, dot.alpha / 255.0);
    for (const auto& run : shapes.runs) canvas.fill(run.x * cell, run.y * cell, run.length * cell, cell, run.colour, 1);
    for (std::size_t i = 0; i < 3; ++i) draw_cells(canvas, baked.layers[i], shapes.layers[i]);
    for (const auto& light : shapes.lights) {
        const double glow = std::clamp(light.glow, 0.0, 1.0);
        const double x = light.column * cell, y = light.row * cell;
        canvas.fill(x, y, cell, cell, shapes.light_colour, glow);
        for (auto [dx, dy] : std::array<std::array<int, 2>, 4>{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}})
            canvas.fill(x + dx * cell, y + dy * cell, cell, cell, shapes.light_colour, glow / 4);
    }
    std::vector<std::uint8_t> rgb(canvas.rgb.size());
    std::transform(canvas.rgb.begin(), canvas.rgb.end(), rgb.begin(), [](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    });
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mode_pictures FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // Survival's meadow green, creative's violet, adventure's amber.
    const struct {
        const char* name;
        std::uint32_t tint;
    } modes[] = {{"survival", 0x4FB04A}, {"creative", 0x8A6CFF}, {"adventure", 0xE08A3C}};
    for (const auto& mode : modes) {
        const auto rgb = picture(mode.tint);
        std::uint8_t* encoded = nullptr;
        const std::size_t size = WebPEncodeRGB(rgb.data(), width, height, width * 3, 85, &encoded);
        if (size == 0) {
            std::fprintf(stderr, "mode_pictures: could not encode %s\n", mode.name);
            return 1;
        }
        const auto path = folder / (std::string(mode.name) + ".webp");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(size));
        WebPFree(encoded);
        std::printf("%s: %zu bytes\n", path.c_str(), size);
    }
    return 0;
}
