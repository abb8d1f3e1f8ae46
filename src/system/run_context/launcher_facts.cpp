/*
 * Tells where the running program lives and what kind of place that is. current_exe_path keeps its
 * first answer for the run and launcher_install_path builds on it, while launcher_facts asks the
 * system at each call. The bundle and managed-path tests compare path components as text, without
 * following links.
 */
#include "run_context/launcher_facts.hpp"

#include <system_error>

#include "platform/constants.hpp"
#include "platform/elf.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"

namespace run_context {
namespace fs = std::filesystem;
namespace {

// Component-wise and exact: a path below `folder`, or the folder itself.
bool starts_with_components(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (const auto& part : folder) {
        // A trailing slash leaves an empty component, so these are skipped on both sides: /usr/
        // matches like /usr, while /usrx matches neither.
        if (part.empty()) continue;
        while (p != path.end() && p->empty()) ++p;
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return true;
}

}  // namespace

const fs::path& current_exe_path() {
    static const fs::path exe = [] {
        const auto& path = platform::executable_path();
        return !path || path->empty() ? fs::path(platform::launcher_program) : *path;
    }();
    return exe;
}

fs::path launcher_install_path() { return platform::appimage_file(current_exe_path()).value_or(current_exe_path()); }

std::optional<fs::path> app_bundle_of(const fs::path& exe) {
    const auto a = exe.parent_path();
    const auto b = a.parent_path();
    const auto c = b.parent_path();
    if (a.filename() == "MacOS" && b.filename() == "Contents" && c.extension() == ".app") return c;
    return std::nullopt;
}

bool is_managed_path(const fs::path& path) {
    // This has to come before the /usr test, which would otherwise claim /usr/local/bin/x as
    // managed.
    if (starts_with_components(path, "/usr/local")) return false;
    return starts_with_components(path, "/usr") || starts_with_components(path, "/nix/store") ||
           starts_with_components(path, "/app");
}

std::optional<std::string> host_architecture() {
    auto machine = platform::host_machine();
    return machine ? std::optional<std::string>(*machine) : std::nullopt;
}

LauncherFacts launcher_facts() {
    LauncherFacts facts;
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    // On failure `executable` stays empty; it doesn't fall back to the cached path.
    if (!ec) facts.executable = exe;
    facts.pipewire_props_set = platform::env::text_if_set("PIPEWIRE_PROPS").has_value();
    return facts;
}

}  // namespace run_context
