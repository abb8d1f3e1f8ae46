// Rust types as a tree that can be copied deeply, changed in place and walked whole.
// Expressions inside a type (array lengths, const arguments, a macro's body) are kept as
// token trees; the walk reads an expression's for the types written in it (a `let`'s type,
// a cast, a turbofish, a closure's or a nested item's signature) and walks them as types.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "rust_syntax/tokens.hpp"

namespace rust_syntax {

struct Type;
struct GenericArg;
struct Bound;

struct Lifetime {
    std::string name;  // without the quote: "a", "static", "_"
    bool operator==(const Lifetime&) const = default;
};

// `for<'a, 'b: 'a>`
struct LifetimeParam {
    Lifetime lifetime;
    std::vector<Lifetime> bounds;
};

enum class SegmentArgs { none, angle, paren };

struct PathSegment {
    std::string ident;
    SegmentArgs args = SegmentArgs::none;
    bool turbofish = false;         // `::<..>`
    std::vector<GenericArg> angle;  // `<..>`
    std::vector<Type> inputs;       // `(..)`
    std::vector<Type> output;       // `-> T` of `(..)`: none or one
};

struct Path {
    bool leading_colon = false;
    std::vector<PathSegment> segments;
};

struct Bound {
    enum class Kind { trait, lifetime, use } kind = Kind::trait;
    bool paren = false;     // `(Trait)`
    std::string modifier;   // "?", "~const", "const", "async" or empty
    std::optional<std::vector<LifetimeParam>> for_lifetimes;
    Path path;
    Lifetime lifetime;
    // `use<'a, T>`: lifetimes and type or const parameter names, in order.
    struct Capture {
        bool is_lifetime = false;
        Lifetime lifetime;
        std::string ident;
    };
    std::vector<Capture> captures;
};

struct GenericArg {
    enum class Kind { lifetime, type, constant, binding, constraint } kind = Kind::type;
    Lifetime lifetime;
    std::vector<Type> type;  // the type of `type` and `binding` (one)
    Tokens constant;         // a const argument's expression
    std::string ident;       // the associated item of `binding` and `constraint`
    std::optional<std::vector<GenericArg>> generics;  // `Item<'a> = ..`
    std::vector<Bound> bounds;                        // `Item: Bound`
};

struct QSelf {
    std::vector<Type> type;    // one
    std::size_t position = 0;  // how many of the path's segments belong to the `as` trait
    bool has_as = false;
};

struct BareFnArg {
    std::string name;  // empty when unnamed
    std::vector<Type> type;  // one
};

enum class TypeKind { path, reference, pointer, slice, array, tuple, paren, never, infer, bare_fn, trait_object, impl_trait, macro };

struct Type {
    TypeKind kind = TypeKind::tuple;
    // reference and pointer
    std::optional<Lifetime> lifetime;
    bool is_mut = false;  // a pointer without it is `*const`
    // the referent, element or inner type (one), or a tuple's elements
    std::vector<Type> elems;
    Tokens length;  // an array's length; a macro's body (a group)
    // path and macro
    std::optional<QSelf> qself;
    Path path;
    // bare function
    std::optional<std::vector<LifetimeParam>> for_lifetimes;
    bool is_unsafe = false;
    std::optional<std::string> abi;  // `extern` with its literal, or empty for `extern` alone
    std::vector<BareFnArg> args;
    bool variadic = false;
    std::vector<Type> output;  // none or one
    // trait object and impl
    bool dyn_keyword = false;
    std::vector<Bound> bounds;
};

// The whole text as one type, or the problem with its place.
base::Result<Type> parse_type(std::string_view source);
Tokens type_tokens(const Type& type);
std::string render_type(const Type& type);

// A walk over every part of a type. The defaults descend; an override calls the
// matching `walk_*` to go on below the node it handles.
class VisitMut {
public:
    virtual ~VisitMut() = default;
    virtual void visit_type(Type& type);
    virtual void visit_lifetime(Lifetime& lifetime);
    // An expression's tokens: the types and lifetimes written in them, a macro's tokens aside.
    virtual void visit_tokens(Tokens& tokens);
};

void walk_type(VisitMut& visitor, Type& type);
void walk_path(VisitMut& visitor, Path& path);
void walk_bound(VisitMut& visitor, Bound& bound);
void walk_tokens(VisitMut& visitor, Tokens& tokens);

}  // namespace rust_syntax
