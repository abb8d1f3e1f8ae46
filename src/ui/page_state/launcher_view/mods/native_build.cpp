#include "launcher_view/mods/native_build.hpp"

#include <chrono>

#include "i18n/i18n.hpp"
#include "launcher_view/mods/native_panel.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/content_requests.hpp"

namespace launcher_view {
namespace {

constexpr std::string_view mismatch_prefix = "Made for other Torvane versions: ";

}  // namespace

void ask_native_build(Shell& shell, NativeTrust trust) {
    auto& n = shell.native;
    n.trust_open = true;
    n.trust = std::move(trust);
    n.base_request.reset();
    n.ignore_pins = false;
}

void ask_native_rebuild(Shell& shell, std::string version, NativeTrust trust) {
    auto& n = shell.native;
    n.trust_open = true;
    n.trust = std::move(trust);
    n.base_request = std::move(version);
    n.ignore_pins = true;
}

void cancel_native_build(Shell& shell) {
    auto& n = shell.native;
    n.trust_open = false;
    n.trust = {};
    n.base_request.reset();
    n.ignore_pins = false;
}

bool native_busy(const Shell& shell) { return shell.native.status || shell.native.starting; }

void start_native_build(Shell& shell, const ShellHooks& hooks, bool allow_version_mismatch) {
    auto& n = shell.native;
    if (native_busy(shell)) return;
    n.trust_open = false;
    n.trust = {};
    n.error.reset();
    n.mismatch.reset();
    const bool ignore_pins = std::exchange(n.ignore_pins, false);
    auto base = std::exchange(n.base_request, std::nullopt);
    // build.log, the installed builds and the mods are read off the window's
    // thread; the panel shows no build until that answer lets one start.
    if (auto started = start_job(hooks, shell_messages::NativeBuildStart{std::move(base)}); !started) {
        n.error = started.error().message();
        n.log_reason = n.error;
        n.log_reload = true;
        n.play_after.reset();
        return;
    }
    n.starting = NativeBuildState::Starting{allow_version_mismatch, ignore_pins};
    // A refused start leaves its reason in build.log: the log is worth opening.
    n.started_in_run = true;
}

void native_start_decided(Shell& shell, const ShellHooks& hooks, shell_messages::NativeStartDecided message) {
    auto& n = shell.native;
    if (!n.starting) return;
    const auto asked = *std::exchange(n.starting, std::nullopt);
    // build.log was begun afresh: the view drops what it read and reads it again.
    n.log_reason = std::move(message.log_error);
    n.log_reload = true;
    if (message.error) {
        n.error = std::move(message.error);
        n.play_after.reset();
        return;
    }
    const shell_messages::NativeBuild request{std::move(message.instance), std::move(message.base),
                                              asked.allow_version_mismatch, asked.ignore_pins, message.profile};
    if (auto started = start_job(hooks, request); !started) {
        n.error = started.error().message();
        n.log_reason = n.error;
        n.play_after.reset();
        return;
    }
    n.status = std::string(i18n::translate("Starting the build"));
    n.started = hooks.now();
    n.elapsed_shown = 0;
    n.summary.reset();
}

void build_then_play(Shell& shell, const ShellHooks& hooks, PlayAsk ask) {
    if (native_busy(shell)) return;
    shell.native.play_after = std::move(ask);
    start_instance_build(shell, hooks, false, shell.native.play_after->instance.value_or("torvane"));
}

bool play_builds_first(Shell& shell, const ShellHooks& hooks, const PlayAsk& ask, std::uint8_t native_state) {
    constexpr std::uint8_t changed_since_built = 2;
    if (ask.java || !ask.instance || native_state != changed_since_built) return false;
    if (native_busy(shell) || shell.installing_tag || shell.prepare.preparing || game_busy(shell)) return false;
    if (!shell.native.built_before_play.insert(*ask.instance).second) return false;
    build_then_play(shell, hooks, ask);
    return true;
}

void native_progress(Shell& shell, shell_messages::NativeProgress message) {
    if (shell.native.status) shell.native.status = std::move(message.text);
}

void native_done(Shell& shell, const ShellHooks& hooks, shell_messages::NativeDone message) {
    auto& n = shell.native;
    auto last = std::exchange(n.status, std::nullopt);
    n.started.reset();
    n.log_reload = true;
    // The job names the instance by its shown name: the key the start kept stays.
    if (!n.instance && !message.instance.empty()) n.instance = std::move(message.instance);
    // The new build and the instance pinned to it show in the lists read again:
    // the installed builds now, before a waiting play looks for its version.
    if (hooks.installed_versions) shell.installed_versions = hooks.installed_versions();
    shell.lists_stale = true;
    auto waiting = std::exchange(n.play_after, std::nullopt);
    if (!message.error) {
        n.built_before_play.clear();
        n.summary = std::move(last);
        if (waiting) play(shell, hooks, *waiting);
        return;
    }
    n.summary.reset();
    // Only the refusal for the mods' game versions opens with these words, and
    // they are never translated; left-out notices in front make it an
    // ordinary failure. The dialog shows the details after them.
    auto& text = *message.error;
    if (text.size() >= mismatch_prefix.size() && text.starts_with(mismatch_prefix))
        n.mismatch = text.substr(mismatch_prefix.size());
    else
        n.error = std::move(text);
}

std::uint64_t native_elapsed(const Shell& shell, const ShellHooks& hooks) {
    if (!shell.native.started) return 0;
    const auto since = hooks.now() - *shell.native.started;
    return static_cast<std::uint64_t>(std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::seconds>(since).count()));
}

bool native_tick(Shell& shell, const ShellHooks& hooks) {
    if (!shell.native.started) return false;
    const auto seconds = native_elapsed(shell, hooks);
    if (seconds == shell.native.elapsed_shown) return false;
    shell.native.elapsed_shown = seconds;
    return true;
}

}  // namespace launcher_view
