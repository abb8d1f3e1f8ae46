// `rust status`, `rust install` and `rust remove`: the toolchain native mods
// are compiled with, kept in the build root and never installed on the system.
#include <cstdio>

#include <fmt/format.h>

#include "cli/native_command.hpp"
#include "cli/output.hpp"
#include "cli/rust_command.hpp"
#include "http_agent/http_agent.hpp"
#include "native_mods/build_lock.hpp"
#include "native_mods/tool_command.hpp"
#include "native_mods/toolchain.hpp"
#include "native_mods/toolchain_install.hpp"
#include "platform/environment.hpp"
#include "run_context/folders.hpp"

namespace cli {
namespace {

namespace nm = native_mods;

// The install and the removal change what a running build uses.
base::Result<nm::NativeBuildLock> build_lock(const std::filesystem::path& build_root) {
    // A lock that cannot be taken is reported through the same wording as the native cache's
    // failures. On success the lock moves to the caller, which must keep it for as long as it
    // changes the toolchain.
    auto lock = nm::take_native_build_lock(build_root);
    if (!lock) return base::unexpected(native_cache_failure(lock.error()));
    return std::move(*lock);
}

// Looks for the linker problem on the path a build would use: the toolchain's tool path when one
// is installed, else the plain PATH, with an unset PATH taken as empty. The qualified call reaches
// the native mods' function, not this one again.
std::optional<std::string> link_problem(const std::optional<nm::InstalledToolchain>& installed) {
    const auto path = platform::env::bytes("PATH").value_or("");
    return nm::link_problem(installed ? nm::tool_path(*installed, path) : path);
}

// What `rust status --json` prints, and `rust install --json` of the toolchain it installed.
json::Value status_json(const std::optional<nm::InstalledToolchain>& installed, const std::optional<std::string>& version,
                        const std::optional<std::string>& link) {
    // A host without a known toolchain gives null for `host`. The five keys are present in each
    // case, so a script can test for null instead of a missing key.
    const auto host = nm::host_toolchain();
    const auto text_or_null = [](const std::optional<std::string>& text) {
        return text ? json::Value(*text) : json::Value();
    };
    return json::Object{{"pinned", std::string(nm::pinned_rust_version)},
                        {"host", host ? json::Value(host->triple) : json::Value()},
                        {"installed", installed ? json::Value(installed->dir.string()) : json::Value()},
                        {"version", text_or_null(version)},
                        {"link", text_or_null(link)}};
}

// Takes no build lock, since it only reports.
base::Result<void> status(const Invocation& call) {
    const auto root = call.folders.build_root();
    const auto installed = nm::installed_rust_toolchain(root);
    std::optional<std::string> version;
    // From here on `version` holds a value exactly when `installed` does, which the dereference in
    // the text output below depends on. A failing version query ends the command, with `--json`
    // too.
    if (installed) {
        TORVANE_TRY_ASSIGN(auto line, nm::rustc_version(root, *installed));
        version = std::move(line);
    }
    const auto link = link_problem(installed);
    if (call.json) {
        print_json(status_json(installed, version, link));
        return {};
    }
    if (installed)
        print_text(fmt::format("{} in {}\n", *version, base::display(installed->dir)));
    else if (auto refused = nm::no_toolchain_to_install(root))
        // Install would only refuse: the status says why rather than advising it.
        print_text(fmt::format("{}\n", *refused));
    else
        print_text(fmt::format("Rust {} is not installed (`torvane-launcher rust install`).\n", nm::pinned_rust_version));
    // `link` holds the problem's text, so an empty one means that none was found.
    print_text(fmt::format("{}\n", link.value_or("This computer can link the game.")));
    return {};
}

// The lock is taken before the toolchain is touched and held until its version has been read, so
// that another holder of the lock cannot change it in between.
base::Result<void> install(const Invocation& call) {
    const auto root = call.folders.build_root();
    TORVANE_TRY_ASSIGN(auto lock, build_lock(root));
    auto session = call.http ? call.http : std::make_shared<http_agent::Session>();
    http_agent::WebSettings settings;
    settings.launcher_home = call.folders.launcher_home();
    // Progress goes to standard error, away from the result. `std::ref` hands over this counter
    // itself, so its state is not split between copies.
    nm::PercentCounter counter(stderr);
    TORVANE_TRY_ASSIGN(auto toolchain, nm::ensure_rust_toolchain(root, *session, settings, std::ref(counter)));
    TORVANE_TRY_ASSIGN(auto version, nm::rustc_version(root, toolchain));
    // The link check and the printing need no lock, so others may start before they run.
    nm::release_file_lock(lock);
    if (call.json)
        print_json(status_json(toolchain, version, link_problem(toolchain)));
    else
        print_text(fmt::format("{} in {}\n", version, base::display(toolchain.dir)));
    return {};
}

// The removal covers both the toolchains and the Cargo home. The paths in the JSON are derived
// from the build root and not from what was found on disk, so they are listed even when there was
// nothing to remove.
base::Result<void> remove(const Invocation& call) {
    const auto root = call.folders.build_root();
    TORVANE_TRY_ASSIGN(auto lock, build_lock(root));
    TORVANE_TRY(nm::remove_rust_toolchains(root));
    nm::release_file_lock(lock);
    if (call.json)
        print_json(json::Object{
            {"removed", json::Array{json::Value(nm::rust_root_dir(root).string()),
                                    json::Value(nm::cargo_home_dir(root).string())}}});
    else
        print_text("Removed the launcher's Rust toolchain and Cargo home.\n");
    return {};
}

}  // namespace

// No subcommand means status.
base::Result<void> run_rust(const CliCommand::Rust& command, const Invocation& call) {
    if (!command.command) return status(call);
    return std::visit(
        [&](const auto& sub) -> base::Result<void> {
            using T = std::decay_t<decltype(sub)>;
            // The branch is chosen at compile time for each variant. The last one takes whatever
            // is neither an install nor a removal, so a new variant would run as status until it
            // gets a branch of its own.
            if constexpr (std::is_same_v<T, RustCommand::Install>) return install(call);
            else if constexpr (std::is_same_v<T, RustCommand::Remove>) return remove(call);
            else return status(call);
        },
        command.command->value);
}

}  // namespace cli
