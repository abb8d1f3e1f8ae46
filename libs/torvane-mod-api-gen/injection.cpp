/*
 * Turns trait injections into Rust declarations and later merges them into a generated source
 * file. injection_record renders a hook method and the event struct it receives as text, and
 * injections_json serializes such records. apply_trait_injections decodes them, parses both texts
 * again, and appends the methods to the Hooks trait and the structs to the file. Declarations are
 * assembled from the inside out: the content of a group is built first and handed over with
 * take().
 */
#include "torvane-mod-api-gen/injection.hpp"

#include <fmt/format.h>
#include <stdexcept>
#include <unordered_set>

#include "json/reader.hpp"
#include "rust_syntax/items.hpp"
#include "torvane-mod-api-gen/lifetimes.hpp"
#include "torvane-mod-api-gen/tokens_builder.hpp"

namespace mod_api_gen {

using rust_syntax::Delimiter;

// A fragment that does not lex is a mistake in the generator itself, not in its input, hence an
// exception and not a failed Result.
TokensBuilder& TokensBuilder::code(std::string_view fragment) {
    auto tokens = rust_syntax::lex(fragment);
    if (!tokens) throw std::logic_error("generator fragment does not lex: " + tokens.error().message());
    return add(std::move(*tokens));
}

namespace {

struct Lifetimes {
    bool a = false;
    bool b = false;
};

// Starts with a fresh namer on each call, so repeated calls for one injection do not affect each
// other's names. types may be null when just the flags are wanted.
Lifetimes lifetimes_of(const TraitInjection& injection, std::vector<rust_syntax::Type>* types) {
    LifetimeNamer namer;
    std::vector<rust_syntax::Type> field_types;
    std::vector<bool> by_value;
    event_field_types(injection, namer, field_types, by_value);
    if (types) *types = std::move(field_types);
    return {namer.uses_a, namer.uses_b};
}

}  // namespace

Injection injection_record(const TraitInjection& injection) {
    const Lifetimes arguments = lifetimes_of(injection, nullptr);
    TokensBuilder event_type;
    event_type.code("&mut").word(injection.event);
    // b is tested first because its struct form declares both 'a and 'b, so the method must elide
    // two lifetimes.
    if (arguments.b) event_type.code("<'_, '_>");
    else if (arguments.a) event_type.code("<'_>");

    TokensBuilder parameters;
    parameters.code("&self, _:").add(event_type.take());
    TokensBuilder declaration;
    declaration.word("fn").word(injection.trait_method).group(Delimiter::paren, parameters.take());
    TokensBuilder body;
    // The method gets a default body, so an implementer of the trait may leave it out: "{
    // Flow::Continue }" for a flow hook, otherwise an empty block.
    if (injection.returns.kind == ReturnKind::Kind::flow) {
        declaration.code("-> Flow");
        body.code("Flow::Continue");
    }
    declaration.group(Delimiter::brace, body.take());

    std::vector<rust_syntax::Type> types;
    const Lifetimes parameters_of_struct = lifetimes_of(injection, &types);
    TokensBuilder doc;
    doc.word("doc").punct("=");
    // The leading space matches what a "/// " comment produces as a doc attribute.
    doc.add({rust_syntax::Token::string(fmt::format(
        " What [`Hooks::{}`] is told. Fields may be added: the struct is `#[non_exhaustive]`.",
        injection.trait_method))});
    TokensBuilder fields;
    for (std::size_t i = 0; i < injection.bindings.size(); ++i) {
        if (i) fields.punct(",");
        // Types and bindings are matched by index, so event_field_types has to give one type per
        // binding, in the same order.
        fields.word("pub").word(injection.bindings[i].name).punct(":").type(types[i]);
    }
    TokensBuilder event;
    event.punct("#").group(Delimiter::bracket, doc.take());
    event.code("#[non_exhaustive] pub struct").word(injection.event);
    if (parameters_of_struct.b) event.code("<'a, 'b>");
    else if (parameters_of_struct.a) event.code("<'a>");
    event.group(Delimiter::brace, fields.take());

    return Injection{injection.trait_method, injection.event, rust_syntax::render(declaration.take()),
                     rust_syntax::render(event.take())};
}

std::string injections_json(const std::vector<Injection>& injections) { return json::to_string(injections); }

base::Result<std::string> apply_trait_injections(std::string_view source, std::string_view injections) {
    auto records = json::decode_text<std::vector<Injection>>(injections);
    if (!records) return base::fail(fmt::format("trait injections: {}", records.error().text()));
    // With no records the source comes back unchanged and unparsed; otherwise the whole file is
    // rendered anew from its tokens.
    if (records->empty()) return std::string(source);

    auto file = rust_syntax::parse_file(source);
    if (!file) return base::fail(fmt::format("generated API: {}", file.error().message()));

    std::unordered_set<std::string> known_items;
    rust_syntax::Item* hooks = nullptr;
    for (auto& item : file->items) {
        if (item.kind != rust_syntax::ItemKind::structure && item.kind != rust_syntax::ItemKind::trait) continue;
        known_items.insert(item.name);
        if (!hooks && item.kind == rust_syntax::ItemKind::trait && item.name == "Hooks") hooks = &item;
    }
    if (!hooks) return base::fail("generated API missing Hooks trait");
    std::unordered_set<std::string> known_methods;
    for (const auto& item : hooks->items)
        if (item.kind == rust_syntax::ItemKind::function) known_methods.insert(item.name);

    std::vector<rust_syntax::Item> methods;
    std::vector<rust_syntax::Item> structs;
    for (const Injection& record : *records) {
        auto method = rust_syntax::parse_trait_method(record.declaration);
        if (!method) return base::fail(fmt::format("trait injection {}: {}", record.name, method.error().message()));
        auto event = rust_syntax::parse_struct(record.event_declaration);
        if (!event) return base::fail(fmt::format("trait injection {}: {}", record.event, event.error().message()));
        // The duplicate checks below use the record's names while the parsed items are what gets
        // inserted, so the two must agree.
        if (method->name != record.name || event->name != record.event)
            return base::fail("trait injection declaration does not match its name");
        // insert also remembers the name, so this catches a clash with an existing method as well
        // as two records of the same name.
        if (!known_methods.insert(record.name).second)
            return base::fail(fmt::format("duplicate generated trait method {}", record.name));
        if (!known_items.insert(record.event).second)
            return base::fail(fmt::format("duplicate generated event {}", record.event));
        methods.push_back(std::move(*method));
        structs.push_back(std::move(*event));
    }
    // Appended only once every record passed, so a failure changes nothing.
    for (auto& m : methods) hooks->items.push_back(std::move(m));
    // Has to follow the loop over methods: growing file->items may move the item that hooks points
    // to.
    for (auto& s : structs) file->items.push_back(std::move(s));
    return rust_syntax::render(rust_syntax::file_tokens(*file));
}

}  // namespace mod_api_gen
