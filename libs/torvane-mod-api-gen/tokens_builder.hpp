// Token sequences put together from our own fixed fragments and the generated names and
// types, so nothing of an injection is ever pasted into source text. Private.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "rust_syntax/tokens.hpp"
#include "rust_syntax/types.hpp"

namespace mod_api_gen {

class TokensBuilder {
public:
    TokensBuilder& word(std::string text) {
        tokens_.push_back(rust_syntax::Token::ident(std::move(text)));
        return *this;
    }
    TokensBuilder& punct(std::string text) {
        tokens_.push_back(rust_syntax::Token::punct(std::move(text)));
        return *this;
    }
    TokensBuilder& literal(std::string text) {
        tokens_.push_back(rust_syntax::Token::literal(std::move(text)));
        return *this;
    }
    TokensBuilder& lifetime(std::string_view name) {
        tokens_.push_back(rust_syntax::Token::lifetime(name));
        return *this;
    }
    TokensBuilder& type(const rust_syntax::Type& type) { return add(rust_syntax::type_tokens(type)); }
    TokensBuilder& group(rust_syntax::Delimiter delimiter, rust_syntax::Tokens inner) {
        tokens_.push_back(rust_syntax::Token::group(delimiter, std::move(inner)));
        return *this;
    }
    TokensBuilder& add(rust_syntax::Tokens more) {
        for (auto& t : more) tokens_.push_back(std::move(t));
        return *this;
    }
    // A fixed fragment of the generator's own, balanced, always valid Rust tokens.
    TokensBuilder& code(std::string_view fragment);

    rust_syntax::Tokens take() { return std::move(tokens_); }

private:
    rust_syntax::Tokens tokens_;
};

}  // namespace mod_api_gen
