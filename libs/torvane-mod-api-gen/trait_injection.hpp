// One trait-method injection of a native build: the values its injection point hands
// to the mods, the `Hooks` method that is told them and what the point gets back; and the
// code generated for it, the dispatch function the point calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rust_syntax/types.hpp"

namespace mod_api_gen {

struct Binding {
    std::string name;
    rust_syntax::Type ty;
};

struct ReturnKind {
    enum class Kind { unit, flow, binding } kind = Kind::unit;
    std::string binding;  // the returned binding's name, for `binding`

    static ReturnKind unit() { return {}; }
    static ReturnKind flow() { return {Kind::flow, {}}; }
    static ReturnKind of_binding(std::string name) { return {Kind::binding, std::move(name)}; }
};

struct TraitInjection {
    std::vector<Binding> bindings;
    std::string trait_method;
    std::string event;  // from `event_name`
    ReturnKind returns;

    static TraitInjection make(std::string trait_method, std::vector<Binding> bindings, ReturnKind returns);
};

// The event struct's name of a method: on_block_break gives OnBlockBreakEvent.
std::string event_name(std::string_view trait_method);

// `torvane_trait_dispatch`, the function the injection point calls, for the mod at
// `owner` in the client's list of mods.
std::string dispatch_function(const TraitInjection& injection, std::size_t owner);

}  // namespace mod_api_gen
