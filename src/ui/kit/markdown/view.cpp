/*
 * Gives parsed blocks their sizes, spacing and palette roles in one of two looks, chosen by
 * `glass`. view_blocks sends each block through Viewer, whose overload for that block type fills
 * the matching part of a BlockView and leaves the rest at its defaults. Rich text passes through
 * text_view, which keeps the text and adds one highlight per span.
 */
#include <cmath>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "markdown/markdown.hpp"

namespace markdown {
namespace {

// Options a style does not set stay empty. A link differs from plain text by colour alone, as a
// Span carries no target.
Highlight highlight_for(const Span& span) {
    Highlight h;
    h.span = span;
    switch (span.style) {
        case SpanStyle::Strong:
            h.colour = Role::Text;
            h.weight = 600;
            break;
        case SpanStyle::Emphasis: h.italic = true; break;
        case SpanStyle::Code:
            h.colour = Role::Text;
            h.background = Role::Surface;
            break;
        case SpanStyle::Link: h.colour = Role::Text; break;
    }
    return h;
}

TextView text_view(const RichText& content) {
    TextView view{content, {}};
    for (const auto& span : content.spans) view.highlights.push_back(highlight_for(span));
    return view;
}

CellView cell_view(const RichText& cell, std::size_t n, std::size_t m, bool header) {
    CellView view;
    // `m` is the number of cells in this row and `n` the cell's index. One cell stays flexible;
    // two give 180 and flexible; four give 180, 56, 56 and flexible. The last column thus takes
    // the space left over.
    if (m >= 2 && n == 0) view.fixed_width = 180;
    else if (m >= 3 && n < m - 1) view.fixed_width = 56;
    if (header) {
        view.header = true;
        view.weight = 500;
        view.text_size = 12.5f;
        view.colour = Role::Text;
    }
    view.text = text_view(cell);
    return view;
}

struct Viewer {
    bool glass;

    BlockView operator()(const markdown::Heading& h) const {
        BlockView v;
        v.kind = BlockView::Heading;
        v.text = text_view(h.content);
        // Classes 1 and 2 look the same. Class 3 has the body's text size of 14 and stands out by
        // weight, colour and the padding above it.
        v.padding_top = h.size_class <= 2 ? 12 : 6;
        v.text_size = h.size_class <= 2 ? 16 : 14;
        v.weight = glass ? 600 : 500;
        v.colour = Role::Text;
        return v;
    }
    BlockView operator()(const markdown::Paragraph& p) const {
        BlockView v;
        v.kind = BlockView::Paragraph;
        v.text = text_view(p.content);
        return v;
    }
    BlockView operator()(const markdown::ListItem& item) const {
        BlockView v;
        v.kind = BlockView::ListItem;
        v.text = text_view(item.content);
        // An item two lists deep, at depth 2, is indented by 32.
        v.padding_left = static_cast<float>(item.depth) * 16;
        v.marker_gap = glass ? 12 : 8;
        // Numbers are drawn as labels in both looks; `glass` just changes the bullet, from a dash
        // label to a square dot.
        if (const auto* number = std::get_if<Number>(&item.marker)) {
            v.marker.label = fmt::format("{}.", number->n);
        } else if (glass) {
            v.marker.dot = true;
            v.marker.width = v.marker.height = 5;
            v.marker.margin_top = 8.5f;
            v.marker.colour = Role::Ink40;
        } else {
            v.marker.label = "\u2013";
        }
        return v;
    }
    BlockView operator()(const markdown::CodeBlock& code) const {
        BlockView v;
        v.kind = BlockView::CodeBlock;
        // A fenced block's literal ends with a line break, which would show as an empty last line.
        // Trimming the end alone keeps the first line's indentation.
        v.text.content.text = std::string(base::unicode::trim_end(code.code));
        v.padding = 16;
        v.radius = glass ? 12 : 0;
        v.background = Role::Surface;
        v.font_family = "Geist Mono";
        v.text_size = 12;
        v.line_height = 18;
        v.colour = Role::Text;
        return v;
    }
    BlockView operator()(const markdown::Rule&) const {
        BlockView v;
        v.kind = BlockView::Rule;
        v.height = 1;
        v.background = Role::Divider;
        v.margin_top = v.margin_bottom = 8;
        return v;
    }
    BlockView operator()(const markdown::Table& table) const {
        BlockView v;
        v.kind = BlockView::Table;
        v.margin_top = v.margin_bottom = 4;
        v.top_border = 1;
        v.colour = Role::Divider;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            RowView row;
            const auto& cells = table.rows[r];
            // The width rules depend on the row's own cell count, and row 0 is styled as the
            // header.
            for (std::size_t n = 0; n < cells.size(); ++n) row.cells.push_back(cell_view(cells[n], n, cells.size(), r == 0));
            v.rows.push_back(std::move(row));
        }
        return v;
    }
};

}  // namespace

MarkdownView view_blocks(const std::vector<Block>& blocks, bool glass) {
    MarkdownView view;
    view.gap = glass ? 6 : 8;
    view.line_height = glass ? 21.7f : 22;
    // std::visit needs an overload for every alternative of Block, so a new block type does not
    // compile until Viewer handles it.
    for (const auto& block : blocks) view.blocks.push_back(std::visit(Viewer{glass}, block));
    return view;
}

MarkdownView render_markdown(std::string_view source, bool glass) { return view_blocks(parse_blocks(source), glass); }

}  // namespace markdown
