/*
 * Reads Rust source text into tokens, types and items, and compares the result with expected text
 * or expected error messages. Most tests run a table of cases: the source is parsed, rendered back
 * with normalised spacing and compared, and bad input must fail with its exact message, line and
 * column. Several tests parse the rendering again, which shows that printing loses nothing the
 * parser needs. Two small visitors record what the mutable walk over a type reaches, and in which
 * order. The item tests also check byte ranges into the source and the items found inside function
 * bodies.
 */
#include <gtest/gtest.h>

#include "rust_syntax/rust_syntax.hpp"

namespace {

using namespace rust_syntax;

// Folds success and failure into one string, so that good and bad input can be checked by the same
// kind of table. The prefix keeps an error from passing for rendered tokens.
std::string rendered(std::string_view source) {
    auto tokens = lex(source);
    if (!tokens) return "error: " + tokens.error().message();
    return render(*tokens);
}

TEST(RustTokens, CommentsGoDocCommentsBecomeAttributesLiteralsStayAsWritten) {
    struct Case {
        std::string_view source;
        std::string_view tokens;
    };
    const Case cases[] = {
        {"a // gone\n/* gone /* nested */ too */ b", "a b"},
        {"/// Told \"this\".\nfn f() {}", "# [ doc = \" Told \\\"this\\\".\" ] fn f () {}"},
        {"//! inner\n//// plain\n/**/ /*** plain */", "# ! [ doc = \" inner\" ]"},
        {"/** two\nlines */ x", "# [ doc = \" two\\nlines \" ] x"},
        {"'a' 'a '\\'' b'x' 'static", "'a' 'a '\\'' b'x' 'static"},
        {R"(r#"raw "quoted""# br"b" c"c" "line\nbreak" r#type)", R"(r#"raw "quoted""# br"b" c"c" "line\nbreak" r#type)"},
        {"1..2 1.0e-3f64 0xFFu8 x.0 1.max(2)", "1 .. 2 1.0e-3f64 0xFFu8 x . 0 1 . max ( 2 )"},
        {"a>>=b && c::d -> e", "a >>= b && c :: d -> e"},
        {"ßa_b über", "ßa_b über"},
    };
    for (const auto& c : cases) EXPECT_EQ(rendered(c.source), c.tokens) << c.source;
}

TEST(RustTokens, BadInputIsPlaced) {
    struct Case {
        std::string_view source;
        std::string_view error;
    };
    // Lines and columns count from 1. An unclosed or unterminated construct is placed where it
    // opens, not where the input ends: "{ (" names column 3, the innermost delimiter still open. A
    // wrong closing delimiter is placed at itself.
    const Case cases[] = {
        {"fn f() {\n  (]", "unexpected closing delimiter `]` at line 2 column 4"},
        {"a\n  /* open", "unterminated block comment at line 2 column 3"},
        {"{ (", "unclosed delimiter at line 1 column 3"},
        {"\"text", "unterminated double quote string at line 1 column 1"},
        {"x €", "unknown start of token `€` at line 1 column 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(rendered(c.source), "error: " + std::string(c.error)) << c.source;
}

TEST(RustTypes, EveryFormReadsAndPrintsBack) {
    struct Case {
        std::string_view source;
        std::string_view printed;
    };
    // Printing normalises more than spaces. The trailing comma of (A, B,) is dropped, but that of
    // (A,) is kept, because without it the one-element tuple would read back as the parenthesised
    // type (A). The >> that closes two generic lists is split into two tokens, and && before a
    // type becomes two references.
    const Case cases[] = {
        {"&mut Vec<&Block>", "& mut Vec < & Block >"},
        {"Vec<Vec<u8>>", "Vec < Vec < u8 > >"},
        {"&&'a mut [u8; 4]", "& & 'a mut [ u8 ; 4 ]"},
        {"(A, B,)", "( A , B )"},
        {"(A,)", "( A , )"},
        {"(A)", "( A )"},
        {"()", "()"},
        {"<T as Iterator>::Item", "< T as Iterator > :: Item"},
        {"<Vec<T>>::IntoIter", "< Vec < T > > :: IntoIter"},
        {"::std::primitive::u8", ":: std :: primitive :: u8"},
        {"Box<dyn Fn(&u8) -> bool + Send + '_>", "Box < dyn Fn ( & u8 ) -> bool + Send + '_ >"},
        {"impl Iterator<Item = &'a str> + use<'a, T>", "impl Iterator < Item = & 'a str > + use < 'a , T >"},
        {"for<'a> unsafe extern \"C\" fn(x: &'a u8, ...) -> !", "for < 'a > unsafe extern \"C\" fn ( x : & 'a u8 , ... ) -> !"},
        {"*const *mut T", "* const * mut T"},
        {"Foo<3, -1, { N + 1 }, 'static, Item<'a>: Clone>", "Foo < 3 , - 1 , { N + 1 } , 'static , Item < 'a > : Clone >"},
        {"dyn ?Sized + for<'b> Tr<'b>", "dyn ? Sized + for < 'b > Tr < 'b >"},
        {"m!(a, b)", "m ! ( a , b )"},
        {"_", "_"},
    };
    for (const auto& c : cases) {
        auto type = parse_type(c.source);
        ASSERT_TRUE(type) << c.source << ": " << type.error().message();
        // Rendering is checked against the table first, so the second round below starts from text
        // known to be the expected one.
        EXPECT_EQ(render_type(*type), c.printed) << c.source;
        // What is printed reads back as the same type.
        auto again = parse_type(render_type(*type));
        ASSERT_TRUE(again) << c.printed;
        EXPECT_EQ(render_type(*again), c.printed);
    }
}

TEST(RustTypes, TextThatIsNotOneTypeIsRefused) {
    struct Case {
        std::string_view source;
        std::string_view error;
    };
    // Input that ends too early is placed one column past its last character: "Vec<u8" has six
    // characters and fails at column 7, and the empty text fails at column 1. Otherwise the
    // position is that of the first token that does not fit, such as the second type in "u8 u16".
    const Case cases[] = {
        {"u8 u16", "expected end of type, found `u16` at line 1 column 4"},
        {"Vec<u8", "expected `,` or `>`, found end of input at line 1 column 7"},
        {"", "expected a type, found end of input at line 1 column 1"},
        {"fn", "expected `(`, found end of input at line 1 column 3"},
        {"&'a", "expected a type, found end of input at line 1 column 4"},
        {"[u8; ]", "expected an array length, found `]` at line 1 column 6"},
    };
    for (const auto& c : cases) {
        auto type = parse_type(c.source);
        ASSERT_FALSE(type) << c.source;
        EXPECT_EQ(type.error().message(), c.error) << c.source;
    }
}

// Records every lifetime reached, in order, and renames `'_`.
struct Seen : VisitMut {
    // Names are held without their apostrophe, as the parser stores them.
    std::vector<std::string> names;
    void visit_lifetime(Lifetime& l) override {
        // The name is recorded before the renaming below, so the list shows what was read and not
        // what was written back.
        names.push_back(l.name);
        if (l.name == "_") l.name = "x";
    }
};

TEST(RustTypes, TheWalkReachesLifetimesEverywhereInSourceOrder) {
    // The lifetimes spell out a keyboard row, so a skipped or swapped one shows at once in the
    // list. They sit in a qualified path, a for binder, function arguments and results, a bound, a
    // block used as an array length and a use<> list.
    auto type = parse_type(
        "(<&'q T as Tr<'w>>::A<F: for<'e> Fn(&'r u8) -> &'t u8 + 'y, [u8; { let x: &'u u8 = &0; 1 }]>, "
        "impl X + use<'i>, m!('o))");
    ASSERT_TRUE(type) << type.error().message();
    Seen seen;
    seen.visit_type(*type);
    // The macro's tokens are not walked; an expression's are.
    EXPECT_EQ(seen.names, (std::vector<std::string>{"q", "w", "e", "r", "t", "y", "u", "i"}));

    auto copy = parse_type("fn(&'_ u8) -> Box<dyn A + '_>");
    ASSERT_TRUE(copy);
    // Taken before the walk changes the type, so the last check can tell whether the two share any
    // nodes.
    const Type original = *copy;
    Seen renaming;
    renaming.visit_type(*copy);
    EXPECT_EQ(render_type(*copy), "fn ( & 'x u8 ) -> Box < dyn A + 'x >");
    // A copy is deep: the original keeps its lifetimes.
    EXPECT_EQ(render_type(original), "fn ( & '_ u8 ) -> Box < dyn A + '_ >");
}

// Records every reference type reached, as written.
struct References : VisitMut {
    std::vector<std::string> seen;
    // Recording comes before the walk goes down, so an outer reference is listed ahead of those
    // inside it. The call to walk_type is what continues into nested types; without it the visit
    // would stop at the first type, here the array.
    void visit_type(Type& t) override {
        if (t.kind == TypeKind::reference) seen.push_back(render_type(t));
        walk_type(*this, t);
    }
};

TEST(RustTypes, TheWalkReachesTheTypesWrittenInsideExpressions) {
    // All of this is the length expression of one array type. It places types in let patterns,
    // closures, turbofish arguments, casts, qualified paths and a nested function with a where
    // clause.
    const std::string_view source =
        "[u8; { #[doc = \"d\"] let (a, b): (&A, &'x B) = (&c, &d); let f = move |p: &P, q| -> &R { &*p }; "
        "g::<&G>(x as &X, <&Q as T>::N, v.m::<&M>() | &n); "
        "fn h(&self, y: &Y) -> &H where &'w W: Tr<&T> {} S { s: &e, t: m!(&Z) }; 0 }]";
    auto type = parse_type(source);
    ASSERT_TRUE(type) << type.error().message();
    // Rendered before the walk, which is handed a mutable type, so that the comparison at the end
    // would show any change.
    const std::string before = render_type(*type);
    References refs;
    refs.visit_type(*type);
    // Borrow expressions such as &c, &*p and &n look alike but are not types, so they are absent.
    // So is &Z, which is only a macro's token. The receiver &self does count, as a reference to
    // Self.
    EXPECT_EQ(refs.seen, (std::vector<std::string>{"& A", "& 'x B", "& P", "& R", "& G", "& X", "& Q", "& M",
                                                   "& Self", "& Y", "& H", "& 'w W", "& T"}));
    // Read and printed again, the expression keeps every token in its place.
    EXPECT_EQ(render_type(*type), before);
}

TEST(RustItems, AFileReadsItsItemsWithTheirRangesAndRendersOnOneLine) {
    // The text opens with a byte order mark, a #! line and an inner attribute, none of which is an
    // item. They shift the byte offsets of all that follows.
    const std::string source =
        "\xEF\xBB\xBF#!/usr/bin/env run\n"
        "#![allow(dead_code)]\n"
        "use std::fmt; // a comment\n"
        "/// The hooks.\n"
        "pub trait Hooks: Send {\n"
        "    const N: u8 = 1;\n"
        "    type T;\n"
        "    fn tick(&self, _: &mut TickEvent<'_>) -> Flow { Flow::Continue }\n"
        "    fn later(&mut self);\n"
        "}\n"
        "pub(crate) struct Tick<'a> where 'a: 'a { pub ticks: &'a mut Vec<u8>, n: u32 }\n"
        "struct Unit;\n"
        "struct Pair(pub u8, f32);\n"
        "enum E { A, B }\n"
        "mod inner { pub trait Hooks {} fn helper() {} }\n"
        "impl<T> Tick<'_> { pub const fn f() -> u8 { 0 } }\n"
        "macro_rules! m { () => {} }\n"
        "m!(x);\n"
        "extern \"C\" { fn c(); }\n"
        "unsafe impl Send for Unit {}\n"
        "static mut S: u8 = 0;\n";
    auto file = parse_file(source);
    ASSERT_TRUE(file) << file.error().message();
    std::vector<std::pair<ItemKind, std::string>> kinds;
    for (const auto& item : file->items) kinds.emplace_back(item.kind, item.name);
    using enum ItemKind;
    // Items come in source order. A use, a macro call and an extern block are listed as other
    // without a name, whereas an enum, a static and a macro_rules definition are other with one.
    // An impl has no name either, whatever type it is for.
    const std::vector<std::pair<ItemKind, std::string>> expected = {
        {other, ""},       {trait, "Hooks"},    {structure, "Tick"}, {structure, "Unit"}, {structure, "Pair"},
        {other, "E"},      {module, "inner"},   {impl, ""},          {other, "m"},        {other, ""},
        {other, ""},       {impl, ""},          {other, "S"}};
    EXPECT_EQ(kinds, expected);

    // The offsets index the source as passed in, with the byte order mark and the #! line counted,
    // so they can be used on the string directly.
    const Item& hooks = file->items[1];
    // The range starts at its doc comment and ends at its closing brace.
    EXPECT_EQ(source.substr(hooks.begin, hooks.end - hooks.begin).substr(0, 14), "/// The hooks.");
    EXPECT_TRUE(source.substr(0, hooks.end).ends_with("fn later(&mut self);\n}"));
    // The constant and the associated type count as items of the trait too, which puts tick at
    // index 2.
    ASSERT_EQ(hooks.items.size(), 4u);
    EXPECT_EQ(hooks.items[2].kind, function);
    EXPECT_EQ(hooks.items[2].name, "tick");
    EXPECT_EQ(hooks.items[0].kind, other);

    std::vector<const Item*> functions;
    // The collected pointers refer into file->items, so file has to outlive them and its items
    // must not be moved.
    collect_functions(file->items, functions);
    std::vector<std::string> names;
    for (const auto* f : functions) names.push_back(f->name);
    // The search goes into traits, modules, impls and the extern block, which is where c comes
    // from even though that block is listed as other. A method without a body, such as later, is
    // included.
    EXPECT_EQ(names, (std::vector<std::string>{"tick", "later", "helper", "f", "c"}));

    const std::string text = render(file_tokens(*file));
    // A line break in the output would mean that a comment or the source's layout had survived.
    // The doc comment does survive, but as an attribute with its text in a string.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find("comment"), std::string::npos);
    EXPECT_TRUE(text.starts_with("# ! [ allow ( dead_code ) ] use std :: fmt ; # [ doc = \" The hooks.\" ] pub trait Hooks"))
        << text;
    // The rendering reads back as the same items.
    auto again = parse_file(text);
    ASSERT_TRUE(again) << again.error().message();
    // Comparing renderings rather than items leaves the ranges out, which differ because the two
    // texts are laid out differently.
    EXPECT_EQ(render(file_tokens(*again)), text);
}

TEST(RustItems, AFunctionsBodyGivesTheItemsDeclaredInItAtAnyDepth) {
    // The lures are placed among the real items: fn in pointer types, const in *const, a binding
    // that calls default, and functions written inside a macro call and a macro definition. The
    // real ones hide in an if block, a closure, a let initialiser and an unsafe block.
    const std::string source =
        "fn outer(f: fn(u8) -> u8, p: *const u8) {\n"
        "    let g: unsafe extern \"C\" fn() = h;\n"
        "    #[inline] fn first() { fn deeper() {} }\n"
        "    if ready() { let c = || { mod m { pub fn in_mod() {} } }; }\n"
        "    let q: *const u8 = { impl S { fn method(&self) {} } p };\n"
        "    #[allow(unused)] let x = x.default();\n"
        "    unsafe { trait T { fn provided() {} } }\n"
        "    quote! { fn in_macro() {} }\n"
        "    macro_rules! m2 { () => { fn in_rules() {} } }\n"
        "    struct Local { a: u8 }\n"
        "    const fn last() -> u8 { 0 }\n"
        "}\n";
    auto file = parse_file(source);
    ASSERT_TRUE(file) << file.error().message();
    ASSERT_EQ(file->items.size(), 1u);
    const Item& outer = file->items[0];
    // The file's own items are as before: a body stays tokens.
    EXPECT_TRUE(outer.items.empty());

    const auto found = body_items(outer);
    std::vector<std::pair<ItemKind, std::string>> kinds;
    for (const auto& item : found) kinds.emplace_back(item.kind, item.name);
    using enum ItemKind;
    // Only the outermost finds are listed: in_mod, method and provided belong to the items that
    // hold them, and deeper belongs to the body of first. The local struct is not listed, nor is
    // anything from quote! or macro_rules!.
    const std::vector<std::pair<ItemKind, std::string>> expected = {
        {function, "first"}, {module, "m"}, {impl, ""}, {trait, "T"}, {function, "last"}};
    EXPECT_EQ(kinds, expected);
    // Stops the test before the indexing below if an item is missing.
    ASSERT_EQ(found.size(), expected.size());
    // Its range holds its attributes, and it renders as the same text read alone would.
    EXPECT_EQ(source.substr(found[0].begin, found[0].end - found[0].begin), "#[inline] fn first() { fn deeper() {} }");
    const auto alone = parse_function("#[inline] fn first() { fn deeper() {} }");
    ASSERT_TRUE(alone);
    // Tokens are compared, not ranges, since the same function begins at a different offset when
    // it is parsed alone.
    EXPECT_EQ(render(item_tokens(found[0])), render(item_tokens(*alone)));
    // A body found is read again for its own items; the others hold theirs.
    const auto deeper = body_items(found[0]);
    ASSERT_EQ(deeper.size(), 1u);
    EXPECT_EQ(deeper[0].name, "deeper");
    ASSERT_EQ(found[1].items.size(), 1u);
    EXPECT_EQ(found[1].items[0].name, "in_mod");
    ASSERT_EQ(found[2].items.size(), 1u);
    EXPECT_EQ(found[2].items[0].name, "method");

    // A declaration that ends in a semicolon has no body to read, which gives an empty list and
    // not an error.
    EXPECT_TRUE(body_items(*parse_trait_method("fn later(&self);")).empty());
}

TEST(RustItems, OneMethodOrOneStructExactly) {
    // Attributes, a default body, a typed self and patterns as parameters are accepted for a
    // method, and so is a struct with no fields.
    EXPECT_TRUE(parse_trait_method("#[doc = \"x\"] fn on_tick(&self, _: &mut TickEvent<'_, '_>) -> Flow { Flow::Continue }"));
    EXPECT_TRUE(parse_trait_method("fn f(self: Box<Self>, (a, b): (u8, u8), mut c: u8);"));
    EXPECT_TRUE(parse_struct("#[non_exhaustive] pub struct E<'a, 'b> { pub x: &'a mut Vec<&'b u8>, pub y: f32 }"));
    EXPECT_TRUE(parse_struct("pub struct Empty {}"));
    struct Case {
        bool method;
        std::string_view source;
        std::string_view error;
    };
    // The flag picks the parser: true for parse_trait_method, false for parse_struct. A second
    // item after a complete one is refused at its first token, so the "fn b" case fails at column
    // 14. The misplaced &self is noticed only at the closing parenthesis in column 18, one token
    // after it.
    const Case cases[] = {
        {true, "fn a(&self); fn b(&self);", "expected end of input after the item, found `fn` at line 1 column 14"},
        {true, "struct S;", "expected a trait method, found `struct` at line 1 column 1"},
        {true, "", "expected a trait method, found end of input at line 1 column 1"},
        {true, "fn a(&self) -> ;", "expected a type, found `;` at line 1 column 16"},
        {true, "fn a(x: u8, &self);", "expected a parameter (`self` comes first), found `)` at line 1 column 18"},
        {true, "fn fn(&self);", "expected an identifier, found `fn` at line 1 column 4"},
        {false, "pub struct E { x: }", "expected a type, found `}` at line 1 column 19"},
        {false, "struct A; struct B;", "expected end of input after the item, found `struct` at line 1 column 11"},
        {false, "fn f() {}", "expected a struct, found `fn` at line 1 column 1"},
    };
    for (const auto& c : cases) {
        auto item = c.method ? parse_trait_method(c.source) : parse_struct(c.source);
        ASSERT_FALSE(item) << c.source;
        EXPECT_EQ(item.error().message(), c.error) << c.source;
    }
}

TEST(RustItems, IdentifiersAreOneTokenAndNoKeyword) {
    // A raw prefix turns a keyword such as fn into an ordinary name. The names of primitive types
    // are not keywords, so r#u8 passes as well.
    for (const auto* yes : {"on_tick", "_x", "r#fn", "r#u8", "ßa_b", "über", "Hooks"}) EXPECT_TRUE(is_identifier(yes)) << yes;
    // Rust does not allow self and crate as raw identifiers, so the prefix does not rescue them. A
    // lone underscore is a pattern, not a name, and text that gives two or more tokens, none, or a
    // lexing error is refused too.
    for (const auto* no : {"fn", "self", "Self", "_", "r#self", "r#crate", "1a", "a-b", "a b", "", "€"})
        EXPECT_FALSE(is_identifier(no)) << no;
}

}  // namespace
