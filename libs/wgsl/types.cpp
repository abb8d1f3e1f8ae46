/*
 * Works out the types of WGSL expressions from text and from the types of their parts, without
 * raising errors: whatever can't be worked out becomes an unknown ValueType, which then passes
 * through the later steps. TypeNames turns written types into values through its alias and struct
 * tables, and the free functions combine those values for literals, operators, indexing and calls.
 * Abstract numbers stay abstract while operands meet, so that a later f32 or u32 can still decide
 * them; `concrete` settles what is left as i32 or f32. For a call, the arguments are gathered in
 * order with `add_argument` and then handed to `call_type`. `type_text` writes a result back as
 * text.
 */
#include "wgsl/types.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/format.h>

namespace wgsl {
namespace {

using Scalar = ValueType::Scalar;

// Narrower than `is_scalar`: f16 is accepted there but comes out here as "another scalar". Passing
// that phrase in again gives it back unchanged, which `TypeNames::name` relies on when it applies
// this twice.
std::string scalar_name(std::string_view t) {
    if (t == "i32" || t == "u32" || t == "f32" || t == "bool") return std::string(t);
    return "another scalar";
}

bool is_scalar(std::string_view t) { return t == "i32" || t == "u32" || t == "f32" || t == "bool" || t == "f16"; }

// Unknown is the expected answer for any composite, and `value_type` takes it as the cue to try
// structs, vectors, matrices and arrays.
Scalar scalar_of(std::string_view t) {
    if (t == "i32") return Scalar::i32;
    if (t == "u32") return Scalar::u32;
    if (t == "f32") return Scalar::f32;
    if (t == "f16") return Scalar::f16;
    if (t == "bool") return Scalar::boolean;
    return Scalar::unknown;
}

// A boolean is neither integer nor float, so `converts` never turns a number into one or the
// reverse.
bool is_integer(Scalar s) { return s == Scalar::abstract_int || s == Scalar::i32 || s == Scalar::u32; }
bool is_float(Scalar s) { return s == Scalar::abstract_float || s == Scalar::f32 || s == Scalar::f16; }

// Whether an abstract `from` converts to `to`, as operands meet.
bool converts(Scalar from, Scalar to) {
    // An abstract integer may also become an abstract float, which is how `1` and `2.5` meet. Two
    // concrete types never convert: i32 with f32 has no common scalar.
    if (from == Scalar::abstract_int) return is_integer(to) || is_float(to);
    if (from == Scalar::abstract_float) return is_float(to);
    return false;
}

// The one scalar two operands agree on; unknown when they don't.
Scalar unify(Scalar a, Scalar b) {
    // The order of the operands doesn't matter: abstract int with f32 gives f32 either way round.
    // Unknown meets nothing but itself and stays unknown, so loops that fold with this function
    // can't recover a type after a bad element.
    if (a == b) return a;
    if (converts(a, b)) return b;
    if (converts(b, a)) return a;
    return Scalar::unknown;
}

// A float built-in takes an abstract integer as an abstract float.
ValueType floating(ValueType t) {
    // Matrices, arrays and structures end here, and the last line drops i32, u32 and booleans. The
    // width is kept: a vec2 of abstract ints becomes a vec2 of abstract floats.
    if (t.shape != ValueType::Shape::plain) return {};
    if (t.scalar == Scalar::abstract_int) t.scalar = Scalar::abstract_float;
    return is_float(t.scalar) ? t : ValueType{};
}

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

using Shape = ValueType::Shape;

// Composite types nest no deeper than this, aliases followed: a type that
// names itself through aliases, or arrays of arrays made one of another
// in a chain of constants, end unknown there.
constexpr int max_type_depth = 64;

// The built-in result structures of frexp and modf, named as WGSL names them
// once their argument is known.
constexpr std::string_view frexp_result = "__frexp_result";
// WGSL reserves names that begin with two underscores, so a declared struct can't share either of
// these. `member_type` compares against the same constants.
constexpr std::string_view modf_result = "__modf_result";

bool is_plain(const ValueType& t) { return t.shape == Shape::plain && t.known(); }

ValueType plain(Scalar s, std::uint8_t width = 1) { return {s, width}; }

// For a matrix, `width` holds the columns and `rows` the height of each: mat2x3 has width 2 and
// rows 3. Swapping the two would silently break products, indexing and transpose.
ValueType matrix(Scalar s, std::uint8_t columns, std::uint8_t rows) {
    ValueType t{s, columns};
    t.rows = rows;
    t.shape = Shape::matrix;
    return t;
}

// Nesting is one more than the element's, so the limit holds however the array was built up, not
// just for types read from text. A count of 0 stands for one that is absent or not written as a
// plain number.
ValueType array_of(ValueType element, std::uint64_t count) {
    if (element.nesting >= max_type_depth) return {};
    ValueType t;
    t.nesting = static_cast<std::uint16_t>(element.nesting + 1);
    t.shape = Shape::array;
    t.element.push_back(std::move(element));
    t.count = count;
    return t;
}

// An empty `element` marks a struct declared in the module, whose members are looked up by name.
// One element marks the result of frexp or modf and holds the type of its argument.
ValueType structure(std::string name, std::optional<ValueType> argument = std::nullopt) {
    ValueType t;
    t.shape = Shape::structure;
    t.name = std::move(name);
    if (argument) t.element.push_back(std::move(*argument));
    return t;
}

// Strips spaces only, not tabs or line breaks. The result points into the caller's text and must
// not outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The arguments of a template list's text, split at the commas outside
// brackets: "vec2<f32>, 2" gives "vec2<f32>" and "2".
std::vector<std::string_view> template_arguments(std::string_view inner) {
    std::vector<std::string_view> out;
    int open = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '<' || c == '(' || c == '[') ++open;
        else if (c == '>' || c == ')' || c == ']') --open;
        else if (c == ',' && open == 0) {
            out.push_back(trimmed(inner.substr(start, i - start)));
            start = i + 1;
        }
    }
    // An empty last piece is dropped, so a trailing comma adds no argument: "f32, " gives just
    // "f32". Empty text gives an empty list.
    if (auto last = trimmed(inner.substr(start)); !last.empty()) out.push_back(last);
    return out;
}

// An array's count written as a number, with its suffix or none; 0 otherwise.
std::uint64_t written_count(std::string_view text) {
    if (text.ends_with('u') || text.ends_with('i')) text.remove_suffix(1);
    // Eighteen digits stay below 10^18 and so fit in 64 bits, which lets the loop below go without
    // an overflow check. "4u" gives 4, while "0x10" or the name of a constant gives 0.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    std::uint64_t n = 0;
    for (char c : text) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

// Zero doubles as "not a size", so callers use the result as a condition too: '3' gives 3, '5'
// gives 0.
std::uint8_t dimension(char c) { return c >= '2' && c <= '4' ? static_cast<std::uint8_t>(c - '0') : 0; }

// The scalar two types of one shape agree on, element by element; unknown
// when they don't, as the arguments of `array(...)` must.
ValueType common(const ValueType& a, const ValueType& b) {
    // Unknown on either side gives unknown, so a fold over many arguments stays unknown after the
    // first mismatch.
    if (!a.known() || !b.known() || a.shape != b.shape) return {};
    switch (a.shape) {
        case Shape::plain:
        case Shape::matrix: {
            if (a.width != b.width || a.rows != b.rows) return {};
            ValueType t = a;
            t.scalar = unify(a.scalar, b.scalar);
            return t.known() ? t : ValueType{};
        }
        case Shape::array: {
            if (a.count != b.count) return {};
            // Conversion reaches through nested arrays: two abstract ints in an array against two
            // f32 give an array of two f32. The array is then rebuilt around the agreed element.
            ValueType element = common(a.element.front(), b.element.front());
            return element.known() ? array_of(std::move(element), a.count) : ValueType{};
        }
        // Structures have no conversions, so they must be equal outright.
        case Shape::structure: return a == b ? a : ValueType{};
    }
    return {};
}

// Integers only, an abstract one taken as i32, as the bit built-ins take them.
ValueType integral(ValueType t) {
    if (!is_plain(t) || !is_integer(t.scalar)) return {};
    if (t.scalar == Scalar::abstract_int) t.scalar = Scalar::i32;
    return t;
}

// A float built-in that takes no abstract argument: an abstract one is f32.
ValueType concrete_float(ValueType t) {
    // `floating` has already turned an abstract int into an abstract float, so one test covers
    // both: `1` becomes f32. An unknown type passes through unchanged.
    t = floating(t);
    if (t.scalar == Scalar::abstract_float) t.scalar = Scalar::f32;
    return t;
}

// Two operands where one is a matrix: sums of the same shape, products of
// matching sizes, a matrix scaled; nothing else takes a matrix.
ValueType matrix_binary(Operator op, const ValueType& left, const ValueType& right) {
    if (op != Operator::additive && op != Operator::multiply) return {};
    const bool left_matrix = left.shape == Shape::matrix;
    const bool right_matrix = right.shape == Shape::matrix;
    // The side that isn't a matrix has to be a known scalar or vector, which leaves out arrays and
    // structures before their scalar is read below.
    if ((!left_matrix && !is_plain(left)) || (!right_matrix && !is_plain(right))) return {};
    Scalar s = unify(left.scalar, right.scalar);
    if (s == Scalar::abstract_int) s = Scalar::abstract_float;
    if (!is_float(s)) return {};
    if (op == Operator::additive) {
        if (!left_matrix || !right_matrix || left.width != right.width || left.rows != right.rows) return {};
        return matrix(s, left.width, left.rows);
    }
    // The left's columns must match the right's rows: mat2x3 * mat4x2 meets at 2 and gives mat4x3,
    // with the right's columns and the left's rows.
    if (left_matrix && right_matrix)
        return left.width == right.rows ? matrix(s, right.width, left.rows) : ValueType{};
    // From here exactly one side is a matrix. With mat2x3, a vec2 on its right gives a vec3, and a
    // vec3 on its left gives a vec2; a scalar keeps the matrix's shape on either side.
    const ValueType& m = left_matrix ? left : right;
    const ValueType& other = left_matrix ? right : left;
    if (other.width == 1) return matrix(s, m.width, m.rows);
    // matCxR * vecC is a vecR; vecR * matCxR a vecC.
    if (left_matrix) return other.width == m.width ? plain(s, m.rows) : ValueType{};
    return other.width == m.rows ? plain(s, m.width) : ValueType{};
}

}  // namespace

// Looks up the whole text only. An alias inside a template list, as in "vec2<T>", stays as written
// and is resolved when the caller descends into the argument. Text that is no alias comes back
// unchanged.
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
    // The six characters taken off are "vec3<" and the closing bracket: "vec3<f32>" has nine and
    // leaves "f32". The recursive call resolves an alias used as the component.
    if (text.size() > 6 && text.starts_with("vec") && text[3] >= '2' && text[3] <= '4' && text[4] == '<' &&
        text.back() == '>')
        return fmt::format("vec{}<{}>", text[3], scalar_name(name(text.substr(5, text.size() - 6))));
    return text;
}

// Tries scalars, then declared structs, then the built-in generators. `depth` counts the descents
// into template arguments, and the recursive calls below must pass it on increased.
ValueType TypeNames::value_type(std::string_view written, int depth) const {
    // An alias that contains itself, such as an array of its own name, grows a level at each
    // descent and is stopped here; the unknown element then makes each enclosing array unknown.
    if (depth > max_type_depth) return {};
    const std::string text = resolved(trimmed(written));
    if (const Scalar s = scalar_of(text); s != Scalar::unknown) return plain(s);
    // Only the name is kept. Members are read when `member_type` asks for them, so a struct's
    // contents are never walked here.
    if (structs_.contains(text)) return structure(text);
    const auto open = text.find('<');
    // Without a '<', `open` is npos and the head is the whole text.
    const std::string_view head = std::string_view(text).substr(0, open);
    std::vector<std::string_view> arguments;
    if (open != std::string::npos) {
        if (!text.ends_with('>')) return {};
        // Takes what lies between the outer brackets: in "vec2<f32>" the '<' is at 4 and the size
        // is 9, so three characters are read from 5. The pieces point into `text`, which lives
        // until the function returns.
        arguments = template_arguments(std::string_view(text).substr(open + 1, text.size() - open - 2));
    }
    // The one scalar a vector or matrix is of: its short form's letter, else its template's.
    auto component = [&](std::string_view suffix) -> Scalar {
        if (suffix.size() == 1 && arguments.empty())
            return suffix == "f" ? Scalar::f32 : suffix == "i" ? Scalar::i32 : suffix == "u" ? Scalar::u32
                 : suffix == "h" ? Scalar::f16 : Scalar::unknown;
        // A letter and a template list exclude each other, so "vec2f<f32>" is unknown, and so is a
        // bare "vec2".
        if (!suffix.empty() || arguments.size() != 1) return Scalar::unknown;
        const ValueType inner = value_type(arguments.front(), depth + 1);
        // The width test refuses a vector as a component, as in "vec2<vec2<f32>>".
        return is_plain(inner) && inner.width == 1 ? inner.scalar : Scalar::unknown;
    };
    // The length is tested before `head[3]` is read; the matrix test below guards its two digits
    // in the same way.
    if (head.size() >= 4 && head.starts_with("vec") && dimension(head[3])) {
        const Scalar s = component(head.substr(4));
        return s == Scalar::unknown ? ValueType{} : plain(s, dimension(head[3]));
    }
    if (head.size() >= 6 && head.starts_with("mat") && dimension(head[3]) && head[4] == 'x' && dimension(head[5])) {
        const Scalar s = component(head.substr(6));
        // WGSL has matrices of floats only; an unknown component fails the same test.
        return is_float(s) ? matrix(s, dimension(head[3]), dimension(head[5])) : ValueType{};
    }
    if (head == "array" && (arguments.size() == 1 || arguments.size() == 2)) {
        ValueType element = value_type(arguments.front(), depth + 1);
        if (!element.known()) return {};
        // A count given by a constant's name yields 0, the same as a missing count.
        return array_of(std::move(element), arguments.size() == 2 ? written_count(arguments[1]) : 0);
    }
    return {};
}

ValueType TypeNames::member_type(const ValueType& of, std::string_view member) const {
    if (of.shape == Shape::plain) {
        if (!of.known() || of.width == 1 || member.empty() || member.size() > 4) return {};
        // The two letter sets can't be mixed: "xg" belongs to neither and is unknown.
        const bool xyzw = member.find_first_not_of("xyzw") == std::string_view::npos;
        const bool rgba = member.find_first_not_of("rgba") == std::string_view::npos;
        if (!xyzw && !rgba) return {};
        // No letter may name a component past the vector's last.
        for (char c : member)
            if (std::string_view(xyzw ? "xyzw" : "rgba").find(c) >= of.width) return {};
        // One letter gives a scalar and more give a vector, repeats included: "xx" on a vec3<f32>
        // is a vec2<f32>. The letters may therefore outnumber the vector's own components.
        return plain(of.scalar, static_cast<std::uint8_t>(member.size()));
    }
    if (of.shape != Shape::structure) return {};
    // Built-in results are settled before the struct table is consulted, because their names
    // aren't declared in the module.
    if (!of.element.empty()) {
        const ValueType& argument = of.element.front();
        if (of.name == frexp_result && member == "exp") {
            ValueType exponent = argument;
            // Only the scalar changes, so the exponent of a vec2<f32> is a vec2<i32>. An abstract
            // argument keeps its exponent abstract.
            exponent.scalar = argument.scalar == Scalar::abstract_float ? Scalar::abstract_int : Scalar::i32;
            return exponent;
        }
        const bool frexp_member = of.name == frexp_result && member == "fract";
        const bool modf_member = of.name == modf_result && (member == "fract" || member == "whole");
        return frexp_member || modf_member ? argument : ValueType{};
    }
    const auto found = structs_.find(of.name);
    if (found == structs_.end()) return {};
    // The member's type is kept as written and worked out at each request, which lets it use
    // aliases and other structs.
    for (const auto& [name, written] : found->second)
        if (name == member) return value_type(written, 1);
    return {};
}

// The literal must not be empty, since its last character is read without a check.
ValueType literal_type(std::string_view literal) {
    // Hexadecimal numbers mark the exponent with p because e is one of their digits: "0x1e" is an
    // integer, "1e3" a float.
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
    // Reached without a type suffix. "1.5" is an abstract float and "12" an abstract int; "0xf"
    // comes here too and is an abstract int.
    return {point || exponent ? Scalar::abstract_float : Scalar::abstract_int, 1};
}

ValueType binary_type(Operator op, const ValueType& left, const ValueType& right) {
    if (!left.known() || !right.known()) return {};
    // Matrices go first because their widths follow other rules than the component-by-component
    // ones below.
    if (left.shape == Shape::matrix || right.shape == Shape::matrix) return matrix_binary(op, left, right);
    if (left.shape != Shape::plain || right.shape != Shape::plain) return {};
    // The result is the left type alone, so `1 << 2u` stays an abstract int. The operands need not
    // agree on a scalar, which is why this comes before `unify`.
    if (op == Operator::shift) return is_integer(left.scalar) && is_integer(right.scalar) ? left : ValueType{};
    // Both sides must be single booleans; a vector of them is refused.
    if (op == Operator::logical)
        return left == plain(Scalar::boolean) && right == left ? left : ValueType{};
    const Scalar scalar = unify(left.scalar, right.scalar);
    if (scalar == Scalar::unknown) return {};
    const bool numeric = op == Operator::additive || op == Operator::multiply || op == Operator::arithmetic;
    std::uint8_t width = left.width;
    if (left.width != right.width) {
        // Arithmetic takes a scalar with a vector, component by component.
        if (!numeric || (left.width != 1 && right.width != 1)) return {};
        // One of the widths is 1 here, so the larger is the vector's: vec3<f32> * 2 is a
        // vec3<f32>.
        width = std::max(left.width, right.width);
    }
    // Vectors compare component by component, so two vec3<f32> give a vec3<bool>. A scalar against
    // a vector was refused above.
    if (op == Operator::comparison) return plain(Scalar::boolean, width);
    // Two booleans do unify, so arithmetic has to refuse them here.
    if (numeric) return scalar == Scalar::boolean ? ValueType{} : plain(scalar, width);
    if (op == Operator::bitwise)
        return is_integer(scalar) || scalar == Scalar::boolean ? plain(scalar, width) : ValueType{};
    return {};
}

// An unknown operand needs no test of its own: its scalar is no integer, float or boolean, so each
// branch gives unknown.
ValueType unary_type(std::string_view op, const ValueType& operand) {
    if (operand.shape != Shape::plain && operand.shape != Shape::matrix) return {};
    if (op == "-") return is_integer(operand.scalar) || is_float(operand.scalar) ? operand : ValueType{};
    if (operand.shape == Shape::matrix) return {};
    if (op == "!") return operand.scalar == Scalar::boolean ? operand : ValueType{};
    if (op == "~") return is_integer(operand.scalar) ? operand : ValueType{};
    return {};
}

ValueType index_type(const ValueType& of) {
    if (!of.known()) return {};
    switch (of.shape) {
        case Shape::plain: return of.width > 1 ? plain(of.scalar) : ValueType{};
        // Indexing a matrix gives a column, as long as the matrix has rows: a mat2x3<f32> gives a
        // vec3<f32>.
        case Shape::matrix: return plain(of.scalar, of.rows);
        case Shape::array: return of.element.front();
        case Shape::structure: return {};
    }
    return {};
}

// Call once per argument, in source order: `call_type` goes by position and by the number of
// arguments.
void add_argument(Arguments& arguments, ValueType argument) { arguments.each.push_back(std::move(argument)); }

namespace {

// Two arguments of one built-in made one type, a scalar widening to a
// vector; booleans unify as well as numbers.
ValueType joined(const ValueType& a, const ValueType& b) {
    // `binary_type` refuses booleans as addends, yet `select` may choose between two of them, so
    // equal ones are let through first.
    if (is_plain(a) && a == b && a.scalar == Scalar::boolean) return a;
    return binary_type(Operator::additive, a, b);
}

// What a constructor written without its type makes of its arguments:
// `vecN(...)` of their components, `matCxR(...)` of C*R floats or C
// columns, `array(...)` of one common type.
ValueType inferred_constructor(std::string_view callee, const std::vector<ValueType>& each) {
    if (callee.size() == 4 && callee.starts_with("vec") && dimension(callee[3])) {
        Scalar s = each.empty() ? Scalar::unknown : each.front().scalar;
        // The scalar narrows as the arguments are read: `vec3(1, 2.5, x)` with an f32 `x` goes
        // from abstract int to abstract float to f32. An argument that isn't a scalar or vector
        // makes the result unknown for good.
        for (const auto& a : each) s = is_plain(a) ? unify(s, a.scalar) : Scalar::unknown;
        return s == Scalar::unknown ? ValueType{} : plain(s, dimension(callee[3]));
    }
    if (callee.size() == 6 && callee.starts_with("mat") && dimension(callee[3]) && callee[4] == 'x' &&
        dimension(callee[5])) {
        const std::uint8_t columns = dimension(callee[3]);
        const std::uint8_t rows = dimension(callee[5]);
        if (each.empty()) return {};
        const std::uint8_t width = each.front().width;
        // mat2x3 takes six scalars or two vec3. Sizes start at 2, so a width of 1 can't also match
        // the rows, and at most one of these is true.
        const bool scalars = width == 1 && each.size() == std::size_t{columns} * rows;
        const bool vectors = width == rows && each.size() == columns;
        if (!scalars && !vectors) return {};
        Scalar s = each.front().scalar;
        for (const auto& a : each) s = is_plain(a) && a.width == width ? unify(s, a.scalar) : Scalar::unknown;
        // Whole-number literals still make a float matrix: `mat2x2(1, 0, 0, 1)` is of abstract
        // floats.
        if (s == Scalar::abstract_int) s = Scalar::abstract_float;
        return is_float(s) ? matrix(s, columns, rows) : ValueType{};
    }
    if (callee == "array") {
        if (each.empty()) return {};
        ValueType element = each.front();
        // The first pass compares the first argument with itself, which changes nothing if it is
        // known. `array(1, 2.5)` ends as two abstract floats.
        for (const auto& a : each) element = common(element, a);
        return element.known() ? array_of(std::move(element), each.size()) : ValueType{};
    }
    return {};
}

}  // namespace

// `component` is used for bitcast alone, whose result can't be told from its argument. Other names
// are tried as constructors, then as built-ins.
ValueType call_type(std::string_view callee, const ValueType& component, const Arguments& arguments) {
    if (callee == "bitcast") return component;
    const auto& each = arguments.each;
    // `array` returns even when unknown. A vector or matrix constructor that fails goes on,
    // matches no built-in below and ends unknown at the last line.
    if (const ValueType made = inferred_constructor(callee, each); made.known() || callee == "array") return made;
    if (each.empty()) return {};
    const ValueType& first = each.front();
    // Both joins are made before the name is looked at. A failed one does no harm by itself:
    // `select` has a boolean condition that won't join with numbers, and it reads only
    // `first_two`.
    ValueType all = first;
    for (std::size_t i = 1; i < each.size(); ++i) all = joined(all, each[i]);
    const ValueType first_two = each.size() >= 2 ? joined(first, each[1]) : ValueType{};

    // Booleans are excluded by hand because `joined` lets equal ones through.
    if (one_of(callee, {"abs", "min", "max", "clamp"})) return is_plain(all) && all.scalar != Scalar::boolean ? all : ValueType{};
    if (callee == "sign") return is_plain(all) && all.scalar != Scalar::u32 && all.scalar != Scalar::boolean ? all : ValueType{};
    // Only the first argument sets the type; the offset and count of extractBits have no part in
    // it.
    if (one_of(callee, {"countOneBits", "reverseBits", "countLeadingZeros", "countTrailingZeros", "firstLeadingBit",
                        "firstTrailingBit", "extractBits"}))
        return integral(first);
    if (callee == "insertBits") return integral(first_two);
    // A mix of literals and typed values takes the typed scalar, and a scalar widens to the
    // vector: `mix(a, b, 0.5)` on two vec3<f32> is a vec3<f32>, while `sqrt(4)` is an abstract
    // float.
    if (one_of(callee, {"floor", "ceil", "round", "fract", "trunc", "sqrt", "inverseSqrt", "sin", "cos", "tan", "asin",
                        "acos", "atan", "atan2", "sinh", "cosh", "tanh", "asinh", "acosh", "atanh", "exp", "exp2", "log",
                        "log2", "pow", "step", "smoothstep", "mix", "fma", "saturate", "degrees", "radians", "normalize",
                        "reflect", "cross", "faceForward"}))
        return floating(all);
    if (callee == "refract") return floating(first_two);
    // Not evaluated before the shader runs, so never abstract.
    if (one_of(callee, {"quantizeToF16", "dpdx", "dpdxCoarse", "dpdxFine", "dpdy", "dpdyCoarse", "dpdyFine", "fwidth",
                        "fwidthCoarse", "fwidthFine"}))
        return concrete_float(first);
    if (callee == "ldexp") {
        // An abstract float scaled by a concrete exponent is concrete.
        const bool concrete_exponent = each.size() == 2 && each[1].known() && each[1].scalar != Scalar::abstract_int;
        // `ldexp(1.5, 2)` stays an abstract float, while `ldexp(1.5, 2i)` is f32.
        return concrete_exponent ? concrete_float(first) : floating(first);
    }
    if (callee == "frexp" || callee == "modf") {
        ValueType argument = floating(first);
        if (!argument.known()) return {};
        // The argument's type travels inside the structure, where `member_type` finds it to type
        // `fract`, `whole` and `exp`.
        return structure(std::string(callee == "frexp" ? frexp_result : modf_result), std::move(argument));
    }
    if (callee == "select") return each.size() == 3 ? first_two : ValueType{};
    if (callee == "dot") return is_plain(all) && all.width > 1 ? plain(all.scalar) : ValueType{};
    if (callee == "length" || callee == "distance") {
        // Lengths are floats even for whole-number literals: `length(vec2(3, 4))` is an abstract
        // float.
        const ValueType f = floating(all);
        return f.known() ? plain(f.scalar) : ValueType{};
    }
    if (callee == "determinant")
        return first.shape == Shape::matrix && first.width == first.rows ? plain(first.scalar) : ValueType{};
    // `matrix` takes columns first, so passing rows and then width turns mat2x3 into mat3x2.
    if (callee == "transpose") return first.shape == Shape::matrix ? matrix(first.scalar, first.rows, first.width) : ValueType{};
    if (callee == "all" || callee == "any")
        return first.scalar == Scalar::boolean && is_plain(first) ? plain(Scalar::boolean) : ValueType{};
    // From here down the name alone decides the type. The arguments aren't examined, though an
    // empty list has already returned unknown above.
    if (callee == "dot4I8Packed") return plain(Scalar::i32);
    if (one_of(callee, {"dot4U8Packed", "pack4x8snorm", "pack4x8unorm", "pack4xI8", "pack4xU8", "pack4xI8Clamp",
                        "pack4xU8Clamp", "pack2x16snorm", "pack2x16unorm", "pack2x16float"}))
        return plain(Scalar::u32);
    if (one_of(callee, {"unpack4x8snorm", "unpack4x8unorm"})) return plain(Scalar::f32, 4);
    if (callee == "unpack4xI8") return plain(Scalar::i32, 4);
    if (callee == "unpack4xU8") return plain(Scalar::u32, 4);
    if (one_of(callee, {"unpack2x16snorm", "unpack2x16unorm", "unpack2x16float"})) return plain(Scalar::f32, 2);
    // The built-ins of a pointer or a texture that give one type whatever it is;
    // the others' results follow a type no module-scope initializer can name.
    if (one_of(callee, {"arrayLength", "textureNumLayers", "textureNumLevels", "textureNumSamples"})) return plain(Scalar::u32);
    if (one_of(callee, {"textureSampleCompare", "textureSampleCompareLevel"})) return plain(Scalar::f32);
    if (one_of(callee, {"textureGatherCompare", "textureSampleBaseClampToEdge"})) return plain(Scalar::f32, 4);
    return {};
}

// Elements are settled first, at any depth: an array of three abstract ints becomes one of three
// i32, and an abstract frexp result becomes the f32 one. Shapes, sizes and concrete scalars are
// kept.
ValueType concrete(ValueType type) {
    for (auto& element : type.element) element = concrete(std::move(element));
    if (type.scalar == Scalar::abstract_int) type.scalar = Scalar::i32;
    if (type.scalar == Scalar::abstract_float) type.scalar = Scalar::f32;
    return type;
}

std::string type_text(const ValueType& type) {
    // Indexed by the numeric value of Scalar, so the order must follow that enum's declaration;
    // adding or moving an enumerator means changing this table with it.
    static constexpr std::array<std::string_view, 8> names = {"?", "abstract int", "abstract float", "i32",
                                                              "u32", "f32",          "f16",            "bool"};
    if (!type.known()) return "?";
    const std::string_view scalar = names[static_cast<std::size_t>(type.scalar)];
    switch (type.shape) {
        case Shape::plain:
            if (type.width == 1) return std::string(scalar);
            // fmt prints the 8-bit width as a number, not as a character.
            return fmt::format("vec{}<{}>", type.width, scalar);
        case Shape::matrix: return fmt::format("mat{}x{}<{}>", type.width, type.rows, scalar);
        case Shape::array: {
            const std::string element = type_text(type.element.front());
            // A count of 0 is left out, so an array whose size is a named constant reads like one
            // without a size.
            return type.count ? fmt::format("array<{}, {}>", element, type.count) : fmt::format("array<{}>", element);
        }
        case Shape::structure: {
            if (type.element.empty()) return type.name;
            // __frexp_result_f32, __modf_result_vec2_abstract
            const ValueType& argument = type.element.front();
            const std::string_view of = argument.scalar == Scalar::f32 ? "f32" : argument.scalar == Scalar::f16 ? "f16" : "abstract";
            if (argument.width == 1) return fmt::format("{}_{}", type.name, of);
            return fmt::format("{}_vec{}_{}", type.name, argument.width, of);
        }
    }
    return "?";
}

}  // namespace wgsl
