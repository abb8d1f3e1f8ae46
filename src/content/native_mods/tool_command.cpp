/*
 * Turns an installed toolchain into commands ready to run. `tool_command` starts from the
 * inherited environment, puts the toolchain's own values in, drops the overrides that
 * `inherited_toolchain_variable` names and, for the ARM64 Windows triple, adds the kit's compilers
 * last. `rustc_version` builds on it to ask the compiler for its version, while
 * `toolchain_config_args` appends to a command the caller already has. The order inside
 * `tool_command` matters, because the filter would also take out a variable the launcher sets
 * itself.
 */
#include "native_mods/tool_command.hpp"

#include <array>

#include <fmt/format.h>

#include "base/text.hpp"
#include "toml/writer.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 8> removed_variables = {
    "RUSTUP_TOOLCHAIN", "RUSTC_WRAPPER",           "RUSTC_WORKSPACE_WRAPPER",    "RUSTFLAGS",
    "CARGO_ENCODED_RUSTFLAGS", "RUSTDOCFLAGS", "CARGO_ENCODED_RUSTDOCFLAGS", "CARGO_INCREMENTAL"};

// Has to match the triple of the LLVM-MinGW row in `toolchain_table` exactly: both the kit's
// variables and the extra cargo arguments hang on this comparison.
constexpr std::string_view arm64_triple = "aarch64-pc-windows-gnullvm";

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

bool inherited_toolchain_variable(std::string_view name) {
    const auto upper = upper_ascii(name);
    for (auto fixed : removed_variables)
        if (upper == fixed) return true;
    // Tested before the prefixes, because CARGO_BUILD_ matches it too. The user's job count passes
    // through, while cargo_build_target, for example, is upper-cased and dropped.
    if (upper == "CARGO_BUILD_JOBS") return false;
    return upper.starts_with("CARGO_PROFILE_") || upper.starts_with("CARGO_BUILD_") ||
           upper.starts_with("CARGO_TARGET_");
}

// Cargo looks for .cargo/config.toml in the working folder and its parents, so starting at the
// root keeps it from finding one in a folder further down. /home/u/build gives "/".
std::optional<fs::path> tool_working_dir(const fs::path& build_root) {
    if (!build_root.has_root_directory()) return std::nullopt;
    return build_root.root_path();
}

std::string tool_path(const InstalledToolchain& toolchain, std::string_view old_path) {
    std::string path = toolchain.bin_dir().string();
    if (toolchain.toolchain.linker) path += ":" + toolchain.linker_bin_dir().string();
    // No separator is added for an empty old PATH: a trailing ":" would be an empty entry, which
    // Unix reads as the current folder.
    if (!old_path.empty()) path += ":" + std::string(old_path);
    return path;
}

platform::Command tool_command(const fs::path& build_root, const InstalledToolchain& toolchain,
                               const fs::path& program) {
    platform::Command command;
    command.argv = {program.string()};
    // The launcher's secrets (a GitHub token) never reach a build's programs.
    auto environment = platform::inherited_environment();
    if (auto folder = tool_working_dir(build_root)) command.folder = *folder;
    const auto old_path = environment.contains("PATH") ? environment.at("PATH") : std::string();
    environment["PATH"] = tool_path(toolchain, old_path);
    environment["RUSTC"] = toolchain.rustc_path().string();
    environment["CARGO_HOME"] = cargo_home_dir(build_root).string();
    std::error_code ec;
    const auto tmp = tool_tmp_dir(build_root);
    fs::create_directories(tmp, ec);
    // If the folder can't be made, the three variables keep their inherited values, so a tool
    // isn't pointed at a folder that doesn't exist.
    if (!ec) {
        for (const char* name : {"TMPDIR", "TMP", "TEMP"}) environment[name] = tmp.string();
    }
    // Runs after the general values are set and before the ARM64 ones. Moved below them, it would
    // erase CARGO_TARGET_AARCH64_PC_WINDOWS_GNULLVM_LINKER by its prefix, and cargo would lose the
    // kit's linker.
    for (auto it = environment.begin(); it != environment.end();)
        it = inherited_toolchain_variable(it->first) ? environment.erase(it) : std::next(it);
    if (toolchain.toolchain.triple == arm64_triple) {
        const auto bin = toolchain.linker_bin_dir();
        const auto program_in = [&](std::string_view name) { return (bin / fmt::format("{}{}", name, exe_suffix)).string(); };
        environment["CC_aarch64_pc_windows_gnullvm"] = program_in("aarch64-w64-mingw32-clang");
        environment["CXX_aarch64_pc_windows_gnullvm"] = program_in("aarch64-w64-mingw32-clang++");
        environment["AR_aarch64_pc_windows_gnullvm"] = program_in("llvm-ar");
        environment["RANLIB_aarch64_pc_windows_gnullvm"] = program_in("llvm-ranlib");
        environment["AR"] = program_in("aarch64-w64-mingw32-ar");
        environment["WINDRES"] = program_in("aarch64-w64-mingw32-windres");
        environment["CARGO_TARGET_AARCH64_PC_WINDOWS_GNULLVM_LINKER"] = program_in("aarch64-w64-mingw32-clang");
    }
    command.environment = std::move(environment);
    return command;
}

void toolchain_config_args(platform::Command& command, const InstalledToolchain& toolchain) {
    if (toolchain.toolchain.triple != arm64_triple) return;
    const auto dlltool = toolchain.linker_bin_dir() / fmt::format("llvm-dlltool{}", exe_suffix);
    command.argv.push_back("--config");
    const auto item = [](std::string_view text) {
        return torvane_toml::basic_string_text(text, torvane_toml::ShortEscapes::None);
    };
    // Cargo reads the value after --config as TOML, so each flag is a quoted string in an array,
    // with -C and its value as separate items. RUSTFLAGS and CARGO_ENCODED_RUSTFLAGS take
    // precedence over this setting in cargo, so it relies on `tool_command` having removed them.
    command.argv.push_back(fmt::format("target.{}.rustflags=[{}, {}, {}, {}]", arm64_triple, item("-C"),
                                       item("target-feature=+crt-static"), item("-C"), item("dlltool=" + dlltool.string())));
}

base::Result<std::string> rustc_version(const fs::path& build_root, const InstalledToolchain& toolchain) {
    auto command = tool_command(build_root, toolchain, toolchain.rustc_path());
    command.argv.push_back("--version");
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    auto ran = platform::run(std::move(command), std::chrono::seconds(60));
    if (!ran)
        return base::fail(fmt::format("Rust {} doesn't start: {}", pinned_rust_version, ran.error().message()));
    if (!ran->status.success()) {
        // What rustc wrote to its error stream is the best reason; only when that is blank does
        // the timeout or the exit status supply the text.
        auto why = std::string(base::trim_ascii(ran->err));
        if (why.empty()) why = ran->timed_out ? "it did not answer within a minute" : platform::status_text(ran->status);
        return base::fail(fmt::format("Rust {} doesn't start: {}", pinned_rust_version, why));
    }
    return std::string(base::trim_ascii(ran->out));
}

}  // namespace native_mods
