// The window's native build: the trust dialog's "Build" and "Rebuild on
// Torvane {version}", one build job at a time started by the trust or
// mismatch dialog (or a Play of a native build that needs rebuilding), its
// steps as the status line, and its end: the summary, the error, or the
// mismatch dialog's details.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "launcher_view/home/game.hpp"
#include "launcher_view/shared/animations.hpp"
#include "shell_messages/job_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// What the next build compiles, gathered when Build or Rebuild is pressed:
// the mods (id and version), or why they could not be gathered.
struct NativeTrust {
    std::vector<std::pair<std::string, std::string>> mods;
    std::optional<std::string> error;
};

struct NativeBuildState {
    // The current step's text; set exactly while a build runs.
    std::optional<std::string> status;
    std::optional<Instant> started;
    std::uint64_t elapsed_shown = 0;
    std::optional<std::string> summary;   // the last step of the last good build
    std::optional<std::string> error;
    std::optional<std::string> mismatch;  // while set, the mismatch dialog shows
    std::optional<std::string> instance;  // the name the last build was for
    bool trust_open = false;              // the trust dialog shows
    NativeTrust trust;                    // what the open trust dialog names
    std::optional<std::string> base_request;
    bool ignore_pins = false;
    // A start being decided in the background: what its build is asked for.
    struct Starting {
        bool allow_version_mismatch = false;
        bool ignore_pins = false;
    };
    std::optional<Starting> starting;
    std::optional<PlayAsk> play_after;
    // The instances a Play built first since the last good build: after such
    // a build failed, their next Play starts the game as it is.
    std::set<std::string> built_before_play;
    bool log_reload = false;  // the build log view reads build.log again
    // Why no build could start: the build log view says it instead of reading build.log.
    std::optional<std::string> log_reason;
    bool started_in_run = false;  // the top bar's build-log button shows from the first start on
};

// "Build": the trust dialog naming `trust`, without a requested base.
void ask_native_build(Shell& shell, NativeTrust trust);
// "Rebuild on Torvane {version}": the trust dialog; the next start builds on
// that version, ignoring the mods' pins.
void ask_native_rebuild(Shell& shell, std::string version, NativeTrust trust);
void cancel_native_build(Shell& shell);
// Asks whether a build may start, unless one runs or is being started;
// takes the requested base and the ignore-pins mark.
void start_native_build(Shell& shell, const ShellHooks& hooks, bool allow_version_mismatch);
// Whether a build runs or its start is being decided.
bool native_busy(const Shell& shell);
// A Play of a native build that needs rebuilding: the build, then the game.
void build_then_play(Shell& shell, const ShellHooks& hooks, PlayAsk ask);
// A Play of a Torvane instance whose native mods changed since its build was
// made (`native_state` 2, as the program compares them), while nothing
// builds, installs, prepares or plays: the build, then the game. False when
// the Play goes on as it is.
bool play_builds_first(Shell& shell, const ShellHooks& hooks, const PlayAsk& ask, std::uint8_t native_state);

// The start decided: the refusal, or the build job started.
void native_start_decided(Shell& shell, const ShellHooks& hooks, shell_messages::NativeStartDecided message);
void native_progress(Shell& shell, shell_messages::NativeProgress message);
void native_done(Shell& shell, const ShellHooks& hooks, shell_messages::NativeDone message);
// While building: whether the whole seconds shown have changed (a redraw).
bool native_tick(Shell& shell, const ShellHooks& hooks);
// The seconds since the build started.
std::uint64_t native_elapsed(const Shell& shell, const ShellHooks& hooks);

}  // namespace launcher_view
