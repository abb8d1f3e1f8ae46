// Pieces of the mod browser and the modpacks page as plain data: the content-source picker
// and the order of rows by kind, then name.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mods_page {

// The mod browser's source values.
inline constexpr std::uint8_t SOURCE_MODRINTH = 0;
inline constexpr std::uint8_t SOURCE_TORVANE = 2;

struct SourceOption {
    std::uint8_t value = 0;
    std::string id;     // "mods-source-" + the English label
    std::string label;  // translated
    bool selected = false;
};

// The third source is only announced: dimmed, and nothing listens to it.
struct ComingSoonChip {
    std::string label;
    double opacity = 0.4;
    double height = 28;
    double padding_x = 14, padding_bottom = 2;
    double font_size = 14;
    int font_weight = 500;
};

struct SourcePicker {
    std::string id_prefix = "mods-source";
    std::vector<SourceOption> options;
    ComingSoonChip chip;
    std::function<void(std::uint8_t)> pick;
};

SourcePicker mods_source_picker(std::uint8_t selected, std::function<void(std::uint8_t)> pick);

template <class T>
concept KindAndName = requires(const T& t) {
    { t.kind } -> std::convertible_to<std::uint8_t>;
    { std::string_view(t.name) };
};

// For a stable sort: kind first, then the name's bytes (a prefix sorts first).
struct SortByKindThenName {
    template <KindAndName T>
    bool operator()(const T& a, const T& b) const {
        if (a.kind != b.kind) return a.kind < b.kind;
        return std::string_view(a.name) < std::string_view(b.name);
    }
};
inline constexpr SortByKindThenName sort_by_kind_then_name{};

}  // namespace mods_page
