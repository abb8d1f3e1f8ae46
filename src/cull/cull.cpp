/*
 * Decides which rows of a long list are built and puts spacers in place of the others. plan_rows
 * chooses from the heights cached in CulledList, and measure_culled_rows stores the heights that
 * layout gave and tells whether another frame is needed. item_changes turns one plan into the next
 * as a list of edits. The bounds given to measure_culled_rows must be in the order of the planned
 * items.
 */
#include "cull/cull.hpp"

#include <cmath>

namespace cull {
namespace {

void add_space(std::vector<CullItem>& items, float h) {
    if (!items.empty())
        if (auto* spacer = std::get_if<Spacer>(&items.back())) {
            // Merging means two spacers never stand side by side in a plan; they would share one
            // order_key.
            spacer->height += h;
            return;
        }
    items.emplace_back(Spacer{h});
}

// Items in order: a spacer sorts just before the row that follows it (or the end).
std::size_t order_key(std::span<const CullItem> items, std::size_t at) {
    // Row 3 has key 7 and a spacer before it key 6. A spacer at the end gets the second largest
    // value, just below the one item_changes uses for a finished list.
    if (const auto* row = std::get_if<Row>(&items[at])) return row->index * 2 + 1;
    for (std::size_t i = at + 1; i < items.size(); ++i)
        if (const auto* row = std::get_if<Row>(&items[i])) return row->index * 2;
    return static_cast<std::size_t>(-1) - 1;
}

}  // namespace

void CulledList::reset() {
    // Swapping with an empty vector releases the memory, which clear() need not do.
    std::vector<float>().swap(heights);
    top = scroll_y = width = 0;
}

std::vector<CullItem> plan_rows(CulledList& cache, ScrollView& view, std::size_t count, float gap,
                                const std::function<bool(std::size_t)>& keep) {
    // Offsets run from 0 at the top to -max_offset at the bottom: with a maximum of 300, -299.5 or
    // lower counts as the bottom.
    const float max_offset = view.max_offset_y();
    const float offset = view.offset_y();
    // Stay pinned at the bottom while heights settle, but not in a frame that added rows.
    if (max_offset > 0 && offset <= 0.5f - max_offset && cache.heights.size() == count) view.scroll_to_bottom();

    const Rect box = view.bounds();
    const float estimate = gap + ROW_ESTIMATE;
    // Heights measured at another width no longer hold. The resize below leaves existing heights
    // alone and gives the estimate to added rows.
    if (!(box.width == cache.width)) std::fill(cache.heights.begin(), cache.heights.end(), estimate);
    cache.heights.resize(count, estimate);

    const float viewport = box.height > 0 ? box.height : UNLAID_HEIGHT;
    // The band reaches one viewport beyond each edge: a box at 100 with height 400 gives -300 to
    // 900.
    const float band_start = box.y - viewport;
    const float band_end = box.y + 2 * viewport;

    std::vector<CullItem> items;
    // Moves the last measured top by the scrolling since then: top -200 measured at -300, with the
    // offset now -350, gives -250.
    float y = offset + cache.top - cache.scroll_y;
    for (std::size_t i = 0; i < count; ++i) {
        const float h = cache.heights[i];
        if ((y + h >= band_start && y <= band_end) || (keep && keep(i))) items.emplace_back(Row{i});
        else add_space(items, h);
        y += h;
    }
    return items;
}

bool measure_culled_rows(std::span<const CullItem> items, CulledList& cache, const ScrollView& view,
                         std::span<const Rect> child_bounds) {
    const std::size_t n = std::min(items.size(), child_bounds.size());
    const Rect box = view.bounds();
    const float band_start = box.y - box.height;
    const float band_end = box.y + 2 * box.height;
    bool redraw = false;
    for (std::size_t k = 0; k < n; ++k) {
        const Rect& b = child_bounds[k];
        if (std::holds_alternative<Spacer>(items[k])) {
            // A spacer reaching into the band means the estimates were off, so rows must be
            // planned again to fill it.
            if (b.y + b.height >= band_start && b.y <= band_end) redraw = true;
            continue;
        }
        const std::size_t i = std::get<Row>(items[k]).index;
        if (i >= cache.heights.size()) continue;
        // Differences up to half a unit are stored without asking for another frame.
        if (std::fabs(b.height - cache.heights[i]) > 0.5f) redraw = true;
        cache.heights[i] = b.height;
    }
    cache.top = child_bounds.empty() ? box.y : child_bounds.front().y;
    cache.scroll_y = view.offset_y();
    cache.width = box.width;
    return redraw;
}

std::vector<ItemChange> item_changes(std::span<const CullItem> shown, std::span<const CullItem> next) {
    std::vector<ItemChange> changes;
    std::size_t a = 0, b = 0, position = 0;
    while (a < shown.size() || b < next.size()) {
        // A finished list gets the largest key, so the rest of the other one is drained.
        const std::size_t ka = a < shown.size() ? order_key(shown, a) : static_cast<std::size_t>(-1);
        const std::size_t kb = b < next.size() ? order_key(next, b) : static_cast<std::size_t>(-1);
        if (ka == kb) {
            if (shown[a] != next[b]) changes.push_back({ItemChange::Resize, position, next[b]});
            ++a, ++b, ++position;
        } else if (ka < kb) {
            // Positions count in the list as edited so far, so a removal does not advance: from
            // rows 0, 1 to row 1 is one Remove at 0.
            changes.push_back({ItemChange::Remove, position, shown[a]});
            ++a;
        } else {
            changes.push_back({ItemChange::Insert, position, next[b]});
            ++b, ++position;
        }
    }
    return changes;
}

}  // namespace cull
