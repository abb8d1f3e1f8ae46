/*
 * Chooses how a mod jar is checked and hands that back as a callable taking the jar and an output
 * folder. Normally the check is a direct call in this process; a build with test hooks can run an
 * outside program instead and parse the check.json it writes.
 */
#include <fmt/format.h>

#include "mods/mods.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "torvane-port-pack/mod_check.hpp"

namespace mods {

// The check runs in the program itself. Test-hook builds may still hand it to
// the stand-in that TORVANE_TEST_PORT_CHECK names, for checks told in advance.
content::CheckModFile port_check() {
#if defined(TORVANE_TEST_HOOKS)
    auto program = platform::env::text("TORVANE_TEST_PORT_CHECK");
    // The variable is read when the callable is made and its value copied in, so later changes do
    // not reach it; an empty value counts as unset.
    if (program && !program->empty()) {
        return [program = *program](const std::filesystem::path& jar,
                                    const std::filesystem::path& out) -> base::Result<content::Check> {
            platform::Command command;
            command.argv = {program, jar.string(), out.string()};
            command.environment = platform::current_environment();
            TORVANE_TRY_ASSIGN(auto finished, platform::run(std::move(command)));
            if (!finished.status.success())
                return base::fail(fmt::format("the port check failed: {}", finished.err));
            TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(out / "check.json"));
            auto check = torvane_port_pack::parse_check_json(bytes);
            if (!check)
                return base::fail(fmt::format("{}: {}", (out / "check.json").string(), check.error().text()));
            return *check;
        };
    }
#endif
    return [](const std::filesystem::path& jar, const std::filesystem::path& out) {
        return torvane_port_pack::check_mod(jar, out);
    };
}

}  // namespace mods
