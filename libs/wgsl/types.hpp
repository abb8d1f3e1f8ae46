// Type names as the shader checks show them: aliases resolved, the
// predeclared short forms spelled out, scalars other than the four 32-bit
// ones "another scalar". And the types of module-scope initializers, as far
// as an override's type needs them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "wgsl/lexer.hpp"

namespace wgsl {

// A value's type: a scalar or a vector of one, abstract while no
// declaration has made it concrete; anything else is unknown.
struct ValueType {
    enum class Scalar : std::uint8_t { unknown, abstract_int, abstract_float, i32, u32, f32, f16, boolean };
    Scalar scalar = Scalar::unknown;
    std::uint8_t width = 1;  // 1: a scalar; 2 to 4: a vector

    bool known() const { return scalar != Scalar::unknown; }
    bool operator==(const ValueType&) const = default;
};

class TypeNames {
public:
    explicit TypeNames(const std::map<std::string, std::string, std::less<>>& aliases) : aliases_(aliases) {}
    std::string name(std::string_view written) const;
    // The type written, aliases followed; unknown when it is no scalar or vector.
    ValueType value_type(std::string_view written, int depth = 0) const;

private:
    std::string resolved(std::string_view written) const;
    const std::map<std::string, std::string, std::less<>>& aliases_;
};

// A number literal's type: its suffix's, else an abstract integer or float.
ValueType literal_type(std::string_view literal);

// What an operator gives for its operands' types.
enum class Operator { arithmetic, bitwise, shift, comparison, logical };
ValueType binary_type(Operator op, ValueType left, ValueType right);
// "-", "!" or "~" applied to `operand`.
ValueType unary_type(std::string_view op, ValueType operand);
// `.x`, `.xyz`, `.rgba` of a vector.
ValueType member_type(ValueType of, std::string_view member);

// A call's arguments as a call's type needs them.
struct Arguments {
    std::size_t count = 0;
    ValueType first;
    ValueType first_two;  // both unified
    ValueType all;        // every one unified, a scalar widening to a vector
    ValueType::Scalar components = ValueType::Scalar::unknown;  // every component unified
};
void add_argument(Arguments& arguments, ValueType argument);

// The type a call of a predeclared vector constructor or built-in function
// gives; `component` is the type its template names (`vec3<f32>`,
// `bitcast<u32>`), unknown without one. Unknown for any other callee.
ValueType call_type(std::string_view callee, ValueType component, const Arguments& arguments);

// The type a declaration without a type of its own takes: abstract integers
// become i32, abstract floats f32.
ValueType concrete(ValueType type);
// "i32", "vec3<f32>", "f16", "bool"; "?" when unknown.
std::string type_text(ValueType type);

}  // namespace wgsl
