/*
 * Names an injection's event struct and generates the Rust function that its injection point
 * calls. That function looks up the mod, moves the bindings into an event, calls the trait method
 * with it, writes by-value fields back through their references and returns what the return kind
 * asks for. The by-value flags come from the same event_field_types that gives the struct its
 * field types, so the initialisers and the struct agree.
 */
#include "torvane-mod-api-gen/trait_injection.hpp"

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "torvane-mod-api-gen/lifetimes.hpp"
#include "torvane-mod-api-gen/tokens_builder.hpp"

namespace mod_api_gen {

using rust_syntax::Delimiter;
using rust_syntax::Token;
using rust_syntax::Tokens;

TraitInjection TraitInjection::make(std::string trait_method, std::vector<Binding> bindings, ReturnKind returns) {
    TraitInjection injection;
    // Must come before the move below, which leaves trait_method unspecified.
    injection.event = event_name(trait_method);
    injection.trait_method = std::move(trait_method);
    injection.bindings = std::move(bindings);
    injection.returns = std::move(returns);
    return injection;
}

std::string event_name(std::string_view trait_method) {
    std::string name;
    std::size_t start = 0;
    // Each piece between underscores gets its first code point in upper case and the rest
    // unchanged. Empty pieces are skipped, so `on__hit` and `on_hit` both give OnHitEvent. A name
    // without an underscore is one piece, and the loop ends once start passes the size.
    while (start <= trait_method.size()) {
        std::size_t stop = trait_method.find('_', start);
        if (stop == std::string_view::npos) stop = trait_method.size();
        std::string_view piece = trait_method.substr(start, stop - start);
        if (!piece.empty()) {
            std::string_view rest = piece;
            const char32_t first = base::take_code_point(rest);
            std::string head;
            base::append_utf8(head, first);
            // The full mapping: ß becomes SS.
            name += base::unicode::to_upper(head);
            name += rest;
        }
        start = stop + 1;
    }
    return name + "Event";
}

namespace {

const rust_syntax::Type* binding_type(const TraitInjection& injection, std::string_view name) {
    for (const Binding& b : injection.bindings)
        if (b.name == name) return &b.ty;
    return nullptr;
}

}  // namespace

std::string dispatch_function(const TraitInjection& injection, std::size_t owner) {
    LifetimeNamer namer;
    std::vector<rust_syntax::Type> unused;
    std::vector<bool> by_value;
    // Only the flags are needed here; there is one per binding in the same order, so by_value[i]
    // belongs to bindings[i].
    event_field_types(injection, namer, unused, by_value);
    const auto kind = injection.returns.kind;
    const std::string& returned = injection.returns.binding;

    TokensBuilder params;
    for (std::size_t i = 0; i < injection.bindings.size(); ++i) {
        if (i) params.punct(",");
        params.word(injection.bindings[i].name).punct(":").type(injection.bindings[i].ty);
    }
    TokensBuilder result;
    // What the function returns when the client has no mod at `owner`: nothing for unit, Continue
    // for flow, and the returned binding unchanged for binding.
    TokensBuilder fallback;
    if (kind == ReturnKind::Kind::flow) {
        result.code("-> core::ops::ControlFlow<()>");
        fallback.code("core::ops::ControlFlow::Continue(())");
    } else if (kind == ReturnKind::Kind::binding) {
        if (const auto* type = binding_type(injection, returned)) result.punct("->").type(*type);
        fallback.word(returned);
    }
    TokensBuilder initialisers;
    for (std::size_t i = 0; i < injection.bindings.size(); ++i) {
        if (i) initialisers.punct(",");
        const std::string& name = injection.bindings[i].name;
        initialisers.word(name);
        // A by-value field is read through its reference, giving `speed: *speed`; the others use
        // the shorthand `speed`, which moves or copies the parameter in.
        if (by_value[i]) initialisers.punct(":").punct("*").word(name);
    }
    TokensBuilder body;
    body.code("let Some(owner) = crate::mod_api::mods().get")
        .group(Delimiter::paren, TokensBuilder().literal(std::to_string(owner) + "usize").take())
        .word("else")
        .group(Delimiter::brace, TokensBuilder().word("return").add(fallback.take()).punct(";").take())
        .punct(";");
    body.code("let mut event = crate::mod_api::")
        .word(injection.event)
        .group(Delimiter::brace, initialisers.take())
        .punct(";");
    body.code("let _flow = owner.").word(injection.trait_method).code("(&mut event);");
    // The write-back comes before the Cancel test, so changes a mod made to by-value fields reach
    // the caller even when it cancels.
    for (std::size_t i = 0; i < injection.bindings.size(); ++i) {
        if (!by_value[i]) continue;
        const std::string& name = injection.bindings[i].name;
        body.punct("*").word(name).punct("=").word("event").punct(".").word(name).punct(";");
    }
    if (kind == ReturnKind::Kind::flow) {
        body.code("if _flow == crate::mod_api::Flow::Cancel { return core::ops::ControlFlow::Break(()); }");
        body.code("core::ops::ControlFlow::Continue(())");
    } else if (kind == ReturnKind::Kind::binding) {
        body.word("event").punct(".").word(returned);
    }
    TokensBuilder function;
    function.code("fn torvane_trait_dispatch")
        .group(Delimiter::paren, params.take())
        .add(result.take())
        .group(Delimiter::brace, body.take());
    return rust_syntax::render(function.take());
}

}  // namespace mod_api_gen
