#include "wgsl/lexer.hpp"

#include <array>

namespace wgsl {
namespace {

bool ident_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool ident_part(unsigned char c) { return ident_start(c) || (c >= '0' && c <= '9'); }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Longest first, so "->" is one token and ">>" is not (templates close one
// at a time; expressions only need balance here).
constexpr std::array<std::string_view, 14> two_char{"->", "==", "!=", "<=", ">=", "&&", "||", "++", "--",
                                                    "+=", "-=", "*=", "/=", "::"};

// The language's blank space past ASCII, in UTF-8: next line, the two
// direction marks, the line and paragraph separators. Line breaks end a
// line comment; the direction marks do not.
struct Blank {
    std::string_view bytes;
    bool line_break;
};
constexpr std::array<Blank, 5> wide_blanks{{{"\xc2\x85", true},
                                            {"\xe2\x80\x8e", false},
                                            {"\xe2\x80\x8f", false},
                                            {"\xe2\x80\xa8", true},
                                            {"\xe2\x80\xa9", true}}};

// Bytes of the blank space starting at `at`, 0 when there is none.
std::size_t blank_at(std::string_view s, std::size_t at, bool line_breaks_only) {
    auto c = static_cast<unsigned char>(s[at]);
    if (c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    if (c == ' ' || c == '\t') return line_breaks_only ? 0 : 1;
    if (c < 0x80) return 0;
    for (const auto& blank : wide_blanks)
        if (s.substr(at, blank.bytes.size()) == blank.bytes && (blank.line_break || !line_breaks_only))
            return blank.bytes.size();
    return 0;
}

bool is(const Token& token, std::string_view text) { return token.kind == TokenKind::Symbol && token.text == text; }

// A ">=" whose ">" ends a template list, as in `let v: vec2<f32>=v0;`, is
// that end and then an "=". The lists are found as the reader of the bodies
// finds them: an identifier and "<" open a candidate, a ">" at the same
// bracket depth closes it, an assignment, ";", ":" or brace ends them all.
std::vector<Token> split_template_ends(const std::vector<Token>& tokens) {
    std::vector<Token> out;
    out.reserve(tokens.size());
    std::vector<std::size_t> pending;  // bracket depth of each open candidate
    std::size_t depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        bool shift = i + 2 < tokens.size() && tokens[i + 2].span.start == tokens[i + 1].span.end &&
                     (is(tokens[i + 2], "<") || is(tokens[i + 2], "<="));
        if (t.kind == TokenKind::Identifier && i + 1 < tokens.size() && is(tokens[i + 1], "<") && !shift) {
            pending.push_back(depth);
            out.push_back(t);
            out.push_back(tokens[++i]);
            continue;
        }
        std::string_view s = t.kind == TokenKind::Symbol ? t.text : std::string_view{};
        if (s == ">=" && !pending.empty() && pending.back() == depth) {
            out.push_back({TokenKind::Symbol, s.substr(0, 1), {t.span.start, t.span.start + 1}});
            out.push_back({TokenKind::Symbol, s.substr(1), {t.span.start + 1, t.span.end}});
            pending.clear();
            depth = 0;
            continue;
        }
        if (s == ">") {
            if (!pending.empty() && pending.back() == depth) pending.pop_back();
        } else if (s == "(" || s == "[") {
            ++depth;
        } else if (s == ")" || s == "]") {
            while (!pending.empty() && pending.back() >= depth) pending.pop_back();
            if (depth > 0) --depth;
        } else if (s == "=" || s == ";" || s == ":" || s == "{" || s == "}") {
            pending.clear();
            depth = 0;
        } else if (s == "&&" || s == "||") {
            while (!pending.empty() && pending.back() == depth) pending.pop_back();
        }
        out.push_back(t);
    }
    return out;
}

}  // namespace

base::expected<std::vector<Token>, ParseError> tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    auto span = [](std::size_t a, std::size_t b) { return Span{a, b}; };
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (auto blank = blank_at(s, i, false)) {
            i += blank;
            continue;
        }
        if (s.substr(i, 2) == "//") {
            while (i < s.size() && blank_at(s, i, true) == 0) ++i;
            continue;
        }
        if (s.substr(i, 2) == "/*") {
            std::size_t start = i, depth = 0;
            do {
                if (s.substr(i, 2) == "/*") {
                    ++depth;
                    i += 2;
                } else if (s.substr(i, 2) == "*/") {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < s.size());
            if (depth > 0) return base::unexpected(ParseError{"unterminated block comment", {{span(start, start + 2), ""}}});
            continue;
        }
        std::size_t start = i;
        if (ident_start(c)) {
            while (i < s.size() && ident_part(static_cast<unsigned char>(s[i])) && blank_at(s, i, false) == 0) ++i;
            out.push_back({TokenKind::Identifier, s.substr(start, i - start), span(start, i)});
            continue;
        }
        if (digit(c) || (c == '.' && i + 1 < s.size() && digit(static_cast<unsigned char>(s[i + 1])))) {
            bool hex = s.substr(i, 2) == "0x" || s.substr(i, 2) == "0X";
            ++i;
            while (i < s.size()) {
                auto d = static_cast<unsigned char>(s[i]);
                bool exponent = hex ? (d == 'p' || d == 'P') : (d == 'e' || d == 'E');
                if (exponent && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
                    i += 2;
                } else if (ident_part(d) || d == '.') {
                    ++i;
                } else {
                    break;
                }
            }
            out.push_back({TokenKind::Number, s.substr(start, i - start), span(start, i)});
            continue;
        }
        std::size_t length = 1;
        for (auto two : two_char)
            if (s.substr(i, 2) == two) length = 2;
        i += length;
        out.push_back({TokenKind::Symbol, s.substr(start, length), span(start, i)});
    }
    out.push_back({TokenKind::End, {}, span(s.size(), s.size())});
    return split_template_ends(out);
}

}  // namespace wgsl
