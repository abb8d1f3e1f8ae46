// The shell as a player meets it: the real program under Xvfb with a real
// window manager, moved, maximized and closed through xdotool, and ended by
// SIGTERM; the start page it opens on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"
#include "local_github.hpp"
#include "json/reader.hpp"
#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "openbox_run.hpp"
#include "pictures/pictures.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

using window_test::under_openbox;

std::map<std::string, std::string> window_environment(const support::TempDir& home) {
    const std::string root = home.path().string();
    auto env = window_test::data_roots(root);
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                // Mesa's driver leaves stacks no suppression can name; the headless runs keep leak checks.
                {"ASAN_OPTIONS", "detect_leaks=0"},
                {"LAUNCHER", support::launcher_path()}});
    return env;
}

std::map<std::string, int> geometry_line(const std::string& line) {
    std::map<std::string, int> values;
    std::size_t at = 0;
    while ((at = line.find('=', at)) != std::string::npos) {
        auto start = line.rfind(' ', at);
        start = start == std::string::npos ? 0 : start + 1;
        values[line.substr(start, at - start)] = std::stoi(line.substr(at + 1));
        ++at;
    }
    return values;
}

std::vector<std::string> lines_starting(const std::string& out, std::string_view prefix) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < out.size()) {
        auto end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        auto line = out.substr(at, end - at);
        if (line.starts_with(prefix)) found.push_back(line.substr(prefix.size()));
        at = end + 1;
    }
    return found;
}

const json::Value* element(const json::Value& facts, std::string_view id) {
    const auto* elements = facts.find("elements");
    if (!elements || !elements->as_array()) return nullptr;
    for (const auto& e : *elements->as_array())
        if (e.find("id")->as_string()->view() == id) return &e;
    return nullptr;
}
double number(const json::Value& e, std::string_view field) {
    const auto* v = e.find(field);
    if (const auto* f = v->as_f64()) return *f;
    if (const auto* u = v->as_u64()) return static_cast<double>(*u);
    if (const auto* i = v->as_i64()) return static_cast<double>(*i);
    return -1;
}

// The launcher's folder, and `settings` as its settings.json unless empty.
void write_settings(const support::TempDir& home, std::string_view settings) {
    fs::create_directories(home / "launcher");
    if (!settings.empty()) std::ofstream(home / "launcher" / "settings.json") << settings;
}

// The launcher's settings as `write_settings` writes them, and the variables
// that open the window on the Servers page, with `more` beside them.
std::map<std::string, std::string> servers_page(const support::TempDir& home, std::string_view settings,
                                                std::map<std::string, std::string> more = {}) {
    write_settings(home, settings);
    more.emplace("TORVANE_LAUNCHER_PAGE", "servers");
    return more;
}

// The launcher's settings (none written when empty) and its list naming the
// one server `name`, in srv/<folder_name>, made empty; the server's folder.
fs::path list_server(const support::TempDir& home, std::string_view settings, std::string_view name = "One",
                     std::string_view folder_name = "one") {
    const fs::path folder = home / "srv" / folder_name;
    fs::create_directories(folder);
    write_settings(home, settings);
    std::ofstream(home / "launcher" / "servers.json") << R"([{"name": ")" << name << R"(", "dir": ")" << folder.string()
                                                      << R"("}])";
    return folder;
}

// Where the launcher runs its servers' program from: the tests put the
// program's stand-in there.
fs::path server_program(const support::TempDir& home) {
    return home / "launcher" / "server-runtime" / "current" / "torvane-server";
}

// Frameless at 1180 x 760, centred on the screen and in front with the focus; a drag of the title moves the window by exactly
// the pointer's way, also when the program is too busy to see the drag
// before the button is up (stopped for it); a double click then maximizes
// (restore glyph, no outer padding); the close button ends the program with 0.
TEST(ShellWindow, TheTitleBarMovesMaximizesAndClosesTheWindow) {
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "responsive");
        support::TempDir home;
        auto env = window_environment(home);
        env["TORVANE_TEST_CLOSE_FACTS"] = env["FACTS"] = (home / "facts.json").string();
        if (busy) env["BUSY"] = "1";
        auto ran = under_openbox(env, R"sh(
"$LAUNCHER" & pid=$!
wid=$(launcher_window)
ready
start=$(geometry $wid)
echo "start: $start"
[ "$(xdotool getactivewindow)" = "$wid" ] && echo "active: yes"
xdotool mousemove --window $wid 300 16 mousedown 1 sleep 0.2
if [ -n "${BUSY:-}" ]; then
  kill -STOP $pid
  xdotool mousemove_relative --sync 100 50 mouseup 1
  kill -CONT $pid
  changed $wid "$start" >/dev/null
else
  xdotool mousemove_relative --sync 100 50
  # The button is let go only once the window has taken the move, however busy it is.
  changed $wid "$start" >/dev/null
  xdotool sleep 0.3 mouseup 1
fi
sleep 0.3
moved=$(geometry $wid)
echo "moved: $moved"
xdotool mousemove --window $wid 300 16 click --repeat 2 --delay 120 1
echo "maximized: $(sized $wid 1280 800)"
xdotool mousemove --window $wid 1257 16 click 1
ended $pid
)sh");
        ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
        const auto start = lines_starting(ran.out, "start: ");
        const auto moved = lines_starting(ran.out, "moved: ");
        const auto maximized = lines_starting(ran.out, "maximized: ");
        ASSERT_TRUE(start.size() == 1 && moved.size() == 1 && maximized.size() == 1) << ran.out << ran.err;
        auto before = geometry_line(start[0]);
        auto after = geometry_line(moved[0]);
        EXPECT_EQ(before["WIDTH"], 1180);
        EXPECT_EQ(before["HEIGHT"], 760);
        EXPECT_EQ(before["X"], (1280 - 1180) / 2) << ran.out;
        EXPECT_EQ(before["Y"], (800 - 760) / 2) << ran.out;
        EXPECT_EQ(lines_starting(ran.out, "active: "), std::vector<std::string>{"yes"}) << ran.out;
        EXPECT_EQ(after["X"] - before["X"], 100) << ran.out;
        EXPECT_EQ(after["Y"] - before["Y"], 50) << ran.out;
        auto full = geometry_line(maximized[0]);
        EXPECT_EQ(full["WIDTH"], 1280) << ran.out;
        EXPECT_EQ(full["HEIGHT"], 800) << ran.out;
        EXPECT_EQ(lines_starting(ran.out, "exit: "), std::vector<std::string>{"0"}) << ran.out << ran.err;

        auto facts = json::parse(support::read_file(home / "facts.json"));
        ASSERT_TRUE(facts) << support::read_file(home / "facts.json");
        const auto* minimize = element(*facts, "window-minimize");
        ASSERT_NE(minimize, nullptr);
        EXPECT_EQ(number(*minimize, "height"), 32);
        EXPECT_EQ(number(*minimize, "y"), 0);
        EXPECT_TRUE(*element(*facts, "window-restore-squares")->find("visible")->as_bool());
        EXPECT_FALSE(*element(*facts, "window-maximize-square")->find("visible")->as_bool());
    }
}

// The window centres itself on its display: with no window manager to place
// it (a bare X server) and on displays of other sizes, as under openbox.
TEST(ShellWindow, TheWindowOpensCentredOnItsDisplay) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1600, 1000}, Case{1280, 800}}) {
        SCOPED_TRACE(c.width);
        support::TempDir home;
        auto env = window_environment(home);
        env["TORVANE_TEST_CLOSE_FACTS"] = (home / "facts.json").string();
        auto ran = window_test::run_program(
            support::xvfb_run_path(),
            {"-s", fmt::format("-screen 0 {}x{}x24", c.width, c.height), "/bin/bash", "-c", R"sh(
"$LAUNCHER" & pid=$!
for i in $(seq 200); do [ -e "$TORVANE_TEST_CLOSE_FACTS.ready" ] && break; sleep 0.05; done
wid=$(xdotool search --onlyvisible --name '^Torvane Offline$' | head -1)
echo "start: $(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')"
kill -TERM $pid; wait $pid; echo "exit: $?"
)sh"},
            env);
        const auto start = lines_starting(ran.out, "start: ");
        ASSERT_EQ(start.size(), 1u) << ran.out << ran.err;
        auto at = geometry_line(start[0]);
        EXPECT_EQ(at["WIDTH"], 1180) << ran.out;
        EXPECT_EQ(at["X"], (c.width - 1180) / 2) << ran.out;
        EXPECT_EQ(at["Y"], (c.height - 760) / 2) << ran.out;
        EXPECT_EQ(lines_starting(ran.out, "exit: "), std::vector<std::string>{"0"}) << ran.out << ran.err;
    }
}

// A restored window's buttons sit inside 5 px of padding; SIGTERM ends the
// program through the same shutdown as the close button, with 0.
TEST(ShellWindow, SigtermEndsTheWindowCleanly) {
    support::TempDir home;
    auto env = window_environment(home);
    env["TORVANE_TEST_CLOSE_FACTS"] = env["FACTS"] = (home / "facts.json").string();
    auto ran = under_openbox(env, R"sh(
"$LAUNCHER" & pid=$!
launcher_window >/dev/null
ready
kill -TERM $pid
ended $pid
)sh");
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    EXPECT_EQ(lines_starting(ran.out, "exit: "), std::vector<std::string>{"0"}) << ran.out << ran.err;
    auto facts = json::parse(support::read_file(home / "facts.json"));
    ASSERT_TRUE(facts);
    const auto* minimize = element(*facts, "window-minimize");
    ASSERT_NE(minimize, nullptr);
    EXPECT_EQ(number(*minimize, "height"), 27);
    EXPECT_EQ(number(*minimize, "y"), 5);
}

}  // namespace

namespace {

// The page the window opens on, headless: the start name, a data move's
// notice, and a selection that names a removed build, which the window
// settles without rewriting settings.json.
TEST(ShellWindow, TheStartPage) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> vars;
        const char* page;
        const char* notice;
    };
    const Case cases[] = {
        {"settings", {{"TORVANE_LAUNCHER_PAGE", "settings"}}, "Settings", ""},
        {"case matters", {{"TORVANE_LAUNCHER_PAGE", "Mods"}}, "Home", ""},
        {"no cosmetics", {{"TORVANE_LAUNCHER_PAGE", "wardrobe"}}, "Home", ""},
        {"failed move",
         {{"TORVANE_LAUNCHER_PAGE", "mods"}, {"TORVANE_RELOCATION_ERROR", "x"}},
         "Settings",
         "Data move failed: x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        const std::string settings = R"({"selected": "v9"})";
        std::ofstream(home / "launcher" / "settings.json") << settings;
        auto env = window_environment(home);
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
        env["LSAN_OPTIONS"] = std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS;
        env.erase("ASAN_OPTIONS");
        env.insert(c.vars.begin(), c.vars.end());
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        auto facts = json::parse(support::read_file(home / "grab" / "window.json"));
        ASSERT_TRUE(facts);
        EXPECT_EQ(element(*facts, "shown-page")->find("text")->as_string()->view(), c.page);
        const auto* notice = element(*facts, "data-notice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->find("text")->as_string()->view(), c.notice);
        EXPECT_EQ(*notice->find("visible")->as_bool(), std::string_view(c.notice) != "");
        EXPECT_EQ(support::read_file(home / "launcher" / "settings.json"), settings);
    }
}

}  // namespace

#include <thread>

#include "build_info/build_info.hpp"
#include "http_agent/http_agent.hpp"
#include "support/fake_github.hpp"
#include "support/scripted.hpp"

namespace {

std::string text_of(const json::Value& facts, std::string_view id) {
    const auto* e = element(facts, id);
    const auto* text = e ? e->find("text") : nullptr;
    return text && text->as_string() ? std::string(text->as_string()->view()) : std::string();
}

// The side list as a player clicks it, headless: an instance row saves the
// choice and shows Home, a port row opens Mods, a server row Servers, and a
// link row hands its link, exactly, to the desktop's opener.
TEST(ShellWindow, TheSideListsRows) {
    support::TempDir home;
    const fs::path game = home / "game";
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"}, window_environment(home))
                  .exit_code,
              0);
    fs::create_directories(game / "ports" / "atlas");
    std::ofstream(game / "ports" / "atlas" / "pack.json")
        << R"({"name": "Atlas", "format": "mrpack", "minecraft": "1.21.4", "loader": "fabric",
               "loader_version": "0.16.9", "files": [], "overrides": {}})";
    fs::create_directories(home / "launcher");
    fs::create_directories(home / "srv" / "one");
    std::ofstream(home / "launcher" / "servers.json")
        << R"([{"name": "One", "dir": ")" << (home / "srv" / "one").string() << R"("}])";
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");

    struct Case {
        std::string click;
        const char* page;
    };
    const Case cases[] = {
        {"side-instance-port:atlas", "Mods"},
        {"side-instance-survival", "Home"},
        {"side-server-" + (home / "srv" / "one").string(), "Servers"},
        {"website", "Settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click);
        auto env = window_environment(home);
        env["PATH"] = (home / "bin").string() + ":/usr/bin:/bin";
        env["SCRIPTED_PROGRAM"] = opener.variable();
        env["TORVANE_LAUNCHER_PAGE"] = "settings";
        window_test::make_headless(env, home / "grab", "click " + c.click);
        env.erase("ASAN_OPTIONS");
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err.find("no item for step"), std::string::npos) << ran.err;
        auto facts = json::parse(support::read_file(home / "grab" / "window.json"));
        ASSERT_TRUE(facts);
        EXPECT_EQ(text_of(*facts, "shown-page"), c.page);
        EXPECT_EQ(text_of(*facts, "launcher-version"), "Offline launcher " + std::string(build_info::version));
    }
    auto state = json::parse(support::read_file(home / "launcher" / "settings.json"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->find("instance")->as_string()->view(), "survival");

    // The opener runs on its own, after the window may have gone.
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{"https://torvane.net"}}));
}

// The links the launcher's repository publishes replace the built-in ones
// once fetched: a link left empty there loses its row, and the rows open the
// published link.
TEST(ShellWindow, ThePublishedLinksReplaceTheBuiltInOnes) {
    support::TempDir home;
    support::FakeGithub github;
    github.put_main_file(http_agent::launcher_repository(), "launcher/links.json",
                         R"({"discord": "", "website": "https://example.org/torvane"})");
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    auto env = window_environment(home);
    env["PATH"] = (home / "bin").string() + ":/usr/bin:/bin";
    env["SCRIPTED_PROGRAM"] = opener.variable();
    env["TORVANE_ENDPOINT_OVERRIDES"] = github.overrides_file(home.path()).string();
    window_test::make_headless(env, home / "grab", "wait-gone discord; click website");
    env.erase("ASAN_OPTIONS");
    auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
    EXPECT_EQ(github.count("/" + http_agent::launcher_repository() + "/main/launcher/links.json"), 1u);
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{"https://example.org/torvane"}}));
}

}  // namespace

namespace {

// One headless run of the window with pointer steps; the facts of its last frame.
json::Value headless_run(const support::TempDir& home, const std::string& steps,
                         std::map<std::string, std::string> extra = {}) {
    auto env = window_environment(home);
    window_test::make_headless(env, home / "grab", steps);
    env.erase("ASAN_OPTIONS");
    for (auto& [name, value] : extra) env[name] = value;
    auto ran = window_test::run_program(support::launcher_path(), {}, env);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("no item for step"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.find("waited in vain"), std::string::npos) << ran.err;
    const auto written = support::read_file(home / "grab" / "window.json");
    auto facts = json::parse(written);
    // Said as a failure of its own, with what the window printed, rather than left to the checks that follow.
    if (!facts) ADD_FAILURE() << "window.json unreadable (" << written.size() << " bytes): " << facts.error().text()
                              << "\n" << ran.err;
    return facts ? std::move(*facts) : json::Value(json::Object{});
}

bool shown(const json::Value& facts, std::string_view id) {
    const auto* e = element(facts, id);
    return e && *e->find("visible")->as_bool();
}

// The close button under the pointer draws its glyph in the look's surface
// colour (never white, and plain to see on the danger fill),
// and the bar's bottom outline is clear: the bar's own fill shows there.
TEST(ShellWindow, TheTitleBarsCloseGlyphAndOutlineFollowTheLook) {
    for (const std::string settings : {R"({"appearance": "light"})", R"({"appearance": "dark", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        support::TempDir home;
        write_settings(home, settings);
        const auto facts = headless_run(home, "wait-for window-close; hover window-close; wait 300");
        const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
        ASSERT_TRUE(shot);
        const auto* glyph = element(facts, "window-close-glyph");
        const auto* outline = element(facts, "window-title-outline");
        ASSERT_TRUE(glyph && outline);
        const auto ink = window_test::colour_at(*shot, number(*glyph, "x") + 7, number(*glyph, "y") + 7);
        const auto fill = window_test::colour_at(*shot, number(*glyph, "x") - 8, number(*glyph, "y") + 7);
        EXPECT_LT(std::ranges::max(ink), 240) << "the glyph is not white";
        int apart = 0;
        for (std::size_t c = 0; c < 3; ++c) apart = std::max(apart, std::abs(ink[c] - fill[c]));
        EXPECT_GT(apart, 40) << "the glyph stands out of the danger fill";
        const double x = number(*outline, "x") + number(*outline, "width") / 2;
        const double y = number(*outline, "y");
        EXPECT_EQ(window_test::colour_at(*shot, x, y), window_test::colour_at(*shot, x, y - 3)) << "no line under the bar";
    }
}

// A box's fill in the grab's facts against a palette colour: each channel
// within one step of rounding, the alpha within one byte.
void expect_fill(const json::Value& facts, std::string_view id, colour::Hsla want) {
    const auto* e = element(facts, id);
    ASSERT_TRUE(e) << id;
    const std::string hex(e->find("fill")->as_string()->view());
    const auto got = std::stoul(hex.substr(1), nullptr, 16);
    const auto rgb = colour::rgb_from_hsla(want);
    for (const int shift : {16, 8, 0})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((rgb >> shift) & 0xff), 1) << id << " " << hex;
    EXPECT_NEAR(number(*e, "fillAlpha"), want.a, 1.0 / 255) << id;
}

// The window's root and its content area are named elements: the root spans
// the window below the title bar, and a wheel over "content" scrolls the page
// shown, in the glass and the flat look.
TEST(ShellWindow, AWheelOverTheContentAreaScrollsThePage) {
    // The glass content area keeps 14 px below the top bar.
    for (const auto& [settings, margin] : {std::pair{R"({"appearance": "dark"})", 14.0},
                                           std::pair{R"({"appearance": "light", "theme": "nord"})", 0.0}}) {
        SCOPED_TRACE(settings);
        support::TempDir home;
        write_settings(home, settings);
        const std::string open = "click nav-Settings; wait-for settings-section-1; wait 300";
        const auto still = headless_run(home, open);
        const auto scrolled = headless_run(home, open + "; wheel content -3000; wait 300");
        const auto* root = element(still, "root");
        ASSERT_TRUE(root);
        EXPECT_EQ(number(*root, "x"), 0);
        EXPECT_EQ(number(*root, "width"), 1180);
        EXPECT_EQ(number(*root, "y") + number(*root, "height"), 760);
        const auto* content = element(still, "content");
        ASSERT_TRUE(content);
        EXPECT_EQ(number(*content, "y"),
                  number(*element(still, "top-bar"), "y") + number(*element(still, "top-bar"), "height") + margin);
        EXPECT_EQ(number(*content, "x"), number(*element(still, "sidebar"), "x") + number(*element(still, "sidebar"), "width"));
        EXPECT_LT(number(*element(scrolled, "settings-section-1"), "y"), number(*element(still, "settings-section-1"), "y"));
    }
}

// Under the pointer the minimise and maximise buttons take the look's hover
// fill, the close button its danger fill, in the glass and flat looks alike.
TEST(ShellWindow, TheWindowButtonsHoverFillsAreTheLooks) {
    struct Case {
        const char* settings;
        shared_enums::Appearance appearance;
        std::optional<std::string> theme;
    };
    for (const Case& c : {Case{R"({"appearance": "light"})", shared_enums::Appearance::Light, std::nullopt},
                          Case{R"({"appearance": "dark"})", shared_enums::Appearance::Dark, std::nullopt},
                          Case{R"({"appearance": "dark", "theme": "nord"})", shared_enums::Appearance::Dark, "nord"}}) {
        SCOPED_TRACE(c.settings);
        settings::Settings s;
        s.appearance = c.appearance;
        s.theme = c.theme;
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        support::TempDir home;
        write_settings(home, c.settings);
        for (const auto& [button, fill] : {std::pair{"window-minimize", palette.hover},
                                           std::pair{"window-maximize", palette.hover},
                                           std::pair{"window-close", palette.danger}}) {
            const auto facts = headless_run(home, std::string("wait-for window-close; hover ") + button + "; wait 300");
            ASSERT_TRUE(shown(facts, std::string(button) + "-hover")) << button;
            expect_fill(facts, std::string(button) + "-hover", fill);
        }
        const auto rest = headless_run(home, "wait-for window-close; wait 300");
        EXPECT_FALSE(shown(rest, "window-close-hover")) << "no fill away from the pointer";
    }
}

// The bar's tabs, the settings button that goes back Home, and what the
// window's width leaves room for: the kind line, the toast's text in the bar
// (a link that cannot open makes one) or the floating toast, the strip that scrolls.
TEST(ShellWindow, TheTopBarByWidth) {
    support::TempDir home;
    struct Case {
        int width;
        bool kind_line, status;
        const char* strip;
    };
    const Case cases[] = {{1179, false, false, "scrolls"}, {1280, true, true, "scrolls"}, {1380, true, true, "natural"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // No opener on PATH: the link's failure is the toast.
        auto facts = headless_run(home, "resize " + std::to_string(c.width) + " 760; click nav-Settings; click website; wait 300",
                                  {{"PATH", (home / "none").string()}});
        std::vector<std::string> tabs;
        for (const auto& e : *facts.find("elements")->as_array()) {
            const auto id = e.find("id")->as_string()->view();
            // A button's own icon and hover layer are parts of it, not entries.
            const bool part = id.ends_with("-icon") || id.ends_with("-fade");
            if (id.starts_with("nav-") && id != "nav-pages" && !id.starts_with("nav-strip") && !part &&
                *e.find("visible")->as_bool())
                tabs.emplace_back(id);
        }
        EXPECT_EQ(tabs, (std::vector<std::string>{"nav-Home", "nav-Mods", "nav-Servers", "nav-Versions", "nav-Settings"}));
        EXPECT_EQ(text_of(facts, "shown-page"), "Settings");
        EXPECT_EQ(shown(facts, "account-kind"), c.kind_line);
        EXPECT_EQ(shown(facts, "topbar-status"), c.status);
        EXPECT_EQ(text_of(facts, "nav-strip-mode"), c.strip);
        const std::string toast = c.status ? text_of(facts, "topbar-status") : text_of(facts, "toast-text");
        EXPECT_TRUE(toast.starts_with("Could not open https://torvane.net: ")) << toast;
        EXPECT_EQ(shown(facts, "toast-text"), !c.status);
    }
    EXPECT_EQ(text_of(headless_run(home, "click nav-Settings; click nav-Settings"), "shown-page"), "Home");
}

// The flat bar has no sideways scroll: tabs that do not fit go onto a second
// line and the page moves down below them; the glass strip still scrolls.
TEST(ShellWindow, TheFlatTopBarWrapsItsTabs) {
    support::TempDir home;
    struct Case {
        const char* settings;
        int width;
        const char* strip;
        bool second_line;
    };
    const Case cases[] = {
        {R"({"appearance": "light", "theme": "nord"})", 620, "wraps", true},
        {R"({"appearance": "light", "theme": "nord"})", 1180, "natural", false},
        {"", 760, "scrolls", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.settings);
        write_settings(home, c.settings);
        if (std::string_view(c.settings).empty()) fs::remove(home / "launcher" / "settings.json");
        const auto facts = headless_run(home, "resize " + std::to_string(c.width) + " 700; wait 300");
        EXPECT_EQ(text_of(facts, "nav-strip-mode"), c.strip);
        const auto* home_tab = element(facts, "nav-Home");
        const auto* versions = element(facts, "nav-Versions");
        const auto* strip = element(facts, "nav-strip");
        const auto* page = element(facts, "no-version");
        ASSERT_TRUE(home_tab && versions && strip && page);
        EXPECT_EQ(number(*versions, "y") > number(*home_tab, "y"), c.second_line);
        // The page begins below the bar, however many lines it took.
        EXPECT_GT(number(*page, "y"), number(*strip, "y") + number(*strip, "height"));
        if (c.second_line) {
            EXPECT_GT(number(*strip, "height"), 44);
            EXPECT_LE(number(*versions, "x") + number(*versions, "width"), number(*strip, "x") + number(*strip, "width"));
        }
    }
}

// The flat bar spans the column beside the side list: at least 56 high, its
// tabs 18 in from the left and its right-hand group (8 apart) 12 in from the
// right, a 40 px account button no wider than 200, a 1 px rule in the look's
// rule colour on its last row. Narrow, the tabs wrap and the bar grows.
TEST(ShellWindow, TheFlatTopBarsGeometry) {
    support::TempDir home;
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "WWWWWWWWWWWWWWWW"},
                                       window_environment(home))
                  .exit_code,
              0);
    for (const auto appearance : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = appearance == shared_enums::Appearance::Dark;
        settings::Settings s;
        s.appearance = appearance;
        s.theme = "nord";
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        write_settings(home, dark ? R"({"appearance": "dark", "theme": "nord"})" : R"({"appearance": "light", "theme": "nord"})");
        for (const int width : {1180, 620}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(width));
            const auto facts = headless_run(home, "resize " + std::to_string(width) + " 760; wait 300");
            const auto at = [&](std::string_view id, std::string_view field) {
                const auto* e = element(facts, id);
                EXPECT_TRUE(e) << id;
                return e ? number(*e, field) : -1;
            };
            const double left = at("top-bar", "x"), top = at("top-bar", "y"), height = at("top-bar", "height");
            EXPECT_EQ(left, at("sidebar", "x") + at("sidebar", "width"));
            EXPECT_EQ(left + at("top-bar", "width"), width);
            if (width == 1180) EXPECT_EQ(height, 56);
            else EXPECT_GT(height, 56);
            EXPECT_EQ(at("nav-strip", "x"), left + 18);
            EXPECT_GE(at("nav-strip", "y"), top + 8);
            EXPECT_EQ(at("topbar-right", "x") + at("topbar-right", "width"), width - 12);
            EXPECT_EQ(at("account", "height"), 40);
            EXPECT_EQ(at("account", "width"), 200);
            EXPECT_EQ(at("nav-Settings", "x"), at("account", "x") + at("account", "width") + 8);
            EXPECT_EQ(at("topbar-rule", "y"), top + height - 1);
            EXPECT_EQ(at("topbar-rule", "height"), 1);
            expect_fill(facts, "topbar-rule", palette.divider);
        }
    }
}

// The flat bar's page tabs are the kit's tabs, 32 high, each label in the
// glass type's UI style (Bricolage Grotesque 14 px at 500 on a 20 px line), the
// current one in the colour set's text and the others in its secondary text;
// the account button is the kit's chip, a Tab stop with its avatar 6 in,
// that brightens under the pointer with a hover plate as the tabs do, its
// name on a 16 px line above the kind.
TEST(ShellWindow, TheFlatTopBarsTabsAndAccountAreTheKits) {
    support::TempDir home;
    for (const auto appearance : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = appearance == shared_enums::Appearance::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        settings::Settings s;
        s.appearance = appearance;
        s.theme = "nord";
        const auto set = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt).colours;
        write_settings(home, dark ? R"({"appearance": "dark", "theme": "nord"})" : R"({"appearance": "light", "theme": "nord"})");
        const window_test::GrabFacts tabs{headless_run(home, "wait-for nav-Mods; hover nav-Mods; wait 300")};
        for (const auto& [id, current] : {std::pair{"nav-Home", true}, std::pair{"nav-Mods", false}}) {
            SCOPED_TRACE(id);
            const std::string label = std::string(id) + "-label";
            EXPECT_EQ(tabs.number(id, "height"), 32);
            ASSERT_TRUE(tabs.element(label));
            EXPECT_EQ(tabs.element(label)->find("fontFamily")->as_string()->view(), std::string_view("Bricolage Grotesque"));
            EXPECT_EQ(tabs.number(label, "fontSize"), 14);
            EXPECT_EQ(tabs.number(label, "fontWeight"), 500);
            EXPECT_EQ(tabs.number(label, "height"), 20);
            EXPECT_TRUE(tabs.colour_near(label, "textColour", colour::hsla_from_rgb(current ? set.text : set.text_secondary)));
            EXPECT_TRUE(tabs.element(id)->find("tabStop"));
        }
        ASSERT_TRUE(tabs.shown("nav-Mods-fade"));
        EXPECT_EQ(tabs.opacity("nav-Mods-fade"), 1) << "the hover plate under the pointer";
        EXPECT_EQ(tabs.opacity("nav-Servers-fade"), 0);
        const window_test::GrabFacts chip{headless_run(home, "wait-for account-name; hover account; wait 300")};
        ASSERT_TRUE(chip.shown("account-fade"));
        EXPECT_EQ(chip.opacity("account-fade"), 1);
        EXPECT_TRUE(chip.element("account")->find("tabStop"));
        EXPECT_EQ(chip.number("account-avatar", "x"), chip.number("account", "x") + 6);
        // The name in the UI style at 600 on a 16 px line, the kind under it in the caption style.
        ASSERT_TRUE(chip.shown("account-name"));
        EXPECT_EQ(chip.element("account-name")->find("fontFamily")->as_string()->view(), std::string_view("Bricolage Grotesque"));
        EXPECT_EQ(chip.number("account-name", "fontSize"), 14);
        EXPECT_EQ(chip.number("account-name", "fontWeight"), 600);
        EXPECT_EQ(chip.number("account-name", "height"), 16);
        EXPECT_EQ(chip.number("account-kind", "y"), chip.number("account-name", "y") + 16);
        EXPECT_EQ(chip.number("account-kind", "fontSize"), 12);
        EXPECT_EQ(chip.number("account-kind", "height"), 17);
        EXPECT_TRUE(chip.colour_near("account-name", "textColour", colour::hsla_from_rgb(set.text)));
    }
}

// The glass bar's page tabs are navigation pills: only the current one is
// filled, also while another is under the pointer. The flat bar's are the
// kit's tabs (a hover plate).
TEST(ShellWindow, TheTopBarTabsArePills) {
    support::TempDir home;
    const auto look = [&](const char* settings, const std::string& grab) {
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << settings;
        return headless_run(home, "click nav-Mods; hover nav-Home; wait 300; grab " +
                                      (fs::path(TEST_SHOTS_DIR) / ("topbar-tabs-" + grab + ".png")).string());
    };
    const auto glass = look(R"({"appearance": "dark"})", "dark-glass");
    EXPECT_TRUE(shown(glass, "topbar-tab-fill-Mods"));
    EXPECT_FALSE(shown(glass, "topbar-tab-fill-Home")) << "no fill under the pointer";
    EXPECT_FALSE(shown(glass, "topbar-tab-fill-Servers"));

    const auto flat = look(R"({"appearance": "dark", "theme": "nord"})", "nord-dark");
    const window_test::GrabFacts flat_facts{flat};
    EXPECT_FALSE(flat_facts.shown("nav-Mods-fade")) << "the current tab has its plate, not the hover one";
    ASSERT_TRUE(flat_facts.shown("nav-Home-fade"));
    EXPECT_EQ(flat_facts.opacity("nav-Home-fade"), 1) << "the flat tabs brighten under the pointer";
    EXPECT_EQ(flat_facts.opacity("nav-Servers-fade"), 0);
}

// The glass bar's Settings button is the kit's icon button: at rest no fill
// and a dimmer icon; under the pointer an 8% ink fill and a full-ink icon;
// while the settings page shows a 12% ink fill.
TEST(ShellWindow, TheGlassSettingsButtonIsTheKitsIconButton) {
    support::TempDir home;
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    struct Seen {
        std::array<int, 3> fill;
        double ink;  // how much brighter than the fill the icon's box is, summed
    };
    const auto seen = [&](const std::string& steps) {
        const auto facts = headless_run(home, steps);
        auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        EXPECT_TRUE(shot) << shot.error().message();
        const auto* button = element(facts, "nav-Settings");
        EXPECT_TRUE(button);
        Seen out{};
        if (!shot || !button) return out;
        const double x = number(*button, "x"), y = number(*button, "y");
        EXPECT_EQ(number(*button, "width"), 40);
        const auto at = [&](double px, double py) {
            const auto* p = &shot->rgba[(static_cast<std::size_t>(py) * shot->width + static_cast<std::size_t>(px)) * 4];
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        out.fill = at(x + 3, y + 20);
        for (int dy = 10; dy < 30; ++dy)
            for (int dx = 10; dx < 30; ++dx) out.ink += std::max(0, at(x + dx, y + dy)[1] - out.fill[1]);
        return out;
    };
    const Seen rest = seen("wait 300");
    const Seen hovered = seen("hover nav-Settings; wait 300");
    const Seen current = seen("click nav-Settings; wait 300");
    // White at an alpha byte over what lies under the button.
    const auto over = [&](int alpha) {
        std::array<int, 3> out{};
        for (int c = 0; c < 3; ++c) out[c] = static_cast<int>(std::lround(rest.fill[c] + (255 - rest.fill[c]) * alpha / 255.0));
        return out;
    };
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(hovered.fill[c], over(20)[c], 3) << "8% ink under the pointer";
        EXPECT_NEAR(current.fill[c], over(31)[c], 3) << "12% ink on the settings page";
    }
    // 65% ink at rest, full ink under the pointer and on the settings page.
    EXPECT_LT(rest.ink, 0.8 * hovered.ink) << rest.ink << " against " << hovered.ink;
    EXPECT_LT(rest.ink, 0.8 * current.ink) << rest.ink << " against " << current.ink;
}

// The flat bar's Settings button is the frame's square icon button: 40 px
// with the sliders at 20 px, a plate behind them only while the settings
// page shows (under the pointer alone, none).
TEST(ShellWindow, TheFlatSettingsButtonIsTheSquareIconButton) {
    support::TempDir home;
    write_settings(home, R"({"appearance": "dark", "theme": "nord"})");
    const auto hovered = headless_run(home, "hover nav-Settings; wait 300");
    const auto current = headless_run(home, "click nav-Settings; wait 300");
    for (const auto* facts : {&hovered, &current}) {
        const auto* button = element(*facts, "nav-Settings");
        const auto* icon = element(*facts, "nav-Settings-icon");
        ASSERT_TRUE(button && icon);
        EXPECT_EQ(number(*button, "width"), 40);
        EXPECT_EQ(number(*button, "height"), 40);
        EXPECT_EQ(number(*icon, "width"), 20);
        EXPECT_EQ(number(*icon, "height"), 20);
    }
    EXPECT_FALSE(shown(hovered, "nav-Settings-plate"));
    EXPECT_TRUE(shown(current, "nav-Settings-plate"));
}

// The glass side list's rows are row surfaces: the selected one filled with
// 10% ink, also under the pointer; another one bare until the pointer brings
// in its 5% ink.
TEST(ShellWindow, TheGlassSideRowsAreRowSurfaces) {
    support::TempDir home;
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"}, window_environment(home))
                  .exit_code,
              0);
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "instance": "torvane"})";
    struct Probe {
        std::array<int, 3> inside, beside;
    };
    // Just inside a row's left end, and just outside it on the side list's panel.
    const auto probe = [&](const std::string& steps, std::string_view id) {
        const auto facts = headless_run(home, steps);
        auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        EXPECT_TRUE(shot) << shot.error().message();
        const auto* row = element(facts, id);
        EXPECT_TRUE(row) << id;
        Probe out{};
        if (!shot || !row) return out;
        const double x = number(*row, "x"), y = number(*row, "y") + number(*row, "height") / 2;
        const auto at = [&](double px) {
            const auto* p = &shot->rgba[(static_cast<std::size_t>(y) * shot->width + static_cast<std::size_t>(px)) * 4];
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        out.inside = at(std::ceil(x) + 3);
        out.beside = at(x - 3);
        return out;
    };
    const auto white_over = [](const std::array<int, 3>& under, int alpha) {
        std::array<int, 3> out{};
        for (int c = 0; c < 3; ++c) out[c] = static_cast<int>(std::lround(under[c] + (255 - under[c]) * alpha / 255.0));
        return out;
    };
    const auto expect_near = [](const std::array<int, 3>& seen, const std::array<int, 3>& wanted, const char* what) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], wanted[c], 3) << what << ", channel " << c;
    };
    const Probe selected = probe("wait 300", "side-instance-torvane");
    expect_near(selected.inside, white_over(selected.beside, 26), "the selected row");
    expect_near(probe("hover side-instance-torvane; wait 300", "side-instance-torvane").inside, selected.inside,
                "the selected row under the pointer");
    const Probe other = probe("wait 300", "side-instance-survival");
    expect_near(other.inside, other.beside, "another row at rest");
    expect_near(probe("hover side-instance-survival; wait 300", "side-instance-survival").inside,
                white_over(other.inside, 13), "another row under the pointer");
}

// The glass Discord button is Discord's blurple at rest and indigo under the
// pointer, in both appearances.
TEST(ShellWindow, TheGlassDiscordButtonTurnsIndigoUnderThePointer) {
    for (const char* appearance : {"dark", "light"}) {
        SCOPED_TRACE(appearance);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": ")" << appearance << R"("})";
        // Just inside the button's left end, at mid height.
        const auto inside = [&](const std::string& steps) {
            const auto facts = headless_run(home, steps);
            auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
            const auto* button = element(facts, "discord");
            EXPECT_TRUE(shot && button);
            if (!shot || !button) return std::array<int, 3>{};
            return window_test::colour_at(*shot, std::ceil(number(*button, "x")) + 4,
                                          number(*button, "y") + number(*button, "height") / 2);
        };
        EXPECT_EQ(inside("wait-for discord; wait 200"), (std::array<int, 3>{0x58, 0x65, 0xf2}));
        EXPECT_EQ(inside("wait-for discord; hover discord; wait 200"), (std::array<int, 3>{0x47, 0x52, 0xc4}));
    }
}

std::string offline_chosen(const support::TempDir& home) {
    auto listed = window_test::run_program(support::launcher_path(), {"--json", "account", "list"}, window_environment(home));
    auto value = json::parse(listed.out);
    if (!value) return "unreadable: " + listed.out;
    for (const auto& row : *value->find("offline")->as_array())
        if (*row.find("selected")->as_bool()) return std::string(row.find("name")->as_string()->view());
    return "";
}

// The account menu: a press on the button while the menu is open closes it
// for good; it lists who accounts.json knows, then the game's own name
// (here its stand-in "Player"); a row makes its offline name the one who
// plays, and the sign-in stays offered for an offline name, once the build
// has a Microsoft application id, with Microsoft's logo at 16 px.
TEST(ShellWindow, TheAccountMenu) {
    support::TempDir home;
    for (const char* name : {"Alex", "Steve"})
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", name}, window_environment(home))
                      .exit_code,
                  0);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline"}, window_environment(home)).exit_code, 0);

    auto closed = headless_run(home, "click account; click account");
    EXPECT_FALSE(shown(closed, "account-menu"));
    EXPECT_EQ(text_of(closed, "account-name"), "Player");

    auto open = headless_run(home, "click account");
    ASSERT_TRUE(shown(open, "account-menu"));
    const auto* menu = element(open, "account-menu");
    EXPECT_EQ(number(*menu, "width"), 250);
    EXPECT_TRUE(shown(open, "account-pick-1"));
    EXPECT_TRUE(shown(open, "account-pick-2")) << "the game's name, though it has none of its own";
    EXPECT_FALSE(shown(open, "account-pick-3"));
    // No prepared build gives the names a face: each row shows the player's icon, not an empty box.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(shown(open, "account-pick-head-" + std::to_string(i)));
        EXPECT_TRUE(shown(open, "account-pick-placeholder-" + std::to_string(i))) << i;
    }

    auto picked = headless_run(home, "click account; click account-pick-1");
    EXPECT_FALSE(shown(picked, "account-menu"));
    EXPECT_EQ(text_of(picked, "account-name"), "Steve");
    EXPECT_EQ(text_of(picked, "account-kind"), "Offline");
    EXPECT_FALSE(shown(picked, "topbar-sign-in")) << "no Microsoft application id";
    const auto offered = headless_run(home, "wait 100", {{"TORVANE_MSA_CLIENT_ID", "client"}});
    EXPECT_TRUE(shown(offered, "topbar-sign-in"));
    // Microsoft's logo at 16 px: its 21-unit grid scaled, 9-unit squares 1 unit in and 2 units apart.
    const auto* logo = element(offered, "topbar-sign-in-logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(number(*logo, "width"), 16);
    const double unit = 16.0 / 21;
    for (const auto& [square, x, y] : {std::tuple{0, 1, 1}, std::tuple{1, 11, 1}, std::tuple{2, 1, 11}, std::tuple{3, 11, 11}}) {
        SCOPED_TRACE(square);
        const auto* e = element(offered, "topbar-sign-in-logo-" + std::to_string(square));
        ASSERT_TRUE(e);
        EXPECT_NEAR(number(*e, "x") - number(*logo, "x"), x * unit, 1e-3);
        EXPECT_NEAR(number(*e, "y") - number(*logo, "y"), y * unit, 1e-3);
        EXPECT_NEAR(number(*e, "width"), 9 * unit, 1e-3);
    }
    EXPECT_EQ(offline_chosen(home), "Steve");
}

// Two windows on one data root, each changing its own file at once: the
// instance one selects and the player the other picks both stay.
TEST(ShellWindow, TwoWindowsKeepBothChanges) {
    support::TempDir home;
    auto env = window_environment(home);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"}, env).exit_code, 0);
    for (const char* name : {"Alex", "Steve"})
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", name}, env).exit_code, 0);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline"}, env).exit_code, 0);
    support::TempDir grabs;
    std::thread other([&] {
        auto second = window_environment(home);
        window_test::make_headless(second, grabs / "second", "click account; click account-pick-1");
        second.erase("ASAN_OPTIONS");
        EXPECT_EQ(window_test::run_program(support::launcher_path(), {}, second).exit_code, 0);
    });
    auto facts = headless_run(home, "click side-instance-survival");
    other.join();
    EXPECT_EQ(offline_chosen(home), "Steve");
    auto state = json::parse(support::read_file(home / "launcher" / "settings.json"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->find("instance")->as_string()->view(), "survival");
}

}  // namespace

#include <fmt/format.h>

#include "support/fake_microsoft.hpp"

namespace {

// "topbar-sign-in" against the Microsoft fakes: the code shows on the
// button, the approved account is saved and plays, and the button goes.
TEST(ShellWindow, SigningInFromTheTopBarSavesTheAccount) {
    support::TempDir home;
    support::FakeMicrosoft fake;
    // One second between polls keeps the run short.
    fake.script(support::SignInRoute::DeviceCode,
                {support::Reply{.status = 200,
                                .body = fmt::format(R"({{"user_code":"{}","device_code":"dc-{}","interval":1}})",
                                                    support::FakeMicrosoft::user_code, support::FakeMicrosoft::canary)}});
    std::map<std::string, std::string> extra = fake.environment(home.path());
    extra["TORVANE_NO_KEYCHAIN"] = "1";
    auto facts = headless_run(home, "click topbar-sign-in; wait-gone topbar-sign-in", extra);
    EXPECT_FALSE(shown(facts, "topbar-sign-in"));
    EXPECT_EQ(text_of(facts, "account-name"), "Alex");
    EXPECT_EQ(text_of(facts, "account-kind"), "Microsoft account");
    auto env = window_environment(home);
    env.insert(extra.begin(), extra.end());
    auto listed = window_test::run_program(support::launcher_path(), {"--json", "account", "list"}, env);
    auto value = json::parse(listed.out);
    ASSERT_TRUE(value) << listed.out << listed.err;
    ASSERT_EQ(value->find("accounts")->as_array()->size(), 1u) << listed.out;
    EXPECT_EQ(value->find("accounts")->as_array()->front().find("name")->as_string()->view(), "Alex");
    // No token reaches the window's own texts.
    EXPECT_EQ(support::read_file(home / "grab" / "window.json").find(support::FakeMicrosoft::canary), std::string::npos);
}

}  // namespace

namespace {

// "My server" listed in the dark look, its folder made; the folder is returned.
fs::path list_one_server(const support::TempDir& home) {
    const fs::path folder = list_server(home, R"({"appearance": "dark"})", "My server", "my-server");
    fs::create_directories(folder / ".torvane");
    std::ofstream(folder / "server.toml") << "[server]\n";
    return folder;
}

// A server's panel file names its panel as host:port.
std::string host_and_port(const support::FakeHttp& panel) {
    auto address = panel.url("");
    address = address.substr(address.find("//") + 2);
    if (address.ends_with('/')) address.pop_back();
    return address;
}

bool wait_for_file(const fs::path& path) {
    for (int i = 0; i < 2400 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return fs::exists(path);
}

// A save that fails (settings.json is a folder) shows the banner with its
// error and keeps the choice in the window; once the file can be written,
// the banner's retry saves it and the banner goes.
TEST(ShellWindow, TheSaveBannerAndItsRetry) {
    support::TempDir home;
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"}, window_environment(home))
                  .exit_code,
              0);
    const fs::path settings = home / "launcher" / "settings.json";
    fs::remove(settings);
    fs::create_directories(settings / "in-the-way");

    auto failed = headless_run(home, "click side-instance-survival; wait-for settings-save-banner");
    EXPECT_EQ(text_of(failed, "settings-save-title"), "Settings were not saved.");
    const auto detail = text_of(failed, "settings-save-detail");
    EXPECT_TRUE(detail.starts_with("Your changes are still in this window. Retry to save them. ")) << detail;
    EXPECT_GT(detail.size(), std::string_view("Your changes are still in this window. Retry to save them. ").size());
    EXPECT_TRUE(shown(failed, "settings-save-retry"));

    const fs::path shown_banner = home / "banner-shown", writable = home / "writable";
    std::thread unblock([&] {
        if (!wait_for_file(shown_banner)) return;
        fs::remove_all(settings);
        std::ofstream(writable).flush();
    });
    auto retried = headless_run(home, "click side-instance-survival; wait-for settings-save-banner; touch " +
                                          shown_banner.string() + "; wait-file " + writable.string() +
                                          "; click settings-save-retry; wait-gone settings-save-banner");
    unblock.join();
    EXPECT_FALSE(shown(retried, "settings-save-banner"));
    auto state = json::parse(support::read_file(settings));
    ASSERT_TRUE(state) << support::read_file(settings);
    EXPECT_EQ(state->find("instance")->as_string()->view(), "survival");
}

// The banner's Retry is the kit's secondary button, a Tab stop, in each
// look; a flat theme draws the banner on the kit's plate. The save fails
// once the look is read: settings.json turns into a folder mid-run.
TEST(ShellWindow, TheSaveBannersRetryIsTheKitsSecondaryButton) {
    for (const std::string_view look : {R"({"appearance": "dark"})", R"({"appearance": "dark", "theme": "nord"})",
                                        R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(look);
        const bool flat = look.find("nord") != std::string_view::npos;
        support::TempDir home;
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"},
                                           window_environment(home))
                      .exit_code,
                  0);
        write_settings(home, look);
        const fs::path settings = home / "launcher" / "settings.json", ready = home / "ready", blocked = home / "blocked";
        std::thread block([&] {
            if (!wait_for_file(ready)) return;
            fs::remove(settings);
            fs::create_directories(settings / "in-the-way");
            std::ofstream(blocked).flush();
        });
        const auto facts = headless_run(home, "wait-for side-instance-survival; touch " + ready.string() + "; wait-file " +
                                                  blocked.string() +
                                                  "; click side-instance-survival; wait-for settings-save-banner; wait 200");
        block.join();
        ASSERT_TRUE(shown(facts, "settings-save-retry"));
        const auto* retry = element(facts, "settings-save-retry");
        EXPECT_TRUE(retry->find("tabStop")) << "Tab reaches it";
        EXPECT_EQ(number(*retry, "height"), flat ? 34 : 36);
        EXPECT_EQ(text_of(facts, "settings-save-retry-label"), "Retry");
        EXPECT_EQ(shown(facts, "settings-save-plate"), flat);
        // The title in the glass type's UI style in the danger colour, the
        // detail in its caption style in the body text colour, in each look.
        settings::Settings s;
        s.appearance = look.find("light") != std::string_view::npos ? shared_enums::Appearance::Light
                                                                     : shared_enums::Appearance::Dark;
        if (flat) s.theme = "nord";
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        const window_test::GrabFacts texts{facts};
        struct Style {
            const char* id;
            double size, weight, line;
            colour::Hsla colour;
        };
        for (const auto& t : {Style{"settings-save-title", 14, 500, 20, palette.danger},
                              Style{"settings-save-detail", 12, 400, 17, palette.text_secondary}}) {
            SCOPED_TRACE(t.id);
            ASSERT_TRUE(texts.element(t.id));
            EXPECT_EQ(texts.element(t.id)->find("fontFamily")->as_string()->view(), std::string_view("Bricolage Grotesque"));
            EXPECT_EQ(texts.number(t.id, "fontSize"), t.size);
            EXPECT_EQ(texts.number(t.id, "fontWeight"), t.weight);
            EXPECT_GE(texts.number(t.id, "height"), t.line);
            EXPECT_EQ(std::fmod(texts.number(t.id, "height"), t.line), 0) << texts.number(t.id, "height");
            EXPECT_TRUE(texts.colour_near(t.id, "textColour", t.colour));
        }
    }
}

// A player chosen elsewhere (the command line) while the window runs shows
// in the top bar after any page change, here a side list row's.
TEST(ShellWindow, APageChangeFromTheSideListReadsTheAccountsAgain) {
    support::TempDir home;
    const auto env = window_environment(home);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"}, env).exit_code, 0);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "Alex"}, env).exit_code, 0);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline"}, env).exit_code, 0);
    const fs::path shown_player = home / "player-shown", chosen = home / "chosen";
    std::thread elsewhere([&] {
        if (!wait_for_file(shown_player)) return;
        EXPECT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "Alex"}, env).exit_code, 0);
        std::ofstream(chosen).flush();
    });
    const auto facts = headless_run(home, "wait-for account-name Player; touch " + shown_player.string() +
                                              "; wait-file " + chosen.string() +
                                              "; click side-instance-survival; wait-for account-name Alex");
    elsewhere.join();
    EXPECT_EQ(text_of(facts, "account-name"), "Alex");
}

}  // namespace

#include "pictures/pictures.hpp"

namespace {

double brightness(const pictures::Picture& shot, std::uint32_t x, std::uint32_t y) {
    const auto* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
}

// Every page the top bar reaches, drawn in the dark and light glass looks and
// the flat Nord theme's dark and light: kept as <page>-<look>.png under
// test-shots beside the build tree. A light look draws a lighter side list.
TEST(ShellWindow, EveryPageInEveryLook) {
    const fs::path shots = TEST_SHOTS_DIR;
    struct Look {
        const char* name;
        const char* settings;
    };
    const Look looks[] = {{"dark-glass", R"({"appearance": "dark"})"},
                          {"light-glass", R"({"appearance": "light"})"},
                          {"nord-dark", R"({"appearance": "dark", "theme": "nord"})"},
                          {"nord-light", R"({"appearance": "light", "theme": "nord"})"}};
    const char* pages[] = {"Home", "Mods", "Servers", "Versions", "Settings"};
    std::map<std::string, double> side_list;
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        support::TempDir home;
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"}, window_environment(home))
                      .exit_code,
                  0);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        std::string steps;
        for (const char* page : pages)
            steps += fmt::format("click nav-{}; grab {}/{}-{}.png; ", page, shots.string(), page, look.name);
        headless_run(home, steps);
        for (const char* page : pages) {
            auto shot = pictures::decode_picture_fitted(shots / fmt::format("{}-{}.png", page, look.name), 8192);
            ASSERT_TRUE(shot) << page << ": " << shot.error().message();
            EXPECT_EQ(shot->width, 1180u) << page;
            EXPECT_EQ(shot->height, 760u) << page;
            // Beside the list's heading, clear of its add button and of the partner card.
            if (std::string_view(page) == "Home") side_list[look.name] = brightness(*shot, 150, 80);
        }
    }
    EXPECT_GT(side_list["light-glass"], side_list["dark-glass"] + 40);
    EXPECT_GT(side_list["nord-light"], side_list["nord-dark"] + 40);
}

}  // namespace

namespace {

std::vector<std::string> rings_shown(const json::Value& facts) {
    std::vector<std::string> shown_rings;
    for (const auto& e : *facts.find("elements")->as_array()) {
        const auto id = e.find("id")->as_string()->view();
        if (id.ends_with("-focus") && *e.find("visible")->as_bool()) shown_rings.emplace_back(id);
    }
    return shown_rings;
}

// A page change fades the page in while it rises 6 px, in both looks, on
// the same progress (offset = (1 - opacity) x 6); with motion off the page
// shows at once. Fixed animation steps keep the first frame early in it.
TEST(ShellWindow, APageChangeFadesThePageInAsItRises) {
    struct Case {
        const char* look;
        const char* settings;
        const char* motion;
    };
    const Case cases[] = {{"dark-glass", R"({"appearance": "dark"})", "full"},
                          {"nord-dark", R"({"appearance": "dark", "theme": "nord"})", "full"},
                          {"dark-glass", R"({"appearance": "dark"})", "off"},
                          {"nord-dark", R"({"appearance": "dark", "theme": "nord"})", "off"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.look) + " motion " + c.motion);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << c.settings;
        const std::string shot = (fs::path(TEST_SHOTS_DIR) / fmt::format("page-entrance-{}-{}.png", c.look, c.motion)).string();
        const auto settled = headless_run(home,
                                          "wait-gone opening; wait 1000; click nav-Versions; grab-facts " +
                                              (home / "entering").string() + "; grab " + shot + "; wait 600",
                                          {{"TORVANE_LAUNCHER_MOTION", c.motion}, {"QSG_FIXED_ANIMATION_STEP", "1"}});
        auto entering = json::parse(support::read_file(home / "entering" / "window.json"));
        ASSERT_TRUE(entering);
        const auto* before = element(*entering, "page-content");
        const auto* after = element(settled, "page-content");
        ASSERT_TRUE(before && after);
        EXPECT_EQ(text_of(*entering, "shown-page"), "Versions");
        EXPECT_EQ(after->find("opacity"), nullptr) << "whole once the entrance is over";
        const double offset = number(*before, "y") - number(*after, "y");
        if (std::string_view(c.motion) == "off") {
            EXPECT_EQ(before->find("opacity"), nullptr);
            EXPECT_EQ(offset, 0);
            continue;
        }
        ASSERT_NE(before->find("opacity"), nullptr) << "the first frame is still fading in";
        const double opacity = number(*before, "opacity");
        EXPECT_GE(opacity, 0);
        EXPECT_LT(opacity, 1);
        EXPECT_NEAR(offset, (1 - opacity) * 6, 0.05);
        EXPECT_GT(offset, 0);
    }
}

// Tab moves the focus with its ring drawn; the next press of the mouse hides
// the rings, wherever it lands.
TEST(ShellWindow, FocusRingsShowOnTabAndGoAtAPress) {
    support::TempDir home;
    EXPECT_EQ(rings_shown(headless_run(home, "key Tab")).size(), 1u);
    const auto moved = rings_shown(headless_run(home, "key Tab; key Tab"));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(moved, rings_shown(headless_run(home, "key Tab"))) << "a second Tab moves the ring on";
    EXPECT_TRUE(rings_shown(headless_run(home, "key Tab; click-at 700 400")).empty());
}

// The bar answers the keyboard: Enter works each button as Space does, and
// the open account menu's rows follow the account button in Tab's order,
// each with its ring, so a player can pick someone without the mouse.
TEST(ShellWindow, TheTopBarAnswersTheKeyboard) {
    support::TempDir home;
    for (const char* name : {"Alex", "Steve"})
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", name}, window_environment(home))
                      .exit_code,
                  0);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline"}, window_environment(home)).exit_code, 0);
    struct Case {
        const char* steps;
        const char* page;
        bool menu;
    };
    const Case cases[] = {
        {"focus nav-Mods; key Return", "Mods", false},
        {"focus nav-Mods; key Enter", "Mods", false},
        {"focus account; key Return", "Home", true},
        {"focus account; key Return; key Return", "Home", false},
        // Alex, Steve and the game's own name, then "Manage accounts".
        {"focus account; key Space; key Tab; key Tab; key Tab; key Tab; key Return", "Settings", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const auto facts = headless_run(home, c.steps);
        EXPECT_EQ(text_of(facts, "shown-page"), c.page);
        EXPECT_EQ(shown(facts, "account-menu"), c.menu);
    }
    EXPECT_EQ(rings_shown(headless_run(home, "key Tab; focus account; key Return; key Tab; key Tab")),
              std::vector<std::string>{"account-pick-1-focus"});
    const auto picked = headless_run(home, "focus account; key Return; key Tab; key Tab; key Return");
    EXPECT_FALSE(shown(picked, "account-menu"));
    EXPECT_EQ(text_of(picked, "account-name"), "Steve");
    EXPECT_EQ(offline_chosen(home), "Steve");
}

}  // namespace

#include "support/build_archives.hpp"
#include "support/prepared_build.hpp"
#include "support/zip_writer.hpp"

namespace {

void write_mrpack(const fs::path& file, std::string_view name, std::string_view options) {
    const std::string index = fmt::format(R"({{"formatVersion":1,"name":"{}","files":[],"dependencies":{{"minecraft":"1.21.4"}}}})", name);
    std::ofstream(file, std::ios::binary)
        << support::write_zip({{"modrinth.index.json", index}, {"overrides/options.txt", std::string(options)}});
}

// Two .mrpack files of one name dropped at once become two instances in the
// order dropped; the last one made is selected and Home shows its notice.
TEST(ShellWindow, DroppedPacksBecomeInstancesInOrder) {
    support::TempDir home;
    write_mrpack(home / "first.mrpack", "Valley", "fov:70\n");
    write_mrpack(home / "second.mrpack", "Valley", "fov:90\n");
    auto facts = headless_run(home, "drop " + (home / "first.mrpack").string() + " " + (home / "second.mrpack").string() +
                                        "; wait-for import-notice-text Valley (2)",
                              {{"TORVANE_LAUNCHER_PAGE", "settings"}});
    EXPECT_EQ(text_of(facts, "import-notice-text"), "Made the instance Valley (2) from the shared file.");
    // The glass card is frosted, so the page under it does not show through;
    // its Close is the look's labelled button.
    EXPECT_TRUE(shown(facts, "import-notice-panel"));
    EXPECT_EQ(text_of(facts, "import-close-label"), "Close");
    EXPECT_EQ(text_of(facts, "shown-page"), "Home");
    EXPECT_TRUE(shown(facts, "side-instance-valley-2"));
    const fs::path instances = home / "game" / "instances";
    EXPECT_EQ(support::read_file(instances / "valley" / "options.txt"), "fov:70\n");
    EXPECT_EQ(support::read_file(instances / "valley-2" / "options.txt"), "fov:90\n");
    auto state = json::parse(support::read_file(home / "launcher" / "settings.json"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->find("instance")->as_string()->view(), "valley-2");
}

// A Java modpack dropped on the window opens the Mods page's modpacks listing
// and is imported there as its own button imports it, its progress card
// showing, until the port is listed.
TEST(ShellWindow, ADroppedJavaModpackOpensTheModpacksListing) {
    support::TempDir home;
    const std::string index = R"({"formatVersion":1,"name":"Cozy","files":[],)"
                              R"("dependencies":{"minecraft":"1.21.1","fabric-loader":"0.16.10"}})";
    std::ofstream(home / "cozy.mrpack", std::ios::binary) << support::write_zip({{"modrinth.index.json", index}});
    const auto facts = headless_run(home, "drop " + (home / "cozy.mrpack").string() +
                                              "; wait-for import-notice-text Java modpack; wait-for packs-title; "
                                              "wait-for pack-progress-label Done");
    EXPECT_EQ(text_of(facts, "import-notice-text"), "cozy.mrpack is a Java modpack: importing it on the Modpacks page.");
    EXPECT_EQ(text_of(facts, "shown-page"), "Mods");
    EXPECT_EQ(text_of(facts, "packs-title"), "Your modpacks");
    EXPECT_TRUE(shown(facts, "pack-progress")) << "the page's progress card";
    EXPECT_EQ(text_of(facts, "pack-progress-label"), "Done");
    EXPECT_TRUE(fs::is_directory(home / "game" / "ports")) << "the port was made";
}

// A game build dropped on the window is imported as the Versions page's own
// button imports it: "Importing…" while it runs, then the page lists it.
TEST(ShellWindow, ADroppedGameBuildIsImportedAsTheVersionsPageImportsIt) {
    support::TempDir home;
    // An imported build plays with an installed build's game files.
    support::lay_out_build(home / "launcher" / "versions", "v2026.1.0");
    std::string client("\x7f" "ELF\x02\x01\x01", 7);
    client.resize(18, '\0');
    client += std::string("\x3e\x00", 2);
    client.resize(64, '\0');
    client += "torvane-mod-api-level:0007;";
    std::ofstream(home / "client.tar.gz", std::ios::binary) << support::make_tar_gz(
        {{"torvane/", support::ArchiveEntry::Kind::Folder},
         {"torvane/torvane-client", support::ArchiveEntry::Kind::File, client, 0755}});
    const auto facts = headless_run(home, "drop " + (home / "client.tar.gz").string() +
                                              "; wait-for import-notice-text Importing…; click nav-Versions; "
                                              "wait-for section-imported Imported");
    EXPECT_EQ(text_of(facts, "import-notice-text"), "Importing…");
    EXPECT_FALSE(shown(facts, "versions-notice")) << text_of(facts, "versions-notice-text");
}

// A file manager names a dropped file by its bytes: one whose name is not
// UTF-8 is still the file dropped, and becomes its instance.
TEST(ShellWindow, ADroppedFileWhoseNameIsNotUtf8IsImportedByItsOwnName) {
    support::TempDir home;
    const std::string name = "bad\xff.mrpack";
    write_mrpack(home / name, "Valley", "fov:70\n");
    // The address as a file manager hands it over: every byte not plain percent-encoded.
    std::string url = "file://";
    for (const unsigned char c : (home / name).string())
        url += std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' ? std::string(1, static_cast<char>(c))
                                                                              : fmt::format("%{:02X}", c);
    const auto facts = headless_run(home, "drop " + url + "; wait-for import-notice-text Valley",
                                    {{"TORVANE_LAUNCHER_PAGE", "settings"}});
    EXPECT_EQ(text_of(facts, "import-notice-text"), "Made the instance Valley from the shared file.");
    EXPECT_EQ(support::read_file(home / "game" / "instances" / "valley" / "options.txt"), "fov:70\n");
}

}  // namespace

#include "pictures/pictures.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/prepared_build.hpp"

namespace {

// Who plays shows by their head in the bar, and each menu row by its own:
// here an offline name without a skin, by its default skin from the
// installed build.
TEST(ShellWindow, TheTopBarShowsPlayersByTheirHeads) {
    support::TempDir home;
    support::BuildLayout layout;
    for (const char* model : {"slim", "wide"})
        for (const char* skin : {"alex", "ari", "efe", "kai", "makena", "noor", "steve", "sunny", "zuri"})
            layout.extra[fmt::format("assets/minecraft/textures/entity/player/{}/{}.png", model, skin)] =
                support::png_bytes(64, 64);
    support::lay_out_build(home / "launcher" / "versions", "v2026.1.0", layout);
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "Alex"}, window_environment(home))
                  .exit_code,
              0);
    auto facts = headless_run(home, "wait-for account-head; click account; wait-for account-pick-head-0");
    EXPECT_TRUE(shown(facts, "account-head"));
    EXPECT_TRUE(shown(facts, "account-pick-head-0"));
}

// The account menu in each look: the glass rows show an offline name's face
// and tick who plays; a flat theme's square rows show the default head for
// a name and mark who plays with a dot, the name in the label type and the
// kind in the caption type, in the bar's family.
TEST(ShellWindow, TheAccountMenusRowsInEachLook) {
    struct Case {
        const char* settings;
        const char* steps;
        bool face;
        double mark, row;
        std::string_view family;
        double name_size, name_weight, name_line, kind_line;  // a line of -1: the face's own
    };
    const Case cases[] = {
        {R"({"appearance": "dark"})", "click account; wait-for account-pick-head-0", true, 16, 48, "Geist", 14, 500, -1, -1},
        {R"({"appearance": "light", "theme": "nord"})", "click account; wait-for account-manage; wait 1000", true, 6, 46,
         "Bricolage Grotesque", 13, 400, 20, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        support::TempDir home;
        fs::create_directories(home / "launcher" / "skins");
        std::ofstream(home / "launcher" / "settings.json") << c.settings;
        std::ofstream(home / "launcher" / "skins" / "kai_7.png", std::ios::binary) << support::png_bytes(64, 64);
        std::ofstream(home / "launcher" / "accounts.json")
            << R"({"accounts": [], "offline": ["Kai_7"], "offline_selected": "Kai_7", "looks": {"kai_7": {"skin": true}}})";
        const auto facts = headless_run(home, c.steps);
        ASSERT_TRUE(shown(facts, "account-menu"));
        EXPECT_EQ(shown(facts, "account-pick-head-0"), c.face);
        EXPECT_EQ(shown(facts, "account-pick-placeholder-0"), !c.face);
        ASSERT_NE(element(facts, "account-chosen"), nullptr);
        EXPECT_EQ(number(*element(facts, "account-chosen"), "width"), c.mark);
        EXPECT_EQ(number(*element(facts, "account-pick-0"), "height"), c.row);
        EXPECT_TRUE(shown(facts, "account-manage"));
        for (const char* line : {"account-pick-name-0", "account-pick-kind-0"}) {
            SCOPED_TRACE(line);
            ASSERT_NE(element(facts, line), nullptr);
            EXPECT_EQ(element(facts, line)->find("fontFamily")->as_string()->view(), c.family);
        }
        EXPECT_EQ(number(*element(facts, "account-pick-name-0"), "fontSize"), c.name_size);
        EXPECT_EQ(number(*element(facts, "account-pick-name-0"), "fontWeight"), c.name_weight);
        EXPECT_EQ(number(*element(facts, "account-pick-kind-0"), "fontSize"), 12);
        EXPECT_EQ(number(*element(facts, "account-pick-kind-0"), "fontWeight"), 400);
        if (c.name_line > 0) {
            EXPECT_EQ(number(*element(facts, "account-pick-name-0"), "height"), c.name_line);
            EXPECT_EQ(number(*element(facts, "account-pick-kind-0"), "height"), c.kind_line);
        }
    }
}

// A text that names no family of its own is drawn in the root's family,
// Bricolage Grotesque: a flat theme's page subtitle, whose type style names
// none; the glass look's subtitle keeps the family it names, Geist.
TEST(ShellWindow, TextsThatNameNoFamilyTakeTheRootsFamily) {
    struct Case {
        const char* settings;
        std::string_view family;
    };
    for (const auto& c : {Case{R"({"appearance": "dark", "theme": "nord"})", "Bricolage Grotesque"},
                          Case{R"({"appearance": "light", "theme": "nord"})", "Bricolage Grotesque"},
                          Case{R"({"appearance": "dark"})", "Geist"}}) {
        SCOPED_TRACE(c.settings);
        support::TempDir home;
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << c.settings;
        const auto facts = headless_run(home, "wait-for versions-subtitle", {{"TORVANE_LAUNCHER_PAGE", "versions"}});
        const auto* subtitle = element(facts, "versions-subtitle");
        ASSERT_TRUE(subtitle);
        EXPECT_EQ(subtitle->find("fontFamily")->as_string()->view(), c.family);
    }
}

// A flat theme shows a face for a Microsoft account only: an offline name
// that plays shows the player icon in its 28 px avatar box, and the menu's
// offline and game-name rows the default head (neither the name's own face
// nor a default skin of the build's), in a dark and a light palette.
// "Manage accounts" takes the hover fill and the hover text colour; a row
// under the pointer shows its hover fill on the menu's sunken fill.
TEST(ShellWindow, TheFlatTopBarShowsTheDefaultHeadForEveryoneButAMicrosoftAccount) {
    for (const auto shade : {shared_enums::Appearance::Dark, shared_enums::Appearance::Light}) {
        const bool dark = shade == shared_enums::Appearance::Dark;
        const char* settings = dark ? R"({"appearance": "dark", "theme": "nord"})" : R"({"appearance": "light", "theme": "nord"})";
        SCOPED_TRACE(settings);
        support::TempDir home;
        // Every default skin's face green, the name's own red: any face drawn shows.
        const auto skin = [](bool own) {
            const auto green = [](std::uint32_t x, std::uint32_t) { return x < 32 ? 0x00FF00FFu : 0u; };
            const auto red = [](std::uint32_t x, std::uint32_t) { return x < 32 ? 0xFF0000FFu : 0u; };
            return support::png_bytes(64, 64, own ? +red : +green);
        };
        support::BuildLayout layout;
        for (const char* model : {"slim", "wide"})
            for (const char* name : {"alex", "ari", "efe", "kai", "makena", "noor", "steve", "sunny", "zuri"})
                layout.extra[fmt::format("assets/minecraft/textures/entity/player/{}/{}.png", model, name)] = skin(false);
        support::lay_out_build(home / "launcher" / "versions", "v2026.1.0", layout);
        fs::create_directories(home / "launcher" / "skins");
        std::ofstream(home / "launcher" / "settings.json") << settings;
        std::ofstream(home / "launcher" / "skins" / "kai_7.png", std::ios::binary) << skin(true);
        std::ofstream(home / "launcher" / "accounts.json")
            << R"({"accounts": [], "offline": ["Kai_7"], "offline_selected": "Kai_7", "looks": {"kai_7": {"skin": true}}})";
        // Time for the heads' jobs to answer before the grab.
        const auto facts = headless_run(home, "wait 800; click account; wait-for account-pick-1; wait 800");
        auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        ASSERT_TRUE(grab) << grab.error().message();
        const auto face_at = [&](const json::Value& e) {
            const auto x = static_cast<std::size_t>(number(e, "x") + number(e, "width") / 2);
            const auto y = static_cast<std::size_t>(number(e, "y") + number(e, "height") / 2);
            const auto* p = &grab->rgba[(y * grab->width + x) * 4];
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        const auto* avatar = element(facts, "account-avatar");
        ASSERT_TRUE(avatar);
        EXPECT_EQ(number(*avatar, "width"), 28);
        EXPECT_FALSE(shown(facts, "account-head"));
        ASSERT_TRUE(shown(facts, "account-avatar-icon"));
        EXPECT_EQ(number(*element(facts, "account-avatar-icon"), "width"), 16);
        std::array<int, 3> first_face{};
        for (int row : {0, 1}) {
            SCOPED_TRACE(row);
            const auto head = fmt::format("account-pick-head-{}", row), icon = fmt::format("account-pick-placeholder-{}", row);
            ASSERT_TRUE(shown(facts, head));
            EXPECT_FALSE(shown(facts, icon));
            EXPECT_EQ(number(*element(facts, head), "width"), 24);
            const auto centre = face_at(*element(facts, head));
            EXPECT_NE(centre, (std::array<int, 3>{0, 255, 0})) << "a default skin's face";
            EXPECT_NE(centre, (std::array<int, 3>{255, 0, 0})) << "the name's own face";
            if (row == 0) first_face = centre;
            else EXPECT_EQ(centre, first_face) << "one default head for every row";
        }

        settings::Settings chosen;
        chosen.appearance = shade;
        chosen.theme = "nord";
        const auto palette = appearance::compute_palette(chosen, appearance::WindowAppearance::Dark, std::nullopt);
        const auto text_hex = fmt::format("#{:06x}", colour::rgb_from_hsla(palette.text) & 0xffffff);
        const auto* rest = element(facts, "account-manage-label");
        ASSERT_TRUE(rest);
        EXPECT_EQ(rest->find("fontFamily")->as_string()->view(), "Bricolage Grotesque") << "the root's family";
        EXPECT_NE(rest->find("textColour")->as_string()->view(), text_hex) << "the text changes under the pointer";
        EXPECT_FALSE(shown(facts, "account-manage-hover"));
        const auto hovered = headless_run(home, "click account; wait-for account-manage; hover account-manage; wait 300");
        ASSERT_TRUE(shown(hovered, "account-manage-hover"));
        expect_fill(hovered, "account-manage-hover", palette.hover);
        EXPECT_EQ(element(hovered, "account-manage-label")->find("textColour")->as_string()->view(), text_hex);
        expect_fill(hovered, "account-menu-fill", palette.surface_sunken);
        ASSERT_NE(colour::rgb_from_hsla(palette.surface_sunken), colour::rgb_from_hsla(palette.hover))
            << "the palette itself leaves a hover unseen";
        const auto row = headless_run(home, "click account; wait-for account-pick-0; hover account-pick-0; wait 300");
        ASSERT_TRUE(shown(row, "account-pick-hover-0"));
        expect_fill(row, "account-pick-hover-0", palette.hover);
    }
}

// A Microsoft account that plays shows its own face, made from the skin the
// textures service (a fake here) holds: in the bar at 26 px and on its menu
// row at 30 px, the face's left half red and its right half blue.
TEST(ShellWindow, TheTopBarShowsAMicrosoftAccountsFaceFromItsSkin) {
    support::TempDir home;
    support::FakeHttp textures;
    textures.route("GET", "/texture/face", support::Reply{.body = support::png_bytes(64, 64, [](std::uint32_t x, std::uint32_t y) {
        if (x >= 32) return 0x00000000u;  // no hat
        if (x >= 8 && x < 16 && y >= 8 && y < 16) return x < 12 ? 0xFF0000FFu : 0x0000FFFFu;
        return 0x808080FFu;
    })});
    const auto overrides =
        support::write_endpoint_overrides(home.path(), {{"http://textures.minecraft.net/", textures.url("/")}});
    const std::string uuid = "0123456789abcdef0123456789abcdef";
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "accounts.json")
        << R"({"accounts": [{"uuid": ")" << uuid
        << R"(", "name": "Alex", "skin": ["http://textures.minecraft.net/texture/face", "classic"]}], "selected": ")" << uuid
        << R"("})";
    const auto facts = headless_run(home, "wait-for account-head; click account; wait-for account-pick-head-0; wait 300",
                                    {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
    EXPECT_GE(textures.count("/texture/face"), 1U);
    ASSERT_TRUE(shown(facts, "account-head"));
    ASSERT_TRUE(shown(facts, "account-pick-head-0"));
    EXPECT_FALSE(shown(facts, "account-pick-placeholder-0"));
    auto grab = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
    ASSERT_TRUE(grab) << grab.error().message();
    // The colour in the middle of the face's pixel (column, row), a box of `size` px at the element.
    const auto colour = [&](std::string_view id, double size, int column, int row) {
        const auto* e = element(facts, id);
        const double block = size / 8;
        const auto x = static_cast<std::size_t>(number(*e, "x") + (column + 0.5) * block);
        const auto y = static_cast<std::size_t>(number(*e, "y") + (row + 0.5) * block);
        const auto* p = &grab->rgba[(y * grab->width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> red = {255, 0, 0}, blue = {0, 0, 255};
    for (const auto& [id, size] : {std::pair<std::string_view, double>{"account-head", 26}, {"account-pick-head-0", 30}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(number(*element(facts, id), "width"), size);
        EXPECT_EQ(colour(id, size, 1, 3), red);
        EXPECT_EQ(colour(id, size, 6, 3), blue);
    }
}

}  // namespace

namespace {

// Ctrl+K opens and closes the command palette in the glass look; Ctrl+Shift+K
// and the flat look leave it closed.
TEST(ShellWindow, CtrlKTogglesThePaletteInTheGlassLookOnly) {
    support::TempDir home;
    EXPECT_EQ(text_of(headless_run(home, "key Ctrl+K"), "command-palette-state"), "open");
    EXPECT_EQ(text_of(headless_run(home, "key Ctrl+K; key Ctrl+K"), "command-palette-state"), "closed");
    EXPECT_EQ(text_of(headless_run(home, "key Ctrl+Shift+K"), "command-palette-state"), "closed");
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    EXPECT_EQ(text_of(headless_run(home, "key Ctrl+K"), "command-palette-state"), "closed");
}

}  // namespace

#include "support/registry_fixture/registry_fixture.hpp"

namespace {

namespace rf = registry_fixture;

std::size_t shown_starting(const json::Value& facts, std::string_view prefix) {
    std::size_t count = 0;
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view().starts_with(prefix) && *e.find("visible")->as_bool()) ++count;
    return count;
}

// How many rows a list holds, drawn or not.
std::size_t count_of(const json::Value& facts, std::string_view id) {
    const auto* list = element(facts, id);
    if (!list || !list->find("count")) {
        ADD_FAILURE() << "no list " << id;
        return 0;
    }
    return static_cast<std::size_t>(number(*list, "count"));
}

// The flat Mods page over a local registry index: a full page of 20 offers
// "More", which keeps those rows and adds the rest; a result's Install puts
// the mod in the game's folder, where `mods list` finds it. Only the rows in
// view are drawn, so the last one is scrolled in before it is clicked.
TEST(ShellWindow, TheFlatModsPageSearchesPagesAndInstalls) {
    support::TempDir home;
    auto index = rf::index({});
    for (int i = 0; i < 24; ++i) index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
    const auto file = home / "ore-1.0.tvmod";
    rf::write_zip(file, {{"torvane-mod.toml",
                          "id = \"ore\"\nname = \"ore\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n",
                          true}});
    rf::publish_client_mod(index, home.path(), "ore", "1.0", file);
    rf::write_file(home / "index.json", rf::index_text(index));
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const std::map<std::string, std::string> extra = {{"TORVANE_MOD_INDEX", (home / "index.json").string()},
                                                      {"TORVANE_LAUNCHER_PAGE", "mods"}};

    const auto first = headless_run(home, "wait-for mods-more; grab " + (home / "first.png").string(), extra);
    EXPECT_EQ(count_of(first, "mods-results"), 20u);
    EXPECT_LT(shown_starting(first, "mods-result-"), 20u) << "rows out of view have no delegate";
    EXPECT_GT(shown_starting(first, "mods-result-"), 0u);
    EXPECT_TRUE(shown(first, "mods-source"));
    EXPECT_TRUE(shown(first, "mods-sort"));
    EXPECT_FALSE(shown(first, "mods-everything")) << "the registry's sort row takes its place";
    EXPECT_EQ(text_of(first, "mods-target"), "Installs into Torvane.");

    const auto all = headless_run(home,
                                  "wait-for mods-more; reveal mods-more; click mods-more; wait-gone mods-more; "
                                  "reveal mods-install-ore; click mods-install-ore; "
                                  "wait-for mods-notice-text Installed",
                                  extra);
    EXPECT_EQ(count_of(all, "mods-results"), 25u);
    EXPECT_EQ(text_of(all, "mods-notice-text"),
              "Installed Name ore 1.0 into torvane-mods and turned it on, checksum checked (Options > Mods in the "
              "game).");
    const auto listed = window_test::run_program(support::launcher_path(), {"--json", "mods", "list"},
                                                 window_environment(home));
    EXPECT_NE(listed.out.find("\"ore\""), std::string::npos) << listed.out;
}

// The filters panel narrows the registry's rows to a picked category and
// shows the pick as a chip; a row opens its project's page with the text the
// registry gives, its versions on their tab, and Back shows the rows again.
TEST(ShellWindow, TheFlatModsPageFiltersAndOpensAProject) {
    support::TempDir home;
    auto index = rf::index({});
    for (int i = 0; i < 3; ++i) index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
    const auto file = home / "ore-1.0.tvmod";
    rf::write_zip(file, {{"torvane-mod.toml",
                          "id = \"ore\"\nname = \"ore\"\nversion = \"1.0\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n",
                          true}});
    rf::publish_client_mod(index, home.path(), "ore", "1.0", file);
    auto& ore = index.projects.back();
    ore.categories = {"worldgen"};
    ore.authors = {"Ann"};
    ore.downloads = 1234567;
    ore.description = "Digs deep.";
    rf::write_file(home / "index.json", rf::index_text(index));
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    std::ofstream(home / "ratings.json") << R"({"projects": {"ore": {"count": 12345, "average": 4.5}}})";
    const std::map<std::string, std::string> extra = {{"TORVANE_MOD_INDEX", (home / "index.json").string()},
                                                      {"TORVANE_MOD_RATINGS", (home / "ratings.json").string()},
                                                      {"TORVANE_LAUNCHER_PAGE", "mods"}};

    fs::create_directories(TEST_SHOTS_DIR);
    const auto filtered = headless_run(home,
                                       "wait-for mods-result-ore; click mods-filters; wait-for mods-cat-worldgen; grab " +
                                           (fs::path(TEST_SHOTS_DIR) / "mods-filters-nord-dark.png").string() +
                                           "; click mods-cat-worldgen; wait-gone mods-result-stone00; click mods-filters; "
                                           "wait-for mods-picked-cat-worldgen",
                                       extra);
    EXPECT_EQ(shown_starting(filtered, "mods-result-"), 1u);
    EXPECT_EQ(text_of(filtered, "mods-filters-label"), "Filters (1)");
    EXPECT_EQ(text_of(filtered, "mods-picked-cat-worldgen-label"), "World generation");
    EXPECT_TRUE(shown(filtered, "mods-picked-cat-worldgen-icon")) << "its close icon after the label";
    EXPECT_FALSE(shown(filtered, "mods-cat-worldgen")) << "the closed panel shows only the chips";

    // The row's own author shows at once; the body only once the details came.
    const std::string open = "wait-for mods-result-ore; reveal mods-open-ore; click mods-open-ore; wait-for mods-project-body";
    // Kept beside the build tree with the other grabs.
    const auto page = headless_run(home, open + "; wait-for mods-page-rating-text 4.5; grab " +
                                             (fs::path(TEST_SHOTS_DIR) / "mods-project-nord-dark.png").string(),
                                   extra);
    EXPECT_EQ(shown_starting(page, "mods-result-"), 0u) << "the page stands in place of the rows";
    EXPECT_EQ(text_of(page, "mods-project-title"), "Name ore");
    EXPECT_EQ(text_of(page, "mods-project-author"), "by Ann \u00B7 a project");
    EXPECT_TRUE(text_of(page, "mods-project-stats").starts_with("1,234,567 downloads \u00B7 ")) << text_of(page, "mods-project-stats");
    EXPECT_TRUE(shown(page, "mods-project-body"));
    EXPECT_TRUE(shown(page, "mods-page-install"));
    EXPECT_FALSE(shown(page, "mods-tab-Gallery")) << "no pictures, no gallery tab";
    EXPECT_EQ(text_of(page, "mods-page-rating-text"), "4.5 (12.3k)");
    EXPECT_TRUE(shown(page, "mods-rate"));

    // Its rating button opens the registry's sign-in through the desktop's opener.
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    auto opening = extra;
    opening.insert({{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", opener.variable()}});
    headless_run(home, open + "; click mods-rate", opening);
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(),
              (std::vector<std::vector<std::string>>{{"https://torvane.net/api/mods/auth/login?back=/mods/ore"}}));

    const auto versions =
        headless_run(home, open + "; reveal mods-tab-Versions; click mods-tab-Versions; wait-for mods-version-row-0", extra);
    EXPECT_EQ(shown_starting(versions, "mods-version-row-"), 1u);
    EXPECT_FALSE(shown(versions, "mods-project-body"));

    // Tall enough for all four rows, which name their author, downloads, source and license.
    const auto back = headless_run(home, "resize 1280 1400; " + open + "; click mods-back; wait-for mods-rating-text-ore 4.5", extra);
    EXPECT_EQ(shown_starting(back, "mods-result-"), 4u);
    EXPECT_EQ(text_of(back, "mods-rating-text-ore"), "4.5 (12.3k)");
    EXPECT_EQ(text_of(back, "mods-rating-text-stone00"), "No ratings yet");
    EXPECT_FALSE(shown(back, "mods-project-title"));

    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "light", "theme": "nord"})";
    headless_run(home, "wait-for mods-rating-text-ore 4.5; grab " +
                           (fs::path(TEST_SHOTS_DIR) / "mods-ratings-nord-light.png").string(),
                 extra);
}

}  // namespace

#include "support/build_archives.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"

namespace {

// A repository link goes to the trust prompt, which names the exact commit;
// trusting it installs the repository's one native mod into the game's folder
// and says so in the card.
TEST(ShellWindow, TheFlatModsPageInstallsANativeModFromGithub) {
    support::TempDir home;
    const std::string commit = "89abcdef0123456789abcdef0123456789abcdef";
    support::FakeHttp http;
    http.route("GET", "/api/repos/o/r", support::Reply{.body = R"({"default_branch":"main"})"});
    http.route("GET", "/api/repos/o/r/commits/main", support::Reply{.body = R"({"sha":")" + commit + R"("})"});
    http.route("GET", "/archive/o/r/tar.gz/" + commit,
               support::Reply{.body = support::make_tar_gz({
                                  {"r-main/", support::ArchiveEntry::Kind::Folder},
                                  {"r-main/torvane-mixin.toml", support::ArchiveEntry::Kind::File,
                                   "[mod]\nid = \"a\"\nversion = \"1.0\"\n\n[compatibility]\ntorvane_revision = "
                                   "\"0123456789abcdef0123456789abcdef01234567\"\n"},
                                  {"r-main/src/lib.rs", support::ArchiveEntry::Kind::File, "// a"},
                              })});
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://api.github.com/", http.url("/api/")},
                                                                           {"https://github.com/", http.url("/web/")},
                                                                           {"https://codeload.github.com/", http.url("/archive/")}});
    rf::write_file(home / "index.json", rf::index_text(rf::index({})));
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "light", "theme": "nord"})";
    const std::map<std::string, std::string> extra = {{"TORVANE_MOD_INDEX", (home / "index.json").string()},
                                                      {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                                                      {"TORVANE_LAUNCHER_PAGE", "mods"}};

    const auto prompt = headless_run(home,
                                     "wait-for github-link; click github-link; type https://github.com/o/r; "
                                     "key Return; wait-for github-trust; grab " +
                                         (fs::path(TEST_SHOTS_DIR) / "mods-github-prompt-nord-light.png").string(),
                                     extra);
    EXPECT_EQ(text_of(prompt, "github-what"), "The source at commit " + commit + ".");
    EXPECT_EQ(text_of(prompt, "github-tree"), "https://github.com/o/r/tree/" + commit);
    EXPECT_FALSE(fs::exists(home / "game" / "torvane-native-mods" / "a.tvnmod")) << "nothing goes in before the trust";

    // Tall enough for the trust prompt's buttons below the page's sort and filters bar.
    const auto done = headless_run(home,
                                   "resize 1280 900; wait-for github-link; click github-link; type https://github.com/o/r; "
                                   "click github-add; wait-for github-trust; click github-trust; "
                                   "wait-for github-notice-text Installed",
                                   extra);
    EXPECT_EQ(text_of(done, "github-notice-text"),
              "Installed a 1.0 from GitHub (o/r @ 89abcde). Build it on the Mods page.");
    EXPECT_FALSE(shown(done, "github-prompt"));
    EXPECT_TRUE(fs::exists(home / "game" / "torvane-native-mods" / "a.tvnmod"));
}

// A project's gallery tab draws its picture, fetched from the image host
// (here a local one standing in for Modrinth's) into the picture cache.
TEST(ShellWindow, TheFlatProjectPageDrawsItsGalleryPicture) {
    support::TempDir home;
    support::FakeHttp images;
    images.route("GET", "/img/shot.png", support::Reply{.body = support::png_bytes(64, 36)});
    const auto overrides = support::write_endpoint_overrides(home.path(), {{"https://cdn.modrinth.com/", images.url("/img/")}});
    auto index = rf::index({});
    index.projects.push_back(rf::project("ore", "mod"));
    index.projects.back().screenshots = {"https://cdn.modrinth.com/shot.png"};
    rf::write_file(home / "index.json", rf::index_text(index));
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const std::map<std::string, std::string> extra = {{"TORVANE_MOD_INDEX", (home / "index.json").string()},
                                                      {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                                                      {"TORVANE_LAUNCHER_PAGE", "mods"}};
    fs::create_directories(TEST_SHOTS_DIR);
    const auto page = headless_run(home,
                                   "wait-for mods-result-ore; click mods-open-ore; wait-for mods-tab-Gallery; "
                                   "reveal mods-tab-Gallery; click mods-tab-Gallery; wait-for mods-shot-picture; grab " +
                                       (fs::path(TEST_SHOTS_DIR) / "mods-gallery-nord-dark.png").string(),
                                   extra);
    EXPECT_TRUE(shown(page, "mods-shot-picture"));
    EXPECT_FALSE(shown(page, "mods-shot-error"));
    std::size_t fetched = 0;
    for (const auto& request : images.requests()) fetched += request.path == "/img/shot.png";
    EXPECT_EQ(fetched, 1u);
}

// A registry native mod's Install first shows the notice that native mods
// aren't sandboxed, with nothing installing; its Install remembers the notice
// in settings.json and starts the install.
TEST(ShellWindow, TheFlatModsPageAsksBeforeTheFirstNativeMod) {
    support::TempDir home;
    auto index = rf::index({});
    index.projects.push_back(rf::project("engine", "native-mod"));
    rf::write_file(home / "index.json", rf::index_text(index));
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const std::map<std::string, std::string> extra = {{"TORVANE_MOD_INDEX", (home / "index.json").string()},
                                                      {"TORVANE_LAUNCHER_PAGE", "mods"}};
    const auto noticed = [&] {
        const auto saved = json::parse(support::read_file(home / "launcher" / "settings.json"));
        const auto* flag = saved ? saved->find("native_mods_noticed") : nullptr;
        return flag && flag->as_bool() && *flag->as_bool();
    };

    const auto asked = headless_run(home,
                                    "wait-for mods-install-engine; reveal mods-install-engine; click mods-install-engine; wait-for native-notice; "
                                    "grab " + (fs::path(TEST_SHOTS_DIR) / "mods-native-notice-nord-dark.png").string(),
                                    extra);
    EXPECT_TRUE(text_of(asked, "native-notice-text").starts_with("Native mods aren't sandboxed: they run with full"));
    EXPECT_FALSE(shown(asked, "mods-install-line")) << "nothing installs before the player's word";
    EXPECT_FALSE(noticed());

    const auto confirmed = headless_run(home,
                                        "wait-for mods-install-engine; reveal mods-install-engine; click mods-install-engine; "
                                        "wait-for native-notice; reveal native-notice-install; click native-notice-install; "
                                        "wait-gone native-notice; wait-for mods-install-line",
                                        extra);
    EXPECT_TRUE(shown(confirmed, "mods-install-line"));
    EXPECT_TRUE(noticed());
}

}  // namespace

namespace {

// A flat Servers row is the kit's setting card, in nord dark and light: the
// server's name as its 16 px title at 500 over the detail line, and Open in
// the card's trailing place, inside its right end and level with its middle.
// The list opens with its 1 px rule right over the first card; Open, Create a
// server and Add a server folder are the kit's themed buttons (34 px, with
// their hover wash).
TEST(ShellWindow, TheFlatServersRowsAreTheKitsSettingCards) {
    for (const std::string_view settings : {R"({"appearance": "dark", "theme": "nord"})",
                                            R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        support::TempDir home;
        list_server(home, settings);
        fs::create_directories(home / "srv" / "two");
        std::ofstream(home / "launcher" / "servers.json") << R"([{"name": "One", "dir": ")" << (home / "srv" / "one").string()
                                                          << R"("}, {"name": "Two", "dir": ")" << (home / "srv" / "two").string()
                                                          << R"("}])";
        const auto facts = headless_run(home, "wait-for server-open-One; wait 200", servers_page(home, settings));
        const auto* card = element(facts, "server-row-0");
        const auto* title = element(facts, "server-row-0-title");
        const auto* open = element(facts, "server-open-One");
        ASSERT_TRUE(card && title && open);
        EXPECT_EQ(text_of(facts, "server-row-0-title"), "One");
        EXPECT_EQ(number(*title, "fontSize"), 16);
        EXPECT_EQ(number(*title, "fontWeight"), 500);
        EXPECT_EQ(text_of(facts, "server-row-0-description"), "Stopped \u00B7 ~/srv/one");
        EXPECT_GE(number(*card, "height"), 64);
        const double card_right = number(*card, "x") + number(*card, "width");
        const double open_right = number(*open, "x") + number(*open, "width");
        EXPECT_LT(open_right, card_right) << "inside the card's padding";
        EXPECT_GT(open_right, card_right - 40);
        EXPECT_NEAR(number(*open, "y") + number(*open, "height") / 2, number(*card, "y") + number(*card, "height") / 2, 1);
        EXPECT_EQ(text_of(facts, "server-row-1-title"), "Two");
        const auto* rule = element(facts, "servers-list-rule");
        ASSERT_TRUE(rule);
        EXPECT_EQ(number(*rule, "height"), 1);
        EXPECT_EQ(number(*rule, "width"), number(*card, "width"));
        EXPECT_EQ(number(*card, "y"), number(*rule, "y") + 1) << "the rule right over the first card";
        for (const auto& [id, label] : {std::pair{"server-open-One", "Open"}, std::pair{"server-create", "Create a server"},
                                        std::pair{"server-add", "Add a server folder…"}}) {
            SCOPED_TRACE(id);
            const auto* button = element(facts, id);
            ASSERT_TRUE(button);
            EXPECT_EQ(text_of(facts, std::string(id) + "-label"), label);
            EXPECT_EQ(number(*button, "height"), 34);
            EXPECT_TRUE(element(facts, std::string(id) + "-wash")) << "the kit's themed button";
        }
    }
}

// The flat Servers page: no servers says how to make one; a listed server's
// row names its state and folder, its Open (or its side list row) shows its
// page, and "All servers" goes back to the list.
TEST(ShellWindow, TheFlatServersPageListsAndOpensServers) {
    support::TempDir home;
    const auto extra = servers_page(home, R"({"appearance": "light", "theme": "nord"})");
    const auto empty = headless_run(home, "wait-for servers-empty", extra);
    EXPECT_EQ(text_of(empty, "servers-empty"),
              "No server yet. Create one: it takes a few seconds, and with the defaults (tick the EULA, press Create) "
              "you get a friends-only survival world.");

    // The only server listed opens at the first showing; "All servers" goes back to the list.
    fs::create_directories(home / "srv" / "one");
    std::ofstream(home / "launcher" / "servers.json")
        << R"([{"name": "One", "dir": ")" << (home / "srv" / "one").string() << R"("}])";
    const auto only = headless_run(home, "wait-for server-name One", extra);
    EXPECT_FALSE(shown(only, "server-open-One"));
    const auto back = headless_run(home, "wait-for servers-back; click servers-back; wait-for server-open-One", extra);
    EXPECT_FALSE(shown(back, "server-name"));
    EXPECT_EQ(text_of(back, "server-row-0-description"), "Stopped \u00B7 ~/srv/one");

    fs::create_directories(home / "srv" / "two");
    std::ofstream(home / "launcher" / "servers.json") << R"([{"name": "One", "dir": ")" << (home / "srv" / "one").string()
                                                      << R"("}, {"name": "Two", "dir": ")" << (home / "srv" / "two").string()
                                                      << R"("}])";
    const auto listed = headless_run(home, "wait-for server-open-One", extra);
    EXPECT_FALSE(shown(listed, "servers-empty"));
    EXPECT_EQ(text_of(listed, "server-row-0-description"), "Stopped \u00B7 ~/srv/one");

    struct Case {
        std::string steps;
        bool open;
    };
    const Case cases[] = {
        {"click server-open-One; wait-for server-name One", true},
        {"click side-server-" + (home / "srv" / "one").string() + "; wait-for server-name One", true},
        {"click server-open-One; wait-for servers-back; click servers-back; wait-for server-open-One", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const auto facts = headless_run(home, c.steps, extra);
        EXPECT_EQ(shown(facts, "server-name"), c.open);
        EXPECT_EQ(shown(facts, "server-open-One"), !c.open);
        EXPECT_EQ(shown(facts, "server-start"), c.open);
    }
}

// The partner's banner on the server list: its hide pill only once it was
// offered for three minutes; hiding it is saved, so it stays gone.
TEST(ShellWindow, TheFlatServersPartnerBannerHidesForGood) {
    support::TempDir home;
    const auto extra = servers_page(home, R"({"appearance": "light", "theme": "nord", "partner_seen_secs": 170})");
    fs::create_directories(TEST_SHOTS_DIR);
    const auto fresh = headless_run(
        home, "wait-for partner-servers; grab " + (fs::path(TEST_SHOTS_DIR) / "servers-partner-nord-light.png").string(),
        extra);
    EXPECT_TRUE(shown(fresh, "partner-servers"));
    EXPECT_FALSE(shown(fresh, "partner-servers-hide"));

    std::ofstream(home / "launcher" / "settings.json")
        << R"({"appearance": "light", "theme": "nord", "partner_seen_secs": 180})";
    const auto hidden =
        headless_run(home, "wait-for partner-servers-hide; click partner-servers-hide; wait-gone partner-servers", extra);
    EXPECT_FALSE(shown(hidden, "partner-servers"));
    const auto saved = json::parse(support::read_file(home / "launcher" / "settings.json"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved->find("partner_hidden")->as_bool());
    EXPECT_FALSE(shown(headless_run(home, "wait-for servers-empty", extra), "partner-servers")) << "gone in the next run";
}

// The glass Servers page's partner panel and the side list's card, offered
// for 170 s: one tick of the shown seconds writes 180 and brings the hide
// pill, which hides both cards for good.
TEST(ShellWindow, TheGlassPartnerCardsHideForGoodAfterThreeMinutes) {
    support::TempDir home;
    const auto extra = servers_page(home, R"({"appearance": "dark", "partner_seen_secs": 170})");
    const auto saved = [&] {
        auto value = json::parse(support::read_file(home / "launcher" / "settings.json"));
        return value ? std::move(*value) : json::Value(json::Object{});
    };
    const auto offered = headless_run(home, "wait-for partner-servers; wait-for partner-side", extra);
    EXPECT_FALSE(shown(offered, "partner-servers-hide"));
    EXPECT_FALSE(shown(offered, "partner-hide"));

    const auto hidden = headless_run(home,
                                     "wait-for partner-servers-hide; click partner-servers-hide; "
                                     "wait-gone partner-servers; wait-gone partner-side",
                                     extra);
    EXPECT_FALSE(shown(hidden, "partner-servers"));
    EXPECT_FALSE(shown(hidden, "partner-side"));
    const auto after = saved();
    ASSERT_NE(after.find("partner_seen_secs"), nullptr);
    EXPECT_EQ(*after.find("partner_seen_secs")->as_u64(), 180u);
    EXPECT_TRUE(*after.find("partner_hidden")->as_bool());
    const auto again = headless_run(home, "wait 300", extra);
    EXPECT_FALSE(shown(again, "partner-servers")) << "gone in the next run";
    EXPECT_FALSE(shown(again, "partner-side"));
}

double bottom_of(const json::Value& e) { return number(e, "y") + number(e, "height"); }

// While the pointer is over a partner card its "PARTNER" label takes the
// look's text colour, its body rises 2 px and the side card's button turns
// sky; the servers page's banner rises the same, in both looks.
TEST(ShellWindow, APartnerCardUnderThePointerLightsItsLabelAndRises) {
    const auto near_hex = [](const json::Value& e, const char* field, colour::Colour want) {
        const auto got = std::stoul(std::string(e.find(field)->as_string()->view()).substr(1), nullptr, 16);
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((want >> shift) & 0xff), 1) << field;
    };
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "glass");
        settings::Settings s;
        s.appearance = flat ? shared_enums::Appearance::Light : shared_enums::Appearance::Dark;
        if (flat) s.theme = "nord";
        const auto palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
        support::TempDir home;
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"},
                                           window_environment(home))
                      .exit_code,
                  0);
        write_settings(home, flat ? R"({"appearance": "light", "theme": "nord"})" : R"({"appearance": "dark"})");
        const std::string tall = "resize 1180 1100; wait 300; wait-for partner-side-tall; ";
        const auto rest = headless_run(home, tall + "wait 200");
        const auto hovered = headless_run(home, tall + "hover partner-side-button; wait 300");
        for (const auto* facts : {&rest, &hovered}) {
            const bool over = facts == &hovered;
            const auto* label = element(*facts, "partner-side-label");
            const auto* button = element(*facts, "partner-side-button");
            ASSERT_TRUE(label && button);
            near_hex(*label, "textColour", colour::rgb_from_hsla(over ? palette.text : palette.text_muted));
            EXPECT_EQ(button->find("fill")->as_string()->view(), over ? "#8fe3fd" : "#5dd4fb");
        }
        EXPECT_EQ(number(*element(hovered, "partner-side-tall"), "y"), number(*element(rest, "partner-side-tall"), "y") - 2);

        const auto extra = servers_page(home, flat ? R"({"appearance": "light", "theme": "nord"})" : R"({"appearance": "dark"})");
        const auto banner_rest = headless_run(home, "wait-for partner-banner-name; wait 200", extra);
        const auto banner_over = headless_run(home, "wait-for partner-banner-name; hover partner-servers; wait 300", extra);
        ASSERT_TRUE(element(banner_rest, "partner-banner-name") && element(banner_over, "partner-banner-name"));
        EXPECT_EQ(number(*element(banner_over, "partner-banner-name"), "y"),
                  number(*element(banner_rest, "partner-banner-name"), "y") - 2);
    }
}

// The side list's partner card stands between the instance rows and the
// links, compact while the room left beside the rows is under 410 (glass: as
// laid out, and at least the tall card's own height): two entries make that
// below about 838 px in the glass look and 720 in a flat theme's. It never
// covers a row nor the links, and a low window keeps it, compact, with the
// rows scrolling beside it, unless a glass window is too low to leave one row
// beside it; none on the flat Servers page (its banner is there); its pill
// after three minutes, which hides it for good.
TEST(ShellWindow, TheSidePartnerCardLeavesTheListRoom) {
    struct Case {
        const char* name;
        const char* settings;
        std::string steps;
        bool card, compact, pill;
    };
    const Case cases[] = {
        {"flat at 1180x760", R"({"appearance": "light", "theme": "nord"})", "wait-for partner-side", true, false, false},
        {"flat, just too low", R"({"appearance": "dark", "theme": "nord"})",
         "resize 1180 710; wait 300; wait-for partner-side", true, true, false},
        {"flat, just tall enough", R"({"appearance": "dark", "theme": "nord"})",
         "resize 1180 730; wait 300; wait-for partner-side", true, false, false},
        {"glass, offered three minutes", R"({"appearance": "dark", "partner_seen_secs": 180})",
         "wait-for partner-side", true, true, true},
        {"glass, just too low", R"({"appearance": "light"})", "resize 1180 820; wait 300; wait-for partner-side", true,
         true, false},
        {"glass, just tall enough", R"({"appearance": "light"})", "resize 1180 850; wait 300; wait-for partner-side", true,
         false, false},
        {"glass, a taller window", R"({"appearance": "dark"})", "resize 1180 900; wait 300; wait-for partner-side", true,
         false, false},
        {"flat Servers page", R"({"appearance": "dark", "theme": "nord"})", "click nav-Servers; wait-for partner-servers",
         false, false, false},
        {"too low for even the compact card", R"({"appearance": "dark"})", "resize 1000 420; wait 300", false, false,
         false},
        {"hidden", R"({"appearance": "dark", "partner_hidden": true})", "wait 200", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir home;
        ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", "Survival"},
                                           window_environment(home))
                      .exit_code,
                  0);
        std::ofstream(home / "launcher" / "settings.json") << c.settings;
        const auto facts = headless_run(home, c.steps);
        EXPECT_EQ(shown(facts, "partner-side"), c.card);
        EXPECT_EQ(shown(facts, "partner-hide"), c.pill);
        if (!c.card) continue;
        EXPECT_EQ(shown(facts, "partner-side-compact"), c.compact);
        EXPECT_EQ(shown(facts, "partner-side-tall"), !c.compact);
        const auto* card = element(facts, "partner-side");
        const auto* row = element(facts, "side-instance-survival");
        const auto* list = element(facts, "side-list");
        const auto* version = element(facts, "launcher-version");
        ASSERT_TRUE(card && row && list && version);
        EXPECT_LE(bottom_of(*row), bottom_of(*list)) << "the last row is not clipped";
        EXPECT_LE(bottom_of(*row), number(*card, "y")) << "the card starts below the rows";
        double foot = number(*version, "y");
        for (const char* link : {"discord", "sponsor", "website"})
            if (const auto* e = element(facts, link)) foot = std::min(foot, number(*e, "y"));
        EXPECT_LE(bottom_of(*card), foot) << "the card ends above the links";
    }

    {
        // Five instances: the card stays, compact, below the list, which scrolls.
        support::TempDir home;
        for (const char* name : {"A", "B", "C", "D", "E"})
            ASSERT_EQ(window_test::run_program(support::launcher_path(), {"instance", "create", name},
                                               window_environment(home))
                          .exit_code,
                      0);
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
        const auto facts = headless_run(home, "wait-for partner-side; click nav-Servers; wait-for partner-banner-name");
        EXPECT_TRUE(shown(facts, "partner-side-compact"));
        // The banner carries its words, the links their icons, Discord its own button.
        EXPECT_EQ(text_of(facts, "partner-banner-name"), "partner.example.com");
        EXPECT_EQ(text_of(facts, "partner-banner-sentence").find("Your Minecraft server, "), 0u);
        for (const char* icon : {"discord-icon", "sponsor-icon", "website-icon"}) EXPECT_TRUE(shown(facts, icon)) << icon;
        const auto* discord = element(facts, "discord");
        ASSERT_TRUE(discord);
        EXPECT_EQ(number(*discord, "height"), 40);
        EXPECT_EQ(text_of(facts, "discord-label"), "Join the Discord");
        const auto* card = element(facts, "partner-side");
        const auto* list = element(facts, "side-list");
        ASSERT_TRUE(card && list);
        EXPECT_LE(bottom_of(*list), number(*card, "y")) << "the card covers no row";
        // The partner's name is spelled out where its wordmark stands.
        EXPECT_EQ(text_of(facts, "partner-side-name"), "partner.example.com");

        // Six entries: tall from about 1078 px in the glass look and from 928 in a flat theme's.
        for (const auto& [settings, height] : {std::pair{R"({"appearance": "dark"})", 1100},
                                               std::pair{R"({"appearance": "light", "theme": "nord"})", 960}}) {
            SCOPED_TRACE(settings);
            std::ofstream(home / "launcher" / "settings.json") << settings;
            const auto tall = headless_run(home, "resize 1180 " + std::to_string(height) + "; wait 300; wait-for partner-side");
            EXPECT_TRUE(shown(tall, "partner-side-tall"));
        }
    }

    support::TempDir home;
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "partner_seen_secs": 180})";
    const auto hidden = headless_run(home, "wait-for partner-hide; click partner-hide; wait-gone partner-side");
    EXPECT_FALSE(shown(hidden, "partner-side"));
    const auto saved = json::parse(support::read_file(home / "launcher" / "settings.json"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved->find("partner_hidden")->as_bool());
}

}  // namespace

#include "support/fake_http.hpp"

namespace {

// Whether any element of that id shows (the list and a server's page each hold a problem notice).
bool any_shown(const json::Value& facts, std::string_view id) {
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool()) return true;
    return false;
}

// A running server's page, its state read from its web panel: the console
// shows its lines, "Open the web panel" hands the panel's one-time link to
// the desktop's opener, and a panel that gives no link is the page's notice
// with only Dismiss.
TEST(ShellWindow, ARunningServersPageOpensItsWebPanel) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark", "theme": "nord"})");
    fs::create_directories(folder / ".torvane");
    std::string link = "https://panel.example/login?once=s3cret";
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{.body = R"({"phase": "running"})"});
    // The log's one line, then nothing new after it.
    panel.route("GET", "/api/v1/logs", [](const support::LoggedRequest& request) {
        if (request.query == "since=0") return support::Reply{.body = R"({"lines": ["Done (1.2s)!"], "next": 1})"};
        return support::Reply{.body = R"({"lines": [], "next": 1})"};
    });
    panel.route("POST", "/api/v1/panel/login", [&](const support::LoggedRequest&) {
        return support::Reply{.body = fmt::format(R"({{"url": "{}"}})", link)};
    });
    const auto address = host_and_port(panel);
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
    support::Scripted opener{home / "opener"};
    opener.answer("{}");
    opener.install_as(home / "bin" / "xdg-open");
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                      {"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                                                      {"SCRIPTED_PROGRAM", opener.variable()}};
    const std::string open_it = "wait-for server-panel; "
                                "wait-for server-console-line-0 Done; click server-panel; ";

    // The window stays until the opener has been started.
    const auto opened = headless_run(home, open_it + "wait-file " + (home / "opener" / "script.json.calls").string(), extra);
    EXPECT_EQ(text_of(opened, "server-console-line-0"), "Done (1.2s)!");
    EXPECT_FALSE(any_shown(opened, "server-problem"));
    for (int i = 0; i < 200 && opener.args().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(opener.args(), (std::vector<std::vector<std::string>>{{link}}));

    link = "file:///etc/passwd";
    const auto refused = headless_run(home, open_it + "wait-for server-problem", extra);
    EXPECT_EQ(text_of(refused, "server-problem-text"), "the panel gave no link");
    EXPECT_TRUE(any_shown(refused, "problem-dismiss"));
    EXPECT_FALSE(any_shown(refused, "problem-fix"));
    const auto dismissed = headless_run(home, open_it + "wait-for server-problem; click problem-dismiss", extra);
    EXPECT_FALSE(any_shown(dismissed, "server-problem"));
}

}  // namespace

namespace {

// The pairs of every `config set` the server program's stand-in was run with.
std::vector<std::string> config_set_pairs(const support::Scripted& program) {
    std::vector<std::string> pairs;
    for (const auto& args : program.args()) {
        const auto set = std::ranges::find(args, "set");
        if (set == args.end() || set == args.begin() || *(set - 1) != "config") continue;
        for (auto it = set + 1; it != args.end() && *it != "--json"; ++it) pairs.push_back(*it);
    }
    return pairs;
}

// The open server's page against the server program's stand-in: the Settings
// tab shows what `config --json` reported, a choice is saved as its pair, a
// port out of range is refused on its row and Enter saves the message; the
// Backups tab lists the backups by their labels and the update check says the
// server is up to date.
TEST(ShellWindow, TheFlatServerPageShowsAndSavesSettingsBackupsAndUpdates) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark", "theme": "nord"})");
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"config": {"stdout": "{\"server\": {\"motd\": \"Hi\", \"port\": 25565, \"max_players\": 10}, \"world\": {\"game_mode\": \"survival\", \"difficulty\": \"normal\"}, \"backups\": {\"every\": \"0\"}, \"applied\": [], \"restart\": [], \"running\": false}\n"},
                       "backups": {"stdout": "[{\"name\": \"2026-03-01_12-30-05-manual.zip\", \"bytes\": 1500}]"},
                       "update": {"stdout": "{\"installed\": \"0.4.0\", \"available\": false}"},
                       "*": {"stdout": "", "exit": 0}})");
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                      {"SCRIPTED_PROGRAM", program.variable()}};
    const std::string open_tab = "wait-for server-tabs; click "
                                 "server-tabs-";
    const auto saved = [&] { return config_set_pairs(program); };

    fs::create_directories(TEST_SHOTS_DIR);
    const auto settings = headless_run(
        home,
        open_tab + "Settings; wait-for server.motd-description; click set-difficulty-Hard; reveal field-Port; click field-Port; type 1; "
                   "click port-save; wait-for server.port-description Use; reveal field-Motd; click field-Motd; type !; key Return; grab " +
            (fs::path(TEST_SHOTS_DIR) / "server-settings-nord-dark.png").string(),
        extra);
    EXPECT_EQ(text_of(settings, "server.max_players-value"), "10");
    EXPECT_EQ(text_of(settings, "server.port-description"),
              "Use a number from 1024 to 65535 (25565 is Minecraft's own).");
    EXPECT_EQ(text_of(settings, "pvp-state"), "on") << "drawn on and dimmed while stopped";
    EXPECT_EQ(text_of(settings, "online-mode-state"), "off");
    // The program's end waits for the saves it started.
    EXPECT_EQ(saved(), (std::vector<std::string>{"world.difficulty=hard", "server.motd=Hi!"}));

    const auto backups = headless_run(
        home,
        open_tab + "Backups; wait-for restore-0; click update-check; wait-for server-version Up; grab " +
            (fs::path(TEST_SHOTS_DIR) / "server-backups-nord-dark.png").string(),
        extra);
    EXPECT_EQ(text_of(backups, "restore-0-title"), "2026-03-01 12:30:05 UTC");
    EXPECT_EQ(text_of(backups, "restore-0-detail"), "Made by hand \u00B7 2 kB");
    EXPECT_EQ(text_of(backups, "server-version"), "Up to date: Torvane 0.4.0.");
    EXPECT_EQ(text_of(backups, "auto-backup-state"), "off");
    const auto armed = headless_run(home, open_tab + "Backups; wait-for restore-0; click restore-0; wait-for restore-cancel",
                                    extra);
    EXPECT_EQ(text_of(armed, "restore-0-label"), "Replace the world");
    EXPECT_TRUE(shown(armed, "restore-notice"));
}

// The glass Backups tab offers what the flat one does: Back up now, the
// automatic backups' switch, the backups with the two-click restore and its
// notice and Cancel, "No backup yet." without any, and the updates below
// naming the release of the launcher's own server programs before any check.
TEST(ShellWindow, TheGlassBackupsTabBacksUpRestoresAndUpdates) {
    for (const char* listed : {R"([{\"name\": \"2026-03-01_12-30-05-manual.zip\", \"bytes\": 1500}])", "[]"}) {
        SCOPED_TRACE(listed);
        support::TempDir home;
        const fs::path folder = list_server(home, R"({"appearance": "dark"})");
        support::Scripted program{home / "script"};
        // The launcher's own server programs, a release that `current` leads to.
        program.install_as(home / "launcher" / "server-runtime" / "v0.3.9" / "torvane-server");
        fs::create_directory_symlink("v0.3.9", home / "launcher" / "server-runtime" / "current");
        program.answer(std::string(R"({"config": {"stdout": "{\"server\": {\"port\": 25565}, \"world\": {}, \"backups\": {\"every\": \"6h\", \"keep\": \"10\"}, \"applied\": [], \"restart\": [], \"running\": false}\n"},
                           "backups": {"stdout": ")") + listed + R"("},
                           "update": {"stdout": "{\"installed\": \"0.4.0\", \"available\": false}"},
                           "*": {"stdout": "", "exit": 0}})");
        const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                          {"SCRIPTED_PROGRAM", program.variable()}};
        const bool some = std::string_view(listed) != "[]";
        const std::string open_tab =
            "resize 1280 1600; wait-for server-tab-Backups; click server-tab-Backups; wait-for auto-backup; "
            "wait-for server-version v0.3.9; ";
        const auto facts = headless_run(
            home, open_tab + (some ? "click restore-0; wait-for restore-cancel; " : "") + "grab " +
                      (fs::path(TEST_SHOTS_DIR) / (some ? "server-backups-dark-glass.png" : "server-no-backups-dark-glass.png"))
                          .string(),
            extra);
        EXPECT_TRUE(shown(facts, "backup-now"));
        EXPECT_EQ(text_of(facts, "auto-backup-state"), "on");
        EXPECT_TRUE(shown(facts, "update-check"));
        EXPECT_EQ(text_of(facts, "server-version"), "Torvane v0.3.9.") << "no status version and no check yet";
        EXPECT_EQ(shown(facts, "backups-none"), !some);
        if (!some) {
            EXPECT_EQ(text_of(facts, "backups-none"), "No backup yet.");
            continue;
        }
        EXPECT_EQ(text_of(facts, "restore-0-label"), "Replace the world");
        EXPECT_TRUE(shown(facts, "restore-notice"));
        const auto cancelled = headless_run(
            home, open_tab + "click restore-0; wait-for restore-cancel; click restore-cancel; wait-gone restore-cancel", extra);
        EXPECT_FALSE(shown(cancelled, "restore-notice"));
        EXPECT_EQ(text_of(cancelled, "restore-0-label"), "Restore");
    }
}

// "Open the folder" hands the server's folder to the desktop's opener; the
// Settings tab's last row moves the stopped server to the trash once its name
// is typed, and the list says so without it.
TEST(ShellWindow, TheFlatServerPageOpensItsFolderAndDeletesTheServer) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark", "theme": "nord"})");
    std::ofstream(folder / "server.toml") << "[server]\n";
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"config": {"stdout": "{\"server\": {\"motd\": \"Hi\", \"port\": 25565}, \"world\": {}, \"backups\": {\"every\": \"0\"}, \"applied\": [], \"restart\": [], \"running\": false}\n"},
                       "*": {"stdout": "", "exit": 0}})");
    // The desktop's opener: a shell script that writes down what it was handed.
    fs::create_directories(home / "bin");
    std::ofstream(home / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HOME/opened.part\"\n"
                                                "mv \"$HOME/opened.part\" \"$HOME/opened\"\n";
    fs::permissions(home / "bin" / "xdg-open", fs::perms::owner_all);
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                      {"TORVANE_LAUNCHER_TRASH", (home / "trash").string()},
                                                      {"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                                                      {"SCRIPTED_PROGRAM", program.variable()}};
    const std::string open_page = "wait-for server-folder; ";

    headless_run(home, open_page + "click server-folder; wait-file " + (home / "opened").string(), extra);
    EXPECT_EQ(support::read_file(home / "opened"), folder.string() + "\n");

    const std::string to_delete = open_page + "click server-tabs-Settings; wait-for server.motd-description; "
                                              "reveal server-delete; click server-delete; ";
    const auto wrong = headless_run(home, to_delete + "type one; wait 200", extra);
    EXPECT_EQ(text_of(wrong, "server-delete-prompt"), "Type <b>One</b> to confirm.");
    ASSERT_TRUE(element(wrong, "field-DeleteServer")) << "the window's shared field takes the name";
    EXPECT_EQ(number(*element(wrong, "field-DeleteServer"), "height"), 36);
    EXPECT_EQ(number(*element(wrong, "field-DeleteServer"), "width"), 225);
    ASSERT_TRUE(element(wrong, "server-delete-confirm"));
    EXPECT_TRUE(element(wrong, "server-delete-confirm")->find("opacity")) << "another letter case leaves it dimmed";
    EXPECT_TRUE(fs::exists(folder));

    // Escape in the name field takes the question away, not only the focus.
    const auto escaped = headless_run(home, to_delete + "type On; key Escape; wait 300", extra);
    EXPECT_FALSE(shown(escaped, "field-DeleteServer"));
    EXPECT_FALSE(shown(escaped, "server-delete-prompt"));
    EXPECT_TRUE(shown(escaped, "server-delete"));

    const auto deleted =
        headless_run(home, to_delete + "type One; click server-delete-confirm; wait-for servers-notice", extra);
    EXPECT_EQ(text_of(deleted, "servers-notice"), "Server moved to the trash.");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(home / "trash")) << "the folder went to the trash";
    EXPECT_EQ(support::read_file(home / "launcher" / "servers.json").find("\"One\""), std::string::npos);
}


// The glass Settings tab ends in the same delete row: armed by its button,
// dimmed until the name is typed exactly, then the folder goes to the trash.
TEST(ShellWindow, TheGlassSettingsTabDeletesTheServer) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark"})");
    std::ofstream(folder / "server.toml") << "[server]\n";
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"config": {"stdout": "{\"server\": {\"motd\": \"Hi\", \"port\": 25565}, \"world\": {}, \"backups\": {\"every\": \"0\"}, \"applied\": [], \"restart\": [], \"running\": false}\n"},
                       "*": {"stdout": "", "exit": 0}})");
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                      {"TORVANE_LAUNCHER_TRASH", (home / "trash").string()},
                                                      {"SCRIPTED_PROGRAM", program.variable()}};
    fs::create_directories(TEST_SHOTS_DIR);
    const std::string to_delete = "wait-for server-tab-Settings; reveal server-tab-Settings; click server-tab-Settings; "
                                  "wait-for server-delete; reveal server-delete; click server-delete; ";
    const auto wrong = headless_run(home,
                                    to_delete + "type one; wait 200; grab " +
                                        (fs::path(TEST_SHOTS_DIR) / "server-delete-dark-glass.png").string(),
                                    extra);
    EXPECT_EQ(text_of(wrong, "server-delete-prompt"), "Type <b>One</b> to confirm.");
    ASSERT_TRUE(element(wrong, "field-DeleteServer")) << "the window's shared field takes the name";
    EXPECT_EQ(number(*element(wrong, "field-DeleteServer"), "height"), 36);
    ASSERT_TRUE(element(wrong, "server-delete-confirm"));
    EXPECT_TRUE(element(wrong, "server-delete-confirm")->find("opacity")) << "another letter case leaves it dimmed";
    EXPECT_TRUE(fs::exists(folder));

    const auto escaped = headless_run(home, to_delete + "type On; key Escape; wait 300", extra);
    EXPECT_FALSE(shown(escaped, "field-DeleteServer"));
    EXPECT_FALSE(shown(escaped, "server-delete-prompt"));
    EXPECT_TRUE(shown(escaped, "server-delete"));

    headless_run(home, to_delete + "type One; click server-delete-confirm; wait-gone server-tab-Settings", extra);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(home / "trash")) << "the folder went to the trash";
    EXPECT_EQ(support::read_file(home / "launcher" / "servers.json").find("\"One\""), std::string::npos);
}

}  // namespace

namespace {

// Enter in the settings tab's fields, typed a key at a time with the page
// redrawn between keys, and their Save buttons, which do the same, in both
// looks: a port out of range keeps the field in error with its message on
// the row and saves nothing; a signed port, or one between no-break spaces,
// is saved plain; a blank message is refused with the page's notice, and the
// server's own line takes what is typed after it.
TEST(ShellWindow, EnterInTheServerSettingsFieldsSavesOrNamesTheFault) {
    struct Look {
        std::string_view settings;
        std::string open_tab;
    };
    const std::array looks = {
        Look{R"({"appearance": "dark", "theme": "nord"})", "wait-for server-tabs; click server-tabs-Settings; "},
        Look{R"({"appearance": "dark"})",
             "wait-for server-tab-Settings; reveal server-tab-Settings; click server-tab-Settings; "},
    };
    // Each character its own step, so the page may redraw between them.
    const auto keys = [](std::string_view text) {
        std::string steps;
        for (const char c : text) steps += fmt::format("type {}; ", c);
        return steps;
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.settings);
        support::TempDir home;
        list_server(home, look.settings);
        support::Scripted program{home / "script"};
        program.install_as(server_program(home));
        program.answer(R"({"config": {"stdout": "{\"server\": {\"motd\": \"Hi\", \"port\": 25565}, \"world\": {}, \"backups\": {\"every\": \"0\"}, \"applied\": [], \"restart\": [], \"running\": false}\n"},
                           "*": {"stdout": "", "exit": 0}})");
        const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                          {"SCRIPTED_PROGRAM", program.variable()}};
        const auto saved = [&] { return config_set_pairs(program); };
        const std::string port = look.open_tab + "wait-for field-Port; reveal field-Port; click field-Port; key Ctrl+A; ";

        const auto refused = headless_run(home, port + keys("1023") + "key Return; wait 300", extra);
        EXPECT_EQ(text_of(refused, "field-Port-before"), "1023") << "every key reached the field";
        EXPECT_EQ(text_of(refused, "server.port-description"),
                  "Use a number from 1024 to 65535 (25565 is Minecraft's own).");
        EXPECT_EQ(saved(), std::vector<std::string>{});

        headless_run(home,
                     port + keys("+2000") + "key Return; wait 300; reveal field-Motd; click field-Motd; key End; " +
                         keys("!!") + "key Return; wait 300",
                     extra);
        EXPECT_EQ(saved(), (std::vector<std::string>{"server.port=2000", "server.motd=Hi!!"}));

        const std::string motd = "reveal field-Motd; click field-Motd; key Ctrl+A; ";
        const auto save_refused =
            headless_run(home, port + keys("1023") + "click port-save; wait 300; " + motd + "key Backspace; "
                                   "click motd-save; wait 300", extra);
        EXPECT_EQ(text_of(save_refused, "server.port-description"),
                  "Use a number from 1024 to 65535 (25565 is Minecraft's own).");
        EXPECT_EQ(text_of(save_refused, "server-problem-text"), "Type the line players see under the name.");
        EXPECT_EQ(saved(), (std::vector<std::string>{"server.port=2000", "server.motd=Hi!!"}));

        // The no-break spaces typed between two keys that are taken away again.
        headless_run(home,
                     port + "type 1\u00A02001\u00A01; key Home; key Del; key End; key Backspace; click port-save; "
                            "wait 300; " + motd + keys("Yo") + "click motd-save; wait 300",
                     extra);
        EXPECT_EQ(saved(), (std::vector<std::string>{"server.port=2000", "server.motd=Hi!!", "server.port=2001",
                                                     "server.motd=Yo"}));

        // A refused port, then a start refused for the port in use: its fix
        // saves a free port, and the field's refusal goes with it.
        program.answer(R"({"config": {"stdout": "{\"server\": {\"motd\": \"Hi\", \"port\": 25565}, \"world\": {}, \"backups\": {\"every\": \"0\"}, \"applied\": [], \"restart\": [], \"running\": false}\n"},
                           "start": {"stderr": "error: 0.0.0.0:25565: Address in use\n", "exit": 1},
                           "*": {"stdout": "", "exit": 0}})");
        const auto fixed = headless_run(home,
                                        port + keys("80") + "key Return; wait 300; reveal server-start; click server-start; "
                                               "wait-for problem-fix; click problem-fix; wait 300",
                                        extra);
        EXPECT_TRUE(text_of(fixed, "server.port-description").starts_with("1024 to 65535."))
            << text_of(fixed, "server.port-description");
        EXPECT_EQ(saved().size(), 5u) << "the free port";
    }
}

// The flat create dialog's gaps: 20 px between the heading's three lines,
// 10 px under the World and Who can join choices, the world rows 2 px apart
// with their note 6 px under the last, and the hint 10 px under the friends.
TEST(ShellWindow, TheFlatCreateDialogKeepsItsGaps) {
    support::TempDir home;
    const auto extra = servers_page(home, R"({"appearance": "dark", "theme": "nord"})");
    for (const char* name : {"W1", "W2", "W3"}) {
        fs::create_directories(home / "game" / "saves" / name);
        std::ofstream(home / "game" / "saves" / name / "level.dat") << "x";
    }
    const std::string open = "wait-for server-create; click server-create; wait-for create-go; wait 200; ";
    // The space from the bottom of `above` to the top of `below`.
    const auto gap = [](const json::Value& facts, std::string_view above, std::string_view below) {
        const auto* a = element(facts, above);
        const auto* b = element(facts, below);
        if (!a || !b) return -1.0;
        return number(*b, "y") - number(*a, "y") - number(*a, "height");
    };
    struct Case {
        const char* above;
        const char* below;
        double gap;
    };
    const auto fresh = headless_run(home, open, extra);
    for (const auto& c : {Case{"create-heading-kicker", "create-heading-title", 20},
                          Case{"create-heading-title", "create-heading-caption", 20},
                          Case{"create-world-new", "field-Seed", 10}, Case{"create-who-friends", "field-Players", 10},
                          Case{"field-Players", "create-who-hint", 10}})
        EXPECT_EQ(gap(fresh, c.above, c.below), c.gap) << c.above << " to " << c.below;
    const auto copy = headless_run(home, open + "click create-world-copy; wait-for create-copy-2; wait 200", extra);
    for (const auto& c : {Case{"create-world-new", "create-copy-0", 10}, Case{"create-copy-0", "create-copy-1", 2},
                          Case{"create-copy-2", "create-copy-note", 6}})
        EXPECT_EQ(gap(copy, c.above, c.below), c.gap) << c.above << " to " << c.below;
    fs::remove_all(home / "game" / "saves");
    const auto none = headless_run(home, open + "click create-world-copy; wait-for create-no-world; wait 200", extra);
    EXPECT_EQ(gap(none, "create-world-new", "create-no-world"), 10.0);
}

// The create dialog against the server program's stand-in: Create without the
// EULA ticked only reminds; ticked, the server is made with the steps taken,
// listed in servers.json, and its page opens saying it is ready.
TEST(ShellWindow, TheFlatCreateDialogMakesAServerAndOpensIt) {
    support::TempDir home;
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"*": {"stdout": "", "exit": 0}})");
    const auto resources = home / "launcher" / "server-runtime" / "game-files" / "torvane-client" / "26.3";
    fs::create_directories(resources);
    std::ofstream(resources / "torvane-resources.json") << "{}";
    const auto extra = servers_page(home, R"({"appearance": "light", "theme": "nord"})",
                                    {{"SCRIPTED_PROGRAM", program.variable()}});
    fs::create_directories(TEST_SHOTS_DIR);
    const auto made = headless_run(
        home,
        "wait-for server-create; click server-create; wait-for create-go; click create-go; wait-for create-status Tick; "
        "click create-more; grab " + (fs::path(TEST_SHOTS_DIR) / "server-create-nord-light.png").string() +
            "; reveal create-eula; click create-eula; click create-go; wait-for server-notice ready",
        extra);
    EXPECT_EQ(text_of(made, "server-notice"),
              "My server is ready. Press Start, then give your friends the address below.");
    EXPECT_EQ(text_of(made, "server-name"), "My server");
    EXPECT_FALSE(shown(made, "create-dialog"));
    const auto listed = json::parse(support::read_file(home / "launcher" / "servers.json"));
    ASSERT_TRUE(listed && listed->as_array() && listed->as_array()->size() == 1u);
    EXPECT_EQ((*listed->as_array())[0].find("name")->as_string()->view(), "My server");
    bool eleven = false;
    for (const auto& args : program.args()) eleven = eleven || std::ranges::find(args, "server.max_players=11") != args.end();
    EXPECT_TRUE(eleven) << "the dialog's most players, one step up from ten";
}

}  // namespace

namespace {

// The glass Servers page opens the only server by itself on Players: its
// row, its card with the world's settings, the address with its port; Start
// runs the server program's start once.
TEST(ShellWindow, TheGlassServersPageShowsTheOpenServersCardAndStartsIt) {
    support::TempDir home;
    const fs::path folder = list_server(home, "", "My server", "my-server");
    std::ofstream(folder / "server.toml") << "[server]\n";
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"config": {"stdout": "{\"server\": {\"port\": 25566, \"max_players\": 10}, \"world\": {\"game_mode\": \"survival\", \"name\": \"world\"}, \"backups\": {\"every\": \"0\"}}\n"},
                       "*": {"stdout": "", "exit": 0}})");
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                      {"SCRIPTED_PROGRAM", program.variable()}};
    fs::create_directories(TEST_SHOTS_DIR);
    const struct {
        const char* look;
        const char* settings;
    } looks[] = {{"dark-glass", R"({"appearance": "dark"})"}, {"light-glass", R"({"appearance": "light"})"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.look);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        const auto shot = (fs::path(TEST_SHOTS_DIR) / (std::string("servers-") + look.look + ".png")).string();
        const auto shown_page = headless_run(home, "wait-for server-card-detail players; grab " + shot, extra);
        EXPECT_EQ(text_of(shown_page, "server-row-0-text-title"), "My server");
        EXPECT_EQ(text_of(shown_page, "server-row-0-text-detail"), "Survival \u00B7 stopped");
        EXPECT_EQ(text_of(shown_page, "server-card-name"), "My server");
        EXPECT_EQ(text_of(shown_page, "server-card-status"), "Stopped");
        EXPECT_EQ(text_of(shown_page, "server-card-detail"), "Survival \u00B7 world \u00B7 up to 10 players");
        EXPECT_EQ(text_of(shown_page, "server-start-label"), "Start");
        const auto* start = element(shown_page, "server-start");
        ASSERT_TRUE(start);
        const auto* height = start->find("height")->as_u64();
        EXPECT_TRUE(height && *height == 44u) << "the title row's button is 44 px high";
        EXPECT_TRUE(shown(shown_page, "server-console-icon")) << "the empty console well shows its terminal icon";
        EXPECT_TRUE(text_of(shown_page, "server-address").ends_with(":25566")) << text_of(shown_page, "server-address");
        EXPECT_TRUE(shown(shown_page, "server-tab-Players"));
        EXPECT_FALSE(shown(shown_page, "empty-page-note"));
        EXPECT_FALSE(shown(shown_page, "server-online")) << "a stopped server lists nobody";
    }
    // No tailscale program here: how to get it, with the server's port, and both buttons.
    const auto internet = headless_run(home, "wait-for server-card-detail players; wait-for ts-text Install", extra);
    EXPECT_EQ(text_of(internet, "ts-text"),
              "Install Tailscale: friends anywhere join without opening your router (free, only the people you invite). "
              "Or forward TCP port 25566 to this computer.");
    EXPECT_TRUE(shown(internet, "ts-install"));
    EXPECT_TRUE(shown(internet, "ts-check"));
    EXPECT_FALSE(shown(internet, "ts-copy"));

    // Running with two players, one an operator by another letter case: "Online now" names their roles.
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{.body = R"({"phase": "running", "sample": {"game": )"
                                                                R"({"players": [{"name": "Steve"}, {"name": "alex"}]}}})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    const auto address = host_and_port(panel);
    fs::create_directories(folder / ".torvane");
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
    std::ofstream(folder / "ops.json") << R"([{"uuid": "", "name": "STEVE", "level": 4}])";
    const auto online = headless_run(home, "wait-for server-online-1-name alex; wait-for server-online-0-role Operator", extra);
    EXPECT_EQ(text_of(online, "server-online-0-name"), "Steve");
    EXPECT_EQ(text_of(online, "server-online-0-role"), "Operator");
    EXPECT_EQ(text_of(online, "server-online-1-role"), "Friend");
    fs::remove(folder / ".torvane" / "api.json");
    const auto starts = [&] {
        std::size_t n = 0;
        for (const auto& args : program.args()) n += !args.empty() && args.back() == "start";
        return n;
    };
    EXPECT_EQ(starts(), 0u);
    headless_run(home, "wait-for server-card-detail players; click server-start; wait 400", extra);
    EXPECT_EQ(starts(), 1u);
    const auto args = program.args();
    const auto start = std::ranges::find_if(args, [](const auto& a) { return !a.empty() && a.back() == "start"; });
    ASSERT_NE(start, args.end());
    EXPECT_EQ(std::vector<std::string>(start->end() - 3, start->end()),
              (std::vector<std::string>{"--dir", folder.string(), "start"}));

    // A start refused for a port in use: the card's problem row offers a free port, its buttons 32 px high.
    program.answer(R"({"config": {"stdout": "{\"server\": {\"port\": 25566, \"max_players\": 10}, \"world\": {\"game_mode\": \"survival\", \"name\": \"world\"}}\n"},
                       "start": {"stderr": "error: 0.0.0.0:25566: Address in use\n", "exit": 1},
                       "*": {"stdout": "", "exit": 0}})");
    const auto refused = headless_run(
        home, "wait-for server-card-detail players; click server-start; wait-for server-problem; grab " +
                  (fs::path(TEST_SHOTS_DIR) / "servers-problem-light-glass.png").string(),
        extra);
    EXPECT_TRUE(text_of(refused, "server-problem-text").starts_with("Port 25566 is already used by another program"))
        << text_of(refused, "server-problem-text");
    EXPECT_TRUE(text_of(refused, "problem-fix-label").starts_with("Use port ")) << text_of(refused, "problem-fix-label");
    EXPECT_EQ(text_of(refused, "server-start-label"), "Start") << "the busy label is gone";
    const auto* fix = element(refused, "problem-fix");
    ASSERT_TRUE(fix);
    const auto* fix_height = fix->find("height")->as_u64();
    EXPECT_TRUE(fix_height && *fix_height == 32u);
}

}  // namespace

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "json/writer.hpp"

namespace {

// The glass Servers page without servers: the empty state and a list of only
// its two actions, no address or detail panel; with one, the detail panel's
// tabs, Backups drawn on its click, and the partner panel with Hide from 180 s.
TEST(ShellWindow, TheGlassServersPageIsEmptyWithoutServersAndShowsTheTabsWithOne) {
    support::TempDir home;
    const auto extra = servers_page(home, "");
    fs::create_directories(TEST_SHOTS_DIR);
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        std::ofstream(home / "launcher" / "settings.json")
            << R"({"appearance": ")" << look << R"(", "partner_seen_secs": 180})";
        const auto empty = headless_run(
            home, "wait-for servers-empty; grab " +
                      (fs::path(TEST_SHOTS_DIR) / fmt::format("servers-empty-{}-glass.png", look)).string(),
            extra);
        EXPECT_TRUE(text_of(empty, "servers-empty").starts_with("No server yet. Create one"));
        EXPECT_TRUE(shown(empty, "server-create-empty"));
        EXPECT_TRUE(shown(empty, "server-create"));
        EXPECT_TRUE(shown(empty, "server-add"));
        EXPECT_FALSE(shown(empty, "server-row-0"));
        EXPECT_FALSE(shown(empty, "server-address-panel"));
        EXPECT_FALSE(shown(empty, "server-details"));
        EXPECT_TRUE(shown(empty, "partner-servers-hide")) << "180 s of the offer bring Hide";
    }
    const fs::path folder = home / "srv" / "valley";
    fs::create_directories(folder);
    std::ofstream(home / "launcher" / "servers.json") << R"([{"name": "Valley", "dir": ")" << folder.string() << R"("}])";
    const auto tabs = headless_run(
        home, "wait-for server-tab-Backups; reveal server-tab-Backups; click server-tab-Backups; wait-for backup-now; grab " +
                  (fs::path(TEST_SHOTS_DIR) / "servers-backups-light-glass.png").string(),
        extra);
    EXPECT_TRUE(shown(tabs, "server-tab-Players"));
    EXPECT_TRUE(shown(tabs, "server-tab-Settings"));
    EXPECT_TRUE(shown(tabs, "server-backups-tab"));
    EXPECT_FALSE(shown(tabs, "server-settings-tab"));
    EXPECT_TRUE(shown(tabs, "server-address-panel"));
}

// A hosted server's tabs are the kit's navigation pills: 36 px high, only the
// open tab filled, and no fill under the pointer on another tab.
TEST(ShellWindow, TheGlassServerTabsAreNavigationPills) {
    support::TempDir home;
    const auto extra = servers_page(home, R"({"appearance": "dark"})");
    const fs::path folder = home / "srv" / "valley";
    fs::create_directories(folder);
    std::ofstream(home / "launcher" / "servers.json") << R"([{"name": "Valley", "dir": ")" << folder.string() << R"("}])";
    // The fill's green channel at the pill's left padding, mid-height.
    const auto fills = [&](const std::string& steps) {
        const auto facts = headless_run(home, "wait-for server-tab-Backups; reveal server-tab-Backups; " + steps, extra);
        auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 4096);
        EXPECT_TRUE(shot) << shot.error().message();
        std::map<std::string, int> out;
        for (const char* tab : {"Players", "Settings", "Backups"}) {
            const auto* pill = element(facts, std::string("server-tab-") + tab);
            EXPECT_TRUE(pill) << tab;
            if (!pill || !shot) continue;
            EXPECT_EQ(number(*pill, "height"), 36) << tab;
            const auto px = static_cast<std::size_t>(number(*pill, "x") + 4);
            const auto py = static_cast<std::size_t>(number(*pill, "y") + 18);
            out[tab] = shot->rgba[(py * shot->width + px) * 4 + 1];
        }
        return out;
    };
    const auto rest = fills("wait 300; grab " + (fs::path(TEST_SHOTS_DIR) / "server-tabs-dark-glass.png").string());
    EXPECT_GT(rest.at("Players") - rest.at("Settings"), 10) << "the open tab is filled";
    EXPECT_NEAR(rest.at("Settings"), rest.at("Backups"), 2);
    // Measured against the other closed tab of the same picture: the backdrop
    // under the panel can differ between two runs of the window on a busy machine.
    const auto hovered = fills("hover server-tab-Settings; wait 300");
    EXPECT_NEAR(hovered.at("Settings"), hovered.at("Backups"), 2) << "no fill under the pointer";
    const auto opened = fills("click server-tab-Settings; wait 300");
    EXPECT_GT(opened.at("Settings") - opened.at("Players"), 10) << "the fill follows the open tab";
}

// Two servers started from the window, one of them run at login by its
// systemd user unit: the quit asks only the other to stop, and the program
// ends while that server's panel still holds the stop unanswered.
TEST(ShellWindow, TheQuitStopsTheStartedServersButTheBackgroundOneWithoutWaitingForAnAnswer) {
    support::TempDir home;
    auto extra = servers_page(home, R"({"appearance": "dark"})");
    std::string listed = "[";
    for (const char* name : {"alpha", "beta"}) {
        fs::create_directories(home / "srv" / name);
        std::ofstream(home / "srv" / name / "server.toml") << "[server]\n";
        listed += fmt::format(R"({}{{"name": "{}", "dir": "{}"}})", listed.size() > 1 ? ", " : "", name,
                              (home / "srv" / name).string());
    }
    std::ofstream(home / "launcher" / "servers.json") << listed << "]";
    fs::create_directories(home / "bin");
    std::ofstream(home / "bin" / "systemctl")
        << "#!/bin/sh\nfor word in \"$@\"; do [ \"$word\" = torvane-server-alpha.service ] && exit 0; done\nexit 1\n";
    fs::permissions(home / "bin" / "systemctl", fs::perms::owner_all);

    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{.body = R"({"phase": "running"})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    struct {
        std::mutex mutex;
        std::condition_variable changed;
        bool let_go = false;
        bool answered = false;
    } held;
    panel.route("POST", "/api/v1/stop", [&held](const support::LoggedRequest&) {
        std::unique_lock lock(held.mutex);
        held.changed.wait_for(lock, std::chrono::seconds(60), [&] { return held.let_go; });
        held.answered = true;
        return support::Reply{.body = "{}"};
    });
    const auto address = host_and_port(panel);
    const auto api = fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    json::Writer script;
    script.begin_object();
    script.key("start");
    script.begin_object();
    script.key("write");
    script.begin_object();
    script.key(".torvane/api.json");
    script.string(api);
    script.end_object();
    script.end_object();
    script.key("*");
    script.begin_object();
    script.key("stdout");
    script.string("");
    script.end_object();
    script.end_object();
    program.answer(script.str());
    extra.insert({{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", program.variable()}});

    headless_run(home,
                 "wait-for server-card-name alpha; click server-start; wait-for server-restart; "
                 "click server-row-1; wait-for server-card-name beta; click server-start; wait-for server-restart",
                 extra);
    std::size_t starts = 0;
    for (const auto& args : program.args()) starts += !args.empty() && args.back() == "start";
    EXPECT_EQ(starts, 2u);
    EXPECT_EQ(panel.count("/api/v1/stop"), 1u);
    {
        std::lock_guard lock(held.mutex);
        EXPECT_FALSE(held.answered) << "the quit waited for the panel's answer";
        held.let_go = true;
    }
    held.changed.notify_all();
}

// The open server's panel answers once, then holds every request unanswered:
// the window keeps drawing (a tab's click is on screen at its next frame) and
// shows the server stopped once one request's 10 s limit has passed, not two:
// the poll's console request reaches the panel while its status request is
// still inside that limit. The side list's row reads Running, then Stopped,
// with the card.
TEST(ShellWindow, APanelThatNeverAnswersShowsTheServerStoppedAfterItsLimit) {
    support::TempDir home;
    const fs::path folder = list_one_server(home);
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"*": {"stdout": "", "exit": 0}})");
    using Clock = std::chrono::steady_clock;
    struct {
        std::mutex mutex;
        std::condition_variable changed;
        bool let_go = false;
        // When each route's first held request arrived.
        std::optional<Clock::time_point> status_held, logs_held;
    } held;
    const auto answer_once = [&held](std::string body, std::optional<Clock::time_point>* first_held) {
        return [&held, body, first_held, answered = std::make_shared<bool>(false)](const support::LoggedRequest&) {
            const auto arrived = Clock::now();
            std::unique_lock lock(held.mutex);
            if (std::exchange(*answered, true)) {
                if (!*first_held) *first_held = arrived;
                held.changed.wait_for(lock, std::chrono::seconds(60), [&] { return held.let_go; });
            }
            return support::Reply{.body = body};
        };
    };
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", answer_once(R"({"phase": "running"})", &held.status_held));
    panel.route("GET", "/api/v1/logs", answer_once(R"({"lines": [], "next": 0})", &held.logs_held));
    const auto address = host_and_port(panel);
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);

    const fs::path to_stopped = home / "to-stopped.txt", to_frame = home / "to-frame.txt";
    const auto facts = headless_run(home,
                                    "wait-for server-card-status Running; wait-for side-server-" + folder.string() +
                                        "-status Running; timed " + to_stopped.string() +
                                        " wait 1 until server-card-status Stopped; wait 2000; timed " +
                                        to_frame.string() + " click server-tab-Settings",
                                    {{"TORVANE_LAUNCHER_PAGE", "servers"}, {"SCRIPTED_PROGRAM", program.variable()}});
    {
        std::lock_guard lock(held.mutex);
        held.let_go = true;
    }
    held.changed.notify_all();
    EXPECT_EQ(text_of(facts, "server-card-status"), "Stopped");
    // The side list's row follows the page's status.
    EXPECT_EQ(text_of(facts, "side-server-" + folder.string() + "-status"), "Stopped");
    const auto micros = [](const fs::path& path) {
        const auto text = support::read_file(path);
        return text.empty() ? -1.0 : std::stod(text) / 1e6;
    };
    // The next poll after Running starts within a second and holds for its 10 s limit.
    EXPECT_GT(micros(to_stopped), 9.0);
    {
        std::lock_guard lock(held.mutex);
        ASSERT_TRUE(held.status_held && held.logs_held);
        const auto apart = *held.logs_held > *held.status_held ? *held.logs_held - *held.status_held
                                                               : *held.status_held - *held.logs_held;
        EXPECT_LT(apart, std::chrono::seconds(10)) << "the console's request waited for the status's limit first";
    }
    // Well inside the 10 s a waiting window thread would take.
    const double frame_after = micros(to_frame);
    EXPECT_GE(frame_after, 0.0);
    EXPECT_LT(frame_after, 5.0);
    EXPECT_TRUE(shown(facts, "server-tab-Settings"));
}

// The open server stops while its page shows: the card, its row in the page's
// list and its row in the side list each change their text in place.
TEST(ShellWindow, TheGlassServersRowsFollowTheOpenServersStop) {
    support::TempDir home;
    const fs::path folder = list_one_server(home);
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{.body = R"({"phase": "running", "sample": {"game": {"max_players": 10, "players": []}}})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    const auto address = host_and_port(panel);
    const fs::path api = folder / ".torvane" / "api.json", seen = home / "seen-running";
    std::ofstream(api) << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
    // Without its panel file the server is stopped at the next poll.
    std::thread stop([&] {
        if (wait_for_file(seen)) fs::remove(api);
    });
    const std::string side = "side-server-" + folder.string() + "-status";
    const auto stopped = headless_run(home,
                                      "wait-for server-card-status Running; wait-for " + side +
                                          " Running; wait-for server-row-0-text-detail online; grab-facts " +
                                          (home / "running").string() + "; touch " + seen.string() +
                                          "; wait-for server-card-status Stopped; wait-for " + side +
                                          " Stopped; wait-for server-row-0-text-detail Stopped",
                                      {{"TORVANE_LAUNCHER_PAGE", "servers"}});
    if (!fs::exists(seen)) std::ofstream(seen) << "";
    stop.join();
    const auto running = json::parse(support::read_file(home / "running" / "window.json"));
    ASSERT_TRUE(running);
    EXPECT_EQ(text_of(*running, "server-card-status").rfind("Running", 0), 0u) << text_of(*running, "server-card-status");
    EXPECT_EQ(text_of(*running, side), "Running");
    EXPECT_EQ(text_of(*running, "server-row-0-text-detail"), "0 of 10 online");
    EXPECT_EQ(text_of(stopped, "server-card-status"), "Stopped");
    EXPECT_EQ(text_of(stopped, side), "Stopped");
    EXPECT_EQ(text_of(stopped, "server-row-0-text-detail"), "Stopped");
}

// The window closes while the server program's start is still running: the
// program ends normally, writes no crash report and leaves servers.json whole.
TEST(ShellWindow, ClosingTheWindowDuringAStartEndsCleanly) {
    support::TempDir home;
    const fs::path folder = home / "srv" / "my-server";
    fs::create_directories(folder);
    std::ofstream(folder / "server.toml") << "[server]\n";
    auto extra = servers_page(home, R"({"appearance": "dark"})");
    const std::string listed = R"([{"name": "My server", "dir": ")" + folder.string() + R"("}])";
    std::ofstream(home / "launcher" / "servers.json") << listed;
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"start": {"sleep_ms": 3000, "stdout": ""}, "*": {"stdout": "", "exit": 0}})");
    extra.emplace("SCRIPTED_PROGRAM", program.variable());
    const auto started = std::chrono::steady_clock::now();
    headless_run(home, "wait-for server-card-name My server; click server-start; wait 300", extra);
    std::size_t starts = 0;
    for (const auto& args : program.args()) starts += !args.empty() && args.back() == "start";
    EXPECT_EQ(starts, 1u);
    EXPECT_FALSE(fs::exists(home / "launcher" / "launcher-crash.txt")) << support::read_file(home / "launcher" / "launcher-crash.txt");
    const auto servers = json::parse(support::read_file(home / "launcher" / "servers.json"));
    ASSERT_TRUE(servers) << support::read_file(home / "launcher" / "servers.json");
    ASSERT_TRUE(servers->as_array());
    EXPECT_EQ(servers->as_array()->size(), 1u);
    // Let the stand-in's start end before its folder goes.
    std::this_thread::sleep_until(started + std::chrono::seconds(4));
}

// Two windows on one data root: A starts the server; B, already open on the
// page, shows it running once its panel file appears, and B's quit stops
// nothing, since B did not start it. A's quit then stops it.
TEST(ShellWindow, ASecondWindowSeesTheFirstsServerRunAndLeavesItRunning) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark"})", "My server", "my-server");
    std::ofstream(folder / "server.toml") << "[server]\n";
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{.body = R"({"phase": "running"})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    panel.route("POST", "/api/v1/stop", support::Reply{.body = "{}"});
    const auto address = host_and_port(panel);
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    json::Writer script;
    script.begin_object();
    script.key("start");
    script.begin_object();
    script.key("write");
    script.begin_object();
    script.key(".torvane/api.json");
    script.string(fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address));
    script.end_object();
    script.end_object();
    script.key("*");
    script.begin_object();
    script.key("stdout");
    script.string("");
    script.end_object();
    script.end_object();
    program.answer(script.str());
    // A systemctl that knows no unit: a started server is stopped at the quit.
    fs::create_directories(home / "bin");
    std::ofstream(home / "bin" / "systemctl") << "#!/bin/sh\nexit 1\n";
    fs::permissions(home / "bin" / "systemctl", fs::perms::owner_all);
    const std::map<std::string, std::string> common = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                       {"PATH", (home / "bin").string() + ":/usr/bin:/bin"},
                                                       {"SCRIPTED_PROGRAM", program.variable()}};
    const fs::path b_open = home / "b-open", b_done = home / "b-done", to_running = home / "to-running.txt";
    const fs::path api = folder / ".torvane" / "api.json";

    auto a_env = common;
    a_env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab-a").string();
    std::thread a([&] {
        headless_run(home, "wait-file " + b_open.string() + "; wait-for server-card-name My server; click server-start; "
                           "wait-for server-restart; wait-file " + b_done.string(), a_env);
    });
    const auto b = headless_run(home,
                                "wait-for server-card-status Stopped; touch " + b_open.string() + "; wait-file " +
                                    api.string() + "; timed " + to_running.string() +
                                    " wait 1 until server-card-status Running",
                                common);
    const auto b_stops = panel.count("/api/v1/stop");
    std::ofstream(b_done) << "";
    a.join();
    EXPECT_EQ(text_of(b, "server-card-status").rfind("Running", 0), 0u) << text_of(b, "server-card-status");
    const auto text = support::read_file(to_running);
    ASSERT_FALSE(text.empty());
    // One poll a second: the panel file is seen at the next one.
    EXPECT_LT(std::stod(text) / 1e6, 1.5);
    EXPECT_EQ(b_stops, 0u) << "B stopped a server it did not start";
    EXPECT_EQ(panel.count("/api/v1/stop"), 1u);
}

// Tailscale runs here with MagicDNS: the address panel gives the name friends
// type with the server's port, its Copy puts it on the clipboard, and the
// Players tab holds the invite section. The window starts in the light glass
// look, so the page is drawn in it from its first frame.
TEST(ShellWindow, TheGlassAddressPanelGivesTheTailscaleAddressAndTheInviteSection) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "light"})", "My server", "my-server");
    std::ofstream(folder / "server.toml") << "[server]\n";
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.install_as(home / "bin" / "tailscale");
    program.answer(R"({"tailscale status": {"stdout": "{\"BackendState\": \"Running\", \"Self\": {\"ID\": \"n1\", \"HostName\": \"box\", \"DNSName\": \"box.tail.ts.net.\", \"TailscaleIPs\": [\"100.64.0.7\"]}, \"CurrentTailnet\": {\"Name\": \"tail\", \"MagicDNSEnabled\": true}}"},
                       "config": {"stdout": "{\"server\": {\"port\": 25566, \"max_players\": 10}, \"world\": {\"game_mode\": \"survival\", \"name\": \"world\"}}\n"},
                       "*": {"stdout": "", "exit": 0}})");
    const fs::path clipboard = home / "clipboard.txt";
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                      {"SCRIPTED_PROGRAM", program.variable()},
                                                      {"TORVANE_LAUNCHER_TAILSCALE", (home / "bin" / "tailscale").string()},
                                                      {"TORVANE_NO_KEYCHAIN", "1"},
                                                      {"TORVANE_LAUNCHER_CLIPBOARD", clipboard.string()}};
    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = fs::path(TEST_SHOTS_DIR) / "servers-card-light-glass.png";
    const auto facts = headless_run(home,
                                    "wait-for server-card-detail players; wait-for ts-address :25566; click ts-copy; "
                                    "wait-for server-invite; wait-file " + clipboard.string() + "; grab " + shot.string(),
                                    extra);
    EXPECT_EQ(text_of(facts, "ts-address"), "box.tail.ts.net:25566");
    EXPECT_EQ(text_of(facts, "ts-text"), "Through Tailscale. Only the friends you invite can reach it.");
    EXPECT_FALSE(shown(facts, "ts-install"));
    EXPECT_TRUE(shown(facts, "server-invite"));
    EXPECT_EQ(support::read_file(clipboard), "box.tail.ts.net:25566");
    // No access token yet: the sharing panel offers the admin console and the token, as the look's own buttons.
    EXPECT_EQ(text_of(facts, "ts-console-label"), "Open the admin console");
    EXPECT_EQ(text_of(facts, "ts-token-label"), "Use an access token\u2026");
    ASSERT_TRUE(element(facts, "ts-console"));
    EXPECT_EQ(number(*element(facts, "ts-console"), "height"), 36) << "the glass look's button";
    // The card's folder button is built once, as the page loads: its glyph is the light look's dark ink, not the
    // white of a look the window never showed.
    const auto picture = pictures::decode_picture_fitted(shot, 8192);
    const auto* folder_button = element(facts, "server-folder");
    ASSERT_TRUE(picture && folder_button);
    const auto left = static_cast<std::uint32_t>(number(*folder_button, "x")),
               top = static_cast<std::uint32_t>(number(*folder_button, "y"));
    ASSERT_TRUE(left >= 2 && left + 32 <= picture->width && top + 32 <= picture->height) << left << ", " << top;
    double darkest = 255;
    for (std::uint32_t y = top; y < top + 32; ++y)
        for (std::uint32_t x = left; x < left + 32; ++x) darkest = std::min(darkest, brightness(*picture, x, y));
    EXPECT_LT(darkest, brightness(*picture, left - 2, top + 16) - 80);
}

// One channel of a grab's pixel at window coordinates.
int channel(const pictures::Picture& shot, double x, double y, int c) {
    const auto at = static_cast<std::size_t>(y) * shot.width + static_cast<std::size_t>(x);
    return shot.rgba[at * 4 + static_cast<std::size_t>(c)];
}

// "My server" on port 25566, its program also standing in for `tailscale`,
// which runs here as device n1 at 100.64.0.7; the window's variables for it
// with Tailscale's API at `api`.
std::map<std::string, std::string> host_shared_server(const support::TempDir& home, const support::Scripted& program,
                                                      const std::string& api) {
    const fs::path folder = list_server(home, R"({"appearance": "dark"})", "My server", "my-server");
    std::ofstream(folder / "server.toml") << "[server]\n";
    program.install_as(server_program(home));
    program.install_as(home / "bin" / "tailscale");
    program.answer(R"({"tailscale status": {"stdout": "{\"BackendState\": \"Running\", \"Self\": {\"ID\": \"n1\", \"HostName\": \"box\", \"TailscaleIPs\": [\"100.64.0.7\"]}}"},
                       "config": {"stdout": "{\"server\": {\"port\": 25566, \"max_players\": 10}, \"world\": {\"game_mode\": \"survival\", \"name\": \"world\"}}\n"},
                       "*": {"stdout": "", "exit": 0}})");
    return {{"TORVANE_LAUNCHER_PAGE", "servers"},
            {"SCRIPTED_PROGRAM", program.variable()},
            {"TORVANE_LAUNCHER_TAILSCALE", (home / "bin" / "tailscale").string()},
            {"TORVANE_TAILSCALE_API", api}};
}

// The glass Players tab's sharing panel against a fake Tailscale API: a pasted
// access token opens the invitations, a listed invitation is a row of the
// look whose Withdraw, clicked twice, sends one DELETE, says so and takes the
// row away; the rules read as Tailscale's default offer the limit. The panel
// is grabbed in the dark and light glass looks and the flat Nord light one.
TEST(ShellWindow, TheSharingPanelTakesATokenAndWithdrawsAnInvitation) {
    support::TempDir home;
    support::Scripted program{home / "script"};
    // Tailscale lists the invitation until it is withdrawn.
    auto withdrawn = std::make_shared<std::atomic<bool>>(false);
    support::FakeHttp api;
    api.route("GET", "/api/v2/device/n1/device-invites", [withdrawn](const support::LoggedRequest&) {
        return support::Reply{200, {}, *withdrawn ? "[]" : R"([{"id": "7", "inviteUrl": "https://login.tailscale.com/i/7", "created": "2026-12-01T10:00:00Z"}])"};
    });
    api.route("GET", "/api/v2/tailnet/-/acl",
              support::Reply{200, {{"ETag", "\"e1\""}}, R"({"acls": [{"action": "accept", "src": ["*"], "dst": ["*:*"]}]})"});
    // Slow enough that the second click comes while the first runs.
    api.route("DELETE", "/api/v2/device-invites/7", [withdrawn](const support::LoggedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        *withdrawn = true;
        return support::Reply{200, {}, ""};
    });
    auto extra = host_shared_server(home, program, api.url("//"));
    extra["TORVANE_NO_KEYCHAIN"] = "1";
    // The token lives in the run's own store: each run pastes it.
    const std::string with_token =
        "wait-for server-card-detail players; wait-for ts-token; wheel server-card-name -3000; click ts-token; "
        "wait-for field-Token; click field-Token; type tskey-api-k1; key Return; wait-for ts-revoke-7; "
        "wait-for ts-limit; wheel server-card-name -3000; ";
    fs::create_directories(TEST_SHOTS_DIR);
    const auto listed = headless_run(
        home, with_token + "grab " + (fs::path(TEST_SHOTS_DIR) / "server-sharing-dark-glass.png").string(), extra);
    EXPECT_EQ(text_of(listed, "ts-invite-0-title"), "Link not used yet");
    EXPECT_EQ(text_of(listed, "ts-invite-0-description"), "Made 2026-12-01");
    EXPECT_EQ(text_of(listed, "ts-revoke-7-label"), "Withdraw");

    // The light looks: the flat one shows the panel on the open server's Overview. The panel's own buttons take
    // the look's dark ink at 8 %, a little darker than what lies beside them.
    const struct {
        const char* look;
        const char* settings;
        const char* open;
    } light[] = {{"light-glass", R"({"appearance": "light"})", ""},
                 {"nord-light", R"({"appearance": "light", "theme": "nord"})",
                  "wait-for server-tabs; "}};
    for (const auto& look : light) {
        SCOPED_TRACE(look.look);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        const std::string steps =
            *look.open ? std::string(look.open) +
                             "wait-for ts-token; reveal ts-token; click ts-token; wait-for field-Token; click field-Token; "
                             "type tskey-api-k1; "
                             "key Return; wait-for ts-revoke-7; reveal ts-invite; "
                       : with_token;
        const auto shot = fs::path(TEST_SHOTS_DIR) / fmt::format("server-sharing-{}.png", look.look);
        const auto facts = headless_run(home, steps + "grab " + shot.string(), extra);
        EXPECT_EQ(text_of(facts, "ts-invite-0-title"), "Link not used yet");
        EXPECT_EQ(text_of(facts, "ts-revoke-7-label"), "Withdraw");
        const auto picture = pictures::decode_picture_fitted(shot, 8192);
        const auto* invite = element(facts, "ts-invite");
        ASSERT_TRUE(picture && invite);
        const double inside = number(*invite, "x") + 5, outside = number(*invite, "x") - 4, row = number(*invite, "y") + 6;
        ASSERT_TRUE(outside >= 0 && row >= 0 && row < picture->height) << "the button in view: " << outside << ", " << row;
        for (int c = 0; c < 3; ++c) {
            EXPECT_LT(channel(*picture, inside, row, c), channel(*picture, outside, row, c) - 2) << c;
            EXPECT_GE(channel(*picture, inside, row, c), channel(*picture, outside, row, c) * 0.92 - 4) << c;
        }
        // The heading above the invitations is drawn in the look's ink, not the dark look's white.
        if (const auto* heading = element(facts, "ts-invite-heading")) {
            int darkest = 255;
            for (double y = number(*heading, "y"); y < number(*heading, "y") + number(*heading, "height"); ++y)
                for (double x = number(*heading, "x"); x < number(*heading, "x") + 60; ++x)
                    darkest = std::min(darkest, channel(*picture, x, y, 1));
            EXPECT_LT(darkest, channel(*picture, outside, row, 1) - 80);
        } else {
            EXPECT_TRUE(*look.open) << "the glass look names its heading";
        }
    }
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";

    const auto facts = headless_run(
        home, with_token + "click ts-revoke-7; click ts-revoke-7; wait-for ts-notice Withdrawn; wait-gone ts-revoke-7", extra);
    EXPECT_EQ(text_of(facts, "ts-notice"), "Withdrawn: that friend can't reach this computer any more.");
    std::size_t deletes = 0;
    for (const auto& request : api.requests()) deletes += request.method == "DELETE";
    EXPECT_EQ(deletes, 1u) << "the second click came while the first ran";
    EXPECT_FALSE(shown(facts, "ts-revoke-7"));

    // Without a keychain the saved token's notice says so in the window's language.
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "language": "de"})";
    const auto german = headless_run(
        home, "wait-for ts-token; wheel server-card-name -3000; click ts-token; wait-for field-Token; click field-Token; "
              "type tskey-api-k1; key Return; wait-for ts-limit",
        extra);
    EXPECT_EQ(text_of(german, "ts-notice"),
              "Hier gibt es keinen Schl\u00fcsselbund: Das Token wird aufbewahrt, bis der Launcher schlie\u00dft.");
}

}  // namespace

#include "support/keyring.hpp"

namespace {

// The rest of the sharing panel against a fake Tailscale API and a real
// keyring. A paste that is no access token is refused; a token is typed
// masked and kept in the keyring; an address without "@" makes no
// invitation. The next run reads the token back: an invitation shows its
// link and empties the address; the limit is checked by Tailscale before it
// is written over the rules read (their ETag); a later change meets rules
// that changed meanwhile; forgetting deletes the keyring's entry.
TEST(ShellWindow, TheSharingPanelKeepsItsTokenAndChangesTheRules) {
    support::KeyringSession keyring;
    support::TempDir home;
    support::Scripted program{home / "script"};
    // Tailscale's own default rules until a write replaces them; every write after the first meets a change made
    // meanwhile in the admin console.
    struct Rules {
        std::mutex mutex;
        std::string policy = R"({"acls": [{"action": "accept", "src": ["*"], "dst": ["*:*"]}]})";
        int writes = 0;
    };
    auto rules = std::make_shared<Rules>();
    support::FakeHttp api;
    api.route("GET", "/api/v2/device/n1/device-invites", support::Reply{200, {}, "[]"});
    api.route("POST", "/api/v2/device/n1/device-invites",
              support::Reply{200, {}, R"([{"id": "9", "inviteUrl": "https://login.tailscale.com/admin/invite/9", "created": "2026-12-30T06:00:00Z"}])"});
    api.route("GET", "/api/v2/tailnet/-/acl", [rules](const support::LoggedRequest&) {
        std::lock_guard lock(rules->mutex);
        return support::Reply{200, {{"ETag", fmt::format("\"e{}\"", rules->writes + 1)}}, rules->policy};
    });
    api.route("POST", "/api/v2/tailnet/-/acl/validate", support::Reply{200, {}, "{}"});
    api.route("POST", "/api/v2/tailnet/-/acl", [rules](const support::LoggedRequest& request) {
        std::lock_guard lock(rules->mutex);
        if (rules->writes++ > 0) return support::Reply{412, {}, R"({"message": "precondition failed"})"};
        rules->policy = request.body;
        return support::Reply{200, {}, request.body};
    });
    auto extra = host_shared_server(home, program, api.url("//"));
    for (const auto& [name, value] : keyring.environment()) extra[name] = value;
    const auto stored = [&] {
        // The launcher's credential service.
        return keyring.secret_tool({"lookup", "service", "dev.torvane.launcher", "account", "tailscale-api-token"});
    };
    const std::string open = "wait-for server-card-detail players; ";
    const std::string down = "wheel server-card-name -3000; ";

    // Two tokens of one length, each grabbed as typed.
    const auto pasted = headless_run(
        home,
        open + "wait-for ts-token; " + down + "click ts-token; wait-for field-Token; click field-Token; type abc; key Return; "
               "click ts-token-save; wait-for ts-notice Paste; grab-facts " + (home / "refused").string() +
               "; click field-Token; key End; key Backspace; key Backspace; key Backspace; type tskey-api-zz; grab-facts " +
               (home / "zz").string() +
               "; key Backspace; key Backspace; type k1; grab-facts " + (home / "k1").string() +
               "; key Return; wait-for ts-limit; " + down + "click field-Email; type bob; key Return; wait-for ts-notice email",
        extra);
    const auto refused = json::parse(support::read_file(home / "refused" / "window.json"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(text_of(*refused, "ts-notice"), "Paste the access token Tailscale showed (it begins with tskey-).");
    // Drawn as bullets: the two tokens look the same.
    const auto field = element(*refused, "field-Token");
    ASSERT_TRUE(field);
    const auto zz = pictures::decode_picture_fitted(home / "zz" / "window.png", 8192);
    const auto k1 = pictures::decode_picture_fitted(home / "k1" / "window.png", 8192);
    ASSERT_TRUE(zz && k1);
    std::size_t differ = 0;
    for (auto y = static_cast<std::size_t>(number(*field, "y")); y < number(*field, "y") + number(*field, "height"); ++y)
        for (auto x = static_cast<std::size_t>(number(*field, "x")); x < number(*field, "x") + number(*field, "width"); ++x)
            for (int c = 0; c < 3; ++c) differ += zz->rgba[(y * zz->width + x) * 4 + c] != k1->rgba[(y * k1->width + x) * 4 + c];
    EXPECT_EQ(differ, 0u) << "the field shows what was typed";
    EXPECT_EQ(text_of(pasted, "ts-notice"), "That isn't an email address.");
    EXPECT_EQ(stored().out, "tskey-api-k1");
    std::size_t invites = 0;
    for (const auto& request : api.requests()) invites += request.method == "POST" && request.path.ends_with("device-invites");
    EXPECT_EQ(invites, 0u) << "no invitation for bob";

    // The secondary buttons of the panel's own actions lie on the ink at 8 %.
    const auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    const auto* invite = element(pasted, "ts-invite");
    ASSERT_TRUE(invite);
    const double inside = number(*invite, "x") + 5, outside = number(*invite, "x") - 4, row = number(*invite, "y") + 6;
    const double seen = invite->find("opacity") ? number(*invite, "opacity") : 1.0;
    for (int c = 0; c < 3; ++c)
        // White ink in the dark look.
        EXPECT_NEAR(channel(*shot, inside, row, c),
                    channel(*shot, outside, row, c) + 0.08 * seen * (255 - channel(*shot, outside, row, c)), 4)
            << c;

    const auto invited = headless_run(
        home, open + "wait-for ts-limit; " + down + "click field-Email; type friend@example.org; key Return; " +
                  "wait-for ts-fresh-link invite; " + down + "click ts-limit; click ts-limit-go; wait-for ts-access-text 25566",
        extra);
    EXPECT_EQ(text_of(invited, "ts-fresh-link"), "https://login.tailscale.com/admin/invite/9");
    EXPECT_TRUE(shown(invited, "field-Email-placeholder")) << "the next invitation would go to the same address";
    EXPECT_EQ(text_of(invited, "ts-access-text"), "Friends you share with reach only the Minecraft server (port 25566).");
    std::vector<std::string> changes;
    for (const auto& request : api.requests())
        if (request.method == "POST") changes.push_back(request.path + " " + request.header("If-Match").value_or("-"));
    EXPECT_EQ(changes, (std::vector<std::string>{"/api/v2/device/n1/device-invites -", "/api/v2/tailnet/-/acl/validate -",
                                                 "/api/v2/tailnet/-/acl \"e1\""}));
    for (const auto& request : api.requests()) {
        if (request.method == "POST" && request.path.ends_with("device-invites")) {
            EXPECT_NE(request.body.find(R"("email":"friend@example.org")"), std::string::npos) << request.body;
        }
    }

    const auto forgotten = headless_run(
        home, open + "wait-for ts-unlimit; " + down + "click ts-unlimit; wait-for ts-notice meanwhile; grab-facts " +
                  (home / "changed").string() + "; click ts-forget; wait-for ts-token",
        extra);
    const auto changed = json::parse(support::read_file(home / "changed" / "window.json"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(text_of(*changed, "ts-notice"), "The access controls changed meanwhile: look again before changing them.");
    EXPECT_TRUE(shown(forgotten, "ts-token"));
    EXPECT_FALSE(shown(forgotten, "ts-invite"));
    EXPECT_EQ(stored().exit_code, 1) << stored().out;
}

// The glass create dialog: its title follows the window's width; copying a
// world lists the game's worlds with their labels and previews the copy; a
// friend typed and entered joins the list; Create without the EULA only
// reminds in the danger colour, then makes the server with its friends.
TEST(ShellWindow, TheGlassCreateDialogPreviewsTheCopyAndMakesTheServer) {
    support::TempDir home;
    fs::create_directories(home / "launcher");
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"*": {"stdout": "", "exit": 0}})");
    const auto resources = home / "launcher" / "server-runtime" / "game-files" / "torvane-client" / "26.3";
    fs::create_directories(resources);
    std::ofstream(resources / "torvane-resources.json") << "{}";
    for (const char* world : {"Alpha", "Beta"}) {
        fs::create_directories(home / "game" / "saves" / world);
        std::ofstream(home / "game" / "saves" / world / "level.dat") << std::string(1000, 'x');
    }
    // Alpha was played last; only Beta has an icon.
    fs::last_write_time(home / "game" / "saves" / "Beta" / "level.dat",
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    std::ofstream(home / "game" / "saves" / "Beta" / "icon.png", std::ios::binary) << support::png_bytes(64, 64);
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                      {"SCRIPTED_PROGRAM", program.variable()}};
    fs::create_directories(TEST_SHOTS_DIR);
    const std::string open = "wait-for server-create; click server-create; wait-for create-go; ";

    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    for (const auto& [width, line] : {std::pair{1000, 32.0}, {1400, 42.0}}) {
        SCOPED_TRACE(width);
        const auto sized = headless_run(home, "resize " + std::to_string(width) + " 900; " + open + "wait 200", extra);
        ASSERT_TRUE(element(sized, "create-title"));
        const auto* height = element(sized, "create-title")->find("height");
        EXPECT_EQ(height->as_u64() ? static_cast<double>(*height->as_u64()) : height->as_f64() ? *height->as_f64() : 0.0, line);
    }
    const auto copy = headless_run(
        home, open + "wait-for create-world-copy-detail 2 worlds; click create-world-copy; wait-for create-copy-1; "
                     "click create-copy-1; grab " +
                  (fs::path(TEST_SHOTS_DIR) / "server-create-dark-glass.png").string(),
        extra);
    EXPECT_EQ(text_of(copy, "create-world-copy-detail"), "2 worlds to pick from");
    EXPECT_EQ(text_of(copy, "create-copy-0-title"), "Alpha");
    EXPECT_TRUE(text_of(copy, "create-copy-0-detail").starts_with("Torvane \u00B7 ")) << text_of(copy, "create-copy-0-detail");
    EXPECT_EQ(text_of(copy, "create-preview-world"), "A copy of Beta");
    EXPECT_TRUE(shown(copy, "create-picture-icon")) << "Beta's own icon";
    EXPECT_TRUE(shown(copy, "create-copy-1-icon"));
    EXPECT_FALSE(shown(copy, "create-copy-0-icon"));

    // A new world shows the game mode's own picture, drawn from the program's file.
    for (const char* mode : {"survival", "adventure"}) {
        SCOPED_TRACE(mode);
        const auto shot_path = home / (std::string(mode) + ".png");
        const auto fresh = headless_run(
            home, open + "click create-mode-" + mode + "; wait 300; grab " + shot_path.string(), extra);
        ASSERT_TRUE(shown(fresh, "create-picture-mode"));
        EXPECT_FALSE(shown(fresh, "create-picture-icon"));
        const auto shot = pictures::decode_picture_fitted(shot_path, 8192);
        const auto art = pictures::decode_picture_fitted(fs::path(MODE_PICTURES_DIR) / (std::string(mode) + ".webp"), 8192);
        ASSERT_TRUE(shot && art);
        ASSERT_EQ(art->width, 608u);
        const auto* frame = element(fresh, "create-picture-mode");
        // A 5 x 5 average at a few places of the picture, in the window and in the file at twice the size.
        for (const auto& [fx, fy] : {std::pair{0.5, 0.3}, {0.25, 0.8}, {0.8, 0.6}}) {
            const auto wx = static_cast<std::uint32_t>(number(*frame, "x") + fx * number(*frame, "width"));
            const auto wy = static_cast<std::uint32_t>(number(*frame, "y") + fy * number(*frame, "height"));
            const auto ax = static_cast<std::uint32_t>(fx * art->width), ay = static_cast<std::uint32_t>(fy * art->height);
            for (int c = 0; c < 3; ++c) {
                double in_window = 0, in_file = 0;
                for (int d = -2; d <= 2; ++d)
                    for (int e = -2; e <= 2; ++e) {
                        in_window += shot->rgba[((wy + e) * shot->width + wx + d) * 4 + c];
                        in_file += art->rgba[((ay + 2 * e) * art->width + ax + 2 * d) * 4 + c];
                    }
                EXPECT_NEAR(in_window / 25, in_file / 25, 14) << fx << "," << fy << " channel " << c;
            }
        }
        // Round corners: the frame's very corner shows the aside behind it, as just left of the frame does.
        const auto fx = static_cast<std::uint32_t>(number(*frame, "x")), fy = static_cast<std::uint32_t>(number(*frame, "y"));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shot->rgba[((fy + 1) * shot->width + fx + 1) * 4 + c], shot->rgba[((fy + 1) * shot->width + fx - 3) * 4 + c], 6)
                << "channel " << c;
    }

    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "light"})";
    const auto reminded = headless_run(
        home, open + "click create-go; wait-for create-status Tick; click field-Name; type Q; "
                     "reveal field-Players; click field-Players; type ab; wait 100",
        extra);
    EXPECT_EQ(text_of(reminded, "create-preview-name"), "Q");
    ASSERT_TRUE(element(reminded, "create-friend-add"));
    EXPECT_TRUE(element(reminded, "create-friend-add")->find("opacity")) << "two letters are no name";
    const auto warned_colour = element(reminded, "create-eula-label")->find("textColour")->as_string()->str();
    const auto made = headless_run(
        home, open + "reveal field-Players; click field-Players; type Steve_1; key Return; wait-for create-friend-0-name Steve_1; grab " +
                  (fs::path(TEST_SHOTS_DIR) / "server-create-light-glass.png").string() +
                  "; click create-eula; click create-go; wait-for server-card-name",
        extra);
    EXPECT_NE(element(made, "create-eula-label"), nullptr);
    EXPECT_FALSE(shown(made, "create-dialog"));
    EXPECT_EQ(text_of(made, "server-card-name"), "My server");
    bool friend_sent = false;
    for (const auto& args : program.args()) friend_sent = friend_sent || std::ranges::find(args, "Steve_1") != args.end();
    EXPECT_TRUE(friend_sent) << "the friend entered is let in";
    EXPECT_NE(warned_colour, "") << "the reminder's sentence was drawn";
}

// A create that fails for want of the selected build's prepared game files
// offers "Prepare the game files"; once the build is prepared, that button
// copies them in for the servers while the dialog stays open, and a second
// Create makes the server.
// The create dialog opens at the top of its form in both looks, also after it
// was scrolled and cancelled; the glass world list scrolls under the wheel
// without moving the form around it.
// The dialog's first opening on a visit to the page starts from the record
// as every later one does: the name field has the keys at once, and the
// preview names the server as typed.
TEST(ShellWindow, TheCreateDialogsFirstOpeningTakesTheNameAtOnce) {
    support::TempDir home;
    const auto extra = servers_page(home, R"({"appearance": "dark"})");
    const auto typed =
        headless_run(home, "wait-for server-create; click server-create; wait-for create-go; type Cove; wait 200", extra);
    EXPECT_EQ(text_of(typed, "create-preview-name"), "Cove");
}

TEST(ShellWindow, TheCreateDialogOpensAtTheTopAndItsWorldListKeepsTheWheel) {
    support::TempDir home;
    const auto extra = servers_page(home, "");
    for (int i = 0; i < 8; ++i) {
        const auto world = home / "game" / "saves" / fmt::format("World {}", i);
        fs::create_directories(world);
        std::ofstream(world / "level.dat") << "x";
    }
    const auto number_of = [](const json::Value& grab, std::string_view id, std::string_view field) {
        const auto* found = element(grab, id);
        const auto* value = found ? found->find(field) : nullptr;
        if (!value) return -1.0;
        return value->as_u64() ? static_cast<double>(*value->as_u64()) : value->as_f64() ? *value->as_f64() : -1.0;
    };
    const auto y_of = [&](const json::Value& grab, std::string_view id) { return number_of(grab, id, "y"); };
    const std::string open = "wait-for server-create; click server-create; wait-for create-go; wait 200; ";
    fs::create_directories(TEST_SHOTS_DIR);
    const struct {
        const char* look;
        const char* settings;
        const char* bottom;
    } looks[] = {{"dark-glass", R"({"appearance": "dark"})", "create-accounts"},
                 {"nord-dark", R"({"appearance": "dark", "theme": "nord"})", "create-eula"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.look);
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
        const auto first = headless_run(home, open, extra);
        const double top = y_of(first, "field-Name");
        ASSERT_GE(top, 0.0);
        EXPECT_TRUE(shown(first, "create-body-scrollbar")) << "a form taller than its card shows its bar";
        const auto scrolled = headless_run(home, open + "reveal " + look.bottom + "; wait 200", extra);
        EXPECT_LT(y_of(scrolled, "field-Name"), top) << "the form scrolls";
        const auto again = headless_run(
            home, open + "reveal " + look.bottom + "; click create-cancel; wait-gone create-go; " + open, extra);
        EXPECT_EQ(y_of(again, "field-Name"), top) << "a new opening starts at the top";
        // Escape closes it with the focus off its fields too.
        const auto escaped = headless_run(home, open + "focus create-body; key Escape; wait 300", extra);
        EXPECT_FALSE(shown(escaped, "create-dialog"));
    }
    // The glass list of eight worlds stops at 232 px and takes the wheel itself.
    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    const std::string copy = open + "click create-world-copy; wait-for create-copy-0; wait 200; ";
    const auto listed = headless_run(home, copy, extra);
    EXPECT_EQ(number_of(listed, "create-worlds", "height"), 232.0);
    const auto wheeled = headless_run(
        home, copy + "wheel create-worlds -200; grab " + (fs::path(TEST_SHOTS_DIR) / "server-create-worlds-dark-glass.png").string(),
        extra);
    EXPECT_EQ(y_of(wheeled, "field-Name"), y_of(listed, "field-Name")) << "the form stays where it was";
    EXPECT_LT(y_of(wheeled, "create-copy-0"), y_of(listed, "create-copy-0")) << "the list moved";
    // At its end the list still keeps the wheel: the form does not take it over.
    const auto at_end = headless_run(home, copy + "wheel create-worlds -2000; wheel create-worlds -200", extra);
    EXPECT_EQ(y_of(at_end, "field-Name"), y_of(listed, "field-Name"));
}

// The pages begin 14 px below the top bar in the glass look (the content
// area's margin, outside the page's scroll) and 28 px below it in the flat one
// (the page holder's padding, inside the scroll: the page's scroll area begins
// at the bar, and the padding scrolls away with the page). Home begins at the
// bar and places its own. The glass Settings page stops 14 px above the
// window's bottom, the flat one scrolls down to it.
TEST(ShellWindow, ThePagesBeginBelowTheTopBarByTheLooksSpace) {
    const struct {
        const char* settings;
        double gap;
        double scroll_top;
        double settings_margin;
    } looks[] = {{R"({"appearance": "dark"})", 14, 14, 14}, {R"({"appearance": "light", "theme": "nord"})", 28, 0, 0}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.settings);
        support::TempDir home;
        write_settings(home, look.settings);
        const auto facts = headless_run(home, "wait-for nav-Versions; click nav-Versions; wait-for versions-page; wait 200");
        const auto at = [&](std::string_view id, std::string_view field) {
            const auto* found = element(facts, id);
            return found ? number(*found, field) : -1.0;
        };
        const double bar = at("top-bar", "y") + at("top-bar", "height");
        EXPECT_EQ(at("versions-header", "y") - bar, look.gap) << "the page shown";
        EXPECT_EQ(at("versions-list", "y") - bar, look.scroll_top) << "its scroll area";
        for (const char* loader : {"versions-page-loader", "settings-page-loader", "servers-page-loader",
                                   "glass-mods-loader", "flat-page", "wardrobe-page-loader", "shop-page-loader"}) {
            SCOPED_TRACE(loader);
            EXPECT_EQ(at(loader, "y") - bar, look.scroll_top);
        }
        EXPECT_EQ(at("home-page", "y"), bar);
        const double bottom = at("page-content", "y") + at("page-content", "height");
        EXPECT_EQ(bottom - at("settings-page-loader", "y") - at("settings-page-loader", "height"), look.settings_margin);
    }
    // Each flat page's first block sits 28 px into a scroll area that begins
    // at the bar; scrolled down, the page runs on up to the bar.
    const struct {
        const char* page;
        const char* scroll;
        const char* first;
    } flat_pages[] = {{"versions", "versions-list", "versions-header"},
                      {"settings", "settings-column", "settings-heading"},
                      {"mods", "mods-results", "mods-card"},
                      {"servers", "flat-page", "servers-heading"}};
    for (const auto& page : flat_pages) {
        SCOPED_TRACE(page.page);
        support::TempDir home;
        write_settings(home, R"({"appearance": "dark", "theme": "nord"})");
        const std::map<std::string, std::string> opened = {{"TORVANE_LAUNCHER_PAGE", page.page}};
        const std::string show = std::string("resize 1180 420; wait-for ") + page.first + "; wait 300; ";
        const auto still = headless_run(home, show, opened);
        const auto scrolled = headless_run(home, show + "wheel " + page.scroll + " -3000", opened);
        const auto at = [](const json::Value& facts, std::string_view id) {
            const auto* found = element(facts, id);
            return found ? number(*found, "y") : -1.0;
        };
        const double bar = at(still, "top-bar") + number(*element(still, "top-bar"), "height");
        EXPECT_EQ(at(still, page.scroll), bar);
        EXPECT_EQ(at(still, page.first) - bar, 28);
        EXPECT_EQ(at(scrolled, page.scroll), bar);
        EXPECT_LT(at(scrolled, page.first), bar) << "the padding and the first block scrolled away";
    }
}

// The create dialog lies below the palette and the title bar: Ctrl+K over it
// shows the palette on top, whose rows take the pointer, and the title bar's
// close still closes the window, in both looks.
TEST(ShellWindow, TheCreateDialogLiesBelowThePaletteAndTheTitleBar) {
    support::TempDir home;
    const std::string open = "wait-for server-create; click server-create; wait-for create-go; wait 200; ";
    const auto picked = headless_run(
        home, open + "key Ctrl+K; wait-for palette-row-2; click palette-row-2; wait-gone palette",
        servers_page(home, R"({"appearance": "dark"})"));
    EXPECT_EQ(text_of(picked, "shown-page"), "Mods") << "the press reached the palette's Open Mods";
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "light", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        const fs::path still_open = home / "still-open";
        auto env = window_environment(home);
        window_test::make_headless(env, home / "grab", open + "click window-close; wait 500; touch " + still_open.string());
        for (auto& [name, value] : servers_page(home, settings)) env[name] = value;
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_FALSE(fs::exists(still_open)) << "the window closed at the press";
    }
}

// The application's Quit and Close Window each end the launcher's window,
// which writes its last settings as it goes.
TEST(ShellWindow, TheApplicationsQuitAndCloseWindowEndTheWindow) {
    for (const char* action : {"torvane_launcher::Quit", "torvane_launcher::CloseWindow"}) {
        SCOPED_TRACE(action);
        support::TempDir home;
        const fs::path still_open = home / "still-open";
        auto env = window_environment(home);
        window_test::make_headless(env, home / "grab",
                                   std::string("wait-for window-close; action ") + action + "; wait 500; touch " +
                                       still_open.string());
        const auto ran = window_test::run_program(support::launcher_path(), {}, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
        EXPECT_FALSE(fs::exists(still_open)) << "the window ended at the action";
    }
}

// Where the desktop keeps every application's menus (a global menu registrar
// on the session bus), the window offers its two there, in order, and their
// items run the actions: the registrar's click on Quit ends the window.
TEST(ShellWindow, TheDesktopsMenuBarOffersTheApplicationsMenus) {
    support::TempDir home;
    const fs::path layout = home / "menus.txt";
    const fs::path ready = home / "registrar.ready";
    const fs::path still_open = home / "still-open";
    auto env = window_environment(home);
    window_test::make_headless(env, home / "grab",
                               "wait-file " + layout.string() + "; wait 5000; touch " + still_open.string());
    env["QT_QPA_PLATFORM"] = "xcb";
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    const std::string script = quoted(FAKE_MENU_REGISTRAR) + " " + quoted(layout.string()) + " " +
                               quoted(ready.string()) + " 'Quit Lumeric Launcher' >/dev/null 2>&1 & i=0; while [ ! -e " +
                               quoted(ready.string()) + " ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done; exec " +
                               quoted(support::launcher_path());
    const auto ran = window_test::run_program(
        support::xvfb_run_path(),
        {"-s", "-screen 0 1280x800x24", "/usr/bin/dbus-run-session", "--", "/bin/sh", "-c", script}, env);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    std::ifstream read(layout);
    const std::string menus{std::istreambuf_iterator<char>(read), {}};
    EXPECT_EQ(menus, "Lumeric Launcher\n  Quit Lumeric Launcher\nWindow\n  Close Window\n");
    EXPECT_FALSE(fs::exists(still_open)) << "the menu's Quit ended the window";
}

// The glass create dialog's close and a friend's remove are the kit's icon
// buttons (36 and 28 px): the 8% ink layer and the pointing hand under the
// pointer; a click takes the friend off and closes the dialog.
TEST(ShellWindow, TheGlassCreateDialogsIconButtonsAreTheKits) {
    support::TempDir home;
    const auto extra = servers_page(home, R"({"appearance": "dark"})");
    const std::string open = "wait-for server-create; click server-create; wait-for create-go; wait 200; "
                             "reveal field-Players; click field-Players; type Steve_1; key Return; "
                             "wait-for create-friend-0-name Steve_1; type Alex_2; key Return; wait-for create-friend-1-name Alex_2; ";
    // The first friend keeps no remove button; the second has one.
    for (const auto& [id, size] : {std::pair{"create-close", 36.0}, std::pair{"create-friend-remove-1", 28.0}}) {
        SCOPED_TRACE(id);
        const auto hovered = headless_run(home, open + "hover " + id + "; wait 200", extra);
        ASSERT_TRUE(element(hovered, id));
        EXPECT_EQ(number(*element(hovered, id), "width"), size);
        EXPECT_TRUE(shown(hovered, std::string(id) + "-fade"));
        EXPECT_EQ(hovered.find("cursor")->as_string()->view(), "pointing-hand");
    }
    const auto removed = headless_run(home, open + "click create-friend-remove-1; wait-gone create-friend-1-name", extra);
    EXPECT_FALSE(shown(removed, "create-friend-1-name"));
    EXPECT_TRUE(shown(removed, "create-friend-0-name"));
    const auto closed = headless_run(home, open + "click create-close; wait-gone create-go", extra);
    EXPECT_FALSE(shown(closed, "create-dialog"));
}

// The most-players steppers stop at 1 and at 100 and are drawn inert there,
// in both looks; Name and Seed are 400 px wide in both.
TEST(ShellWindow, TheCreateDialogsSteppersAreInertAtTheirEnds) {
    support::TempDir home;
    std::string fewer, more;
    for (int i = 0; i < 12; ++i) fewer += "click create-fewer; ";
    for (int i = 0; i < 100; ++i) more += "click create-more; ";
    const std::string open = "wait-for server-create; click server-create; wait-for create-go; wait 200; reveal create-fewer; ";
    // 1 for an element drawn whole, -1 for one not there.
    const auto opacity = [](const json::Value& facts, std::string_view id) {
        const auto* e = element(facts, id);
        return !e ? -1.0 : e->find("opacity") ? number(*e, "opacity") : 1.0;
    };
    for (const char* settings : {R"({"appearance": "dark"})", R"({"appearance": "dark", "theme": "nord"})"}) {
        SCOPED_TRACE(settings);
        const auto extra = servers_page(home, settings);
        const auto low = headless_run(home, open + fewer + "wait 200", extra);
        EXPECT_EQ(text_of(low, "create-players"), "1");
        EXPECT_LT(opacity(low, "create-fewer"), 1);
        EXPECT_GT(opacity(low, "create-fewer"), 0);
        EXPECT_EQ(opacity(low, "create-more"), 1);
        for (const char* field : {"field-Name", "field-Seed"}) {
            const auto* e = element(low, field);
            EXPECT_EQ(e ? number(*e, "width") : -1, 400) << field;
        }
        const auto high = headless_run(home, open + more + "wait 200", extra);
        EXPECT_EQ(text_of(high, "create-players"), "100");
        EXPECT_LT(opacity(high, "create-more"), 1);
        EXPECT_GT(opacity(high, "create-more"), 0);
        EXPECT_EQ(opacity(high, "create-fewer"), 1);
    }
}

// In the glass create dialog "Prepare the game files" is the kit's 48 px
// glass button, 14 px in from its sides.
TEST(ShellWindow, TheGlassCreateDialogsFixIsTheKitsButton) {
    support::TempDir home;
    support::Scripted program{home / "script"};
    program.answer(R"({"*": {"stdout": "", "exit": 0}})");
    support::BuildLayout unprepared;
    unprepared.prepared = false;
    const auto build = support::lay_out_build(home / "launcher" / "versions", "v1.4", unprepared);
    program.install_as(build / "torvane-server");
    const auto extra = servers_page(home, R"({"appearance": "dark", "selected": "v1.4"})",
                                    {{"SCRIPTED_PROGRAM", program.variable()}});
    const auto facts = headless_run(home,
                                    "wait-for server-create; click server-create; wait-for create-go; reveal create-eula; "
                                    "click create-eula; click create-go; wait-for create-fix; hover field-Name; wait 200; grab " + (fs::path(TEST_SHOTS_DIR) / "server-create-fix-dark-glass.png").string(),
                                    extra);
    const auto* fix = element(facts, "create-fix");
    ASSERT_TRUE(fix);
    EXPECT_EQ(text_of(facts, "create-fix-label"), "Prepare the game files");
    EXPECT_EQ(number(*fix, "height"), 48);
    EXPECT_NEAR(number(*element(facts, "create-fix-label"), "x") - number(*fix, "x"), 14, 1);
}

TEST(ShellWindow, TheCreateDialogsFixCopiesThePreparedGameFilesIn) {
    support::TempDir home;
    support::Scripted program{home / "script"};
    program.answer(R"({"*": {"stdout": "", "exit": 0}})");
    support::BuildLayout unprepared;
    unprepared.prepared = false;
    const auto build = support::lay_out_build(home / "launcher" / "versions", "v1.4", unprepared);
    program.install_as(build / "torvane-server");
    const auto extra = servers_page(home, R"({"appearance": "light", "theme": "nord", "selected": "v1.4"})",
                                    {{"SCRIPTED_PROGRAM", program.variable()}});
    // The build is prepared while the window shows the failure.
    std::thread preparer([&] {
        for (int i = 0; i < 2400 && !fs::exists(home / "failed"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        support::lay_out_build(home / "launcher" / "versions", "v1.4");
        std::ofstream(home / "prepared") << "";
    });
    fs::create_directories(TEST_SHOTS_DIR);
    const auto shot = (fs::path(TEST_SHOTS_DIR) / "server-create-fix-nord-light.png").string();
    // The window keeps a build's prepared state for 5 s: the fix waits that out.
    const auto fixed = headless_run(
        home,
        "wait-for server-create; click server-create; wait-for create-go; reveal create-eula; click create-eula; "
        "click create-go; wait-for create-fix; grab " + shot + "; touch " + (home / "failed").string() +
            "; wait-file " + (home / "prepared").string() + "; wait 5200; click create-fix; "
            "wait-for create-status ready; wait-gone create-fix",
        extra);
    preparer.join();
    EXPECT_EQ(text_of(fixed, "create-status"), "The game files are ready. Press Start again.");
    EXPECT_TRUE(shown(fixed, "create-dialog"));
    EXPECT_TRUE(fs::is_regular_file(home / "launcher" / "server-runtime" / "current" / "torvane-server"));
    EXPECT_TRUE(fs::is_regular_file(home / "launcher" / "server-runtime" / "game-files" / "torvane-client" / "1.21.4" /
                                    "torvane-resources.json"));
    EXPECT_FALSE(fs::exists(home / "launcher" / "servers.json")) << "nothing is made until Create again";
}

}  // namespace

namespace {

// A running server's Overview and Players tabs against its web panel: the
// players online with their operator and ping, the list with the operator it
// lacks, a refused name under the field, and a console line sent to the panel
// and echoed.
TEST(ShellWindow, TheFlatServerPageShowsItsPlayersAndSendsConsoleLines) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark", "theme": "nord"})");
    fs::create_directories(folder / ".torvane");
    std::ofstream(folder / "ops.json") << R"([{"name": "ALEX"}, {"name": "Dee"}])";
    std::ofstream(folder / "whitelist.json") << R"([{"name": "Alex", "uuid": "1f2e3d4c5b6a79880f1e2d3c4b5a6978"}])";
    std::ofstream(folder / "banned-players.json") << R"([{"name": "Mal"}])";
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status",
                support::Reply{.body = R"({"phase": "running", "sample": {"game": {"max_players": 10, "players": [
                    {"name": "Alex", "uuid": "1f2e3d4c5b6a79880f1e2d3c4b5a6978", "ping": 42}]}}})"});
    // The log's one line, then nothing new after it.
    panel.route("GET", "/api/v1/logs", [](const support::LoggedRequest& request) {
        if (request.query == "since=0") return support::Reply{.body = R"({"lines": ["Done (1.2s)!"], "next": 1})"};
        return support::Reply{.body = R"({"lines": [], "next": 1})"};
    });
    panel.route("POST", "/api/v1/command", support::Reply{.body = R"({"output": []})"});
    const auto address = host_and_port(panel);
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"}};
    const std::string open_page = "wait-for server-tabs; ";
    fs::create_directories(TEST_SHOTS_DIR);

    const auto players = headless_run(
        home,
        open_page + "click server-tabs-Players; wait-for online-name-0 Alex; click field-AddPlayer; type Bo; key Return; "
                    "wait-for player-error; grab " + (fs::path(TEST_SHOTS_DIR) / "server-players-nord-dark.png").string(),
        extra);
    EXPECT_EQ(text_of(players, "online-heading"), "Online now (1)");
    EXPECT_GE(number(*element(players, "online-heading"), "height"), 24) << "the 20 px heading style";
    EXPECT_EQ(text_of(players, "online-detail-0"), "Operator \u00B7 42 ms ping");
    EXPECT_EQ(text_of(players, "online-op-0-label"), "Remove operator");
    EXPECT_EQ(text_of(players, "allowed-name-0"), "Alex");
    EXPECT_EQ(text_of(players, "allowed-detail-0"), "Operator: can run every command");
    EXPECT_EQ(text_of(players, "allowed-name-1"), "Dee");
    EXPECT_EQ(text_of(players, "allowed-detail-1"), "Operator (not on the list: can join anyway)");
    EXPECT_FALSE(shown(players, "allowed-remove-1"));
    EXPECT_EQ(text_of(players, "banned-name-0"), "Mal");
    EXPECT_EQ(text_of(players, "player-error"), "A Minecraft name has 3 to 16 letters, digits or underscores.");

    const auto overview = headless_run(
        home,
        open_page + "wait-for server-console-line-0 Done; reveal field-Command; click field-Command; type //say hi; key Return; "
                    "wait-for server-console-line-1; grab " +
            (fs::path(TEST_SHOTS_DIR) / "server-overview-nord-dark.png").string(),
        extra);
    EXPECT_EQ(text_of(overview, "server-console-line-1"), "> say hi");
    EXPECT_EQ(text_of(overview, "online-chip-0"), "Alex");
    // This computer's network address, else localhost, with the game's own port.
    const auto shown_address = text_of(overview, "server-address");
    EXPECT_TRUE(shown_address.ends_with(":25565") && shown_address.size() > 6) << shown_address;
    bool sent = false;
    for (int i = 0; i < 200 && !sent; ++i) {
        for (const auto& request : panel.requests())
            if (request.path == "/api/v1/command" && request.body.find("\"say hi\"") != std::string::npos) sent = true;
        if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(sent) << "the line reached the panel without its slashes";
}

// The glass look draws the Players tab's headings as its muted lines and the
// banned players as plain rows, and the settings steppers as its own square
// buttons, dimmed where their target is out of bounds; the flat look keeps
// its heading style.
TEST(ShellWindow, TheGlassServerTabsDrawTheirHeadingsAndSteppersInTheirLook) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark"})");
    fs::create_directories(folder / ".torvane");
    std::ofstream(folder / "server.toml") << "[server]\n";
    std::ofstream(folder / "banned-players.json") << R"([{"name": "Mal"}])";
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"config": {"stdout": "{\"server\": {\"motd\": \"Hi\", \"port\": 25565, \"max_players\": 100, \"view_distance\": 2}, \"world\": {}, \"backups\": {\"every\": \"0\"}, \"applied\": [], \"restart\": [], \"running\": false}\n"},
                       "*": {"stdout": "", "exit": 0}})");
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status",
                support::Reply{.body = R"({"phase": "running", "sample": {"game": {"max_players": 10, "players": [
                    {"name": "Alex", "uuid": "1f2e3d4c5b6a79880f1e2d3c4b5a6978", "ping": 42}]}}})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    const auto address = host_and_port(panel);
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"},
                                                      {"SCRIPTED_PROGRAM", program.variable()}};
    fs::create_directories(TEST_SHOTS_DIR);

    const auto players = headless_run(home,
                                      "wait-for server-tab-Players; reveal server-tab-Players; click server-tab-Players; "
                                      "wait-for online-name-0 Alex; grab " +
                                          (fs::path(TEST_SHOTS_DIR) / "server-players-dark-glass.png").string(),
                                      extra);
    ASSERT_TRUE(element(players, "online-heading"));
    EXPECT_EQ(text_of(players, "online-heading"), "Online now (1)");
    EXPECT_LT(number(*element(players, "online-heading"), "height"), 20) << "the muted 13 px line";
    EXPECT_EQ(text_of(players, "banned-name-0"), "Mal");
    EXPECT_FALSE(element(players, "unban-0")->find("opacity")) << "a running server can unban";

    const auto settings = headless_run(home,
                                       "wait-for server-tab-Settings; reveal server-tab-Settings; click server-tab-Settings; "
                                       "wait-for server.max_players-more; reveal server.view_distance-more; grab " +
                                           (fs::path(TEST_SHOTS_DIR) / "server-settings-dark-glass.png").string(),
                                       extra);
    struct Step {
        const char* id;
        bool live;
    };
    for (const auto& step : {Step{"server.max_players-less", true}, Step{"server.max_players-more", false},
                             Step{"server.view_distance-less", false}, Step{"server.view_distance-more", true}}) {
        SCOPED_TRACE(step.id);
        const auto* button = element(settings, step.id);
        ASSERT_TRUE(button);
        EXPECT_EQ(number(*button, "width"), 36);
        EXPECT_EQ(number(*button, "height"), 36);
        if (step.live) EXPECT_FALSE(button->find("opacity"));
        else EXPECT_NEAR(number(*button, "opacity"), 0.35, 0.01);
    }
    // A live step button takes 8 % of the look's ink under the pointer; an inactive one nothing.
    for (const auto& step : {Step{"server.max_players-less", true}, Step{"server.max_players-more", false}}) {
        SCOPED_TRACE(step.id);
        const auto hovered = headless_run(home,
                                          "wait-for server-tab-Settings; reveal server-tab-Settings; click server-tab-Settings; "
                                          "wait-for server.max_players-more; reveal " + std::string(step.id) + "; hover " +
                                              std::string(step.id) + "; wait 300",
                                          extra);
        const auto* layer = element(hovered, std::string(step.id) + "-hover");
        ASSERT_TRUE(layer);
        if (step.live) {
            EXPECT_EQ(layer->find("fill")->as_string()->view(), "#ffffff");
        }
        EXPECT_NEAR(number(*layer, "fillAlpha"), step.live ? 0.08 : 0, 1.0 / 255);
    }
}

// The flat page's title block for a server that crashed and came back: its
// state with its uptime, the crashes' note, the live figures, the web
// panel's button live while it runs, and the server program's words on its
// last update beside its version.
TEST(ShellWindow, TheFlatServerPageSaysItsUptimeAndCrashes) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark", "theme": "nord"})");
    fs::create_directories(folder / ".torvane");
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status",
                support::Reply{.body = R"({"phase": "running", "engine_uptime_seconds": 3700, "crashes": 2,
                    "last_crash": "exit code 134",
                    "update": {"installed": "v0.4.0", "last": "Went back to v0.4.0: v0.4.1 didn't start.", "ok": false},
                    "sample": {"game": {"max_players": 10, "players": []}}})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    const auto address = host_and_port(panel);
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
    fs::create_directories(TEST_SHOTS_DIR);
    const auto facts = headless_run(home,
                                    "wait-for server-crashes; wait-for server-figure-0 0; grab " +
                                        (fs::path(TEST_SHOTS_DIR) / "server-crashes-nord-dark.png").string(),
                                    {{"TORVANE_LAUNCHER_PAGE", "servers"}});
    EXPECT_EQ(text_of(facts, "server-status"), "Running \u00B7 restarted after a crash \u00B7 up 1 h 01 min");
    EXPECT_EQ(text_of(facts, "server-crashes"),
              "The game crashed 2 times and was restarted by itself (last: exit code 134).");
    EXPECT_EQ(text_of(facts, "server-version"), "Torvane v0.4.0. Went back to v0.4.0: v0.4.1 didn't start.")
        << "the Backups tab's updates row, drawn hidden";
    EXPECT_EQ(text_of(facts, "server-figure-0"), "0 / 10");
    EXPECT_EQ(text_of(facts, "server-start-label"), "Stop");
    EXPECT_TRUE(shown(facts, "servers-back"));
}

// The glass card of a running server: Restart the kit's 44 px glass button
// with 20 px at its sides on 8% ink, Stop the kit's 44 px primary button with
// 24 px at its sides on full ink.
TEST(ShellWindow, TheGlassCardsRestartAndStopAreTheKitsButtons) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark"})");
    fs::create_directories(folder / ".torvane");
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status",
                support::Reply{.body = R"({"phase": "running", "engine_uptime_seconds": 30, "crashes": 0,
                    "sample": {"game": {"max_players": 10, "players": []}}})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", host_and_port(panel));
    fs::create_directories(TEST_SHOTS_DIR);
    const auto facts = headless_run(home,
                                    "wait-for server-restart; hover server-card-name; wait 200; grab " +
                                        (fs::path(TEST_SHOTS_DIR) / "server-running-dark-glass.png").string(),
                                    {{"TORVANE_LAUNCHER_PAGE", "servers"}});
    auto shot = pictures::decode_picture_fitted(home / "grab" / "window.png", 8192);
    ASSERT_TRUE(shot);
    const auto green = [&](const json::Value& e, double dx) {
        const auto y = static_cast<std::size_t>(number(e, "y") + 22), x = static_cast<std::size_t>(number(e, "x") + dx);
        return static_cast<int>(shot->rgba[(y * shot->width + x) * 4 + 1]);
    };
    EXPECT_EQ(text_of(facts, "server-start-label"), "Stop");
    struct Case {
        const char* id;
        double side;
    };
    for (const auto& c : {Case{"server-restart", 20}, Case{"server-start", 24}}) {
        SCOPED_TRACE(c.id);
        const auto* button = element(facts, c.id);
        const auto* label = element(facts, std::string(c.id) + "-label");
        ASSERT_TRUE(button && label);
        EXPECT_EQ(number(*button, "height"), 44);
        EXPECT_NEAR(number(*label, "x") - number(*button, "x"), c.side, 1);
    }
    const auto* restart = element(facts, "server-restart");
    const int beside = green(*restart, -3);
    EXPECT_NEAR(green(*restart, 4), std::lround(beside + (255 - beside) * 0.08), 2) << "8% ink";
    EXPECT_GE(green(*element(facts, "server-start"), 4), 250) << "full ink";
    EXPECT_EQ(element(facts, "server-start-label")->find("textColour")->as_string()->view(), "#100a1f");
    // The command row's Send, with nothing typed: dimmed, with the arrow.
    const auto* send = element(facts, "server-send");
    ASSERT_TRUE(send);
    EXPECT_EQ(number(*send, "height"), 32);
    EXPECT_NEAR(number(*element(facts, "server-send-label"), "x") - number(*send, "x"), 12, 1);
    EXPECT_NEAR(number(*send, "opacity"), 0.4, 1e-6);
    const auto pointed = headless_run(home, "wait-for server-restart; hover server-card-name; wait 100; hover server-send; wait 200",
                                      {{"TORVANE_LAUNCHER_PAGE", "servers"}});
    EXPECT_EQ(pointed.find("cursor")->as_string()->view(), "arrow");
}

// The glass card's Send runs what Enter in the command field runs: the text
// trimmed of Unicode white space as well as blanks, its slashes dropped, the
// field emptied.
TEST(ShellWindow, TheGlassCardsSendSubmitsTheCommandAsEnterDoes) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark"})");
    fs::create_directories(folder / ".torvane");
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status",
                support::Reply{.body = R"({"phase": "running", "sample": {"game": {"max_players": 10, "players": []}}})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    panel.route("POST", "/api/v1/command", support::Reply{.body = R"({"output": []})"});
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", host_and_port(panel));
    // The step's own ends are trimmed, so the trailing em space is left by
    // deleting the letter typed after it.
    const auto facts = headless_run(home,
                                    "wait-for server-restart; reveal field-Command; click field-Command; type  //say hi\u2003x; key Backspace; "
                                    "click server-send; wait 300",
                                    {{"TORVANE_LAUNCHER_PAGE", "servers"}});
    // The page asks the server for its own settings too: the typed line is the one that starts as typed.
    std::optional<std::string> sent;
    for (int i = 0; i < 200 && !sent; ++i) {
        for (const auto& request : panel.requests()) {
            if (request.path != "/api/v1/command") continue;
            const auto body = json::parse(request.body);
            const auto* line = body ? body->find("line") : nullptr;
            if (line && line->as_string() && line->as_string()->view().starts_with("say hi")) sent = line->as_string()->str();
        }
        if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(sent, "say hi");
    EXPECT_NEAR(number(*element(facts, "server-send"), "opacity"), 0.4, 1e-6) << "the field is empty again";
}

// The glass card's web-panel button works only for a running server: stopped,
// it is drawn at 0.4, is no Tab stop and keeps the arrow under the pointer.
TEST(ShellWindow, TheGlassCardsPanelButtonIsInertWhileStopped) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark"})");
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status",
                support::Reply{.body = R"({"phase": "running", "sample": {"game": {"max_players": 10, "players": []}}})"});
    panel.route("GET", "/api/v1/logs", support::Reply{.body = R"({"lines": [], "next": 0})"});
    const struct {
        bool running;
        std::string_view cursor;
        double opacity;
        bool tab_stop;
    } cases[] = {{true, "pointing-hand", 1, true}, {false, "arrow", 0.4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.running ? "running" : "stopped");
        if (c.running) {
            fs::create_directories(folder / ".torvane");
            std::ofstream(folder / ".torvane" / "api.json")
                << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", host_and_port(panel));
        } else {
            fs::remove(folder / ".torvane" / "api.json");
        }
        const auto facts = headless_run(home,
                                        std::string("wait-for server-start-label ") + (c.running ? "Stop" : "Start") +
                                            "; hover server-card-name; wait 100; hover server-panel; wait 200",
                                        {{"TORVANE_LAUNCHER_PAGE", "servers"}});
        const auto* button = element(facts, "server-panel");
        ASSERT_TRUE(button);
        EXPECT_EQ(facts.find("cursor")->as_string()->view(), c.cursor);
        const auto* opacity = button->find("opacity");
        EXPECT_NEAR(opacity ? number(*button, "opacity") : 1.0, c.opacity, 1e-6);
        EXPECT_EQ(button->find("tabStop") != nullptr, c.tab_stop);
    }
}

// While a job runs, the flat server page shows the kit's bar without a
// fraction: its track at the kit's height, its shuttle a third of it wide.
TEST(ShellWindow, TheFlatServerPageShowsTheKitsBarWhileBusy) {
    support::TempDir home;
    const fs::path folder = list_server(home, R"({"appearance": "dark", "theme": "nord"})");
    support::Scripted program{home / "script"};
    program.install_as(server_program(home));
    program.answer(R"({"start": {"sleep_ms": 1500, "exit": 0}, "*": {"stdout": "", "exit": 0}})");
    fs::create_directories(TEST_SHOTS_DIR);
    const auto facts = headless_run(home,
                                    "wait-for server-start; click server-start; wait-for server-busy-bar; grab " +
                                        (fs::path(TEST_SHOTS_DIR) / "server-busy-nord-dark.png").string(),
                                    {{"TORVANE_LAUNCHER_PAGE", "servers"}, {"SCRIPTED_PROGRAM", program.variable()}});
    ASSERT_TRUE(shown(facts, "server-busy-bar"));
    const auto* bar = element(facts, "server-busy-bar");
    const auto* shuttle = element(facts, "server-busy-bar-fill");
    ASSERT_TRUE(shuttle);
    EXPECT_EQ(number(*bar, "height"), 6);
    EXPECT_NEAR(number(*shuttle, "width"), 0.3 * number(*bar, "width"), 0.5);
    EXPECT_TRUE(text_of(facts, "server-busy").starts_with("Starting")) << text_of(facts, "server-busy");
}

// A long server log: the console shows its newest line with the scroll bar
// beside it in both looks, and a press on the flat look's bar moves the view
// back up the log.
TEST(ShellWindow, TheServerConsoleScrollsWithItsBar) {
    support::TempDir home;
    const fs::path folder = list_server(home, "");
    fs::create_directories(folder / ".torvane");
    std::ofstream(folder / "server.toml") << "[server]\n";
    std::string lines;
    for (int i = 0; i < 60; ++i) lines += fmt::format(R"({}"line {}")", i ? ", " : "", i);
    support::FakeHttp panel;
    panel.route("GET", "/api/v1/status", support::Reply{.body = R"({"phase": "running"})"});
    panel.route("GET", "/api/v1/logs", [lines](const support::LoggedRequest& request) {
        if (request.query == "since=0") return support::Reply{.body = R"({"lines": [)" + lines + R"(], "next": 60})"};
        return support::Reply{.body = R"({"lines": [], "next": 60})"};
    });
    const auto address = host_and_port(panel);
    std::ofstream(folder / ".torvane" / "api.json") << fmt::format(R"({{"address": "{}", "token": "t0ken"}})", address);
    const std::map<std::string, std::string> extra = {{"TORVANE_LAUNCHER_PAGE", "servers"}};

    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark"})";
    const auto glass = headless_run(home, "wait-for server-card-status Running; wait-for server-console; wait 300", extra);
    ASSERT_TRUE(shown(glass, "server-console-scrollbar"));
    const auto* console = element(glass, "server-console");
    const auto* bar = element(glass, "server-console-scrollbar");
    EXPECT_GE(number(*bar, "x"), number(*console, "x") + number(*console, "width"));
    EXPECT_GE(number(*bar, "height"), number(*console, "height"));

    std::ofstream(home / "launcher" / "settings.json") << R"({"appearance": "dark", "theme": "nord"})";
    const std::string open_page = "wait-for server-console-line-59; ";
    const auto in_view = [](const json::Value& facts, std::string_view line) {
        const auto* row = element(facts, line);
        const auto* view = element(facts, "server-console");
        if (!row || !*row->find("visible")->as_bool()) return false;
        return number(*row, "y") >= number(*view, "y") && bottom_of(*row) <= bottom_of(*view);
    };
    const auto newest = headless_run(home, open_page + "wait 300", extra);
    EXPECT_TRUE(in_view(newest, "server-console-line-59"));
    EXPECT_FALSE(in_view(newest, "server-console-line-0"));
    EXPECT_TRUE(shown(newest, "server-console-scrollbar"));
    const auto pressed = headless_run(home, open_page + "wait 300; reveal server-console-scrollbar; click server-console-scrollbar; wait 300", extra);
    EXPECT_FALSE(in_view(pressed, "server-console-line-59")) << "the press beside the thumb moved the view";
}

}  // namespace
