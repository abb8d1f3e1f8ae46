// A position in a list of token trees, private to the parser. A punctuation of several
// characters can be taken a character at a time, so `>>` closes two generic lists and
// `&&` opens two references.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "rust_syntax/tokens.hpp"
#include "rust_syntax/types.hpp"

namespace rust_syntax::detail {

class Cursor {
public:
    // `source` places errors; `end_offset` is where "end of input" is reported.
    // `closing` is what ends the tokens: a group's closing delimiter, or none at the end of the text.
    Cursor(std::span<const Token> tokens, std::string_view source, std::size_t end_offset, char closing = 0)
        : tokens_(tokens), source_(source), end_offset_(end_offset), closing_(closing) {}

    bool at_end() const { return at_ >= tokens_.size(); }
    const Token* peek(std::size_t ahead = 0) const {
        return at_ + ahead < tokens_.size() ? &tokens_[at_ + ahead] : nullptr;
    }
    // The current punctuation's text, what is left of it after a split.
    std::string_view punct() const {
        const Token* t = peek();
        if (!t || t->kind != TokenKind::punct) return {};
        return std::string_view(t->text).substr(split_);
    }
    bool is_punct(std::string_view p) const { return punct() == p; }
    bool is_ident(std::string_view word) const {
        const Token* t = peek();
        return t && t->is_ident(word);
    }
    bool is_group(Delimiter d) const {
        const Token* t = peek();
        return t && t->is_group(d);
    }
    bool is_lifetime() const {
        const Token* t = peek();
        return t && t->kind == TokenKind::lifetime;
    }

    const Token& take() {
        const Token& t = tokens_[at_++];
        split_ = 0;
        return t;
    }
    bool eat_punct(std::string_view p) {
        if (!is_punct(p)) return false;
        take();
        return true;
    }
    bool eat_ident(std::string_view word) {
        if (!is_ident(word)) return false;
        take();
        return true;
    }
    // One character of the current punctuation (`>` of `>>`).
    bool eat_char(char c) {
        const std::string_view p = punct();
        if (p.empty() || p[0] != c) return false;
        if (p.size() == 1) take();
        else ++split_;
        return true;
    }
    bool starts_with_char(char c) const {
        const std::string_view p = punct();
        return !p.empty() && p[0] == c;
    }

    std::size_t index() const { return at_; }
    std::span<const Token> rest() const { return tokens_.subspan(at_); }
    std::string_view source() const { return source_; }

    base::unexpected<base::Error> expected(std::string_view what) const {
        const Token* t = peek();
        if (!t) return base::fail(fmt_end(what));
        return base::fail(fmt_found(what, *t));
    }

private:
    std::string fmt_end(std::string_view what) const;
    std::string fmt_found(std::string_view what, const Token& t) const;

    std::span<const Token> tokens_;
    std::string_view source_;
    std::size_t end_offset_;
    char closing_;
    std::size_t at_ = 0;
    std::size_t split_ = 0;
};

// The parsers the item parser shares with the type parser.
base::Result<Type> parse_type_at(Cursor& cursor, bool allow_plus);
base::Result<void> skip_generics(Cursor& cursor);
// The parsers the walk inside expressions shares: a path (an expression's takes generic
// arguments only after `::`), the segments after a qualified self, a list of bounds.
base::Result<Path> path_at(Cursor& cursor, bool expression_style);
base::Result<void> segments_at(Cursor& cursor, Path& path, bool expression_style);
base::Result<std::vector<Bound>> bounds_at(Cursor& cursor);
// The tokens inside a group of the cursor's.
Cursor inner_cursor(const Cursor& outer, const Token& group);

}  // namespace rust_syntax::detail
