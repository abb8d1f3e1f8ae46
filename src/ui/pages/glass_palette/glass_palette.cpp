/*
 * Builds the palette's entries from its inputs and query, and applies keys and hovering to the
 * highlight over them. palette_entries is the one source of the list: palette_key rebuilds it to
 * find what Enter runs and to bound the highlight, and palette_panel rebuilds it to draw the rows.
 * No list is kept between calls, so the highlight's index means the same entry in both only while
 * inputs and query stay the same.
 */
#include "glass_palette/glass_palette.hpp"

#include <algorithm>
#include <array>

#include "base/unicode.hpp"
#include "glass_toast/glass_toast.hpp"
#include "i18n/i18n.hpp"

namespace glass_palette {
namespace {

struct PageRow {
    std::string_view label;
    std::uint8_t page;
    bool cosmetics;
};
// The window's navigation order.
constexpr std::array<PageRow, 7> pages = {{
    {"Home", 0, false},
    {"Mods", 2, false},
    {"Servers", 3, false},
    {"Wardrobe", 4, true},
    {"Shop", 5, true},
    {"Versions", 1, false},
    {"Settings", 6, false},
}};

std::string tr(std::string_view source) { return std::string(i18n::translate(source)); }

// Lowers only `text`; the query must come in lower-cased already, or capitals in it would find
// nothing.
bool contains(std::string_view text, std::string_view lowered_query) {
    return base::unicode::to_lower(text).find(lowered_query) != std::string::npos;
}

// The result points into `inputs.instances` and lasts no longer than that vector. A name that no
// instance has gives nullptr, which later drops the game folder entry.
const PaletteInstance* selected_instance(const PaletteInputs& inputs) {
    const std::string wanted = inputs.selected.value_or("torvane");
    for (const auto& i : inputs.instances)
        if (i.name == wanted) return &i;
    return nullptr;
}

}  // namespace

std::vector<PaletteEntry> palette_entries(const PaletteInputs& inputs, std::string_view lowered_query) {
    const PaletteInstance* current = selected_instance(inputs);
    const std::string current_title = current ? current->title : "Torvane";
    // Only the matching entries are made, in the built order, until the list
    // is full: with hundreds of instances a short query stops at the first few.
    std::vector<PaletteEntry> kept;
    const auto full = [&] { return kept.size() == max_entries; };
    // Adds an entry if there is room and the query is in its label or detail; an empty query
    // matches everything. The match is on the translated text, so in English "play" finds each
    // playable instance. The returned pointer is for filling in the action's own field at once:
    // the next add may move the vector's storage.
    const auto add = [&](std::string label, std::string detail, Action action) -> PaletteEntry* {
        if (full()) return nullptr;
        if (!lowered_query.empty() && !contains(label, lowered_query) && !contains(detail, lowered_query)) return nullptr;
        PaletteEntry& e = kept.emplace_back();
        e.label = std::move(label);
        e.detail = std::move(detail);
        e.action = action;
        return &e;
    };
    for (const auto& i : inputs.instances) {
        if (full()) return kept;
        // Ports and registry packs get no Play entry.
        if (i.kind > 1) continue;
        if (auto* e = add(i18n::translate_with("Play {name}", {{"name", i.title}}), tr("Instance"), Action::Play))
            e->instance = i.name;
    }
    for (const auto& p : pages) {
        if (p.cosmetics && !inputs.cosmetics) continue;
        if (auto* e = add(i18n::translate_with("Open {page}", {{"page", i18n::translate(p.label)}}), tr("Page"),
                          Action::OpenPage))
            e->page = p.page;
    }
    add(tr("New instance"), tr("Instance"), Action::NewInstance);
    if (current)
        if (auto* e = add(tr("Open the game folder"), glass_toast::shorten_home(current->folder, inputs.home),
                          Action::OpenFolder))
            e->folder = current->folder;
    // Mods wait for a second character, so an empty query lists none of them.
    if (line_edit::char_count(lowered_query) >= 2) {
        const std::string detail = i18n::translate_with("Mod \u00b7 {instance}", {{"instance", current_title}});
        for (const auto& mod : inputs.results) {
            if (full()) break;
            // The title itself has to match. add() also looks at the label, and there a query such
            // as "install" would let in every mod not yet installed.
            if (!contains(mod.title, lowered_query)) continue;
            // An unset `installed` counts as not installed; calling an empty std::function would
            // throw.
            const bool have = inputs.installed && inputs.installed(mod.kind, mod.id);
            if (auto* e = add(i18n::translate_with(have ? "Remove {name}" : "Install {name}", {{"name", mod.title}}),
                              detail, have ? Action::Remove : Action::Install))
                e->mod = mod;
        }
    }
    return kept;
}

std::string lowered_query(const PaletteState& state) {
    return base::unicode::to_lower(base::unicode::trim(state.query.text));
}

// Moves the highlight or passes the key to the query field, then bounds the highlight by the list
// as it now stands. An ignored key returns early with `handled` false and the highlight untouched.
PaletteKey palette_key(PaletteState& state, const PaletteInputs& inputs, std::string_view key,
                       std::optional<std::string_view> key_text, line_edit::Modifiers mods,
                       line_edit::Clipboard& clipboard) {
    PaletteKey out;
    if (key == "up") {
        if (state.selected > 0) --state.selected;
    } else if (key == "down") {
        // May step past the end; the clamp below brings it back. With 8 entries and row 7
        // highlighted, down gives 8, then min(8, 7) = 7.
        ++state.selected;
    } else {
        const std::string before = state.query.text;
        switch (state.query.handle_key(key, key_text, mods, clipboard)) {
        case line_edit::KeyOutcome::Ignored: return out;
        case line_edit::KeyOutcome::Submit: {
            // With no entry under the highlight, Enter runs nothing but still counts as handled.
            auto entries = palette_entries(inputs, lowered_query(state));
            if (state.selected < entries.size()) out.run = std::move(entries[state.selected]);
            break;
        }
        case line_edit::KeyOutcome::Cancel: out.close = true; break;
        case line_edit::KeyOutcome::Edited:
            // An edit that leaves the text as it was keeps the highlight and starts no new search.
            if (state.query.text != before) {
                state.selected = 0;
                out.query_changed = true;
            }
            break;
        case line_edit::KeyOutcome::Moved: break;
        }
    }
    out.handled = true;
    if (!out.close && !out.run) {
        const auto count = palette_entries(inputs, lowered_query(state)).size();
        // Zero entries are taken apart because `count - 1` would wrap round to a huge unsigned
        // value.
        state.selected = count == 0 ? 0 : std::min(state.selected, count - 1);
    }
    return out;
}

bool hover_row(PaletteState& state, std::size_t row) {
    if (state.selected == row) return false;
    state.selected = row;
    return true;
}

// The state is const here, so the highlight is clamped in the panel alone; this covers a list that
// shrank since the last key, as when new search results come in. A viewport of 500 gives a width
// of 468, one of 1000 gives 560.
PalettePanel palette_panel(const PaletteState& state, const PaletteInputs& inputs, double viewport_width) {
    PalettePanel panel;
    panel.width = std::min(viewport_width - 32, 560.0);
    panel.placeholder = tr("Play, install a mod, open a page");
    const auto entries = palette_entries(inputs, lowered_query(state));
    panel.selected = entries.empty() ? 0 : std::min(state.selected, entries.size() - 1);
    if (entries.empty()) {
        // Shows the query trimmed but in the case it was typed, unlike the lowered form used for
        // matching.
        const std::string shown(base::unicode::trim(state.query.text));
        panel.empty_text = i18n::translate_with("Nothing matches \u201c{query}\u201d.", {{"query", shown}});
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        panel.rows.push_back({"palette-row-" + std::to_string(i), entries[i].label, entries[i].detail, i == panel.selected});
    return panel;
}

}  // namespace glass_palette
