// The peer of the Shop's thumbnails: the same item files drawn one after
// another on the calling thread, as the Shop's tiles ask for them (one item
// on its own, at the tile's picture size, on the default character art).
//   shop_thumbs ITEMS_FOLDER COUNT [WIDTH HEIGHT]
// reads ITEMS_FOLDER/hat0 .. hat{COUNT-1} and prints the drawing time in ms.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "torvane-cosmetics/item.hpp"
#include "wardrobe_page/default_skins.hpp"
#include "wardrobe_page/thumbs.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: shop_thumbs ITEMS_FOLDER COUNT [WIDTH HEIGHT]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const float width = argc > 4 ? std::strtof(argv[3], nullptr) : 168;
    const float height = argc > 4 ? std::strtof(argv[4], nullptr) : 160;
    std::vector<wardrobe_page::ThumbRequest> requests;
    for (int i = 0; i < count; ++i) {
        const std::string name = "hat" + std::to_string(i);
        std::ifstream file(folder + "/" + name);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        auto item = torvane_cosmetics::load_item(text);
        if (!item) {
            std::fprintf(stderr, "shop_thumbs: %s does not load\n", name.c_str());
            return 1;
        }
        wardrobe_page::ThumbRequest request;
        request.models = {std::make_shared<const torvane_cosmetics::Item>(std::move(*item))};
        request.key = name;
        request.width = width;
        request.height = height;
        requests.push_back(std::move(request));
    }
    const auto skin = wardrobe_page::default_character_skin();
    std::size_t drawn = 0;
    const auto began = std::chrono::steady_clock::now();
    for (const auto& request : requests) drawn += wardrobe_page::draw_thumbnail(request, *skin, 0, 1).width;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    // The widths keep the drawing from being optimised away.
    std::printf("{\"thumbnails\": %d, \"ms\": %.3f, \"columns\": %zu}\n", count, ms, drawn);
    return 0;
}
