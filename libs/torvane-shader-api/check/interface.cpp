// Whether a stage keeps to its contract with the game: the one function it
// must define, no entry points or resources of its own, no names of the
// game's, and every override given a value.
#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/manifest/texts.hpp"

namespace torvane_shader_api {
namespace {

// The views point at string literals, so a Signature can be constexpr and copied freely. `text()`
// is the form shown to a pack's author.
struct Signature {
    std::string_view function;
    std::string_view input;
    std::string_view result;
    std::string text() const { return fmt::format("fn {}(input: {}) -> {}", function, input, result); }
};

// A new stage kind needs its case here: a value that no case names falls through to the sky
// signature.
Signature signature_of(StageKind kind) {
    switch (kind) {
        case StageKind::Sky: return {"sky", "SkyInput", "vec4<f32>"};
        case StageKind::Material: return {"material", "MaterialInput", "Surface"};
        case StageKind::Vertex: return {"vertex", "VertexInput", "vec3<f32>"};
        case StageKind::Weather: return {"weather", "WeatherInput", "vec4<f32>"};
        case StageKind::Post: return {"post", "PostInput", "vec4<f32>"};
        case StageKind::Tonemap: return {"tonemap", "TonemapInput", "vec3<f32>"};
    }
    return {"sky", "SkyInput", "vec4<f32>"};
}
// The second function of a material stage, required only when the manifest has displacement.
constexpr Signature displacement_signature{"displacement", "DisplacementInput", "f32"};

constexpr std::string_view reserved_prefix = "torvane_";

// Adds at most one issue: either the function is missing or its shape is wrong.
void check_signature(const wgsl::Module& module, const Signature& want, std::string_view file, std::vector<Issue>& out) {
    // An entry point of the wanted name does not count, so a stage whose only `sky` is an entry
    // point gets two issues: this one and the entry point one.
    auto found = std::ranges::find_if(module.functions, [&](const wgsl::Function& f) { return !f.stage && f.name == want.function; });
    if (found == module.functions.end()) {
        out.push_back({std::string(file), fmt::format("defines no `{}`", want.text())});
        return;
    }
    // The size test must come before `argument_types[0]`, and the result test before it is
    // dereferenced. The parameter's name is not compared, only its type.
    bool fits = found->argument_types.size() == 1 && found->argument_types[0] == want.input && found->result &&
                *found->result == want.result;
    if (fits) return;
    // Parameters are shown by type alone and a missing result as `()`: `fn sky(a: f32, b:
    // SkyInput)` is reported as `fn sky(f32, SkyInput) -> ()`.
    std::string arguments;
    for (const auto& type : found->argument_types) arguments += (arguments.empty() ? "" : ", ") + type;
    out.push_back({std::string(file), fmt::format("`fn {}({}) -> {}` should be `{}`", found->name, arguments,
                                                  found->result.value_or("()"), want.text())});
}

// Everything a module declares at its top level, gathered the same way for the prelude and for the
// stage, so that the difference of the two sets is what the stage added itself.
std::set<std::string, std::less<>> names_of(const wgsl::Module& module) {
    std::set<std::string, std::less<>> names(module.types.begin(), module.types.end());
    names.insert(module.constants.begin(), module.constants.end());
    for (const auto& item : module.overrides) names.insert(item.name);
    for (const auto& global : module.globals) names.insert(global.name);
    // Entry points are no functions here: a stage's own is told as an entry point.
    for (const auto& function : module.functions)
        if (!function.stage) names.insert(function.name);
    return names;
}

// `word` is the manifest's name for the kind, used in messages; `type` is what the override must
// be declared as.
struct OptionType {
    std::string_view word;
    std::string_view type;
};
// The cases are positions in the `OptionKind` variant, so reordering its alternatives changes this
// mapping without a compile error. `override_type` in pack.cpp repeats the types and must agree.
OptionType option_type(const OptionKind& kind) {
    switch (kind.index()) {
        case 0: return {"bool", "bool"};
        case 1: return {"float", "f32"};
        case 2: return {"int", "i32"};
        default: return {"choice", "u32"};
    }
}

}  // namespace

std::string Issue::text() const {
    if (line == 0) return fmt::format("{}: {}", file, message);
    return fmt::format("{}:{}:{}: {}", file, line, column, message);
}

// The composed text is the prelude first and the stage's own parts after it. The prelude is parsed
// again alone to learn which names it brings; what `module` has beyond those is charged to the
// stage.
std::vector<Issue> check_stage_interface(const wgsl::Module& module, const ComposedStage& composed,
                                         const Manifest& manifest, StageKind kind, std::string_view file) {
    std::vector<Issue> issues;
    check_signature(module, signature_of(kind), file, issues);
    if (kind == StageKind::Material && manifest.displacement)
        check_signature(module, displacement_signature, file, issues);

    // The prelude is written from a checked manifest, yet a texture id can
    // still clash with one of its own names: that is the stage's issue.
    std::string_view last_source = composed.parts.empty() ? file : std::string_view(composed.parts.back().name);
    // Stays empty when there are no parts; every binding and every `torvane_` name then counts as
    // the stage's own.
    std::set<std::string, std::less<>> prelude_names;
    if (!composed.parts.empty()) {
        const auto& prelude = composed.parts.front();
        // Offsets are into the composed text, with `end` exclusive.
        std::string text = composed.text.substr(prelude.start, prelude.end - prelude.start);
        // `module` was parsed with these stubs, so their names must be in the prelude's set too,
        // or they would be blamed on the stage.
        if (kind == StageKind::Material) text += block_stubs();
        auto parsed = wgsl::parse(text);
        if (!parsed) {
            issues.push_back({std::string(file), fmt::format("the stage prelude does not compile: {}", parsed.error().message)});
            // Without the prelude's names the checks below would report the prelude's own bindings
            // as the stage's. Signature issues found so far are still returned.
            return issues;
        }
        prelude_names = names_of(*parsed);
    }

    // The entry part is not in `module`, so an entry point found here was written by the pack. It
    // is reported under the last part's name, whereas signature and override issues use `file`.
    for (const auto& function : module.functions)
        if (function.stage)
            issues.push_back({std::string(last_source),
                              fmt::format("declares the entry point `{}`: a stage is a function, Torvane adds the entry points",
                                          function.name)});
    // Globals without a binding are not judged here.
    for (const auto& global : module.globals)
        if (global.bound && !prelude_names.contains(global.name))
            issues.push_back({std::string(last_source),
                              fmt::format("declares the binding `{}`: a stage reads only the resources of its prelude", global.name)});
    // A `torvane_` name is fine when the prelude declares it too. Entry points are absent from
    // this set, so one called `torvane_main` is reported once, above.
    for (const auto& name : names_of(module))  // a std::set: byte order
        if (!prelude_names.contains(name) && name.starts_with(reserved_prefix))
            issues.push_back({std::string(last_source), fmt::format("`{}`: names starting with torvane_ are Torvane's", name)});

    // An override gets its value from the option of the same name, or else from its own default.
    for (const auto& item : module.overrides) {
        auto option = std::ranges::find(manifest.options, item.name, &ShaderOption::id);
        if (option == manifest.options.end()) {
            if (!item.has_default)
                issues.push_back({std::string(file), fmt::format("`override {}` has no default and no [[options]] entry", item.name)});
            // No option means no type to compare; an override with its own default is allowed and
            // keeps it.
            continue;
        }
        auto want = option_type(option->kind);
        // Checked even when the override has a default. An int option `steps` declared as
        // `override steps: f32` is told to use `i32`.
        if (item.type != want.type)
            issues.push_back({std::string(file), fmt::format("`override {}: {}`: option {} is a {}, so its override is `{}`",
                                                             item.name, item.type, texts::quote(option->id), want.word,
                                                             want.type)});
    }
    return issues;
}

}  // namespace torvane_shader_api
