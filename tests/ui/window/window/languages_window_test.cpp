// The window in each interface language it offers: one run per language and
// look walks Home, Mods, Servers, Versions, Settings and the instance dialog,
// and one run per language shows the setup and uninstaller windows, keeping a
// grab of each beside the build tree. A shown text that is still its English
// source where the catalogue has the language's own fails, as does a text
// laid out wider than its box (cut short or spilling out).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gallery_support.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

struct Language {
    const char* code;
    const char* locale;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

const Language languages[] = {{"en", "en_US"}, {"fr", "fr_FR"}, {"ru", "ru_RU"}, {"de", "de_DE"}, {"zh", "zh_CN"},
                              {"es", "es_ES"}, {"uk", "uk_UA"}, {"pl", "pl_PL"}, {"pt-br", "pt_BR"}};

// The looks: the dark glass one, and the flat theme in the dark and the light.
struct Look {
    const char* name;
    const char* settings;  // settings.json, none for the default look
    const char* dialog;    // the instance dialog's box: each look draws its own
};
void PrintTo(const Look& look, std::ostream* out) { *out << look.name; }
const Look looks[] = {{"glass", nullptr, "instance-card"},
                      {"flat_dark", R"({"appearance": "dark", "theme": "nord"})", "instance-box"},
                      {"flat_light", R"({"appearance": "light", "theme": "nord"})", "instance-box"}};

// Each page, and the steps from the page before it to it; "{dialog}" is the
// look's instance dialog.
struct Page {
    const char* name;
    const char* steps;
};
const Page pages[] = {
    {"home", "wait-for add-instance; settle"},
    {"mods", "click nav-Mods; settle; wait 300"},
    {"servers", "click nav-Servers; settle; wait 300"},
    {"versions", "click nav-Versions; settle; wait 300"},
    {"settings", "click nav-Settings; settle; wait 300"},
    {"instance", "click nav-Home; wait-for add-instance; click add-instance; wait-for {dialog}; wait 300"},
};

json::Value read_json(const fs::path& file) {
    auto value = json::parse(support::read_file(file));
    if (!value) ADD_FAILURE() << file << " does not read";
    return value ? std::move(*value) : json::Value(json::Object{});
}

struct Catalogue {
    json::Value entries;            // English source -> translation
    std::set<std::string> same;     // entries English on purpose
    std::set<std::string> written;  // every translation: German "Start" is Home's, not Start's left English
};

Catalogue catalogue_of(const std::string& code) {
    const fs::path folder = fs::path(TORVANE_I18N_DIR);
    Catalogue c{read_json(folder / (code + ".json")), {}, {}};
    if (const auto* entries = c.entries.as_object())
        for (const auto& member : *entries)
            if (const auto* t = member.second.as_string()) c.written.emplace(t->view());
    if (fs::exists(folder / "same" / (code + ".json"))) {
        const auto same = read_json(folder / "same" / (code + ".json"));
        if (const auto* list = same.find("same"); list && list->as_array())
            for (const auto& s : *list->as_array()) c.same.emplace(s.as_string()->view());
    }
    return c;
}

// Elements showing a player's own names: the default offline name "Player" is
// a name, shown as it is in every language.
bool players_name(std::string_view id) {
    return id == "account-name" || id == "who-plays-name" || id.starts_with("offline-name-") ||
           id.starts_with("offline-chip-") || id.starts_with("game-name-chip");
}

// The shown texts still in English where the catalogue has the language's own.
std::vector<std::string> left_english(const json::Value& facts, const Catalogue& catalogue) {
    std::vector<std::string> out;
    for (const auto& t : *facts.find("texts")->as_array()) {
        const std::string text(t.find("text")->as_string()->view());
        const std::string id(t.find("id")->as_string()->view());
        if (players_name(id)) continue;
        if (const auto* own = catalogue.entries.find(text);
            own && own->as_string() && own->as_string()->view() != text && !catalogue.same.contains(text) &&
            !catalogue.written.contains(text))
            out.push_back("\"" + text + "\"" + (id.empty() ? "" : " (" + id + ")"));
    }
    return out;
}

std::map<std::string, std::string> window_environment(const support::TempDir& home, const char* locale,
                                                      const std::string& steps) {
    auto env = gallery::program_environment(home.path().string());
    env["QT_QPA_PLATFORM"] = "offscreen";
    env["TORVANE_LAUNCHER_MOTION"] = "off";
    env["PATH"] = "/usr/bin:/bin";
    env["LANGUAGE"] = locale;
    env["TORVANE_TEST_POINTER"] = steps;
    return env;
}

// A grab's texts: none left in English, none wider than its box.
void check_grab(const fs::path& folder, const Language& language) {
    ASSERT_TRUE(fs::is_regular_file(folder / "window.png"));
    const auto facts = read_json(folder / "window.json");
    const auto* texts = facts.find("texts");
    ASSERT_TRUE(texts && texts->as_array());
    EXPECT_FALSE(texts->as_array()->empty());
    const bool english = std::string_view(language.code) == "en";
    const auto untranslated = english ? std::vector<std::string>{} : left_english(facts, catalogue_of(language.code));
    std::vector<std::string> too_wide;
    for (const auto& t : *texts->as_array()) {
        const std::string shown = "\"" + std::string(t.find("text")->as_string()->view()) + "\"";
        const double width = gallery::number(t.find("width"));
        const double painted = gallery::number(t.find("paintedWidth"));
        if (*t.find("truncated")->as_bool() || painted > width + 1)
            too_wide.push_back(shown + ": " + std::to_string(painted) + " px in " + std::to_string(width));
    }
    EXPECT_TRUE(untranslated.empty()) << "shown in English: " << testing::PrintToString(untranslated);
    EXPECT_TRUE(too_wide.empty()) << "wider than their box: " << testing::PrintToString(too_wide);
}

struct LanguageWindow : ::testing::TestWithParam<std::tuple<Language, Look>> {};

TEST_P(LanguageWindow, EveryPageShowsTheLanguageAndEveryTextFits) {
    const auto& [language, look] = GetParam();
    support::TempDir home;
    // The glass grabs in the language's own folder, each flat look's beside them.
    fs::path shots = fs::path(TEST_SHOTS_DIR) / "languages" / language.code;
    if (look.settings) shots /= look.name;
    fs::remove_all(shots);
    if (look.settings) {
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
    }
    std::string steps;
    for (const Page& page : pages) {
        std::string page_steps = page.steps;
        if (const auto at = page_steps.find("{dialog}"); at != std::string::npos)
            page_steps.replace(at, 8, look.dialog);
        steps += page_steps + "; grab-facts " + (shots / page.name).string() + "; ";
    }

    const auto ran =
        window_test::run_program(support::launcher_path(), {}, window_environment(home, language.locale, steps + "wait 0"));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer:"), std::string::npos) << ran.err;
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        check_grab(shots / page.name, language);
    }
}

// The setup build's window as it offers to install, and the uninstaller's
// window as it offers and once it failed, under an X server of their own.
struct SetupLanguageWindow : ::testing::TestWithParam<Language> {};

TEST_P(SetupLanguageWindow, TheSetupAndUninstallerWindowsShowTheLanguage) {
    const Language language = GetParam();
    support::TempDir dir;
    const fs::path base = fs::canonical(dir.path());
    const fs::path shots = fs::path(TEST_SHOTS_DIR) / "languages" / language.code;
    fs::create_directories(base / "tmp");
    auto env = gallery::program_environment(base.string());
    env.insert({{"TMPDIR", (base / "tmp").string()},
                {"TORVANE_LAUNCHER_SETUP_DIR", (base / "apps").string()},
                {"TORVANE_LAUNCHER_DESKTOP", (base / "Desktop").string()},
                {"TORVANE_TEST_KEEP_LAUNCHERS", "1"},
                {"TORVANE_LAUNCHER_MOTION", "off"},
                {"TORVANE_TELEMETRY_URL", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"LANGUAGE", language.locale},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                // Mesa's driver leaves stacks no suppression can name (see the first window's test).
                {"ASAN_OPTIONS", "detect_leaks=0"}});
    struct Window {
        const char* name;
        std::vector<std::string> args;
        const char* steps;
    };
    // The last: Uninstall with nothing installed, the program's own refusal shown.
    const Window windows[] = {{"setup", {}, nullptr},
                              {"uninstaller", {"uninstall"}, nullptr},
                              {"uninstaller_failed", {"uninstall"}, "click go; wait-for setup-heading"}};
    for (const auto& [name, args, steps] : windows) {
        SCOPED_TRACE(name);
        auto run_env = env;
        if (args.empty()) run_env["TORVANE_LAUNCHER_SETUP"] = "1";
        if (steps) run_env["TORVANE_TEST_POINTER"] = steps;
        run_env["TORVANE_TEST_WINDOW_GRAB"] = (shots / name).string();
        fs::remove_all(shots / name);
        std::vector<std::string> run = {"-s", "-screen 0 1280x800x24", support::launcher_path()};
        run.insert(run.end(), args.begin(), args.end());
        const auto ran = window_test::run_program(support::xvfb_run_path(), run, run_env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        check_grab(shots / name, language);
    }
}

// Picked on the settings page, a language shows at once, in the texts the page
// looks up itself as much as in those the program hands it.
TEST(LanguageWindowChoice, PickingALanguageShowsItAtOnce) {
    support::TempDir home;
    auto env = window_environment(home, "en_US",
                                  "click nav-Settings; settle; click settings-nav-2; wait 300; click language-picker; "
                                  "wait 200; click language-pick-de; wait 300");
    env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer:"), std::string::npos) << ran.err;
    const auto facts = read_json(home / "grab" / "window.json");
    bool german = false;
    for (const auto& t : *facts.find("texts")->as_array()) german |= t.find("text")->as_string()->view() == "Sprache";
    EXPECT_TRUE(german) << "the language row is German";
    EXPECT_EQ(left_english(facts, catalogue_of("de")), std::vector<std::string>{});
}

std::string test_name(const Language& language) {
    std::string name = language.code;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindow, ::testing::Combine(::testing::ValuesIn(languages),
                                                                       ::testing::ValuesIn(looks)),
                         [](const ::testing::TestParamInfo<std::tuple<Language, Look>>& info) {
                             const Look& look = std::get<1>(info.param);
                             const std::string name = test_name(std::get<0>(info.param));
                             return look.settings ? name + "_" + look.name : name;
                         });
INSTANTIATE_TEST_SUITE_P(Languages, SetupLanguageWindow, ::testing::ValuesIn(languages),
                         [](const ::testing::TestParamInfo<Language>& info) { return test_name(info.param); });

}  // namespace
