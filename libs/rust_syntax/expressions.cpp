// The walk inside an expression's tokens (an array length, a const argument, a block). The
// tokens stay tokens, but every place the grammar puts a type is read as one and walked as a
// type: a `let`'s type, a cast, a turbofish, a qualified path, a closure's parameters and
// return type, the signatures of items declared inside. So a visitor meets the `&u8` of
// `{ let x: &u8 = &0; 4 }` as it meets one in a type, while the borrow `&0` stays an operator.
// A macro's tokens and an attribute's token list are not syntax yet and are kept unvisited.
#include <initializer_list>

#include "rust_syntax/cursor.hpp"
#include "rust_syntax/items.hpp"
#include "rust_syntax/types.hpp"

namespace rust_syntax {
namespace {

using detail::Cursor;

// Compares whole texts: `::` does not match ":" and `||` does not match "|". An empty list matches
// nothing.
bool one_of(std::string_view word, std::initializer_list<std::string_view> words) {
    for (const auto w : words)
        if (w == word) return true;
    return false;
}

// Accepts the null that peek() gives past the end, so lookahead needs no check of its own.
bool is_name(const Token* t) { return t && t->kind == TokenKind::ident && is_identifier(t->text); }

// Reads the tokens once, copying them out with each type it finds walked and printed again.
// What does not read as the grammar expects is copied as it is: the walk never fails.
class Walk {
public:
    // The empty source and zero offset serve only to place errors, and the walk drops every parse
    // error. The cursor views `in` without copying it, so those tokens must stay unchanged until
    // the walk is over.
    Walk(VisitMut& v, std::span<const Token> in) : v_(v), c_(in, {}, 0) {}

    // Moves the output away, so it is called once, after the walk.
    Tokens take() { return std::move(out_); }

    // Statements, expressions and items, up to a punctuation of `stop` at this level or the end.
    void run(std::initializer_list<std::string_view> stop = {}) {
        bool operand = true;  // an expression may start here, so `|` opens a closure and `<` a path
        while (!c_.at_end()) {
            const Token& t = *c_.peek();
            const std::size_t before = c_.index();
            // The length left of the punctuation is noted beside the index because splitting `>>`
            // makes progress without moving the index.
            const std::size_t left = c_.punct().size();
            // Tested before punct() sees the token, so a `|` that ends a closure's parameters is
            // not taken for the start of another closure. The stop itself is left for the caller.
            // Stops inside a group are not seen, since a group is one token here.
            if (t.kind == TokenKind::punct && one_of(c_.punct(), stop)) return;
            switch (t.kind) {
            case TokenKind::group:
                walked_group();
                operand = false;
                break;
            case TokenKind::lifetime: lifetime(); break;
            case TokenKind::literal:
                pass();
                operand = false;
                break;
            case TokenKind::ident: operand = word(); break;
            case TokenKind::punct: operand = punct(operand); break;
            }
            // If a branch took nothing, one token is copied as it is, so each round advances and
            // the loop ends.
            if (c_.index() == before && c_.punct().size() == left) pass();
        }
    }

private:
    // ---- tokens ----

    void pass() {
        // Needs a current token: the peeked pointer is dereferenced unchecked.
        const Token& t = *c_.peek();
        if (t.kind == TokenKind::punct) {
            Token rest = t;
            // Only what is left after a split is written: once one `<` of `<<` is eaten, this puts
            // out the other `<`, not both.
            rest.text = std::string(c_.punct());
            out_.push_back(std::move(rest));
        } else if (t.kind == TokenKind::lifetime) {
            Token named = t;
            // The token's text has the apostrophe and Lifetime's name does not: `'a` is visited as
            // `a`, and if the visitor renames it to `b`, `'b` is written.
            Lifetime l{t.text.substr(1)};
            v_.visit_lifetime(l);
            named.text = "'" + l.name;
            out_.push_back(std::move(named));
        } else {
            // A group that comes this way is copied whole, its inside unvisited; walked_group() is
            // the way to walk it.
            out_.push_back(t);
        }
        c_.take();
    }
    void lifetime() { pass(); }
    // Writes one character as a punctuation of its own and leaves the rest of a joined one for
    // later. Does nothing if the current token does not start with `ch`.
    void pass_char(char ch) {
        if (c_.eat_char(ch)) out_.push_back(Token::punct(std::string(1, ch)));
    }
    // Unlike pass(), shows no lifetime to the visitor and writes the token's full text even after
    // a split.
    void copy_unvisited() { out_.push_back(c_.take()); }
    void append(const Tokens& tokens) { out_.insert(out_.end(), tokens.begin(), tokens.end()); }

    // A group whose inside is walked by `inner`, a member function of a walk over it.
    template <typename F>
    void group_with(F inner) {
        const Token& g = *c_.peek();
        // The nested walk has its own cursor and output but the same visitor, so visitor state
        // carries through groups in source order.
        Walk w(v_, g.inner);
        (w.*inner)();
        Token walked;
        walked.kind = TokenKind::group;
        walked.delimiter = g.delimiter;
        // The new group keeps the old one's offsets, though its inside may have changed.
        walked.begin = g.begin;
        walked.end = g.end;
        walked.inner = w.take();
        out_.push_back(std::move(walked));
        c_.take();
    }
    void walked_group() { group_with(&Walk::run_all); }
    // run() takes a parameter, so it does not fit group_with(), which calls its member with no
    // arguments.
    void run_all() { run(); }

    // ---- types, paths and bounds ----

    void type(bool allow_plus) {
        // The cursor is copied with its split, so a failed parse is undone completely. Nothing is
        // written then and the cursor has not moved: the caller must cope with the tokens still
        // being there, as the loops below do by checking for progress.
        Cursor start = c_;
        auto t = detail::parse_type_at(c_, allow_plus);
        if (!t) {
            c_ = start;
            return;
        }
        v_.visit_type(*t);
        append(type_tokens(*t));
    }

    // A path as an expression or a pattern names: generic arguments only after `::`.
    void path() {
        Cursor start = c_;
        auto p = detail::path_at(c_, true);
        if (!p) {
            c_ = start;
            pass();
            return;
        }
        // The path is wrapped in a Type to reuse the walking and printing of types. walk_type() is
        // called rather than visit_type(), so the visitor is not offered the path itself as a
        // type: in `size_of::<&u8>()` it meets `&u8`, not `size_of`.
        Type t;
        t.kind = TypeKind::path;
        t.path = std::move(*p);
        walk_type(v_, t);
        append(type_tokens(t));
        macro_after_path();
    }

    // `<T as Trait>::item` in an expression or a pattern.
    void qualified_path() {
        Cursor start = c_;
        // Takes one character, so in `<<T as A>::B as C>::D` the second `<` is left to open the
        // inner self type.
        c_.eat_char('<');
        Type t;
        t.kind = TypeKind::path;
        QSelf q;
        bool ok = false;
        if (auto self_type = detail::parse_type_at(c_, true)) {
            q.type.push_back(std::move(*self_type));
            ok = true;
            if (c_.eat_ident("as")) {
                q.has_as = true;
                auto trait = detail::path_at(c_, false);
                ok = trait.has_value();
                if (ok) {
                    t.path = std::move(*trait);
                    // Counts the segments that belong to the trait, before the rest are appended:
                    // `<T as a::Trait>::item` gives position 2 in a path that ends with three
                    // segments.
                    q.position = t.path.segments.size();
                }
            }
            ok = ok && c_.eat_char('>') && c_.eat_punct("::") && detail::segments_at(c_, t.path, true).has_value();
        }
        if (!ok) {
            // Back to before the first `<`, so a `<<` that opens no path is copied whole as an
            // operator.
            c_ = start;
            pass();
            return;
        }
        t.qself = std::move(q);
        walk_type(v_, t);
        append(type_tokens(t));
    }

    // The group is taken here because, left to run(), it would be walked as an expression. A `!`
    // followed by neither form is not touched.
    void macro_after_path() {
        if (!c_.is_punct("!")) return;
        const Token* next = c_.peek(1);
        if (next && next->kind == TokenKind::group) {
            pass();
            copy_unvisited();
        } else if (next && next->kind == TokenKind::ident && c_.peek(2) && c_.peek(2)->kind == TokenKind::group) {
            // `macro_rules! name { .. }`
            pass();
            pass();
            copy_unvisited();
        }
    }

    void bounds() {
        Cursor start = c_;
        auto b = detail::bounds_at(c_);
        if (!b) {
            c_ = start;
            return;
        }
        // The trait object is only a carrier for type_tokens(): the bounds are walked one by one,
        // and visit_type() is not called on the made-up type.
        Type t;
        t.kind = TypeKind::trait_object;
        t.bounds = std::move(*b);
        for (auto& bound : t.bounds) walk_bound(v_, bound);
        append(type_tokens(t));
    }

    // ---- expressions ----

    bool punct(bool operand) {
        // Views the token's text in the input, not the cursor, so `p` can still be compared after
        // pass(). The result tells whether an expression may start next.
        const std::string_view p = c_.punct();
        if (p == "#" && next_is_attribute()) {
            attribute();
            // An attribute does not change what may follow, so in `#[a] |x| x` the `|` still opens
            // a closure.
            return operand;
        }
        if (operand && (p == "|" || p == "||")) {
            closure();
            return true;
        }
        // Only where an operand may start: in `a < b` the name has cleared the flag, and `<` is
        // passed as a comparison.
        if (operand && (p == "<" || p == "<<")) {
            qualified_path();
            return false;
        }
        if (operand && p == "::") {
            path();
            return false;
        }
        pass();
        if (p == ".") {
            // A method's name, maybe with a turbofish, or a field.
            if (c_.peek() && c_.peek()->kind == TokenKind::ident) path();
            return false;
        }
        // `?` ends an operand, so in `a? < b` the `<` stays a comparison. After another operator a
        // new operand may start.
        return p != "?";
    }

    bool next_is_attribute() const {
        const Token* a = c_.peek(1);
        const Token* b = c_.peek(2);
        return (a && a->is_group(Delimiter::bracket)) || (a && a->is_punct("!") && b && b->is_group(Delimiter::bracket));
    }

    // An identifier or a keyword; whether an expression may start after it.
    bool word() {
        // Refers to the input token, so it stays valid after pass() has moved on.
        const std::string& w = c_.peek()->text;
        const Token* next = c_.peek(1);
        if (w == "let") {
            let_statement();
            return true;
        }
        if (w == "as") {
            pass();
            // Without `+`, so in `x as usize + 1` the type is `usize` and `+ 1` goes on as an
            // expression.
            type(false);
            return false;
        }
        // The name is required because `fn(u8)` is a pointer type, not an item. It matters for
        // `union` below too, which is an ordinary identifier elsewhere.
        if (w == "fn" && is_name(next)) return item(&Walk::function);
        if ((w == "struct" || w == "union") && is_name(next)) return item(&Walk::structure);
        if (w == "enum" && is_name(next)) return item(&Walk::enumeration);
        if (w == "trait" && is_name(next)) return item(&Walk::trait);
        if (w == "type" && is_name(next)) return item(&Walk::alias);
        if (w == "impl") return item(&Walk::implementation);
        // Copied up to the `;`, since the `as` of `use a::b as c;` would otherwise be read as a
        // cast to a type `c`.
        if (w == "use") {
            while (!c_.at_end() && !c_.is_punct(";")) copy_unvisited();
            return true;
        }
        if ((w == "const" || w == "static") && value_item_follows()) return item(&Walk::value);
        if (w == "true" || w == "false") {
            pass();
            return false;
        }
        // These four keywords can begin a path; the others fall through and are copied.
        if (!is_keyword(w) || one_of(w, {"self", "Self", "super", "crate"})) {
            path();
            return false;
        }
        // Qualifiers (`pub`, `unsafe`, `async`, `move`, `extern "C"`), `if`, `match`, `return`, ...
        pass();
        if (w == "pub" && c_.is_group(Delimiter::paren)) walked_group();
        // After a keyword such as `return` or `move` an operand may start, so the `|` of `move |x|
        // x` opens a closure.
        return true;
    }

    bool value_item_follows() const {
        // `const NAME: T`, `const _: T`, `static mut NAME: T`, not `const { .. }` or `static || ..`.
        std::size_t at = 1;
        // For `static mut X: u8` the name is looked for at 2 and the colon at 3; without `mut`, at
        // 1 and 2. `const fn f()` has no colon there, so `const` is passed and `fn` is met next as
        // an item.
        if (c_.peek(at) && c_.peek(at)->is_ident("mut")) ++at;
        const Token* name = c_.peek(at);
        const Token* colon = c_.peek(at + 1);
        return name && (is_name(name) || name->is_ident("_")) && colon && colon->is_punct(":");
    }

    void let_statement() {
        pass();
        // The pattern is walked like an expression. The colon of `S { x: y }` is inside a group
        // and `::` is a different punctuation, so only the type's own `:` stops it. The
        // initializer is left to the caller's run().
        run({":", "=", ";"});
        if (c_.is_punct(":")) {
            pass();
            type(true);
        }
    }

    void closure() {
        if (c_.is_punct("||")) {
            pass();
        } else {
            pass();
            // For `|a: &u8, b| a`, run() copies `a` and stops at `:`, type() reads `&u8`, the `,`
            // is passed, run() copies `b`, and the `|` ends the list. The body is left to the
            // caller.
            while (!c_.at_end()) {
                const std::size_t before = c_.index();
                run({":", ",", "|"});
                if (c_.is_punct(":")) {
                    pass();
                    type(true);
                }
                if (c_.is_punct(",")) pass();
                else if (c_.is_punct("|")) {
                    pass();
                    break;
                } else if (c_.index() == before) {
                    pass();
                }
            }
        }
        if (c_.is_punct("->")) {
            pass();
            type(false);
        }
    }

    void attribute() {
        pass();
        if (c_.is_punct("!")) pass();
        if (c_.is_group(Delimiter::bracket)) group_with(&Walk::attribute_inside);
    }

    // `path`, `path(tokens)` or `path = expression`: only an expression is syntax to walk.
    void attribute_inside() {
        while (!c_.at_end() && !c_.is_punct("=") && c_.peek()->kind != TokenKind::group) pass();
        // Names before the `=` were copied without going through path(), so the visitor does not
        // meet an attribute's own path.
        if (c_.is_punct("=")) {
            pass();
            run();
        }
        while (!c_.at_end()) copy_unvisited();
    }

    // ---- items declared inside an expression ----

    bool item(void (Walk::*rest)()) {
        (this->*rest)();
        // An item's readers stop before a body or an initializer, so the loop in run() walks
        // those; the constant result lets word() return the call directly.
        return true;
    }

    void name_and_generics() {
        pass();  // the keyword
        if (is_name(c_.peek())) pass();
        if (c_.starts_with_char('<')) generics();
    }

    void function() {
        name_and_generics();
        if (c_.is_group(Delimiter::paren)) group_with(&Walk::parameters);
        if (c_.is_punct("->")) {
            pass();
            type(true);
        }
        // Ends before the body, which run() then walks as an ordinary group.
        where_clause();
    }

    void structure() {
        name_and_generics();
        where_clause();
        if (c_.is_group(Delimiter::brace)) group_with(&Walk::named_fields);
        else if (c_.is_group(Delimiter::paren)) {
            group_with(&Walk::tuple_fields);
            // A tuple struct has its clause after the fields, as in `struct S<T>(T) where T: A;`,
            // a braced one before them. The call for the place not used does nothing.
            where_clause();
        }
    }

    void enumeration() {
        name_and_generics();
        where_clause();
        if (c_.is_group(Delimiter::brace)) group_with(&Walk::variants);
    }

    // The body is left to run(), where word() finds the `fn`, `type` and `const` items in it.
    void trait() {
        name_and_generics();
        // `:` brings supertraits, `=` the bounds of a trait alias.
        if (c_.is_punct(":") || c_.is_punct("=")) {
            pass();
            bounds();
        }
        where_clause();
    }

    void alias() {
        name_and_generics();
        if (c_.is_punct(":")) {
            pass();
            bounds();
        }
        // An associated type may have its clause on either side of the `=`, so it is sought twice;
        // where_clause() stops at `=` to leave the type for the lines below.
        where_clause();
        if (c_.is_punct("=")) {
            pass();
            type(true);
        }
        where_clause();
    }

    // Relies on value_item_follows() having seen the name and the colon, so the unchecked passes
    // have their tokens.
    void value() {
        pass();  // `const` or `static`
        if (c_.is_ident("mut")) pass();
        pass();  // the name
        pass();  // `:`
        type(true);
    }

    void implementation() {
        pass();
        if (c_.starts_with_char('<')) generics();
        if (c_.is_ident("const")) pass();
        // A `!` before a name marks a negative impl, as in `impl !Send for X`. Any other `!` is
        // left for the type parser.
        if (c_.is_punct("!") && c_.peek(1) && c_.peek(1)->kind == TokenKind::ident) pass();
        // Before `for` this is the trait, read as a type all the same, so the visitor meets
        // `Trait` of `impl Trait for X` in visit_type().
        type(true);
        if (c_.is_ident("for")) {
            pass();
            type(true);
        }
        where_clause();
    }

    // `<'a: 'b, T: Bound = Default, const N: usize = 3>`
    void generics() {
        pass_char('<');
        // Looks at the first character only, because the end may be joined to another: in `<T =
        // Vec<u8>>` the type takes one `>` of the `>>` and what is left closes this list.
        while (!c_.at_end() && !c_.starts_with_char('>')) {
            const std::size_t before = c_.index();
            if (c_.is_punct("#")) attribute();
            if (c_.is_lifetime()) {
                lifetime();
                if (c_.is_punct(":")) {
                    pass();
                    while (c_.is_lifetime() || c_.is_punct("+")) pass();
                }
            } else if (c_.is_ident("const")) {
                pass();
                pass();  // the name
                if (c_.is_punct(":")) {
                    pass();
                    type(true);
                }
                if (c_.is_punct("=")) {
                    pass();
                    // A default in braces is walked as a block. A bare one, such as `3` or `-1`,
                    // is copied up to the `,` or `>`; run() would take that `>` for an operator.
                    if (c_.peek() && c_.peek()->kind == TokenKind::group) walked_group();
                    else
                        while (!c_.at_end() && !c_.is_punct(",") && !c_.starts_with_char('>')) pass();
                }
            } else if (is_name(c_.peek())) {
                pass();
                if (c_.is_punct(":")) {
                    pass();
                    bounds();
                }
                if (c_.is_punct("=")) {
                    pass();
                    type(true);
                }
            }
            // Without a comma, a round that took nothing copies one token, so a parameter of an
            // unexpected form cannot hold the loop.
            if (c_.is_punct(",")) pass();
            else if (c_.index() == before) pass();
        }
        pass_char('>');
    }

    // `where T: Bound, 'a: 'b, for<'x> &'x T: Bound`
    void where_clause() {
        // Makes the call harmless where there is no clause, so callers need no check.
        if (!c_.is_ident("where")) return;
        pass();
        while (!c_.at_end() && !c_.is_group(Delimiter::brace) && !c_.is_punct(";") && !c_.is_punct("=")) {
            const std::size_t before = c_.index();
            if (c_.is_lifetime()) {
                lifetime();
                if (c_.is_punct(":")) pass();
                while (c_.is_lifetime() || c_.is_punct("+")) pass();
            } else {
                if (c_.is_ident("for")) {
                    // The lifetimes that `for<'x>` declares go through pass(), so the visitor sees
                    // them as it sees those in the bounds.
                    pass();
                    pass_char('<');
                    while (!c_.at_end() && !c_.starts_with_char('>')) pass();
                    pass_char('>');
                }
                type(false);
                if (c_.is_punct(":")) {
                    pass();
                    bounds();
                }
            }
            // A type that did not parse leaves the cursor in place; one token is then copied and
            // the next round tries again from there.
            if (c_.is_punct(",")) pass();
            else if (c_.index() == before) pass();
        }
    }

    // `(&self, x: &u8, (a, b): (A, B))`
    void parameters() {
        while (!c_.at_end()) {
            const std::size_t before = c_.index();
            while (c_.is_punct("#")) attribute();
            // Tried on each parameter. A pattern such as `&x: &u8` fails at `self` with the cursor
            // unmoved and is read by run() instead. A plain `self` takes that way too and has no
            // `:` after it.
            if (!reference_receiver()) {
                run({":", ","});
                if (c_.is_punct(":")) {
                    pass();
                    // The `...` of a C-variadic parameter is no type, so it is copied.
                    if (c_.is_punct("...")) pass();
                    else type(true);
                }
            }
            if (c_.is_punct(",")) pass();
            else if (c_.index() == before) pass();
        }
    }

    // `&self`, `&'a mut self`: the reference type `&Self` that they stand for.
    bool reference_receiver() {
        // Works on a copy, assigned back only once `self` is found, so a false result has consumed
        // and written nothing.
        Cursor probe = c_;
        if (!probe.eat_char('&')) return false;
        Type t;
        t.kind = TypeKind::reference;
        if (probe.is_lifetime()) t.lifetime = Lifetime{probe.take().text.substr(1)};
        t.is_mut = probe.eat_ident("mut");
        if (!probe.eat_ident("self")) return false;
        c_ = probe;
        Type self_type;
        self_type.kind = TypeKind::path;
        PathSegment self_segment;
        self_segment.ident = "Self";
        self_type.path.segments.push_back(std::move(self_segment));
        t.elems.push_back(std::move(self_type));
        // The receiver is written from `t` after the visit, so a lifetime the visitor puts on
        // `&self` comes out as `&'a self`, and a changed `mut` shows too. Changes to the referred
        // type are not written, as `self` has no place for them.
        v_.visit_type(t);
        out_.push_back(Token::punct("&"));
        if (t.lifetime) out_.push_back(Token::lifetime(t.lifetime->name));
        if (t.is_mut) out_.push_back(Token::ident("mut"));
        out_.push_back(Token::ident("self"));
        return true;
    }

    void field_start() {
        while (c_.is_punct("#")) attribute();
        if (c_.is_ident("pub")) {
            pass();
            // The group of `pub(crate)` belongs to the visibility; it must go before a tuple
            // field's type is read, or it would be parsed as that type.
            if (c_.is_group(Delimiter::paren)) walked_group();
        }
    }

    void named_fields() {
        while (!c_.at_end()) {
            const std::size_t before = c_.index();
            field_start();
            if (is_name(c_.peek())) pass();
            if (c_.is_punct(":")) {
                pass();
                type(true);
            }
            if (c_.is_punct("=")) {
                pass();
                // The stop sees only the comma between fields: those of `f(a, b)` are inside a
                // group, and closure() takes those of `|a, b|` itself.
                run({","});
            }
            if (c_.is_punct(",")) pass();
            else if (c_.index() == before) pass();
        }
    }

    void tuple_fields() {
        while (!c_.at_end()) {
            const std::size_t before = c_.index();
            field_start();
            // Tuple fields have no name or colon, so the type follows the attributes and
            // visibility directly.
            type(true);
            if (c_.is_punct(",")) pass();
            else if (c_.index() == before) pass();
        }
    }

    void variants() {
        while (!c_.at_end()) {
            const std::size_t before = c_.index();
            field_start();
            if (is_name(c_.peek())) pass();
            if (c_.is_group(Delimiter::brace)) group_with(&Walk::named_fields);
            else if (c_.is_group(Delimiter::paren)) group_with(&Walk::tuple_fields);
            // An explicit discriminant, walked as an expression up to the comma before the next
            // variant.
            if (c_.is_punct("=")) {
                pass();
                run({","});
            }
            if (c_.is_punct(",")) pass();
            else if (c_.index() == before) pass();
        }
    }

    VisitMut& v_;
    Cursor c_;
    Tokens out_;
};

}  // namespace

void walk_tokens(VisitMut& v, Tokens& tokens) {
    Walk walk(v, tokens);
    walk.run();
    // Replaced only after the run, because the walk's cursor reads from `tokens` until then.
    tokens = walk.take();
}

}  // namespace rust_syntax
