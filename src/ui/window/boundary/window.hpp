// The boundary between the program and its window module. The module is a
// shared library beside the executable, opened only when the command line
// falls through to the window, so no command pays for loading the toolkit.
// This header is plain C++: the program side never sees a Qt type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/constants.hpp"

namespace window {

// The module's file name, looked up in the executable's own folder.
inline constexpr std::string_view module_file_name = platform::window_module;
// Its one exported entry, `int torvane_window_run(const window::Start*)`.
inline constexpr const char* entry_symbol = "torvane_window_run";

// Raised whenever Start changes shape, so a stale module is refused rather
// than read with the wrong layout.
inline constexpr int start_version = 9;

// Hands a text back to the module while the call that asked for it runs; the
// module copies it, so the program's buffer may go right after.
using Reply = void (*)(void* sink, const char* text, std::size_t size);

// A job's answer on one of the window's channels ("job" for the main one), as
// its message's JSON; false once the window is gone, and the job then ends
// quietly. Called on the job's own thread.
using Post = bool (*)(void* inbox, const char* channel, const char* json, std::size_t size);

// What the program hands the window. Plain pointers and numbers only: the two
// sides are built together but share no C++ library state.
struct Start {
    int version = start_version;
    // Starts `body(context)` on a new thread of the program's own, through its
    // guarded wrapper, so a fault there ends in the crash report.
    void (*start_thread)(const char* name, void (*body)(void*), void* context) = nullptr;
    // The launcher data root, whose settings.json the window reads (UTF-8 path).
    const char* launcher_root = nullptr;

    // The back end the window calls, on the window's thread; each gets `program`
    // first. Records cross as their JSON text. A call that fails returns false
    // and replies the sentence the player sees.
    void* program = nullptr;
    // The choices the window changed, as an object of the settings record's
    // members (null for one taken back to its absent value), applied to
    // settings.json as it is then, as the `settings` command changes it.
    bool (*save_settings)(void* program, const char* json, std::size_t size, Reply reply, void* sink) = nullptr;
    // The player's data-collection answer, the four switches' record, stored in
    // the game data root's consent.json.
    bool (*save_consent)(void* program, const char* json, std::size_t size, Reply reply, void* sink) = nullptr;
    // The lists the modpacks page and the side list show, read now: replies
    // {"ports": [...], "home_packs": [...], "instances": [...]}.
    bool (*read_lists)(void* program, Reply reply, void* sink) = nullptr;
    // Removes one listed pack, {"kind": "port" | "home", "folder": "..."}, by
    // the same service the lists' own removal runs; the folder must be one
    // the program lists right now.
    bool (*remove_pack)(void* program, const char* json, std::size_t size, Reply reply, void* sink) = nullptr;
    // Starts a game as the `play` command does, from the play request's record
    // ({"instance": "...", "version": "...", "world": "...", "server": "...",
    // "account": "..."}, each optional): replies the sentence of a start that
    // failed. The game's end (its play time, the post-exit command) is the
    // program's, on a thread of its own.
    bool (*play)(void* program, const char* json, std::size_t size, Reply reply, void* sink) = nullptr;

    // A named call of the back end with its request's JSON, run now on the
    // calling thread: the reply is the answer's JSON, or on false the sentence.
    // The window's thread makes them, save a long copy its worker makes
    // ("import-background"), which keeps no state of the program's.
    bool (*call)(void* program, const char* name, const char* json, std::size_t size, Reply reply, void* sink) = nullptr;
    // Starts the named job on a thread of the program's; it answers through
    // `post(inbox, ...)` until `end_posts`. False, with the sentence, when the
    // job is unknown or its request does not read. A job that faults writes
    // the crash report and posts its failure message.
    bool (*start_job)(void* program, const char* name, const char* json, std::size_t size, Post post, void* inbox,
                      Reply reply, void* sink) = nullptr;
    // The window is going: once this returns no job posts to its inbox again.
    void (*end_posts)(void* program) = nullptr;
    // The program's steps before it quits (its servers stopped, the telemetry
    // outbox sent within its bound, a staged update handed over), run by the
    // Quit action before the application quits; they run once however often
    // they are asked. Null where the program has none.
    void (*shutdown)(void* program) = nullptr;
    // When the program's start-up took its data location, on the monotonic
    // clock (nanoseconds since its epoch): the session's start time counts from it.
    std::int64_t started_ns = 0;
};

// Runs the window until it closes and returns the exit code. Failures print
// one "error: ..." line themselves.
using Entry = int (*)(const Start*);

// The setup window's entry, `int torvane_setup_window_run(const window::Start*,
// bool uninstall)`: the installer's window, or the uninstaller's. Of `Start`
// it uses the thread starter, the launcher root and `call`, `start_job` and
// `end_posts`, whose names are the setup back end's own.
inline constexpr const char* setup_entry_symbol = "torvane_setup_window_run";
using SetupEntry = int (*)(const Start*, bool uninstall);

}  // namespace window
