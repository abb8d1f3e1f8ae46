/*
 * Describes list rows, their two-line title blocks, notes, page headings and server rows. Text
 * starts as an ink_text block, is converted by text_of, and then mostly gets an explicit line
 * height in place of the rounded one. The builders keep no state: selection and hover are passed
 * in, so a row has to be rebuilt when either changes.
 */
#include <utility>

#include "glass_ui/widgets.hpp"

namespace glass_ui {
namespace {

// Overrides the block's whole-pixel line height, so fractional ones are possible: 13 px text would
// round to 18, but the detail lines ask for 19.5.
Text one_line(const TextBlock& block, float line_height) {
    Text text = text_of(block);
    text.line_height = line_height;
    text.one_line = true;
    return text;
}

Box shrinking_column() {
    Box box;
    box.grows = true;
    // A zero minimum lets the column become narrower than its text, so a long title gives way
    // instead of pushing its neighbours out of the row.
    box.min_width = 0;
    return box;
}

}  // namespace

ListRow list_row(std::string id, bool selected, bool hovered, const appearance::Palette& palette) {
    ListRow r;
    r.box.id = std::move(id);
    r.box.fill_width = true;
    r.box.gap = 12;
    r.box.padding = {10, 12, 10, 12};
    r.box.radius = 12;
    r.box.tracks_hover = true;
    make_tab_stop(r.box, palette);
    // still_fill and layer exclude each other. A selected row under the pointer takes the layer
    // like an unselected one, and both use ink at 0.06, so the two don't add up to a darker row.
    if (selected && !hovered)
        r.still_fill = ink(0.06F);
    else
        r.layer = FadeLayer{12, ink(0.06F), {}, FadeLayer::Fade::Icon};
    return r;
}

TitleBlock row_title_detail(std::string title, std::string detail) {
    TitleBlock b;
    b.box = shrinking_column();
    b.title = one_line(ink_text(14, 500, 1, std::move(title)), 21);
    b.detail = one_line(ink_text(13, 400, 0.55F, std::move(detail)), 19.5F);
    return b;
}

TitleBlock row_title_status(std::string title, RowStatus status) {
    TitleBlock b;
    b.box = shrinking_column();
    b.title = one_line(ink_text(14, 600, 1, std::move(title)), 21);
    b.detail = one_line(ink_text(12.5F, 400, 0.65F, std::move(status.text)), 18.75F);
    // A tone above 4 becomes 1 and shows as a warning; passed on unchanged, it would reach
    // status_dot's default and look like the faint tone 4. The test comes before the narrowing
    // cast, so a larger value can't wrap round into a valid tone.
    b.dot = status_dot(static_cast<std::uint8_t>(status.tone > 4 ? 1 : status.tone), status.rgb);
    return b;
}

Text muted_text(std::string text) {
    Text t = text_of(ink_text(13, 500, 0.7F, std::move(text)));
    t.line_height = 19.5F;
    return t;
}

Text faint_text(std::string text) {
    Text t = text_of(ink_text(13, 400, 0.55F, std::move(text)));
    // The same size, ink and line height as the detail of row_title_detail, without its one-line
    // limit.
    t.line_height = 19.5F;
    return t;
}

NoteBox note_box(std::string message) {
    NoteBox n;
    n.box.fill_width = true;
    n.box.gap = 12;
    n.box.row_gap = 12;
    n.box.padding = {0, 12, 8, 12};
    n.message = one_line(ink_text(13, 400, 0.6F, std::move(message)), 19.5F);
    return n;
}

PageHeading page_heading(std::string title, std::string subtitle) {
    PageHeading h;
    h.box.padding = {26, 0, 0, 0};
    h.box.margin.bottom = 28;
    h.title = styled(std::move(title), "Bricolage Grotesque Display", 46, 600, ink(1));
    h.title.line_height = 46;
    // An empty subtitle leaves the field unset, so its 12 px top margin goes too.
    if (!subtitle.empty()) {
        h.subtitle = text_of(ink_text(15, 400, 0.7F, std::move(subtitle)));
        h.subtitle->line_height = 23.25F;
        h.subtitle->margin.top = 12;
        h.subtitle->max_width = 615;
    }
    return h;
}

ServerRowBase server_row_base(std::string id, bool selected) {
    ServerRowBase row;
    row.id = std::move(id);
    row.selected = selected;
    // Only an unselected row gets a hover style, so the selected row's stronger fill holds under
    // the pointer.
    if (selected) {
        row.background = ink(0.1F);
    } else {
        row.hover_style = true;
        row.hover_fill = ink(0.06F);
    }
    return row;
}

}  // namespace glass_ui
