/*
 * Reads cargo's output line by line until it ends, copying readable text to the log and gathering
 * a report along the way. Errors are kept as text, and their primary spans are traced through the
 * stage file to the mods they came from. Without a usable stage file the errors are still
 * collected, but no culprits are. Failed log writes are ignored, so they do not stop the reading.
 */
#include "native_mods/compiler_messages.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/streams.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

// Limits only the stored texts; later errors are still logged and traced to their mods.
constexpr std::size_t kept_errors = 4;

// Gives null for a value that is not an object, so callers need a single check for a wrong kind
// and a missing key.
const json::Value* member(const json::Value& value, std::string_view name) {
    return value.is_object() ? value.find(name) : nullptr;
}

std::optional<json::Value> read_stage(const fs::path& workspace) {
    auto text = platform::read_text(workspace / ".torvane-mixins-stage.json");
    if (!text) return std::nullopt;
    auto parsed = json::parse(*text);
    if (!parsed) return std::nullopt;
    const auto* schema = member(*parsed, "schema");
    if (!schema || !schema->as_u64() || *schema->as_u64() != 6) return std::nullopt;
    return std::move(*parsed);
}

}  // namespace

CompilerReport read_compiler_messages(const fs::path& workspace, const fs::path& unpatched,
                                      std::span<const ModLabel> mods, platform::FileDescriptor out, int log_fd) {
    const auto stage = read_stage(workspace);
    CompilerReport report;
    platform::LineReader lines(out.get());
    while (auto raw = lines.next()) {
        const auto line = base::lossy_text(*raw);
        auto parsed = json::parse(line);
        const auto* reason = parsed ? member(*parsed, "reason") : nullptr;
        // A line that is not JSON, or has no string "reason", is copied to the log unchanged apart
        // from its line feed.
        if (!reason || !reason->as_string()) {
            (void)platform::write_all(log_fd, line + "\n");
            continue;
        }
        // Cargo's other messages, such as those about finished artifacts, are dropped without
        // being logged.
        if (reason->as_string()->view() != "compiler-message") continue;
        const auto* message = member(*parsed, "message");
        std::string text;
        if (message) {
            if (const auto* rendered = member(*message, "rendered"); rendered && rendered->as_string())
                text = rendered->as_string()->view();
            else if (const auto* short_text = member(*message, "message"); short_text && short_text->as_string())
                text = short_text->as_string()->view();
        }
        if (!text.empty()) (void)platform::write_all(log_fd, text);
        const auto* level = message ? member(*message, "level") : nullptr;
        // Warnings end here, already logged. Past this point `message` cannot be null, because a
        // level was found in it.
        if (!level || !level->as_string() || level->as_string()->view() != "error") continue;
        if (report.errors.size() < kept_errors) report.errors.push_back(text);
        const auto* spans = member(*message, "spans");
        if (!stage || !spans || !spans->as_array()) continue;
        // Every primary span: one error can lie in the code of two mods.
        for (const auto& span : *spans->as_array()) {
            const auto* primary = member(span, "is_primary");
            if (!primary || !primary->as_bool() || !*primary->as_bool()) continue;
            if (auto label = trace_span_to_mod(workspace, unpatched, mods, *stage, member(*parsed, "manifest_path"), span))
                report.culprits.push_back(std::move(*label));
        }
    }
    // std::unique removes only neighbouring duplicates, so sorting comes first: B, A, B becomes A,
    // B, B and then A, B. The report therefore lists culprits in label order, not in the order of
    // the errors.
    std::sort(report.culprits.begin(), report.culprits.end());
    report.culprits.erase(std::unique(report.culprits.begin(), report.culprits.end()), report.culprits.end());
    return report;
}

MessageReader compiler_message_reader(fs::path workspace, fs::path unpatched, std::vector<ModLabel> mods, int log_fd) {
    // The returned function owns its paths and labels, but holds only the number of the log
    // descriptor, which must stay open until the reader has finished.
    return [workspace = std::move(workspace), unpatched = std::move(unpatched), mods = std::move(mods),
            log_fd](platform::FileDescriptor out) {
        return read_compiler_messages(workspace, unpatched, mods, std::move(out), log_fd);
    };
}

}  // namespace native_mods
