/*
 * Wraps the prepared game command in the instance's launch options and builds the hooks that run
 * before and after the game. The game command passes through the runtime slot first, then gets its
 * tools and wrapper in front, then the pre-launch script around it, and last its environment. With
 * default options it stays as the slot returned it.
 */
#include "launch/start.hpp"

#include "base/quoting.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "launch/post_exit.hpp"
#include "runtime_slot/runtime_slot.hpp"

namespace launch {
using launch_options::HookVariables;
using launch_options::Options;
using launch_options::split_command_line;
namespace {

bool is_default(const Options& o) { return o == Options{}; }

}  // namespace

// The parentheses run the hook in a subshell, so its own cd or exit doesn't reach the lines after
// it. The newlines keep a trailing "# comment" in the hook from swallowing the closing
// parenthesis. On success, exec replaces the shell with the game, so no extra process stays
// between.
std::string pre_launch_script(std::string_view pre_launch) {
    return "(\n" + std::string(pre_launch) +
           "\n) || { s=$?; echo \"The pre-launch command failed (exit $s), so the game did not start.\" >&2; exit $s; }"
           "\nexec \"$@\"";
}

run_context::ChildCommand start_game_process(const std::filesystem::path& launcher_home,
                                             run_context::ChildCommand command, const Options& options,
                                             const LinuxTools& tools) {
    auto slot = runtime_slot::runtime_slot_command(launcher_home, std::move(command));
    if (is_default(options)) return slot;

    // Builds the words from the outside in: "gamemoderun mangohud wrapper game arguments". Each
    // program runs the rest of the line, so the game has to come after all of them. A tool the
    // computer lacks is left out, even if switched on.
    std::vector<std::string> words;
    if (options.gamemode && tools.gamemode) words.emplace_back("gamemoderun");
    if (options.mangohud && tools.mangohud) words.emplace_back("mangohud");
    for (auto& word : split_command_line(options.wrapper)) words.push_back(std::move(word));
    words.push_back(slot.program.string());
    for (const auto& argument : slot.arguments) words.push_back(argument);

    run_context::ChildCommand out;
    auto pre = base::unicode::trim(options.pre_launch);
    if (pre.empty()) {
        out.program = words.front();
        out.arguments.assign(words.begin() + 1, words.end());
    } else {
        out.program = "/bin/sh";
        // After -c and the script, sh takes the next word as $0. "torvane" fills that place, so
        // "$@" holds exactly the game's words.
        out.arguments = {"-c", pre_launch_script(pre), "torvane"};
        out.arguments.insert(out.arguments.end(), words.begin(), words.end());
    }
    out.folder = slot.folder;
    out.environment = slot.environment;
    if (options.dedicated_gpu && tools.gpu) {
        if (tools.nvidia) {
            out.set("__NV_PRIME_RENDER_OFFLOAD", "1");
            out.set("__VK_LAYER_NV_optimus", "NVIDIA_only");
            out.set("__GLX_VENDOR_LIBRARY_NAME", "nvidia");
        } else {
            out.set("DRI_PRIME", "1");
        }
    }
    // Set after the graphics card variables, so the instance's own entries come last.
    for (const auto& [name, value] : options.env) out.set(name, value);
    return out;
}

// An empty word needs quotes too, or it would vanish from the command line.
std::string quote_windows_word(std::string_view word) {
    std::string text = base::lossy_text(word);
    if (!text.empty() && text.find_first_of(" \t\"") == std::string::npos) return text;
    return base::windows_quoted(text);
}

// With /S, cmd strips just the outermost quotes, so quoted words inside survive: hook "a.bat" and
// word "my game.exe" give /D /S /C "a.bat && "my game.exe"". The && starts the game only if the
// hook succeeds.
std::string windows_pre_launch_argument(std::string_view pre_launch, const std::vector<std::string>& words) {
    std::string line = std::string(pre_launch) + " &&";
    for (const auto& word : words) line += " " + quote_windows_word(word);
    return "/D /S /C \"" + line + "\"";
}

// A blank hook gives no command. The hook variables are set before the instance's own environment
// entries.
std::optional<run_context::ChildCommand> post_exit_command(const Options& options, const std::filesystem::path& folder,
                                                       const HookVariables& variables) {
    auto post = base::unicode::trim(options.post_exit);
    if (post.empty()) return std::nullopt;
    run_context::ChildCommand command;
    command.program = "/bin/sh";
    command.arguments = {"-c", std::string(post)};
    command.folder = folder;
    for (const auto& [name, value] : variables) command.set(name, value);
    for (const auto& [name, value] : options.env) command.set(name, value);
    return command;
}

// Blocks until the hook has ended, with the launcher's own input and output streams handed on to
// it.
void run_instance_post_exit(const Options& options, const std::filesystem::path& folder,
                            const HookVariables& variables) {
    auto command = post_exit_command(options, folder, variables);
    if (!command) return;
    auto started = run_context::process_command(*command);
    started.in = started.out = started.err = platform::Stdio::Inherit;
    run_post_exit_command(std::move(started));
}

}  // namespace launch
