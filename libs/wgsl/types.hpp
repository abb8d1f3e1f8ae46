// Type names as the shader checks show them: aliases resolved, the
// predeclared short forms spelled out, scalars other than the four 32-bit
// ones "another scalar". And the types of module-scope initializers, as far
// as an override's type needs them: scalars, vectors, matrices, arrays and
// structures, through every built-in function's result.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wgsl/lexer.hpp"

namespace wgsl {

// A value's type: a scalar, a vector or a matrix of one, abstract while no
// declaration has made it concrete, an array or a structure; anything else
// is unknown.
struct ValueType {
    enum class Scalar : std::uint8_t { unknown, abstract_int, abstract_float, i32, u32, f32, f16, boolean };
    enum class Shape : std::uint8_t { plain, matrix, array, structure };
    Scalar scalar = Scalar::unknown;
    std::uint8_t width = 1;  // plain: 1 a scalar, 2 to 4 a vector; a matrix: its columns
    std::uint8_t rows = 0;   // a matrix's
    Shape shape = Shape::plain;
    std::string name{};                // a structure's
    std::vector<ValueType> element{};  // an array's element; the argument a built-in's result structure is of
    std::uint64_t count = 0;           // an array's elements, 0 unless written as a number
    std::uint16_t nesting = 0;         // types within types: kept under a limit, never the input's

    bool known() const {
        if (shape == Shape::structure) return !name.empty();
        if (shape == Shape::array) return !element.empty() && element.front().known();
        return scalar != Scalar::unknown;
    }
    bool operator==(const ValueType&) const = default;
};

// A structure's members as declared: each name with its type as written.
using Members = std::vector<std::pair<std::string, std::string>>;
using Structs = std::map<std::string, Members, std::less<>>;

class TypeNames {
public:
    TypeNames(const std::map<std::string, std::string, std::less<>>& aliases, const Structs& structs)
        : aliases_(aliases), structs_(structs) {}
    std::string name(std::string_view written) const;
    // The type written, aliases followed; unknown when it is none of those
    // a value has.
    ValueType value_type(std::string_view written, int depth = 0) const;
    // `.x`, `.xyz`, `.rgba` of a vector; a structure's member by name.
    ValueType member_type(const ValueType& of, std::string_view member) const;

private:
    std::string resolved(std::string_view written) const;
    const std::map<std::string, std::string, std::less<>>& aliases_;
    const Structs& structs_;
};

// A number literal's type: its suffix's, else an abstract integer or float.
ValueType literal_type(std::string_view literal);

// What an operator gives for its operands' types: `additive` is + and -,
// `multiply` *, `arithmetic` / and %, which matrices differ in.
enum class Operator { additive, multiply, arithmetic, bitwise, shift, comparison, logical };
ValueType binary_type(Operator op, const ValueType& left, const ValueType& right);
// "-", "!" or "~" applied to `operand`.
ValueType unary_type(std::string_view op, const ValueType& operand);
// `[i]` of a vector (a component), a matrix (a column) or an array (an element).
ValueType index_type(const ValueType& of);

// A call's arguments' types, in order.
struct Arguments {
    std::vector<ValueType> each;
};
void add_argument(Arguments& arguments, ValueType argument);

// The type a call of a predeclared constructor whose type is inferred
// (`vec3(...)`, `mat2x2(...)`, `array(...)`) or of a built-in function
// gives; `component` is the type its template names (`bitcast<u32>`),
// unknown without one. Unknown for any other callee.
ValueType call_type(std::string_view callee, const ValueType& component, const Arguments& arguments);

// The type a declaration without a type of its own takes: abstract integers
// become i32, abstract floats f32.
ValueType concrete(ValueType type);
// "i32", "vec3<f32>", "mat2x2<f32>", "array<u32, 3>", a structure's name; "?" when unknown.
std::string type_text(const ValueType& type);

}  // namespace wgsl
