// The instance dialog as a player meets it: the real program opened on its
// home page, the dialog opened from the command palette, and what it made
// read back through the command line and the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <sys/sysinfo.h>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"
#include "data_roots.hpp"
#include "file_dialog.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/fake_http.hpp"
#include "support/fake_maven.hpp"
#include "support/fake_mojang.hpp"
#include "support/png.hpp"
#include "support/prepared_build.hpp"
#include "support/overrides.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "pictures/pictures.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class InstanceDialog : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(home / "game"); }

    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"}, {"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}});
        return env;
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, environment());
    }
    json::Value window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        return window_test::headless_window(environment(), home / "grab", steps, extra, {.binding_loops = false});
    }
    static const json::Value* element(const json::Value& facts, std::string_view id) {
        for (const auto& e : *facts.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id) return &e;
        return nullptr;
    }
    static std::string text_of(const json::Value& facts, std::string_view id) {
        const auto* e = element(facts, id);
        const auto* text = e ? e->find("text") : nullptr;
        return text && text->as_string() ? std::string(*text->as_string()) : "(none)";
    }
    static bool shown(const json::Value& facts, std::string_view id) {
        const auto* e = element(facts, id);
        const auto* visible = e ? e->find("visible") : nullptr;
        return visible && visible->as_bool() && *visible->as_bool();
    }
    static double number(const json::Value& facts, std::string_view id, std::string_view field) {
        const auto* e = element(facts, id);
        const auto* value = e ? e->find(field) : nullptr;
        return value && value->as_f64() ? *value->as_f64() : value && value->as_u64() ? double(*value->as_u64()) : -1;
    }
    // The listed instance of that name as shown, or null.
    json::Value listed(std::string_view name) const {
        auto ran = command({"--json", "instance", "list"});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        auto all = json::parse(ran.out);
        if (all)
            for (const auto& entry : *all->as_array())
                if (entry.find("name")->as_string()->view() == name) return entry;
        return json::Value();
    }
    std::string selected_setting() const {
        auto settings = json::parse(support::read_file(home / "launcher" / "settings.json"));
        const auto* chosen = settings ? settings->find("instance") : nullptr;
        return chosen && chosen->as_string() ? std::string(*chosen->as_string()) : "(none)";
    }

    // An instance of instances.json playing Fabric 1.21.1, with two mods and a
    // world in its folder; its id.
    std::string fabric_instance() const {
        EXPECT_EQ(command({"instance", "create", "Modded"}).exit_code, 0);
        const auto made = listed("Modded");
        const std::string id(*made.find("id")->as_string());
        const fs::path folder(std::string(*made.find("home")->as_string()));
        std::ofstream(home / "launcher/instances.json")
            << fmt::format(R"({{"instances": {{"{}": {{"name": "Modded", "java": {{"minecraft": "1.21.1", )"
                           R"("loader": {{"kind": "fabric", "version": "0.16.9"}}}}}}}}}})", id);
        fs::create_directories(folder / "mods");
        fs::create_directories(folder / "saves/World");
        std::ofstream(folder / "mods/a.jar") << "a";
        std::ofstream(folder / "mods/b.jar.disabled") << "b";
        std::ofstream(folder / "saves/World/level.dat") << "level";
        return id;
    }

    // An instance whose icon is a texture, written to instances.json as it is
    // (the command line takes only textures it finds); its id.
    std::string with_texture_icon(const std::string& name, std::string_view texture) const {
        EXPECT_EQ(command({"instance", "create", name}).exit_code, 0);
        EXPECT_EQ(command({"instance", "icon", name, "#000002"}).exit_code, 0);
        auto stored = support::read_file(home / "launcher/instances.json");
        const std::string colour = R"("colour": "#000002")";
        stored.replace(stored.find(colour), colour.size(), fmt::format(R"("texture": "{}")", texture));
        std::ofstream(home / "launcher/instances.json") << stored;
        return std::string(*listed(name).find("id")->as_string());
    }

    static constexpr std::string_view open_dialog = "key Ctrl+K; type new inst; key Return; wait-for instance-card; ";
    support::TempDir home;
};

// A new dialog proposes the first free "My Torvane" number (the names
// compared without ASCII case), and its Create makes the instance, selects it
// and closes with the toast.
TEST_F(InstanceDialog, CreatesTheProposedInstanceAndSelectsIt) {
    ASSERT_EQ(command({"instance", "create", "My Torvane"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "create", "my torvane 2"}).exit_code, 0);
    auto facts = window(std::string(open_dialog) + "grab " + (home / "open.png").string());
    EXPECT_EQ(text_of(facts, "instance-caption"), "New instance");
    EXPECT_EQ(text_of(facts, "instance-shown-name"), "My Torvane 3");
    EXPECT_EQ(number(facts, "instance-summary", "y"), number(facts, "instance-shown-name", "y") + 32 + 8)
        << "the name's one 32 px line, then 8 px";
    EXPECT_EQ(text_of(facts, "instance-title"), "A new Torvane instance");
    EXPECT_EQ(number(facts, "instance-aside", "width"), 340);
    EXPECT_LE(number(facts, "instance-card", "width"), 1180);
    EXPECT_LE(number(facts, "instance-card", "height"), 820);

    facts = window(std::string(open_dialog) + "click instance-save; wait-for toast-text Created; wait-gone instance-card");
    EXPECT_EQ(text_of(facts, "toast-text"), "Created My Torvane 3");
    EXPECT_EQ(text_of(facts, "shown-page"), "Home");
    const auto made = listed("My Torvane 3");
    ASSERT_TRUE(made.as_object()) << "the instance is listed";
    EXPECT_EQ(selected_setting(), std::string(*made.find("id")->as_string()));
}

// A blank name is refused in the dialog's footer with the fields kept; a copy
// of the selected instance, made with Enter in the name field, takes its
// worlds and leaves it as it was; Escape closes an idle dialog.
TEST_F(InstanceDialog, RefusesABlankNameAndCopiesTheSelectedInstance) {
    ASSERT_EQ(command({"instance", "create", "Skyblock"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Skyblock"}).exit_code, 0);
    const auto source = fs::path(std::string(*listed("Skyblock").find("home")->as_string()));
    fs::create_directories(source / "saves/Island");
    std::ofstream(source / "saves/Island/level.dat") << "level";
    std::ofstream(source / "options.txt") << "fov:90\n";

    auto facts = window(std::string(open_dialog) +
                        "click field-InstanceName; key Ctrl+A; key Backspace; key Space; key Space; click instance-save; "
                        "wait-for instance-footer-text name");
    EXPECT_EQ(text_of(facts, "instance-footer-text"), "An instance needs a name.");
    EXPECT_TRUE(element(facts, "instance-card")) << "the dialog stays open";

    facts = window(std::string(open_dialog) +
                   "click instance-from-copy; click field-InstanceName; key Ctrl+A; key Backspace; type Skyblock copy; "
                   "key Return; wait-for toast-text Created");
    EXPECT_EQ(text_of(facts, "toast-text"), "Created Skyblock copy");
    const auto copy = listed("Skyblock copy");
    ASSERT_TRUE(copy.as_object());
    const fs::path copied(std::string(*copy.find("home")->as_string()));
    EXPECT_EQ(support::read_file(copied / "saves/Island/level.dat"), "level");
    EXPECT_EQ(support::read_file(copied / "options.txt"), "fov:90\n");
    EXPECT_EQ(support::read_file(source / "saves/Island/level.dat"), "level") << "the source is unchanged";

    facts = window(std::string(open_dialog) + "key Escape; wait-gone instance-card");
    const auto* dialog = element(facts, "instance-dialog");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(*dialog->find("visible")->as_bool()) << "Escape closed it";
}

// A short window's aside scrolls: the import button keeps at least 32 px
// under the kind cards and comes into view at the aside's end, 28 px in;
// a tall one stands it 28 px above the aside's foot.
TEST_F(InstanceDialog, TheAsideScrollsInAShortWindow) {
    const auto bottom = [](const json::Value& facts, std::string_view id) {
        return number(facts, id, "y") + number(facts, id, "height");
    };
    for (const auto* size : {"resize 1000 600; ", "resize 1600 1000; "}) {
        SCOPED_TRACE(size);
        const auto facts = window(size + std::string(open_dialog) + "wait-for new-kind-modded; wheel instance-aside -3000; wait 200");
        EXPECT_GE(number(facts, "instance-import", "y") - bottom(facts, "new-kind-modded"), 32);
        EXPECT_NEAR(bottom(facts, "instance-aside") - bottom(facts, "instance-import"), 28, 1);
    }
    const auto top = window("resize 1000 600; " + std::string(open_dialog) + "wait-for new-kind-modded; wait 200");
    EXPECT_GT(bottom(top, "instance-import"), bottom(top, "instance-aside")) << "below the card until scrolled";
}

// "Import a modpack…" closes the dialog and lands on the Mods page's
// modpacks listing, wherever the page was left.
TEST_F(InstanceDialog, ImportAModpackOpensTheModpacksListing) {
    const auto open = window(std::string(open_dialog) + "wait 200");
    EXPECT_EQ(number(open, "instance-import", "x"), number(open, "instance-caption", "x"))
        << "the import row stands in the aside's 28 px padding, its own 8 px inside it";
    auto facts = window(std::string(open_dialog) +
                        "click instance-import; wait-gone instance-card; wait-for packs-title Your modpacks");
    EXPECT_EQ(text_of(facts, "shown-page"), "Mods");
    EXPECT_EQ(text_of(facts, "packs-title"), "Your modpacks");
}

// The glass kind cards show what each kind is: the launcher's mark, the
// grass block and, for modded, the puzzle piece.
TEST_F(InstanceDialog, TheKindCardsShowTheirPictures) {
    const auto facts = window(std::string(open_dialog) + "wait-for new-kind-vanilla-mark-image");
    for (const char* id : {"new-kind-torvane-mark-image", "new-kind-vanilla-mark-image"}) {
        EXPECT_GT(number(facts, id, "width"), 0) << id;
        EXPECT_LE(number(facts, id, "width"), 42) << id;
    }
    EXPECT_EQ(number(facts, "new-kind-modded-picture", "width"), 42);
    // The words stand beside the picture, inside the card.
    EXPECT_GE(number(facts, "new-kind-torvane-picture", "x"), number(facts, "new-kind-torvane", "x") + 12);
}

// The glass dialog's choices are tab stops: the kind cards, the start-from
// cards, the icon and colour tiles (52 px) and "Import a modpack…"; Space on
// a focused kind card picks it, and the loader cards it shows are tab stops too.
TEST_F(InstanceDialog, TheChoicesAreTabStopsThatSpacePicks) {
    const auto first = window(std::string(open_dialog) + "wait-for icon-auto");
    const auto tab_stop = [](const json::Value& facts, std::string_view id) {
        const auto* e = element(facts, id);
        const auto* stop = e ? e->find("tabStop") : nullptr;
        return stop && stop->as_bool() && *stop->as_bool();
    };
    for (const char* id : {"new-kind-torvane", "new-kind-vanilla", "new-kind-modded", "instance-from-empty",
                           "instance-from-copy", "icon-auto", "icon-logo-grass", "icon-#6b4bff", "instance-import"})
        EXPECT_TRUE(tab_stop(first, id)) << id;
    EXPECT_EQ(number(first, "icon-auto", "width"), 52);
    EXPECT_EQ(number(first, "icon-auto", "height"), 52);
    EXPECT_EQ(number(first, "icon-#6b4bff", "y") - number(first, "icon-auto", "y") - 52, 6) << "the colours' row under the tiles";
    EXPECT_EQ(number(first, "instance-picture", "x") - number(first, "icon-#8b8a99", "x") - 52, 12)
        << "the picture button 6 px further than the colours stand apart";

    const auto modded = window(std::string(open_dialog) + "focus new-kind-modded; key Space; wait-for loader-fabric");
    EXPECT_TRUE(shown(modded, "loader-section"));
    for (const char* id : {"loader-fabric", "loader-quilt", "loader-forge", "loader-neoforge"})
        EXPECT_TRUE(tab_stop(modded, id)) << id;
}

// Tab goes round the dialog's own stops in both looks: past Save it comes back
// to the first kind, and Shift+Tab from there to Save; the controls under the
// dialog are out of the keyboard's reach. The flat dialog's buttons, kinds and
// start-from options are stops too, and Return on Cancel closes it.
TEST_F(InstanceDialog, TabGoesRoundTheDialogsOwnStops) {
    const auto focused = [](const json::Value& facts) {
        for (const auto& e : *facts.find("elements")->as_array())
            if (const auto* on = e.find("activeFocus"); on && on->as_bool() && *on->as_bool())
                if (const auto id = e.find("id")->as_string()->view(); id != "root") return std::string(id);
        return std::string("(none)");
    };
    fs::create_directories(home / "launcher");
    const std::map<std::string, std::string> page{{"TORVANE_LAUNCHER_PAGE", "new-instance-torvane"}};
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        std::ofstream(home / "launcher/settings.json") << settings;
        EXPECT_EQ(focused(window("wait-for instance-save; focus instance-save; key Tab; wait 100", page)),
                  "new-kind-torvane");
        const window_test::GrabFacts back{
            window("wait-for instance-save; focus new-kind-torvane; key Shift+Tab; wait 100", page)};
        EXPECT_EQ(focused(back.grab), "instance-save");
        EXPECT_TRUE(back.shown("instance-save-focus")) << "its ring shows";
    }
    // The flat one, from the group field on: the picture button, then the footer.
    const auto flat = window("wait-for instance-save; focus field-InstanceGroup; key Tab; wait 100", page);
    EXPECT_EQ(focused(flat), "instance-picture");
    const std::pair<const char*, const char*> steps[] = {
        {"new-kind-torvane", "new-kind-vanilla"}, {"field-InstanceName", "instance-from-Empty"}, {"instance-import", "instance-cancel"}};
    for (const auto& [from, to] : steps) {
        const window_test::GrabFacts facts{window(fmt::format("wait-for {0}; focus {0}; key Tab; wait 100", from), page)};
        EXPECT_EQ(focused(facts.grab), to);
        EXPECT_TRUE(facts.shown(std::string(to) + "-focus")) << to << "'s ring";
    }
    const auto closed = window("wait-for instance-cancel; focus instance-cancel; key Return; wait 200", page);
    EXPECT_EQ(element(closed, "instance-box"), nullptr) << "Return on Cancel closes the dialog";
}

// The glass "Start from" cards: an empty folder's plus, and the selected
// instance the copy is made of, by name and icon; the name and group
// fields share their row equally.
TEST_F(InstanceDialog, TheCopyCardNamesTheInstanceItCopies) {
    ASSERT_EQ(command({"instance", "create", "Skyblock"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Skyblock"}).exit_code, 0);
    const auto facts = window(std::string(open_dialog) + "wait-for instance-from-copy-icon-image");
    EXPECT_EQ(text_of(facts, "instance-from-copy-title"), "A copy of Skyblock");
    EXPECT_EQ(number(facts, "instance-from-empty-picture", "width"), 36);
    EXPECT_EQ(number(facts, "instance-from-copy-icon-image", "width"), 36);
    EXPECT_EQ(number(facts, "field-InstanceName", "width"), number(facts, "field-InstanceGroup", "width"));
}

// A PNG's width and height from its header; zeros when it is none.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto at = [&](std::size_t i) {
        return std::uint32_t(std::uint8_t(bytes[i])) << 24 | std::uint32_t(std::uint8_t(bytes[i + 1])) << 16 |
               std::uint32_t(std::uint8_t(bytes[i + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[i + 3]));
    };
    return {at(16), at(20)};
}

// "Choose image…" is the kit's 40 px glass button: the 16 px picture icon
// 8 px before its full-ink label, 14 px in from each side; Space on it, as a
// tab stop, opens the prompt as a click does.
TEST_F(InstanceDialog, ChooseImageIsAGlassButtonThatSpacePresses) {
    const auto photo = home / "photo.jpg";
    std::ofstream(photo, std::ios::binary) << support::png_bytes(200, 100);
    const std::map<std::string, std::string> prompt{window_test::file_dialog_picks({photo})};
    const window_test::GrabFacts facts{window(std::string(open_dialog) +
                                                  "wheel instance-body -3000 0.02; focus instance-picture; key Space; "
                                                  "wait-for icon-picture-image",
                                              prompt)};
    EXPECT_EQ(facts.number("instance-picture", "height"), 40);
    EXPECT_EQ(facts.text("instance-picture-label"), "Choose image\u2026");
    EXPECT_EQ(facts.number("instance-picture-icon", "width"), 16);
    const double x = facts.number("instance-picture", "x"), icon = facts.number("instance-picture-icon", "x");
    EXPECT_NEAR(icon - x, 14, 1);
    EXPECT_NEAR(facts.number("instance-picture-label", "x") - icon - 16, 8, 1);
    const auto* label = facts.element("instance-picture-label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->find("textColour")->as_string()->view(), "#ffffff") << "full ink";
}

// The dialog's close is the kit's icon button: 36 px, the 8% ink layer and
// the pointing hand under the pointer; a click closes the dialog.
TEST_F(InstanceDialog, TheCloseIsTheKitsIconButton) {
    const window_test::GrabFacts hovered{window(std::string(open_dialog) + "hover instance-close; wait 200")};
    EXPECT_EQ(hovered.number("instance-close", "width"), 36);
    EXPECT_EQ(hovered.number("instance-close", "x") -
                  (hovered.number("instance-title", "x") + hovered.number("instance-title", "width")),
              16)
        << "the header's 16 px between the titles and the close";
    EXPECT_TRUE(hovered.shown("instance-close-fade"));
    EXPECT_EQ(hovered.grab.find("cursor")->as_string()->view(), "pointing-hand");
    const window_test::GrabFacts closed{window(std::string(open_dialog) + "click instance-close; wait-gone instance-card")};
    EXPECT_FALSE(closed.shown("instance-card"));
}

// A picture chosen through the file prompt is shown shrunk in its tile and
// the aside, and saved as a PNG of at most 128 x 128, whatever its format.
TEST_F(InstanceDialog, AChosenPictureBecomesTheInstancesIcon) {
    const auto photo = home / "photo.jpg";
    std::ofstream(photo, std::ios::binary) << support::png_bytes(2000, 1000);
    const std::map<std::string, std::string> prompt{window_test::file_dialog_picks({photo})};
    const std::string chosen = std::string(open_dialog) + "wheel instance-body -3000 0.02; click instance-picture; "
                               "wait-for icon-picture-image; ";
    auto facts = window(chosen + "grab " + (fs::path(TEST_SHOTS_DIR) / "instance-icon-chosen-dark-glass.png").string(),
                        prompt);
    EXPECT_EQ(number(facts, "icon-picture-image", "width"), 40);
    EXPECT_EQ(number(facts, "icon-picture-image", "height"), 20);
    EXPECT_EQ(number(facts, "aside-instance-icon-image", "width"), 88);
    EXPECT_EQ(number(facts, "aside-instance-icon-image", "height"), 44);
    window(chosen + "click instance-save; wait-for toast-text Created", prompt);
    const auto made = listed("My Torvane");
    ASSERT_TRUE(made.as_object());
    const fs::path folder(std::string(*made.find("home")->as_string()));
    EXPECT_EQ(png_size(support::read_file(folder / "icon.png")), std::make_pair(128U, 64U));
}

// Pixel art is enlarged by whole factors only: a 16 x 16 icon.png fills 32 px
// of a 40 px tile at scale 1, and 48 device px (32 logical) at 1.5. Choosing
// the automatic mark and saving moves the file to the trash.
TEST_F(InstanceDialog, AnOwnPictureIsDrawnSharpAndRemovedToTheTrash) {
    ASSERT_EQ(command({"instance", "create", "Pictured"}).exit_code, 0);
    const auto entry = listed("Pictured");
    const std::string id(*entry.find("id")->as_string());
    const fs::path folder(std::string(*entry.find("home")->as_string()));
    std::ofstream(folder / "icon.png", std::ios::binary) << support::png_bytes(16, 16);
    const std::string edit = "wait-for side-more-" + id + "; click side-more-" + id +
                             "; wait-for row-menu-edit; click row-menu-edit; wait-for icon-picture-image; ";
    // The aside's 88 px: five times 16 at scale 1; eight times (128 device px) at 1.5.
    const std::pair<const char*, double> scales[] = {{"1", 80}, {"1.5", 128 / 1.5}};
    for (const auto& [scale, aside] : scales) {
        const auto facts = window(edit + "wheel instance-body -3000 0.02", {{"QT_SCALE_FACTOR", scale}});
        EXPECT_NEAR(number(facts, "icon-picture-image", "width"), 32, 0.01) << scale;
        EXPECT_NEAR(number(facts, "aside-instance-icon-image", "width"), aside, 0.01) << scale;
    }
    const auto trash = home / "trash";
    fs::create_directories(trash);
    window(edit + "wheel instance-body -3000 0.02; click icon-auto; click instance-save; wait-for toast-text Saved",
           {{"TORVANE_LAUNCHER_TRASH", trash.string()}});
    EXPECT_FALSE(fs::exists(folder / "icon.png"));
    EXPECT_TRUE(fs::exists(trash / "icon.png"));
}

// Files the launcher cannot take: the dialog says why in its footer and keeps
// its icon as it was.
TEST_F(InstanceDialog, RefusedPictureFilesSayWhy) {
    const auto big = home / "big.png";
    std::ofstream(big, std::ios::binary) << support::png_bytes(4, 4);
    fs::resize_file(big, 70ULL * 1024 * 1024);
    std::ofstream(home / "notes.txt") << "not a picture\n";
    // A PNG whose header claims 100000 x 100000 pixels.
    auto huge = support::png_bytes(1, 1);
    for (std::size_t at : {16U, 20U}) {
        huge[at] = 0;
        huge[at + 1] = 0x01;
        huge[at + 2] = char(0x86);
        huge[at + 3] = char(0xa0);
    }
    std::ofstream(home / "huge.png", std::ios::binary) << huge;
    const std::string unreadable = "That file isn't a picture the launcher can read (PNG, JPEG, GIF, WebP).";
    const std::pair<fs::path, std::string> cases[] = {{big, big.string() + ": too big, or unreadable"},
                                                      {home / "notes.txt", unreadable},
                                                      {home / "huge.png", unreadable}};
    for (const auto& [file, said] : cases) {
        const auto facts = window(std::string(open_dialog) + "wheel instance-body -3000 0.02; click instance-picture; "
                                  "wait-for instance-footer-text " + said.substr(said.size() - 10),
                                  {window_test::file_dialog_picks({file})});
        EXPECT_EQ(text_of(facts, "instance-footer-text"), said) << file;
        EXPECT_FALSE(element(facts, "icon-picture")) << "no picture was taken: " << file;
        EXPECT_TRUE(element(facts, "icon-auto")) << file;
    }
}

// Block and item icons come from the selected build's prepared files: before
// it is prepared the tiles are missing and the note says why, an instance
// storing a texture shows its letter; once prepared the textures show as
// tiles (an item's, and an animated one's first frame) and as framed icons.
TEST_F(InstanceDialog, TexturesComeFromThePreparedBuild) {
    ASSERT_EQ(command({"instance", "create", "Crafted"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "icon", "Crafted", "oak_planks"}).exit_code, 0);
    const std::string id(*listed("Crafted").find("id")->as_string());
    const std::string edit = "wait-for side-more-" + id + "; click side-more-" + id +
                             "; wait-for row-menu-edit; click row-menu-edit; wait-for icon-auto; "
                             "wheel instance-body -3000 0.02; ";
    auto facts = window(edit + "wait-for instance-icons-note");
    EXPECT_EQ(text_of(facts, "instance-icons-note"),
              "Block and item icons come from your prepared game files once a version is prepared.");
    EXPECT_FALSE(element(facts, "icon-oak_planks"));
    const auto* side_icon = element(facts, "side-instance-" + id + "-icon");
    EXPECT_TRUE(!side_icon || !*side_icon->find("visible")->as_bool()) << "the letter badge";

    support::BuildLayout layout;
    layout.extra = {{"assets/minecraft/textures/block/oak_planks.png", support::png_bytes(16, 16)},
                    {"assets/minecraft/textures/item/apple.png", support::png_bytes(16, 16)},
                    {"assets/minecraft/textures/block/glowstone.png", support::png_bytes(16, 64)},
                    {"assets/minecraft/textures/block/bricks.png", "not a picture"}};
    support::lay_out_build(home / "launcher/versions", "v2026.1.1", layout);
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", look);
        facts = window(edit + "wait-for icon-oak_planks-image; grab " +
                       (fs::path(TEST_SHOTS_DIR) / fmt::format("instance-textures-{}-glass.png", look)).string());
        for (const char* tile : {"icon-oak_planks-image", "icon-apple-image", "icon-glowstone-image"}) {
            EXPECT_EQ(number(facts, tile, "width"), 40) << tile;
            EXPECT_EQ(number(facts, tile, "height"), 40) << tile;
        }
        for (const char* missing : {"icon-bricks", "icon-cobblestone"}) EXPECT_FALSE(element(facts, missing)) << missing;
        EXPECT_EQ(text_of(facts, "instance-icons-note"), "");
        EXPECT_EQ(number(facts, "side-instance-" + id + "-icon-image", "width"), 38) << "the glass list's whole box";
        // The aside's 88 px texture fills its box in rounded corners, unframed.
        EXPECT_EQ(number(facts, "aside-instance-icon-image", "width"), 88);
        EXPECT_EQ(number(facts, "aside-instance-icon-image", "height"), 88);
        EXPECT_FALSE(shown(facts, "aside-instance-icon-frame"));
    }
    facts = window(edit + "wait-for aside-instance-icon-rounded");
    EXPECT_TRUE(element(facts, "aside-instance-icon-rounded")) << "the corners are cut";
}

// A loader's mark has its corners rounded off wherever it is drawn: the
// aside's 88 px preview of the automatic Fabric mark and of a chosen Quilt
// mark, and the picker's 40 px Quilt tile. A corner pixel shows what lies
// beside the icon, not the mark's own colour.
TEST_F(InstanceDialog, LoaderMarksAreDrawnWithRoundedCorners) {
    struct Case {
        std::string steps;
        std::string icon;
        double size;
    };
    const std::string picked = "wheel instance-body -3000 0.02; click icon-logo-quilt; ";
    const Case cases[] = {{"click new-kind-modded; ", "aside-instance-icon", 88},
                          {picked, "aside-instance-icon", 88},
                          {picked, "icon-logo-quilt", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps + c.icon);
        const window_test::GrabFacts facts{
            window(std::string(open_dialog) + c.steps + "wait-for " + c.icon + "-rounded; wait 200")};
        ASSERT_TRUE(facts.element(c.icon + "-rounded")) << "the rounded form is painted";
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const auto at = window_test::colour_in(*shot);
        const double x = facts.number(c.icon, "x"), y = facts.number(c.icon, "y");
        const auto corner = at(x + 1, y + 1), beside = at(x - 3, y + 1), inside = at(x + c.size / 4, y + c.size / 4);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(corner[channel], beside[channel], 12) << "channel " << channel;
        EXPECT_NE(inside, beside) << "the mark itself is drawn";
    }
}

// A colour chosen in the picker shows in the aside as a letter avatar: the
// name's initial at 40 px in the display cut, weight 600, white on the colour.
TEST_F(InstanceDialog, TheAsideShowsAChosenColourAsALetterAvatar) {
    const window_test::GrabFacts facts{window(std::string(open_dialog) +
                                              "wheel instance-body -3000 0.02; click icon-#6b4bff; wait 200")};
    EXPECT_EQ(facts.text("aside-instance-icon-initial"), "M");
    EXPECT_EQ(facts.number("aside-instance-icon-initial", "fontSize"), 40);
    EXPECT_EQ(facts.number("aside-instance-icon-initial", "fontWeight"), 600);
    const auto* initial = facts.element("aside-instance-icon-initial");
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->find("fontFamily")->as_string()->view(), "Bricolage Grotesque Display");
    EXPECT_EQ(initial->find("textColour")->as_string()->view(), "#ffffff");
}

// The form's title is 0.024 of the window's width between 25.6 and 33.6 px,
// fractions kept, on lines of 1.25 times its size.
TEST_F(InstanceDialog, TheTitleSizeFollowsTheWindowsWidth) {
    for (const auto& [width, size] : {std::pair{1000, 25.6}, {1279, 30.696}, {1280, 30.72}, {1500, 33.6}}) {
        SCOPED_TRACE(width);
        const window_test::GrabFacts facts{
            window(fmt::format("resize {} 800; ", width) + std::string(open_dialog) + "wait 100")};
        EXPECT_NEAR(facts.number("instance-title", "fontSize"), size, 0.01);
        EXPECT_NEAR(facts.number("instance-title", "height"), 1.25 * size, 0.5);
    }
}

// The flat look's Icon field over a build with every texture prepared: with a
// picture chosen the grid holds it, "none", the 24 textures and the 8 colours
// in rows of 11, 11, 11 and 1, "Choose image…" closing the last row; a colour
// picked drops the picture and is what the instance stores.
TEST_F(InstanceDialog, TheFlatIconGridCutsItsTilesIntoRowsOfEleven) {
    support::BuildLayout layout;
    for (const char* name : {"grass_block_side", "oak_planks", "oak_log", "cobblestone", "bricks", "bookshelf",
                             "crafting_table_front", "tnt_side", "sand", "snow", "ice", "obsidian", "netherrack",
                             "end_stone", "glowstone", "diamond_ore", "diamond", "emerald", "apple", "ender_pearl",
                             "iron_pickaxe", "diamond_sword", "bow", "book"})
        for (const char* kind : {"block", "item"})
            layout.extra[fmt::format("assets/minecraft/textures/{}/{}.png", kind, name)] = support::png_bytes(16, 16);
    support::lay_out_build(home / "launcher/versions", "v2026.1.1", layout);
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "light", "theme": "nord"})";
    const auto photo = home / "photo.png";
    std::ofstream(photo, std::ios::binary) << support::png_bytes(64, 32);
    const std::map<std::string, std::string> prompt{window_test::file_dialog_picks({photo})};
    const std::string chosen = "wait-for add-instance; click add-instance; wait-for instance-box; "
                               "reveal instance-picture; click instance-picture; wait-for instance-icon-picture-image; "
                               "wait-for instance-icon-book-image; ";
    auto facts = window(chosen + "grab " + (fs::path(TEST_SHOTS_DIR) / "instance-icon-flat-nord-light.png").string(),
                        prompt);
    std::map<double, std::vector<std::string>> rows;
    for (const auto& e : *facts.find("elements")->as_array()) {
        const std::string id(*e.find("id")->as_string());
        if (!id.starts_with("instance-icon-") || id.starts_with("instance-icon-row-") || id.ends_with("-image")) continue;
        rows[number(facts, id, "y")].push_back(id);
    }
    std::vector<std::size_t> sizes;
    for (const auto& [y, ids] : rows) sizes.push_back(ids.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{11, 11, 11, 1}));
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows.begin()->second.front(), "instance-icon-picture");
    EXPECT_EQ(rows.rbegin()->second, std::vector<std::string>{"instance-icon-#7d7591"});
    EXPECT_EQ(number(facts, "instance-picture", "y"), rows.rbegin()->first + 40 + 10)
        << "the button is the column's last row, 10 px under the tiles";
    EXPECT_EQ(number(facts, "instance-picture", "x"), number(facts, "instance-icon-picture", "x"));
    EXPECT_EQ(number(facts, "instance-icon-picture-image", "width"), 28);
    EXPECT_EQ(number(facts, "instance-icon-picture-image", "height"), 14);
    EXPECT_EQ(number(facts, "instance-icon-oak_planks-image", "width"), 28);
    EXPECT_EQ(text_of(facts, "instance-icons-note"), "") << "the textures are there";

    // Without a picture: three full rows, and the button still inside the box's 28 px padding.
    facts = window("wait-for add-instance; click add-instance; wait-for instance-box; wait-for instance-icon-book-image; "
                   "wait 200");
    rows.clear();
    for (const auto& e : *facts.find("elements")->as_array()) {
        const std::string id(*e.find("id")->as_string());
        if (!id.starts_with("instance-icon-") || id.starts_with("instance-icon-row-") || id.ends_with("-image")) continue;
        rows[number(facts, id, "y")].push_back(id);
    }
    sizes.clear();
    for (const auto& [y, ids] : rows) sizes.push_back(ids.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{11, 11, 11}));
    EXPECT_LE(number(facts, "instance-picture", "x") + number(facts, "instance-picture", "width"),
              number(facts, "instance-box", "x") + number(facts, "instance-box", "width") - 28);
    EXPECT_EQ(number(facts, "instance-picture", "y"), rows.rbegin()->first + 40 + 10);

    facts = window(chosen + "click instance-icon-#c4405a; wait-gone instance-icon-picture; reveal instance-save; click instance-save; "
                   "wait-gone instance-box",
                   prompt);
    const auto made = listed("My Torvane");
    ASSERT_TRUE(made.as_object());
    EXPECT_NE(support::read_file(home / "launcher/instances.json").find("#c4405a"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(std::string(*made.find("home")->as_string())) / "icon.png"));
}

// An edited instance whose icon.png cannot be drawn shows no picture tile, so
// the automatic tile is the selected one, in both looks.
TEST_F(InstanceDialog, AnOwnPictureThatCannotBeDrawnLeavesTheAutomaticTileSelected) {
    ASSERT_EQ(command({"instance", "create", "Broken"}).exit_code, 0);
    const auto entry = listed("Broken");
    std::ofstream(fs::path(std::string(*entry.find("home")->as_string())) / "icon.png", std::ios::binary)
        << "not a picture";
    const std::string id(*entry.find("id")->as_string());
    // A tile's box as drawn: a selected one differs from the others in its fill or border.
    const auto drawn = [&](const json::Value& facts, std::string_view tile) {
        const auto* e = element(facts, tile);
        if (!e || !e->find("fill")) return std::string("(none)");
        std::string all;
        for (const char* field : {"fill", "borderColour"})
            if (const auto* v = e->find(field)) all += std::string(v->as_string()->view()) + " ";
        for (const char* field : {"fillAlpha", "borderAlpha"})
            if (const auto* v = e->find(field); v && v->as_f64()) all += fmt::format("{:.2f} ", *v->as_f64());
        return all;
    };
    struct Look {
        const char* settings;
        const char* box;
        const char* picture;
        const char* none;
        const char* other;
    };
    for (const auto& look : {Look{R"("appearance": "light", "theme": "nord")", "instance-box", "instance-icon-picture",
                                  "instance-icon-none", "instance-icon-#c4405a"},
                             Look{R"("appearance": "dark")", "instance-card", "icon-picture", "icon-auto-face",
                                  "icon-#6b4bff-face"}}) {
        SCOPED_TRACE(look.box);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"instance": "{}", {}}})", id, look.settings);
        const auto facts = window("wait-for " + std::string(look.box) + "; reveal " + look.other + "; wait 200",
                                  {{"TORVANE_LAUNCHER_PAGE", "edit-instance"}});
        EXPECT_EQ(element(facts, look.picture), nullptr) << "no picture is shown";
        ASSERT_NE(drawn(facts, look.other), "(none)");
        EXPECT_NE(drawn(facts, look.none), drawn(facts, look.other)) << "the automatic tile is selected";
    }
}

// The flat start-from group: a 2 px border and 2 px padding round its two
// options, 2 px apart; the heading and the note in their type styles.
TEST_F(InstanceDialog, TheFlatStartFromGroupHasItsBorderAndPadding) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto facts = window("wait-for add-instance; click add-instance; wait-for instance-box; wait 200");
    const auto* group = element(facts, "instance-from");
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->find("borderColour")) << "the group has a border";
    const double x = number(facts, "instance-from", "x"), y = number(facts, "instance-from", "y");
    EXPECT_EQ(number(facts, "instance-from-Empty", "x"), x + 4);
    EXPECT_EQ(number(facts, "instance-from-Empty", "y"), y + 4);
    EXPECT_EQ(number(facts, "instance-from-A copy of the selected one", "x"),
              x + 4 + number(facts, "instance-from-Empty", "width") + 2);
    EXPECT_EQ(number(facts, "instance-from", "height"), 28 + 8);
    EXPECT_EQ(number(facts, "instance-heading", "height"), 25) << "night-title: 20 px at a line factor of 1.25";
    EXPECT_EQ(number(facts, "instance-start-note", "height"), 18) << "caption: 12 px at a line factor of 1.5";
    EXPECT_EQ(number(facts, "instance-label-Name", "height"), 17) << "night-caption: a 16.8 px line rounded";
    EXPECT_EQ(number(facts, "instance-from", "width"),
              number(facts, "instance-from-Empty", "width") +
                  number(facts, "instance-from-A copy of the selected one", "width") + 2 + 8);
}

// A flat icon tile's border takes the look's secondary text colour while the
// pointer is over it and the border colour otherwise, dark and light.
TEST_F(InstanceDialog, AFlatIconTilesBorderTakesTheSecondaryTextUnderThePointer) {
    fs::create_directories(home / "launcher");
    for (const auto appearance : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = appearance == shared_enums::Appearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", dark ? "dark" : "light");
        settings::Settings s;
        s.appearance = appearance;
        s.theme = "nord";
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        const std::string tile = "instance-icon-#c4405a";
        const std::string open = "wait-for add-instance; click add-instance; wait-for instance-box; reveal " + tile + "; ";
        const auto border = [&](const json::Value& facts) {
            const auto* e = element(facts, tile);
            EXPECT_TRUE(e && e->find("borderColour"));
            return e && e->find("borderColour") ? std::stoul(std::string(e->find("borderColour")->as_string()->view()).substr(1), nullptr, 16)
                                                : 0UL;
        };
        const auto near = [](unsigned long got, colour::Colour want) {
            for (const int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((want >> shift) & 0xff), 1);
        };
        ASSERT_NE(colour::rgb_from_hsla(palette.text_secondary), colour::rgb_from_hsla(palette.border));
        near(border(window(open + "wait 200")), colour::rgb_from_hsla(palette.border));
        near(border(window(open + "hover " + tile + "; wait 200")), colour::rgb_from_hsla(palette.text_secondary));
    }
}

// In the glass dialog a kind card and an icon tile not picked take the 7 %
// ink under the pointer, and "Import a modpack…" the 6 % ink under a label in
// full ink; a picked card keeps its own fill.
TEST_F(InstanceDialog, TheGlassChoicesTakeTheirInkTintUnderThePointer) {
    fs::create_directories(home / "launcher");
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", dark ? "dark" : "light");
        const auto ink = [dark](float alpha) { return colour::hsla_from_rgb(dark ? 0xffffff : 0x100a1f, alpha); };
        const std::string open = std::string(open_dialog) + "wait-for icon-auto; ";
        const window_test::GrabFacts rest{window(open + "wait 200")};
        EXPECT_TRUE(rest.colour_near("new-kind-vanilla-face", "fill", ink(0.04F)));
        EXPECT_TRUE(rest.colour_near("new-kind-torvane-face", "fill", ink(0.12F)));
        EXPECT_EQ(rest.number("icon-#6b4bff-face", "fillAlpha"), 0);
        EXPECT_EQ(rest.number("instance-import", "fillAlpha"), 0);
        EXPECT_NEAR(rest.number("instance-import-label", "textAlpha"), 0.7, 0.01);
        for (const char* id : {"new-kind-vanilla", "icon-#6b4bff"}) {
            const window_test::GrabFacts hovered{window(open + "reveal " + id + "; hover " + id + "; wait 200")};
            EXPECT_TRUE(hovered.colour_near(std::string(id) + "-face", "fill", ink(0.07F)));
        }
        const window_test::GrabFacts picked{window(open + "hover new-kind-torvane; wait 200")};
        EXPECT_TRUE(picked.colour_near("new-kind-torvane-face", "fill", ink(0.12F)));
        const window_test::GrabFacts import{window(open + "hover instance-import; wait 200")};
        EXPECT_TRUE(import.colour_near("instance-import", "fill", ink(0.06F)));
        EXPECT_TRUE(import.colour_near("instance-import-label", "textColour", ink(1)));
    }
}

// The dialog's states in both glass looks and nord's flat light look, grabbed
// beside the build tree: a new instance, the Icon section with a colour
// picked (the glass card's), and a blank name refused in the footer.
TEST_F(InstanceDialog, EveryStateInEveryLook) {
    const fs::path shots = TEST_SHOTS_DIR;
    struct Look {
        const char* name;
        const char* settings;
        bool glass;
    };
    const Look looks[] = {{"dark-glass", R"({"appearance": "dark"})", true},
                          {"light-glass", R"({"appearance": "light"})", true},
                          {"nord-light", R"({"appearance": "light", "theme": "nord"})", false}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        std::ofstream(home / "launcher/settings.json") << look.settings;
        const auto shot = [&](std::string_view state) {
            return (shots / fmt::format("instance-{}-{}.png", state, look.name)).string();
        };
        std::string steps = std::string("wait-for add-instance; click add-instance; wait-for ") +
                            (look.glass ? "instance-card" : "instance-box") + "; grab " + shot("new") + "; ";
        if (look.glass)
            steps += "wheel instance-body -3000 0.02; click icon-#f97316; wait 300; grab " + shot("icon") + "; ";
        steps += "click field-InstanceName; key Ctrl+A; key Backspace; click instance-save; wait-for " +
                 std::string(look.glass ? "instance-footer-text" : "instance-error") + " name; grab " + shot("blank");
        const auto facts = window(steps);
        EXPECT_EQ(text_of(facts, look.glass ? "instance-footer-text" : "instance-error"), "An instance needs a name.");
        EXPECT_TRUE(fs::is_regular_file(shot("new")));
        EXPECT_TRUE(fs::is_regular_file(shot("blank")));
        EXPECT_EQ(listed("My Torvane").find("id"), nullptr) << "nothing was made";
    }
}

// The flat home card shows the selected instance's icon at 56 px: its
// texture framed, or its colour tile with the initial.
TEST_F(InstanceDialog, TheHomeCardShowsTheSelectedInstancesIcon) {
    support::BuildLayout layout;
    layout.extra = {{"assets/minecraft/textures/block/oak_planks.png", support::png_bytes(16, 16)}};
    support::lay_out_build(home / "launcher/versions", "v2026.1.1", layout);
    const std::pair<const char*, const char*> cases[] = {{"Planks", "oak_planks"}, {"Painted", "#ff8800"}};
    for (const auto& [name, icon] : cases) {
        SCOPED_TRACE(icon);
        ASSERT_EQ(command({"instance", "create", name}).exit_code, 0);
        ASSERT_EQ(command({"instance", "icon", name, icon}).exit_code, 0);
        const std::string id(*listed(name).find("id")->as_string());
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "light", "theme": "nord", "instance": "{}"}})", id);
        const bool texture = std::string_view(icon) == "oak_planks";
        const auto facts = window(texture ? "wait-for edition-icon-image" : "wait-for edition-icon-initial P");
        EXPECT_EQ(number(facts, "edition-icon", "width"), 56);
        if (texture) EXPECT_EQ(number(facts, "edition-icon-image", "width"), 48) << "56 px less the frame";
        else EXPECT_EQ(text_of(facts, "edition-icon-initial"), "P");
        // Square as the initial badge it stands in for: the corner is the frame's border.
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const auto at = window_test::colour_in(*shot);
        const char* box = texture ? "edition-icon-frame" : "edition-icon-tile";
        const double x = number(facts, box, "x"), y = number(facts, box, "y");
        EXPECT_EQ(at(x + 0.5, y + 0.5), at(x + 0.5, y + 28)) << "a square corner";
    }
    // The default instance's mark stands on the card itself, on no box of its own.
    {
        std::ofstream(home / "launcher/settings.json") << R"({"appearance": "light", "theme": "nord"})";
        const auto facts = window("wait-for edition-icon-image; wait 200");
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const auto at = window_test::colour_in(*shot);
        const double x = number(facts, "edition-icon", "x"), y = number(facts, "edition-icon", "y");
        EXPECT_EQ(at(x + 4, y + 4), at(x - 4, y + 4)) << "the mark's clear corner shows the card";
    }
    // A texture in no build: the instance pages' initial badge, 56 px.
    const std::string cobble = with_texture_icon("Cobble", "no_such_block");
    std::ofstream(home / "launcher/settings.json")
        << fmt::format(R"({{"appearance": "light", "theme": "nord", "instance": "{}"}})", cobble);
    const auto facts = window("wait-for edition-icon-badge-initial C; wait 200");
    EXPECT_EQ(number(facts, "edition-icon-badge", "width"), 56);
    EXPECT_EQ(number(facts, "edition-icon-badge-initial", "fontWeight"), 700);
}

// A texture icon with no prepared build: the glass aside's letter tile on the
// accent itself (Save's fill), not the accent's lighter text colour.
TEST_F(InstanceDialog, TheAsidesLetterTileIsOnTheAccent) {
    const std::string planks = with_texture_icon("Planks", "oak_planks");
    std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "dark", "instance": "{}"}})", planks);
    const window_test::GrabFacts facts{
        window("wait-for instance-card; wait 200", {{"TORVANE_LAUNCHER_PAGE", "edit-instance"}})};
    ASSERT_TRUE(facts.element("aside-instance-icon-tile"));
    // The glass dark accent; its text colour is #a9a9ff.
    EXPECT_EQ(facts.element("aside-instance-icon-tile")->find("fill")->as_string()->view(), "#6b4bff");
}

// Without a picture to show (its texture is in no installed build), the glass
// side list draws the instance's letter tile: 38 px, the letter at 17 px in
// the heading family.
TEST_F(InstanceDialog, TheSideListFallsBackToTheLetterTile) {
    ASSERT_EQ(command({"instance", "create", "Planks"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "icon", "Planks", "oak_planks"}).exit_code, 0);
    const std::string id(*listed("Planks").find("id")->as_string());
    const std::string letter = "side-instance-" + id + "-letter";
    const auto facts = window("wait-for " + letter + " P");
    const auto* tile = element(facts, letter);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->find("fontFamily")->as_string()->view(), "Bricolage Grotesque Heading");
}

// A build archive holding a client program for this computer (an x86-64
// ELF header and the mod API level mark), as the install's checks find one.
std::string build_archive() {
    std::string client("\x7f" "ELF\x02\x01\x01", 7);
    client.resize(18, '\0');
    client += std::string("\x3e\x00", 2);
    client.resize(64, '\0');
    client += "torvane-mod-api-level:0007;";
    return support::make_tar_gz({{"torvane/", support::ArchiveEntry::Kind::Folder},
                                 {"torvane/torvane-client", support::ArchiveEntry::Kind::File, client, 0755}});
}

// Each named section of the glass form, with how far under the section's top
// its body starts: the 18 px line of its 13 px title, or its header
// element's height when taller, then 12 px. The title and the header element
// stand on the row's bottom edge.
void expect_sections(const window_test::GrabFacts& facts, const std::vector<std::pair<std::string, double>>& sections) {
    for (const auto& [id, body_at] : sections) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(facts.shown(id));
        const std::string title = id + "-title", body = id + "-body";
        EXPECT_EQ(facts.number(title, "fontSize"), 13);
        EXPECT_EQ(facts.number(title, "height"), 18);
        EXPECT_EQ(facts.number(body, "y") - facts.number(id, "y"), body_at);
        EXPECT_EQ(facts.number(body, "y") - (facts.number(title, "y") + facts.number(title, "height")), 12);
    }
}

// Two signed releases on GitHub, the older one installed and selected.
class TorvaneVersions : public InstanceDialog {
protected:
    static constexpr const char* asset = "torvane-linux-x86_64.tar.gz";
    void SetUp() override {
        InstanceDialog::SetUp();
        github.publish_signed({.tag = "v1.4.4", .published_at = "2026-03-01T14:03:00Z", .files = {{asset, archive}}},
                              signer);
        github.publish_signed({.tag = "v1.4.3", .published_at = "2026-02-01T09:00:00Z", .files = {{asset, archive}}},
                              signer);
        fs::create_directories(home / "launcher/versions/v1.4.3");
        std::ofstream(home / "launcher/versions/v1.4.3/.installed");
        std::ofstream(home / "launcher/settings.json") << R"({"selected": "v1.4.3", "install_new_versions": false})";
    }
    json::Value torvane_window(const std::string& steps) const {
        return window(steps, {{"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(home.path()).string()},
                              {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
                              {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}});
    }
    support::FakeGithub github;
    support::ReleaseSigner signer;
    std::string archive = build_archive();
};

// The Torvane dialog lists the released builds newest first, the selected
// one ticked; a click on the ticked default only keeps it, and a released
// build not installed yet is installed from its archive once the instance
// is made, the instance playing it.
TEST_F(TorvaneVersions, AReleasedBuildPickedIsInstalledWithTheInstance) {
    json::Value facts;
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"selected": "v1.4.3", "install_new_versions": false, "appearance": "{}"}})", look);
        facts = torvane_window(std::string(open_dialog) + "wait-for torvane-version-v1.4.4; "
                               "click torvane-version-v1.4.3; wait 200; grab " +
                               (fs::path(TEST_SHOTS_DIR) / fmt::format("instance-torvane-versions-{}-glass.png", look))
                                   .string());
        EXPECT_TRUE(element(facts, "torvane-version-v1.4.4-newest"));
        EXPECT_FALSE(element(facts, "torvane-version-v1.4.3-newest")) << "only the first is the newest";
        EXPECT_TRUE(shown(facts, "torvane-version-v1.4.3-tick")) << "the default stays ticked";
        EXPECT_FALSE(shown(facts, "torvane-version-v1.4.4-tick"));
        ASSERT_TRUE(element(facts, "torvane-version-v1.4.3") && element(facts, "torvane-version-v1.4.4"));
        EXPECT_LT(number(facts, "torvane-version-v1.4.4", "y"), number(facts, "torvane-version-v1.4.3", "y"));
        EXPECT_EQ(github.count(github.file_path("v1.4.4", asset)), 0U) << "a look installs nothing";
    }

    const auto installed = home / "launcher/versions/v1.4.4/.installed";
    facts = torvane_window(std::string(open_dialog) + "wait-for torvane-version-v1.4.4; click torvane-version-v1.4.4; "
                           "wait-for torvane-version-v1.4.4-tick; click instance-save; "
                           "wait-for toast-text Created; wait-file " + installed.string());
    EXPECT_EQ(text_of(facts, "toast-text"), "Created My Torvane");
    EXPECT_GE(github.count(github.file_path("v1.4.4", asset)), 1U) << "the archive was fetched";
    EXPECT_TRUE(fs::is_regular_file(home / "launcher/versions/v1.4.4/torvane-client"));
    const auto made = listed("My Torvane");
    ASSERT_TRUE(made.find("version"));
    EXPECT_EQ(made.find("version")->as_string() ? std::string(*made.find("version")->as_string()) : "(none)", "v1.4.4");
}

// The Torvane dialog's sections, each body 30 px under its section's top.
TEST_F(TorvaneVersions, EachSectionsBodyStandsUnderItsTitleLine) {
    const window_test::GrabFacts facts{torvane_window(std::string(open_dialog) + "wait-for torvane-version-v1.4.4")};
    expect_sections(facts, {{"version-section", 30}, {"start-section", 30}, {"name-section", 30}, {"instance-icons", 30}});
    EXPECT_EQ(facts.number("torvane-versions", "y") - facts.number("version-section-body", "y"), 6) << "the list's padding";
}

// Installed builds only, the release list empty: two dated Nightly builds,
// an imported one and a released one, the newest Nightly selected.
class GameVersionRows : public InstanceDialog {
protected:
    void SetUp() override {
        InstanceDialog::SetUp();
        for (const char* tag : {"v1.4.3", "nightly-2026-03-05-abc1234", "nightly-2026-01-07", "imported-2026-02-03-x1"}) {
            fs::create_directories(home / "launcher/versions" / tag);
            std::ofstream(home / "launcher/versions" / tag / ".installed");
        }
    }
    json::Value rows_window(const std::string& steps) const {
        return window(steps, {{"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(home.path()).string()},
                              {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"}});
    }
    support::FakeGithub github;
};

// A version row centres each of its children across it, however tall: the
// "Newest" mark and the tick beside a title with its date line under it, and
// the tick beside a title alone.
TEST_F(GameVersionRows, EveryChildOfARowIsCentredAcrossIt) {
    const std::string dated = "torvane-version-nightly-2026-03-05-abc1234";
    const std::string undated = "torvane-version-imported-2026-02-03-x1";
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"selected": "nightly-2026-03-05-abc1234", "install_new_versions": false, )"
                           R"("appearance": "{}"}})",
                           look);
        const window_test::GrabFacts facts{rows_window(
            "resize 1180 760; " + std::string(open_dialog) + "wait-for " + dated + "-tick; wait 200; grab " +
            (fs::path(TEST_SHOTS_DIR) / fmt::format("instance-game-version-rows-{}-glass.png", look)).string())};
        const auto middle = [&](const std::string& id) {
            return facts.number(id, "y") + facts.number(id, "height") / 2;
        };
        ASSERT_TRUE(facts.shown(dated + "-newest")) << "the dated Nightly is the first row";
        ASSERT_TRUE(facts.shown(dated + "-tick"));
        EXPECT_GT(facts.number(dated, "height"), 21 + 24) << "the row holds the date line";
        for (const std::string& id : {dated + "-newest", dated + "-tick", undated + "-tick"}) {
            const std::string row = id.substr(0, id.rfind('-'));
            EXPECT_NEAR(middle(id), middle(row), 0.5) << id;
        }
    }
}

std::string big_manifest() { return support::big_version_manifest(); }

// Mojang's and Fabric's lists come from fakes on 127.0.0.1: Mojang's answer
// waits until the test lets it go, so the dialog is seen asking.
class InstanceLists : public InstanceDialog {
protected:
    void SetUp() override {
        InstanceDialog::SetUp();
        const fs::path go = home / "go";
        mojang.route("GET", "/mc/game/version_manifest_v2.json", [go, body = big_manifest(), this](const support::LoggedRequest&) {
            for (int i = 0; i < 600 && !fs::exists(go); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (failing) {
                // Slow enough for the dialog to be seen asking.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                return support::Reply{500, {}, "down"};
            }
            return support::Reply{200, {{"Content-Type", "application/json"}}, body};
        });
        auto prefixes = maven.prefixes();
        prefixes.emplace_back("https://piston-meta.mojang.com/", mojang.url("/"));
        maven.serve("https://meta.fabricmc.net/v2/versions/loader/1.21.4",
                    support::fabric_loader_list({{"0.17.0-beta.1", false}, {"0.16.10", true}, {"0.16.9", true}}));
        overrides = support::write_endpoint_overrides(home.path(), prefixes);
    }
    json::Value lists_window(const std::string& steps) const {
        return window(steps, {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
    }
    static std::vector<std::string> version_rows(const json::Value& facts) {
        std::vector<std::string> rows;
        for (const auto& e : *facts.find("elements")->as_array()) {
            const std::string id(*e.find("id")->as_string());
            if (id.starts_with("mc-") && id != "mc-versions" && id != "mc-snapshots" && id != "mc-old" &&
                !id.starts_with("mc-versions-") && !id.ends_with("-face"))
                rows.push_back(id.substr(3));
        }
        return rows;
    }

    support::FakeHttp mojang;
    support::FakeMaven maven;
    fs::path overrides;
    bool failing = false;
};

// The glass form's controls: the version search with its magnifier before
// the 44 px inset, Cancel, Save and the two chips as tab stops under the
// pointing hand, Save's hover a tenth lighter, the footer's tint and the
// header's 20 px under the subtitle.
TEST_F(InstanceLists, TheGlassFormsSearchFooterAndButtons) {
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher/settings.json") << R"({"appearance": "dark"})";
    const std::string open = std::string(open_dialog) + "click new-kind-vanilla; touch " + (home / "go").string() +
                             "; wait-for mc-1.21.4; ";
    const window_test::GrabFacts rest{lists_window(open + "wait 200")};
    for (const char* id : {"instance-cancel", "instance-save", "mc-snapshots", "mc-old"}) {
        const auto* e = rest.element(id);
        const auto* stop = e ? e->find("tabStop") : nullptr;
        EXPECT_TRUE(stop && stop->as_bool() && *stop->as_bool()) << id;
    }
    ASSERT_TRUE(rest.shown("field-InstanceVersion-icon"));
    EXPECT_EQ(rest.number("field-InstanceVersion-icon", "width"), 17);
    EXPECT_EQ(rest.number("field-InstanceVersion-icon", "x") - rest.number("field-InstanceVersion", "x"), 16);
    EXPECT_EQ(rest.number("field-InstanceVersion-row", "x") - rest.number("field-InstanceVersion", "x"), 44);
    EXPECT_TRUE(rest.colour_near("instance-footer-fill", "fill", colour::hsla_from_rgb(0xffffff, 0.03F)));
    EXPECT_EQ(rest.number("instance-body", "y") -
                  (rest.number("instance-subtitle", "y") + rest.number("instance-subtitle", "height")),
              20);

    const auto fill_of = [](const window_test::GrabFacts& facts) {
        return colour::hsla_from_rgb(static_cast<colour::Colour>(
            std::stoul(std::string(facts.element("instance-save")->find("fill")->as_string()->view()).substr(1), nullptr, 16)));
    };
    for (const char* id : {"instance-save", "instance-cancel", "mc-old"}) {
        SCOPED_TRACE(id);
        const window_test::GrabFacts hovered{lists_window(open + "hover " + std::string(id) + "; wait 200")};
        EXPECT_EQ(hovered.grab.find("cursor")->as_string()->view(), "pointing-hand");
        if (std::string_view(id) != "instance-save") continue;
        EXPECT_NEAR(fill_of(hovered).l, std::min(1.0F, fill_of(rest).l * 1.1F), 0.01F);
        EXPECT_EQ(hovered.opacity("instance-save"), 1);
    }
    // Tab reaches Save from the last field before it.
    const window_test::GrabFacts tabbed{lists_window(open + "focus instance-cancel; key Tab; wait 100")};
    EXPECT_TRUE(tabbed.shown("instance-save-focus")) << "the ring shows while Tab moves the focus";
}

// Vanilla asks Mojang: while the answer is held the name is empty and the
// summary waits for a version; the answer names the instance after the
// latest release, ticked. The search is trimmed and lower-cased, finds
// snapshots only once they are shown, and lists at most 60 rows.
TEST_F(InstanceLists, MojangsVersionsNameTheInstanceAndFilterBySearch) {
    const std::string go = (home / "go").string();
    auto facts = lists_window(std::string(open_dialog) +
                              "click new-kind-vanilla; wait-for mc-versions-text Asking Mojang for its versions; "
                              "wait-for instance-shown-name New instance; wait-for instance-summary Vanilla · Minecraft …; "
                              "touch " + go + "; wait-for mc-1.21.4; wait-for instance-shown-name Vanilla 1.21.4; "
                              "click field-InstanceVersion; type  W14A ; "
                              "wait-for mc-versions-text No version matches “w14a”.; click mc-snapshots; wait-for mc-24w14a");
    const auto snapshots = version_rows(facts);
    EXPECT_EQ(snapshots.size(), 15U);
    for (const auto& id : snapshots) EXPECT_NE(id.find("w14a"), std::string::npos) << id;
    EXPECT_EQ(text_of(facts, "instance-summary"), "Vanilla · Minecraft 1.21.4");

    facts = lists_window(std::string(open_dialog) + "click new-kind-vanilla; touch " + go +
                         "; wait-for mc-1.21.4; click field-InstanceVersion; type 1.20; wait-gone mc-1.21.4");
    const auto releases = version_rows(facts);
    ASSERT_EQ(releases.size(), 60U);
    EXPECT_EQ(releases.front(), "1.20.99") << "in the manifest's order";
    EXPECT_EQ(releases.back(), "1.20.40");
}

// The name Mojang's answer gives is the one the name field shows, in both
// looks, and not only the one the save would send.
TEST_F(InstanceLists, TheNameFieldShowsTheNameMojangsAnswerGives) {
    const std::string go = (home / "go").string();
    // The runs before, inside and after the selection; an empty one is not drawn.
    const auto shown_name = [](const json::Value& facts) {
        std::string shown;
        for (const char* part : {"before", "selected", "after"})
            if (auto run = text_of(facts, std::string("field-InstanceName-") + part); run != "(none)") shown += run;
        return shown;
    };
    auto facts = lists_window(std::string(open_dialog) + "click new-kind-vanilla; touch " + go +
                              "; wait-for instance-shown-name Vanilla 1.21.4; wait 300");
    EXPECT_EQ(shown_name(facts), "Vanilla 1.21.4") << "glass";
    // Opened at start, the dialog lays its fields out after the name is set.
    facts = window("wait-for instance-shown-name Vanilla 1.21.4; wait 300",
                   {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}, {"TORVANE_LAUNCHER_PAGE", "new-instance-vanilla"}});
    EXPECT_EQ(shown_name(facts), "Vanilla 1.21.4") << "glass, opened at start";

    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"theme": "nord"})";
    facts = lists_window("wait-for add-instance; click add-instance; wait-for instance-box; click new-kind-vanilla; "
                         "wait-for mc-1.21.4; wait 300");
    EXPECT_EQ(shown_name(facts), "Vanilla 1.21.4") << "flat";
}

// Modded: the loader cards take two columns below 1280 px and four from
// 1280; Create with Fabric's list stores its newest stable version.
TEST_F(InstanceLists, ModdedCreatesWithTheNewestStableLoader) {
    const std::string go = (home / "go").string();
    auto facts = lists_window(std::string(open_dialog) + "resize 1280 800; click new-kind-modded; touch " + go +
                              "; wait-for loader-note Installs the newest stable Fabric for Minecraft 1.21.4.");
    EXPECT_EQ(number(facts, "loader-forge", "y"), number(facts, "loader-fabric", "y")) << "four columns at 1280";
    for (const char* mark : {"loader-fabric-mark-image", "loader-quilt-mark-image", "loader-forge-mark-image",
                             "loader-neoforge-mark-image"})
        EXPECT_EQ(number(facts, mark, "width"), 40) << "each loader card shows its mark: " << mark;
    facts = lists_window(std::string(open_dialog) + "resize 1279 800; click new-kind-modded; wait-for mc-1.21.4");
    EXPECT_NE(number(facts, "loader-forge", "y"), number(facts, "loader-fabric", "y")) << "two columns at 1279";
    facts = lists_window(std::string(open_dialog) + "click new-kind-modded; wait-for mc-1.21.4; click instance-save; "
                         "wait-for toast-text Created");
    EXPECT_EQ(text_of(facts, "toast-text"), "Created Fabric 1.21.4");
    const auto made = listed("Fabric 1.21.4");
    ASSERT_TRUE(made.as_object());
    const auto* java = made.find("java");
    ASSERT_TRUE(java && java->as_object()) << support::read_file(home / "launcher/instances.json");
    EXPECT_NE(support::read_file(home / "launcher/instances.json").find("0.16.10"), std::string::npos);
}

// The modded dialog's sections: the Minecraft version's body under its 32 px
// chips, which share the title's bottom edge, and the loader cards 30 px
// under the Loader section's top, the note 10 px under them.
TEST_F(InstanceLists, EachSectionsHeaderRowStandsOnItsBottomEdge) {
    const auto facts = window_test::GrabFacts{lists_window(std::string(open_dialog) + "resize 1280 900; click new-kind-modded; touch " +
                                                           (home / "go").string() + "; wait-for mc-1.21.4")};
    expect_sections(facts, {{"minecraft-section", 44}, {"loader-section", 30}, {"name-section", 30}, {"instance-icons", 30}});
    for (const char* chip : {"mc-snapshots", "mc-old"})
        EXPECT_EQ(facts.number(chip, "y") + facts.number(chip, "height"),
                  facts.number("minecraft-section-title", "y") + facts.number("minecraft-section-title", "height"))
            << chip;
    EXPECT_EQ(facts.number("loader-grid", "y") - facts.number("loader-section", "y"), 30);
    EXPECT_EQ(facts.number("loader-note", "y") - (facts.number("loader-grid", "y") + facts.number("loader-grid", "height")), 10);
}

// A loader version clicked is the one chosen, a beta as much as a stable
// one, and its row alone is drawn apart from the others; a click on it
// again keeps it.
TEST_F(InstanceLists, TheChosenLoaderVersionsRowStandsApart) {
    std::ofstream(home / "go");
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "light", "theme": "nord"})";
    const auto facts = lists_window("wait-for add-instance; click add-instance; wait-for instance-box; "
                                    "click new-kind-modded; wait-for loader-version-0.16.9; "
                                    "click loader-version-0.17.0-beta.1; click loader-version-0.17.0-beta.1; wait 300");
    EXPECT_EQ(text_of(facts, "loader-fabric-detail"), "0.17.0-beta.1");
    // Each row's pixels at its left edge and in its blank right half.
    const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    const auto look_of = [&](std::string_view id) {
        std::vector<int> seen;
        const double x = number(facts, id, "x"), y = number(facts, id, "y"), w = number(facts, id, "width");
        for (const double px : {x, x + w * 0.75})
            for (int c = 0; c < 3; ++c)
                seen.push_back(shot->rgba[(static_cast<std::size_t>(y + 14) * shot->width + static_cast<std::size_t>(px)) * 4 + c]);
        return seen;
    };
    // How far a row's pixels lie from a row not chosen (the renderer's rounding aside).
    const auto apart = [&](std::string_view id) {
        const auto a = look_of(id), b = look_of("loader-version-0.16.9");
        int most = 0;
        for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    };
    EXPECT_LE(apart("loader-version-0.16.10"), 3) << "two rows not chosen";
    EXPECT_LE(apart("loader-version-newest"), 3) << "the newest row, no longer chosen";
    EXPECT_GE(apart("loader-version-0.17.0-beta.1"), 12) << "the chosen beta";
}

// A loader version picked with no Minecraft version picked (the list's
// newest shown) is forgotten when the loader changes: Quilt's tile names the
// newest stable version, not Fabric's pick.
TEST_F(InstanceLists, ALoaderVersionPickedDoesNotCarryOverToAnotherLoader) {
    std::ofstream(home / "go");
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const auto facts = lists_window("wait-for add-instance; click add-instance; wait-for instance-box; "
                                    "click new-kind-modded; wait-for loader-version-0.16.9; click loader-version-0.16.9; "
                                    "wait-for loader-fabric-detail 0.16.9; click loader-quilt; wait 300");
    EXPECT_EQ(text_of(facts, "loader-quilt-detail"), "newest stable version");
}

// The wheel over the Minecraft version list moves the list alone: scrolled
// past its end, the dialog's body around it stays where it was.
TEST_F(InstanceLists, TheWheelOverTheVersionListMovesOnlyTheList) {
    std::ofstream(home / "go");
    const std::string open = std::string(open_dialog) + "resize 1280 800; click new-kind-vanilla; wait-for mc-1.21.4; ";
    const auto still = lists_window(open + "wait 200");
    const auto turned = lists_window(open + "wheel mc-versions -6000; wheel mc-versions -600; wheel mc-versions -600; wait 200");
    EXPECT_EQ(number(turned, "mc-versions", "y"), number(still, "mc-versions", "y")) << "the dialog did not scroll";
    EXPECT_LT(number(turned, "mc-1.21.4", "y"), number(still, "mc-1.21.4", "y")) << "the list did";
}

// The flat look opens the dialog from the side list's "add-instance". Its
// picker lists the loader's versions for the shown pair: the newest stable
// one first, at most 60 more, betas marked; an answer for a pair the player
// has left, or for a closed dialog, changes nothing.
TEST_F(InstanceLists, TheFlatPickerListsTheShownPairsLoaderVersions) {
    std::ofstream(home / "go");
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "light", "theme": "nord"})";
    std::vector<std::pair<std::string, bool>> fabric{{"0.17.0-beta.1", false}};
    for (int k = 69; k >= 0; --k) fabric.emplace_back(fmt::format("0.16.{}", k), true);
    maven.serve("https://meta.fabricmc.net/v2/versions/loader/1.21.4", support::fabric_loader_list(fabric));
    // Fabric's list for 1.20.99 is held until the test lets it go.
    const fs::path asked = home / "fabric-asked", release = home / "fabric-go", answered = home / "fabric-answered";
    maven.http().route("GET", maven.local_path("https://meta.fabricmc.net/v2/versions/loader/1.20.99"),
                       [=](const support::LoggedRequest&) {
                           std::ofstream(asked).flush();
                           for (int i = 0; i < 600 && !fs::exists(release); ++i)
                               std::this_thread::sleep_for(std::chrono::milliseconds(50));
                           std::ofstream(answered).flush();
                           return support::Reply{.body = support::fabric_loader_list({{"0.14.21", true}})};
                       });
    maven.serve("https://maven.neoforged.net/api/maven/versions/releases/net/neoforged/neoforge",
                R"({"versions":["20.99.1","20.99.2","21.1.5"]})");
    fs::create_directories(TEST_SHOTS_DIR);
    const std::string open_flat = "wait-for add-instance; click add-instance; wait-for instance-box; ";

    auto facts = lists_window(open_flat + "grab " + (fs::path(TEST_SHOTS_DIR) / "instance-flat-nord-light.png").string() +
                              "; click new-kind-modded; wait-for loader-version-newest");
    EXPECT_EQ(text_of(facts, "instance-heading"), "New instance");
    EXPECT_EQ(text_of(facts, "loader-version-newest-detail"), "0.16.69") << "the first stable entry";
    EXPECT_EQ(text_of(facts, "loader-version-0.17.0-beta.1-detail"), "Beta");
    EXPECT_EQ(text_of(facts, "loader-version-0.16.69-detail"), "");
    for (const char* mark : {"loader-fabric-mark", "loader-quilt-mark", "loader-forge-mark", "loader-neoforge-mark"})
        EXPECT_EQ(number(facts, mark, "width"), 24) << "each loader tile shows its mark: " << mark;
    std::size_t rows = 0;
    for (const auto& e : *facts.find("elements")->as_array()) {
        const std::string id(*e.find("id")->as_string());
        if (id.starts_with("loader-version-") && !id.ends_with("-detail") && !id.ends_with("-fade")) ++rows;
    }
    EXPECT_EQ(rows, 61U) << "the newest and 60 versions";
    EXPECT_FALSE(element(facts, "loader-version-0.16.9"));

    facts = lists_window(open_flat + "click new-kind-modded; wait-for mc-1.20.99; click mc-1.20.99; "
                         "wait-for loader-versions-text Loading…; wait-file " + asked.string() +
                         "; click loader-neoforge; wait-for loader-version-20.99.2; touch " + release.string() +
                         "; wait-file " + answered.string() + "; wait 600");
    EXPECT_TRUE(element(facts, "loader-version-20.99.1"));
    EXPECT_FALSE(element(facts, "loader-version-21.1.5")) << "only 1.20.99's";
    EXPECT_FALSE(element(facts, "loader-version-0.14.21")) << "Fabric's late answer is dropped";
    EXPECT_EQ(text_of(facts, "loader-version-newest-detail"), "20.99.2");

    fs::remove(asked), fs::remove(release), fs::remove(answered);
    facts = lists_window(open_flat + "click new-kind-modded; wait-for mc-1.20.99; click mc-1.20.99; wait-file " +
                         asked.string() + "; key Escape; wait-gone instance-box; touch " + release.string() + "; wait-file " +
                         answered.string() + "; wait 600");
    const auto* dialog = element(facts, "instance-dialog");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(*dialog->find("visible")->as_bool()) << "a late answer opens nothing";
}

// The flat picker's chips, version rows, loader tiles and loader version rows
// are the kit's widgets in both of nord's looks: each a Tab stop under the
// pointing hand, and Tab then Return on a tile picks the next loader.
TEST_F(InstanceLists, TheFlatPickersChipsRowsAndTilesAreTheKitsWidgets) {
    std::ofstream(home / "go");
    fs::create_directories(home / "launcher");
    fs::create_directories(TEST_SHOTS_DIR);
    const std::string open = "wait-for add-instance; click add-instance; wait-for instance-box; click new-kind-modded; "
                             "wait-for loader-version-0.16.9; ";
    for (const std::string appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        std::ofstream(home / "launcher" / "settings.json") << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", appearance);
        const window_test::GrabFacts rest{lists_window(
            open + "hover loader-version-0.16.10; wait 200; grab " +
            (fs::path(TEST_SHOTS_DIR) / ("instance-flat-picker-nord-" + appearance + ".png")).string())};
        for (const char* id : {"mc-snapshots", "mc-old", "mc-1.21.4", "loader-fabric", "loader-neoforge",
                               "loader-version-newest", "loader-version-0.16.9"}) {
            const auto* e = rest.element(id);
            const auto* stop = e ? e->find("tabStop") : nullptr;
            EXPECT_TRUE(stop && stop->as_bool() && *stop->as_bool()) << id;
        }
        for (const char* id : {"mc-old", "mc-1.21.4", "loader-quilt", "loader-version-0.16.9"}) {
            SCOPED_TRACE(id);
            const window_test::GrabFacts hovered{lists_window(open + "hover " + std::string(id) + "; wait 200")};
            EXPECT_EQ(hovered.grab.find("cursor")->as_string()->view(), "pointing-hand");
        }
        const window_test::GrabFacts keyed{lists_window(open + "focus loader-fabric; key Tab; key Return; "
                                                        "wait-gone loader-version-0.16.9; wait 200")};
        EXPECT_FALSE(keyed.element("loader-version-0.16.9")) << "Quilt's versions are asked for in Fabric's place";
        EXPECT_TRUE(keyed.shown("loader-versions-text"));
    }
}

// Editing a Fabric 1.21.1 instance: a loader that loads its mods on the same
// version warns of nothing, another loader of its mods, another version of
// its mods and worlds; the switch is saved with a resolved loader version.
TEST_F(InstanceLists, AnEditWarnsWhatTheNewGameCannotKeep) {
    std::ofstream(home / "go");
    const auto id = fabric_instance();
    maven.serve("https://meta.quiltmc.org/v3/versions/loader/1.21.4", support::fabric_loader_list({{"0.27.1", true}}));
    const std::string edit = "wait-for side-more-" + id + "; click side-more-" + id +
                             "; wait-for row-menu-edit; click row-menu-edit; wait-for instance-title Edit Modded; ";
    // The loader cards lie below the Icon section: the body scrolls them in.
    json::Value facts;
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher/settings.json") << fmt::format(R"({{"appearance": "{}"}})", look);
        facts = lists_window(edit + "wait-for mc-1.21.4; reveal loader-forge; click loader-forge; "
                             "wait-for instance-warning-0; grab " +
                             (fs::path(TEST_SHOTS_DIR) / fmt::format("instance-warnings-{}-glass.png", look)).string());
        EXPECT_EQ(text_of(facts, "instance-warning-0"), "Its mods made for Fabric stay in its folder but won't load.");
        EXPECT_FALSE(element(facts, "instance-warning-1")) << "the same version keeps its worlds";
    }

    facts = lists_window(edit + "wait-for mc-1.21.4; reveal loader-forge; click loader-forge; "
                         "wait-for instance-warning-0; click loader-quilt; wait-gone instance-warning-0; wait 500");
    EXPECT_FALSE(element(facts, "instance-warning-0")) << "Quilt loads Fabric's mods";

    const std::string quilt_1_21_4 = edit + "wait-for mc-1.21.4; click mc-1.21.4; reveal loader-quilt; "
                                            "click loader-quilt; wait-for instance-warning-1";
    facts = lists_window(quilt_1_21_4);
    EXPECT_EQ(text_of(facts, "instance-warning-0"),
              "Its mods made for Minecraft 1.21.1 stay in its folder; some may not load in 1.21.4.");
    EXPECT_EQ(text_of(facts, "instance-warning-1"),
              "Its worlds were saved by Minecraft 1.21.1: 1.21.4 upgrades them for good, and can't open them if it "
              "is older.");
    facts = lists_window(quilt_1_21_4 + "; click instance-save; wait-for toast-text Saved");
    EXPECT_EQ(text_of(facts, "toast-text"), "Saved Modded");
    const auto stored = support::read_file(home / "launcher/instances.json");
    EXPECT_NE(stored.find("\"quilt\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("0.27.1"), std::string::npos) << stored;
    EXPECT_NE(stored.find("1.21.4"), std::string::npos) << stored;
}

// The warnings are counted again while the dialog stays open: emptying mods/
// and saves/ takes the box away, a world put back brings its sentence back.
TEST_F(InstanceLists, TheWarningsFollowTheFolderWhileTheDialogIsOpen) {
    std::ofstream(home / "go");
    const auto id = fabric_instance();
    const fs::path folder(std::string(*listed("Modded").find("home")->as_string()));
    const auto mark = [&](std::string_view name) { return (home / name).string(); };
    const std::string steps = "wait-for side-more-" + id + "; click side-more-" + id +
                              "; wait-for row-menu-edit; click row-menu-edit; wait-for mc-1.21.4; click mc-1.21.4; "
                              "wait-for instance-warning-1; touch " + mark("shown") + "; wait-file " + mark("emptied") +
                              "; wait-gone instance-warning-0; touch " + mark("gone") + "; wait-file " +
                              mark("refilled") + "; wait-for instance-warning-0 Its worlds";
    // What the window does next waits for the folder to change, and the other way round.
    const auto await = [](const fs::path& file) {
        for (int i = 0; i < 1800 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(file);
    };
    json::Value facts;
    std::thread run([&] { facts = lists_window(steps); });
    const bool box = await(mark("shown"));
    fs::remove_all(folder / "mods");
    fs::remove_all(folder / "saves");
    std::ofstream(mark("emptied"));
    const bool gone = await(mark("gone"));
    fs::create_directories(folder / "saves/Back");
    std::ofstream(folder / "saves/Back/level.dat") << "level";
    std::ofstream(mark("refilled"));
    run.join();
    EXPECT_TRUE(box && gone);
    EXPECT_EQ(text_of(facts, "instance-warning-0"),
              "Its worlds were saved by Minecraft 1.21.1: 1.21.4 upgrades them for good, and can't open them if it "
              "is older.");
    EXPECT_FALSE(element(facts, "instance-warning-1")) << "no mods are left";
}

// The computer's memory in MB, read apart from the launcher.
std::uint64_t computer_mb() {
    struct sysinfo info {};
    EXPECT_EQ(sysinfo(&info), 0);
    const std::uint64_t mb = (std::uint64_t{info.totalram} * info.mem_unit) >> 20;
    return mb == 0 ? 65536 : mb;
}

// The memory row of an edited Java Edition instance: the slider stores the
// nearest 64 MB step, the whole memory at its right end and 1 at its left; a
// typed "2g" is saved on leaving the field, a text that does not read only
// tints it.
TEST_F(InstanceLists, TheMemoryRowSavesTheSliderAndTheTypedValue) {
    std::ofstream(home / "go");
    const auto id = fabric_instance();
    const std::string edit = "wait-for side-more-" + id + "; click side-more-" + id +
                             "; wait-for row-menu-edit; click row-menu-edit; wait-for instance-memory; "
                             "wait-for mc-1.21.4; wheel instance-body -3000 0.02; ";
    const std::uint64_t total = computer_mb();
    const std::uint64_t at_30 = static_cast<std::uint64_t>(std::llround(double(total) * 0.3 / 64)) * 64;
    const auto stored = [&] {
        auto store = json::parse(support::read_file(home / "launcher/instances.json"));
        const auto* java = store ? store->find("instances")->find(id)->find("java") : nullptr;
        const auto* mb = java ? java->find("memory_mb") : nullptr;
        return mb && mb->as_u64() ? *mb->as_u64() : 0;
    };
    auto facts = lists_window(edit + "press instance-memory 0.3; release instance-memory 0.3; "
                              "wait-for instance-memory-status at most " + std::to_string(at_30) + " MB");
    EXPECT_EQ(stored(), at_30);
    // The fill is the look's accent, as the accent-filled Save is.
    ASSERT_TRUE(element(facts, "instance-memory-fill") && element(facts, "instance-save"));
    EXPECT_EQ(*element(facts, "instance-memory-fill")->find("fill")->as_string(),
              *element(facts, "instance-save")->find("fill")->as_string());
    // Drags past either end, the button held. (Mojang's list is in before the
    // body scrolls, so nothing moves the row afterwards.)
    facts = lists_window(edit + "press instance-memory 0.5; move instance-memory 1.4; release instance-memory 1.4; "
                         "wait-for instance-memory-status " + std::to_string(total) +
                         " MB; press instance-memory 0.5; move instance-memory -0.4; release instance-memory -0.4; "
                         "wait-for instance-memory-status at most 1 MB");
    EXPECT_EQ(stored(), 1U);

    facts = lists_window(edit + "click field-MemoryLimit; key Ctrl+A; type 2g; key Tab; "
                         "wait-for instance-memory-status 2048");
    EXPECT_EQ(text_of(facts, "instance-memory-status"), "Saved: the next Play uses at most 2048 MB.");
    EXPECT_EQ(stored(), 2048U);
    ASSERT_TRUE(element(facts, "field-MemoryLimit-frame")->find("colour")) << "the field is in the window";
    const std::string plain = *element(facts, "field-MemoryLimit-frame")->find("colour")->as_string();

    facts = lists_window(edit + "click field-MemoryLimit; key Ctrl+A; type lots; key Tab; wheel instance-body -3000 0.02");
    EXPECT_EQ(stored(), 2048U) << "nothing is written";
    EXPECT_EQ(text_of(facts, "field-MemoryLimit-before"), "lots") << "kept as typed";
    ASSERT_TRUE(element(facts, "field-MemoryLimit-frame")->find("colour")) << "the field is in the window";
    EXPECT_NE(*element(facts, "field-MemoryLimit-frame")->find("colour")->as_string(), plain) << "the field is tinted";
    EXPECT_EQ(text_of(facts, "instance-memory-status"), "");
}

// A failing Mojang says so in the danger colour inside the list box; the
// dialog offers no retry, and the run does not ask again.
TEST_F(InstanceLists, AFailedListSaysWhyInsideItsBox) {
    failing = true;
    std::ofstream(home / "go");
    auto facts = lists_window(std::string(open_dialog) + "resize 900 700; click new-kind-vanilla; wait-for mc-versions-text 500");
    const auto failure = text_of(facts, "mc-versions-text");
    EXPECT_NE(failure.find("500"), std::string::npos) << failure;
    // The sentence wraps inside its box, however long, in a narrow window too.
    EXPECT_LE(number(facts, "mc-versions-text", "x") + number(facts, "mc-versions-text", "width"),
              number(facts, "mc-versions", "x") + number(facts, "mc-versions", "width"))
        << failure;
    EXPECT_GE(number(facts, "mc-versions", "y") + number(facts, "mc-versions", "height"),
              number(facts, "mc-versions-text", "y") + number(facts, "mc-versions-text", "height"));
    EXPECT_EQ(mojang.count("/mc/game/version_manifest_v2.json"), 1U);
    EXPECT_FALSE(element(facts, "mc-versions-retry")) << "no retry";
    // Another kind asks no more of Mojang in this run.
    facts = lists_window(std::string(open_dialog) + "click new-kind-vanilla; wait-for mc-versions-text 500; "
                         "click new-kind-modded; wait 300; click new-kind-vanilla; wait-for mc-versions-text 500");
    EXPECT_EQ(mojang.count("/mc/game/version_manifest_v2.json"), 2U) << "once in each run";
}

}  // namespace
