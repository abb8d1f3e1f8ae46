/*
 * Turns Rust source into a tree of tokens, and such a tree back into text. `lex` runs a `Lexer`
 * once over the source: a single offset moves forward through it, and a stack of open brackets
 * makes each matched pair one token that holds the tokens between. Doc comments come out as
 * attributes, while other comments and blanks vanish. The makers on `Token` leave the byte range
 * unset; the lexer fills it in. `render_to` and `render_token` call each other to write nested
 * groups.
 */
#include "rust_syntax/tokens.hpp"

#include <array>
#include <fmt/format.h>

#include "base/unicode.hpp"
#include "base/utf8.hpp"

namespace rust_syntax {

Token Token::ident(std::string text) {
    Token t;
    t.kind = TokenKind::ident;
    t.text = std::move(text);
    return t;
}

// The name comes without its quote: `a` gives the text `'a`.
Token Token::lifetime(std::string_view name) {
    Token t;
    t.kind = TokenKind::lifetime;
    t.text = "'";
    t.text += name;
    return t;
}

Token Token::literal(std::string text) {
    Token t;
    t.kind = TokenKind::literal;
    t.text = std::move(text);
    return t;
}

Token Token::punct(std::string text) {
    Token t;
    t.kind = TokenKind::punct;
    t.text = std::move(text);
    return t;
}

Token Token::group(Delimiter delimiter, std::vector<Token> inner) {
    Token t;
    t.kind = TokenKind::group;
    t.delimiter = delimiter;
    t.inner = std::move(inner);
    return t;
}

// Quotes and backslashes must be escaped, or the literal would end early or change its value.
// Bytes from 0x80 up pass unchanged, so UTF-8 text stays as it is.
Token Token::string(std::string_view value) {
    std::string text = "\"";
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"') text += "\\\"";
        else if (c == '\\') text += "\\\\";
        else if (c == '\n') text += "\\n";
        else if (c == '\r') text += "\\r";
        else if (c == '\t') text += "\\t";
        // Other controls as \u{..}, so the rendering stays on one line.
        else if (u < 0x20 || u == 0x7F) text += fmt::format("\\u{{{:x}}}", u);
        else text += c;
    }
    text += '"';
    return literal(std::move(text));
}

std::string position_text(std::string_view source, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    std::string_view rest = source.substr(0, std::min(offset, source.size()));
    while (!rest.empty()) {
        const char32_t c = base::take_code_point(rest);
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {} column {}", line, column);
}

namespace {

// Includes the direction marks U+200E and U+200F. A no-break space (U+00A0) is not in the set, so
// outside literals and comments it ends in the unknown token error.
bool is_pattern_space(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 || c == 0x200E ||
           c == 0x200F || c == 0x2028 || c == 0x2029;
}

// This and `is_ident_continue` must agree with `ident_chars` in items.cpp, or the lexer would form
// ident tokens that `is_identifier` refuses for their characters.
bool is_ident_start(char32_t c) {
    return c == '_' || (c < 0x80 ? ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') : base::unicode::is_xid_start(c));
}

bool is_ident_continue(char32_t c) {
    return c < 0x80 ? (c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
                    : base::unicode::is_xid_continue(c);
}

// Longest first, so `>>=` is never read as `>` `>=`.
constexpr std::array<std::string_view, 23> multi_puncts = {
    ">>=", "<<=", "...", "..=", "::", "->", "=>", "==", "!=", "<=", ">=", "&&", "||",
    "+=",  "-=",  "*=",  "/=",  "%=", "^=", "&=", "|=", "<<", ">>"};
constexpr std::string_view single_puncts = "+-*/%^!&|=<>@.,;:#$?~";
// `..` after the three-character forms, so `...` and `..=` win.
constexpr std::string_view range_punct = "..";

// `source_` is a view, so the text must outlive the run; `at_` is the first byte not yet read.
// Single bytes can be compared with ASCII characters, since the bytes of longer UTF-8 sequences
// are all 0x80 or above.
class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    base::Result<Tokens> run() {
        struct Open {
            Token group;
            char close;
        };
        std::vector<Open> open;
        Tokens top;
        // Has to be called afresh each time: the innermost list changes with each bracket, and a
        // push to `open` may move the groups in memory.
        auto current = [&]() -> Tokens& { return open.empty() ? top : open.back().group.inner; };
        while (true) {
            TORVANE_TRY(skip_space_and_comments(current()));
            if (at_ >= source_.size()) break;
            const char c = source_[at_];
            if (c == '(' || c == '[' || c == '{') {
                Token g = Token::group(c == '(' ? Delimiter::paren : c == '[' ? Delimiter::bracket : Delimiter::brace, {});
                // `begin` is set here and `end` at the closing bracket, one past it: `(a)` at
                // offset 0 gets 0 and 3. The group joins its parent only when it closes.
                g.begin = at_++;
                open.push_back({std::move(g), c == '(' ? ')' : c == '[' ? ']' : '}'});
                continue;
            }
            if (c == ')' || c == ']' || c == '}') {
                if (open.empty() || open.back().close != c)
                    return failure(at_, fmt::format("unexpected closing delimiter `{}`", c));
                // Moved out before `pop_back` destroys the entry. After the pop, `current()` is
                // the enclosing list, where the group belongs.
                Token g = std::move(open.back().group);
                open.pop_back();
                g.end = ++at_;
                current().push_back(std::move(g));
                continue;
            }
            TORVANE_TRY_ASSIGN(Token t, next_token());
            current().push_back(std::move(t));
        }
        if (!open.empty()) return failure(open.back().group.begin, "unclosed delimiter");
        return top;
    }

private:
    base::unexpected<base::Error> failure(std::size_t offset, std::string_view problem) const {
        return base::fail(fmt::format("{} at {}", problem, position_text(source_, offset)));
    }

    // Gives 0 past the end, which is neither a blank nor part of a name, so callers can look ahead
    // without a bounds check. `at` does the same for bytes.
    char32_t peek_point(std::size_t offset) const {
        if (offset >= source_.size()) return 0;
        std::string_view rest = source_.substr(offset);
        return base::take_code_point(rest);
    }
    std::size_t point_size(std::size_t offset) const {
        std::string_view rest = source_.substr(offset);
        const std::size_t before = rest.size();
        base::take_code_point(rest);
        return before - rest.size();
    }
    char at(std::size_t offset) const { return offset < source_.size() ? source_[offset] : '\0'; }

    // Leaves `at_` at the next token or at the end. Doc comments go to `out`, the innermost open
    // list, so they land in front of the item they describe. A lone `/` is left for `next_token`.
    base::Result<void> skip_space_and_comments(Tokens& out) {
        while (at_ < source_.size()) {
            const char32_t c = peek_point(at_);
            if (is_pattern_space(c)) {
                at_ += point_size(at_);
                continue;
            }
            if (c != '/') return {};
            if (at(at_ + 1) == '/') {
                const std::size_t start = at_;
                std::size_t stop = source_.find('\n', at_);
                if (stop == std::string_view::npos) stop = source_.size();
                const std::string_view body = source_.substr(at_, stop - at_);
                at_ = stop;
                const bool outer = body.starts_with("///") && !body.starts_with("////");
                const bool inner = body.starts_with("//!");
                if (outer || inner) {
                    std::string_view text = body.substr(3);
                    // The comment stops before the newline, so with CRLF line ends the carriage
                    // return is still in the text and would end up in the doc string.
                    if (text.ends_with('\r')) text.remove_suffix(1);
                    doc_attribute(out, inner, text, start, stop);
                }
                continue;
            }
            if (at(at_ + 1) == '*') {
                const std::size_t start = at_;
                std::size_t depth = 0;
                std::size_t i = at_;
                // Block comments nest. The first round reads the opening mark and brings `depth`
                // to 1; with one comment inside another it goes 1, 2, 1, 0. A mark takes two
                // bytes, so with fewer left the comment cannot be closed.
                while (true) {
                    if (i + 1 >= source_.size()) return failure(start, "unterminated block comment");
                    if (source_[i] == '/' && source_[i + 1] == '*') {
                        ++depth;
                        i += 2;
                    } else if (source_[i] == '*' && source_[i + 1] == '/') {
                        i += 2;
                        if (--depth == 0) break;
                    } else {
                        ++i;
                    }
                }
                const std::string_view body = source_.substr(start, i - start);
                at_ = i;
                // `/**/` and `/***` are ordinary comments.
                const bool outer = body.starts_with("/**") && !body.starts_with("/***") && body != "/**/";
                const bool inner = body.starts_with("/*!");
                // Three bytes open the comment and two close it, so one of 8 bytes has a text of
                // 3. At least 5 bytes get here; the 4-byte empty comment is ruled out above, as
                // its length would wrap below zero.
                if (outer || inner) doc_attribute(out, inner, body.substr(3, body.size() - 5), start, i);
                continue;
            }
            return {};
        }
        return {};
    }

    // Makes `#[doc = ".."]`, with a `!` after the `#` for an inner comment, so the item parser
    // needs no special case. The tokens all get the comment's own range, which lets an item's
    // `begin` reach back to it.
    static void doc_attribute(Tokens& out, bool inner, std::string_view text, std::size_t begin, std::size_t end) {
        auto placed = [&](Token t) {
            t.begin = begin;
            t.end = end;
            return t;
        };
        out.push_back(placed(Token::punct("#")));
        if (inner) out.push_back(placed(Token::punct("!")));
        Tokens body;
        body.push_back(placed(Token::ident("doc")));
        body.push_back(placed(Token::punct("=")));
        body.push_back(placed(Token::string(text)));
        out.push_back(placed(Token::group(Delimiter::bracket, std::move(body))));
    }

    base::Result<Token> next_token() {
        const std::size_t start = at_;
        auto made = [&](Token t) {
            t.begin = start;
            t.end = at_;
            return t;
        };
        const char c = source_[at_];
        // Prefixed literals before identifiers: b'x', b"..", br"..", r"..", r#".."#, c"..", cr"..".
        if (c == 'b' || c == 'r' || c == 'c') {
            std::size_t i = at_ + 1;
            // `i` goes past the prefix, one byte for `r` and two for `br` or `cr`. The word
            // `crate` looks raw at first too, but no quote or `#` follows its `cr`, so it goes on
            // to be an identifier.
            if (c != 'r' && at(i) == 'r') ++i;
            const bool raw = c == 'r' || at(at_ + 1) == 'r';
            if (raw && (at(i) == '"' || (at(i) == '#' && (at(i + 1) == '"' || at(i + 1) == '#')))) {
                at_ = i;
                TORVANE_TRY(raw_string(start));
                suffix();
                return made(Token::literal(std::string(source_.substr(start, at_ - start))));
            }
            if (!raw && at(at_ + 1) == '"') {
                at_ += 1;
                TORVANE_TRY(quoted('"', start));
                suffix();
                return made(Token::literal(std::string(source_.substr(start, at_ - start))));
            }
            if (c == 'b' && at(at_ + 1) == '\'') {
                at_ += 1;
                TORVANE_TRY(quoted('\'', start));
                suffix();
                return made(Token::literal(std::string(source_.substr(start, at_ - start))));
            }
            // The `r#` stays in the token's text, so `r#fn` does not match the keyword `fn`, and
            // `is_identifier` can see that the name is raw.
            if (c == 'r' && at(at_ + 1) == '#' && is_ident_start(peek_point(at_ + 2))) {
                at_ += 2;
                identifier_rest();
                return made(Token::ident(std::string(source_.substr(start, at_ - start))));
            }
        }
        const char32_t point = peek_point(at_);
        if (is_ident_start(point)) {
            identifier_rest();
            return made(Token::ident(std::string(source_.substr(start, at_ - start))));
        }
        if (c >= '0' && c <= '9') {
            number();
            return made(Token::literal(std::string(source_.substr(start, at_ - start))));
        }
        if (c == '"') {
            TORVANE_TRY(quoted('"', start));
            suffix();
            return made(Token::literal(std::string(source_.substr(start, at_ - start))));
        }
        if (c == '\'') return quote_token(start);
        // The first match wins, so the `>>` that closes two generic lists comes out as one token
        // too.
        for (const std::string_view p : multi_puncts) {
            if (source_.substr(at_).starts_with(p)) {
                at_ += p.size();
                return made(Token::punct(std::string(p)));
            }
        }
        if (source_.substr(at_).starts_with(range_punct)) {
            at_ += 2;
            return made(Token::punct(std::string(range_punct)));
        }
        if (single_puncts.find(c) != std::string_view::npos) {
            ++at_;
            return made(Token::punct(std::string(1, c)));
        }
        std::string shown;
        base::append_utf8(shown, point);
        return failure(start, fmt::format("unknown start of token `{}`", shown));
    }

    // Takes the first code point without a test, so callers check it with `is_ident_start`
    // beforehand.
    void identifier_rest() {
        at_ += point_size(at_);
        while (at_ < source_.size() && is_ident_continue(peek_point(at_))) at_ += point_size(at_);
    }

    // In `1u8` the `u8` belongs to the literal. Whether such a suffix means anything is not
    // checked.
    void suffix() {
        if (at_ < source_.size() && is_ident_start(peek_point(at_))) identifier_rest();
    }

    void number() {
        auto digits = [&](bool hex) {
            while (at_ < source_.size()) {
                const char d = source_[at_];
                const bool ok = (d >= '0' && d <= '9') || d == '_' ||
                                (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F')));
                if (!ok) break;
                ++at_;
            }
        };
        if (source_[at_] == '0' && (at(at_ + 1) == 'x' || at(at_ + 1) == 'o' || at(at_ + 1) == 'b')) {
            at_ += 2;
            // `at_ - 1` is the radix letter. In `0xFFu8` the hex digits are `FF`, and `u8` is left
            // for the suffix.
            digits(at(at_ - 1) == 'x');
            suffix();
            return;
        }
        digits(false);
        // A fraction only when the dot is not a range or a field or method access.
        if (at(at_) == '.' && at(at_ + 1) != '.' && !is_ident_start(peek_point(at_ + 1))) {
            // `1.5` and `1.` take the dot, while `1..2` and `1.max(2)` leave it for the next
            // token.
            ++at_;
            digits(false);
        }
        if (at(at_) == 'e' || at(at_) == 'E') {
            std::size_t i = at_ + 1;
            if (at(i) == '+' || at(i) == '-') ++i;
            // Without a digit after it the `e` is no exponent: `1e-3` is taken whole, but in `1em`
            // the `em` becomes a suffix.
            if ((at(i) >= '0' && at(i) <= '9') || at(i) == '_') {
                at_ = i;
                digits(false);
            }
        }
        suffix();
    }

    // Expects `at_` on the opening quote and leaves it after the closing one. `start` may lie
    // earlier, at a prefix, and serves the error message.
    base::Result<void> quoted(char quote, std::size_t start) {
        ++at_;  // the opening quote
        while (at_ < source_.size()) {
            const char d = source_[at_];
            if (d == '\\') {
                // Jumps over the escaped byte, so an escaped quote does not end the literal. A
                // backslash as the last byte puts `at_` past the end, which stops the loop and
                // gives the error.
                at_ += 2;
                continue;
            }
            ++at_;
            if (d == quote) return {};
        }
        return failure(start, quote == '"' ? "unterminated double quote string" : "unterminated character literal");
    }

    base::Result<void> raw_string(std::size_t start) {
        std::size_t hashes = 0;
        while (at(at_) == '#') {
            ++hashes;
            ++at_;
        }
        if (at(at_) != '"') return failure(start, "expected `\"` after a raw string's `#`");
        ++at_;
        // The end needs as many `#` as the start: in `r#"a"b"#` no `#` follows the quote after
        // `a`, so the text runs on to `b`. Backslashes have no meaning here.
        const std::string closing = "\"" + std::string(hashes, '#');
        const std::size_t stop = source_.find(closing, at_);
        if (stop == std::string_view::npos) return failure(start, "unterminated raw string");
        at_ = stop + closing.size();
        return {};
    }

    // A character literal or a lifetime, both opened by `'`.
    base::Result<Token> quote_token(std::size_t start) {
        auto made = [&](Token t) {
            t.begin = start;
            t.end = at_;
            return t;
        };
        const char32_t first = peek_point(at_ + 1);
        if (first == '\\') {
            TORVANE_TRY(quoted('\'', start));
            suffix();
            return made(Token::literal(std::string(source_.substr(start, at_ - start))));
        }
        if (at_ + 1 < source_.size()) {
            // `'a'` and `'a` begin alike, so a closing quote is looked for first, one code point
            // on. `point_size` makes this work for `'é'`, whose letter takes two bytes.
            const std::size_t after = at_ + 1 + point_size(at_ + 1);
            if (at(after) == '\'') {
                at_ = after + 1;
                suffix();
                return made(Token::literal(std::string(source_.substr(start, at_ - start))));
            }
        }
        if (is_ident_start(first)) {
            ++at_;
            identifier_rest();
            if (at(at_) == '\'') return failure(start, "character literal may only contain one codepoint");
            // The quote is cut off, because `Token::lifetime` adds it again.
            return made(Token::lifetime(source_.substr(start + 1, at_ - start - 1)));
        }
        return failure(start, "unterminated character literal");
    }

    std::string_view source_;
    std::size_t at_ = 0;
};

// Puts blanks inside brackets unless the group is empty: `f(a,b)` becomes `f ( a , b )`, and `f()`
// becomes `f ()`.
void render_token(const Token& t, std::string& out) {
    if (t.kind != TokenKind::group) {
        out += t.text;
        return;
    }
    const char* open = t.delimiter == Delimiter::paren ? "(" : t.delimiter == Delimiter::bracket ? "[" : "{";
    const char* close = t.delimiter == Delimiter::paren ? ")" : t.delimiter == Delimiter::bracket ? "]" : "}";
    out += open;
    if (!t.inner.empty()) {
        out += ' ';
        render_to(t.inner, out);
        out += ' ';
    }
    out += close;
}

}  // namespace

base::Result<Tokens> lex(std::string_view source) { return Lexer(source).run(); }

// Blanks go between tokens, none before the first or after the last, so `render_token` can add its
// own around a group's contents.
void render_to(const Tokens& tokens, std::string& out) {
    bool first = true;
    for (const Token& t : tokens) {
        if (!first) out += ' ';
        first = false;
        render_token(t, out);
    }
}

std::string render(const Tokens& tokens) {
    std::string out;
    render_to(tokens, out);
    return out;
}

}  // namespace rust_syntax
