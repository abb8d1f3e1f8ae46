// The cosmetics viewer as a player meets it: the real program's gallery under
// Xvfb with openbox, turned, tilted and zoomed by xdotool's real pointer, and
// its frames read back from the test build's log and pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <string>
#include <vector>

#include "platform/base64.hpp"
#include "gallery_support.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/png.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

std::string base64(std::string_view bytes) { return platform::encode_base64(bytes); }

// Texels are packed as RGBA with alpha in the lowest byte: 0x20C040FF is red 0x20, green 0xC0,
// blue 0x40, fully opaque. The position is ignored, so the face a texel belongs to makes no
// difference.
std::uint32_t green(std::uint32_t, std::uint32_t) { return 0x20C040FFu; }

// A green cap above the head, spinning when `spins`.
std::string cap(bool spins) {
    std::string text = R"({"format": 1, "id": "cap", "slot": "head", "texture": {"png": ")" +
                       base64(support::png_bytes(32, 16, green)) +
                       R"("}, "parts": [{"name": "top", "cubes": [{"origin": [-3, -11, -3], "size": [6, 2, 6], "uv": [0, 0]}]}])";
    // The object is still open here, so the animations can be appended as one more member; the
    // closing brace comes last in both cases. Without them the outfit is still, which the
    // single-frame checks rely on.
    if (spins) text += R"(, "animations": [{"part": "top", "motion": "spin", "axis": "y", "period": 40}])";
    return text + "}";
}

// One record of the viewer's log. `kind` tells records apart ("frame", "drag" and "scroll" are the
// ones the tests look for), and `frame` is the number in the matching picture's file name.
struct Line {
    std::string kind;
    int frame = 0;
    double ms = 0, yaw = 0, pitch = 0, zoom = 0, scroll = 0;
    bool dragging = false, active = false;
    std::string cursor;
};

// Turns the log into records in file order. The marks from `steps` count raw lines and are used as
// indexes into this vector, so the two agree as long as no earlier line was skipped.
std::vector<Line> read_log(const fs::path& path) {
    std::vector<Line> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        auto v = json::parse(text);
        // A line that doesn't parse, such as one cut short when the program was killed, is left
        // out instead of failing the test.
        if (!v) continue;
        Line l;
        // The text and boolean members are dereferenced unchecked, so a record of any kind has to
        // carry `kind`, `cursor`, `dragging` and `active`.
        l.kind = std::string(v->find("kind")->as_string()->view());
        l.frame = static_cast<int>(gallery::number(v->find("frame")));
        l.ms = gallery::number(v->find("ms"));
        l.yaw = gallery::number(v->find("yaw"));
        l.pitch = gallery::number(v->find("pitch"));
        l.zoom = gallery::number(v->find("zoom"));
        l.scroll = gallery::number(v->find("scroll"));
        // The first test asks whether the value is a boolean at all, the second reads it; anything
        // else counts as false.
        l.dragging = v->find("dragging")->as_bool() && *v->find("dragging")->as_bool();
        l.active = v->find("active")->as_bool() && *v->find("active")->as_bool();
        l.cursor = std::string(v->find("cursor")->as_string()->view());
        lines.push_back(l);
    }
    return lines;
}

// The log's lines up to the step's mark ("step NAME COUNT" on the script's output).
std::map<std::string, std::size_t> steps(const std::string& out) {
    std::map<std::string, std::size_t> marks;
    std::size_t at = 0;
    // For "step start 3" the text after the five characters of "step " is "start 3", which is
    // split at its space into marks["start"] = 3.
    while ((at = out.find("step ", at)) != std::string::npos) {
        const auto end = out.find('\n', at);
        const std::string line = out.substr(at + 5, end - at - 5);
        const auto space = line.find(' ');
        marks[line.substr(0, space)] = std::stoul(line.substr(space + 1));
        // Searching goes on from the line's end. If the output stops without a newline, `end` is
        // npos, the rest was taken as the line and the next find ends the loop.
        at = end;
    }
    return marks;
}

// The frames in the half-open range from `from` to `to`. With two neighbouring marks as bounds,
// that is what was drawn during the later step.
std::vector<Line> frames_of(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
    std::vector<Line> out;
    // A mark beyond the parsed records is cut to their count, and a `from` past the end gives an
    // empty result.
    for (std::size_t i = from; i < std::min(to, lines.size()); ++i)
        if (lines[i].kind == "frame") out.push_back(lines[i]);
    return out;
}

// A missing or unreadable picture fails the test without stopping it. The empty picture returned
// then has no eye pixels, so the check for the player's back could pass on it, but the failure
// recorded here still stands.
pictures::Picture frame_picture(const fs::path& shots, int n) {
    auto picture = pictures::decode_picture_fitted(shots / ("frame-" + std::to_string(n) + ".png"), 4096);
    EXPECT_TRUE(picture) << n;
    return picture ? *picture : pictures::Picture{};
}

// Pixels of the character's eye colour (#4b3bb8) at any of the renderer's
// shades: the face is toward the viewer.
int eye_pixels(const pictures::Picture& p) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const double r = p.rgba[i], g = p.rgba[i + 1], b = p.rgba[i + 2];
        // Blue is the eye colour's largest channel, so it gives the finest estimate of the shade.
        // A pixel of (56, 44, 138) has shade 138 / 184 = 0.75, which predicts 56.25 and 44.25 for
        // red and green, both within the tolerance.
        const double shade = b / 0xb8;
        if (p.rgba[i + 3] == 255 && shade > 0.5 && shade <= 1.01 && std::abs(r - 0x4b * shade) <= 1.01 &&
            std::abs(g - 0x3b * shade) <= 1.01)
            ++n;
    }
    return n;
}

std::string log_text(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Shell helpers put before each scenario. They read the log through $LOG, and `drag` needs `wid`
// set first, since `set -u` ends the script on an unset variable. The waiting helpers give up
// quietly at their limit, so a scenario runs on and the C++ checks report what is missing.
// `settle` starts from -1, a count no log has, so it sleeps at least once before comparing.
const char* prelude = R"sh(
set -u
openbox --sm-disable >/dev/null 2>&1 & wm=$!
for i in $(seq 100); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
# Without the window manager nothing gives the launcher the focus: say so.
kill -0 "$wm" 2>/dev/null || { echo "openbox is not running" >&2; exit 1; }
launcher_window() {
  for i in $(seq 400); do
    xdotool search --onlyvisible --name '^Torvane Offline$' 2>/dev/null | head -1 | grep . && return
    sleep 0.05
  done
}
lines() { [ -e "$LOG" ] && wc -l < "$LOG" || echo 0; }
step() { echo "step $1 $(lines)"; }
# Waits (20 s at most) until the log has at least $1 lines.
wait_lines() { for i in $(seq 400); do [ "$(lines)" -ge "$1" ] && return; sleep 0.05; done; }
# Waits until the log has stopped growing for 0.5 s.
settle() { local n=-1; while [ "$n" != "$(lines)" ]; do n=$(lines); sleep 0.5; done; }
# Waits (30 s at most, however loaded the machine) until $2 lines (default 1) match $1.
wait_for() {
  for i in $(seq 600); do [ "$(grep -c -E -- "$1" "$LOG" 2>/dev/null || echo 0)" -ge "${2:-1}" ] && return; sleep 0.05; done
}
drag() {  # from x y, steps of dx dy, count
  xdotool mousemove --window "$wid" "$1" "$2" mousedown 1
  for i in $(seq "$5"); do xdotool mousemove_relative --sync -- "$3" "$4"; sleep 0.03; done
  xdotool mouseup 1
}
)sh";

// Runs the launcher's viewer gallery in a virtual display, driven by `script`. The log and the
// frame pictures land under `home`, so the caller has to keep that directory alive until it has
// read them.
support::Ran run_viewer(const support::TempDir& home, const std::string& outfit, const std::string& motion,
                        const std::string& script, const std::map<std::string, std::string>& extra = {}) {
    const std::string root = home.path().string();
    auto env = gallery::program_environment(root);
    env["TORVANE_TEST_GALLERY"] = "cosmetics-viewer";
    env["TORVANE_TEST_VIEWER_OUTFIT"] = outfit;
    env["TORVANE_TEST_VIEWER_LOG"] = root + "/viewer.log";
    env["TORVANE_TEST_VIEWER_SHOTS"] = root + "/shots";
    env["TORVANE_LAUNCHER_MOTION"] = motion;
    // The same file the launcher is told to write, under the short name the shell helpers use.
    env["LOG"] = root + "/viewer.log";
    env["LAUNCHER"] = support::launcher_path();
    env["PATH"] = "/usr/bin:/bin";
    env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    // Applied last, so a test can override any of the settings above.
    for (const auto& [name, value] : extra) env[name] = value;
    fs::create_directories(home / "shots");
    return window_test::run_program(support::xvfb_run_path(), {"-s", "-screen 0 1280x800x24", "/bin/bash", "-c",
                                                              std::string(prelude) + script},
                                    env);
}

// Writes the cap and an outfit naming it, and returns the outfit's path. Both streams are
// temporaries closed at the end of their statements, so the files are complete before the launcher
// starts. The cap's path goes into the JSON unescaped and must hold no quote or backslash.
std::string write_outfit(const support::TempDir& home, bool spins) {
    std::ofstream(home / "cap.json") << cap(spins);
    const std::string path = (home / "outfit.json").string();
    std::ofstream(path) << R"({"items": [")" << (home / "cap.json").string() << R"("], "skin": "character"})";
    return path;
}

// Copies a frame out of the temporary directory before it is removed. A failed copy is ignored, as
// the kept picture is for looking at and decides no check.
void keep_shot(const fs::path& shots, int n, const std::string& name) {
    const fs::path kept = fs::path(TEST_SHOTS_DIR) / ("cosmetics-" + name + ".png");
    fs::create_directories(kept.parent_path());
    std::error_code ignored;
    fs::copy_file(shots / ("frame-" + std::to_string(n) + ".png"), kept, fs::copy_options::overwrite_existing, ignored);
}

TEST(CosmeticsViewer, DragsTurnAndTiltWithinLimitsTheWheelZoomsThenScrollsAndResetRestores) {
    support::TempDir home;
    const auto ran = run_viewer(home, write_outfit(home, false), "off", R"sh(
"$LAUNCHER" & pid=$!
wid=$(launcher_window)
wait_for '"kind":"frame"'; settle; step start
xdotool mousemove --window "$wid" 340 36 click 1; sleep 1; settle; step reset-untouched
drag 40 185 30 0 10; wait_for '"yaw":(209\.99|210[,.])'; wait_for '"kind":"drag"' 2; settle; step turned
drag 140 60 0 30 15; wait_for '"pitch":60,'; wait_for '"kind":"drag"' 4; settle; step tilted
xdotool mousemove --window "$wid" 340 36 click 1; wait_for '"pitch":10,.*"yaw":30,"zoom":1' 2; settle; step reset
xdotool mousemove --window "$wid" 140 185 click --repeat 12 --delay 60 4; wait_for '"zoom":3'; wait_for '"kind":"scroll"' 2; settle; step wheel
kill "$pid"; wait "$pid"
)sh");
    const auto lines = read_log(home / "viewer.log");
    const auto marks = steps(ran.out);
    // Each of the script's six steps has its own name, so a smaller count means it stopped early.
    // Checking here keeps the `marks.at` calls below from throwing.
    ASSERT_EQ(marks.size(), 6u) << ran.out << ran.err;
    SCOPED_TRACE(log_text(home / "viewer.log"));
    const fs::path shots = home / "shots";

    // A still outfit draws once; an untouched "Reset view" draws nothing.
    const auto start = frames_of(lines, 0, marks.at("start"));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].yaw, 30);
    EXPECT_TRUE(frames_of(lines, marks.at("start"), marks.at("reset-untouched")).empty());
    const auto first = frame_picture(shots, 1);
    EXPECT_GT(eye_pixels(first), 0);
    keep_shot(shots, 1, "viewer-front");

    // 300 px to the right, released outside the viewer: the player's back, the drag over, an open hand.
    const auto turned = frames_of(lines, marks.at("reset-untouched"), marks.at("turned"));
    ASSERT_FALSE(turned.empty());
    // Ten moves of 30 px add 180 degrees to the starting 30, which is 0.6 degrees a pixel.
    EXPECT_NEAR(turned.back().yaw, 210, 0.01);
    EXPECT_EQ(eye_pixels(frame_picture(shots, turned.back().frame)), 0);
    keep_shot(shots, turned.back().frame, "viewer-back");
    std::optional<Line> ended;
    // Later records overwrite earlier ones, leaving the last drag record of the step: the release,
    // not the press.
    for (std::size_t i = marks.at("reset-untouched"); i < marks.at("turned"); ++i)
        if (lines[i].kind == "drag") ended = lines[i];
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->dragging);
    EXPECT_EQ(ended->cursor, "open");

    const auto tilted = frames_of(lines, marks.at("turned"), marks.at("tilted"));
    ASSERT_FALSE(tilted.empty());
    // The drag goes 15 × 30 = 450 px down, far more than the tilt allows, so the pitch has to stop
    // exactly at its limit.
    EXPECT_EQ(tilted.back().pitch, 60);

    const auto reset = frames_of(lines, marks.at("tilted"), marks.at("reset"));
    // Exactly one frame: with motion off the view jumps back instead of passing through angles in
    // between.
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ((std::array<double, 3>{reset[0].yaw, reset[0].pitch, reset[0].zoom}), (std::array<double, 3>{30, 10, 1}));
    EXPECT_EQ(frame_picture(shots, reset[0].frame), first);

    // The wheel zooms up to 3; past it the page scrolls.
    double zoom = 0, scroll = 200;
    // The last value of each kind wins. The starting values, 0 and 200, fail the checks below if
    // the step logged no frame or no scroll.
    for (std::size_t i = marks.at("reset"); i < marks.at("wheel"); ++i) {
        if (lines[i].kind == "frame") zoom = lines[i].zoom;
        if (lines[i].kind == "scroll") scroll = lines[i].scroll;
    }
    EXPECT_FLOAT_EQ(zoom, 3);
    EXPECT_LT(scroll, 200);
}

TEST(CosmeticsViewer, AtScaleTwoEachFramePixelCoversItsDevicePixelsInItsOwnColour) {
    // Under Xvfb, so the grab shows what Mesa's GL draws with the node's filtering,
    // and what the software renderer the window picks over Mesa's rasteriser draws.
    for (const char* renderer : {"opengl", "picked"}) {
        SCOPED_TRACE(renderer);
        support::TempDir home;
        std::map<std::string, std::string> extra;
        // Compared as a string_view because `==` on two `const char*` compares addresses. For
        // "picked" the variable stays unset and the window makes its own choice.
        if (std::string_view(renderer) == "opengl") extra["QSG_RHI_BACKEND"] = "opengl";
        const auto ran = run_viewer(home, write_outfit(home, false), "off", R"sh(
QT_SCALE_FACTOR=2 TORVANE_TEST_WINDOW_GRAB="$(dirname "$LOG")/grab" "$LAUNCHER"
)sh", extra);
        ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
        const auto shown = gallery::read_grab(home / "grab", "gallery");
        const auto frame = frame_picture(home / "shots", 1);
        const auto& box = shown.element("wardrobe-viewer");
        ASSERT_GT(frame.width, 0u);
        // However the frame is made, its pixels are square and fill the box.
        const int k = static_cast<int>(std::lround(2 * box.width / frame.width));
        ASSERT_GE(k, 1);
        // `k` was rounded, so this exact product rejects a frame that doesn't fit evenly. At scale
        // 2 a box 140 wide covers 280 device pixels: a frame of 280 gives k = 1, one of 140 gives
        // k = 2, and one of 200 fails.
        ASSERT_EQ(static_cast<double>(frame.width) * k, 2 * box.width);
        const int left = static_cast<int>(std::lround(2 * box.x)), top = static_cast<int>(std::lround(2 * box.y));
        int compared = 0, differ = 0;
        for (std::uint32_t y = 0; y < frame.height; ++y)
            for (std::uint32_t x = 0; x < frame.width; ++x) {
                const auto* p = &frame.rgba[(std::size_t{y} * frame.width + x) * 4];
                if (p[3] != 255) continue;  // the page shows through the rest
                // Packed as 0xRRGGBB without alpha, the form `shown.pixel` is compared in.
                const std::uint32_t want = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx) {
                        ++compared;
                        if (shown.pixel(left + k * static_cast<int>(x) + dx, top + k * static_cast<int>(y) + dy) != want)
                            ++differ;
                    }
            }
        // Guards the next check: a frame with hardly any opaque pixels would have nothing to
        // differ.
        EXPECT_GT(compared, 4000);
        EXPECT_EQ(differ, 0) << "of " << compared;
    }
}

TEST(CosmeticsViewer, AnimationRunsAtTwentyFramesASecondAndPausesWhileAnotherWindowHasTheFocus) {
    for (const std::string motion : {"on", "always"}) {
        SCOPED_TRACE(motion);
        support::TempDir home;
        // The second launcher takes the focus from the first. Its own log goes to /dev/null, so
        // its frames can't be counted as the first one's. The half second before "covered" lets
        // the change of focus take effect.
        const auto ran = run_viewer(home, write_outfit(home, true), motion, R"sh(
"$LAUNCHER" & pid=$!
wid=$(launcher_window)
for i in $(seq 400); do grep -q '"active":true' "$LOG" 2>/dev/null && break; sleep 0.05; done
step active
# Counted frames, not a fixed time: a loaded machine draws fewer in any given second.
n=$(grep -c '"kind":"frame"' "$LOG"); wait_for '"kind":"frame"' $((n + 6)); step animated
TORVANE_TEST_GALLERY=smoke TORVANE_TEST_VIEWER_LOG=/dev/null "$LAUNCHER" & other=$!
for i in $(seq 200); do [ "$(xdotool search --onlyvisible --name '^Torvane Offline$' 2>/dev/null | wc -l)" -ge 2 ] && break; sleep 0.05; done
sleep 0.5; step covered
n=$(grep -c '"kind":"frame"' "$LOG")
if [ "$TORVANE_LAUNCHER_MOTION" = always ]; then wait_for '"kind":"frame"' $((n + 5)); else sleep 1; fi; step later
kill "$other"; wait "$other"; kill "$pid"; wait "$pid"
)sh");
        const auto lines = read_log(home / "viewer.log");
        const auto marks = steps(ran.out);
        ASSERT_EQ(marks.size(), 4u) << ran.out << ran.err;
        // However slow the machine, never more often than every 50 ms.
        const auto animated = frames_of(lines, marks.at("active"), marks.at("animated"));
        ASSERT_GE(animated.size(), 5u) << log_text(home / "viewer.log");
        // One millisecond of slack below the 50: frames logged at 1000 and 1049 pass, 1000 and
        // 1048 don't.
        for (std::size_t i = 1; i < animated.size(); ++i) EXPECT_GE(animated[i].ms - animated[i - 1].ms, 49) << i;
        const auto later = frames_of(lines, marks.at("covered"), marks.at("later"));
        if (motion == "always") {
            EXPECT_GE(later.size(), 4u) << log_text(home / "viewer.log");
        } else {
            // The script waits a full second here, in which a running animation could draw about
            // 20 frames; one is allowed for a frame already under way at the mark.
            EXPECT_LE(later.size(), 1u) << log_text(home / "viewer.log");
        }
    }
}

}  // namespace
