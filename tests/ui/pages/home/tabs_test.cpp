/*
 * Passes plain fact structs to the home page's helpers and compares the tabs, rows, buttons,
 * labels and sizes they return. For the tabs, tab_entries turns the facts into an ordered list,
 * shown_tab picks from that list, and pill_count and flat_tab_label decide which counts become
 * visible. The overview rows and the instance card share one button type, so small helpers flatten
 * both into strings that compare in a single line. Order counts in these comparisons, and several
 * checks read entries by index, so a new tab, row or button shifts the numbers they use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "home/tabs.hpp"

namespace home {
namespace {

// Drops the counts, so a test can compare just which tabs exist and in what order.
std::vector<HomeTab> tabs_of(const std::vector<TabEntry>& entries) {
    std::vector<HomeTab> out;
    for (const auto& e : entries) out.push_back(e.tab);
    return out;
}

// Without an instance only Overview; Mods only for a modded one, Screenshots
// only with one, Console only with a line or a game; counts kept as read.
TEST(HomeTabs, EntriesFollowTheInstance) {
    // The other facts are set on purpose: without an instance they must not bring their tabs back.
    EXPECT_EQ(tabs_of(tab_entries({.instance = false, .modded = true, .screenshots = 4, .console = true})),
              std::vector{HomeTab::Overview});

    // Worlds is a count of 0 here, which is not the same as no count. The entry has to keep the 0,
    // and hiding it is left to the label helpers.
    TabFacts plain{.instance = true, .worlds = 0, .servers = 2, .packs = 3};
    EXPECT_EQ(tab_entries(plain), (std::vector<TabEntry>{{HomeTab::Overview, std::nullopt},
                                                         {HomeTab::Worlds, 0},
                                                         {HomeTab::Multiplayer, 2},
                                                         {HomeTab::Packs, 3}}));

    TabFacts full{.instance = true, .modded = true, .screenshots = 57, .console = true};
    EXPECT_EQ(tabs_of(tab_entries(full)), (std::vector{HomeTab::Overview, HomeTab::Mods, HomeTab::Worlds,
                                                       HomeTab::Multiplayer, HomeTab::Packs, HomeTab::Screenshots,
                                                       HomeTab::Console}));
    // Nothing read yet: no numbers.
    EXPECT_EQ(tab_entries(full)[1].count, std::nullopt);
    // Index 5 is Screenshots in the full list above. Its count is known because the same number
    // decides whether the tab exists at all.
    EXPECT_EQ(tab_entries(full)[5].count, 57u);
}

// A chosen tab the instance lacks shows Overview, and returns with the tab.
TEST(HomeTabs, TheChosenTabReturnsOnceItExists) {
    TabFacts f{.instance = true};
    // The chosen tab is passed in on each call and the fallback does not replace it. That is why
    // the same choice gives Screenshots again as soon as one picture exists.
    EXPECT_EQ(shown_tab(tab_entries(f), HomeTab::Screenshots), HomeTab::Overview);
    f.screenshots = 1;
    EXPECT_EQ(shown_tab(tab_entries(f), HomeTab::Screenshots), HomeTab::Screenshots);
    EXPECT_EQ(shown_tab(tab_entries({}), HomeTab::Worlds), HomeTab::Overview);
}

// Each limit belongs to the wider band: 749.9 has a padding of 4 and 750 has 6, 960 raises the gap
// to 2, and 1200 ends the compact strip. 1199.5 is still compact, so the width must not be rounded
// first. The wide strip gives no side padding of its own.
TEST(HomeTabs, StripSizesByWidth) {
    struct Case {
        float width;
        bool compact;
        float gap;
        std::optional<float> padding;
    };
    for (const auto& c : std::vector<Case>{{749.9F, true, 1, 4},
                                           {750, true, 1, 6},
                                           {960, true, 2, 8},
                                           {1199.5F, true, 2, 8},
                                           {1200, false, 4, std::nullopt}}) {
        const auto s = strip_sizes(c.width);
        EXPECT_EQ(s.compact, c.compact) << c.width;
        EXPECT_EQ(s.gap, c.gap) << c.width;
        EXPECT_EQ(s.side_padding, c.padding) << c.width;
        // Icons have no column because they are the exact opposite of compact.
        EXPECT_EQ(s.icons, !c.compact) << c.width;
    }
}

TEST(HomeTabs, CountsOfZeroAreNotShown) {
    EXPECT_EQ(flat_tab_label({HomeTab::Packs, 3}), "Packs 3");
    EXPECT_EQ(flat_tab_label({HomeTab::Packs, 0}), "Packs");
    EXPECT_EQ(flat_tab_label({HomeTab::Mods, std::nullopt}), "Mods");
    EXPECT_EQ(pill_count({HomeTab::Worlds, 0}), std::nullopt);
    // While the mods are read again the entry keeps their last count, unshown.
    const auto reading = tab_entries({.instance = true, .modded = true, .mods = 3005, .mods_reading = true});
    // The third member is false while the mods are being read, and it alone hides the 3005: the
    // same count without mods_reading is shown further down. Keeping the number in the entry means
    // the last count is not lost during a reread.
    ASSERT_EQ(reading[1], (TabEntry{HomeTab::Mods, 3005, false}));
    EXPECT_EQ(pill_count(reading[1]), std::nullopt);
    EXPECT_EQ(flat_tab_label(reading[1]), "Mods");
    EXPECT_EQ(flat_tab_label(tab_entries({.instance = true, .modded = true, .mods = 3005})[1]), "Mods 3005");
    EXPECT_EQ(tab_icon(HomeTab::Packs), std::nullopt);
    EXPECT_EQ(tab_name(HomeTab::Multiplayer), "Multiplayer");
}

std::vector<std::string> ids_of(const std::vector<SettingRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.id);
    return out;
}

// Writes each button as its id, then " (off)" when disabled, then a colon and its kind as a
// number. A disabled prepare button of kind 1 becomes "prepare (off):1", so one string comparison
// covers all three.
std::vector<std::string> buttons_of(const SettingRow& row) {
    std::vector<std::string> out;
    for (const auto& b : row.buttons) out.push_back(b.id + (b.enabled ? "" : " (off)") + ":" + std::to_string(b.kind));
    return out;
}

// The Resources row's text and controls through the preparation's states.
TEST(OverviewRows, TheResourcesRow) {
    struct Case {
        const char* what;
        OverviewFacts facts;
        std::string description;
        std::vector<std::string> buttons;
    };
    const OverviewFacts base{.flat = true, .pin = "26.3"};
    // Applies one change to a copy of base, so a row states just what differs from an unprepared
    // flat instance and the rows cannot affect each other.
    auto with = [&](auto change) {
        auto f = base;
        change(f);
        return f;
    };
    // Preparing outranks the sign-in, whose download text would otherwise show. The prepare button
    // has kind 2 once everything is there and goes back to kind 1 when the sounds are missing.
    // With a folder known as well as a sign-in, both ways are offered and the download keeps kind
    // 1.
    const std::vector<Case> cases = {
        {"not prepared", base, "Not prepared. Torvane needs the files of your own Minecraft 26.3.", {"prepare:1"}},
        {"ready", with([](auto& f) { f.prepared = true; }), "Prepared for Minecraft 26.3", {"prepare:2"}},
        {"silent", with([](auto& f) { f.prepared = true, f.sounds = false; }),
         "Prepared for Minecraft 26.3, without its sounds: the game will be silent. Prepare again to copy them from "
         "your Minecraft install.",
         {"prepare:1"}},
        {"preparing", with([](auto& f) { f.preparing = true, f.signed_in_this_run = true; }), "Preparing\u2026",
         {"prepare (off):1"}},
        {"signed in, no folder", with([](auto& f) { f.signed_in_this_run = true; }),
         "Not prepared. Play downloads Minecraft 26.3 from Mojang for your account and prepares it.",
         {"prepare-download:1"}},
        {"signed in, a folder", with([](auto& f) { f.signed_in_this_run = true, f.minecraft_dir = "~/.minecraft"; }),
         "Not prepared. Torvane can download Minecraft 26.3 from Mojang for your account, or use your own install.",
         {"prepare-install:2", "prepare-download:1"}},
        // An account held from earlier runs offers no download.
        {"account, no sign-in", with([](auto& f) { f.microsoft_selected = true; }),
         "Not prepared. Torvane needs the files of your own Minecraft 26.3.", {"prepare:1"}},
    };
    for (const auto& c : cases) {
        const auto rows = overview_rows(c.facts);
        // Stops the test on an empty list, since the checks below read the first row.
        ASSERT_FALSE(rows.empty()) << c.what;
        EXPECT_EQ(rows[0].id, "resources-row") << c.what;
        EXPECT_EQ(rows[0].description, c.description) << c.what;
        EXPECT_EQ(buttons_of(rows[0]), c.buttons) << c.what;
    }
}

TEST(OverviewRows, FolderJarGameAndOffline) {
    // Signed in during this run, with neither a folder nor a jar known: the folder row then says
    // none is needed, and the jar row names the file after the pin.
    OverviewFacts f{.flat = true, .signed_in_this_run = true, .pin = "26.3", .sign_in_available = true};
    auto rows = overview_rows(f);
    EXPECT_EQ(ids_of(rows),
              (std::vector<std::string>{"resources-row", "minecraft-folder-row", "minecraft-jar-row", "offline-row"}));
    EXPECT_EQ(rows[1].description, "None needed: Torvane downloads Minecraft from Mojang for your account.");
    EXPECT_EQ(buttons_of(rows[2]), std::vector<std::string>{"choose-jar:2"});
    EXPECT_EQ(rows[2].description, "Found by itself in your launcher's folder. Or pick the 26.3.jar file.");

    // With the sign-in gone, the missing folder reads as not found instead of not needed. A known
    // jar sets the row in mono and adds auto-jar before choose-jar.
    f.signed_in_this_run = false;
    f.minecraft_jar = "~/mc/26.3.jar";
    f.microsoft_selected = true;
    rows = overview_rows(f);
    EXPECT_EQ(ids_of(rows), (std::vector<std::string>{"resources-row", "minecraft-folder-row", "minecraft-jar-row"}));
    EXPECT_EQ(rows[1].description, "Not found. Choose the folder where your launcher keeps Minecraft.");
    EXPECT_TRUE(rows[2].mono);
    EXPECT_EQ(buttons_of(rows[2]), (std::vector<std::string>{"auto-jar:2", "choose-jar:2"}));

    // The glass look keeps only a Java Edition instance's Game row; without
    // a client id nobody is told to sign in.
    EXPECT_TRUE(overview_rows({.flat = false, .pin = "26.3", .sign_in_available = true}).empty());
    rows = overview_rows({.flat = false, .java = true, .java_minecraft = "1.21.4"});
    ASSERT_EQ(ids_of(rows), std::vector<std::string>{"game-row"});
    EXPECT_EQ(rows[0].description, "Minecraft 1.21.4 (Java Edition). Play downloads it from Mojang for your account "
                                   "the first time, with the Java it needs.");
    // Java Edition replaces the resources, folder and jar rows with its Game row in the flat look
    // too.
    EXPECT_EQ(ids_of(overview_rows({.flat = true, .java = true, .sign_in_available = false})),
              std::vector<std::string>{"game-row"});
}

// Delete is offered only for an instance in its own folder and is inert
// while a game runs; its question gives way to a failure's text.
TEST(InstanceCard, ButtonsAndTheDeleteQuestion) {
    InstanceCardFacts f{.name = "Survival", .play_time = "Not played yet"};
    auto card = instance_card(f);
    // The helper takes a whole row, so the card's buttons are wrapped in a temporary one that has
    // nothing else set.
    EXPECT_EQ(buttons_of({.buttons = card.buttons}),
              (std::vector<std::string>{"instance-edit:2", "instance-copy:2", "instance-export:2", "instance-launch:2",
                                        "instance-shortcut:2", "instance-folder:2"}));
    EXPECT_EQ(card.buttons[2].label, "Export\u2026");
    EXPECT_EQ(card.buttons[3].label, "Launch\u2026");
    EXPECT_EQ(card.question, std::nullopt);

    f.own_folder = true;
    f.has_shortcut = true;
    // Busy turns the delete button off but does not remove it, so the last entry is still
    // instance-delete.
    f.busy = true;
    f.exporting = true;
    card = instance_card(f);
    EXPECT_EQ(card.buttons[2].label, "Close export");
    f.launch_open = true;
    card = instance_card(f);
    EXPECT_EQ(card.buttons[3].label, "Close launch");
    EXPECT_EQ(card.buttons[4].label, "Remove shortcut");
    EXPECT_EQ(buttons_of({.buttons = card.buttons}).back(), "instance-delete (off):2");

    f.busy = false;
    f.confirming = true;
    card = instance_card(f);
    // The question carries the instance's name, and its answers are a list apart from the card's
    // buttons: keeping comes first with kind 2, the trash second with kind 1.
    EXPECT_EQ(card.question, "Move Survival to the Trash, with its worlds and settings? You can get it back from there.");
    EXPECT_EQ(buttons_of({.buttons = card.answers}), (std::vector<std::string>{"instance-keep:2", "instance-trash:1"}));
    // Confirming is still true here, so this shows that the error text outranks the question.
    f.delete_error = "Permission denied";
    EXPECT_EQ(instance_card(f).question, "Permission denied");
}

TEST(ScreenshotsPanel, EightUntilAllAreAskedFor) {
    struct Case {
        std::size_t count;
        bool all;
        std::size_t shown;
        std::optional<std::string> button;
    };
    // Eight pictures fit without a button, and the ninth brings it. The button's number is the
    // full count, not the one picture left out. With all shown, the same place offers the way
    // back.
    for (const auto& c : std::vector<Case>{{1, false, 1, std::nullopt},
                                           {8, false, 8, std::nullopt},
                                           {9, false, 8, "Show all 9"},
                                           {9, true, 9, "Show fewer"}}) {
        const auto panel = screenshots_panel(c.count, c.all, 1280);
        EXPECT_EQ(panel.shown, c.shown) << c.count;
        EXPECT_EQ(panel.all_button, c.button) << c.count;
    }
    EXPECT_EQ(screenshots_panel(1, false, 1280).count_text, "1 screenshot");
    // The text counts every screenshot, although just eight of the 57 are shown while all is
    // false.
    EXPECT_EQ(screenshots_panel(57, false, 1280).count_text, "57 screenshots");
    // The last argument is the width, and 1280 itself already belongs to the four-column layout.
    EXPECT_EQ(screenshots_panel(3, false, 1279).columns, 2u);
    EXPECT_EQ(screenshots_panel(3, false, 1280).columns, 4u);
    // The flat grid's pictures: 360 px at the scale, up to a multiple of 256.
    for (const auto& [scale, px] : std::vector<std::pair<float, std::uint32_t>>{
             {1.0f, 512}, {1.5f, 768}, {2.0f, 768}, {0.5f, 512}, {3.0f, 1280}, {100.0f, 16384}})
        EXPECT_EQ(screenshot_thumb_px(scale), px) << scale;
}

// The cells' pictures are the first n shots' files, all of them when fewer;
// n the list's length takes every shot.
TEST(ScreenshotsPanel, ThumbnailsOfTheFirstShots) {
    std::vector<Shot> shots;
    // Nine shots, one more than the limit of eight used below, so that a missing cut would show.
    // The names count from 0, which makes /s/7.png the eighth.
    for (int n = 0; n < 9; ++n) shots.emplace_back("/s/" + std::to_string(n) + ".png", std::to_string(n) + ".png");
    EXPECT_EQ(first_thumbnails(std::span(shots).first(3), 8),
              (std::vector<ShotThumbnail>{{"/s/0.png"}, {"/s/1.png"}, {"/s/2.png"}}));
    const auto eight = first_thumbnails(shots, 8);
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_EQ(eight.back().path, "/s/7.png");
    EXPECT_EQ(first_thumbnails(shots, shots.size()).size(), 9u);
    EXPECT_TRUE(first_thumbnails(shots, 0).empty());
}

TEST(WorldRows, DetailAndSize) {
    using namespace std::chrono;
    // A fixed UTC zone keeps the result the same on machines in other time zones. The moment is
    // floored to its day before it is split into year, month and day.
    const time_labels::LocalZone utc = [](time_labels::Moment m) {
        const year_month_day d{floor<days>(m)};
        return platform::LocalDate{static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                                   static_cast<unsigned>(d.day())};
    };
    // At ten in the morning, five minutes earlier is still the same calendar day, so the relative
    // text does not cross midnight.
    const time_labels::Moment now = sys_days{2026y / December / 28} + hours(10);
    const auto then = now - minutes(5);
    // The expected text comes from the formatter itself, so the checks below cover how the parts
    // are joined and not its wording.
    const auto relative = time_labels::format_relative_time(then, now, utc);
    EXPECT_EQ(world_detail("Creative", std::string("26.3"), then, now, utc), "Creative \u00b7 26.3 \u00b7 " + relative);
    // A world without a version loses that part's separator too, leaving no doubled dot.
    EXPECT_EQ(world_detail("Survival", std::nullopt, then, now, utc), "Survival \u00b7 " + relative);
    // Sizes are rounded to whole decimal megabytes: 1,499,999 bytes are 1.499999 and read 1 MB,
    // and 400,000 read 0 MB. The unit never grows, so 2.5 billion bytes read 2500 MB.
    for (const auto& [bytes, label] : std::vector<std::pair<std::uint64_t, std::string>>{
             {999'999, "1 MB"}, {1'499'999, "1 MB"}, {400'000, "0 MB"}, {0, "0 MB"}, {2'500'000'000, "2500 MB"}})
        EXPECT_EQ(world_size_label(bytes), label) << bytes;
}

}  // namespace
}  // namespace home
