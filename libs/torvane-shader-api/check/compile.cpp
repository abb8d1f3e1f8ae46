// A stage translated as the game will draw it: parsed, validated, then its
// options at their defaults, minimums and maximums, each entry point alone,
// written by the translator to SPIR-V (checked by SPIRV-Tools), Metal and
// HLSL. The translator takes no override values, so they become constants
// here first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/check/positions.hpp"
#include "torvane-shader-api/translate/backends.hpp"
#include "torvane-shader-api/translate/translator.hpp"

namespace torvane_shader_api {
namespace {

constexpr ConstantSet constant_sets[] = {ConstantSet::Defaults, ConstantSet::Minimums, ConstantSet::Maximums};

std::string literal(const std::string& type, double value) {
    if (type == "bool") return value != 0 ? "true" : "false";
    if (type == "i32") {
        const auto whole = static_cast<std::int64_t>(value);
        // WGSL has no negative literals: -2147483648i is the negation of a
        // literal past i32, so the lowest value is written as a sum.
        if (whole == std::numeric_limits<std::int32_t>::min()) return "(-2147483647i - 1i)";
        return fmt::format("{}i", whole);
    }
    if (type == "u32") return fmt::format("{}u", static_cast<std::uint64_t>(std::max(value, 0.0)));
    std::string text = fmt::format("{}", value);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

bool is_scalar(const std::string& type) { return type == "bool" || type == "i32" || type == "u32" || type == "f32"; }

// The part just before the entry part, which an issue without a position names.
std::string last_source(const ComposedStage& composed) {
    if (composed.parts.size() >= 2) return composed.parts[composed.parts.size() - 2].name;
    return composed.parts.empty() ? std::string() : composed.parts.back().name;
}

struct Backend {
    Target target;
    std::string_view name;
};
constexpr std::string_view vulkan = "Vulkan (SPIR-V)";
constexpr Backend other_backends[] = {{Target::Metal, "Metal"}, {Target::Hlsl, "DirectX 12 (HLSL)"}};

std::string refused_use(std::string_view name) { return fmt::format("the shader uses {}, which Torvane does not allow", name); }

// The SPIR-V names what a stage used but not where: the place is where the
// stage's text first spells it, when it does.
std::optional<std::uint64_t> first_use(const wgsl::Module& module, std::string_view refused) {
    static constexpr std::pair<std::string_view, std::string_view> spelled[] = {
        {"f16", "f16"}, {"f64", "f64"}, {"subgroups", "subgroups"}, {"push constants", "push_constant"},
        {"primitive_index", "primitive_index"}, {"clip_distances", "clip_distances"},
        {"binding arrays", "binding_array"}, {"ray queries", "ray_query"}, {"ray queries", "acceleration_structure"},
        {"dual-source blending", "blend_src"}};
    for (const auto& use : module.refused)
        for (const auto& [name, word] : spelled)
            if (name == refused && use.name == word) return use.span.start;
    return std::nullopt;
}

}  // namespace

std::string_view to_text(ConstantSet set) {
    switch (set) {
        case ConstantSet::Defaults: return "defaults";
        case ConstantSet::Minimums: return "minimums";
        case ConstantSet::Maximums: return "maximums";
    }
    return "defaults";
}

double option_value(const ShaderOption& option, ConstantSet set) {
    return std::visit(
        [&](const auto& kind) -> double {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, BoolOption>) {
                return set == ConstantSet::Defaults ? (kind.default_value ? 1 : 0) : set == ConstantSet::Minimums ? 0 : 1;
            } else if constexpr (std::is_same_v<K, ChoiceOption>) {
                if (set == ConstantSet::Defaults) return kind.default_index;
                if (set == ConstantSet::Minimums) return 0;
                return kind.values.empty() ? 0.0 : static_cast<double>(kind.values.size() - 1);
            } else {
                return set == ConstantSet::Defaults ? kind.default_value : set == ConstantSet::Minimums ? kind.min : kind.max;
            }
        },
        option.kind);
}

base::expected<std::string, std::string> specialise(std::string_view text, const wgsl::Module& module,
                                                   const std::vector<std::pair<std::string, double>>& values,
                                                   std::optional<std::string_view> entry, bool zero_fallback) {
    struct Edit {
        wgsl::Span span;
        std::string with;
    };
    std::vector<Edit> edits;
    for (const auto& item : module.overrides) {
        auto set = std::ranges::find(values, item.name, &std::pair<std::string, double>::first);
        std::string value;
        if (set != values.end()) {
            value = literal(item.type, set->second);
        } else if (item.has_default) {
            value = "(" + item.initializer + ")";
        } else if (zero_fallback) {
            value = literal(item.type, 0);
        } else {
            return base::unexpected(fmt::format("missing value for override `{}`", item.name));
        }
        std::string type = is_scalar(item.type) ? ": " + item.type : "";
        edits.push_back({item.declaration, fmt::format("const {}{} = {};", item.name, type, value)});
    }
    if (entry)
        for (const auto& function : module.functions)
            if (function.stage && function.name != *entry) edits.push_back({function.span, ""});
    std::ranges::sort(edits, std::greater<>{}, [](const Edit& e) { return e.span.start; });
    std::string out(text);
    for (const auto& edit : edits)
        if (edit.span.start <= edit.span.end && edit.span.end <= out.size())
            out.replace(edit.span.start, edit.span.end - edit.span.start, edit.with);
    return out;
}

base::expected<CompiledStage, std::vector<Issue>> compile_stage(const ShaderPack& pack, StageKind kind,
                                                                std::string_view file, Translator& translator) {
    auto no_translator = [](const base::Error& error) {
        return std::vector<Issue>{{std::string(manifest_file), error.message()}};
    };
    auto module = check_stage_source(pack, kind, file, translator);
    if (!module) return base::unexpected(std::move(module.error()));
    const auto full = compose_stage(pack, kind, file);
    const std::string stage_file(file);

    // The whole stage, entry part included, parsed and validated by the
    // translator as written, so its errors are placed too.
    auto validated = translator.translate(full.text, Target::Validated);
    if (!validated) return base::unexpected(no_translator(validated.error()));
    if (!validated->ok) return base::unexpected(std::vector<Issue>{translator_issue(full, *validated)});

    auto constants = [&](ConstantSet set) {
        std::vector<std::pair<std::string, double>> map;
        for (const auto& option : pack.manifest.options)
            if (std::ranges::find(module->overrides, option.id, &wgsl::Override::name) != module->overrides.end())
                map.emplace_back(option.id, option_value(option, set));
        return map;
    };

    // The translator's validation allows every optional capability, so the
    // ones the game's renderer lacks are read from the SPIR-V of the whole
    // module, every override at its default or else zero. Values it cannot
    // take are the loops' to say.
    auto whole = specialise(full.text, *module, constants(ConstantSet::Defaults), std::nullopt, true);
    auto written = translator.translate(whole.value_or(full.text), Target::Spirv);
    if (!written) return base::unexpected(no_translator(written.error()));
    if (written->ok) {
        if (auto words = spirv_words(written->text)) {
            // A refused capability first: SPIRV-Tools would otherwise refuse
            // some (subgroups need a newer SPIR-V) in its own words.
            if (auto refused = refused_capability(*words)) {
                const auto at = first_use(*module, *refused);
                return base::unexpected(std::vector<Issue>{
                    issue_at(full, at && *at < full.text.size(), at.value_or(0), refused_use(*refused))});
            }
            auto problem = spirv_validation(*words);
            if (!problem) return base::unexpected(no_translator(problem.error()));
            if (*problem) return base::unexpected(std::vector<Issue>{{last_source(full), **problem}});
        }
    }

    // Over budget is said, and the translation still tried, so a pack's
    // author hears of both at once.
    std::vector<Issue> issues;
    if (module->expressions > stage_expression_limit)
        issues.push_back({stage_file, fmt::format("{} expressions; a stage may hold {}", module->expressions,
                                                  stage_expression_limit)});
    if (module->texture_reads > stage_texture_read_limit)
        issues.push_back({stage_file, fmt::format("{} texture reads; a stage may write {}", module->texture_reads,
                                                  stage_texture_read_limit)});
    for (auto set : constant_sets) {
        const auto map = constants(set);
        bool failed = false;
        for (const auto& function : module->functions) {
            if (!function.stage) continue;
            auto refused = [&](std::string_view by, std::string_view why) {
                issues.push_back({stage_file, fmt::format("with the options at their {}, {} refuses it: {}", to_text(set), by, why)});
                failed = true;
            };
            auto text = specialise(full.text, *module, map, function.name, false);
            if (!text) {
                refused("the override step", text.error());
                break;
            }
            auto spirv = translator.translate(*text, Target::Spirv);
            if (!spirv) return base::unexpected(no_translator(spirv.error()));
            // The stage validated with its overrides, so the values are at fault.
            if (spirv->refused_by == Step::Parse || spirv->refused_by == Step::Validation) {
                refused("the override step", spirv->text);
                break;
            }
            if (!spirv->ok) {
                refused(vulkan, spirv->text);
            } else if (auto words = spirv_words(spirv->text); !words) {
                refused(vulkan, "the translator's SPIR-V is not whole words");
            } else {
                auto problem = spirv_validation(*words);
                if (!problem) return base::unexpected(no_translator(problem.error()));
                if (*problem) refused(vulkan, **problem);
            }
            // Each backend is asked even when another refused, so every one
            // that fails is said.
            for (const auto& backend : other_backends) {
                auto translated = translator.translate(*text, backend.target);
                if (!translated) return base::unexpected(no_translator(translated.error()));
                if (!translated->ok) refused(backend.name, translated->text);
            }
            if (failed) break;
        }
        if (failed) break;
    }
    if (!issues.empty()) return base::unexpected(std::move(issues));
    std::string source_text = full.text.substr(0, full.parts.empty() ? full.text.size() : full.parts.back().start);
    const auto expressions = module->expressions, texture_reads = module->texture_reads;
    return CompiledStage{stage_file, stage_file, kind, std::move(*module), std::move(source_text), expressions, texture_reads};
}

}  // namespace torvane_shader_api
