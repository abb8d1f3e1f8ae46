/*
 * Turns Markdown release notes into plain text and cuts a headline from it. cmark parses the notes
 * into a tree and its iterator reports entering and leaving nodes in document order; Walk appends
 * to one string as the events arrive and keeps stacks for the open lists and links. The headline
 * works on the finished text, so it tests the "- " and "---" that Walk writes, not the Markdown.
 */
#include "game_builds/release_notes.hpp"

#include <memory>
#include <vector>

#include "base/lines.hpp"
#include "base/unicode.hpp"
#include "cmark_library.hpp"

namespace game_builds {
namespace {

using detail::CmarkApi;

// The cmark functions are reached through a table, so each deleter carries a pointer to it, and
// the table must outlive the node.
struct NodeDeleter {
    const CmarkApi* cmark;
    void operator()(cmark_node* node) const { cmark->node_free(node); }
};
struct IterDeleter {
    const CmarkApi* cmark;
    void operator()(cmark_iter* iter) const { cmark->iter_free(iter); }
};

bool ends_with_break(const std::string& out) { return !out.empty() && out.back() == '\n'; }

// Takes the events of one document in order, then one finish(). Each enter() of a list or link
// pushes an entry that the matching exit() pops.
class Walk {
public:
    explicit Walk(const CmarkApi& cmark) : cmark_(cmark) {}

    void enter(cmark_node* node) {
        switch (cmark_.node_get_type(node)) {
            case CMARK_NODE_LIST:
                if (!out_.empty() && !ends_with_break(out_)) out_ += '\n';
                // An ordered list stores the number of its next item; an empty entry marks a
                // bullet list.
                if (cmark_.node_get_list_type(node) == CMARK_ORDERED_LIST)
                    lists_.push_back(cmark_.node_get_list_start(node));
                else
                    lists_.push_back(std::nullopt);
                break;
            case CMARK_NODE_ITEM:
                // Two spaces for each list around the current one: an item in a third-level list
                // is indented by four.
                if (!lists_.empty()) out_.append(2 * (lists_.size() - 1), ' ');
                if (!lists_.empty() && lists_.back()) {
                    // The number is written, then raised in place: a list that starts at 3 gives
                    // "3. ", then "4. ", even after a nested list in between.
                    out_ += std::to_string(*lists_.back()) + ". ";
                    ++*lists_.back();
                } else {
                    out_ += "- ";
                }
                break;
            case CMARK_NODE_LINK: {
                const char* url = cmark_.node_get_url(node);
                // Pushed even without an address, so the pop in exit() stays paired. The link's
                // words arrive as text nodes in between, and "[a](b)" comes out as "a (b)".
                links_.emplace_back(url ? url : "");
                break;
            }
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE:
                literal(node);
                break;
            case CMARK_NODE_CODE_BLOCK:
                // A leaf: its text and its end come as one event.
                literal(node);
                out_ += '\n';
                break;
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK:
                out_ += '\n';
                break;
            case CMARK_NODE_THEMATIC_BREAK:
                out_ += "---\n";
                break;
            // Emphasis and images write nothing themselves, but the text inside them still arrives
            // as text nodes. Raw HTML is dropped.
            default:
                break;
        }
    }

    void exit(cmark_node* node) {
        switch (cmark_.node_get_type(node)) {
            case CMARK_NODE_PARAGRAPH:
                // Inside a list a single break keeps the items together; elsewhere a blank line
                // follows.
                out_ += lists_.empty() ? "\n\n" : "\n";
                break;
            case CMARK_NODE_HEADING:
                out_ += "\n\n";
                break;
            case CMARK_NODE_LIST:
                if (!lists_.empty()) lists_.pop_back();
                // Only the outermost list is followed by the extra break, so nested lists leave no
                // gap between items.
                if (lists_.empty()) out_ += '\n';
                break;
            case CMARK_NODE_ITEM:
                // An item's paragraph has usually ended the line already; this covers an item
                // without one, such as an empty item.
                if (!ends_with_break(out_)) out_ += '\n';
                break;
            case CMARK_NODE_LINK:
                if (!links_.empty()) {
                    out_ += " (" + links_.back() + ")";
                    links_.pop_back();
                }
                break;
            default:
                break;
        }
    }

    std::string finish() {
        // Cuts the breaks the last blocks left, so the text ends in exactly one; an empty document
        // gives just "\n".
        out_.resize(base::unicode::trim_end(out_).size());
        return out_ + '\n';
    }

private:
    void literal(cmark_node* node) {
        if (const char* text = cmark_.node_get_literal(node)) out_ += text;
    }

    const CmarkApi& cmark_;
    std::string out_;
    std::vector<std::optional<int>> lists_;
    std::vector<std::string> links_;
};

// The first `count` characters of UTF-8 text, or none when it has no more.
std::optional<std::string_view> first_characters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes are skipped, so the cut falls between characters: for "aéb" and
        // a count of 2 the result is the three bytes of "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // Tested before counting, so text of exactly `count` characters runs to the end and gives
        // none; the headline then gets no ellipsis.
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return std::nullopt;
}

}  // namespace

base::Result<std::string> release_notes_text(std::string_view markdown) {
    TORVANE_TRY_ASSIGN(const auto* cmark, detail::cmark_api());
    std::unique_ptr<cmark_node, NodeDeleter> document(
        cmark->parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT), NodeDeleter{cmark});
    Walk walk(*cmark);
    if (!document) return walk.finish();
    // Declared after `document`, so it is freed first, while the tree it walks still exists.
    std::unique_ptr<cmark_iter, IterDeleter> iter(cmark->iter_new(document.get()), IterDeleter{cmark});
    for (cmark_event_type event; (event = cmark->iter_next(iter.get())) != CMARK_EVENT_DONE;) {
        if (event == CMARK_EVENT_ENTER)
            walk.enter(cmark->iter_get_node(iter.get()));
        else if (event == CMARK_EVENT_EXIT)
            walk.exit(cmark->iter_get_node(iter.get()));
    }
    return walk.finish();
}

std::optional<std::string> release_notes_headline(std::string_view markdown, std::size_t characters) {
    const auto text = release_notes_text(markdown);
    if (!text) return std::nullopt;
    // The lines are cut from `*text`, which stays alive for the whole loop; what is returned is a
    // copy.
    for (const auto raw : base::split_lines(*text)) {
        auto line = base::unicode::trim(raw);
        // The length is in bytes and is taken before the bullets are stripped, so "- " with 23
        // more bytes just passes. Short lines, such as brief headings, and rules are skipped.
        if (line.size() < 25 || line.starts_with("---")) continue;
        while (line.starts_with("- ")) line.remove_prefix(2);
        if (auto cut = first_characters(line, characters)) return std::string(*cut) + "\u2026";
        return std::string(line);
    }
    return std::nullopt;
}

}  // namespace game_builds
