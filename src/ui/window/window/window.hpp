// The boundary between the program and its window module. The module is a
// shared library beside the executable, opened only when the command line
// falls through to the window, so no command pays for loading the toolkit.
// This header is plain C++: the program side never sees a Qt type.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/constants.hpp"

namespace window {

// The module's file name, looked up in the executable's own folder.
inline constexpr std::string_view module_file_name = platform::window_module;
// Its one exported entry, `int torvane_window_run(const window::Start*)`.
inline constexpr const char* entry_symbol = "torvane_window_run";

// Raised whenever Start changes shape, so a stale module is refused rather
// than read with the wrong layout.
inline constexpr int start_version = 7;

// Hands a text back to the module while the call that asked for it runs; the
// module copies it, so the program's buffer may go right after.
using Reply = void (*)(void* sink, const char* text, std::size_t size);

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
};

// Runs the window until it closes and returns the exit code. Failures print
// one "error: ..." line themselves.
using Entry = int (*)(const Start*);

}  // namespace window
