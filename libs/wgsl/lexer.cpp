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

}  // namespace

base::expected<std::vector<Token>, ParseError> tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    auto span = [](std::size_t a, std::size_t b) { return Span{a, b}; };
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            ++i;
            continue;
        }
        if (s.substr(i, 2) == "//") {
            while (i < s.size() && s[i] != '\n') ++i;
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
            while (i < s.size() && ident_part(static_cast<unsigned char>(s[i]))) ++i;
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
    return out;
}

}  // namespace wgsl
