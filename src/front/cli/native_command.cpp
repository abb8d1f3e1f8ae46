/*
 * Runs the two native commands: one reports on the build cache and can clear it, the other builds
 * mods into the game or builds a server engine. Both take their folders from the invocation and
 * fall back on the saved settings for what the command line leaves open. The work is done by the
 * services they call; the code here prepares the request, turns failures into errors the command
 * line can return, and prints the result. A build goes ahead only once the player has accepted
 * native code.
 */
#include "cli/native_command.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "base/text.hpp"
#include "cli/output.hpp"
#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "native_build/instance_build.hpp"
#include "native_mods/build_cache.hpp"
#include "native_mods/build_progress.hpp"
#include "run_context/folders.hpp"
#include "settings/settings.hpp"
#include "settings_service/settings_service.hpp"

namespace cli {

namespace nm = native_mods;

// Only the kind differs: a held lock becomes LockBusy, which lets a caller tell "try again later"
// from a real failure without reading the text.
base::Error native_cache_failure(const nm::NativeCacheError& error) {
    const bool busy = std::holds_alternative<nm::NativeCacheError::Busy>(error.value);
    return base::Error(busy ? base::ErrorKind::LockBusy : base::ErrorKind::Other, error.display());
}

// Always JSON: the report is meant for scripts as much as for people.
base::Result<void> run_native_cache(const CliCommand::NativeCache& command, const Invocation& call) {
    const auto gib = settings::load_settings(call.folders).native_cache_gib;
    // Reporting and clearing are one call: the clear flag goes in, and the bytes freed come back
    // in the same report.
    auto report = nm::native_cache_report(call.folders.build_root(), command.clear, gib);
    if (!report) return base::unexpected(native_cache_failure(report.error()));
    // Fails when the cache path isn't valid UTF-8, in which case no report is printed.
    TORVANE_TRY_ASSIGN(auto text, pretty_json_text(NativeCacheReport{.path = report->path.string(),
                                                                      .bytes = report->bytes,
                                                                      .cleared_bytes = report->cleared_bytes,
                                                                      .limit_gib = report->limit_gib}));
    text += '\n';
    std::fputs(text.c_str(), stdout);
    return {};
}

namespace {

// A profile named on the command line wins if parse_profile recognises it; otherwise the settings'
// effective profile is used.
shared_enums::Profile build_profile(const CliCommand::NativeBuild& command, const run_context::Folders& folders) {
    if (command.profile)
        if (auto named = settings_service::parse_profile(*command.profile)) return *named;
    return settings::load_settings(folders).effective_native_profile();
}

// A build refused for its mods' game versions says how to build anyway; the
// server export's lines are in the player's language, so its hint is too.
base::Error mismatch_hint(base::Error error, bool translated) {
    // Other errors pass through unchanged. The two below keep their kind and only gain the hint,
    // so callers still see VersionMismatch.
    if (error.kind() != base::ErrorKind::VersionMismatch) return error;
    if (translated)
        return base::Error(error.kind(),
                           i18n::translate_with("{error} They often still build: pass --allow-version-mismatch to try.",
                                                {{"error", error.message()}}));
    return base::Error(error.kind(),
                       error.message() + " They often still build: pass --allow-version-mismatch to try.");
}

}  // namespace

base::Result<void> run_native_build(const CliCommand::NativeBuild& command, const Invocation& call) {
    // Before anything is read: the mods' code will run with the player's rights.
    if (!command.trust_native_code)
        return base::fail(std::string(i18n::translate(
            "Native mods run with full access to this computer. Read their source, then pass --trust-native-code.")));
    const auto started = call.started;
    native_build::NativeBuildAsk ask{.folder = command.folder,
                                     .server_output = command.server_output,
                                     .instance = command.instance,
                                     .version = command.version,
                                     .update = command.update,
                                     .allow_version_mismatch = command.allow_version_mismatch,
                                     .ignore_pins = command.ignore_pins,
                                     .profile = build_profile(command, call.folders)};
    // Progress goes to stderr, which leaves stdout to the result and lets --json output be piped.
    // Its clock is the invocation's start, the same one the final time is measured from.
    const native_build::NativeBuildServices services{call.folders, call.http,
                                                     native_mods::print_build_progress(started, stderr)};
    auto built = native_build::build_natively(ask, services);
    // Asking for server output is what marks a server export, and so selects the translated hint.
    if (!built) return base::unexpected(mismatch_hint(std::move(built.error()), command.server_output.has_value()));
    // An engine path in the result means a server engine was built, so this branch reports the
    // file and ends the command; no version tag is printed.
    if (built->engine) {
        std::error_code ec;
        // The error_code overload doesn't throw. If the path can't be made absolute, it is shown
        // as the build returned it.
        auto shown = std::filesystem::absolute(*built->engine, ec);
        if (ec) shown = *built->engine;
        if (call.json) {
            print_json(json::Object{{"engine", base::lossy_text(shown.string())}});
            return {};
        }
        print_text(fmt::format("{}\n{}\n", i18n::translate_with("Built the server engine: {path}", {{"path", base::display(shown)}}),
                               i18n::translate("Point the server at it: set engine.path to this file in the server's "
                                               "server.toml (docs/hosting.md); the launcher writes nothing itself.")));
        return {};
    }
    // Counted from the start of the invocation, so it covers more than the build itself. Both
    // formats give whole seconds: 92.6 is 93 in JSON and "(93 s)" in the text.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (call.json)
        print_json(json::Object{{"version", built->tag}, {"seconds", static_cast<std::uint64_t>(std::llround(seconds))}});
    else
        print_text(fmt::format("{} built and selected for its instance ({:.0f} s).\n", built->tag, seconds));
    return {};
}

}  // namespace cli
