// A long list inside a scrolled page that builds only the rows near the visible part;
// every other run of rows is one spacer of their remembered height. The heights start
// at an estimate and are learnt from the bounds the window reports after each layout.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <variant>
#include <vector>

namespace cull {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

// What the list asks of the scroll container around it. Vertical offsets are 0 at the top
// and negative once the content is scrolled up, down to minus the maximum.
class ScrollView {
public:
    virtual ~ScrollView() = default;
    virtual Rect bounds() const = 0;  // window coordinates, from the last layout
    virtual float offset_y() const = 0;
    virtual float max_offset_y() const = 0;
    virtual void scroll_to_bottom() = 0;  // at the next layout
};

struct CulledList {
    std::vector<float> heights;  // per row, gap included
    float top = 0;               // window y of the first child at the last measuring pass
    float scroll_y = 0;          // the container's offset then
    float width = 0;             // the container's width then
    void reset();
};

struct Row {
    std::size_t index = 0;
    friend bool operator==(const Row&, const Row&) = default;
};
struct Spacer {
    float height = 0;
    friend bool operator==(const Spacer&, const Spacer&) = default;
};
using CullItem = std::variant<Row, Spacer>;

inline constexpr float ROW_ESTIMATE = 96;
inline constexpr float UNLAID_HEIGHT = 800;  // the band's viewport before the first layout

// The items of one frame, in child order; no two spacers are adjacent.
std::vector<CullItem> plan_rows(CulledList& cache, ScrollView& view, std::size_t count, float gap,
                                const std::function<bool(std::size_t)>& keep = {});

// Learns the heights from the children's window bounds; true when another frame is needed.
bool measure_culled_rows(std::span<const CullItem> items, CulledList& cache, const ScrollView& view,
                         std::span<const Rect> child_bounds);

// Edits that turn the shown items into the next frame's, so a view model can move by
// insertions and removals and reuse its delegates instead of starting over.
struct ItemChange {
    enum Kind { Remove, Insert, Resize } kind;
    std::size_t position = 0;  // in the model as it stands when the change is applied
    CullItem item;             // what is inserted, or the spacer's new height
};
std::vector<ItemChange> item_changes(std::span<const CullItem> shown, std::span<const CullItem> next);

}  // namespace cull
