// Function bodies: statements and expressions read in full, so a name that
// is defined nowhere is found at its place and the expressions can be
// counted; module-scope initializers read the same way for their types.
// Recursion is bounded by the nesting limit, never by the input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wgsl/lexer.hpp"
#include "wgsl/types.hpp"

namespace wgsl {

// A name used in a body that no enclosing block defines: a module-scope
// name, a predeclared one, or an error once the whole module is known.
struct FreeName {
    std::string_view name;
    Span span;
};

// A type, type generator or built-in function every module knows.
bool predeclared(std::string_view name);

// How a module-scope initializer's names are typed.
struct TypeScope {
    std::function<ValueType(std::string_view)> value;  // a module-scope constant or override
    std::function<ValueType(std::string_view)> type;   // a type as written, aliases followed
    std::function<ValueType(const ValueType&, std::string_view)> member;  // a swizzle or a structure's member
};

class Bodies {
public:
    explicit Bodies(const std::vector<Token>& tokens);

    // Reads the compound statement opening at `at` (a "{") with the
    // parameters in scope; the index just past its "}".
    base::expected<std::size_t, ParseError> read(std::size_t at, const std::vector<std::string_view>& parameters);

    // The type of the module-scope initializer at `at`, which ends at a ";";
    // unknown when it is none this reader types. It counts nothing.
    ValueType initializer_type(std::size_t at, const TypeScope& scope);

    std::uint64_t expressions() const { return expressions_; }
    std::uint64_t texture_reads() const { return texture_reads_; }
    const std::vector<FreeName>& free_names() const { return free_; }

private:
    using Step = base::expected<void, ParseError>;
    using Typed = base::expected<ValueType, ParseError>;

    const std::vector<Token>& tokens_;
    std::vector<std::size_t> template_end_;  // for a "<" opening a template list, its ">"; else 0
    std::vector<bool> closes_template_;
    std::size_t at_ = 0;
    std::size_t depth_ = 0;
    std::vector<std::vector<std::string_view>> scopes_;
    std::uint64_t expressions_ = 0;
    std::uint64_t texture_reads_ = 0;
    std::vector<FreeName> free_;
    const TypeScope* scope_ = nullptr;  // while an initializer is typed

    const Token& peek(std::size_t ahead = 0) const;
    const Token& take();
    bool next_is(std::string_view text, std::size_t ahead = 0) const;
    bool glued(std::string_view first, std::string_view second) const;  // two symbols written as one
    ParseError expected(std::string_view what) const;
    Step expect(std::string_view text);
    Step enter();  // one nesting level more, refused past the limit
    void node();
    void declare(std::string_view name);
    void use(const Token& name);

    Step block();
    Step statement();
    Step simple_statement();  // assignment, increment or call, without its ";"
    Step declaration();       // let, var or const, without its ";"
    Step if_statement();
    Step switch_statement();
    Step loop_statement();
    Step for_statement();
    Step attributes();
    Step type();
    Step expression(int min_precedence = 0);
    Step unary();
    Typed value(int min_precedence = 0);  // an expression and its type
    Typed unary_value();
    Typed primary_value();
    base::expected<Arguments, ParseError> arguments();
    Step template_list();
    std::string template_text(std::size_t open) const;  // the template list opening at `open`, as written
};

}  // namespace wgsl
