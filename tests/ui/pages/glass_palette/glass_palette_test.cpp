#include "glass_palette/glass_palette.hpp"

#include <gtest/gtest.h>

namespace glass_palette {
namespace {

class NoClipboard : public line_edit::Clipboard {
public:
    void put_text(const std::string&) override {}
    std::optional<std::string> text() override { return std::nullopt; }
};

PaletteInputs window() {
    PaletteInputs in;
    in.instances = {{"torvane", "Torvane", 0, "/home/p/.torvane"},
                    {"java", "Java 1.21", 1, "/home/p/java"},
                    {"port:x", "X ported", 2, "/home/p/x"},
                    {"pack:y", "Pack Y", 3, "/home/p/y"}};
    in.home = "/home/p";
    in.results = {{"sodium", "Sodium", 2}, {"lithium", "Lithium", 2}, {"abacus", "Abacus", 2}};
    in.installed = [](std::uint8_t, std::string_view id) { return id == "lithium"; };
    return in;
}

std::vector<std::string> labels(const std::vector<PaletteEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.label);
    return out;
}

PaletteKey press(PaletteState& s, const PaletteInputs& in, std::string_view key) {
    NoClipboard clip;
    const bool typed = key.size() == 1;
    return palette_key(s, in, key, typed ? std::optional(key) : std::nullopt, {}, clip);
}

}  // namespace

TEST(PaletteEntries, BuiltInOrderFilteredAndCutToEight) {
    const auto in = window();
    struct Case {
        const char* query;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        // Instances of kind 0 and 1, pages without the cosmetics ones, the new instance and the folder: nine, eight shown.
        {"", {"Play Torvane", "Play Java 1.21", "Open Home", "Open Mods", "Open Servers", "Open Versions", "Open Settings",
              "New instance"}},
        // One character filters the fixed entries and brings no mods ("Sodium" has an o).
        {"o", {"Play Torvane", "Open Home", "Open Mods", "Open Servers", "Open Versions", "Open Settings",
               "Open the game folder"}},
        // Two characters bring the mods: installed ones are offered for removal.
        {"li", {"Remove Lithium"}},
        {"ab", {"Install Abacus"}},
        {"page", {"Open Home", "Open Mods", "Open Servers", "Open Versions", "Open Settings"}},  // by the detail
        {"~/.torvane", {"Open the game folder"}},
        {"zzz", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(labels(palette_entries(in, c.query)), c.listed) << c.query;

    auto with_cosmetics = in;
    with_cosmetics.cosmetics = true;
    EXPECT_EQ(labels(palette_entries(with_cosmetics, "wardrobe")), std::vector<std::string>{"Open Wardrobe"});
    EXPECT_EQ(labels(palette_entries(in, "wardrobe")), std::vector<std::string>{});

    // No instance by the settings' name: no folder entry, and the mods say the default one.
    auto elsewhere = in;
    elsewhere.selected = "gone";
    EXPECT_EQ(labels(palette_entries(elsewhere, "folder")), std::vector<std::string>{});
    const auto mods = palette_entries(elsewhere, "sodium");
    ASSERT_EQ(mods.size(), 1U);
    EXPECT_EQ(mods[0].detail, "Mod \u00b7 Torvane");
    EXPECT_EQ(mods[0].action, Action::Install);
    EXPECT_EQ(mods[0].mod->id, "sodium");

    const auto folder = palette_entries(in, "open the game");
    ASSERT_EQ(folder.size(), 1U);
    EXPECT_EQ(folder[0].detail, "~/.torvane");
    EXPECT_EQ(folder[0].folder, "/home/p/.torvane");
}

TEST(PaletteKeys, HighlightSearchesAndEnter) {
    const auto in = window();
    PaletteState s;
    // Down past the end stays on the last entry; up at the top stays at 0.
    for (int i = 0; i < 12; ++i) press(s, in, "down");
    EXPECT_EQ(s.selected, 7U);
    for (int i = 0; i < 12; ++i) press(s, in, "up");
    EXPECT_EQ(s.selected, 0U);

    // Only a change of the text asks the registry again.
    EXPECT_TRUE(press(s, in, "a").query_changed);
    EXPECT_EQ(s.query.text, "a");
    EXPECT_FALSE(press(s, in, "left").query_changed);
    EXPECT_FALSE(press(s, in, "backspace").query_changed);  // nothing before the caret

    PaletteState v;
    for (const char* k : {"v", "e", "r", "s", "i"}) press(v, in, k);
    const auto entered = press(v, in, "enter");
    ASSERT_TRUE(entered.run);
    EXPECT_EQ(entered.run->action, Action::OpenPage);
    EXPECT_EQ(entered.run->page, 1);

    PaletteState none;
    for (const char* k : {"z", "z", "z"}) press(none, in, k);
    const auto nothing = press(none, in, "enter");
    EXPECT_TRUE(nothing.handled);
    EXPECT_FALSE(nothing.run);
    EXPECT_EQ(none.selected, 0U);
    EXPECT_TRUE(press(none, in, "escape").close);
    EXPECT_FALSE(press(none, in, "f5").handled);
}

TEST(PalettePanel, WidthRowsAndTheEmptyText) {
    const auto in = window();
    PaletteState s;
    EXPECT_EQ(palette_panel(s, in, 300).width, 268);
    EXPECT_EQ(palette_panel(s, in, 592).width, 560);
    EXPECT_EQ(palette_panel(s, in, 1400).width, 560);

    s.query.insert("   ");
    auto spaces = palette_panel(s, in, 1000);
    EXPECT_EQ(spaces.rows.size(), 8U);  // spaces alone: every entry
    EXPECT_FALSE(spaces.empty_text);
    EXPECT_TRUE(hover_row(s, 2));
    EXPECT_FALSE(hover_row(s, 2));
    spaces = palette_panel(s, in, 1000);
    EXPECT_TRUE(spaces.rows[2].selected);
    EXPECT_EQ(spaces.rows[2].element_id, "palette-row-2");

    PaletteState z;
    z.query.insert(" zzz ");
    z.selected = 5;
    const auto empty = palette_panel(z, in, 1000);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.selected, 0U);
    EXPECT_EQ(empty.empty_text, "Nothing matches \u201czzz\u201d.");
}

}  // namespace glass_palette
