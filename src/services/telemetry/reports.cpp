#include <fmt/format.h>

#include <system_error>

#include "base/error.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "game_builds/game_logs.hpp"
#include "json/reader.hpp"
#include "list_steps/list_steps.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "game_log/game_log.hpp"
#include "run_context/folders.hpp"
#include "telemetry/telemetry.hpp"
#include "torvane-bench/torvane-bench.hpp"
#include "torvane-telemetry/files.hpp"

namespace telemetry {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t log_lines = 300;
constexpr std::size_t largest_log = 65536;

// Trims the text from its start by whole lines until it fits.
void keep_last_bytes(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    // The first line start from which the rest fits.
    std::size_t from = text.size() - limit;
    if (from > 0 && text[from - 1] != '\n') {
        const auto next = text.find('\n', from);
        from = next == std::string::npos ? text.size() : next + 1;
    }
    text.erase(0, from);
}

}  // namespace

run_context::Folders Context::folders() const {
    return run_context::Folders(nullptr, {launcher_home, data_root});
}

Scrubber report_scrubber(const Context& context) { return game_log::outgoing_scrubber(context.folders()); }

std::optional<std::string> bug_report_log(const Context& context) {
    auto tail = game_builds::read_game_log_tail(context.folders(), log_lines, false);
    if (!tail) return std::nullopt;
    std::string joined;
    const auto lines = list_steps::drop_chat_lines(tail->text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) joined.push_back('\n');
        joined.append(lines[i]);
    }
    std::string scrubbed = report_scrubber(context).scrub(joined);
    keep_last_bytes(scrubbed, largest_log);
    return scrubbed;
}

base::Result<Item> make_bug_report(const Context& context, std::string_view text, bool with_log) {
    Bug bug;
    bug.system = context.probe(context.data_root);
    bug.text = report_scrubber(context).scrub(base::unicode::trim(text));
    if (with_log) bug.log = bug_report_log(context);
    Item item{telemetry_day(context.now()), Source::Launcher, context.version, std::move(bug)};
    if (auto refused = check_item(item)) return base::fail(*refused);
    return item;
}

// Only a report of the launcher's own folder, read back as the record it
// writes, may leave: any other JSON (a registry's credentials, say) is refused
// before it is scrubbed or shown. What leaves is its shareable copy.
base::Result<Item> make_benchmark_item(const Context& context, const fs::path& file) {
    const fs::path folder = context.launcher_home / "benchmarks";
    std::error_code error;
    const auto where = fs::weakly_canonical(fs::absolute(file, error).parent_path(), error);
    const auto ours = fs::weakly_canonical(folder, error);
    const auto kind = fs::symlink_status(file, error).type();
    if (kind != fs::file_type::not_found && (where != ours || kind != fs::file_type::regular))
        return base::fail(fmt::format("{} is not one of the launcher's benchmark reports: only those in {} can be "
                                      "uploaded (torvane-launcher benchmark writes one)",
                                      base::display(file), base::display(folder)));
    auto text = platform::read_text(file);
    if (!text) return base::fail(text.error());  // "{path}: {system text}" already
    // Parsed before scrubbing: a placeholder put into the raw text could
    // break its JSON, so the names are taken out of its keys and strings.
    auto value = json::parse(*text);
    if (!value) return base::fail(fmt::format("{}: not a JSON report ({})", base::display(file), value.error().text()));
    auto report = bench::read_bench_report(*value);
    if (!report)
        return base::fail(fmt::format("{}: not a benchmark report the launcher wrote ({})", base::display(file),
                                      report.error().message()));
    TORVANE_TRY_ASSIGN(auto shared, bench::bench_report_value(bench::shareable_copy(*report)));
    scrub_json(report_scrubber(context), shared);
    Item item{telemetry_day(context.now()), Source::Launcher, context.version, std::move(shared)};
    if (auto refused = check_item(item)) return base::fail(*refused);
    return item;
}

}  // namespace telemetry
