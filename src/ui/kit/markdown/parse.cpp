/*
 * Parses Markdown with cmark-gfm and flattens its tree into a list of blocks. parse_blocks walks
 * the tree, visit translates enter and leave events into Collector calls, and Collector gathers
 * inline text until the end of a paragraph, heading, item or table cell turns it into content.
 * Nesting survives just as list depth and as style spans, so the events must arrive in document
 * order.
 */
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "base/unicode.hpp"
#include "markdown/markdown.hpp"

namespace markdown {
namespace {

// A list item's marker, held back until the item's first text is complete.
struct Pending {
    ListMarker marker;
    std::size_t depth;
};

class Collector {
public:
    std::vector<Block> blocks;

    // Ends the gathered text as a list item if a marker waits, else as a paragraph. The marker is
    // used up, so the second paragraph of an item becomes a plain Paragraph. Blank text adds no
    // block and leaves the marker waiting for later text.
    void flush() {
        if (base::unicode::trim(text_.text).empty()) {
            text_ = {};
            return;
        }
        if (pending_) {
            blocks.emplace_back(ListItem{pending_->marker, pending_->depth, std::move(text_)});
            pending_.reset();
        } else {
            blocks.emplace_back(Paragraph{std::move(text_)});
        }
        text_ = {};
    }

    void heading_start(int level) { heading_ = level <= 1 ? 1 : level == 2 ? 2 : 3; }
    void heading_end() {
        if (base::unicode::trim(text_.text).empty()) {
            text_ = {};
        } else if (heading_) {
            blocks.emplace_back(Heading{std::move(text_), *heading_});
            text_ = {};
            // A heading inside a list item takes the place of the item's text, so its marker is
            // dropped rather than passed to the next paragraph.
            pending_.reset();
        } else {
            flush();
        }
        heading_.reset();
    }

    void list_start(std::optional<std::uint64_t> start) {
        flush();
        lists_.push_back(start);
    }
    void list_end() {
        if (!lists_.empty()) lists_.pop_back();
        // An empty item's marker must not move onto whatever follows the list.
        pending_.reset();
    }
    void item_start() {
        flush();
        // The outermost list has depth 0. An ordered list keeps its next number on the stack: one
        // starting at 3 gives 3, then 4, and a list nested between them does not disturb the
        // count.
        const std::size_t depth = lists_.empty() ? 0 : lists_.size() - 1;
        if (!lists_.empty() && lists_.back()) pending_ = Pending{Number{(*lists_.back())++}, depth};
        else pending_ = Pending{Bullet{}, depth};
    }

    void code_block(std::string_view literal) { blocks.emplace_back(CodeBlock{std::string(literal)}); }

    void table_start() {
        flush();
        table_ = Table{};
    }
    void row_start() {
        if (table_) table_->rows.emplace_back();
    }
    // Moves the text straight into the current row instead of through flush(), which would make a
    // paragraph of it. The reset afterwards matters because a moved-from string has no guaranteed
    // content, and the next cell appends to it.
    void cell_end() {
        if (table_ && !table_->rows.empty()) {
            table_->rows.back().push_back(std::move(text_));
            text_ = {};
        }
    }
    void table_end() {
        blocks.emplace_back(table_ ? std::move(*table_) : Table{});
        table_.reset();
    }

    void style_start(SpanStyle style) { styles_.push_back({style, text_.text.size()}); }
    // Closes the innermost open style, so inner spans come before outer ones. For "**a *b***" the
    // text is "a b", and the spans are Emphasis 2 to 3, then Strong 0 to 3, in bytes.
    void style_end() {
        if (styles_.empty()) return;
        const auto [style, start] = styles_.back();
        styles_.pop_back();
        text_.spans.push_back({start, text_.text.size(), style});
    }

    void text(std::string_view literal) { text_.text += literal; }
    void inline_code(std::string_view literal) {
        const auto start = text_.text.size();
        text_.text += literal;
        text_.spans.push_back({start, text_.text.size(), SpanStyle::Code});
    }
    void rule() { blocks.emplace_back(Rule{}); }

private:
    RichText text_;
    std::vector<std::pair<SpanStyle, std::size_t>> styles_;
    std::vector<std::optional<std::uint64_t>> lists_;
    std::optional<Table> table_;
    std::optional<int> heading_;
    std::optional<Pending> pending_;
};

// cmark gives null for a node without a literal, and a string_view must not be built from a null
// pointer.
std::string_view literal_of(cmark_node* node) {
    const char* s = cmark_node_get_literal(node);
    return s ? std::string_view(s) : std::string_view();
}

struct ParserDeleter {
    void operator()(cmark_parser* p) const { cmark_parser_free(p); }
};
struct NodeDeleter {
    void operator()(cmark_node* n) const { cmark_node_free(n); }
};
struct IterDeleter {
    void operator()(cmark_iter* i) const { cmark_iter_free(i); }
};

// Containers are visited twice, on entering and on leaving. Leaf nodes such as text, code and
// breaks are visited just once, on entering, so their cases ignore `entering`.
void visit(Collector& c, cmark_node* node, bool entering) {
    switch (cmark_node_get_type(node)) {
        case CMARK_NODE_HEADING:
            entering ? c.heading_start(cmark_node_get_heading_level(node)) : c.heading_end();
            return;
        case CMARK_NODE_LIST:
            if (!entering) return c.list_end();
            if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST)
                return c.list_start(static_cast<std::uint64_t>(std::max(0, cmark_node_get_list_start(node))));
            return c.list_start(std::nullopt);
        case CMARK_NODE_ITEM:
            entering ? c.item_start() : c.flush();
            return;
        case CMARK_NODE_PARAGRAPH:
            if (!entering) c.flush();
            return;
        case CMARK_NODE_CODE_BLOCK: return c.code_block(literal_of(node));
        case CMARK_NODE_THEMATIC_BREAK: return c.rule();
        case CMARK_NODE_STRONG: entering ? c.style_start(SpanStyle::Strong) : c.style_end(); return;
        case CMARK_NODE_EMPH: entering ? c.style_start(SpanStyle::Emphasis) : c.style_end(); return;
        case CMARK_NODE_LINK: entering ? c.style_start(SpanStyle::Link) : c.style_end(); return;
        case CMARK_NODE_TEXT: return c.text(literal_of(node));
        case CMARK_NODE_CODE: return c.inline_code(literal_of(node));
        case CMARK_NODE_SOFTBREAK: return c.text(" ");
        case CMARK_NODE_LINEBREAK: return c.text("\n");
        default: break;  // HTML blocks and inline HTML are dropped with their text
    }
    // Extension node types get their values when they are registered, so they can't be case labels
    // and are told apart by name. Strikethrough and images match no branch: their marks vanish,
    // but their child text nodes are still visited and stay as plain text.
    const char* type = cmark_node_get_type_string(node);
    if (std::strcmp(type, "table") == 0) {
        entering ? c.table_start() : c.table_end();
    } else if (std::strcmp(type, "table_row") == 0 || std::strcmp(type, "table_header") == 0) {
        if (entering) c.row_start();
    } else if (std::strcmp(type, "table_cell") == 0) {
        if (!entering) c.cell_end();
    }
}

}  // namespace

std::vector<Block> parse_blocks(std::string_view source) {
    static std::once_flag registered;
    std::call_once(registered, cmark_gfm_core_extensions_ensure_registered);
    std::unique_ptr<cmark_parser, ParserDeleter> parser(cmark_parser_new(CMARK_OPT_DEFAULT));
    // Task lists stay literal text: that extension is not attached.
    for (const char* name : {"table", "strikethrough"})
        if (cmark_syntax_extension* ext = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), ext);
    // The extensions must be attached before this call, since blocks are already recognised while
    // the source is fed.
    cmark_parser_feed(parser.get(), source.data(), source.size());
    std::unique_ptr<cmark_node, NodeDeleter> doc(cmark_parser_finish(parser.get()));

    Collector collector;
    // Declared after `doc` so that it is destroyed first; the iterator points into that tree.
    std::unique_ptr<cmark_iter, IterDeleter> iter(cmark_iter_new(doc.get()));
    for (cmark_event_type ev; (ev = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;)
        visit(collector, cmark_iter_get_node(iter.get()), ev == CMARK_EVENT_ENTER);
    collector.flush();
    // A member of a local object is not moved on return by itself, so without std::move the whole
    // list would be copied.
    return std::move(collector.blocks);
}

}  // namespace markdown
