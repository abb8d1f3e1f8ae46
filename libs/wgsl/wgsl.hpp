// A WGSL module read with its declarations: structs, functions (their
// signatures; bodies read for their names in scope and counted),
// variables, overrides, constants and aliases, each with its byte span.
// Downloaded shader text is untrusted: nesting is limited and nothing
// recurses on the input's depth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/expected.hpp"

namespace wgsl {

inline constexpr std::size_t max_nesting = 128;

struct Span {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

struct Label {
    Span span;
    std::string text;  // empty where the message says it all
};

struct ParseError {
    std::string message;
    std::vector<Label> labels;
    bool past_limit = false;  // refused for nesting past `max_nesting`, not for its syntax
};

struct Function {
    std::string name;
    Span span;
    std::vector<std::string> argument_types;  // as `type_name` shows them
    std::optional<std::string> result;
    std::optional<std::string> stage;  // "vertex", "fragment" or "compute" for an entry point
};

struct Global {
    std::string name;
    Span span;
    std::string type;
    bool bound = false;  // has @group or @binding
};

struct Override {
    std::string name;
    Span span;
    std::string type;  // declared, else inferred from its initializer
    bool has_default = false;
    Span declaration;         // from its first attribute to its ";"
    std::string initializer;  // the text after "=", empty without one
};

// A capability the game's renderer does not offer, where the text first uses it.
struct RefusedUse {
    std::string name;  // "f16", "f64", "push_constant", "subgroups", an `enable`d extension...
    Span span;
};

struct Module {
    std::vector<Function> functions;  // entry points included, in module order
    std::vector<Global> globals;
    std::vector<Override> overrides;
    std::vector<std::string> types;      // structs and aliases
    std::vector<std::string> constants;  // module-scope `const`
    std::vector<RefusedUse> refused;     // in text order
    std::uint64_t expressions = 0;       // expression nodes of every function body
    std::uint64_t texture_reads = 0;     // calls of textureSample*, textureGather* and textureLoad
};

base::expected<Module, ParseError> parse(std::string_view text);

}  // namespace wgsl
