/*
 * Reads Rust items from tokens into `Item` records and turns such records back into tokens. After
 * `lex`, a `Cursor` walks the tokens: `parse_items` loops over `parse_item`, which picks a branch
 * by the leading tokens and comes back to `parse_items` through `item_body` when the item holds
 * others. The helpers share one cursor by reference and move it past what they read; where a guess
 * may fail, a copy is moved and assigned back on success. A function's body stays an unread group
 * at the end of `head`, until `body_items` searches it with `items_among`.
 */
#include "rust_syntax/items.hpp"

#include <array>
#include <algorithm>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "rust_syntax/cursor.hpp"

namespace rust_syntax {

using detail::Cursor;
using detail::inner_cursor;

namespace {

// `union`, `auto`, `default`, `safe` and `macro_rules` are not listed, so they still pass as
// names, and `parse_item` tells their special uses by the tokens around them. The array size must
// match the list: a spare slot would hold an empty string.
constexpr std::array<std::string_view, 51> keywords = {
    "as",     "async",  "await",    "break", "const",  "continue", "crate", "dyn",   "else",    "enum",  "extern",
    "false",  "fn",     "for",      "if",    "impl",   "in",       "let",   "loop",  "match",   "mod",   "move",
    "mut",    "pub",    "ref",      "return", "self",  "Self",     "static", "struct", "super", "trait", "true",
    "type",   "unsafe", "use",      "where", "while",  "abstract", "become", "box",   "do",      "final", "macro",
    "override", "priv", "try",      "typeof", "unsized", "virtual", "yield"};

// Takes one code point at a time off `rest`. `_` may start a name but is refused when it is the
// whole text, so `_a` passes and `_` fails. Keywords pass here; `is_identifier` sorts them out.
bool ident_chars(std::string_view text) {
    if (text.empty()) return false;
    std::string_view rest = text;
    const char32_t first = base::take_code_point(rest);
    // Setting bit 0x20 folds ASCII capitals onto small letters: `A` (0x41) becomes `a` (0x61),
    // while `[` (0x5B) becomes 0x7B, which lies past `z`.
    const bool start = first == '_' || (first < 0x80 ? ((first | 0x20) >= 'a' && (first | 0x20) <= 'z')
                                                      : base::unicode::is_xid_start(first));
    if (!start) return false;
    while (!rest.empty()) {
        const char32_t c = base::take_code_point(rest);
        const bool ok = c < 0x80 ? (c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
                                 : base::unicode::is_xid_continue(c);
        if (!ok) return false;
    }
    return text != "_";
}

bool is_name_token(const Token* t) { return t && t->kind == TokenKind::ident && is_identifier(t->text); }

base::Result<std::string> take_name(Cursor& c) {
    if (!is_name_token(c.peek())) return c.expected("an identifier");
    return c.take().text;
}

// The bracket group must follow `#` directly, so `#![..]` is left for `parse_item` to report. Doc
// comments are passed here too, as the lexer has made `#[doc = ..]` of them.
void skip_outer_attributes(Cursor& c) {
    while (c.is_punct("#") && c.peek(1) && c.peek(1)->is_group(Delimiter::bracket)) {
        c.take();
        c.take();
    }
}

void skip_visibility(Cursor& c) {
    if (c.eat_ident("pub") && c.is_group(Delimiter::paren)) {
        // `pub(crate)`, `pub(super)`, `pub(self)`, `pub(in path)`.
        const Token* g = c.peek();
        // In a tuple struct, `pub (A, B)` is a public field of tuple type, so the group is taken
        // only when its first token marks a restriction.
        if (!g->inner.empty() && (g->inner[0].is_ident("crate") || g->inner[0].is_ident("super") ||
                                  g->inner[0].is_ident("self") || g->inner[0].is_ident("in")))
            c.take();
    }
}

// Tokens up to a `{ .. }` group or a `;` (not taken).
void skip_to_body(Cursor& c) {
    while (!c.at_end() && !c.is_group(Delimiter::brace) && !c.is_punct(";")) c.take();
}

// A bracketed group is one token, so a `;` inside it does not stop the skip: `const N: u8 = { f();
// 1 };` ends at the last `;`.
base::Result<void> skip_to_semicolon(Cursor& c) {
    while (!c.at_end() && !c.is_punct(";")) c.take();
    if (!c.eat_punct(";")) return c.expected("`;`");
    return {};
}

// Each round reads one parameter and its comma. A trailing comma is accepted, because the loop
// then finds the end of the group. Types are checked by `parse_type_at`; patterns are just
// skipped.
base::Result<void> function_params(Cursor& outer, const Token& group) {
    Cursor c = inner_cursor(outer, group);
    bool first = true;
    while (!c.at_end()) {
        skip_outer_attributes(c);
        // `self`, `mut self`, `&self`, `&'a mut self`, `self: Type`.
        Cursor probe = c;
        // Looks ahead on a copy, because `&` or `mut` can also open an ordinary pattern such as
        // `mut x: u8`. The copy replaces `c` once `self` is seen.
        const bool by_reference = probe.eat_char('&');
        if (by_reference && probe.is_lifetime()) probe.take();
        probe.eat_ident("mut");
        if (probe.eat_ident("self")) {
            c = probe;
            if (!first) return c.expected("a parameter (`self` comes first)");
            if (!by_reference && c.eat_punct(":")) TORVANE_TRY(detail::parse_type_at(c, true));
        } else if (c.eat_punct("...")) {
            if (!c.at_end()) return c.expected("`)` after `...`");
            return {};
        } else {
            std::size_t pattern = 0;
            // In `(a, b): (u8, u8)` the pattern is a single group token, so its comma is not seen
            // here, and the `::` of a path is a token of its own that does not match `:`.
            while (!c.at_end() && !c.is_punct(":") && !c.is_punct(",")) {
                c.take();
                ++pattern;
            }
            if (pattern == 0) return c.expected("a parameter");
            if (!c.eat_punct(":")) return c.expected("`:`");
            if (!c.eat_punct("...")) TORVANE_TRY(detail::parse_type_at(c, true));
        }
        first = false;
        if (!c.eat_punct(",")) break;
    }
    if (!c.at_end()) return c.expected("`,` or `)`");
    return {};
}

// The body is taken as one group without a look inside. That makes it, or the `;`, the last token
// of the item's `head`, where `body_items` expects it.
base::Result<void> function_rest(Cursor& c) {
    // After the qualifiers, at `fn`.
    c.take();
    TORVANE_TRY(take_name(c));
    TORVANE_TRY(detail::skip_generics(c));
    if (!c.is_group(Delimiter::paren)) return c.expected("`(`");
    TORVANE_TRY(function_params(c, c.take()));
    if (c.eat_punct("->")) TORVANE_TRY(detail::parse_type_at(c, true));
    if (c.is_ident("where")) skip_to_body(c);
    if (c.is_group(Delimiter::brace) || c.is_punct(";")) {
        c.take();
        return {};
    }
    return c.expected("`{` or `;`");
}

base::Result<void> named_fields(Cursor& outer, const Token& group) {
    Cursor c = inner_cursor(outer, group);
    while (!c.at_end()) {
        skip_outer_attributes(c);
        skip_visibility(c);
        TORVANE_TRY(take_name(c));
        if (!c.eat_punct(":")) return c.expected("`:`");
        TORVANE_TRY(detail::parse_type_at(c, true));
        if (!c.eat_punct(",")) break;
    }
    if (!c.at_end()) return c.expected("`,` or `}`");
    return {};
}

base::Result<void> tuple_fields(Cursor& outer, const Token& group) {
    Cursor c = inner_cursor(outer, group);
    while (!c.at_end()) {
        skip_outer_attributes(c);
        skip_visibility(c);
        TORVANE_TRY(detail::parse_type_at(c, true));
        if (!c.eat_punct(",")) break;
    }
    if (!c.at_end()) return c.expected("`,` or `)`");
    return {};
}

// The where clause stands before the braces of named fields but after the parentheses of a tuple
// struct. A braced body ends the item, while the tuple and unit forms need a `;`.
base::Result<void> struct_rest(Cursor& c) {
    // At `struct` or `union`.
    c.take();
    TORVANE_TRY(take_name(c));
    TORVANE_TRY(detail::skip_generics(c));
    if (c.is_ident("where")) skip_to_body(c);
    if (c.is_group(Delimiter::brace)) return named_fields(c, c.take());
    if (c.is_group(Delimiter::paren)) {
        TORVANE_TRY(tuple_fields(c, c.take()));
        if (c.is_ident("where")) skip_to_body(c);
    }
    if (!c.eat_punct(";")) return c.expected("`{`, `(` or `;`");
    return {};
}

base::Result<std::vector<Item>> parse_items(Cursor& c, Tokens& inner_attributes);

// A body of items: `{ #![..] items }`.
base::Result<void> item_body(Cursor& c, Item& item) {
    if (!c.is_group(Delimiter::brace)) return c.expected("`{`");
    const Token& group = c.take();
    Cursor inner = inner_cursor(c, group);
    TORVANE_TRY_ASSIGN(item.items, parse_items(inner, item.inner_attributes));
    item.has_body = true;
    return {};
}

// The cursor comes by value, so the caller's does not move. `const fn f` gives true; `const N: u8`
// stops at `N` and gives false. Order and repeats of the qualifiers are not checked.
bool before_fn(Cursor probe) {
    // Qualifiers of a function: `default`, `const`, `async`, `unsafe`, `safe`, `extern "abi"`.
    while (true) {
        if (probe.eat_ident("const") || probe.eat_ident("async") || probe.eat_ident("unsafe") ||
            probe.eat_ident("safe") || probe.eat_ident("default"))
            continue;
        if (probe.eat_ident("extern")) {
            if (probe.peek() && probe.peek()->kind == TokenKind::literal) probe.take();
            continue;
        }
        return probe.is_ident("fn");
    }
}

// The order of the branches matters, since `const`, `unsafe` and `extern` open several kinds of
// item. On success the cursor stands after the item; on failure it may have stopped midway, so a
// caller that wants to go on must pass a copy, as `items_among` does.
base::Result<Item> parse_item(Cursor& c) {
    const std::size_t start = c.index();
    const std::span<const Token> from = c.rest();
    Item item;
    skip_outer_attributes(c);
    if (c.is_punct("#")) return c.expected("an item (inner attributes come first)");
    skip_visibility(c);
    bool head_done = false;  // the item's body is parsed, so `head` is set already
    // Copies the tokens from the item's start, attributes included, up to the cursor: with `start`
    // 4 and the cursor at 9, five tokens. Branches with a body call it before `item_body`;
    // otherwise the brace group would be in `head` too and `item_tokens` would write the body
    // twice.
    auto head_so_far = [&] { item.head.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(c.index() - start)); };
    if (before_fn(c)) {
        while (!c.is_ident("fn")) c.take();
        item.kind = ItemKind::function;
        item.name = c.peek(1) ? c.peek(1)->text : std::string();
        TORVANE_TRY(function_rest(c));
    } else if (c.is_ident("struct") || (c.is_ident("union") && is_name_token(c.peek(1)))) {
        // A union is read like a struct but kept as `other`. As `union` is no keyword, the branch
        // asks for a name after it, and `union!(..)` falls through to the macro branch.
        item.kind = c.is_ident("struct") ? ItemKind::structure : ItemKind::other;
        item.name = c.peek(1) ? c.peek(1)->text : std::string();
        TORVANE_TRY(struct_rest(c));
    } else if (c.is_ident("trait") || ((c.is_ident("unsafe") || c.is_ident("auto")) &&
                                       (c.peek(1) && (c.peek(1)->is_ident("trait") || c.peek(1)->is_ident("auto"))))) {
        while (!c.is_ident("trait")) c.take();
        c.take();
        TORVANE_TRY_ASSIGN(item.name, take_name(c));
        TORVANE_TRY(detail::skip_generics(c));
        if (c.is_punct("=")) {
            item.kind = ItemKind::other;  // a trait alias
            TORVANE_TRY(skip_to_semicolon(c));
        } else {
            item.kind = ItemKind::trait;
            skip_to_body(c);
            head_so_far();
            TORVANE_TRY(item_body(c, item));
            head_done = true;
        }
    } else if (c.is_ident("mod") || (c.is_ident("unsafe") && c.peek(1) && c.peek(1)->is_ident("mod"))) {
        while (!c.is_ident("mod")) c.take();
        c.take();
        item.kind = ItemKind::module;
        TORVANE_TRY_ASSIGN(item.name, take_name(c));
        if (!c.eat_punct(";")) {
            head_so_far();
            TORVANE_TRY(item_body(c, item));
            head_done = true;
        }
    } else if (c.is_ident("impl") || (c.is_ident("unsafe") && c.peek(1) && c.peek(1)->is_ident("impl"))) {
        item.kind = ItemKind::impl;
        skip_to_body(c);
        head_so_far();
        TORVANE_TRY(item_body(c, item));
        head_done = true;
    } else if (c.is_ident("enum")) {
        c.take();
        TORVANE_TRY_ASSIGN(item.name, take_name(c));
        skip_to_body(c);
        if (!c.is_group(Delimiter::brace)) return c.expected("`{`");
        c.take();
    } else if (c.is_ident("const") || c.is_ident("static") || c.is_ident("type")) {
        c.take();
        // Meant for `static mut`. The lexer makes `_` an ident token, which `is_name_token`
        // refuses, so `const _` needs the test below and leaves the name empty.
        c.eat_ident("mut");
        if (is_name_token(c.peek())) item.name = c.peek()->text;
        else if (!c.is_ident("_")) return c.expected("an identifier");
        TORVANE_TRY(skip_to_semicolon(c));
    } else if (c.is_ident("use") || (c.is_ident("extern") && c.peek(1) && c.peek(1)->is_ident("crate"))) {
        // Must come before the branch for `extern` blocks, which would take `extern crate a;` and
        // fail for want of a `{`.
        TORVANE_TRY(skip_to_semicolon(c));
    } else if (c.is_ident("extern") || (c.is_ident("unsafe") && c.peek(1) && c.peek(1)->is_ident("extern"))) {
        // A block of foreign items.
        skip_to_body(c);
        head_so_far();
        // `kind` stays `other` although the item has a body, so `collect_functions` still reaches
        // the foreign functions and `item_tokens` puts the braces back.
        TORVANE_TRY(item_body(c, item));
        head_done = true;
    } else if (c.peek() && c.peek()->kind == TokenKind::ident && !is_keyword(c.peek()->text)) {
        // A macro: `macro_rules! name { .. }` or a call `path!(..);`, `path! { .. }`.
        const bool rules = c.is_ident("macro_rules");
        while (c.peek() && (c.peek()->kind == TokenKind::ident || c.is_punct("::"))) c.take();
        if (!c.eat_punct("!")) return c.expected("an item");
        if (rules) TORVANE_TRY_ASSIGN(item.name, take_name(c));
        else if (is_name_token(c.peek())) c.take();
        if (!c.peek() || c.peek()->kind != TokenKind::group) return c.expected("a macro body");
        const bool braced = c.peek()->is_group(Delimiter::brace);
        c.take();
        if (!braced && !c.eat_punct(";")) return c.expected("`;`");
        if (braced) c.eat_punct(";");
    } else {
        return c.expected("an item");
    }
    if (!head_done) head_so_far();
    // A branch that gets here has taken at least one token, so `count` is above zero and `from` is
    // not empty. `begin` and `end` are byte offsets in the source, not token indexes.
    const std::size_t count = c.index() - start;
    item.begin = from.front().begin;
    item.end = from[count - 1].end;
    return item;
}

base::Result<std::vector<Item>> parse_items(Cursor& c, Tokens& inner_attributes) {
    while (c.is_punct("#") && c.peek(1) && c.peek(1)->is_punct("!") && c.peek(2) &&
           c.peek(2)->is_group(Delimiter::bracket)) {
        // An inner attribute is three tokens: `#`, `!` and the bracket group. Once an item has
        // been read they are no longer accepted, and `parse_item` fails on them.
        for (int i = 0; i < 3; ++i) inner_attributes.push_back(c.take());
    }
    std::vector<Item> items;
    while (!c.at_end()) {
        if (c.eat_punct(";")) continue;  // a stray `;` between items
        TORVANE_TRY_ASSIGN(Item item, parse_item(c));
        items.push_back(std::move(item));
    }
    return items;
}

// The text a file's parser reads: no byte-order mark, no `#!` line (unless it opens an
// inner attribute, `#![..]`). Blanks keep the byte offsets of the rest.
std::string file_text(std::string_view source, std::size_t& skipped) {
    skipped = 0;
    if (source.starts_with("\xEF\xBB\xBF")) skipped = 3;
    std::string text(source);
    for (std::size_t i = 0; i < skipped; ++i) text[i] = ' ';
    std::string_view rest = std::string_view(text).substr(skipped);
    if (rest.starts_with("#!")) {
        std::size_t i = 2;
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\n' || rest[i] == '\r')) ++i;
        const bool attribute = i < rest.size() && rest[i] == '[';
        if (!attribute) {
            // The newline itself stays, so line numbers in messages still hold. Without one,
            // `find` gives `npos` and the minimum blanks the text to its end.
            const std::size_t stop = std::min(rest.find('\n'), rest.size());
            for (std::size_t k = 0; k < stop; ++k) text[skipped + k] = ' ';
        }
    }
    return text;
}

base::Result<Item> one_item(std::string_view source, ItemKind want, std::string_view what) {
    TORVANE_TRY_ASSIGN(Tokens tokens, lex(source));
    Cursor c(tokens, source, source.size());
    if (c.at_end()) return c.expected(what);
    TORVANE_TRY_ASSIGN(Item item, parse_item(c));
    if (item.kind != want) {
        // `c` is past the item by now. A second cursor goes over the attributes again, so the
        // error points at the item itself.
        Cursor at_start(tokens, source, source.size());
        skip_outer_attributes(at_start);
        return at_start.expected(what);
    }
    if (!c.at_end()) return c.expected("end of input after the item");
    return item;
}

// A cheap filter before `parse_item`. `struct`, `enum` and `use` are absent, as `items_among` does
// not keep those kinds. A match proves nothing yet: `unsafe { .. }` passes here and is refused by
// `parse_item`.
bool may_open_item(const Cursor& c) {
    if (c.is_punct("#")) return c.peek(1) && c.peek(1)->is_group(Delimiter::bracket);
    static constexpr std::array<std::string_view, 12> openers = {
        "pub", "fn", "const", "async", "unsafe", "safe", "default", "extern", "mod", "impl", "trait", "auto"};
    const Token* t = c.peek();
    return t && t->kind == TokenKind::ident && std::find(openers.begin(), openers.end(), t->text) != openers.end();
}

// Takes an attribute (`#[..]`, `#![..]`) or a macro's `!`, its name (`macro_rules! name`)
// and its group, when the cursor is at one: their tokens are no syntax yet.
bool skip_unread_tokens(Cursor& c, const Token* previous) {
    // `previous` tells a macro's `!` from a negation: in `vec![..]` it is a plain name, in `if
    // !(a)` a keyword, so there the group is still searched. `c` moves only when a group really
    // follows.
    Cursor probe = c;
    if (probe.eat_punct("#")) {
        probe.eat_punct("!");
    } else if (probe.is_punct("!") && previous && previous->kind == TokenKind::ident && !is_keyword(previous->text)) {
        probe.take();
        if (is_name_token(probe.peek()) && probe.peek(1) && probe.peek(1)->kind == TokenKind::group) probe.take();
    } else {
        return false;
    }
    if (!probe.peek() || probe.peek()->kind != TokenKind::group) return false;
    probe.take();
    c = probe;
    return true;
}

// Statements and expressions are not parsed: wherever an item may open, the item
// parser is tried, and what it refuses is passed a token at a time.
void items_among(std::span<const Token> tokens, std::vector<Item>& out) {
    // No source text is needed: an error from `parse_item` just means that no item starts at this
    // token, and it is dropped.
    Cursor c(tokens, {}, 0);
    const Token* previous = nullptr;
    while (!c.at_end()) {
        if (may_open_item(c)) {
            Cursor probe = c;
            auto item = parse_item(probe);
            // `*const u8 = ..;` reads as a const item too: only the kinds kept are passed whole.
            if (item && item->kind != ItemKind::structure && item->kind != ItemKind::other) {
                out.push_back(std::move(*item));
                c = probe;
                previous = nullptr;
                continue;
            }
        }
        // After a refused or unwanted item `c` has not moved, so its tokens are walked one by one
        // and items within are found: from `const A: u8 = { fn f() {} 1 };` the const is dropped,
        // its block is searched and `f` is kept.
        if (skip_unread_tokens(c, previous)) {
            previous = nullptr;
            continue;
        }
        if (c.peek()->kind == TokenKind::group) items_among(c.peek()->inner, out);
        previous = &c.take();
    }
}

}  // namespace

bool is_keyword(std::string_view word) { return std::find(keywords.begin(), keywords.end(), word) != keywords.end(); }

bool is_identifier(std::string_view text) {
    // `r#` lifts the ban on keywords, so `r#fn` is a name, except for the four path words that
    // Rust does not allow in raw form.
    if (text.starts_with("r#")) {
        const std::string_view bare = text.substr(2);
        return ident_chars(bare) && bare != "crate" && bare != "self" && bare != "super" && bare != "Self";
    }
    return ident_chars(text) && !is_keyword(text);
}

base::Result<File> parse_file(std::string_view source) {
    std::size_t skipped = 0;
    // `text` is local, but tokens own their strings and items own their tokens, so the returned
    // `File` does not point into it.
    const std::string text = file_text(source, skipped);
    TORVANE_TRY_ASSIGN(Tokens tokens, lex(text));
    Cursor c(tokens, text, text.size());
    File file;
    TORVANE_TRY_ASSIGN(file.items, parse_items(c, file.inner_attributes));
    return file;
}

base::Result<Item> parse_trait_method(std::string_view source) {
    return one_item(source, ItemKind::function, "a trait method");
}

base::Result<Item> parse_function(std::string_view source) { return one_item(source, ItemKind::function, "a function"); }

base::Result<Item> parse_struct(std::string_view source) { return one_item(source, ItemKind::structure, "a struct"); }

// Rebuilds the tokens recursively, with a new brace group around the body. That group gets no byte
// range, and a stray `;` between items is gone, since `parse_items` drops it.
Tokens item_tokens(const Item& item) {
    Tokens out = item.head;
    if (item.has_body) {
        Tokens body = item.inner_attributes;
        for (const Item& inner : item.items) {
            Tokens t = item_tokens(inner);
            body.insert(body.end(), t.begin(), t.end());
        }
        out.push_back(Token::group(Delimiter::brace, std::move(body)));
    }
    return out;
}

Tokens file_tokens(const File& file) {
    Tokens out = file.inner_attributes;
    for (const Item& item : file.items) {
        Tokens t = item_tokens(item);
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

// Appends to `out` without clearing it. The pointers refer into `items` and its nested vectors, so
// they hold only while those stay unchanged. Functions declared in a function's body are not
// reached; `body_items` reads those.
void collect_functions(const std::vector<Item>& items, std::vector<const Item*>& out) {
    for (const Item& item : items) {
        if (item.kind == ItemKind::function) out.push_back(&item);
        collect_functions(item.items, out);
    }
}

std::vector<Item> body_items(const Item& function) {
    std::vector<Item> out;
    // `function_rest` ends on `{ .. }` or `;`, so the last token tells whether there is a body.
    // The kind is tested too, because a struct's `head` can also end in braces.
    const bool has_body = !function.head.empty() && function.head.back().is_group(Delimiter::brace);
    if (function.kind == ItemKind::function && has_body) items_among(function.head.back().inner, out);
    return out;
}

}  // namespace rust_syntax
