// Markdown descriptions and release notes as a column of plain blocks: a parse pass that
// collects headings, paragraphs, list items, code, rules and tables, and a view pass that
// says how each is drawn. Text always stays text: raw HTML is dropped, never interpreted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace markdown {

enum class SpanStyle : std::uint8_t { Strong = 0, Emphasis = 1, Code = 2, Link = 3 };

// Byte range into its block's text.
struct Span {
    std::size_t start = 0, end = 0;
    SpanStyle style = SpanStyle::Strong;
    friend bool operator==(const Span&, const Span&) = default;
};

struct RichText {
    std::string text;
    std::vector<Span> spans;  // in the order they closed
    friend bool operator==(const RichText&, const RichText&) = default;
};

struct Bullet {
    friend bool operator==(const Bullet&, const Bullet&) = default;
};
struct Number {
    std::uint64_t n = 0;
    friend bool operator==(const Number&, const Number&) = default;
};
using ListMarker = std::variant<Bullet, Number>;

struct Heading {
    RichText content;
    int size_class = 1;  // 1, 2, or 3 for levels 3 to 6
};
struct Paragraph {
    RichText content;
};
struct ListItem {
    ListMarker marker;
    std::size_t depth = 0;
    RichText content;
};
struct CodeBlock {
    std::string code;
};
struct Rule {};
struct Table {
    std::vector<std::vector<RichText>> rows;  // the first row is the header
};
using Block = std::variant<Heading, Paragraph, ListItem, CodeBlock, Rule, Table>;

std::vector<Block> parse_blocks(std::string_view source);

// ---- How the blocks are drawn ----

// Palette roles; the window maps them to the current palette's colours.
enum class Role : std::uint8_t { Text, TextSecondary, TextMuted, Surface, Divider, Ink40 };

// A highlight over a span of rich text.
struct Highlight {
    Span span;
    std::optional<Role> colour;
    std::optional<Role> background;
    std::optional<int> weight;
    bool italic = false;
};

struct TextView {
    RichText content;
    std::vector<Highlight> highlights;  // one per span, in span order
};

struct MarkerView {
    bool dot = false;       // a filled square rather than a label
    std::string label;      // "{n}." or "–"
    float width = 16;       // box width, or the dot's side
    float height = 0;       // the dot's side; 0 for a label
    float margin_top = 0;
    Role colour = Role::TextMuted;
};

struct CellView {
    std::optional<float> fixed_width;  // none: grows and shrinks from a zero basis
    bool header = false;
    std::optional<float> text_size;
    std::optional<int> weight;
    std::optional<Role> colour;
    TextView text;
};

struct RowView {
    float gap = 16, padding_top = 8, padding_bottom = 8, bottom_border = 1;
    Role border = Role::Divider;
    std::vector<CellView> cells;
};

struct BlockView {
    enum Kind : std::uint8_t { Heading, Paragraph, ListItem, CodeBlock, Rule, Table } kind = Paragraph;
    TextView text;  // heading, paragraph, list item, code (no highlights)
    // Heading
    float padding_top = 0;
    std::optional<float> text_size;
    std::optional<int> weight;
    std::optional<Role> colour;
    // List item
    float padding_left = 0;
    float marker_gap = 0;
    MarkerView marker;
    // Code block
    float padding = 0, radius = 0;
    std::optional<Role> background;
    std::string font_family;
    float line_height = 0;
    // Rule and table
    float height = 0, margin_top = 0, margin_bottom = 0, top_border = 0;
    std::vector<RowView> rows;
};

struct MarkdownView {
    float gap = 8;
    float text_size = 14;
    float line_height = 22;
    Role colour = Role::TextSecondary;
    std::vector<BlockView> blocks;
};

MarkdownView view_blocks(const std::vector<Block>& blocks, bool glass);
MarkdownView render_markdown(std::string_view source, bool glass);

}  // namespace markdown
