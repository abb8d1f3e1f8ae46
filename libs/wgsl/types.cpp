#include "wgsl/types.hpp"

#include <fmt/format.h>

namespace wgsl {
namespace {

std::string scalar_name(std::string_view t) {
    if (t == "i32" || t == "u32" || t == "f32" || t == "bool") return std::string(t);
    return "another scalar";
}

bool is_scalar(std::string_view t) { return t == "i32" || t == "u32" || t == "f32" || t == "bool" || t == "f16"; }

std::string number_type(std::string_view literal) {
    bool hex = literal.starts_with("0x") || literal.starts_with("0X");
    char last = literal.back();
    if (last == 'u') return "u32";
    if (last == 'i') return "i32";
    if (last == 'h') return "another scalar";
    if (!hex && last == 'f') return "f32";
    bool is_float = literal.find('.') != std::string_view::npos ||
                    (hex ? literal.find_first_of("pP") != std::string_view::npos
                         : literal.find_first_of("eE") != std::string_view::npos);
    return is_float ? "f32" : "i32";
}

}  // namespace

std::string TypeNames::name(std::string_view written) const {
    std::string text(written);
    // Aliases may chain; a loop is cut where it returns.
    for (int hops = 0; hops < 64; ++hops) {
        auto alias = aliases_.find(text);
        if (alias == aliases_.end()) break;
        text = alias->second;
    }
    if (is_scalar(text)) return scalar_name(text);
    // vec3f, vec2i, vec4u, vec2h
    if (text.size() == 5 && text.starts_with("vec") && text[3] >= '2' && text[3] <= '4') {
        std::string_view suffix = std::string_view(text).substr(4);
        std::string component = suffix == "f" ? "f32" : suffix == "i" ? "i32" : suffix == "u" ? "u32" : "another scalar";
        if (suffix == "f" || suffix == "i" || suffix == "u" || suffix == "h")
            return fmt::format("vec{}<{}>", text[3], component);
    }
    if (text.size() > 6 && text.starts_with("vec") && text[3] >= '2' && text[3] <= '4' && text[4] == '<' &&
        text.back() == '>')
        return fmt::format("vec{}<{}>", text[3], scalar_name(name(text.substr(5, text.size() - 6))));
    return text;
}

std::string inferred_type(const Token& first, const Token& second) {
    if (first.kind == TokenKind::Number) return number_type(first.text);
    if (first.text == "-" && second.kind == TokenKind::Number) return number_type(second.text);
    if (first.text == "true" || first.text == "false") return "bool";
    if (first.kind == TokenKind::Identifier && (second.text == "(" || second.text == "<") && is_scalar(first.text))
        return scalar_name(first.text);
    return "?";
}

}  // namespace wgsl
