#include "cull/cull.hpp"

#include <cmath>

namespace cull {
namespace {

// Items in order: a spacer sorts just before the row that follows it (or the end).
std::size_t order_key(std::span<const CullItem> items, std::size_t at) {
    if (const auto* row = std::get_if<Row>(&items[at])) return row->index * 2 + 1;
    for (std::size_t i = at + 1; i < items.size(); ++i)
        if (const auto* row = std::get_if<Row>(&items[i])) return row->index * 2;
    return static_cast<std::size_t>(-1) - 1;
}

// A run of rows outside the band, from `start` up to `end`: summed as one spacer.
struct Run {
    std::size_t end;
    float y;
    float space;
};

// Runs every frame over every row, so it calls nothing without `keep` and its sums
// stay in registers. -0 is the exact identity of addition, so the spacer's sum is the
// same as one started from the run's first height.
template <bool with_keep>
Run skip_rows(std::span<const float> heights, std::size_t i, float y, float band_start, float band_end,
              const std::function<bool(std::size_t)>& keep) {
    float space = -0.0f;
    for (; i < heights.size(); ++i) {
        const float h = heights[i];
        if (y + h >= band_start && y <= band_end) break;
        if constexpr (with_keep)
            if (keep(i)) break;
        space += h;
        y += h;
    }
    return {i, y, space};
}

template <bool with_keep>
void add_items(std::vector<CullItem>& items, std::span<const float> heights, float y, float band_start,
               float band_end, const std::function<bool(std::size_t)>& keep) {
    for (std::size_t i = 0; i < heights.size();) {
        const Run run = skip_rows<with_keep>(heights, i, y, band_start, band_end, keep);
        if (run.end > i) items.emplace_back(Spacer{run.space});
        if (run.end == heights.size()) break;
        items.emplace_back(Row{run.end});
        y = run.y + heights[run.end];
        i = run.end + 1;
    }
}

}  // namespace

void CulledList::reset() {
    std::vector<float>().swap(heights);
    top = scroll_y = width = 0;
}

std::vector<CullItem> plan_rows(CulledList& cache, ScrollView& view, std::size_t count, float gap,
                                const std::function<bool(std::size_t)>& keep) {
    const float max_offset = view.max_offset_y();
    const float offset = view.offset_y();
    // Stay pinned at the bottom while heights settle, but not in a frame that added rows.
    if (max_offset > 0 && offset <= 0.5f - max_offset && cache.heights.size() == count) view.scroll_to_bottom();

    const Rect box = view.bounds();
    const float estimate = gap + ROW_ESTIMATE;
    if (!(box.width == cache.width)) std::fill(cache.heights.begin(), cache.heights.end(), estimate);
    cache.heights.resize(count, estimate);

    const float viewport = box.height > 0 ? box.height : UNLAID_HEIGHT;
    const float band_start = box.y - viewport;
    const float band_end = box.y + 2 * viewport;

    std::vector<CullItem> items;
    const float y = offset + cache.top - cache.scroll_y;
    const std::span<const float> heights(cache.heights.data(), count);
    if (keep) add_items<true>(items, heights, y, band_start, band_end, keep);
    else add_items<false>(items, heights, y, band_start, band_end, keep);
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
            if (b.y + b.height >= band_start && b.y <= band_end) redraw = true;
            continue;
        }
        const std::size_t i = std::get<Row>(items[k]).index;
        if (i >= cache.heights.size()) continue;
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
        const std::size_t ka = a < shown.size() ? order_key(shown, a) : static_cast<std::size_t>(-1);
        const std::size_t kb = b < next.size() ? order_key(next, b) : static_cast<std::size_t>(-1);
        // Two spacers meet when the run they stand for moves (the top one as the list
        // scrolls): the one delegate is resized rather than destroyed and made again.
        const bool spacers = a < shown.size() && b < next.size() && std::holds_alternative<Spacer>(shown[a]) &&
                             std::holds_alternative<Spacer>(next[b]);
        if (ka == kb || spacers) {
            if (shown[a] != next[b]) changes.push_back({ItemChange::Resize, position, next[b]});
            ++a, ++b, ++position;
        } else if (ka < kb) {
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
