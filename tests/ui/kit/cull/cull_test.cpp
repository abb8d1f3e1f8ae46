/*
 * Drives the list culling with a scripted scroll view and checks which rows are built, which are
 * replaced by spacers, and when another frame is needed. A frame runs in two steps that share one
 * CulledList: plan_rows picks the items from the cached heights, then measure_culled_rows takes
 * the laid-out bounds of those same items and writes real heights back for the next plan. The
 * tests further down replay item_changes on a copy of the shown items, and run reload_lists with
 * callbacks that log their order.
 */
#include "cull/cull.hpp"

#include <gtest/gtest.h>

namespace cull {
namespace {

// The view's state is plain fields, so a test can move or resize it between two plans. Scrolling
// down makes offset negative, down to -max_offset. A request for the bottom is only counted and
// leaves offset as it was.
struct FakeView : ScrollView {
    Rect box{0, 100, 600, 400};
    float offset = 0;
    float max_offset = 0;
    int bottom_requests = 0;
    Rect bounds() const override { return box; }
    float offset_y() const override { return offset; }
    float max_offset_y() const override { return max_offset; }
    void scroll_to_bottom() override { ++bottom_requests; }
};

// The window's bounds of each item when rows take `row_height` and stack from `top`.
std::vector<Rect> laid_out(const std::vector<CullItem>& items, const CulledList& cache, float top, float row_height) {
    // One rectangle comes out per item, in item order, so bounds and items can be matched by
    // index. With top 100 and row_height 104.5, three rows start at 100, 204.5 and 309; a spacer
    // ignores row_height and takes its own height.
    std::vector<Rect> out;
    float y = top;
    for (const auto& item : items) {
        const float h = std::holds_alternative<Row>(item) ? row_height : std::get<Spacer>(item).height;
        out.push_back({0, y, 600, h});
        y += h;
    }
    (void)cache;
    return out;
}

TEST(CulledList, FreshCacheBuildsDownToTwoViewportsBelow) {
    FakeView view;
    CulledList cache;
    cache.width = 600;
    const auto items = plan_rows(cache, view, 100, 8);
    // Rows of 104 px from y 0; the band ends at 100 + 800 = 900, so rows 0..8 are built.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(std::get<Row>(items[8]).index, 8u);
    // Row 8 starts at 832, inside the band, while row 9 would start at 936. The 91 rows from 9 to
    // 99 therefore collapse into one spacer at their estimated height of 96 plus the gap of 8.
    EXPECT_FLOAT_EQ(std::get<Spacer>(items[9]).height, 91 * 104.0f);
    EXPECT_FLOAT_EQ(cache.heights[0], 104);
}

TEST(CulledList, BeforeTheFirstLayoutTheBandUses800) {
    FakeView view;
    // With a height of zero there is no viewport to double, so 800 takes its place and the band is
    // 2 × 800 long. Row 16 starts at 1536 and is built; row 17 would start at 1632.
    view.box = {0, 0, 600, 0};
    CulledList cache;
    cache.width = 600;
    const auto items = plan_rows(cache, view, 100, 0);  // band to 1600: rows of 96 px, 0..16
    EXPECT_EQ(std::get<Row>(items[16]).index, 16u);
    EXPECT_TRUE(std::holds_alternative<Spacer>(items[17]));
}

TEST(CulledList, KeptRowFarBelowSplitsTheSpace) {
    FakeView view;
    CulledList cache;
    cache.width = 600;
    // The predicate keeps row 50 built although it lies far outside the band. The list becomes
    // rows 0 to 8, a spacer for rows 9 to 49 (41 rows), row 50, and a spacer for rows 51 to 99 (49
    // rows): 12 items.
    const auto items = plan_rows(cache, view, 100, 8, [](std::size_t i) { return i == 50; });
    ASSERT_EQ(items.size(), 12u);
    EXPECT_FLOAT_EQ(std::get<Spacer>(items[9]).height, 41 * 104.0f);
    EXPECT_EQ(std::get<Row>(items[10]).index, 50u);
    EXPECT_FLOAT_EQ(std::get<Spacer>(items[11]).height, 49 * 104.0f);
}

TEST(CulledList, CountChangesKeepMeasuredHeightsAndWidthChangesDropThem) {
    FakeView view;
    CulledList cache;
    cache.width = 600;
    // Heights of 50 differ from the 96 px estimate, so the checks can tell a kept measurement from
    // a fresh guess.
    cache.heights.assign(10, 50);
    plan_rows(cache, view, 12, 0);
    ASSERT_EQ(cache.heights.size(), 12u);
    EXPECT_FLOAT_EQ(cache.heights[9], 50);
    EXPECT_FLOAT_EQ(cache.heights[10], 96);
    plan_rows(cache, view, 8, 0);
    EXPECT_EQ(cache.heights.size(), 8u);
    // A new width makes the old measurements worthless, since rows may wrap differently. The
    // heights start again from the estimate, now with a gap of 10: 96 + 10 = 106.
    view.box.width = 601;
    plan_rows(cache, view, 8, 10);
    EXPECT_FLOAT_EQ(cache.heights[0], 106);
}

TEST(CulledList, HalfAPixelIsStoredWithoutARedraw) {
    FakeView view;
    struct Case {
        float measured;
        bool redraw;
    };
    // The estimate is 104, so a difference of exactly 0.5 either way asks for no redraw and 0.51
    // does. The measured height is stored in all three cases, so the next plan uses it even when
    // no redraw was asked for.
    for (const Case c : {Case{104.5f, false}, Case{104.51f, true}, Case{103.5f, false}}) {
        CulledList cache;
        cache.width = 600;
        cache.top = 100;
        view.box = {0, 100, 600, 4000};  // every row in the band, no spacers
        const auto items = plan_rows(cache, view, 3, 8);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(measure_culled_rows(items, cache, view, laid_out(items, cache, 100, c.measured)), c.redraw)
            << c.measured;
        EXPECT_FLOAT_EQ(cache.heights[2], c.measured);
    }
}

TEST(CulledList, MeasuringStoresTopAndAsksForSpacersInTheBand) {
    FakeView view;
    CulledList cache;
    // An empty list plans no items, and measuring it still records the view's top and width.
    EXPECT_TRUE(plan_rows(cache, view, 0, 8).empty());
    EXPECT_FALSE(measure_culled_rows({}, cache, view, {}));
    EXPECT_FLOAT_EQ(cache.top, 100);
    EXPECT_FLOAT_EQ(cache.width, 600);

    // A spacer touching the band's end (100 + 800) exactly counts as inside it.
    const std::vector<CullItem> items{Row{0}, Spacer{500}};
    // The cached height equals the 10 px that row 0 measures below, so the row gives no reason to
    // redraw and the spacer alone decides the result.
    cache.heights = {10};
    const std::vector<Rect> touching{{0, 890, 600, 10}, {0, 900, 600, 500}};
    EXPECT_TRUE(measure_culled_rows(items, cache, view, touching));
    const std::vector<Rect> beyond{{0, 890, 600, 10}, {0, 900.5f, 600, 500}};
    EXPECT_FALSE(measure_culled_rows(items, cache, view, beyond));
}

TEST(CulledList, BottomPinWaitsForAnUnchangedCount) {
    FakeView view;
    view.max_offset = 1000;
    // This is 0.4 px short of the bottom and still counts as being there; the later -999.4 is 0.6
    // px short and does not. The pin also needs the row count of the previous plan, so the first
    // call, going from 0 rows to 20, makes no request.
    view.offset = -999.6f;
    CulledList cache;
    cache.width = 600;
    plan_rows(cache, view, 20, 8);  // rows were added this frame
    EXPECT_EQ(view.bottom_requests, 0);
    plan_rows(cache, view, 20, 8);
    EXPECT_EQ(view.bottom_requests, 1);
    view.offset = -999.4f;
    plan_rows(cache, view, 20, 8);
    EXPECT_EQ(view.bottom_requests, 1);
}

TEST(CulledList, ResetEmptiesEverything) {
    // The heights and the three numbers all start non-empty or non-zero, so a number left behind
    // by the reset shows up in the sum.
    CulledList cache{{1, 2}, 3, 4, 5};
    cache.reset();
    EXPECT_TRUE(cache.heights.empty());
    EXPECT_EQ(cache.top + cache.scroll_y + cache.width, 0);
}

// Applying the changes to the shown items must give the next items exactly.
TEST(CulledList, ItemChangesTurnOneFrameIntoTheNext) {
    using Items = std::vector<CullItem>;
    struct Case {
        Items shown, next;
        std::size_t changes;
    };
    // The count pins how little work is done, not just that the result is right. In the second
    // case row 0 is removed, the 100 px spacer and row 2 are inserted, and the trailing spacer is
    // resized from 300 to 200: four changes, with row 1 left untouched.
    const Case cases[] = {
        {{Row{0}, Row{1}, Spacer{300}}, {Row{0}, Row{1}, Spacer{300}}, 0},
        {{Row{0}, Row{1}, Spacer{300}}, {Spacer{100}, Row{1}, Row{2}, Spacer{200}}, 4},
        {{Spacer{100}, Row{1}, Row{2}}, {Row{0}, Row{1}, Row{2}}, 2},
        {{}, {Row{0}, Spacer{10}}, 2},
        {{Row{3}, Spacer{10}, Row{9}}, {}, 3},
        // Scrolled by a row: both spacers are resized, none is made again.
        {{Spacer{100}, Row{1}, Row{2}, Spacer{50}}, {Spacer{150}, Row{2}, Row{3}, Spacer{10}}, 4},
    };
    for (const auto& c : cases) {
        Items model = c.shown;
        const auto changes = item_changes(c.shown, c.next);
        // Changes must be applied in the order given, because a position refers to the list as the
        // earlier changes have left it.
        for (const auto& change : changes) {
            switch (change.kind) {
                case ItemChange::Remove: model.erase(model.begin() + static_cast<long>(change.position)); break;
                case ItemChange::Insert: model.insert(model.begin() + static_cast<long>(change.position), change.item); break;
                case ItemChange::Resize: model[change.position] = change.item; break;
            }
        }
        EXPECT_EQ(model, c.next);
        EXPECT_EQ(changes.size(), c.changes);
    }
}

}  // namespace
}  // namespace cull

#include "cull/reload.hpp"

namespace {

TEST(ReloadLists, StaleListsReadOnceAndTheFirstPackSelected) {
    std::optional<std::chrono::steady_clock::time_point> loaded;
    std::vector<std::string> steps;
    std::vector<std::string> ports;
    std::optional<std::string> selected;
    // The callbacks log their calls so the order can be compared. select_first_pack logs nothing,
    // but it can only find "first" if it runs after read_ports has filled the list.
    const cull::ReloadSteps reload{
        .clear_row_heights = [&] { steps.push_back("heights"); },
        .read_ports =
            [&] {
                steps.push_back("ports");
                ports = {"first", "second"};
            },
        .read_home_packs = [&] { steps.push_back("home packs"); },
        .read_instances = [&] { steps.push_back("instances"); },
        .forget_pictures = [&](std::string_view prefix) { steps.push_back(std::string(prefix)); },
        .select_first_pack = [&] { if (!selected && !ports.empty()) selected = ports.front(); },
    };
    cull::reload_lists(loaded, reload);
    EXPECT_EQ(selected, "first");
    EXPECT_EQ(steps, (std::vector<std::string>{"heights", "ports", "home packs", "instances", "picture:"}));
    cull::reload_lists(loaded, reload);
    EXPECT_EQ(steps.size(), 5u);  // loaded: nothing read
    // Clearing the load time makes the lists stale, so the next call runs the five logged steps
    // again.
    loaded.reset();
    selected = "second";
    cull::reload_lists(loaded, reload);
    EXPECT_EQ(steps.size(), 10u);
    EXPECT_EQ(selected, "second");  // a selection is kept
}

}  // namespace
