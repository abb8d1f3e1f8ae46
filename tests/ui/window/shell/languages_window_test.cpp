// The window in each interface language it offers, at its default size: one
// run per language and look walks Home, Mods, Servers, Versions, Settings and
// the instance dialog, and one run per language shows the setup and
// uninstaller windows, keeping a grab of each beside the build tree. A shown
// text that is still its English source where the catalogue has the
// language's own fails, as does a text laid out wider than its box (cut short
// or spilling out), one cut at the edge of what clips it, and a character no
// font draws (shown as a box).
#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "playable_build.hpp"

namespace fs = std::filesystem;

namespace {

struct Language {
    const char* code;
    const char* locale;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

// Every interface language. The first nine walk every page in each look; the
// others show Home, Settings and the instance dialog in the glass look, which
// is enough to draw each one's script.
const Language languages[] = {
    {"en", "en"}, {"fr", "fr"}, {"ru", "ru"}, {"de", "de"}, {"zh", "zh"}, {"es", "es"}, {"uk", "uk"}, {"pl", "pl"},
    {"pt-br", "pt_BR"}, {"ja", "ja"}, {"tr", "tr"}, {"ko", "ko"}, {"hr", "hr"}, {"ar", "ar"}, {"hi", "hi"},
    {"id", "id"}, {"pt", "pt"}, {"he", "he"}, {"hu", "hu"}, {"ro", "ro"}, {"da", "da"}, {"fi", "fi"}, {"no", "no"},
    {"bg", "bg"}, {"sk", "sk"}, {"lt", "lt"}, {"it", "it"}, {"nl", "nl"}, {"vi", "vi"}, {"th", "th"}, {"ur", "ur"},
    {"cs", "cs"}, {"sv", "sv"}, {"el", "el"}, {"fa", "fa"}, {"ca", "ca"}, {"et", "et"}, {"lv", "lv"}, {"sl", "sl"},
    {"sr", "sr"}, {"is", "is"}, {"af", "af"}, {"ms", "ms"}, {"be", "be"}, {"az", "az"}, {"uz", "uz"}, {"kk", "kk"},
    {"ka", "ka"}, {"hy", "hy"}, {"bs", "bs"}, {"mk", "mk"}, {"sq", "sq"}, {"cy", "cy"}, {"ga", "ga"}, {"eu", "eu"},
    {"gl", "gl"}, {"fil", "fil"}, {"ta", "ta"}, {"mn", "mn"}, {"lo", "lo"}, {"so", "so"}, {"fy", "fy"},
    {"gd", "gd"}, {"lb", "lb"}, {"ky", "ky"}, {"kn", "kn"}, {"mt", "mt"}, {"eo", "eo"}, {"haw", "haw"},
    {"ig", "ig"}, {"la", "la"}, {"tt", "tt"}, {"yi", "yi"}, {"yo", "yo"}, {"zu", "zu"}, {"ba", "ba"}, {"br", "br"},
    {"cv", "cv"}, {"fo", "fo"}, {"fur", "fur"}, {"li", "li"}, {"lmo", "lmo"}, {"oc", "oc"}, {"sah", "sah"},
    {"se", "se"}, {"szl", "szl"}, {"vec", "vec"}
};
constexpr std::size_t every_look = 9;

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
    bool every_language;  // else only in the languages shown in each look
};
const Page pages[] = {
    {"home", "wait-for add-instance; settle", true},
    {"mods", "click nav-Mods; settle; wait 300", false},
    {"servers", "click nav-Servers; settle; wait 300", false},
    {"versions", "click nav-Versions; settle; wait 300", false},
    {"settings", "click nav-Settings; settle; wait 300", true},
    {"instance", "click nav-Home; wait-for add-instance; click add-instance; wait-for {dialog}; wait 300", true},
};

bool walks_every_page(const Language& language) {
    return std::find_if(languages, languages + every_look, [&](const Language& l) {
               return std::string_view(l.code) == language.code;
           }) != languages + every_look;
}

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

// A prepared release, so Home shows Play and the invite field beside it.
void put_prepared_release(const fs::path& home) {
    window_test::put_playable_build(home);
}

std::map<std::string, std::string> window_environment(const support::TempDir& home, const char* locale,
                                                      const std::string& steps) {
    auto env = gallery::program_environment(home.path().string());
    env["QT_QPA_PLATFORM"] = "offscreen";
    // The Wardrobe and Shop tabs make the page strip its longest; their
    // service is never asked for here.
    env["TORVANE_COSMETICS"] = "1";
    env["TORVANE_COSMETICS_API"] = "http://127.0.0.1:1/";
    env["TORVANE_LAUNCHER_MOTION"] = "off";
    env["PATH"] = "/usr/bin:/bin";
    env["LANGUAGE"] = locale;
    env["TORVANE_TEST_POINTER"] = steps;
    return env;
}

// A grab's texts: none left in English, none wider than its box or cut at a
// clipping edge, and every character drawn by some font (none as a box).
void check_grab(const fs::path& folder, const Language& language) {
    ASSERT_TRUE(fs::is_regular_file(folder / "window.png"));
    const auto facts = read_json(folder / "window.json");
    const auto* texts = facts.find("texts");
    ASSERT_TRUE(texts && texts->as_array());
    EXPECT_FALSE(texts->as_array()->empty());
    const bool english = std::string_view(language.code) == "en";
    const auto untranslated = english ? std::vector<std::string>{} : left_english(facts, catalogue_of(language.code));
    std::vector<std::string> too_wide, cut, boxes;
    for (const auto& t : *texts->as_array()) {
        const std::string shown = "\"" + std::string(t.find("text")->as_string()->view()) + "\"";
        const double width = gallery::number(t.find("width"));
        const double painted = gallery::number(t.find("paintedWidth"));
        // A side-list state line is cut with "…" short of its row's menu button by design.
        const std::string_view id = t.find("id")->as_string()->view();
        const bool cut_by_design = id == "side-row-state" || ((id.starts_with("side-server-") || id.starts_with("side-instance-")) &&
                                                               id.ends_with("-status"));
        // The join field's placeholder is clipped at Join's room by design: the
        // field's text box is clipped in both directions.
        const bool clipped_by_design = id == "friend-code-placeholder";
        if ((*t.find("truncated")->as_bool() && !cut_by_design) || (painted > width + 1 && !clipped_by_design))
            too_wide.push_back(shown + ": " + std::to_string(painted) + " px in " + std::to_string(width));
        if (*t.find("cutSideways")->as_bool() && !clipped_by_design) cut.push_back(shown);
        if (const double missing = gallery::number(t.find("missingGlyphs")); missing > 0)
            boxes.push_back(shown + ": " + std::to_string(static_cast<int>(missing)));
    }
    EXPECT_TRUE(untranslated.empty()) << "shown in English: " << testing::PrintToString(untranslated);
    EXPECT_TRUE(too_wide.empty()) << "wider than their box: " << testing::PrintToString(too_wide);
    EXPECT_TRUE(cut.empty()) << "cut at a clipping edge: " << testing::PrintToString(cut);
    EXPECT_TRUE(boxes.empty()) << "characters drawn as boxes: " << testing::PrintToString(boxes);
}

struct LanguageWindow : ::testing::TestWithParam<std::tuple<Language, Look>> {};

TEST_P(LanguageWindow, EveryPageShowsTheLanguageAndEveryTextFits) {
    const auto& [language, look] = GetParam();
    support::TempDir home;
    put_prepared_release(home.path());
    // The glass grabs in the language's own folder, each flat look's beside them.
    fs::path shots = fs::path(TEST_SHOTS_DIR) / "languages" / language.code;
    if (look.settings) shots /= look.name;
    // Only this run's own grabs: the glass folder holds the flat looks' runs,
    // which may be writing theirs at the same time.
    for (const Page& page : pages) fs::remove_all(shots / page.name);
    if (look.settings) {
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher" / "settings.json") << look.settings;
    }
    std::string steps;
    std::vector<const Page*> walked;
    for (const Page& page : pages) {
        if (!page.every_language && !walks_every_page(language)) continue;
        walked.push_back(&page);
        std::string page_steps = page.steps;
        if (const auto at = page_steps.find("{dialog}"); at != std::string::npos)
            page_steps.replace(at, 8, look.dialog);
        steps += page_steps + "; grab-facts " + (shots / page.name).string() + "; ";
    }

    const auto ran =
        window_test::run_program(support::launcher_path(), {}, window_environment(home, language.locale, steps + "wait 0"));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer:"), std::string::npos) << ran.err;
    // QML warnings name the file they come from.
    EXPECT_EQ(ran.err.find("qrc:/"), std::string::npos) << ran.err;
    for (const Page* page : walked) {
        SCOPED_TRACE(page->name);
        check_grab(shots / page->name, language);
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
                                  "click nav-Settings; settle; click settings-nav-2; wait 300; reveal language-picker; click language-picker; "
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

const json::Value* element_of(const json::Value& facts, std::string_view id) {
    for (const auto& e : *facts.find("elements")->as_array())
        if (e.find("id")->as_string()->view() == id) return &e;
    return nullptr;
}

// Narrower than the tabs need even at their tightest, the strip scrolls: an
// arrow stands at the edge that hides a tab, and pressing it, a strip's width
// at a time, brings the hidden tabs into view.
TEST(LanguageWindowChoice, ANarrowStripShowsWhereItScrolls) {
    support::TempDir home;
    const fs::path shots = fs::path(TEST_SHOTS_DIR) / "languages" / "fr" / "narrow";
    auto env = window_environment(home, "fr_FR",
                                  "resize 1000 760; wait-for add-instance; settle; grab-facts " + (shots / "start").string() +
                                      "; click nav-strip-more-right; wait 300; click nav-strip-more-right; wait 300; "
                                      "grab-facts " + (shots / "scrolled").string() + "; wait 0");
    // The Microsoft sign-in, offered only with an application id, makes the
    // strip its longest; no sign-in starts here.
    env["TORVANE_MSA_CLIENT_ID"] = "00000000-0000-0000-0000-000000000000";
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    struct Case {
        const char* grab;
        bool left, right, versions_seen;
    };
    for (const Case c : {Case{"start", false, true, false}, Case{"scrolled", true, false, true}}) {
        SCOPED_TRACE(c.grab);
        const auto facts = read_json(shots / c.grab / "window.json");
        const auto* strip = element_of(facts, "nav-strip");
        const auto* versions = element_of(facts, "nav-Versions");
        ASSERT_TRUE(strip && versions);
        const auto shown = [&](const char* id) {
            const auto* e = element_of(facts, id);
            return e && *e->find("visible")->as_bool();
        };
        EXPECT_EQ(shown("nav-strip-more-left"), c.left);
        EXPECT_EQ(shown("nav-strip-more-right"), c.right);
        const double strip_right = gallery::number(strip->find("x")) + gallery::number(strip->find("width"));
        const double versions_right = gallery::number(versions->find("x")) + gallery::number(versions->find("width"));
        EXPECT_EQ(versions_right <= strip_right, c.versions_seen) << versions_right << " against " << strip_right;
    }
}

// The flat menu of all 88 entries is taller than the window: it stops at the
// window's bottom edge and scrolls within it, so the last language is brought
// into view and picked like the first.
TEST(LanguageWindowChoice, TheLastLanguageIsPickedFromTheFlatMenu) {
    support::TempDir home;
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << looks[1].settings;
    const fs::path grabs = home / "grabs";
    auto env = window_environment(home, "en_US",
                                  "click nav-Settings; settle; reveal language-picker; click language-picker; "
                                  "wait-for language-menu; grab-facts " + (grabs / "open").string() +
                                      "; reveal language-pick-vec; wait 300; grab-facts " + (grabs / "scrolled").string() +
                                      "; click language-pick-vec; wait 300");
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer:"), std::string::npos) << ran.err;
    const auto bottom = [](const json::Value& facts, std::string_view id) {
        const auto* e = element_of(facts, id);
        return e ? gallery::number(e->find("y")) + gallery::number(e->find("height")) : 1e9;
    };
    const auto open = read_json(grabs / "open" / "window.json");
    const double window_height = gallery::number(open.find("height"));
    EXPECT_LE(bottom(open, "language-menu"), window_height);
    const auto scrolled = read_json(grabs / "scrolled" / "window.json");
    EXPECT_LE(bottom(scrolled, "language-pick-vec"), window_height);
    EXPECT_GE(bottom(scrolled, "language-pick-vec"), bottom(scrolled, "language-picker"));
    const auto settings = read_json(home / "launcher" / "settings.json");
    const auto* language = settings.find("language");
    ASSERT_TRUE(language && language->as_string());
    EXPECT_EQ(language->as_string()->view(), "vec");
}

// The glass menu opens under the picker; with the picker near the window's
// foot it opens above it instead, a full list that scrolls within itself,
// so every language is in reach.
TEST(LanguageWindowChoice, TheGlassMenuStaysInTheWindow) {
    support::TempDir home;
    const fs::path grabs = home / "grabs";
    auto env = window_environment(home, "en_US",
                                  "click nav-Settings; settle; click settings-nav-2; wait 300; reveal language-picker; "
                                  "wheel language-picker 260; wait 300; "
                                  "click language-picker; wait-for language-list; grab-facts " + (grabs / "open").string() +
                                      "; reveal language-pick-vec; wait 300; grab-facts " + (grabs / "scrolled").string() +
                                      "; click language-pick-vec; wait 300");
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer:"), std::string::npos) << ran.err;
    const auto bottom = [](const json::Value& facts, std::string_view id) {
        const auto* e = element_of(facts, id);
        return e ? gallery::number(e->find("y")) + gallery::number(e->find("height")) : 1e9;
    };
    const auto open = read_json(grabs / "open" / "window.json");
    const double window_height = gallery::number(open.find("height"));
    // The picker sits in the window's lowest fifth, so the menu has little room below it.
    EXPECT_GT(bottom(open, "language-picker"), window_height * 0.8);
    EXPECT_LE(bottom(open, "language-menu"), window_height);
    const auto* menu = element_of(open, "language-menu");
    ASSERT_TRUE(menu);
    EXPECT_GE(gallery::number(menu->find("y")), 0);
    // Several entries show at once, not a sliver.
    EXPECT_GE(gallery::number(menu->find("height")), 120);
    const auto scrolled = read_json(grabs / "scrolled" / "window.json");
    EXPECT_LE(bottom(scrolled, "language-pick-vec"), window_height);
    const auto settings = read_json(home / "launcher" / "settings.json");
    const auto* language = settings.find("language");
    ASSERT_TRUE(language && language->as_string());
    EXPECT_EQ(language->as_string()->view(), "vec");
}

// Georgian writes its headings in its everyday letters: a heading the flat
// look sets in capitals keeps them, as no font here draws the titling
// capitals that a blind upper-casing gives.
TEST(LanguageWindowChoice, GeorgianHeadingsKeepTheirLetters) {
    support::TempDir home;
    put_prepared_release(home.path());
    fs::create_directories(home / "launcher");
    std::ofstream(home / "launcher" / "settings.json") << looks[1].settings;
    const fs::path grab = fs::path(TEST_SHOTS_DIR) / "languages" / "ka" / "flat_dark" / "packs";
    fs::remove_all(grab);
    const auto ran = window_test::run_program(
        support::launcher_path(), {},
        window_environment(home, "ka", "wait-for add-instance; settle; click home-tab-Packs; wait-for packs; wait 300; "
                                       "grab-facts " + grab.string() + "; wait 0"));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("test pointer:"), std::string::npos) << ran.err;
    const auto facts = read_json(grab / "window.json");
    std::vector<std::string> capitals;
    bool heading = false;
    for (const auto& t : *facts.find("texts")->as_array()) {
        const std::string text(t.find("text")->as_string()->view());
        heading |= t.find("id")->as_string()->view().ends_with("-title");
        // Mtavruli, U+1C90 to U+1CBF: E1 B2 90 to E1 B2 BF in UTF-8.
        for (std::size_t i = 0; i + 2 < text.size(); ++i)
            if (text[i] == '\xE1' && text[i + 1] == '\xB2' && static_cast<unsigned char>(text[i + 2]) >= 0x90) {
                capitals.push_back(text);
                break;
            }
    }
    EXPECT_TRUE(heading) << "the packs tab shows its section headings";
    EXPECT_TRUE(capitals.empty()) << testing::PrintToString(capitals);
    check_grab(grab, {"ka", "ka"});
}

std::string test_name(const Language& language) {
    std::string name = language.code;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

std::string window_test_name(const ::testing::TestParamInfo<std::tuple<Language, Look>>& info) {
    const Look& look = std::get<1>(info.param);
    const std::string name = test_name(std::get<0>(info.param));
    return look.settings ? name + "_" + look.name : name;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindow,
                         ::testing::Combine(::testing::ValuesIn(languages, languages + every_look), ::testing::ValuesIn(looks)),
                         window_test_name);
INSTANTIATE_TEST_SUITE_P(MoreLanguages, LanguageWindow,
                         ::testing::Combine(::testing::ValuesIn(languages + every_look, std::end(languages)),
                                            ::testing::Values(looks[0])),
                         window_test_name);
INSTANTIATE_TEST_SUITE_P(Languages, SetupLanguageWindow, ::testing::ValuesIn(languages, languages + every_look),
                         [](const ::testing::TestParamInfo<Language>& info) { return test_name(info.param); });
// One language of each other script the setup windows draw.
const Language setup_scripts[] = {{"ja", "ja"}, {"ko", "ko"}, {"ar", "ar"}, {"hi", "hi"}, {"he", "he"}, {"th", "th"},
                                  {"el", "el"}, {"ka", "ka"}, {"hy", "hy"}, {"ta", "ta"}, {"kn", "kn"}, {"lo", "lo"}};
INSTANTIATE_TEST_SUITE_P(MoreLanguages, SetupLanguageWindow, ::testing::ValuesIn(setup_scripts),
                         [](const ::testing::TestParamInfo<Language>& info) { return test_name(info.param); });

}  // namespace
