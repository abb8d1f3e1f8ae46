// The glass look's command palette as plain data: what it lists for a query
// (instances to play, pages, a new instance, the game folder, registry mods to
// install or remove), its keys, and the open panel as the window draws it.
// The entries' work is the window's: an entry only says what to run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_edit/line_edit.hpp"

namespace glass_palette {

struct PaletteInstance {
    std::string name;   // its key in instances.json
    std::string title;  // as the player reads it
    std::uint8_t kind = 0;  // 0 game, 1 Java Edition, 2 port, 3 registry pack
    std::filesystem::path folder;
};

// A registry mod of the palette's search.
struct PaletteMod {
    std::string id;
    std::string title;
    std::uint8_t kind = 2;
};

struct PaletteInputs {
    std::vector<PaletteInstance> instances;
    // The settings' instance; none means "torvane".
    std::optional<std::string> selected;
    // Wardrobe and Shop are offered.
    bool cosmetics = false;
    std::vector<PaletteMod> results;
    // Whether the selected instance has the mod installed.
    std::function<bool(std::uint8_t kind, std::string_view id)> installed;
    // The home folder, for the game folder's detail ("~/…").
    std::optional<std::string> home;
};

enum class Action : std::uint8_t { Play = 0, OpenPage = 1, NewInstance = 2, OpenFolder = 3, Install = 4, Remove = 5 };

struct PaletteEntry {
    std::string label;
    std::string detail;
    Action action = Action::OpenPage;
    std::string instance;           // Play
    std::uint8_t page = 0;          // OpenPage: the page byte
    std::filesystem::path folder;   // OpenFolder
    std::optional<PaletteMod> mod;  // Install, Remove
    bool operator==(const PaletteEntry&) const = default;
};

inline constexpr std::size_t max_entries = 8;

// At most eight entries for the lower-cased query, in the order built:
// instances, pages, "New instance", the game folder, then the mods.
std::vector<PaletteEntry> palette_entries(const PaletteInputs& inputs, std::string_view lowered_query);

// The open palette's own state; its registry search (generation, answers)
// is the page handlers' search state.
struct PaletteState {
    line_edit::LineEdit query{"", 80, 40};
    std::size_t selected = 0;
};

// The query as the entries read it: trimmed, lower-cased.
std::string lowered_query(const PaletteState& state);

struct PaletteKey {
    bool handled = false;
    bool close = false;                 // Escape
    std::optional<PaletteEntry> run;    // Enter on an entry: close, then run it
    bool query_changed = false;         // the registry search looks again
};
// A key in the query field: up and down move the highlight, the rest edit the
// query; the highlight stays on the entries there are.
PaletteKey palette_key(PaletteState& state, const PaletteInputs& inputs, std::string_view key,
                       std::optional<std::string_view> key_text, line_edit::Modifiers mods,
                       line_edit::Clipboard& clipboard);

// The pointer over row i highlights it; true when that changed.
bool hover_row(PaletteState& state, std::size_t row);

// The open panel as the window draws it.
struct PaletteRow {
    std::string element_id;  // "palette-row-{i}"
    std::string label;
    std::string detail;
    bool selected = false;
};
struct PalettePanel {
    double width = 0;  // min(viewport − 32, 560)
    std::string placeholder;
    std::vector<PaletteRow> rows;
    std::optional<std::string> empty_text;  // "Nothing matches “{query}”."
    std::size_t selected = 0;
};
PalettePanel palette_panel(const PaletteState& state, const PaletteInputs& inputs, double viewport_width);

}  // namespace glass_palette
