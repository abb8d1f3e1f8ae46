// The event struct's field types of an injection's bindings: anonymous lifetimes named
// 'a (or 'b below a `&mut`), and a `&mut` of a primitive held by value and written back.
#pragma once

#include <vector>

#include "rust_syntax/types.hpp"
#include "torvane-mod-api-gen/trait_injection.hpp"

namespace mod_api_gen {

class LifetimeNamer : public rust_syntax::VisitMut {
public:
    bool uses_a = false;
    bool uses_b = false;
    bool in_mut = false;

    void visit_type(rust_syntax::Type& type) override;
    void visit_lifetime(rust_syntax::Lifetime& lifetime) override;
};

struct FieldType {
    rust_syntax::Type type;
    bool by_value = false;
};

// One binding that is not the returned one.
FieldType event_field_type(LifetimeNamer& namer, const rust_syntax::Type& type);

// One entry per binding, in order, appended to both lists.
void event_field_types(const TraitInjection& injection, LifetimeNamer& namer, std::vector<rust_syntax::Type>& types,
                       std::vector<bool>& by_value);

}  // namespace mod_api_gen
