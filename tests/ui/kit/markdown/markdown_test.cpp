/*
 * Checks Markdown at two stages: `parse_blocks` turns source into a list of block variants, and
 * `render_markdown` turns source into a view with sizes, markers and colours for the glass or the
 * flat look. Parsed blocks are flattened to short strings by `describe`, so a whole document can
 * be compared at once, while view fields are compared one by one.
 */
#include "markdown/markdown.hpp"

#include <gtest/gtest.h>

namespace markdown {
namespace {

// A compact picture of the blocks: one line per block.
std::string describe(const std::vector<Block>& blocks) {
    // Every block ends in a line end that is added here, so an empty document gives an empty
    // string. Line ends inside a block's own text come through as well: "P:a b\nc\n" is one
    // paragraph with a hard break, not two blocks.
    std::string out;
    for (const auto& block : blocks) {
        if (const auto* h = std::get_if<Heading>(&block)) out += "H" + std::to_string(h->size_class) + ":" + h->content.text;
        else if (const auto* p = std::get_if<Paragraph>(&block)) out += "P:" + p->content.text;
        else if (const auto* item = std::get_if<ListItem>(&block)) {
            // Depth starts at 0 for the outermost list, and "#n" appears only for numbered items,
            // so "- a" gives "L0:a" and "7. a" gives "L0#7:a".
            out += "L" + std::to_string(item->depth);
            if (const auto* n = std::get_if<Number>(&item->marker)) out += "#" + std::to_string(n->n);
            out += ":" + item->content.text;
        } else if (const auto* code = std::get_if<CodeBlock>(&block)) out += "C:" + code->code;
        else if (std::holds_alternative<Rule>(block)) out += "R";
        else if (const auto* t = std::get_if<Table>(&block)) {
            out += "T";
            for (const auto& row : t->rows) {
                out += "[";
                for (const auto& cell : row) out += cell.text + "|";
                out += "]";
            }
        }
        out += "\n";
    }
    return out;
}

TEST(Markdown, BlocksOfInputs) {
    struct Case {
        const char* source;
        const char* blocks;
    };
    // Some results are easy to break: a fourth-level heading falls into size class 3, a soft line
    // break becomes a space, struck text stays as plain text, and a heading inside a list item
    // replaces the item altogether.
    const Case cases[] = {
        {"", ""},
        {"7. a\n8. b\n", "L0#7:a\nL0#8:b\n"},
        {"- a\n  - b\n- c\n", "L0:a\nL1:b\nL0:c\n"},
        {"Tom &amp; Jerry <b>x</b>", "P:Tom & Jerry x\n"},
        {"<div>\nhidden\n</div>\n\nshown", "P:shown\n"},
        {"![a cat](cat.png) sits", "P:a cat sits\n"},
        {"# One\n## Two\n#### Four", "H1:One\nH2:Two\nH3:Four\n"},
        {"a\nb  \nc", "P:a b\nc\n"},
        {"---", "R\n"},
        {"~~gone~~ plain", "P:gone plain\n"},
        {"- [ ] task", "L0:[ ] task\n"},
        {"> quoted", "P:quoted\n"},
        {"```\ncode  \n\n```\n", "C:code  \n\n\n"},
        {"| a | b | c |\n|---|---|---|\n| 1 | 2 | 3 |\n", "T[a|b|c|][1|2|3|]\n"},
        {"- # Title\n", "H1:Title\n"},
        // An empty last item's marker is dropped with its list, not lent to the next paragraph.
        {"1. a\n2.\n\nafter", "L0#1:a\nP:after\n"},
        {"\"quotes\" -- stay", "P:\"quotes\" -- stay\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(parse_blocks(c.source)), c.blocks) << c.source;
}

TEST(Markdown, SpansCloseInOrderOverByteRanges) {
    const auto blocks = parse_blocks("**bold *both*** `x` [link](https://e.example)");
    const auto& p = std::get<Paragraph>(blocks.at(0)).content;
    EXPECT_EQ(p.text, "bold both x link");
    // Spans are half-open byte ranges into the text without markup, listed in the order they
    // close. The inner emphasis, 5 to 9, therefore comes before the strong span, 0 to 9, that
    // encloses it, and the comparison depends on that order.
    const std::vector<Span> spans{{5, 9, SpanStyle::Emphasis}, {0, 9, SpanStyle::Strong}, {10, 11, SpanStyle::Code},
                                  {12, 16, SpanStyle::Link}};
    EXPECT_EQ(p.spans, spans);
}

TEST(Markdown, ViewOfEachLook) {
    // Gives exactly five blocks, in the order the indexes below rely on: bullet, numbered item,
    // rule, table, code.
    const char* source = "- dot\n1. n\n\n---\n\n| a | b | c |\n|---|---|---|\n| 1 | 2 | 3 |\n\n```\nx\n```\n";
    for (bool glass : {true, false}) {
        const auto view = render_markdown(source, glass);
        EXPECT_FLOAT_EQ(view.gap, glass ? 6 : 8);
        ASSERT_EQ(view.blocks.size(), 5u);
        const auto& bullet = view.blocks[0].marker;
        EXPECT_EQ(bullet.dot, glass);
        if (glass) {
            EXPECT_FLOAT_EQ(bullet.width, 5);
            EXPECT_FLOAT_EQ(bullet.height, 5);
            EXPECT_EQ(bullet.colour, Role::Ink40);
        } else {
            EXPECT_EQ(bullet.label, "\u2013");
        }
        EXPECT_EQ(view.blocks[1].marker.label, "1.");
        const auto& rule = view.blocks[2];
        EXPECT_EQ(rule.kind, BlockView::Rule);
        EXPECT_FLOAT_EQ(rule.height, 1);
        EXPECT_FLOAT_EQ(rule.margin_top, 8);
        EXPECT_FLOAT_EQ(rule.margin_bottom, 8);
        const auto& table = view.blocks[3];
        // Stops the test before the cells are indexed if a row is missing. The header is row 0,
        // and only its cells carry a weight.
        ASSERT_EQ(table.rows.size(), 2u);
        const auto& head = table.rows[0].cells;
        // With three columns the first two have fixed widths and the last has none.
        EXPECT_EQ(head[0].fixed_width, 180);
        EXPECT_EQ(head[1].fixed_width, 56);
        EXPECT_EQ(head[2].fixed_width, std::nullopt);
        EXPECT_EQ(head[0].text_size, 12.5f);
        EXPECT_EQ(head[0].weight, 500);
        EXPECT_EQ(table.rows[1].cells[0].weight, std::nullopt);
        EXPECT_FLOAT_EQ(view.blocks[4].radius, glass ? 12 : 0);
        // The view's code text has no final line end, although the parsed block keeps it.
        EXPECT_EQ(view.blocks[4].text.content.text, "x");
    }
}

TEST(Markdown, NestingIndentsAndTwoCellRowsGrowTheLast) {
    const auto view = render_markdown("- a\n  - b\n\n| a | b |\n|---|---|\n| only |\n", false);
    EXPECT_FLOAT_EQ(view.blocks[0].padding_left, 0);
    EXPECT_FLOAT_EQ(view.blocks[1].padding_left, 16);
    const auto& rows = view.blocks[2].rows;
    // With two columns the second is also the last, so it gets no fixed width, unlike the second
    // of three.
    EXPECT_EQ(rows[0].cells[0].fixed_width, 180);
    EXPECT_EQ(rows[0].cells[1].fixed_width, std::nullopt);
    // cmark pads short body rows to the header's columns.
    ASSERT_EQ(rows[1].cells.size(), 2u);
}

TEST(Markdown, HighlightsFollowTheSpanStyles) {
    const auto view = render_markdown("**s** *e* `c`", true);
    const auto& h = view.blocks.at(0).text.highlights;
    // One highlight for each styled run, in text order. Fields a style does not set stay empty, as
    // the colour of the emphasis does.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].weight, 600);
    EXPECT_EQ(h[0].colour, Role::Text);
    EXPECT_TRUE(h[1].italic);
    EXPECT_EQ(h[1].colour, std::nullopt);
    EXPECT_EQ(h[2].background, Role::Surface);
}

}  // namespace
}  // namespace markdown
