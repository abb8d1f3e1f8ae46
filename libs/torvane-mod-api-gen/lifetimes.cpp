/*
 * Turns the binding types of an injection into the field types of its event struct. A mutable
 * reference to a primitive becomes the bare primitive and is flagged as held by value; other types
 * are copied and their anonymous lifetimes named. One namer is threaded through all bindings, so
 * its flags add up and tell the caller which lifetimes the struct has to declare.
 */
#include "torvane-mod-api-gen/lifetimes.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace mod_api_gen {

using rust_syntax::Type;
using rust_syntax::TypeKind;

namespace {

constexpr std::array<std::string_view, 16> primitives = {"bool", "char", "i8",   "i16",  "i32",  "i64",
                                                         "i128", "isize", "u8",  "u16",  "u32",  "u64",
                                                         "u128", "usize", "f32", "f64"};

// `&mut u8`, `&'x mut f32`: a bare primitive behind a `&mut`, written as one plain segment.
bool held_by_value(const Type& type) {
    if (type.kind != TypeKind::reference || !type.is_mut) return false;
    const Type& referent = type.elems.front();
    if (referent.kind != TypeKind::path || referent.qself || referent.path.leading_colon) return false;
    if (referent.path.segments.size() != 1) return false;
    const auto& segment = referent.path.segments.front();
    if (segment.args != rust_syntax::SegmentArgs::none) return false;
    return std::find(primitives.begin(), primitives.end(), segment.ident) != primitives.end();
}

Type named_copy(LifetimeNamer& namer, const Type& type) {
    Type copy = type;
    namer.visit_type(copy);
    return copy;
}

}  // namespace

void LifetimeNamer::visit_type(Type& type) {
    if (type.kind != TypeKind::reference) {
        rust_syntax::walk_type(*this, type);
        return;
    }
    // An elided lifetime is first written as `'_`, so one rule in visit_lifetime covers both
    // spellings; lifetimes that already have a name stay untouched.
    if (!type.lifetime) type.lifetime = rust_syntax::Lifetime{"_"};
    const bool outer = in_mut;
    // The reference's own `mut` does not count for its own lifetime.
    visit_lifetime(*type.lifetime);
    // Set only after this reference's own lifetime is named: `&mut &T` becomes `&'a mut &'b T`.
    if (type.is_mut) in_mut = true;
    visit_type(type.elems.front());
    // Restored so that a sibling is not counted as below the `&mut`: in `(&mut &T, &U)` the last
    // reference gets 'a.
    in_mut = outer;
}

void LifetimeNamer::visit_lifetime(rust_syntax::Lifetime& lifetime) {
    if (lifetime.name != "_") return;
    if (in_mut) {
        lifetime.name = "b";
        uses_b = true;
    } else {
        lifetime.name = "a";
        uses_a = true;
    }
}

FieldType event_field_type(LifetimeNamer& namer, const Type& type) {
    // The namer never sees this type, so `&mut f32` gives `f32` and sets neither flag.
    if (held_by_value(type)) return {type.elems.front(), true};
    return {named_copy(namer, type), false};
}

void event_field_types(const TraitInjection& injection, LifetimeNamer& namer, std::vector<Type>& types,
                       std::vector<bool>& by_value) {
    types.reserve(types.size() + injection.bindings.size());
    by_value.reserve(by_value.size() + injection.bindings.size());
    const bool returns_binding = injection.returns.kind == ReturnKind::Kind::binding;
    for (const Binding& binding : injection.bindings) {
        // The returned binding keeps its reference even for a `&mut` of a primitive, as the
        // dispatch function hands the field itself back.
        if (returns_binding && binding.name == injection.returns.binding) {
            types.push_back(named_copy(namer, binding.ty));
            by_value.push_back(false);
            continue;
        }
        FieldType field = event_field_type(namer, binding.ty);
        types.push_back(std::move(field.type));
        by_value.push_back(field.by_value);
    }
}

}  // namespace mod_api_gen
