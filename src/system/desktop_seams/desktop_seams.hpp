// Running-process checks: other launchers to end before uninstalling, and
// games, servers and builds that must not run while their data is moved;
// the clipboard's seam, so tests read a file instead of the desktop's clipboard;
// web links handed to the desktop's opener.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace desktop_seams {

// One running process as the move check sees it: its program's file name and
// "{executable path} {command line}".
struct ProcessRow {
    std::string name;
    std::string text;
};

struct Process {
    std::uint32_t pid = 0;
    ProcessRow row;
};

// ---- Readers of the Windows tools' output (pure) ----

// Ids from `tasklist /FO CSV /NH` lines naming `program`, without `own_pid`, ascending, once each.
std::vector<std::uint32_t> parse_tasklist(std::string_view output, std::string_view program, std::uint32_t own_pid);
// The rows of PowerShell's `Select-Object Name,ExecutablePath,CommandLine | ConvertTo-Json`;
// fails with "Could not read running processes: {}".
base::Result<std::vector<ProcessRow>> parse_process_rows(std::string_view output);

// ---- The move rule (pure) ----

// The file-name part, ASCII lower-cased, without a final ".exe".
std::string normalised_name(std::string_view name);
// The normalised name of the first row that blocks moving `roots`, if any.
std::optional<std::string> blocking_process(const std::vector<ProcessRow>& rows,
                                            std::span<const std::filesystem::path> roots);
// "Close games, servers and native builds before moving data ({} is running)."
std::string blocking_message(std::string_view name);

// ---- This system (/proc, own user's processes only) ----

// The calling user's processes as listed under `proc`; fails only when `proc` cannot be listed.
base::Result<std::vector<Process>> own_processes(const std::filesystem::path& proc = "/proc");
// Other running launchers of this user, ascending; empty when they cannot be listed.
std::vector<std::uint32_t> running_launcher_pids();
// SIGTERM, or SIGKILL with `force`; only to this user's processes other than
// the caller; failures are ignored.
void end_process(std::uint32_t pid, bool force);
// Fails with the message of the first running process that blocks moving `roots`
// (the launcher, game and build roots in any order).
base::Result<void> check_running_for_move(std::span<const std::filesystem::path> roots);

// ---- The clipboard ----

// TORVANE_LAUNCHER_CLIPBOARD as set, untrimmed; none when unset, empty or not UTF-8.
std::optional<std::string> clipboard_override_path();
// `bytes` in place of the clipboard file's content; a failure is one
// "{path}: {system text}" line on standard error and otherwise ignored.
void copy_to_clipboard_file(const std::filesystem::path& path, std::string_view bytes);
// With the override, `text` goes to its file as `copy_to_clipboard_file` puts
// it and the answer is true; without one it is false and the copy is the
// system clipboard's.
bool copy_to_clipboard_override(std::string_view text);

// ---- Links ----

// Opens a web link in the desktop's browser (`xdg-open`, found on PATH and not
// waited for). Only http and https links: anything else, a file or an option
// among them, is refused before a program starts. "Could not open {link}:
// {error}" when the opener does not start.
base::Result<void> open_link(std::string_view link);
// The same for a page that takes a payment or a sign-in: an https link only,
// anything else refused with "{link} is not an https link" before a program starts.
base::Result<void> open_https_link(std::string_view link);
// A folder handed to xdg-open; only an absolute path, so it never reads as an option.
base::Result<void> open_folder(const std::filesystem::path& folder);
// The same, the folder made first when missing (a game folder before the first run);
// a folder that cannot be made is opened all the same.
base::Result<void> open_made_folder(const std::filesystem::path& folder);

}  // namespace desktop_seams
