/*
 * Checks the generator that turns trait injections into hooks for mods: an event struct, a method
 * on the Hooks trait, and a dispatch function that fills the event, calls the mod and hands back
 * its answer. event_field_type decides how a binding is held in the event; the struct and the
 * dispatch function must agree on it, or the generated Rust does not compile. injection_record
 * makes the declarations, injections_json writes them as text, and apply_trait_injections adds
 * them to a module's source. Expected sources go through tokens first, so their spacing does not
 * matter. The last test compiles and runs the result with rustc.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "support/scoped.hpp"
#include "rust_syntax/rust_syntax.hpp"
#include "torvane-mod-api-gen/torvane-mod-api-gen.hpp"

namespace {

using namespace mod_api_gen;

// A text that does not parse is recorded as a failure and gives an empty Type, so the remaining
// cases of a table still run.
rust_syntax::Type type_of(std::string_view text) {
    auto t = rust_syntax::parse_type(text);
    EXPECT_TRUE(t) << text << ": " << (t ? "" : t.error().message());
    return t ? *t : rust_syntax::Type{};
}

// Source written naturally, as the generator's single-spaced tokens.
std::string tokens(std::string_view source) {
    // Lexing and rendering again brings expected text to the generator's spacing. Tokens stay as
    // written, though: "> >" remains two tokens and does not turn into ">>".
    auto t = rust_syntax::lex(source);
    EXPECT_TRUE(t) << source;
    return t ? rust_syntax::render(*t) : std::string();
}

// The type is given as Rust source, so the cases read like the parameter list they stand for.
Binding binding(std::string name, std::string_view ty) { return Binding{std::move(name), type_of(ty)}; }

// A reference without a named lifetime gets 'a, or 'b when it lies inside a `&mut`. Rust's `&mut`
// is invariant in what it points to, so `&'a mut Vec<&'a Block>` would tie the exclusive borrow to
// the full life of the blocks. Lifetimes that already have a name are kept.
TEST(EventFieldTypes, ReferencesGetNamedLifetimesAndMutablePrimitivesAreHeldByValue) {
    struct Case {
        std::string_view binding;
        std::string_view field;
        // True when the field holds the plain value: the dispatch function then copies it in and
        // writes it back after the call.
        bool by_value;
        // Set when the namer itself gave out 'a. In `&'x mut Foo<'_>` the outer lifetime has a
        // name already, so only 'b is used.
        bool uses_a;
        bool uses_b;
    };
    // By value needs exactly `&mut` and a bare primitive name. `::u8`, `r#u8`, `(u8)` and
    // `std::primitive::u8` stay references, and so does str, which has no size of its own. In
    // `(&mut Vec<&u8>, &u8)` the last reference gets 'a again, because it lies outside the `&mut`.
    // The contents of macro calls and of bracketed attributes are left alone, even where they look
    // like types.
    const Case cases[] = {
        {"&mut f32", "f32", true, false, false},
        {"&'x mut u8", "u8", true, false, false},
        {"&mut bool", "bool", true, false, false},
        {"&mut char", "char", true, false, false},
        {"&mut usize", "usize", true, false, false},
        {"&f32", "&'a f32", false, true, false},
        {"&bool", "&'a bool", false, true, false},
        {"&mut String", "&'a mut String", false, true, false},
        {"&mut Vec<&Block>", "&'a mut Vec<&'b Block>", false, true, true},
        {"&mut &mut u8", "&'a mut &'b mut u8", false, true, true},
        {"&'x mut Foo<'_>", "&'x mut Foo<'b>", false, false, true},
        {"(&mut A, &B)", "(&'a mut A, &'a B)", false, true, false},
        {"Box<dyn Fn(&u8) + '_>", "Box<dyn Fn(&'a u8) + 'a>", false, true, false},
        {"&mut std::primitive::u8", "&'a mut std::primitive::u8", false, true, false},
        {"&mut ::u8", "&'a mut ::u8", false, true, false},
        {"&mut r#u8", "&'a mut r#u8", false, true, false},
        {"&mut str", "&'a mut str", false, true, false},
        {"&mut Option<u8>", "&'a mut Option<u8>", false, true, false},
        {"&mut [u8; 4]", "&'a mut [u8; 4]", false, true, false},
        {"&mut (u8)", "&'a mut (u8)", false, true, false},
        {"&'_ mut T", "&'a mut T", false, true, false},
        {"&mut (fn(&u8), &'static u8, &'a u8)", "&'a mut (fn(&'b u8), &'static u8, &'a u8)", false, true, true},
        {"(&mut Vec<&u8>, &u8)", "(&'a mut Vec<&'b u8>, &'a u8)", false, true, true},
        {"Cow<'static, str>", "Cow<'static, str>", false, false, false},
        {"Ref", "Ref", false, false, false},
        {"u32", "u32", false, false, false},
        // Types written inside expressions are named too; borrows there are not types.
        {"[u8; { let x: &u8 = &0; 4 }]", "[u8; { let x: &'a u8 = &0; 4 }]", false, true, false},
        {"[u8; size_of::<&u8>()]", "[u8; size_of::<&'a u8>()]", false, true, false},
        {"&mut [u8; { let x: &u8 = &0; 4 }]", "&'a mut [u8; { let x: &'b u8 = &0; 4 }]", false, true, true},
        {"[u8; { let f = |v: &u8, w| -> &u8 { v }; let g = &x as &dyn Any; 4 }]",
         "[u8; { let f = |v: &'a u8, w| -> &'a u8 { v }; let g = &x as &'a dyn Any; 4 }]", false, true, false},
        {"[u8; match &x { &Some(ref v) => f(&v, |w| &w) || &a == &b, _ => S { s: &c }.n }]",
         "[u8; match &x { &Some(ref v) => f(&v, |w| &w) || &a == &b, _ => S { s: &c }.n }]", false, false, false},
        {"[u8; { fn f(x: &u8) -> &u8 { x } struct S(&'static u8, &u8); const C: &str = \"\"; 4 }]",
         "[u8; { fn f(x: &'a u8) -> &'a u8 { x } struct S(&'static u8, &'a u8); const C: &'a str = \"\"; 4 }]",
         false, true, false},
        {"[u8; { #[a = size_of::<&u8>()] #[b(&'_ u8)] let x = m!(&'_ u8); 4 }]",
         "[u8; { #[a = size_of::<&'a u8>()] #[b(&'_ u8)] let x = m!(&'_ u8); 4 }]", false, true, false},
        {"Foo<{ <&u8 as Tr>::N }>", "Foo<{ <&'a u8 as Tr>::N }>", false, true, false},
        // The type ends inside `>>=`: its `=` stays.
        {"[u8; { let v: Vec<Vec<&u8>>= w; 4 }]", "[u8; { let v: Vec<Vec<&'a u8> > = w; 4 }]", false, true, false},
    };
    for (const auto& c : cases) {
        const rust_syntax::Type original = type_of(c.binding);
        // Rendered before the call, so that the last check of the loop can show that the binding's
        // own type was not changed.
        const std::string before = rust_syntax::render_type(original);
        // A new namer for each case, because its uses_a and uses_b stay set once they are raised.
        LifetimeNamer namer;
        const FieldType field = event_field_type(namer, original);
        EXPECT_EQ(rust_syntax::render_type(field.type), tokens(c.field)) << c.binding;
        EXPECT_EQ(field.by_value, c.by_value) << c.binding;
        EXPECT_EQ(namer.uses_a, c.uses_a) << c.binding;
        EXPECT_EQ(namer.uses_b, c.uses_b) << c.binding;
        // One namer serves a whole list of bindings, so a flag left up by one type would give the
        // next one 'b where it needs 'a.
        EXPECT_FALSE(namer.in_mut) << c.binding;
        EXPECT_EQ(rust_syntax::render_type(original), before) << "the binding itself changed: " << c.binding;
    }
}

TEST(EventFieldTypes, TheReturnedBindingStaysAReferenceAndFlagsAccumulate) {
    // a and v have the same type, and v is the binding that the hook returns. Only a may become a
    // plain i64.
    const auto injection = TraitInjection::make(
        "on_x", {binding("a", "&mut i64"), binding("v", "&mut i64"), binding("b", "&'x mut Foo<'_>")},
        ReturnKind::of_binding("v"));
    LifetimeNamer namer;
    std::vector<rust_syntax::Type> types;
    std::vector<bool> by_value;
    // types and by_value are filled side by side, one entry for each binding in order.
    event_field_types(injection, namer, types, by_value);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(rust_syntax::render_type(types[0]), "i64");
    // The returned binding keeps its reference, although as `&mut i64` it would otherwise be held
    // by value.
    EXPECT_EQ(rust_syntax::render_type(types[1]), tokens("&'a mut i64"));
    EXPECT_EQ(rust_syntax::render_type(types[2]), tokens("&'x mut Foo<'b>"));
    EXPECT_EQ(by_value, (std::vector<bool>{true, false, false}));
    // 'a comes from v and 'b from `Foo<'_>`; the binding held by value needs neither.
    EXPECT_TRUE(namer.uses_a && namer.uses_b);

    LifetimeNamer empty;
    std::vector<rust_syntax::Type> none;
    std::vector<bool> no_flags;
    // Without bindings nothing is appended and the namer stays untouched, so the event struct
    // takes no lifetimes.
    event_field_types(TraitInjection::make("t", {}, ReturnKind::unit()), empty, none, no_flags);
    EXPECT_TRUE(none.empty() && no_flags.empty());
    EXPECT_FALSE(empty.uses_a || empty.uses_b || empty.in_mut);
}

// The name is split at underscores, empty pieces drop out, each piece gets a capital first letter
// and "Event" goes on the end. So "a__b" gives "ABEvent" and "__tick__" gives the same as "tick",
// which means that two methods can share an event name. Capitals follow Unicode: ß becomes SS.
TEST(EventName, PiecesBetweenUnderscoresAreCapitalised) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"on_block_break", "OnBlockBreakEvent"}, {"tick", "TickEvent"},     {"__tick__", "TickEvent"},
        {"a__b", "ABEvent"},                     {"ßa_b", "SSaBEvent"},     {"inject_my_mod_on_tick", "InjectMyModOnTickEvent"},
        {"x2_y", "X2YEvent"},
    };
    for (const auto& [method, event] : cases) EXPECT_EQ(event_name(method), event) << method;
}

// The number passed in is the mod's place in mods(). If no mod is there, the function returns at
// once with the answer that changes nothing: nothing at all, Continue, or the value it was given.
TEST(DispatchFunction, EachReturnKindPacksCallsWritesBackAndAnswers) {
    const auto unit = TraitInjection::make("inject_m_tick", {}, ReturnKind::unit());
    // With no fields the event is still built, because the hook's method takes one whatever the
    // injection.
    EXPECT_EQ(dispatch_function(unit, 0), tokens(
        "fn torvane_trait_dispatch() { let Some(owner) = crate::mod_api::mods().get(0usize) else { return; }; "
        "let mut event = crate::mod_api::InjectMTickEvent {}; let _flow = owner.inject_m_tick(&mut event); }"));

    // One binding of each sort: count is a primitive and is copied, name is a String and is lent
    // to the event as a reference.
    const auto flow = TraitInjection::make(
        "inject_m_on_break", {binding("count", "&mut i32"), binding("name", "&mut String")}, ReturnKind::flow());
    // count is written back before the flow is looked at, so a mod that cancels still has its
    // change kept. name needs no such step, as the mod changes the caller's own String through the
    // reference.
    EXPECT_EQ(dispatch_function(flow, 3), tokens(
        "fn torvane_trait_dispatch(count: &mut i32, name: &mut String) -> core::ops::ControlFlow<()> { "
        "let Some(owner) = crate::mod_api::mods().get(3usize) else { return core::ops::ControlFlow::Continue(()); }; "
        "let mut event = crate::mod_api::InjectMOnBreakEvent { count: *count, name }; "
        "let _flow = owner.inject_m_on_break(&mut event); *count = event.count; "
        "if _flow == crate::mod_api::Flow::Cancel { return core::ops::ControlFlow::Break(()); } "
        "core::ops::ControlFlow::Continue(()) }"));

    // value is both a parameter and the returned binding. It arrives as a plain f32, so it is
    // moved into the event and there is nothing to write it back to.
    const auto value = TraitInjection::make(
        "inject_m_speed", {binding("factor", "&mut f32"), binding("value", "f32")}, ReturnKind::of_binding("value"));
    // The answer is event.value, read after the call, so the mod changes the result by assigning
    // to that field. factor is written back like any other copied primitive.
    EXPECT_EQ(dispatch_function(value, 1), tokens(
        "fn torvane_trait_dispatch(factor: &mut f32, value: f32) -> f32 { "
        "let Some(owner) = crate::mod_api::mods().get(1usize) else { return value; }; "
        "let mut event = crate::mod_api::InjectMSpeedEvent { factor: *factor, value }; "
        "let _flow = owner.inject_m_speed(&mut event); *factor = event.factor; event.value }"));
}

TEST(InjectionRecord, DeclaresTheHookAndItsEventStruct) {
    // The doc attribute on the event struct links to the hook's method; the braces mark where the
    // method's name goes.
    const std::string doc = "#[doc = \" What [`Hooks::{}`] is told. Fields may be added: the struct is `#[non_exhaustive]`.\"]";
    auto with_method = [&](std::string_view method) {
        std::string d = doc;
        // Replaces the first pair of braces, and the text holds just the one.
        d.replace(d.find("{}"), 2, method);
        return d;
    };
    // A hook that answers with a flow gets a body of Flow::Continue, so a mod that does not
    // implement it cancels nothing. For the other return kinds the body is empty.
    const auto bare = injection_record(TraitInjection::make("inject_m_tick", {}, ReturnKind::flow()));
    EXPECT_EQ(bare.name, "inject_m_tick");
    EXPECT_EQ(bare.event, "InjectMTickEvent");
    EXPECT_EQ(bare.declaration, tokens("fn inject_m_tick(&self, _: &mut InjectMTickEvent) -> Flow { Flow::Continue }"));
    EXPECT_EQ(bare.event_declaration,
              tokens(with_method("inject_m_tick") + " #[non_exhaustive] pub struct InjectMTickEvent {}"));

    // n is the returned binding, so it stays `&'a mut u8` where another `&mut u8` would become a
    // plain u8.
    const auto both = injection_record(TraitInjection::make(
        "inject_m_place", {binding("blocks", "&mut Vec<&Block>"), binding("n", "&mut u8")},
        ReturnKind::of_binding("n")));
    // The event takes two lifetimes, so the method must name it with two placeholders. The count
    // follows from the flags that the namer set while making the fields.
    EXPECT_EQ(both.declaration, tokens("fn inject_m_place(&self, _: &mut InjectMPlaceEvent<'_, '_>) {}"));
    EXPECT_EQ(both.event_declaration,
              tokens(with_method("inject_m_place") +
                     " #[non_exhaustive] pub struct InjectMPlaceEvent<'a, 'b> "
                     "{ pub blocks: &'a mut Vec<&'b Block>, pub n: &'a mut u8 }"));

    // A shared reference to a primitive stays a reference; only the `&mut i32` is held by value.
    // That leaves 'a as the one lifetime, both on the struct and in the method.
    const auto shared = injection_record(
        TraitInjection::make("inject_m_see", {binding("x", "&f32"), binding("y", "&mut i32")}, ReturnKind::unit()));
    EXPECT_EQ(shared.declaration, tokens("fn inject_m_see(&self, _: &mut InjectMSeeEvent<'_>) {}"));
    EXPECT_EQ(shared.event_declaration,
              tokens(with_method("inject_m_see") +
                     " #[non_exhaustive] pub struct InjectMSeeEvent<'a> { pub x: &'a f32, pub y: i32 }"));

    // Members in order, compact.
    EXPECT_EQ(injections_json({Injection{"n", "E", "d", "e\"v"}}),
              R"([{"name":"n","event":"E","declaration":"d","event_declaration":"e\"v"}])");
}

// Holds one item of each sort that the conflict checks must tell apart: a struct, an enum, an
// alias, a function and traits, with a constant and a type inside Hooks. The second Hooks, in a
// nested module, must not be touched. One plain comment and two doc comments show what survives
// the rewriting.
const std::string_view module_source =
    "//! The generated mod API.\n"
    "use super::Flow; // kept\n"
    "pub struct TickEvent { pub n: u32 }\n"
    "pub enum Mode { A }\n"
    "type Alias = u8;\n"
    "fn free() {}\n"
    "pub trait Other {}\n"
    "pub trait Hooks {\n"
    "    const LEVEL: u32 = 1;\n"
    "    type Item;\n"
    "    /// Every tick.\n"
    "    fn tick(&self, _: &mut TickEvent) {}\n"
    "}\n"
    "mod nested { pub trait Hooks { fn deep(&self); } }\n";

// For the cases that need a single record made straight from an injection.
std::string record_json(const TraitInjection& injection) { return injections_json({injection_record(injection)}); }

TEST(ApplyTraitInjections, AddsMethodsToHooksAndStructsAtTheEnd) {
    const auto first = injection_record(TraitInjection::make(
        "inject_a_on_break", {binding("pos", "&mut BlockPos"), binding("cancel", "&mut bool")}, ReturnKind::flow()));
    const auto second = injection_record(TraitInjection::make("inject_b_tick", {}, ReturnKind::unit()));
    // The records are handed over as JSON text, so this also checks that what injections_json
    // writes can be read back.
    auto out = apply_trait_injections(module_source, injections_json({first, second}));
    ASSERT_TRUE(out) << out.error().message();
    // The output is made of tokens joined by single spaces, so line breaks and plain comments are
    // lost. Doc comments survive as doc attributes.
    EXPECT_EQ(out->find('\n'), std::string::npos);
    EXPECT_EQ(out->find("kept"), std::string::npos);
    // New methods go after the ones already in the outer Hooks, and new structs after the module's
    // last item, both in the order of the list.
    const std::string expected = tokens(
        "#![doc = \" The generated mod API.\"] use super::Flow; pub struct TickEvent { pub n: u32 } "
        "pub enum Mode { A } type Alias = u8; fn free() {} pub trait Other {} pub trait Hooks { "
        "const LEVEL: u32 = 1; type Item; #[doc = \" Every tick.\"] fn tick(&self, _: &mut TickEvent) {} " +
        first.declaration + " " + second.declaration + " } mod nested { pub trait Hooks { fn deep(&self); } } " +
        first.event_declaration + " " + second.event_declaration);
    EXPECT_EQ(*out, expected);
    // The result reads back.
    EXPECT_TRUE(rust_syntax::parse_file(*out));

    // The array form of a record counts as the object form.
    const std::string array_form =
        "[" + json::to_string(std::vector<std::string>{second.name, second.event, second.declaration, second.event_declaration}) + "]";
    // In the array form the place decides the meaning: name, event, declaration, event
    // declaration. The strings above are listed in that order.
    auto same = apply_trait_injections(module_source, array_form);
    ASSERT_TRUE(same) << same.error().message();
    EXPECT_NE(same->find("inject_b_tick"), std::string::npos);
}

// This source has an unclosed brace and would be refused if it were parsed. With an empty list it
// comes back as it was, so a module without injections keeps its comments and layout.
TEST(ApplyTraitInjections, NothingToAddGivesTheSourceByteForByte) {
    // White space inside and around the empty list makes no difference.
    for (const auto* list : {"[]", "[]\n", " [ ] \r\n\t"}) {
        auto out = apply_trait_injections("not rust at all {", list);
        ASSERT_TRUE(out) << list;
        EXPECT_EQ(*out, "not rust at all {");
    }
}

TEST(ApplyTraitInjections, EveryConflictAndBadRecordIsRefused) {
    // A record that is good as it stands; the cases below spoil one member of it, or pair it with
    // a source that cannot take it.
    const auto tick = injection_record(TraitInjection::make("inject_a_tick", {}, ReturnKind::unit()));
    // Takes the record by value, so that a change made for one case does not reach the next.
    auto with = [](Injection i, auto change) {
        change(i);
        return injections_json({i});
    };
    const std::string good = injections_json({tick});
    struct Case {
        std::string source;
        std::string injections;
        std::string error;
    };
    // Positions count from one: in "[] x" the stray letter is in column 4, and a missing field is
    // reported at the closing brace, here column 43. A Hooks in a nested module or an enum of that
    // name does not count as the trait. The record's name must match the function it declares, and
    // its event the struct. The record for "tick" clashes by method and by event, and the error
    // names the method, so that check comes first.
    const std::vector<Case> cases = {
        {std::string(module_source), "[] x", "trait injections: trailing characters at line 1 column 4"},
        {std::string(module_source), R"([{"name":"a","event":"b","declaration":"c","event_declaration":"d","more":"e"}])",
         "trait injections: unknown field `more`, expected one of `name`, `event`, `declaration`, `event_declaration` at line 1 column 73"},
        {std::string(module_source), R"([{"name":"a","event":"b","declaration":"c"}])",
         "trait injections: missing field `event_declaration` at line 1 column 43"},
        {std::string(module_source), R"([["a","b","c"]])",
         "trait injections: invalid length 3, expected struct Injection with 4 elements at line 1 column 14"},
        {std::string(module_source), R"([["a","b","c","d","e"]])", "trait injections: trailing characters at line 1 column 19"},
        {std::string(module_source), R"({"name":"a"})", "trait injections: invalid type: map, expected a sequence at line 1 column 0"},
        {"fn broken(", good, "generated API: unclosed delimiter at line 1 column 10"},
        {"mod m { pub trait Hooks {} } enum Hooks {}", good, "generated API missing Hooks trait"},
        {std::string(module_source), with(tick, [](Injection& i) { i.declaration += " fn second(&self);"; }),
         "trait injection inject_a_tick: expected end of input after the item, found `fn` at line 1 column 61"},
        {std::string(module_source), with(tick, [](Injection& i) { i.event_declaration = "pub enum InjectATickEvent {}"; }),
         "trait injection InjectATickEvent: expected a struct, found `pub` at line 1 column 1"},
        {std::string(module_source), with(tick, [](Injection& i) { i.name = "inject_a_tock"; }),
         "trait injection declaration does not match its name"},
        {std::string(module_source), with(tick, [](Injection& i) { i.event = "Other"; }),
         "trait injection declaration does not match its name"},
        {std::string(module_source), injections_json({tick, injection_record(TraitInjection::make("inject_a_tick", {binding("x", "u8")}, ReturnKind::flow()))}),
         "duplicate generated trait method inject_a_tick"},
        {std::string(module_source), record_json(TraitInjection::make("tick", {}, ReturnKind::unit())),
         "duplicate generated trait method tick"},
    };
    for (const auto& c : cases) {
        auto out = apply_trait_injections(c.source, c.injections);
        ASSERT_FALSE(out) << c.injections;
        // The whole message is compared, so a change of wording or of a column in the parser shows
        // up here.
        EXPECT_EQ(out.error().message(), c.error) << c.injections;
    }

    // An event named like a struct or trait of the module, Hooks included, is refused;
    // like an enum, an alias or a function it is not, nor a method named like an
    // associated constant or type.
    auto named = [](std::string name, std::string event) {
        // The event name is set freely, and both declarations are rewritten to match it. Otherwise
        // the check that they agree would refuse the record before its name is compared with those
        // in the module.
        auto record = injection_record(TraitInjection::make(name, {}, ReturnKind::unit()));
        record.event = event;
        record.event_declaration = "pub struct " + event + " {}";
        record.declaration = "fn " + name + "(&self, _: &mut " + event + ") {}";
        return injections_json({record});
    };
    // "Hooks" is in the list because the trait that receives the methods counts as taken too.
    for (const auto* taken : {"TickEvent", "Other", "Hooks"}) {
        auto out = apply_trait_injections(module_source, named("inject_x", taken));
        ASSERT_FALSE(out) << taken;
        EXPECT_EQ(out.error().message(), std::string("duplicate generated event ") + taken);
    }
    // The first three pairs try the event's name against an enum, an alias and a function, the
    // last two the method's name against a constant and a type inside Hooks.
    for (const auto& [method, event] : {std::pair{"inject_x", "Mode"}, {"inject_y", "Alias"}, {"inject_z", "free"},
                                        {"LEVEL", "LevelEvent"}, {"Item", "ItemEvent"}})
        EXPECT_TRUE(apply_trait_injections(module_source, named(method, event))) << method << " " << event;
}

TEST(GeneratedCode, CompilesWithRustcAndDispatchesToTheMod) {
    // The hooks module with three injections, a mod implementing them (seen
    // as the trait object the client lists), and a dispatch function for each
    // return kind (one for a mod that is not there), compiled by the real
    // compiler and run.
    const auto tick = TraitInjection::make("inject_m_tick", {}, ReturnKind::unit());
    // Used for two dispatch functions: with place 0 it finds the mod, with place 3 it finds none
    // and must leave both arguments as they were.
    const auto on_break = TraitInjection::make(
        "inject_m_on_break", {binding("count", "&mut i32"), binding("name", "&mut String")}, ReturnKind::flow());
    const auto speed = TraitInjection::make(
        "inject_m_speed", {binding("factor", "&mut f32"), binding("value", "f32")}, ReturnKind::of_binding("value"));
    // The smallest module that the dispatch functions can run against: Flow with the comparison
    // they use, an empty Hooks to fill, and mods() with a single mod at place 0.
    auto hooks = apply_trait_injections(
        "#[derive(Debug, PartialEq, Eq, Clone, Copy)] pub enum Flow { Continue, Cancel } pub trait Hooks {} "
        "pub fn mods() -> &'static [&'static dyn Hooks] { &[&crate::TheMod] }",
        injections_json({injection_record(tick), injection_record(on_break), injection_record(speed)}));
    ASSERT_TRUE(hooks) << hooks.error().message();
    // Doubled braces stand for single ones in the Rust text; the single ones mark where generated
    // code goes in. The dispatch functions share one name, so each gets a module of its own.
    // on_break starts with 5 and "a" and must end with 6 and "a!" although the mod cancels. speed
    // gets factor 2.0 and value 3.0, so it must answer 6.0 and leave the factor at 0.5.
    const auto program = fmt::format(R"(#![allow(dead_code)]
pub mod mod_api {{ {hooks} }}
use std::sync::atomic::{{AtomicU32, Ordering}};
static TICKS: AtomicU32 = AtomicU32::new(0);
pub struct TheMod;
impl mod_api::Hooks for TheMod {{
    fn inject_m_tick(&self, _: &mut mod_api::InjectMTickEvent) {{ TICKS.fetch_add(1, Ordering::Relaxed); }}
    fn inject_m_on_break(&self, e: &mut mod_api::InjectMOnBreakEvent) -> mod_api::Flow {{
        e.count += 1;
        e.name.push('!');
        mod_api::Flow::Cancel
    }}
    fn inject_m_speed(&self, e: &mut mod_api::InjectMSpeedEvent) {{ e.value *= e.factor; e.factor = 0.5; }}
}}
mod tick {{ {tick} pub fn check() {{ torvane_trait_dispatch(); assert_eq!(crate::TICKS.load(crate::Ordering::Relaxed), 1); }} }}
mod on_break {{ {on_break} pub fn check() {{
    let (mut count, mut name) = (5, String::from("a"));
    assert_eq!(torvane_trait_dispatch(&mut count, &mut name), core::ops::ControlFlow::Break(()));
    assert_eq!((count, name.as_str()), (6, "a!"));
}} }}
mod missing {{ {missing} pub fn check() {{
    let (mut count, mut name) = (5, String::from("a"));
    assert_eq!(torvane_trait_dispatch(&mut count, &mut name), core::ops::ControlFlow::Continue(()));
    assert_eq!((count, name.as_str()), (5, "a"));
}} }}
mod speed {{ {speed} pub fn check() {{
    let mut factor = 2.0;
    assert_eq!(torvane_trait_dispatch(&mut factor, 3.0), 6.0);
    assert_eq!(factor, 0.5);
}} }}
fn main() {{ tick::check(); on_break::check(); missing::check(); speed::check(); println!("dispatched"); }}
)",
                                     fmt::arg("hooks", *hooks), fmt::arg("tick", dispatch_function(tick, 0)),
                                     fmt::arg("on_break", dispatch_function(on_break, 0)),
                                     fmt::arg("missing", dispatch_function(on_break, 3)),
                                     fmt::arg("speed", dispatch_function(speed, 0)));
    support::TempDir dir;
    platform::write_atomically(dir / "main.rs", program).value();
    platform::Command rustc;
    rustc.argv = {"/usr/bin/rustc", "--edition", "2024", "-o", (dir / "main").string(), (dir / "main.rs").string()};
    // rustc looks up the linker through PATH and puts its temporary files under TMPDIR, here the
    // test's own directory.
    rustc.environment = {{"PATH", "/usr/bin:/bin"}, {"TMPDIR", dir.path().string()}};
    // Captured so that a failed build can show the compiler's messages next to the program that
    // caused them.
    rustc.err = platform::Stdio::Pipe;
    auto built = platform::run(std::move(rustc));
    // Says only that rustc could be run; whether it accepted the program is checked on the next
    // line.
    ASSERT_TRUE(built);
    ASSERT_TRUE(built->status.success()) << built->err << "\n" << program;
    platform::Command run;
    run.argv = {(dir / "main").string()};
    run.out = platform::Stdio::Pipe;
    run.err = platform::Stdio::Pipe;
    auto ran = platform::run(std::move(run));
    ASSERT_TRUE(ran);
    // A failed assert_eq in the program panics, which gives an exit status other than zero and a
    // message on the error output.
    EXPECT_TRUE(ran->status.success()) << ran->err;
    // Printed after the four checks have returned, so this also shows that main reached its end.
    EXPECT_EQ(ran->out, "dispatched\n");
}

}  // namespace
