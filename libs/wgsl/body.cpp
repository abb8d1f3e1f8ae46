// Statements and expressions of function bodies. Every opening bracket,
// block and prefix operator takes one nesting level, so downloaded text
// cannot drive the recursion deeper than the limit.
#include "wgsl/body.hpp"

#include <tuple>
#include <utility>

#include <fmt/format.h>

namespace wgsl {
namespace {

using Failure = base::unexpected<ParseError>;

std::string shown(const Token& token) {
    if (token.kind == TokenKind::End) return "end of file";
    return fmt::format("'{}'", token.text);
}

// Matches symbols only, unlike next_is(), which also matches keywords and other words.
bool is(const Token& token, std::string_view text) { return token.kind == TokenKind::Symbol && token.text == text; }

// The first two are prefixes, so textureSampleLevel counts too; textureLoad must match whole, and
// calls such as textureDimensions do not count.
bool texture_read(std::string_view callee) {
    return callee.starts_with("textureSample") || callee.starts_with("textureGather") || callee == "textureLoad";
}

}  // namespace

// Which "<" open a template list, found as the language defines it: an
// identifier followed by "<" is a candidate, closed by a ">" at the same
// bracket depth; an assignment, ";", ":" or a brace ends every candidate,
// "&&" and "||" those at their depth.
Bodies::Bodies(const std::vector<Token>& tokens)
    : tokens_(tokens), template_end_(tokens.size(), 0), closes_template_(tokens.size(), false) {
    // A "<" still waiting for its ">": its token index and the bracket depth it was met at.
    struct Pending {
        std::size_t at;
        std::size_t depth;
    };
    // In `a < b && c > d` the "&&" drops the candidate, so the later ">" is a comparison. In `a <
    // (b > c)` the ">" stands one bracket deeper than the candidate and closes nothing.
    std::vector<Pending> pending;
    std::size_t depth = 0;
    // True when token i + 1 starts right where token i ends. Shifts come as separate tokens, so
    // only this tells `<<` from `< <`.
    auto glued = [&](std::size_t i) { return i + 1 < tokens.size() && tokens[i + 1].span.start == tokens[i].span.end; };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // `a << b` and `a <<= b` come as "<" "<" and "<" "<=", and neither can open a template
        // list.
        if (t.kind == TokenKind::Identifier && i + 1 < tokens.size() && is(tokens[i + 1], "<") &&
            !(glued(i + 1) && (is(tokens[i + 2], "<") || is(tokens[i + 2], "<=")))) {
            pending.push_back({i + 1, depth});
            ++i;
            continue;
        }
        if (t.kind != TokenKind::Symbol) continue;
        std::string_view s = t.text;
        if (s == ">") {
            if (!pending.empty() && pending.back().depth == depth) {
                // Zero in template_end_ means "opens no list". No real end can be zero, as an
                // identifier and the "<" stand before it. Nested lists close from the inside out:
                // in `array<vec2<f32>, 3>` the first ">" belongs to vec2.
                template_end_[pending.back().at] = i;
                closes_template_[i] = true;
                pending.pop_back();
            }
        } else if (s == "(" || s == "[") {
            ++depth;
        } else if (s == ")" || s == "]") {
            while (!pending.empty() && pending.back().depth >= depth) pending.pop_back();
            // A stray closing bracket must not wrap the unsigned depth.
            if (depth > 0) --depth;
        } else if (s == "=" || s == ";" || s == ":" || s == "{" || s == "}") {
            // The depth starts again as well, so unbalanced brackets in one statement do not
            // disturb the matching in the next.
            pending.clear();
            depth = 0;
        } else if (s == "&&" || s == "||") {
            while (!pending.empty() && pending.back().depth == depth) pending.pop_back();
        }
    }
}

// Past the end this repeats the last token, so looking ahead needs no bounds check by the caller.
// The token list must not be empty, and the loops that test for TokenKind::End count on it being
// last.
const Token& Bodies::peek(std::size_t ahead) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }

// Stays on the last token once there. The reference points into the token list, not at the cursor,
// so callers may keep it while they read on.
const Token& Bodies::take() {
    const Token& token = peek();
    if (at_ + 1 < tokens_.size()) ++at_;
    return token;
}

// Compares the text whatever the token's kind, so it serves keywords and symbols alike. The End
// token matches nothing.
bool Bodies::next_is(std::string_view text, std::size_t ahead) const {
    const Token& token = peek(ahead);
    return token.kind != TokenKind::End && token.text == text;
}

// For operators that come as two tokens: `%=` is "%" then "=" with no space between, while `% =`
// is not accepted.
bool Bodies::glued(std::string_view first, std::string_view second) const {
    return is(peek(), first) && is(peek(1), second) && peek(1).span.start == peek().span.end;
}

// Describes the next token without taking it; at the end of the text a missing semicolon reads
// "expected ';', found end of file".
ParseError Bodies::expected(std::string_view what) const {
    const Token& found = peek();
    return {fmt::format("expected {}, found {}", what, shown(found)), {{found.span, fmt::format("expected {}", what)}}};
}

Bodies::Step Bodies::expect(std::string_view text) {
    if (!next_is(text)) return Failure(expected(fmt::format("'{}'", text)));
    take();
    return {};
}

// Each successful call is paired with a --depth_ once the bracket, block or operand has been read.
// Error paths leave the level taken, because an error ends the whole read and both entry points,
// read() and initializer_type(), set depth_ to zero.
Bodies::Step Bodies::enter() {
    if (depth_ >= max_nesting)
        return Failure(ParseError{fmt::format("brackets nest deeper than {} levels", max_nesting), {{peek().span, ""}}, true});
    ++depth_;
    return {};
}

void Bodies::node() { ++expressions_; }

// Adds to the innermost scope, so at least one must be open. Shadowing and repeated names are
// accepted alike.
void Bodies::declare(std::string_view name) { scopes_.back().push_back(name); }

// A name found in no open scope is recorded as free, with its place. Functions called and
// constructors written in the body land here too, once for each use, so free_ may hold duplicates.
void Bodies::use(const Token& name) {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
        for (auto defined : *scope)
            if (defined == name.text) return;
    free_.push_back({name.text, name.span});
}

// `at` is the index of the body's "{"; the result is where the cursor stands after the matching
// "}". The counts and free_ are not reset here, so they add up from one call to the next.
base::expected<std::size_t, ParseError> Bodies::read(std::size_t at, const std::vector<std::string_view>& parameters) {
    at_ = at;
    depth_ = 0;
    // The parameters form the outermost scope, and block() opens its own inside it.
    scopes_.assign(1, parameters);
    if (auto done = block(); !done) return Failure(done.error());
    return at_;
}

Bodies::Step Bodies::block() {
    if (!next_is("{")) return Failure(expected("'{'"));
    if (auto deeper = enter(); !deeper) return deeper;
    take();
    scopes_.emplace_back();
    while (!next_is("}")) {
        // Without this check the End token would go to statement(), which would ask for an
        // expression instead of the missing brace.
        if (peek().kind == TokenKind::End) return Failure(expected("'}'"));
        if (auto done = statement(); !done) return done;
    }
    take();
    scopes_.pop_back();
    --depth_;
    return {};
}

Bodies::Step Bodies::attributes() {
    while (next_is("@")) {
        take();
        if (peek().kind != TokenKind::Identifier) return Failure(expected("identifier"));
        take();
        // Attributes such as `@fragment` have no arguments; the loop goes on to the next "@".
        if (!next_is("(")) continue;
        // Arguments of attributes name things of their own (diagnostic
        // rules, built-ins): only their balance matters here.
        std::size_t open = 0;
        // The first token is the "(" just seen, so the first round raises `open` to 1 and the loop
        // ends after the bracket that matches it. Inner brackets take nesting levels as well,
        // though nothing here recurses.
        do {
            if (peek().kind == TokenKind::End) return Failure(expected("')'"));
            if (is(peek(), "(")) {
                if (auto deeper = enter(); !deeper) return deeper;
                ++open;
            } else if (is(peek(), ")")) {
                --depth_;
                --open;
            }
            take();
        } while (open > 0);
    }
    return {};
}

// The first word picks the reader. Whatever starts with no known keyword is an assignment, an
// increment or a call and goes to simple_statement().
Bodies::Step Bodies::statement() {
    if (auto read = attributes(); !read) return read;
    const Token& first = peek();
    if (is(first, ";")) {
        take();
        return {};
    }
    if (is(first, "{")) return block();
    std::string_view word = first.kind == TokenKind::Identifier ? first.text : std::string_view();
    // Keeps the step's own error if it failed, otherwise asks for the semicolon. Statements that
    // end in a block return without it.
    auto ended = [&](Step step) -> Step {
        if (!step) return step;
        return expect(";");
    };
    if (word == "let" || word == "var" || word == "const") return ended(declaration());
    if (word == "return") {
        take();
        if (next_is(";")) return ended({});
        return ended(expression());
    }
    if (word == "if") return if_statement();
    if (word == "switch") return switch_statement();
    if (word == "loop") return loop_statement();
    if (word == "for") return for_statement();
    if (word == "while") {
        take();
        if (auto condition = expression(); !condition) return condition;
        if (auto read = attributes(); !read) return read;
        return block();
    }
    // Read as a statement of its own, so loop_statement() needs no code for it; a `break if`
    // inside its block comes back through the branch below.
    if (word == "continuing") {
        take();
        if (auto read = attributes(); !read) return read;
        return block();
    }
    if (word == "break") {
        take();
        if (next_is("if")) {
            take();
            return ended(expression());
        }
        return ended({});
    }
    if (word == "continue" || word == "discard") {
        take();
        return ended({});
    }
    if (word == "const_assert") {
        take();
        return ended(expression());
    }
    return ended(simple_statement());
}

// Leaves the semicolon to the caller, because the header of a `for` uses this too.
Bodies::Step Bodies::declaration() {
    std::string_view word = take().text;
    if (word == "var" && next_is("<")) {
        // The address space and access mode: enumerants, not names in scope.
        if (template_end_[at_] == 0) return Failure(expected("'>'"));
        at_ = template_end_[at_] + 1;
    }
    if (peek().kind != TokenKind::Identifier) return Failure(expected("identifier"));
    std::string_view name = take().text;
    if (next_is(":")) {
        take();
        if (auto read = type(); !read) return read;
    }
    // Only `var` may go without a value. The name is declared after the value is read, so in `let
    // x = x + 1;` the second x means an outer one.
    if (next_is("=")) {
        take();
        if (auto value = expression(); !value) return value;
    } else if (word != "var") {
        return Failure(expected("'='"));
    }
    // Not in scope within its own initializer.
    declare(name);
    return {};
}

Bodies::Step Bodies::simple_statement() {
    // Handled before unary(), so that `_` is not looked up and recorded as a free name.
    if (next_is("_") && next_is("=", 1)) {
        take();
        take();
        return expression();
    }
    // The target is a unary expression, which covers `*p`, `a.b[i]` and a plain call `f(x)`. A
    // full expression() could take an operator that belongs to the statement.
    if (auto target = unary(); !target) return target;
    for (std::string_view op : {"=", "+=", "-=", "*=", "/="}) {
        if (is(peek(), op)) {
            take();
            return expression();
        }
    }
    // The rest of the compound assignments come as two tokens: `<<=` is "<" then "<=", and `>>=`
    // is ">" then ">=". value() stops in front of these same pairs.
    for (auto [a, b] : {std::pair{"%", "="}, {"&", "="}, {"|", "="}, {"^", "="}, {"<", "<="}, {">", ">="}}) {
        if (glued(a, b)) {
            take();
            take();
            return expression();
        }
    }
    if (is(peek(), "++") || is(peek(), "--")) take();
    return {};
}

Bodies::Step Bodies::if_statement() {
    // An else-if chain is read in a loop: its length costs no depth.
    while (true) {
        take();  // "if"
        if (auto condition = expression(); !condition) return condition;
        if (auto read = attributes(); !read) return read;
        if (auto then = block(); !then) return then;
        if (!next_is("else")) return {};
        take();
        if (!next_is("if")) {
            if (auto read = attributes(); !read) return read;
            return block();
        }
    }
}

// The braces here take no nesting level and open no scope. The recursion stays bounded all the
// same, since each clause's body is a block() that takes its own level.
Bodies::Step Bodies::switch_statement() {
    take();
    if (auto selector = expression(); !selector) return selector;
    if (auto read = attributes(); !read) return read;
    if (auto open = expect("{"); !open) return open;
    while (!next_is("}")) {
        if (auto read = attributes(); !read) return read;
        if (next_is("default")) {
            take();
        } else if (next_is("case")) {
            take();
            // Reads `case 1, 2, default:` one selector at a time. The loop test runs again after a
            // comma, so a trailing one is accepted.
            while (!next_is(":") && !next_is("{")) {
                if (next_is("default")) {
                    take();
                } else if (auto value = expression(); !value) {
                    return value;
                }
                if (!next_is(",")) break;
                take();
            }
        } else {
            // The End token arrives here too, so an unclosed switch ends in an error and not in an
            // endless loop.
            return Failure(expected("'case', 'default' or '}'"));
        }
        if (next_is(":")) take();
        if (auto read = attributes(); !read) return read;
        if (auto body = block(); !body) return body;
    }
    take();
    return {};
}

Bodies::Step Bodies::loop_statement() {
    take();
    if (auto read = attributes(); !read) return read;
    return block();
}

// The level taken covers the header's brackets and is given back before the body, whose block()
// takes one itself. The scope stays open until the body has been read, so the body sees the loop
// variable.
Bodies::Step Bodies::for_statement() {
    take();
    if (auto deeper = enter(); !deeper) return deeper;
    if (auto open = expect("("); !open) return open;
    // The initializer's names live for the loop only.
    scopes_.emplace_back();
    if (next_is("let") || next_is("var") || next_is("const")) {
        if (auto init = declaration(); !init) return init;
    } else if (!next_is(";")) {
        if (auto init = simple_statement(); !init) return init;
    }
    if (auto semicolon = expect(";"); !semicolon) return semicolon;
    // Each of the three parts may be missing, so `for (;;)` is accepted.
    if (!next_is(";"))
        if (auto condition = expression(); !condition) return condition;
    if (auto semicolon = expect(";"); !semicolon) return semicolon;
    if (!next_is(")"))
        if (auto update = simple_statement(); !update) return update;
    if (auto close = expect(")"); !close) return close;
    --depth_;
    if (auto body = block(); !body) return body;
    scopes_.pop_back();
    return {};
}

// The type's name is not passed to use(), so `let a: Foo = b;` records b but not Foo.
Bodies::Step Bodies::type() {
    if (peek().kind != TokenKind::Identifier) return Failure(expected("type"));
    take();
    if (next_is("<")) return template_list();
    return {};
}

// A template list's arguments are types and enumerants: skipped whole,
// neither counted nor resolved.
Bodies::Step Bodies::template_list() {
    // Zero means the constructor found no matching ">" for this "<".
    if (template_end_[at_] == 0) return Failure(expected("'>'"));
    at_ = template_end_[at_] + 1;
    return {};
}

namespace {

// An operator as value() sees it: a higher precedence binds tighter, and `tokens` is how many
// tokens spell it, two for a shift.
struct BinaryOp {
    int precedence;
    std::size_t tokens;
    Operator kind;
};

}  // namespace

// value() with the type dropped, for callers that only need the syntax read.
Bodies::Step Bodies::expression(int min_precedence) {
    if (auto read = value(min_precedence); !read) return Failure(read.error());
    return {};
}

Bodies::Step Bodies::unary() {
    if (auto read = unary_value(); !read) return Failure(read.error());
    return {};
}

// Precedence climbing. The right side is read with a minimum one above the operator's own, so in
// `a + b * c` it takes `b * c` (9 meets 9), while in `a - b - c` it stops at the second "-" (8 is
// below 9) and the loop groups from the left. A long chain therefore costs no depth, and the
// recursion is bounded by the few precedence levels.
Bodies::Typed Bodies::value(int min_precedence) {
    auto left = unary_value();
    if (!left) return left;
    while (true) {
        const Token& t = peek();
        if (t.kind != TokenKind::Symbol) return left;
        std::string_view s = t.text;
        BinaryOp op{0, 1, Operator::additive};
        if (s == "||") {
            op = {1, 1, Operator::logical};
        } else if (s == "&&") {
            op = {2, 1, Operator::logical};
        } else if (s == "|" || s == "^" || s == "&" || s == "%") {
            if (glued(s, "=")) return left;  // a compound assignment
            op.precedence = s == "|" ? 3 : s == "^" ? 4 : s == "&" ? 5 : 9;
            op.kind = s == "%" ? Operator::arithmetic : Operator::bitwise;
        } else if (s == "==" || s == "!=" || s == "<=" || s == ">=") {
            op = {6, 1, Operator::comparison};
        } else if (s == "<") {
            if (glued("<", "<=")) return left;
            // Touching signs are one shift of two tokens; a single sign is a comparison.
            op = glued("<", "<") ? BinaryOp{7, 2, Operator::shift} : BinaryOp{6, 1, Operator::comparison};
        } else if (s == ">") {
            // This ">" ends a template list and is no operator, so the expression stops before it.
            if (closes_template_[at_]) return left;
            if (glued(">", ">=")) return left;
            op = glued(">", ">") ? BinaryOp{7, 2, Operator::shift} : BinaryOp{6, 1, Operator::comparison};
        } else if (s == "+" || s == "-") {
            op.precedence = 8;
        } else if (s == "*" || s == "/") {
            op = {9, 1, s == "*" ? Operator::multiply : Operator::arithmetic};
        } else {
            return left;
        }
        // Nothing has been taken yet, so the outer call finds the operator still in place and can
        // use it.
        if (op.precedence < min_precedence) return left;
        for (std::size_t i = 0; i < op.tokens; ++i) take();
        auto right = value(op.precedence + 1);
        if (!right) return right;
        // One count for each operator besides its operands: `a + b * c` counts five, three names
        // and two operators.
        node();
        if (scope_) *left = binary_type(op.kind, *left, *right);
    }
}

// A prefix operator applies to an operand that already has its postfix parts, so `-a.b` negates
// the member. Binary operators are left to value(), so `-a * b` multiplies the negated a. Each
// prefix recurses and takes a level, while members and indexes are read in a loop.
Bodies::Typed Bodies::unary_value() {
    const Token& t = peek();
    if (is(t, "-") || is(t, "!") || is(t, "~") || is(t, "*") || is(t, "&")) {
        if (auto deeper = enter(); !deeper) return Failure(deeper.error());
        const std::string_view op = take().text;
        auto operand = unary_value();
        if (!operand) return operand;
        node();
        --depth_;
        return scope_ ? unary_type(op, *operand) : ValueType{};
    }
    auto type = primary_value();
    if (!type) return type;
    while (true) {
        if (next_is(".")) {
            take();
            if (peek().kind != TokenKind::Identifier) return Failure(expected("identifier"));
            // Member names belong to the value's type, not to a scope, so they are not passed to
            // use().
            const std::string_view member = take().text;
            if (scope_) *type = scope_->member(*type, member);
            node();
        } else if (next_is("[")) {
            if (auto deeper = enter(); !deeper) return Failure(deeper.error());
            take();
            if (auto index = expression(); !index) return Failure(index.error());
            if (auto close = expect("]"); !close) return Failure(close.error());
            --depth_;
            node();
            if (scope_) *type = index_type(*type);
        } else {
            return type;
        }
    }
}

Bodies::Typed Bodies::primary_value() {
    const Token& t = peek();
    if (t.kind == TokenKind::Number) {
        take();
        node();
        return literal_type(t.text);
    }
    if (is(t, "(")) {
        if (auto deeper = enter(); !deeper) return Failure(deeper.error());
        take();
        // Brackets pass the inner type on and add nothing to the expression count.
        auto inner = value();
        if (!inner) return inner;
        if (auto close = expect(")"); !close) return Failure(close.error());
        --depth_;
        return inner;
    }
    if (t.kind != TokenKind::Identifier) return Failure(expected("expression"));
    const Token& name = take();
    node();
    // Literals, though they come as identifiers; returning here keeps them out of free_.
    if (name.text == "true" || name.text == "false") return ValueType{ValueType::Scalar::boolean, 1};
    // Free names are gathered only while bodies are read. While initializer_type() runs, scope_ is
    // set and names are resolved through it instead.
    if (!scope_) use(name);
    // The type a template list names: the whole callee's (`array<u32, 3>`,
    // `vec3<f32>`), or for `bitcast<u32>` the one between its brackets.
    ValueType written;
    ValueType component;
    // In `a < b` the "<" opens no list, so it is left for value() to read as a comparison.
    if (next_is("<") && template_end_[at_] != 0) {
        if (scope_) {
            // Must come before template_list(), which moves the cursor off the "<".
            const std::string inner = template_text(at_);
            written = scope_->type(fmt::format("{}<{}>", name.text, inner));
            component = scope_->type(inner);
        }
        if (auto read = template_list(); !read) return Failure(read.error());
    } else if (scope_) {
        // A type written whole (`f32`, `vec3f`, `mat2x2f`, a structure, an alias) is its own constructor.
        written = scope_->type(name.text);
    }
    // Without a "(" the name is a value, not a call.
    if (!next_is("(")) return scope_ ? scope_->value(name.text) : ValueType{};
    if (texture_read(name.text)) ++texture_reads_;
    auto given = arguments();
    if (!given) return Failure(given.error());
    if (!scope_) return ValueType{};
    // A callee that names a known type is a constructor and gives that type. Any other call is
    // typed from its name, the bracketed type and the arguments.
    if (written.known()) return written;
    return call_type(name.text, component, *given);
}

// Joins the token texts without spaces, so `array< vec2<f32>, 3 >` gives "vec2<f32>,3".
std::string Bodies::template_text(std::size_t open) const {
    std::string text;
    for (std::size_t i = open + 1; i < template_end_[open]; ++i) text += tokens_[i].text;
    return text;
}

// The caller has already seen the "(". A trailing comma is accepted, and `f(a b)` leaves the loop
// at b, where the missing bracket is reported. Without a scope the arguments are read and counted,
// but the result stays empty.
base::expected<Arguments, ParseError> Bodies::arguments() {
    if (auto deeper = enter(); !deeper) return Failure(deeper.error());
    take();
    Arguments given;
    while (!next_is(")")) {
        auto argument = value();
        if (!argument) return Failure(argument.error());
        if (scope_) add_argument(given, *argument);
        if (!next_is(",")) break;
        take();
    }
    if (auto close = expect(")"); !close) return Failure(close.error());
    --depth_;
    return given;
}

// Reads the expression at `at` a second way, for its type only. The counts are put back so this
// pass adds nothing to them, and the set scope_ keeps names out of free_. A syntax error, or an
// expression not followed by ";", gives a default ValueType and no message.
ValueType Bodies::initializer_type(std::size_t at, const TypeScope& scope) {
    const auto counted = std::pair{expressions_, texture_reads_};
    at_ = at;
    depth_ = 0;
    scope_ = &scope;
    auto read = value();
    // Cleared on success and failure alike: a later read() would otherwise stop recording free
    // names and keep using a scope that belongs to the caller.
    scope_ = nullptr;
    std::tie(expressions_, texture_reads_) = counted;
    if (!read || !is(peek(), ";")) return {};
    return *read;
}

}  // namespace wgsl
