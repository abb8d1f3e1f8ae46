// The WGSL translator: naga's WebAssembly build under Node, one child per
// pack check, one JSON line per request. Downloaded shader text is
// untrusted: each answer has 30 seconds, after which the child is ended
// (SIGTERM, then SIGKILL after two seconds) and a fresh one takes the next
// request; a crash of the child fails only the request it was on. The child
// gets PATH and a temporary HOME, nothing else.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace torvane_shader_api {

// The three backends, or a request that stops after parsing or after
// validation and writes nothing.
enum class Target : std::uint8_t { Spirv, Metal, Hlsl, Validated, Parsed };

// The translator's step that refused the text.
enum class Step : std::uint8_t { None, Parse, Validation, Write };

struct Translation {
    bool ok = false;
    std::string text;  // the written code, or the translator's error
    Step refused_by = Step::None;
    // Where a parse or validation error's first span starts, in bytes; none
    // when it has no span.
    std::optional<std::uint64_t> offset;
    std::string label;  // the parse error's first label
};

class Translator {
public:
    // `folder` holds translate.mjs and its node_modules.
    explicit Translator(std::filesystem::path folder,
                        std::chrono::milliseconds per_request = std::chrono::seconds(30));
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // A failure is the child not starting ("the shader translator could not start: …").
    base::Result<Translation> translate(std::string_view wgsl, Target target);

private:
    struct Child;
    base::Result<void> start();
    std::filesystem::path folder_;
    std::chrono::milliseconds per_request_;
    std::unique_ptr<Child> child_;
};

}  // namespace torvane_shader_api
