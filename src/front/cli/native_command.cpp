#include "cli/native_command.hpp"

#include <cstdio>

#include "cli/output.hpp"
#include "i18n/i18n.hpp"
#include "native_mods/build_cache.hpp"
#include "run_context/folders.hpp"
#include "settings/settings.hpp"

namespace cli {

namespace nm = native_mods;

base::Error native_cache_failure(const nm::NativeCacheError& error) {
    const bool busy = std::holds_alternative<nm::NativeCacheError::Busy>(error.value);
    return base::Error(busy ? base::ErrorKind::LockBusy : base::ErrorKind::Other, error.display());
}

// Always JSON: the report is meant for scripts as much as for people.
base::Result<void> run_native_cache(const CliCommand::NativeCache& command, const Invocation& call) {
    const auto gib = settings::load_settings(call.folders).native_cache_gib;
    auto report = nm::native_cache_report(call.folders.build_root(), command.clear, gib);
    if (!report) return base::unexpected(native_cache_failure(report.error()));
    TORVANE_TRY_ASSIGN(auto text, pretty_json_text(NativeCacheReport{.path = report->path.string(),
                                                                      .bytes = report->bytes,
                                                                      .cleared_bytes = report->cleared_bytes,
                                                                      .limit_gib = report->limit_gib}));
    text += '\n';
    std::fputs(text.c_str(), stdout);
    return {};
}

base::Result<void> run_native_build(const CliCommand::NativeBuild& command, const Invocation&) {
    // Before anything is read: the mods' code will run with the player's rights.
    if (!command.trust_native_code)
        return base::fail(std::string(i18n::translate(
            "Native mods run with full access to this computer. Read their source, then pass --trust-native-code.")));
    return base::fail("`native-build` is not available in this build yet");
}

}  // namespace cli
