// WGSL tokens with their byte spans; comments (nested block comments too)
// and blank space dropped.
#pragma once

#include <string_view>
#include <vector>

#include "wgsl/wgsl.hpp"

namespace wgsl {

enum class TokenKind { Identifier, Number, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    Span span;
};

base::expected<std::vector<Token>, ParseError> tokenize(std::string_view source);

}  // namespace wgsl
