// Rust source as token trees: identifiers, lifetimes, literals and punctuation, with
// (), [] and {} groups nested. Comments are dropped, doc comments become `doc`
// attributes, so rendering a tree gives the same program without its layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace rust_syntax {

enum class TokenKind : std::uint8_t { ident, lifetime, literal, punct, group };
enum class Delimiter : std::uint8_t { paren, bracket, brace };

struct Token {
    TokenKind kind = TokenKind::punct;
    // An identifier as written (`r#u8` keeps its prefix; `_` is one too), a lifetime with
    // its quote, a literal as written, a punctuation of one or more characters.
    std::string text;
    Delimiter delimiter = Delimiter::paren;  // groups only
    std::vector<Token> inner;                // groups only
    // Byte range in the source; both 0 for a token that was made rather than read.
    std::size_t begin = 0;
    std::size_t end = 0;

    static Token ident(std::string text);
    static Token lifetime(std::string_view name);  // the name without its quote
    static Token literal(std::string text);
    static Token punct(std::string text);
    static Token group(Delimiter delimiter, std::vector<Token> inner);
    // A string literal holding `value`, escaped as Rust reads it back.
    static Token string(std::string_view value);

    bool is_punct(std::string_view p) const { return kind == TokenKind::punct && text == p; }
    bool is_ident(std::string_view word) const { return kind == TokenKind::ident && text == word; }
    bool is_group(Delimiter d) const { return kind == TokenKind::group && delimiter == d; }
};

using Tokens = std::vector<Token>;

// The token trees of a text, or "{problem} at line {line} column {column}".
base::Result<Tokens> lex(std::string_view source);

// Tokens separated by single spaces, on one line.
std::string render(const Tokens& tokens);
void render_to(const Tokens& tokens, std::string& out);

// Line and column (from 1, columns in characters) of a byte offset.
std::string position_text(std::string_view source, std::size_t offset);

}  // namespace rust_syntax
