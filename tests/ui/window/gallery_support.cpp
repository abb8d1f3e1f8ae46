/*
 * Starts the launcher on one gallery section and turns the picture and JSON it leaves into a
 * Shown. Both ways of running it build an environment rooted in a fresh temporary folder, run the
 * program to its end, then read the grab from that folder. A run that exits with an error is
 * handed back unread, so callers check exit_code before they look at elements or pixels. Problems
 * in reading add a test failure without stopping the test.
 */
#include "gallery_support.hpp"
#include "local_github.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "json/value.hpp"
#include "json/reader.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace gallery {

// Each numeric form is tried in turn, so 12 and 12.0 read the same; a missing field can't be told
// from a real 0.
double number(const json::Value* v) {
    if (!v) return 0;
    if (const auto* f = v->as_f64()) return *f;
    if (const auto* u = v->as_u64()) return static_cast<double>(*u);
    if (const auto* i = v->as_i64()) return static_cast<double>(*i);
    return 0;
}

// The reference points into this Shown, so keep the Shown in a variable while using it.
const Element& Shown::element(const std::string& id) const {
    // Static because it is returned by reference and must outlive the call.
    static const Element none;
    const auto found = elements.find(id);
    if (found == elements.end()) {
        ADD_FAILURE() << "no element " << id << " in the gallery";
        return none;
    }
    return found->second;
}

std::uint32_t Shown::pixel(int x, int y) const {
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= shot.width || static_cast<std::uint32_t>(y) >= shot.height) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << shot.width << "x" << shot.height
                      << " gallery";
        return 0;
    }
    // Four bytes a pixel, rows without padding: at width 100, (3, 2) starts at byte (2 * 100 + 3)
    // * 4 = 812. Alpha, the fourth byte, is left out of the result.
    const auto* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + static_cast<std::size_t>(x)) * 4];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

std::map<std::string, std::string> program_environment(const std::string& root) {
    return {{"HOME", root},
            {"TORVANE_HOME", root + "/game"},
            {"TORVANE_LAUNCHER_HOME", root + "/launcher"},
            {"TORVANE_LAUNCHER_TRASH", root + "/trash"},
            {"XDG_CONFIG_HOME", root + "/config"},
            {"XDG_DATA_HOME", root + "/data"},
            {"XDG_CACHE_HOME", root + "/cache"},
            {"XDG_STATE_HOME", root + "/state"},
            {"XDG_RUNTIME_DIR", root},
            {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}};
}

namespace {

std::map<std::string, std::string> gallery_environment(const std::string& root, const std::string& section,
                                                       const std::string& look) {
    std::map<std::string, std::string> env = program_environment(root);
    env["TORVANE_LAUNCHER_MOTION"] = "off";
    env["TORVANE_TEST_GALLERY"] = section;
    env["TORVANE_TEST_GALLERY_LOOK"] = look;
    // Has to stay the folder shown_by reads, `grab` under the same root.
    env["TORVANE_TEST_WINDOW_GRAB"] = root + "/grab";
    return env;
}

Shown shown_by(const support::Ran& ran, const fs::path& root) {
    // No grab is read after a failed run, so the test reports the exit code and stderr rather than
    // a missing picture.
    if (ran.exit_code != 0) return Shown{ran.exit_code, ran.err, {}, {}};
    Shown shown = read_grab(root / "grab", "gallery");
    shown.exit_code = ran.exit_code;
    shown.err = ran.err;
    return shown;
}

}  // namespace

Shown show(const std::string& section, const std::string& look, const std::map<std::string, std::string>& extra) {
    support::TempDir home;
    std::map<std::string, std::string> env = gallery_environment(home.path().string(), section, look);
    env["QT_QPA_PLATFORM"] = "offscreen";
    // Set last so that it wins over the defaults. The grab is still read from `home`, so `extra`
    // must not name another grab folder.
    for (const auto& [name, value] : extra) env[name] = value;
    return shown_by(window_test::run_program(support::launcher_path(), {}, env), home.path());
}

Shown show_under_xvfb(const std::string& section, const std::string& look) {
    support::TempDir home;
    std::map<std::string, std::string> env = gallery_environment(home.path().string(), section, look);
    env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    // Over a software rasteriser the window would pick Qt Quick's software renderer.
    env["QSG_RHI_BACKEND"] = "opengl";
    // Mesa unloads its driver before the leak report (see window_run_test.cpp).
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    // `-s` takes the next string whole as the X server's options; the launcher's path after it is
    // the command xvfb-run starts.
    return shown_by(window_test::run_program(support::xvfb_run_path(),
                                             {"-s", "-screen 0 1280x800x24", support::launcher_path()}, env),
                    home.path());
}

Shown read_grab(const fs::path& folder, const std::string& stem) {
    Shown shown;
    auto picture = pictures::decode_picture_fitted(folder / (stem + ".png"), 8192);
    if (!picture) {
        ADD_FAILURE() << picture.error().message();
        return shown;
    }
    // Stored before the JSON is read, so a record that fails to parse still leaves the picture
    // usable.
    shown.shot = std::move(*picture);
    auto facts = json::parse(support::read_file(folder / (stem + ".json")));
    if (!facts) {
        ADD_FAILURE() << stem << ".json does not read";
        return shown;
    }
    // Drops the leading character and reads the rest as hex: "#102030" gives 0x102030. Anything
    // but a string gives no colour; a string without hex digits after its first character makes
    // this throw.
    const auto rgb = [](const json::Value* v) -> std::optional<std::uint32_t> {
        if (!v || !v->as_string()) return std::nullopt;
        return static_cast<std::uint32_t>(std::stoul(v->as_string()->substr(1), nullptr, 16));
    };
    const auto* elements = facts->find("elements");
    // No failure is added here; each later element() call reports the id it misses.
    if (!elements || !elements->as_array()) return shown;
    for (const auto& item : *elements->as_array()) {
        Element element;
        element.x = number(item.find("x"));
        element.y = number(item.find("y"));
        element.width = number(item.find("width"));
        element.height = number(item.find("height"));
        // The condition asks whether a boolean is there, not whether it is true, so false is
        // stored too; without one the element counts as visible.
        if (const auto* visible = item.find("visible"); visible && visible->as_bool()) element.visible = *visible->as_bool();
        element.colour = rgb(item.find("colour"));
        if (const auto* text = item.find("text"); text && text->as_string()) element.text = *text->as_string();
        element.text_colour = rgb(item.find("textColour"));
        const auto* id = item.find("id");
        // Elements without a string id are dropped, and emplace keeps the first of a repeated id.
        if (id && id->as_string()) shown.elements.emplace(*id->as_string(), element);
    }
    return shown;
}

}  // namespace gallery
