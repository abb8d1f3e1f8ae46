// The compiled-in icon sets: which paths give a document, the listing, and
// each family's frame, checked on the bytes a window would render.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "icons/icons.hpp"

namespace {

using icons::IconAssets;

TEST(IconAssets, PathsGiveTheirFamilysDocumentOrNone) {
    struct Case {
        const char* path;
        bool found;
    };
    const Case cases[] = {
        {"icons/plus.svg", true},
        {"icons/glass/plus-sign.svg", true},
        {"icons/glass/plus.svg", false},  // the glass family has no plus
        {"icons/Plus.svg", false},
        {"icons/plus.SVG", false},
        {"icons/plus", false},
        {"icons/.svg", false},
        {"icons/glass/.svg", false},
        {"icons/glass/view-off-slash.svg", true},
        {"icons/glass/glass/play.svg", false},
        {"icons/ plus.svg", false},
        {"icons", false},
        {"", false},
        {"icon/plus.svg", false},
        {"/icons/plus.svg", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IconAssets::load(c.path).has_value(), c.found) << c.path;

    EXPECT_EQ(IconAssets::load("icons/plus.svg"), icons::icon_svg("plus"));
    EXPECT_EQ(IconAssets::load("icons/glass/plus-sign.svg"), icons::glass_icon_svg("plus-sign"));
    // play and user are in both families, drawn differently
    for (const char* name : {"play", "user"}) {
        const auto pixel = IconAssets::load(std::string("icons/") + name + ".svg");
        const auto glass = IconAssets::load(std::string("icons/glass/") + name + ".svg");
        ASSERT_TRUE(pixel && glass) << name;
        EXPECT_NE(*pixel, *glass) << name;
    }
    // The Part's own example drawing of plus.
    EXPECT_NE(icons::icon_svg("plus")->find(R"(d="M13 11h7v2h-7v7h-2v-7H4v-2h7V4h2v7Z")"), std::string_view::npos);
}

TEST(IconAssets, ListsEveryPathPixelFamilyFirstWhateverItIsAsked) {
    const auto paths = IconAssets::list("icons/glass/");
    ASSERT_EQ(paths.size(), 74u);
    EXPECT_EQ(paths.front(), "icons/archive.svg");
    EXPECT_EQ(paths[33], "icons/zap.svg");
    EXPECT_EQ(paths[34], "icons/glass/ai-chat-02.svg");
    EXPECT_EQ(paths.back(), "icons/glass/view-off-slash.svg");
    EXPECT_EQ(IconAssets::list(), paths);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 74u);
    for (const auto& path : paths) EXPECT_TRUE(IconAssets::load(path)) << path;
}

bool has(std::string_view text, const char* piece) {
    return text.find(piece) != std::string_view::npos;
}

std::vector<std::string> all(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

// Pixel drawings: filled in currentColor, 1 to 3 outlines of whole-unit
// axis-parallel steps, CR LF line ends; sliders is one line without a size.
TEST(IconFrames, PixelIconsAreWholeUnitFilledOutlines) {
    const std::regex path_data(R"re(<path d="([^"]*)")re");
    const std::regex whole_unit_steps(R"(^([MmHhVvZz]|-?[0-9]+|\s)+$)");
    for (const auto& path : IconAssets::list()) {
        if (path.starts_with("icons/glass/")) continue;
        const std::string svg(*IconAssets::load(path));
        SCOPED_TRACE(path);
        const bool sliders = path == "icons/sliders.svg";
        EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
        EXPECT_TRUE(has(svg, R"(viewBox="0 0 24 24")"));
        EXPECT_TRUE(has(svg, R"(fill="currentColor")"));
        EXPECT_EQ(has(svg, R"(width="24" height="24")"), !sliders);
        EXPECT_EQ(has(svg, "\n"), !sliders);
        for (std::size_t at = svg.find('\n'); at != std::string::npos; at = svg.find('\n', at + 1))
            EXPECT_EQ(svg[at - 1], '\r');
        const auto outlines = all(svg, path_data);
        EXPECT_GE(outlines.size(), 1u);
        EXPECT_LE(outlines.size(), 3u);
        for (const auto& d : outlines) EXPECT_TRUE(std::regex_match(d, whole_unit_steps)) << d;
    }
}

// Line drawings: every path stroked 1.6 wide, rounded, in currentColor, no
// fill; discord and github are filled marks without a size and without masks.
TEST(IconFrames, GlassIconsAreRoundedStrokesOrTheTwoFilledMarks) {
    const std::regex element(R"(<(path|circle)\b([^>]*)>)");
    for (const auto& path : IconAssets::list()) {
        if (!path.starts_with("icons/glass/")) continue;
        const std::string svg(*IconAssets::load(path));
        SCOPED_TRACE(path);
        EXPECT_TRUE(has(svg, R"(viewBox="0 0 24 24")"));
        EXPECT_FALSE(has(svg, "<mask"));
        const bool mark = path == "icons/glass/discord.svg" || path == "icons/glass/github.svg";
        if (mark) {
            EXPECT_TRUE(has(svg, R"(fill="currentColor")"));
            EXPECT_FALSE(has(svg, "width="));
            continue;
        }
        EXPECT_TRUE(has(svg, R"(width="24" height="24")"));
        EXPECT_TRUE(has(svg, R"(fill="none")"));
        int shapes = 0;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
            const std::string attrs = (*it)[2].str();
            ++shapes;
            for (const char* stroke : {R"(stroke="currentColor")", R"(stroke-width="1.6")",
                                       R"(stroke-linecap="round")", R"(stroke-linejoin="round")"})
                EXPECT_TRUE(has(attrs, stroke)) << stroke << " in " << attrs;
        }
        EXPECT_GE(shapes, 1);
    }
    // github's filled circle of radius 11 in the middle of the view box
    EXPECT_TRUE(has(*icons::glass_icon_svg("github"), "M12 1a11 11 0 1 0 0 22"));
}

}  // namespace
