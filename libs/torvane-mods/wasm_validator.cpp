// Full validation of WebAssembly code by the component tools' WebAssembly
// build (tools/wasm-validator) under Node; our own reader's structural checks
// run first, so only well-formed binaries reach it.
#include <fmt/format.h>

#include "base/lines.hpp"
#include "json/reader.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/durable.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "torvane-mods/wasm.hpp"

namespace torvane_mods {

namespace {

// Runs validate.mjs under Node with the module's bytes on standard input and turns the first line
// of its output, a JSON object, into a verdict. validate_wasm looks for the script's folder, the
// npm package and a node program, and stops at the first one it lacks; only then does it make a
// temporary home and start the process. Two kinds of bad news stay apart: a failed Result means no
// verdict was reached, while a text inside a good Result means the module is invalid.
constexpr std::string_view not_started = "the WebAssembly validator could not start: ";

bool usable(const std::filesystem::path& folder) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(folder / "validate.mjs", ignored);
}

// Cuts the text at the colons and gives the first folder with an executable regular file named
// node. For "/usr/bin:/bin" the cuts are 0 to 8 and 9 to 13; then `from` is 14, past the size of
// 13, and the loop ends.
std::optional<std::filesystem::path> node_on_path(const std::string& path) {
    std::size_t from = 0;
    while (from <= path.size()) {
        auto end = path.find(':', from);
        if (end == std::string::npos) end = path.size();
        std::filesystem::path folder = path.substr(from, end - from);
        // An empty piece, as in "a::b" or after a last colon, is passed over, so it does not stand
        // for the current folder.
        if (!folder.empty()) {
            std::error_code ignored;
            auto node = folder / "node";
            auto status = std::filesystem::status(node, ignored);
            constexpr auto exec = std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                  std::filesystem::perms::others_exec;
            if (std::filesystem::is_regular_file(status) && (status.permissions() & exec) != std::filesystem::perms::none)
                return node;
        }
        from = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> wasm_validator_folder() {
    // A set variable decides alone: when its folder lacks validate.mjs the answer is none, and the
    // places below are not tried.
    if (auto named = platform::env::path("TORVANE_WASM_VALIDATOR")) return usable(*named) ? named : std::nullopt;
    if (const auto& program = platform::executable_path(); program) {
        auto beside = program->parent_path() / "wasm-validator";
        if (usable(beside)) return beside;
    }
#ifdef TORVANE_WASM_VALIDATOR_CACHE
    std::filesystem::path cached = TORVANE_WASM_VALIDATOR_CACHE;
    if (usable(cached)) return cached;
#endif
    return std::nullopt;
}

base::Result<std::optional<std::string>> validate_wasm(std::string_view bytes) {
    auto folder = wasm_validator_folder();
    if (!folder)
        return base::fail(fmt::format("{}no wasm-validator folder holds validate.mjs (TORVANE_WASM_VALIDATOR names one)",
                                      not_started));
    std::error_code ignored;
    if (!std::filesystem::is_directory(*folder / "node_modules" / "@bytecodealliance" / "jco", ignored))
        return base::fail(fmt::format("{}the npm package @bytecodealliance/jco is not installed in {} (scripts/setup.sh "
                                      "installs it)",
                                      not_started, folder->string()));
    // One string serves both the search for node and the child's PATH, so the two cannot differ.
    const std::string path = platform::env::text("PATH").value_or("/usr/bin:/bin");
    auto node = node_on_path(path);
    if (!node) return base::fail(fmt::format("{}Node (node) is not installed or not on the PATH", not_started));
    // A home of its own, so nothing of the player's npm or Node settings applies.
    auto home = platform::make_unique_folder(platform::temp_folder(), "torvane-wasm-validator-");
    if (!home) return base::fail(fmt::format("{}{}", not_started, home.error().message()));
    platform::Command command;
    command.argv = {node->string(), (*folder / "validate.mjs").string()};
    command.environment = {{"PATH", path}, {"HOME", home->string()}};
    command.in = platform::Stdio::Pipe;
    command.input = std::string(bytes);
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    auto ran = platform::run(std::move(command), std::chrono::minutes(2));
    // Comes before the checks of the result, so the folder is removed whether the run failed,
    // timed out or answered.
    std::filesystem::remove_all(*home, ignored);
    if (!ran) return base::fail(fmt::format("{}{}", not_started, ran.error().message()));
    if (ran->timed_out) return base::fail("the WebAssembly validator gave no answer in 120 seconds");
    auto answer = json::parse(base::first_line(ran->out));
    const json::Value* valid = answer && answer->is_object() ? answer->find("valid") : nullptr;
    // This asks whether a boolean is there at all: a false passes and is read as the verdict
    // below.
    if (!valid || !valid->as_bool()) {
        const auto err = std::string(base::first_line(ran->err));
        return base::fail(fmt::format("the WebAssembly validator gave no answer it could read ({}{})",
                                      platform::status_text(ran->status), err.empty() ? "" : ": " + err));
    }
    if (*valid->as_bool()) return std::optional<std::string>{};
    const auto* error = answer->find("error");
    std::string text = error && error->as_string() ? std::string(error->as_string()->view()) : "invalid";
    // With `setup` true the text tells of a validator that did not get going, so it becomes a
    // failure and not a verdict on the module.
    if (const auto* setup = answer->find("setup"); setup && setup->as_bool() && *setup->as_bool())
        return base::fail(fmt::format("{}{}", not_started, text));
    return std::optional<std::string>{std::move(text)};
}

}  // namespace torvane_mods
