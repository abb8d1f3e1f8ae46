// Module-scope declarations, one token at a time; function bodies are read
// in full (body.cpp), module-scope initializers walked for balance under
// the nesting limit.
#include <map>

#include <fmt/format.h>

#include "wgsl/body.hpp"
#include "wgsl/lexer.hpp"
#include "wgsl/types.hpp"
#include "wgsl/wgsl.hpp"

namespace wgsl {
namespace {

using Failure = base::unexpected<ParseError>;

// The end token has empty text, so it is named in words; quoting it would show '' in the message.
std::string shown(const Token& token) {
    if (token.kind == TokenKind::End) return "end of file";
    return fmt::format("'{}'", token.text);
}

// A function as read, before its types can be resolved. An alias may be declared further down the
// module, so the argument and result types stay as text here and `finish` fills
// `function.argument_types` and `function.result`. `result` stays empty when there is no "->".
struct RawFunction {
    Function function;
    std::vector<std::string> arguments;  // raw type texts
    std::optional<std::string> result;
};

// A module-scope constant or override whose type others' initializers may need.
struct Valued {
    std::string name;
    std::string written;  // its declared type, empty without one
    // Zero is free to mean "none" because the keyword, the name and the "=" come before any value,
    // so a real initializer has a higher index.
    std::size_t initializer = 0;  // the token its value starts at; 0 without one
    // Empty for a constant. An index rather than a pointer, since `Module::overrides` still grows
    // while declarations are read.
    std::optional<std::size_t> override_at{};  // its place in `Module::overrides`
};

// Optional capabilities: only multisampled shading and cube-array textures
// are allowed, and both need no word of their own.
std::optional<std::string> refused_name(const Token& token) {
    static constexpr std::string_view words[] = {"f16", "f64", "push_constant", "binding_array", "ray_query",
                                                 "acceleration_structure", "primitive_index", "clip_distances",
                                                 "blend_src", "subgroup_invocation_id", "subgroup_size"};
    std::string_view t = token.text;
    if (token.kind == TokenKind::Number) {
        bool hex = t.starts_with("0x") || t.starts_with("0X");
        // "lf" is tested before the "h" suffix and for every number; tokens keep their suffix
        // because the lexer reads letters as part of the number.
        if (t.ends_with("lf")) return "f64";
        if (!hex && t.ends_with('h')) return "f16";
        return std::nullopt;
    }
    if (token.kind != TokenKind::Identifier) return std::nullopt;
    for (auto word : words)
        if (t == word) return std::string(t.starts_with("subgroup") ? "subgroups" : t);
    // The subgroup built-in functions: subgroupAdd, subgroupBallot, ...
    if (t.size() > 8 && t.starts_with("subgroup") && t[8] >= 'A' && t[8] <= 'Z') return "subgroups";
    return std::nullopt;
}

// Collects uses in source order, one entry per use, so a capability used twice is listed twice.
// Nothing here fails: the list goes into the module for the caller to judge.
std::vector<RefusedUse> refused_uses(const std::vector<Token>& tokens) {
    std::vector<RefusedUse> out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Identifier && tokens[i].text == "enable") {
            // Every extension enabled is refused, the allowed ones need none.
            for (++i; i < tokens.size() && tokens[i].text != ";" && tokens[i].kind != TokenKind::End; ++i)
                if (tokens[i].kind == TokenKind::Identifier) out.push_back({std::string(tokens[i].text), tokens[i].span});
            continue;
        }
        if (auto name = refused_name(tokens[i])) out.push_back({std::move(*name), tokens[i].span});
        // The newer name of the push-constant address space; only as one,
        // since "immediate" is free as a name anywhere else.
        if (i >= 2 && tokens[i].kind == TokenKind::Identifier && tokens[i].text == "immediate" &&
            tokens[i - 1].text == "<" && tokens[i - 2].text == "var")
            out.push_back({"push_constant", tokens[i].span});
    }
    return out;
}

// Recursive descent over the token vector with one cursor, `at_`. Declarations are recorded with
// their types as text while reading, and whatever needs the whole module (free names, aliases,
// override types) is settled afterwards by `run` and `finish`. One object reads one module, since
// `finish` moves the result out.
class Parser {
public:
    Parser(std::string_view source, std::vector<Token> tokens)
        : source_(source), tokens_(std::move(tokens)), bodies_(tokens_) {}

    // Stops at the first error. The order matters: the free-name check needs `names_` complete,
    // and `finish` comes last because it empties `module_`.
    base::expected<Module, ParseError> run() {
        while (peek().kind != TokenKind::End) {
            if (auto done = declaration(); !done) return Failure(done.error());
        }
        // Module-scope names may be used before they are declared, so the
        // bodies' free names are looked up once all are known.
        for (const auto& free : bodies_.free_names())
            if (!names_.contains(free.name) && !predeclared(free.name))
                return Failure(ParseError{fmt::format("no definition in scope for identifier: `{}`", free.name),
                                          {{free.span, ""}}});
        module_.expressions = bodies_.expressions();
        module_.texture_reads = bodies_.texture_reads();
        module_.refused = refused_uses(tokens_);
        return finish();
    }

private:
    std::string_view source_;
    std::vector<Token> tokens_;
    // Keeps a reference to `tokens_`, so it must be declared after it (members are built in
    // declaration order), and the vector must not be changed or the parser moved while bodies are
    // read.
    Bodies bodies_;
    std::size_t at_ = 0;
    Module module_;
    std::vector<RawFunction> functions_;
    std::map<std::string, std::string, std::less<>> aliases_;
    Structs structs_;
    // Every module-scope name with the place of its definition: functions, variables, constants,
    // overrides, structures and aliases share this one namespace. `std::less<>` lets it be
    // searched with a `string_view` without building a string.
    std::map<std::string, Span, std::less<>> names_;
    std::vector<Valued> valued_;
    // Each template argument read, by where it starts and how deep: a list
    // read as a type and then again as an expression reads its inner lists
    // once each, where commas inside unclosed lists made the rereads grow
    // exponentially with the nesting.
    struct ReadArgument {
        base::expected<std::string, ParseError> read;
        std::size_t end = 0;
    };
    std::map<std::pair<std::size_t, std::size_t>, ReadArgument> arguments_read_;

    const Token& peek(std::size_t ahead = 0) const {
        // Looking past the end gives the last token, which `tokenize` always makes an End. The
        // vector is therefore never empty and the subtraction can't wrap.
        return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
    }
    const Token& take() {
        const Token& token = peek();
        // The cursor stays on the End token once there, so a loop that calls `take` must test for
        // End itself or it would not finish.
        if (at_ + 1 < tokens_.size()) ++at_;
        return token;
    }
    // Compares text only, so it serves keywords and symbols alike. The kind is tested because End
    // carries an empty text.
    bool next_is(std::string_view text) const { return peek().kind != TokenKind::End && peek().text == text; }

    // Describes the current token without taking it, so it has to be called before the cursor
    // moves past the offending one.
    ParseError expected(std::string_view what) const {
        const Token& found = peek();
        return {fmt::format("expected {}, found {}", what, shown(found)), {{found.span, fmt::format("expected {}", what)}}};
    }
    base::expected<Token, ParseError> expect(std::string_view text) {
        if (!next_is(text)) return Failure(expected(fmt::format("'{}'", text)));
        return take();
    }
    base::expected<Token, ParseError> identifier() {
        if (peek().kind != TokenKind::Identifier) return Failure(expected("identifier"));
        return take();
    }

    base::expected<void, ParseError> define(const Token& name) {
        // `emplace` leaves an existing entry as it is, so on a clash `it` still holds the first
        // definition's span for the second label.
        auto [it, fresh] = names_.emplace(std::string(name.text), name.span);
        if (fresh) return {};
        return Failure(ParseError{fmt::format("redefinition of `{}`", name.text),
                                  {{name.span, ""}, {it->second, "previous definition"}}});
    }

    // Brackets walked to the matching close, none deeper than the limit.
    base::expected<void, ParseError> skip_until(std::string_view stop) {
        // Holds the closing bracket each open one waits for, so "(]" is caught as a mismatch and
        // the message can name the one expected. A vector, so deep input costs no call stack.
        std::vector<std::string_view> open;
        while (true) {
            const Token& token = peek();
            if (token.kind == TokenKind::End) return Failure(expected(fmt::format("'{}'", stop)));
            if (open.empty() && token.text == stop && token.kind == TokenKind::Symbol) return {};
            if (token.kind == TokenKind::Symbol) {
                std::string_view t = token.text;
                if (t == "(" || t == "[" || t == "{") {
                    // Tested before the push, so exactly `max_nesting` brackets may be open at
                    // once and the next one is refused. The last field marks the error as a limit
                    // rather than a syntax error.
                    if (open.size() >= max_nesting)
                        return Failure(ParseError{fmt::format("brackets nest deeper than {} levels", max_nesting),
                                                  {{token.span, ""}}, true});
                    open.push_back(t == "(" ? ")" : t == "[" ? "]" : "}");
                } else if (t == ")" || t == "]" || t == "}") {
                    if (open.empty() || open.back() != t)
                        return Failure(expected(open.empty() ? fmt::format("'{}'", stop) : fmt::format("'{}'", open.back())));
                    open.pop_back();
                    if (open.empty() && t == stop) return {};
                }
            }
            take();
        }
    }

    // Appends the attribute names in order and drops their arguments, which are only walked for
    // balance: `@group(0) @binding(1)` gives "group" and "binding". With no "@" ahead it takes
    // nothing and succeeds.
    base::expected<void, ParseError> attributes(std::vector<std::string>& names) {
        while (next_is("@")) {
            take();
            auto name = identifier();
            if (!name) return Failure(name.error());
            names.emplace_back(name->text);
            if (next_is("(")) {
                take();
                if (auto closed = skip_until(")"); !closed) return Failure(closed.error());
                take();
            }
        }
        return {};
    }

    // One argument of a template list: a type, or an expression such as an
    // array's count (`2 * N`, `(4)`), kept as its tokens' text. The
    // expression ends at a "," or ">" outside its brackets.
    base::expected<std::string, ParseError> template_argument(std::size_t depth) {
        const std::size_t start = at_;
        // The depth belongs in the key because the same tokens can be within the nesting limit at
        // one depth and past it at another. Failures are remembered too, and the cursor is put
        // where the first reading left it, so a remembered answer acts just like a fresh one.
        if (auto known = arguments_read_.find({start, depth}); known != arguments_read_.end()) {
            at_ = known->second.end;
            return known->second.read;
        }
        auto read = read_template_argument(depth);
        arguments_read_.insert_or_assign({start, depth}, ReadArgument{read, at_});
        return read;
    }

    // Tries a type first and accepts it only if a "," or ">" follows. In `array<f32, 2 * N>` the
    // second argument reads as the type "2", but "*" follows, so the cursor goes back and the
    // expression loop gives "2 * N".
    base::expected<std::string, ParseError> read_template_argument(std::size_t depth) {
        const std::size_t start = at_;
        if (auto as_type = type(depth); as_type && (next_is(",") || next_is(">"))) return as_type;
        else if (!as_type && as_type.error().past_limit) return as_type;
        at_ = start;
        std::string text;
        std::size_t open = 0;
        while (true) {
            const Token& token = peek();
            if (token.kind == TokenKind::End) return Failure(expected("',' or '>'"));
            const bool symbol = token.kind == TokenKind::Symbol;
            // Only "(" and "[" shield a "," or ">", so a comparison inside an argument needs
            // parentheses: `(a > b)` is kept whole, while a bare `a > b` ends after "a".
            if (symbol && open == 0 && (token.text == "," || token.text == ">")) break;
            if (symbol && (token.text == "(" || token.text == "[")) {
                if (++open > max_nesting)
                    return Failure(ParseError{fmt::format("brackets nest deeper than {} levels", max_nesting),
                                              {{token.span, ""}}, true});
            } else if (symbol && (token.text == ")" || token.text == "]")) {
                if (open == 0) return Failure(expected("',' or '>'"));
                --open;
            }
            // Tokens are joined by single spaces whatever the source had, so `(4)` becomes "( 4 )"
            // and comments inside disappear.
            if (!text.empty()) text += ' ';
            text += take().text;
        }
        // Reached with no text when a separator comes where an argument should be, as in
        // `vec2<,f32>`.
        if (text.empty()) return Failure(expected("type"));
        return text;
    }

    // A type as written, spaces normalised: `array<vec4<f32>, 8>`.
    base::expected<std::string, ParseError> type(std::size_t depth = 0) {
        if (depth >= max_nesting)
            return Failure(ParseError{fmt::format("types nest deeper than {} levels", max_nesting), {{peek().span, ""}}, true});
        std::string text;
        // A count such as the 8 in `array<vec4<f32>, 8>` comes through here as an argument of its
        // own.
        if (peek().kind == TokenKind::Number) return std::string(take().text);
        auto name = identifier();
        if (!name) return Failure(expected("type"));
        text = name->text;
        if (!next_is("<")) return text;
        take();
        text += "<";
        bool first = true;
        // The separator is written before an argument, not after one, so a trailing comma
        // vanishes: `vec2<f32,>` gives "vec2<f32>". In `array<vec2<f32>>` each list takes its own
        // ">", since the lexer does not join the two.
        while (!next_is(">")) {
            if (!first) text += ", ";
            first = false;
            auto inner = template_argument(depth + 1);
            if (!inner) return inner;
            text += *inner;
            if (next_is(",")) {
                take();
                continue;
            }
            if (!next_is(">")) return Failure(expected("',' or '>'"));
        }
        take();
        return text + ">";
    }

    base::expected<void, ParseError> declaration() {
        if (next_is(";")) {
            take();
            return {};
        }
        // Directives are stepped over without being judged; the extensions an `enable` names are
        // picked up later by `refused_uses`, which walks all the tokens again.
        for (std::string_view directive : {"enable", "requires", "diagnostic"}) {
            if (next_is(directive)) {
                take();
                if (auto end = skip_until(";"); !end) return end;
                take();
                return {};
            }
        }
        std::vector<std::string> attrs;
        // Taken before the attributes are read, so the spans of functions, variables and overrides
        // begin at the first "@" when there is one.
        Span first = peek().span;
        if (auto read = attributes(attrs); !read) return read;
        if (next_is("struct")) return structure();
        if (next_is("fn")) return function(attrs, first);
        if (next_is("var")) return variable(attrs, first);
        if (next_is("override")) return override_decl(first);
        if (next_is("const")) return constant();
        if (next_is("alias")) return alias();
        if (next_is("const_assert")) {
            take();
            if (auto end = skip_until(";"); !end) return end;
            take();
            return {};
        }
        return Failure(expected("global item ('struct', 'const', 'var', 'alias', 'fn', 'override' or 'const_assert')"));
    }

    base::expected<void, ParseError> structure() {
        take();
        auto name = identifier();
        if (!name) return Failure(name.error());
        if (auto fresh = define(*name); !fresh) return fresh;
        module_.types.emplace_back(name->text);
        // Members are stored with their types as written. The entry is made even for a structure
        // without members, so the structure is known to `TypeNames`.
        auto& members = structs_[std::string(name->text)];
        if (auto open = expect("{"); !open) return Failure(open.error());
        while (!next_is("}")) {
            std::vector<std::string> attrs;
            if (auto read = attributes(attrs); !read) return read;
            auto member = identifier();
            if (!member) return Failure(member.error());
            if (auto colon = expect(":"); !colon) return Failure(colon.error());
            auto member_type = type();
            if (!member_type) return Failure(member_type.error());
            members.emplace_back(std::string(member->text), *member_type);
            if (next_is(",")) {
                take();
            } else if (!next_is("}")) {
                return Failure(expected("',' or '}'"));
            }
        }
        take();
        return {};
    }

    base::expected<void, ParseError> function(const std::vector<std::string>& attrs, Span first) {
        take();
        auto name = identifier();
        if (!name) return Failure(name.error());
        if (auto fresh = define(*name); !fresh) return fresh;
        RawFunction raw;
        raw.function.name = name->text;
        for (const auto& attr : attrs)
            if (attr == "vertex" || attr == "fragment" || attr == "compute") raw.function.stage = attr;
        if (auto open = expect("("); !open) return Failure(open.error());
        // Views into the source text, used only while `bodies_.read` runs with them in scope.
        std::vector<std::string_view> parameters;
        while (!next_is(")")) {
            std::vector<std::string> param_attrs;
            if (auto read = attributes(param_attrs); !read) return read;
            auto param = identifier();
            if (!param) return Failure(param.error());
            parameters.push_back(param->text);
            if (auto colon = expect(":"); !colon) return Failure(colon.error());
            auto param_type = type();
            if (!param_type) return Failure(param_type.error());
            raw.arguments.push_back(*param_type);
            if (next_is(",")) {
                take();
            } else if (!next_is(")")) {
                return Failure(expected("',' or ')'"));
            }
        }
        take();
        if (next_is("->")) {
            take();
            std::vector<std::string> result_attrs;
            if (auto read = attributes(result_attrs); !read) return read;
            auto result = type();
            if (!result) return Failure(result.error());
            raw.result = *result;
        }
        if (!next_is("{")) return Failure(expected("'{'"));
        // `Bodies` has a cursor of its own: it is given the index of the "{" and gives back the
        // index just past the "}". This cursor must then be moved there, and the token before it
        // is the closing brace that ends the span.
        auto end = bodies_.read(at_, parameters);
        if (!end) return Failure(end.error());
        at_ = *end;
        raw.function.span = {first.start, tokens_[at_ - 1].span.end};
        functions_.push_back(std::move(raw));
        return {};
    }

    base::expected<void, ParseError> variable(const std::vector<std::string>& attrs, Span first) {
        take();
        if (next_is("<")) {
            take();
            // The address space and access mode are passed over, not stored.
            if (auto close = skip_until(">"); !close) return close;
            take();
        }
        auto name = identifier();
        if (!name) return Failure(name.error());
        if (auto fresh = define(*name); !fresh) return fresh;
        // The span ends at the name, not at the ";". The type stays empty when none is written,
        // and the initializer is only walked for balance.
        Global global{std::string(name->text), {first.start, name->span.end}, "", false};
        for (const auto& attr : attrs)
            if (attr == "group" || attr == "binding") global.bound = true;
        if (next_is(":")) {
            take();
            auto var_type = type();
            if (!var_type) return Failure(var_type.error());
            global.type = *var_type;
        }
        if (auto end = skip_until(";"); !end) return end;
        take();
        module_.globals.push_back(std::move(global));
        return {};
    }

    base::expected<void, ParseError> override_decl(Span first) {
        take();
        auto name = identifier();
        if (!name) return Failure(name.error());
        if (auto fresh = define(*name); !fresh) return fresh;
        Override item;
        item.name = name->text;
        item.span = {first.start, name->span.end};
        if (next_is(":")) {
            take();
            auto declared = type();
            if (!declared) return Failure(declared.error());
            item.type = *declared;
        }
        // The size is read before the override is appended at the end, so it is the index the
        // override will have.
        Valued valued{item.name, item.type, 0, module_.overrides.size()};
        std::uint64_t value_start = 0;
        if (next_is("=")) {
            take();
            item.has_default = true;
            value_start = peek().span.start;
            valued.initializer = at_;
        }
        if (auto end = skip_until(";"); !end) return end;
        // Must run while the cursor is still on the ";", before `take` on the next statement. The
        // source is copied as it stands up to that ";", so `override n = 2 * 3 ;` gives "2 * 3 "
        // with its last space, and comments are kept.
        if (item.has_default) item.initializer = std::string(source_.substr(value_start, peek().span.start - value_start));
        item.declaration = {first.start, take().span.end};
        module_.overrides.push_back(std::move(item));
        valued_.push_back(std::move(valued));
        return {};
    }

    base::expected<void, ParseError> constant() {
        take();
        auto name = identifier();
        if (!name) return Failure(name.error());
        if (auto fresh = define(*name); !fresh) return fresh;
        module_.constants.emplace_back(name->text);
        Valued valued{std::string(name->text), {}, 0, std::nullopt};
        if (next_is(":")) {
            take();
            // Only its balance is checked here: a type this reader can't read is no error.
            const std::size_t start = at_;
            if (auto declared = type(); declared) valued.written = *declared;
            else at_ = start;
        }
        if (next_is("=")) {
            take();
            valued.initializer = at_;
        }
        if (auto end = skip_until(";"); !end) return end;
        take();
        valued_.push_back(std::move(valued));
        return {};
    }

    // The types of overrides written without one, from their initializers.
    // Module-scope names may be used before they are declared, so each is
    // typed once those it names are; a name in a loop of them is unknown.
    // The work list is a vector, never the input's depth of references.
    void type_overrides(const TypeNames& names) {
        std::map<std::string_view, std::size_t, std::less<>> index;
        for (std::size_t i = 0; i < valued_.size(); ++i) index.emplace(valued_[i].name, i);
        enum class State { fresh, active, done };
        std::vector<State> state(valued_.size(), State::fresh);
        std::vector<ValueType> types(valued_.size());
        // Set by `scope.value` when the item being typed names one that is not typed yet. Only the
        // first such name is kept; a later try finds the next.
        std::optional<std::size_t> blocked;
        // Captures the local state by reference, so it is only good during this call. A name
        // already being typed gives an unknown type and does not block, which is what ends a loop
        // of references.
        const TypeScope scope{
            .value = [&](std::string_view name) -> ValueType {
                auto found = index.find(name);
                if (found == index.end()) return {};
                if (state[found->second] == State::done) return types[found->second];
                if (state[found->second] == State::fresh && !blocked) blocked = found->second;
                return {};
            },
            .type = [&](std::string_view name) { return names.value_type(name); },
            .member = [&](const ValueType& of, std::string_view member) { return names.member_type(of, member); },
        };
        // For `override a = b; const b = 2u;`, typing `a` blocks on `b`, so `b` is pushed, typed
        // and popped, and `a` is typed again from the start. With `a = b` and `b = a`, `b` finds
        // `a` active, gets an unknown type and is done, and `a` follows from that.
        for (std::size_t first = 0; first < valued_.size(); ++first) {
            if (state[first] != State::fresh) continue;
            std::vector<std::size_t> pending{first};
            while (!pending.empty()) {
                const std::size_t i = pending.back();
                const Valued& item = valued_[i];
                state[i] = State::active;
                // Each try must start clear, or the block from an earlier try would push the same
                // item again without end.
                blocked.reset();
                // A written type wins, and the initializer is then not read at all, so it can't
                // block.
                ValueType type = !item.written.empty() ? names.value_type(item.written)
                               : item.initializer != 0 ? bodies_.initializer_type(item.initializer, scope)
                                                       : ValueType{};
                if (blocked) {
                    pending.push_back(*blocked);
                    continue;
                }
                // An override is always of a concrete type; a constant may stay abstract.
                if (item.override_at) type = concrete(type);
                // Stored after the conversion, so other initializers that name an override see its
                // concrete type.
                types[i] = type;
                state[i] = State::done;
                pending.pop_back();
                // Only an override with a value and no written type is filled in. A written type
                // stays as text here, and `finish` resolves it.
                if (item.override_at && item.written.empty() && item.initializer != 0)
                    module_.overrides[*item.override_at].type = type_text(type);
            }
        }
    }

    // The target is kept as written and not looked up, so it may name a type declared later. The
    // name is listed in `module_.types` together with the structures.
    base::expected<void, ParseError> alias() {
        take();
        auto name = identifier();
        if (!name) return Failure(name.error());
        if (auto fresh = define(*name); !fresh) return fresh;
        if (auto eq = expect("="); !eq) return Failure(eq.error());
        auto target = type();
        if (!target) return Failure(target.error());
        if (auto end = expect(";"); !end) return Failure(end.error());
        module_.types.emplace_back(name->text);
        aliases_.emplace(std::string(name->text), *target);
        return {};
    }

    // Runs once every declaration is in, because the aliases and structures must be complete
    // before a type is named. `type_overrides` goes first so that the types it fills in pass
    // through `names.name` with the rest.
    Module finish() {
        TypeNames names(aliases_, structs_);
        type_overrides(names);
        for (auto& raw : functions_) {
            for (const auto& argument : raw.arguments) raw.function.argument_types.push_back(names.name(argument));
            if (raw.result) raw.function.result = names.name(*raw.result);
            module_.functions.push_back(std::move(raw.function));
        }
        for (auto& global : module_.globals) global.type = names.name(global.type);
        for (auto& item : module_.overrides) item.type = names.name(item.type);
        return std::move(module_);
    }
};

}  // namespace

// A lexer error, such as an unterminated block comment, is returned before any declaration is
// read. The tokens are views into `text`, and the parser lives only for this one expression.
base::expected<Module, ParseError> parse(std::string_view text) {
    auto tokens = tokenize(text);
    if (!tokens) return Failure(tokens.error());
    return Parser(text, std::move(*tokens)).run();
}

}  // namespace wgsl
