// A stage's source parsed and held to its interface, positions mapped back
// to the pack's files.
#include <fmt/format.h>

#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/check/positions.hpp"

namespace torvane_shader_api {
namespace {

// Without a position the issue names the last source part: the one before
// the entry part, or the last part when there is none.
std::string_view unlocated_part(const ComposedStage& composed) {
    if (composed.parts.empty()) return "";
    std::size_t last = composed.parts.size() - 1;
    if (composed.parts[last].name == entries_part && last > 0) --last;
    return composed.parts[last].name;
}

ComposedStage without_entries(ComposedStage composed) {
    if (!composed.parts.empty() && composed.parts.back().name == entries_part) {
        composed.text.resize(composed.parts.back().start);
        composed.parts.pop_back();
    }
    return composed;
}

// The message with its first label, unless that is empty or already said.
std::string labelled(std::string message, const std::string& label) {
    if (!label.empty() && message.find(label) == std::string::npos) message += fmt::format(" ({})", label);
    return message;
}

// Our reader's refusal, placed as the translator's are.
Issue own_issue(const ComposedStage& composed, const wgsl::ParseError& error) {
    std::string message = error.message;
    bool located = false;
    std::uint64_t offset = 0;
    if (!error.labels.empty()) {
        const auto& label = error.labels.front();
        message = labelled(std::move(message), label.text);
        located = label.span.start != 0 || label.span.end != 0;
        offset = label.span.start;
    }
    return issue_at(composed, located, offset, std::move(message));
}

}  // namespace

Issue issue_at(const ComposedStage& composed, bool located, std::uint64_t offset, std::string message) {
    if (!located) return {std::string(unlocated_part(composed)), std::move(message)};
    auto where = locate_in_stage(composed, offset);
    return {where.part, std::move(message), where.line, where.column};
}

Issue translator_issue(const ComposedStage& composed, const Translation& refused) {
    // A span of (0, 0) is naga's "no span", which its report leaves out.
    std::string message = refused.refused_by == Step::Parse ? labelled(refused.text, refused.label) : refused.text;
    return issue_at(composed, refused.offset.has_value(), refused.offset.value_or(0), std::move(message));
}

base::expected<wgsl::Module, Issue> parse_stage_source(const ComposedStage& composed, Translator& translator) {
    auto own = wgsl::parse(composed.text);
    // Our reader's limits: past them the text never reaches the translator.
    if (!own && own.error().past_limit) return base::unexpected(own_issue(composed, own.error()));
    auto parsed = translator.translate(composed.text, Target::Parsed);
    if (!parsed) return base::unexpected(Issue{std::string(manifest_file), parsed.error().message()});
    if (!parsed->ok) return base::unexpected(translator_issue(composed, *parsed));
    // What the translator reads and our reader cannot follow is still refused.
    if (!own) return base::unexpected(own_issue(composed, own.error()));
    return std::move(*own);
}

base::expected<wgsl::Module, std::vector<Issue>> check_stage_source(const ShaderPack& pack, StageKind kind,
                                                                    std::string_view file, Translator& translator) {
    auto source = without_entries(compose_stage(pack, kind, file));
    // A texture id can clash with a prelude name or another texture's
    // sampler, which the manifest's rules leave open: the prelude then fails
    // alone, and that is said before any position inside it.
    const auto& prelude = source.parts.front();
    std::string prelude_text = source.text.substr(prelude.start, prelude.end - prelude.start);
    if (kind == StageKind::Material) prelude_text += block_stubs();
    if (auto alone = wgsl::parse(prelude_text); !alone)
        return base::unexpected(std::vector<Issue>{
            {std::string(file), fmt::format("the stage prelude does not compile: {}", alone.error().message)}});
    ComposedStage parsed_source = source;
    // The material stage may read the block atlas before its entry part
    // defines the readers: the stubs stand in for them.
    if (kind == StageKind::Material) parsed_source.text += block_stubs();
    auto module = parse_stage_source(parsed_source, translator);
    if (!module) return base::unexpected(std::vector<Issue>{module.error()});
    auto issues = check_stage_interface(*module, source, pack.manifest, kind, file);
    if (!issues.empty()) return base::unexpected(std::move(issues));
    auto full = compose_stage(pack, kind, file);
    auto whole = parse_stage_source(full, translator);
    if (!whole) return base::unexpected(std::vector<Issue>{whole.error()});
    return std::move(*whole);
}

}  // namespace torvane_shader_api
