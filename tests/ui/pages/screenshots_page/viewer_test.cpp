// The screenshot viewer's sizes, header and actions as plain data, and the
// form a copied picture takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screenshots_page/viewer.hpp"

using namespace screenshots_page;

TEST(ScreenshotViewer, AsksThePictureCacheForWholeTilesOfTheWindowsSize) {
    struct Case {
        double extent, scale;
        std::uint32_t large, small;
    };
    const Case cases[] = {
        {1200, 1.5, 2048, 768},   // 1800 and 540, rounded up to 256s
        {1200, 0.75, 1280, 512},  // a scale below 1 counts as 1
        {0, 1, 256, 512},         // no extent yet counts as 1 px
        {20000, 2, 16384, 768},   // at most 16384
        {768, 1, 768, 512},       // a multiple of 256 stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extent);
        const auto sizes = viewer_picture_sizes(c.extent, c.scale);
        EXPECT_EQ(sizes.large, c.large);
        EXPECT_EQ(sizes.small, c.small);
    }
}

TEST(ScreenshotViewer, TheHeaderAndActionsFollowThePlaceAndTheQuestion) {
    ViewerState state;
    state.pictures = {{"/s/c.png", "c.png", "2026-12-28 10:00:02"}, {"/s/b.png", "b.png", "2026-12-28 10:00:01"}};
    EXPECT_FALSE(viewer_view(state));
    state.open = 2;  // past the end, as after a deletion
    EXPECT_FALSE(viewer_view(state));
    state.open = 0;
    auto view = viewer_view(state);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title, "2026-12-28 10:00:02");
    EXPECT_EQ(view->subtitle, "c.png \u00b7 1 of 2");
    EXPECT_FALSE(view->newer.enabled);
    EXPECT_TRUE(view->older.enabled);
    const auto ids = [](const ViewerView& v) {
        std::vector<std::string> out;
        for (const auto& b : v.actions) out.push_back(b.id);
        return out;
    };
    EXPECT_EQ(ids(*view), (std::vector<std::string>{"screenshot-copy", "screenshot-open", "screenshot-show",
                                                    "screenshot-delete"}));
    state.confirm_delete = true;
    state.status = "Copied to the clipboard.";
    view = viewer_view(state);
    EXPECT_EQ(view->confirm_text, "Move it to the trash?");
    EXPECT_EQ(ids(*view), (std::vector<std::string>{"screenshot-keep", "screenshot-trash"}));
    // Another picture: the question and the status go.
    show_picture(state, 1);
    view = viewer_view(state);
    EXPECT_FALSE(view->status);
    EXPECT_FALSE(view->confirm_text);
    EXPECT_FALSE(view->older.enabled);
    EXPECT_TRUE(view->newer.enabled);
    show_picture(state, 2);  // nothing there: stays
    EXPECT_EQ(state.open, 1U);
}

TEST(ScreenshotViewer, ACopyKeepsOnlyRealPngAndJpegBytes) {
    struct Case {
        std::vector<std::uint8_t> head;
        ClipForm form;
    };
    const Case cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0}, ClipForm::PngBytes},
        {{0xff, 0xd8, 0xff, 0xe0}, ClipForm::JpegBytes},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, ClipForm::DecodedAsPng},
        {{0x89, 'P', 'N', 'G'}, ClipForm::DecodedAsPng},  // a cut signature is no PNG
        {{}, ClipForm::DecodedAsPng},
    };
    for (const auto& c : cases) EXPECT_EQ(clip_form(c.head), c.form);
}
