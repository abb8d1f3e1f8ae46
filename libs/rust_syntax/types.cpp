/*
 * Reads Rust types, paths and bounds from token trees into Type, Path and Bound values, turns
 * those values back into tokens, and walks them in place for a visitor. The parsing half is
 * recursive descent over a shared Cursor: parse_type_at chooses a form from the next token and
 * meets itself again through paths, generic arguments and bounds, and an error stops the parse and
 * goes back to the caller. The printing half is a set of push_ functions that mirror the parser,
 * so a field filled by one must be printed by the other. The walk_ functions visit the parts that
 * a visitor may change, mostly in source order. A new type form needs a case in all three.
 */
#include "rust_syntax/types.hpp"

#include <fmt/format.h>

#include "rust_syntax/cursor.hpp"

namespace rust_syntax {
namespace detail {

// When the cursor stands inside a group, `closing_` holds the delimiter that ended it, so the
// message names that character. A zero `closing_` means the text itself ran out.
std::string Cursor::fmt_end(std::string_view what) const {
    if (closing_) return fmt::format("expected {}, found `{}` at {}", what, closing_, position_text(source_, end_offset_));
    return fmt::format("expected {}, found end of input at {}", what, position_text(source_, end_offset_));
}

// The cursor for a group's contents. Its end offset is that of the closing delimiter, the last
// byte of the group: a group spanning bytes 4 to 10 gives 9. A group that was made rather than
// read has end 0, and the check keeps the subtraction from wrapping around.
Cursor inner_cursor(const Cursor& outer, const Token& group) {
    const char closing = group.delimiter == Delimiter::paren ? ')' : group.delimiter == Delimiter::bracket ? ']' : '}';
    return Cursor(group.inner, outer.source(), group.end > 0 ? group.end - 1 : 0, closing);
}

// A group is shown by its opening delimiter alone, so a message does not quote the whole contents.
std::string Cursor::fmt_found(std::string_view what, const Token& t) const {
    std::string shown;
    if (t.kind == TokenKind::group) {
        shown = t.delimiter == Delimiter::paren ? "(" : t.delimiter == Delimiter::bracket ? "[" : "{";
    } else {
        // eat_char can take part of a punctuation token, so the cursor's own punct() is shown here
        // and not the token's full text. After one `<` of `<<` has been eaten, the message shows
        // what is left.
        shown = t.kind == TokenKind::punct ? std::string(punct()) : t.text;
    }
    return fmt::format("expected {}, found `{}` at {}", what, shown, position_text(source_, t.begin));
}

namespace {

// Words that open another form of type or end a path are refused, so `dyn`, `fn` or `where` is not
// swallowed as a segment name. Other identifiers pass, `self`, `Self`, `super` and `crate` among
// them.
bool is_path_start_word(const Token& t) {
    return t.kind == TokenKind::ident && t.text != "_" && t.text != "dyn" && t.text != "impl" && t.text != "fn" &&
           t.text != "unsafe" && t.text != "extern" && t.text != "for" && t.text != "mut" && t.text != "const" &&
           t.text != "as" && t.text != "where";
}

base::Result<Lifetime> take_lifetime(Cursor& c) {
    if (!c.is_lifetime()) return c.expected("a lifetime");
    // The token keeps its quote while Lifetime holds the bare name: `'a` is stored as `a`.
    // Token::lifetime puts the quote back when printing.
    return Lifetime{c.take().text.substr(1)};
}

base::Result<std::vector<LifetimeParam>> for_binder(Cursor& c) {
    // After `for`.
    if (!c.eat_char('<')) return c.expected("`<`");
    std::vector<LifetimeParam> params;
    // Checking for `>` at the top of each round accepts both an empty `for<>` and a trailing comma
    // as in `for<'a,>`.
    while (!c.eat_char('>')) {
        LifetimeParam p;
        TORVANE_TRY_ASSIGN(p.lifetime, take_lifetime(c));
        if (c.eat_punct(":")) {
            // Bounds such as `'a: 'b + 'c` are collected until a lifetime has no `+` after it. No
            // bound at all after the colon is accepted too, and then the colon is not printed
            // again.
            while (c.is_lifetime()) {
                p.bounds.push_back(Lifetime{c.take().text.substr(1)});
                if (!c.eat_punct("+")) break;
            }
        }
        params.push_back(std::move(p));
        if (!c.eat_punct(",")) {
            if (!c.eat_char('>')) return c.expected("`,` or `>`");
            break;
        }
    }
    return params;
}

// Declared ahead because the grammar is circular: a path holds generic arguments, these hold types
// and bounds, and a bound holds a path.
base::Result<Path> parse_path(Cursor& c, bool expression_style);
base::Result<std::vector<Bound>> parse_bounds(Cursor& c, bool allow_plus);

// A const argument: a literal (maybe negated) or a block.
bool const_arg(Cursor& c, Tokens& out) {
    // On false nothing has been taken and `out` is unchanged, so the caller can go on to try other
    // forms. A lone name such as `N` is not matched here and ends up as a type path, since the
    // tokens cannot tell a const parameter from a type.
    const Token* t = c.peek();
    if (!t) return false;
    if (t->kind == TokenKind::literal || t->is_group(Delimiter::brace)) {
        out.push_back(c.take());
        return true;
    }
    // Both tokens are checked before either is taken, so a `-` without a literal after it stays in
    // place. `-1` is stored as two tokens.
    if (c.is_punct("-") && c.peek(1) && c.peek(1)->kind == TokenKind::literal) {
        out.push_back(c.take());
        out.push_back(c.take());
        return true;
    }
    return false;
}

// Reads up to and including the closing `>`. The end is matched by character and not by token, so
// that in `Vec<Vec<u8>>` the inner list takes the first `>` of `>>` and the outer list takes the
// second.
base::Result<std::vector<GenericArg>> angle_args(Cursor& c) {
    // After `<`.
    std::vector<GenericArg> args;
    while (!c.eat_char('>')) {
        GenericArg a;
        if (c.is_lifetime()) {
            a.kind = GenericArg::Kind::lifetime;
            a.lifetime = Lifetime{c.take().text.substr(1)};
        } else if (const_arg(c, a.constant)) {
            a.kind = GenericArg::Kind::constant;
        } else if (c.peek() && c.peek()->kind == TokenKind::ident && c.peek(1) &&
                   (c.peek(1)->is_punct("=") || c.peek(1)->is_punct(":") ||
                    (c.peek(1)->kind == TokenKind::punct && c.peek(1)->text[0] == '<' && c.peek(1)->text != "<="))) {
            // `Item = T`, `Item: Bound`, `Item<'a> = T`, or a type `Vec<u8>`: decided after the generics.
            Cursor probe = c;
            // The probe is a copy, so `c` stays on the name until the token after the generics
            // settles the form. For `Item<'a> = T` the probe stops at `=`; for `Vec<u8>` it stops
            // at `,` or `>`, and the type is read again from the name.
            const std::string ident = probe.take().text;
            std::optional<std::vector<GenericArg>> generics;
            if (probe.eat_char('<')) {
                auto inner = angle_args(probe);
                if (inner) generics = std::move(*inner);
            }
            if (probe.is_punct("=")) {
                probe.take();
                // Moving `c` to the probe commits to the binding: name, generics and `=` are now
                // consumed.
                c = probe;
                a.kind = GenericArg::Kind::binding;
                a.ident = ident;
                a.generics = std::move(generics);
                TORVANE_TRY_ASSIGN(Type t, parse_type_at(c, true));
                // The type is held in a vector with one element, since a GenericArg is itself part
                // of a Type. The printer and the walk read it with front(), so a type or binding
                // argument must not leave it empty.
                a.type.push_back(std::move(t));
            } else if (probe.is_punct(":")) {
                probe.take();
                c = probe;
                a.kind = GenericArg::Kind::constraint;
                a.ident = ident;
                a.generics = std::move(generics);
                TORVANE_TRY_ASSIGN(a.bounds, parse_bounds(c, true));
            } else {
                // `c` has not moved here, so the whole type is parsed from its first name, and the
                // generics the probe collected are dropped.
                a.kind = GenericArg::Kind::type;
                TORVANE_TRY_ASSIGN(Type t, parse_type_at(c, true));
                a.type.push_back(std::move(t));
            }
        } else {
            a.kind = GenericArg::Kind::type;
            TORVANE_TRY_ASSIGN(Type t, parse_type_at(c, true));
            a.type.push_back(std::move(t));
        }
        args.push_back(std::move(a));
        // After an argument there must be a comma or the closing `>`. A comma followed by `>` ends
        // the list at the top of the loop, so a trailing comma is accepted.
        if (!c.eat_punct(",")) {
            if (!c.eat_char('>')) return c.expected("`,` or `>`");
            break;
        }
    }
    return args;
}

// Reads what follows a segment name. In expression style a bare `<` may be a comparison, as in `a
// < b`, and parentheses may be a call, so both are left to the caller and angle arguments are
// taken only after `::`, as in `parse::<u8>`. In type style `Vec<u8>` and `Vec::<u8>` are both
// read, and the flag remembers which was written.
base::Result<void> segment_args(Cursor& c, PathSegment& segment, bool expression_style) {
    const bool turbofish = c.is_punct("::") && c.peek(1) && c.peek(1)->kind == TokenKind::punct &&
                           c.peek(1)->text[0] == '<';
    if (turbofish) {
        c.take();
        segment.turbofish = true;
    }
    // `<=` and `<<=` start with `<` but are operators. `<<` is let through because it can open two
    // lists at once, as in `Vec<<T as Trait>::Item>`.
    if ((turbofish || !expression_style) && c.starts_with_char('<') && !c.is_punct("<=") && !c.is_punct("<<=")) {
        c.eat_char('<');
        segment.args = SegmentArgs::angle;
        TORVANE_TRY_ASSIGN(segment.angle, angle_args(c));
        return {};
    }
    // The call form of the closure traits: `Fn(A, B) -> C` puts A and B in `inputs` and C in
    // `output`.
    if (!expression_style && c.is_group(Delimiter::paren)) {
        const Token& group = c.take();
        Cursor inner = inner_cursor(c, group);
        segment.args = SegmentArgs::paren;
        while (!inner.at_end()) {
            TORVANE_TRY_ASSIGN(Type t, parse_type_at(inner, true));
            segment.inputs.push_back(std::move(t));
            if (!inner.eat_punct(",")) break;
        }
        if (!inner.at_end()) return inner.expected("`,` or `)`");
        if (c.eat_punct("->")) {
            // No `+` is allowed in the return type, so in `Fn() -> A + Send` the `+ Send` is left
            // for the bound list around it.
            TORVANE_TRY_ASSIGN(Type t, parse_type_at(c, false));
            segment.output.push_back(std::move(t));
        }
    }
    return {};
}

// Adds to the segments already in `path` instead of replacing them. The qualified form `<T as
// Trait>::Item` relies on this to put `Item` after the segments of the trait.
base::Result<void> path_segments(Cursor& c, Path& path, bool expression_style) {
    while (true) {
        const Token* t = c.peek();
        if (!t || !is_path_start_word(*t)) return c.expected("a path segment");
        PathSegment segment;
        segment.ident = c.take().text;
        TORVANE_TRY(segment_args(c, segment, expression_style));
        path.segments.push_back(std::move(segment));
        // `::` is consumed only when a name follows. Before anything else, such as `*` or a brace
        // group, it stays in the cursor for the caller to handle.
        if (!(c.is_punct("::") && c.peek(1) && c.peek(1)->kind == TokenKind::ident)) return {};
        c.take();
    }
}

base::Result<Path> parse_path(Cursor& c, bool expression_style) {
    Path path;
    path.leading_colon = c.eat_punct("::");
    TORVANE_TRY(path_segments(c, path, expression_style));
    return path;
}

base::Result<Bound> parse_bound(Cursor& c) {
    Bound b;
    if (c.is_lifetime()) {
        b.kind = Bound::Kind::lifetime;
        b.lifetime = Lifetime{c.take().text.substr(1)};
        return b;
    }
    // `use` counts as a capture list only when `<` comes next, as in `use<'a, T>`. Captures may be
    // lifetimes or parameter names, and a trailing comma is allowed.
    if (c.is_ident("use") && c.peek(1) && c.peek(1)->kind == TokenKind::punct && c.peek(1)->text[0] == '<') {
        c.take();
        c.eat_char('<');
        b.kind = Bound::Kind::use;
        while (!c.eat_char('>')) {
            Bound::Capture capture;
            if (c.is_lifetime()) {
                capture.is_lifetime = true;
                capture.lifetime = Lifetime{c.take().text.substr(1)};
            } else if (c.peek() && c.peek()->kind == TokenKind::ident) {
                capture.ident = c.take().text;
            } else {
                return c.expected("a lifetime or a parameter name");
            }
            b.captures.push_back(std::move(capture));
            if (!c.eat_punct(",")) {
                if (!c.eat_char('>')) return c.expected("`,` or `>`");
                break;
            }
        }
        return b;
    }
    if (c.is_group(Delimiter::paren)) {
        const Token& group = c.take();
        Cursor inner = inner_cursor(c, group);
        // The inner bound replaces `b` as a whole, so `paren` has to be set after it. A modifier
        // inside is kept, as in `(?Sized)`; doubled parentheses come back as a single pair, since
        // there is just one flag.
        TORVANE_TRY_ASSIGN(b, parse_bound(inner));
        if (!inner.at_end()) return inner.expected("`)`");
        b.paren = true;
        return b;
    }
    b.kind = Bound::Kind::trait;
    // At most one modifier is read, and it comes before the `for<..>` binder. push_bound prints
    // them in the same order.
    if (c.eat_punct("?")) b.modifier = "?";
    else if (c.is_punct("~") && c.peek(1) && c.peek(1)->is_ident("const")) {
        c.take();
        c.take();
        b.modifier = "~const";
    } else if (c.eat_ident("const")) b.modifier = "const";
    else if (c.eat_ident("async")) b.modifier = "async";
    if (c.eat_ident("for")) {
        TORVANE_TRY_ASSIGN(b.for_lifetimes, for_binder(c));
    }
    TORVANE_TRY_ASSIGN(b.path, parse_path(c, false));
    return b;
}

// Needs at least one bound. With `allow_plus` false it stops after the first and leaves the `+` in
// place, so that `&dyn A + B` does not take B into the referenced type.
base::Result<std::vector<Bound>> parse_bounds(Cursor& c, bool allow_plus) {
    std::vector<Bound> bounds;
    while (true) {
        TORVANE_TRY_ASSIGN(Bound b, parse_bound(c));
        bounds.push_back(std::move(b));
        if (!allow_plus || !c.is_punct("+")) return bounds;
        c.take();
        // A trailing `+` ends the list.
        const Token* t = c.peek();
        // These tokens can follow a finished bound list but cannot start a bound. In `T: A + , U`
        // the `+` is consumed and the list is just A.
        if (!t || t->is_punct(",") || t->is_punct(">") || t->is_punct("=") || t->is_group(Delimiter::brace) ||
            t->is_punct(";"))
            return bounds;
    }
}

// Reads the parts in their fixed order: `for<..>`, `unsafe`, `extern` with an optional ABI, `fn`,
// arguments, return type.
base::Result<Type> bare_fn(Cursor& c) {
    Type t;
    t.kind = TypeKind::bare_fn;
    if (c.eat_ident("for")) {
        TORVANE_TRY_ASSIGN(t.for_lifetimes, for_binder(c));
    }
    t.is_unsafe = c.eat_ident("unsafe");
    if (c.eat_ident("extern")) {
        // `abi` has three states: absent for no `extern`, empty for `extern` alone, and otherwise
        // the literal as written, quotes included, such as `"C"`.
        t.abi = std::string();
        if (c.peek() && c.peek()->kind == TokenKind::literal) t.abi = c.take().text;
    }
    if (!c.eat_ident("fn")) return c.expected("`fn`");
    if (!c.is_group(Delimiter::paren)) return c.expected("`(`");
    const Token& group = c.take();
    Cursor inner = inner_cursor(c, group);
    while (!inner.at_end()) {
        // `...` must come last. Leaving the loop here means that anything after it, even a comma,
        // is reported by the check below.
        if (inner.eat_punct("...")) {
            t.variadic = true;
            break;
        }
        BareFnArg arg;
        const Token* a = inner.peek();
        const Token* b = inner.peek(1);
        // A name is taken only when a single `:` follows. In `std::ffi::c_int` the next token is
        // `::`, so the argument is read as an unnamed type. `_: u8` counts as named, because `_`
        // is an identifier token.
        if (a && b && a->kind == TokenKind::ident && b->is_punct(":")) {
            arg.name = inner.take().text;
            inner.take();
        }
        TORVANE_TRY_ASSIGN(Type ty, parse_type_at(inner, true));
        arg.type.push_back(std::move(ty));
        t.args.push_back(std::move(arg));
        if (!inner.eat_punct(",")) break;
    }
    if (!inner.at_end()) return inner.expected("`,` or `)`");
    if (c.eat_punct("->")) {
        // As with `Fn() -> A`, a `+` after the return type is not part of it.
        TORVANE_TRY_ASSIGN(Type out, parse_type_at(c, false));
        t.output.push_back(std::move(out));
    }
    return t;
}

}  // namespace

// These three open the parsers above to callers outside the unnamed namespace. bounds_at takes a
// whole `+` list.
base::Result<Path> path_at(Cursor& c, bool expression_style) { return parse_path(c, expression_style); }
base::Result<void> segments_at(Cursor& c, Path& path, bool expression_style) {
    return path_segments(c, path, expression_style);
}
base::Result<std::vector<Bound>> bounds_at(Cursor& c) { return parse_bounds(c, true); }

// Parses one type and leaves the cursor just after it. `allow_plus` says whether a `+` may extend
// the type into a list of bounds; it is false after `&`, `*` and `->`, where the `+` belongs to
// whatever encloses the type, and true again inside brackets of any sort.
base::Result<Type> parse_type_at(Cursor& c, bool allow_plus) {
    const Token* first = c.peek();
    if (!first) return c.expected("a type");
    Type t;
    if (first->is_group(Delimiter::paren)) {
        const Token& group = c.take();
        Cursor inner = inner_cursor(c, group);
        bool trailing_comma = false;
        while (!inner.at_end()) {
            TORVANE_TRY_ASSIGN(Type e, parse_type_at(inner, true));
            t.elems.push_back(std::move(e));
            trailing_comma = inner.eat_punct(",");
            if (!trailing_comma) break;
        }
        if (!inner.at_end()) return inner.expected("`,` or `)`");
        // The trailing comma decides for a single element: `(u8)` is a type in parentheses,
        // `(u8,)` a tuple of one. `()` has no elements and is the empty tuple.
        t.kind = t.elems.size() == 1 && !trailing_comma ? TypeKind::paren : TypeKind::tuple;
        return t;
    }
    if (first->is_group(Delimiter::bracket)) {
        const Token& group = c.take();
        Cursor inner = inner_cursor(c, group);
        TORVANE_TRY_ASSIGN(Type e, parse_type_at(inner, true));
        t.elems.push_back(std::move(e));
        if (inner.eat_punct(";")) {
            t.kind = TypeKind::array;
            if (inner.at_end()) return inner.expected("an array length");
            // The length is an expression, which is not parsed here: all remaining tokens are kept
            // as they stand, so `[u8; N + 1]` stores `N + 1`.
            t.length.assign(inner.rest().begin(), inner.rest().end());
            return t;
        }
        if (!inner.at_end()) return inner.expected("`;` or `]`");
        t.kind = TypeKind::slice;
        return t;
    }
    if (first->is_punct("!")) {
        c.take();
        t.kind = TypeKind::never;
        return t;
    }
    if (first->is_ident("_")) {
        c.take();
        t.kind = TypeKind::infer;
        return t;
    }
    // There is no default for pointers: `*T` without `mut` or `const` is an error.
    if (c.starts_with_char('*')) {
        c.eat_char('*');
        t.kind = TypeKind::pointer;
        if (c.eat_ident("mut")) t.is_mut = true;
        else if (!c.eat_ident("const")) return c.expected("`mut` or `const`");
        TORVANE_TRY_ASSIGN(Type e, parse_type_at(c, false));
        t.elems.push_back(std::move(e));
        return t;
    }
    if (c.starts_with_char('&')) {
        // Taking one character and not the whole token lets `&&T` be read as a reference to a
        // reference, the second `&` being left for the call below.
        c.eat_char('&');
        t.kind = TypeKind::reference;
        if (c.is_lifetime()) t.lifetime = Lifetime{c.take().text.substr(1)};
        t.is_mut = c.eat_ident("mut");
        TORVANE_TRY_ASSIGN(Type e, parse_type_at(c, false));
        t.elems.push_back(std::move(e));
        return t;
    }
    if (first->is_ident("fn") || first->is_ident("unsafe") || first->is_ident("extern") ||
        (first->is_ident("for") && c.peek(1))) {
        if (first->is_ident("for")) {
            // `for<'a> fn(..)`, or `for<'a> Trait` as a bare trait object.
            Cursor probe = c;
            // The probe looks past the binder to see what it belongs to, while `c` stays at `for`.
            // parse_bounds or bare_fn then reads the binder again and stores it. If the binder
            // itself is malformed, bare_fn meets the same tokens and returns the error.
            probe.take();
            auto binder = for_binder(probe);
            if (binder && !probe.is_ident("fn") && !probe.is_ident("unsafe") && !probe.is_ident("extern")) {
                t.kind = TypeKind::trait_object;
                TORVANE_TRY_ASSIGN(t.bounds, parse_bounds(c, allow_plus));
                return t;
            }
        }
        return bare_fn(c);
    }
    if (first->is_ident("impl") || first->is_ident("dyn")) {
        const bool is_impl = first->is_ident("impl");
        c.take();
        t.kind = is_impl ? TypeKind::impl_trait : TypeKind::trait_object;
        // Lets the printer tell `dyn Trait` from a bare `Trait + Send`, as both have the kind
        // trait_object.
        t.dyn_keyword = !is_impl;
        TORVANE_TRY_ASSIGN(t.bounds, parse_bounds(c, allow_plus));
        return t;
    }
    if (c.starts_with_char('<') && !c.is_punct("<=") && !c.is_punct("<<=")) {
        c.eat_char('<');
        QSelf q;
        TORVANE_TRY_ASSIGN(Type self_type, parse_type_at(c, true));
        q.type.push_back(std::move(self_type));
        t.kind = TypeKind::path;
        if (c.eat_ident("as")) {
            q.has_as = true;
            TORVANE_TRY_ASSIGN(t.path, parse_path(c, false));
            // Marks where the trait ends within the joined path. `<T as a::B>::C` gives the
            // segments a, B, C and position 2. It must be taken before path_segments adds the
            // rest.
            q.position = t.path.segments.size();
        }
        if (!c.eat_char('>')) return c.expected("`>`");
        if (!c.eat_punct("::")) return c.expected("`::`");
        TORVANE_TRY(path_segments(c, t.path, false));
        t.qself = std::move(q);
        return t;
    }
    if (first->is_punct("::") || is_path_start_word(*first)) {
        TORVANE_TRY_ASSIGN(t.path, parse_path(c, false));
        // A macro in type position, such as `my_type!(u8)`. The argument group is kept unparsed as
        // the single token in `length`, a field that array lengths use as well.
        if (c.is_punct("!") && c.peek(1) && c.peek(1)->kind == TokenKind::group) {
            c.take();
            t.kind = TypeKind::macro;
            t.length.push_back(c.take());
            return t;
        }
        if (allow_plus && c.is_punct("+")) {
            // A bare trait object: `Trait + Send`.
            Bound b;
            // The path read so far becomes the first bound. It has to be moved out before `t` is
            // reset, and the reset clears what the path form had set.
            b.path = std::move(t.path);
            t = Type{};
            t.kind = TypeKind::trait_object;
            t.bounds.push_back(std::move(b));
            c.take();
            TORVANE_TRY_ASSIGN(auto more, parse_bounds(c, true));
            for (auto& m : more) t.bounds.push_back(std::move(m));
            return t;
        }
        t.kind = TypeKind::path;
        return t;
    }
    return c.expected("a type");
}

// Moves past a generic list without building anything, and does nothing when no `<` comes next.
base::Result<void> skip_generics(Cursor& c) {
    // After a name: `<..>` with nested angles; `->` and `=>` are not angles.
    if (!c.starts_with_char('<')) return {};
    int depth = 0;
    while (!c.at_end()) {
        const std::string_view p = c.punct();
        if (!p.empty() && p != "->" && p != "=>") {
            // Each character counts, as one token may close several levels: in `<A<B>>` the depth
            // goes 1, 2 and then to 0 on `>>`. Groups are single tokens here, so angles inside
            // parentheses or braces do not affect the depth.
            for (const char ch : p) {
                if (ch == '<') ++depth;
                else if (ch == '>') --depth;
            }
        }
        c.take();
        if (depth <= 0) return {};
    }
    return c.expected("`>`");
}

}  // namespace detail

// The text must be exactly one type: tokens left over, as in `u8 u16`, are an error.
base::Result<Type> parse_type(std::string_view source) {
    TORVANE_TRY_ASSIGN(Tokens tokens, lex(source));
    detail::Cursor c(tokens, source, source.size());
    TORVANE_TRY_ASSIGN(Type t, detail::parse_type_at(c, true));
    if (!c.at_end()) return c.expected("end of type");
    return t;
}

// ---- printing ----

namespace {

void push_lifetime(Tokens& out, const Lifetime& l) { out.push_back(Token::lifetime(l.name)); }
void push_type(Tokens& out, const Type& t);
void push_path(Tokens& out, const Path& p, std::size_t from = 0);
void push_bounds(Tokens& out, const std::vector<Bound>& bounds);

// A binder that is present but empty still prints as `for<>`, which keeps it distinct from no
// binder.
void push_for(Tokens& out, const std::vector<LifetimeParam>& params) {
    out.push_back(Token::ident("for"));
    out.push_back(Token::punct("<"));
    bool first = true;
    for (const auto& p : params) {
        if (!first) out.push_back(Token::punct(","));
        first = false;
        push_lifetime(out, p.lifetime);
        if (!p.bounds.empty()) {
            out.push_back(Token::punct(":"));
            for (std::size_t i = 0; i < p.bounds.size(); ++i) {
                if (i) out.push_back(Token::punct("+"));
                push_lifetime(out, p.bounds[i]);
            }
        }
    }
    out.push_back(Token::punct(">"));
}

// Prints by the argument's kind and reads just the fields which that kind fills. Constants go out
// as their stored tokens, and bindings and constraints share the name and generics before `=` or
// `:`.
void push_angle(Tokens& out, const std::vector<GenericArg>& args) {
    out.push_back(Token::punct("<"));
    bool first = true;
    for (const auto& a : args) {
        if (!first) out.push_back(Token::punct(","));
        first = false;
        switch (a.kind) {
        case GenericArg::Kind::lifetime: push_lifetime(out, a.lifetime); break;
        case GenericArg::Kind::type: push_type(out, a.type.front()); break;
        case GenericArg::Kind::constant: out.insert(out.end(), a.constant.begin(), a.constant.end()); break;
        case GenericArg::Kind::binding:
        case GenericArg::Kind::constraint:
            out.push_back(Token::ident(a.ident));
            if (a.generics) push_angle(out, *a.generics);
            if (a.kind == GenericArg::Kind::binding) {
                out.push_back(Token::punct("="));
                push_type(out, a.type.front());
            } else {
                out.push_back(Token::punct(":"));
                push_bounds(out, a.bounds);
            }
            break;
        }
    }
    out.push_back(Token::punct(">"));
}

void push_segment(Tokens& out, const PathSegment& s) {
    out.push_back(Token::ident(s.ident));
    if (s.args == SegmentArgs::angle) {
        // The `::` is printed only together with angle arguments, so the flag has no effect on a
        // segment without them.
        if (s.turbofish) out.push_back(Token::punct("::"));
        push_angle(out, s.angle);
    } else if (s.args == SegmentArgs::paren) {
        Tokens inner;
        for (std::size_t i = 0; i < s.inputs.size(); ++i) {
            if (i) inner.push_back(Token::punct(","));
            push_type(inner, s.inputs[i]);
        }
        out.push_back(Token::group(Delimiter::paren, std::move(inner)));
        if (!s.output.empty()) {
            out.push_back(Token::punct("->"));
            push_type(out, s.output.front());
        }
    }
}

// Prints the segments from `from` on. The leading `::` goes with the first segment only, and a
// caller starting later writes its own separator before the rest.
void push_path(Tokens& out, const Path& p, std::size_t from) {
    if (from == 0 && p.leading_colon) out.push_back(Token::punct("::"));
    for (std::size_t i = from; i < p.segments.size(); ++i) {
        if (i > from) out.push_back(Token::punct("::"));
        push_segment(out, p.segments[i]);
    }
}

void push_bound(Tokens& out, const Bound& b) {
    // The bound is built separately so that it can be wrapped in a parenthesis group as a whole,
    // modifier and binder included.
    Tokens own;
    switch (b.kind) {
    case Bound::Kind::lifetime: push_lifetime(own, b.lifetime); break;
    case Bound::Kind::use: {
        own.push_back(Token::ident("use"));
        own.push_back(Token::punct("<"));
        for (std::size_t i = 0; i < b.captures.size(); ++i) {
            if (i) own.push_back(Token::punct(","));
            if (b.captures[i].is_lifetime) push_lifetime(own, b.captures[i].lifetime);
            else own.push_back(Token::ident(b.captures[i].ident));
        }
        own.push_back(Token::punct(">"));
        break;
    }
    case Bound::Kind::trait:
        // `~const` is one modifier in the model but two tokens in Rust, so it cannot go out as a
        // single identifier as `const` and `async` do.
        if (b.modifier == "~const") {
            own.push_back(Token::punct("~"));
            own.push_back(Token::ident("const"));
        } else if (b.modifier == "?") {
            own.push_back(Token::punct("?"));
        } else if (!b.modifier.empty()) {
            own.push_back(Token::ident(b.modifier));
        }
        if (b.for_lifetimes) push_for(own, *b.for_lifetimes);
        push_path(own, b.path);
        break;
    }
    if (b.paren) out.push_back(Token::group(Delimiter::paren, std::move(own)));
    else out.insert(out.end(), own.begin(), own.end());
}

void push_bounds(Tokens& out, const std::vector<Bound>& bounds) {
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (i) out.push_back(Token::punct("+"));
        push_bound(out, bounds[i]);
    }
}

// Appends the tokens of `t` to `out`, building bracketed contents in a list of their own first.
// Kinds with an inner type use front(), so a Type built by hand must have that element filled in.
void push_type(Tokens& out, const Type& t) {
    switch (t.kind) {
    case TypeKind::path:
        if (t.qself) {
            out.push_back(Token::punct("<"));
            push_type(out, t.qself->type.front());
            if (t.qself->has_as) {
                out.push_back(Token::ident("as"));
                // The type is const here, so a copy is cut down to the trait's segments. For `<T
                // as a::B>::C` it prints `a::B`, with the leading `::` if the trait had one.
                Path trait_path = t.path;
                trait_path.segments.resize(t.qself->position);
                push_path(out, trait_path);
            }
            out.push_back(Token::punct(">"));
            out.push_back(Token::punct("::"));
            // Continues after the trait's segments, or from the first segment when there was no
            // `as`. The false leaves out a leading `::`, as the separator has just been written.
            push_path(out, Path{false, t.path.segments}, t.qself->has_as ? t.qself->position : 0);
        } else {
            push_path(out, t.path);
        }
        break;
    case TypeKind::reference:
        out.push_back(Token::punct("&"));
        if (t.lifetime) push_lifetime(out, *t.lifetime);
        if (t.is_mut) out.push_back(Token::ident("mut"));
        push_type(out, t.elems.front());
        break;
    case TypeKind::pointer:
        out.push_back(Token::punct("*"));
        out.push_back(Token::ident(t.is_mut ? "mut" : "const"));
        push_type(out, t.elems.front());
        break;
    case TypeKind::slice:
    case TypeKind::array: {
        Tokens inner;
        push_type(inner, t.elems.front());
        if (t.kind == TypeKind::array) {
            inner.push_back(Token::punct(";"));
            inner.insert(inner.end(), t.length.begin(), t.length.end());
        }
        out.push_back(Token::group(Delimiter::bracket, std::move(inner)));
        break;
    }
    case TypeKind::tuple:
    case TypeKind::paren: {
        Tokens inner;
        for (std::size_t i = 0; i < t.elems.size(); ++i) {
            if (i) inner.push_back(Token::punct(","));
            push_type(inner, t.elems[i]);
        }
        // Without this comma a tuple of one would read back as a type in parentheses.
        if (t.kind == TypeKind::tuple && t.elems.size() == 1) inner.push_back(Token::punct(","));
        out.push_back(Token::group(Delimiter::paren, std::move(inner)));
        break;
    }
    case TypeKind::never: out.push_back(Token::punct("!")); break;
    case TypeKind::infer: out.push_back(Token::ident("_")); break;
    case TypeKind::bare_fn: {
        if (t.for_lifetimes) push_for(out, *t.for_lifetimes);
        if (t.is_unsafe) out.push_back(Token::ident("unsafe"));
        if (t.abi) {
            out.push_back(Token::ident("extern"));
            if (!t.abi->empty()) out.push_back(Token::literal(*t.abi));
        }
        out.push_back(Token::ident("fn"));
        Tokens inner;
        for (std::size_t i = 0; i < t.args.size(); ++i) {
            if (i) inner.push_back(Token::punct(","));
            if (!t.args[i].name.empty()) {
                inner.push_back(Token::ident(t.args[i].name));
                inner.push_back(Token::punct(":"));
            }
            push_type(inner, t.args[i].type.front());
        }
        if (t.variadic) {
            // The comma is needed only when an argument comes before `...`.
            if (!t.args.empty()) inner.push_back(Token::punct(","));
            inner.push_back(Token::punct("..."));
        }
        out.push_back(Token::group(Delimiter::paren, std::move(inner)));
        if (!t.output.empty()) {
            out.push_back(Token::punct("->"));
            push_type(out, t.output.front());
        }
        break;
    }
    case TypeKind::trait_object:
    case TypeKind::impl_trait:
        if (t.kind == TypeKind::impl_trait) out.push_back(Token::ident("impl"));
        else if (t.dyn_keyword) out.push_back(Token::ident("dyn"));
        push_bounds(out, t.bounds);
        break;
    case TypeKind::macro:
        push_path(out, t.path);
        out.push_back(Token::punct("!"));
        out.insert(out.end(), t.length.begin(), t.length.end());
        break;
    }
}

}  // namespace

Tokens type_tokens(const Type& type) {
    Tokens out;
    push_type(out, type);
    return out;
}

// Tokens are set apart by spaces, so `Vec<u8>` comes out as `Vec < u8 >`. The result is the same
// type to Rust, but it is not suited to comparing with source text.
std::string render_type(const Type& type) { return render(type_tokens(type)); }

// ---- the walk ----

void VisitMut::visit_type(Type& type) { walk_type(*this, type); }
// Does nothing by default, since a lifetime has no parts to descend into. The other two defaults
// go on to the children, so an override of visit_type reaches nested types only if it calls
// walk_type itself.
void VisitMut::visit_lifetime(Lifetime&) {}
void VisitMut::visit_tokens(Tokens& tokens) { walk_tokens(*this, tokens); }

namespace {

// Visits the lifetimes a binder declares as well as their bounds, so a visitor that renames
// lifetimes sees the declaration along with the uses.
void walk_for(VisitMut& v, std::optional<std::vector<LifetimeParam>>& params) {
    if (!params) return;
    for (auto& p : *params) {
        v.visit_lifetime(p.lifetime);
        for (auto& b : p.bounds) v.visit_lifetime(b);
    }
}

// Names of bindings and constraints are not offered to the visitor. Their generics are walked
// directly, while types and constants go through the visitor's own methods so that it can step in.
void walk_args(VisitMut& v, std::vector<GenericArg>& args) {
    for (auto& a : args) {
        switch (a.kind) {
        case GenericArg::Kind::lifetime: v.visit_lifetime(a.lifetime); break;
        case GenericArg::Kind::type: v.visit_type(a.type.front()); break;
        case GenericArg::Kind::constant: v.visit_tokens(a.constant); break;
        case GenericArg::Kind::binding:
            if (a.generics) walk_args(v, *a.generics);
            v.visit_type(a.type.front());
            break;
        case GenericArg::Kind::constraint:
            if (a.generics) walk_args(v, *a.generics);
            for (auto& b : a.bounds) walk_bound(v, b);
            break;
        }
    }
}

}  // namespace

// Runs all three loops without looking at the kind of arguments, as the parser leaves the lists
// that do not apply empty. Segment names are not passed on: a visitor that renames paths has to
// handle them in visit_type, and bounds reach this function without any call of their own.
void walk_path(VisitMut& v, Path& path) {
    for (auto& s : path.segments) {
        walk_args(v, s.angle);
        for (auto& input : s.inputs) v.visit_type(input);
        for (auto& output : s.output) v.visit_type(output);
    }
}

void walk_bound(VisitMut& v, Bound& bound) {
    switch (bound.kind) {
    case Bound::Kind::lifetime: v.visit_lifetime(bound.lifetime); break;
    case Bound::Kind::use:
        // Captured type parameters are plain names and are skipped; only lifetimes have a visitor
        // method.
        for (auto& c : bound.captures)
            if (c.is_lifetime) v.visit_lifetime(c.lifetime);
        break;
    case Bound::Kind::trait:
        walk_for(v, bound.for_lifetimes);
        walk_path(v, bound.path);
        break;
    }
}

void walk_type(VisitMut& v, Type& t) {
    switch (t.kind) {
    case TypeKind::path:
        // The qualified self type comes first in the source.
        if (t.qself) v.visit_type(t.qself->type.front());
        // Covers the trait's segments and those after them in one pass. `position` is not
        // adjusted, so a visitor that adds or removes segments of the trait must update it, or the
        // printer will close the `>` in the wrong place.
        walk_path(v, t.path);
        break;
    case TypeKind::reference:
        if (t.lifetime) v.visit_lifetime(*t.lifetime);
        v.visit_type(t.elems.front());
        break;
    case TypeKind::pointer:
    case TypeKind::slice:
    case TypeKind::paren:
    case TypeKind::tuple:
        for (auto& e : t.elems) v.visit_type(e);
        break;
    case TypeKind::array:
        v.visit_type(t.elems.front());
        // A length is an expression held as tokens, so it goes to visit_tokens, like a const
        // argument.
        v.visit_tokens(t.length);
        break;
    case TypeKind::never:
    case TypeKind::infer: break;
    case TypeKind::bare_fn:
        walk_for(v, t.for_lifetimes);
        // Argument names and the ABI are not visited, only the types.
        for (auto& a : t.args) v.visit_type(a.type.front());
        for (auto& o : t.output) v.visit_type(o);
        break;
    case TypeKind::trait_object:
    case TypeKind::impl_trait:
        for (auto& b : t.bounds) walk_bound(v, b);
        break;
    case TypeKind::macro:
        // The macro's path, not its tokens: they are not a type yet.
        walk_path(v, t.path);
        break;
    }
}

}  // namespace rust_syntax
