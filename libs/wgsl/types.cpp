#include "wgsl/types.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace wgsl {
namespace {

using Scalar = ValueType::Scalar;

std::string scalar_name(std::string_view t) {
    if (t == "i32" || t == "u32" || t == "f32" || t == "bool") return std::string(t);
    return "another scalar";
}

bool is_scalar(std::string_view t) { return t == "i32" || t == "u32" || t == "f32" || t == "bool" || t == "f16"; }

Scalar scalar_of(std::string_view t) {
    if (t == "i32") return Scalar::i32;
    if (t == "u32") return Scalar::u32;
    if (t == "f32") return Scalar::f32;
    if (t == "f16") return Scalar::f16;
    if (t == "bool") return Scalar::boolean;
    return Scalar::unknown;
}

bool is_integer(Scalar s) { return s == Scalar::abstract_int || s == Scalar::i32 || s == Scalar::u32; }
bool is_float(Scalar s) { return s == Scalar::abstract_float || s == Scalar::f32 || s == Scalar::f16; }

// Whether an abstract `from` converts to `to`, as operands meet.
bool converts(Scalar from, Scalar to) {
    if (from == Scalar::abstract_int) return is_integer(to) || is_float(to);
    if (from == Scalar::abstract_float) return is_float(to);
    return false;
}

// The one scalar two operands agree on; unknown when they don't.
Scalar unify(Scalar a, Scalar b) {
    if (a == b) return a;
    if (converts(a, b)) return b;
    if (converts(b, a)) return a;
    return Scalar::unknown;
}

// A float built-in takes an abstract integer as an abstract float.
ValueType floating(ValueType t) {
    if (t.scalar == Scalar::abstract_int) t.scalar = Scalar::abstract_float;
    return is_float(t.scalar) ? t : ValueType{};
}

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::string TypeNames::resolved(std::string_view written) const {
    std::string text(written);
    // Aliases may chain; a loop is cut where it returns.
    for (int hops = 0; hops < 64; ++hops) {
        auto alias = aliases_.find(text);
        if (alias == aliases_.end()) break;
        text = alias->second;
    }
    return text;
}

std::string TypeNames::name(std::string_view written) const {
    const std::string text = resolved(written);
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

ValueType TypeNames::value_type(std::string_view written, int depth) const {
    const std::string text = resolved(written);
    if (const Scalar s = scalar_of(text); s != Scalar::unknown) return {s, 1};
    if (text.size() < 5 || !text.starts_with("vec") || text[3] < '2' || text[3] > '4') return {};
    const auto width = static_cast<std::uint8_t>(text[3] - '0');
    const std::string_view rest = std::string_view(text).substr(4);
    if (rest.size() == 1) {
        const Scalar s = rest == "f" ? Scalar::f32 : rest == "i" ? Scalar::i32 : rest == "u" ? Scalar::u32
                       : rest == "h" ? Scalar::f16 : Scalar::unknown;
        return s == Scalar::unknown ? ValueType{} : ValueType{s, width};
    }
    // An alias inside a template may lead to another vector: only one level is a vector's.
    if (depth > 0 || !rest.starts_with('<') || !rest.ends_with('>')) return {};
    const ValueType component = value_type(rest.substr(1, rest.size() - 2), depth + 1);
    return component.known() && component.width == 1 ? ValueType{component.scalar, width} : ValueType{};
}

ValueType literal_type(std::string_view literal) {
    const bool hex = literal.starts_with("0x") || literal.starts_with("0X");
    const bool exponent = hex ? literal.find_first_of("pP") != std::string_view::npos
                              : literal.find_first_of("eE") != std::string_view::npos;
    const bool point = literal.find('.') != std::string_view::npos;
    switch (literal.back()) {
        case 'u': return {Scalar::u32, 1};
        case 'i': return {Scalar::i32, 1};
        case 'h': return {Scalar::f16, 1};
        case 'f':
            // In a hexadecimal number, f is a digit unless an exponent came first.
            if (!hex || exponent) return {Scalar::f32, 1};
            break;
        default: break;
    }
    return {point || exponent ? Scalar::abstract_float : Scalar::abstract_int, 1};
}

ValueType binary_type(Operator op, ValueType left, ValueType right) {
    if (!left.known() || !right.known()) return {};
    if (op == Operator::shift) return is_integer(left.scalar) && is_integer(right.scalar) ? left : ValueType{};
    if (op == Operator::logical)
        return left == ValueType{Scalar::boolean, 1} && right == left ? left : ValueType{};
    const Scalar scalar = unify(left.scalar, right.scalar);
    if (scalar == Scalar::unknown) return {};
    std::uint8_t width = left.width;
    if (left.width != right.width) {
        // Arithmetic takes a scalar with a vector, component by component.
        if (op != Operator::arithmetic || (left.width != 1 && right.width != 1)) return {};
        width = std::max(left.width, right.width);
    }
    switch (op) {
        case Operator::comparison: return {Scalar::boolean, width};
        case Operator::arithmetic: return scalar == Scalar::boolean ? ValueType{} : ValueType{scalar, width};
        case Operator::bitwise:
            return is_integer(scalar) || scalar == Scalar::boolean ? ValueType{scalar, width} : ValueType{};
        default: return {};
    }
}

ValueType unary_type(std::string_view op, ValueType operand) {
    if (op == "-") return is_integer(operand.scalar) || is_float(operand.scalar) ? operand : ValueType{};
    if (op == "!") return operand.scalar == Scalar::boolean ? operand : ValueType{};
    if (op == "~") return is_integer(operand.scalar) ? operand : ValueType{};
    return {};
}

ValueType member_type(ValueType of, std::string_view member) {
    if (!of.known() || of.width == 1 || member.empty() || member.size() > 4) return {};
    const bool xyzw = member.find_first_not_of("xyzw") == std::string_view::npos;
    const bool rgba = member.find_first_not_of("rgba") == std::string_view::npos;
    if (!xyzw && !rgba) return {};
    // No letter may name a component past the vector's last.
    for (char c : member)
        if (std::string_view(xyzw ? "xyzw" : "rgba").find(c) >= of.width) return {};
    return {of.scalar, static_cast<std::uint8_t>(member.size())};
}

void add_argument(Arguments& arguments, ValueType argument) {
    if (arguments.count == 0) {
        arguments.first = arguments.first_two = arguments.all = argument;
        arguments.components = argument.scalar;
    } else {
        const ValueType joined = binary_type(Operator::arithmetic, arguments.all, argument);
        // Booleans unify as well as numbers among arguments.
        const bool booleans = arguments.all == argument && argument.scalar == Scalar::boolean;
        arguments.all = booleans ? argument : joined;
        if (arguments.count == 1) arguments.first_two = arguments.all;
        arguments.components = unify(arguments.components, argument.scalar);
    }
    ++arguments.count;
}

ValueType call_type(std::string_view callee, ValueType component, const Arguments& arguments) {
    // vec2, vec3, vec4: from the template, else from the components given.
    if (callee.size() == 4 && callee.starts_with("vec") && callee[3] >= '2' && callee[3] <= '4') {
        const auto width = static_cast<std::uint8_t>(callee[3] - '0');
        if (component.known()) return component.width == 1 ? ValueType{component.scalar, width} : ValueType{};
        if (arguments.count == 0 || arguments.components == Scalar::unknown) return {};
        return {arguments.components, width};
    }
    if (callee == "bitcast") return component;
    if (arguments.count == 0) return {};
    if (one_of(callee, {"abs", "min", "max", "clamp", "sign", "countOneBits", "reverseBits", "countLeadingZeros",
                        "countTrailingZeros", "firstLeadingBit", "firstTrailingBit", "extractBits", "insertBits"}))
        return callee == "extractBits" || callee == "insertBits" ? arguments.first : arguments.all;
    if (one_of(callee, {"floor", "ceil", "round", "fract", "trunc", "sqrt", "inverseSqrt", "sin", "cos", "tan", "asin",
                        "acos", "atan", "atan2", "sinh", "cosh", "tanh", "asinh", "acosh", "atanh", "exp", "exp2", "log",
                        "log2", "pow", "step", "smoothstep", "mix", "fma", "saturate", "degrees", "radians", "normalize",
                        "reflect", "cross", "faceForward"}))
        return floating(arguments.all);
    if (callee == "ldexp") return floating(arguments.first);
    if (callee == "select") return arguments.count == 3 ? arguments.first_two : ValueType{};
    if (callee == "dot") return arguments.all.known() ? ValueType{arguments.all.scalar, 1} : ValueType{};
    if (callee == "length" || callee == "distance") {
        const ValueType f = floating(arguments.all);
        return f.known() ? ValueType{f.scalar, 1} : ValueType{};
    }
    if (callee == "all" || callee == "any")
        return arguments.first.scalar == Scalar::boolean ? ValueType{Scalar::boolean, 1} : ValueType{};
    return {};
}

ValueType concrete(ValueType type) {
    if (type.scalar == Scalar::abstract_int) type.scalar = Scalar::i32;
    if (type.scalar == Scalar::abstract_float) type.scalar = Scalar::f32;
    return type;
}

std::string type_text(ValueType type) {
    static constexpr std::array<std::string_view, 8> names = {"?", "abstract int", "abstract float", "i32",
                                                              "u32", "f32",          "f16",            "bool"};
    const std::string_view scalar = names[static_cast<std::size_t>(type.scalar)];
    if (!type.known() || type.width == 1) return std::string(scalar);
    return fmt::format("vec{}<{}>", type.width, scalar);
}

}  // namespace wgsl
