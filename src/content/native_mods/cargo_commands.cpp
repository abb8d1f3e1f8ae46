/*
 * Describes the commands without running them, each layered on the toolchain's tool command. The
 * compile extends the general cargo command, while the mixins command extends the tool command
 * directly. What a cargo command contains depends on the disk at that moment, so the workspace's
 * config, injections file and client manifest have to be in place before these functions are
 * called.
 */
#include "native_mods/cargo_commands.hpp"

#include "native_mods/tool_command.hpp"
#include "platform/files.hpp"
#include "toml/value.hpp"

namespace native_mods {
namespace fs = std::filesystem;

platform::Command cargo_with_injections_command(const fs::path& build_root, const InstalledToolchain& toolchain,
                                                const fs::path& workspace, std::string_view subcommand) {
    auto command = tool_command(build_root, toolchain, toolchain.cargo_path());
    command.below_normal_priority = true;
    toolchain_config_args(command, toolchain);
    // Toolchain arguments come before the subcommand; whatever is appended from here on, by this
    // function or its callers, follows it.
    command.argv.emplace_back(subcommand);
    std::error_code ec;
    // Cargo looks for configuration from the working directory upwards, not from the manifest's
    // folder, so the workspace's own file has to be named. With the error_code overload, a failed
    // lookup counts as no file instead of throwing.
    if (const auto config = workspace / ".cargo" / "config.toml"; fs::exists(config, ec)) {
        command.argv.emplace_back("--config");
        command.argv.push_back(config.string());
    }
    command.argv.emplace_back("--manifest-path");
    command.argv.push_back((workspace / "Cargo.toml").string());
    if (const auto injections = workspace / ".torvane-mod-api-injections.json"; fs::exists(injections, ec))
        command.environment["TORVANE_MOD_API_INJECTIONS"] = injections.string();
    else
        command.environment.erase("TORVANE_MOD_API_INJECTIONS");
    return command;
}

platform::Command cargo_build_command(const fs::path& build_root, const InstalledToolchain& toolchain,
                                      const fs::path& workspace, bool no_default_features, const fs::path& target_dir,
                                      shared_enums::Profile profile, std::string_view package) {
    auto command = cargo_with_injections_command(build_root, toolchain, workspace, "build");
    command.environment["CARGO_TARGET_DIR"] = target_dir.string();
    command.environment["CARGO_TERM_PROGRESS_WHEN"] = "always";
    command.environment["CARGO_TERM_PROGRESS_WIDTH"] = "100";
    const bool release = profile == shared_enums::Profile::Release;
    // --locked makes cargo fail rather than change Cargo.lock. Every profile other than Release is
    // built as "fast".
    for (const char* word : {"--locked", "--message-format=json", "--profile", release ? "release" : "fast"})
        command.argv.emplace_back(word);
    // Dev uses the "fast" profile too, but turns optimization off for the client crate alone; the
    // other crates keep that profile's level.
    if (profile == shared_enums::Profile::Dev) {
        command.argv.emplace_back("--config");
        command.argv.emplace_back("profile.fast.package.torvane-client.opt-level=0");
    }
    if (no_default_features) command.argv.emplace_back("--no-default-features");
    // An unreadable or broken client manifest declares no features.
    auto text = platform::read_text(workspace / "crates" / "torvane-client" / "Cargo.toml");
    auto manifest = torvane_toml::parse(text ? *text : std::string());
    if (manifest) {
        const auto* features = manifest->find("features");
        // Cargo rejects a feature that the package does not declare, so this one is requested only
        // when the manifest lists it.
        if (features && features->kind == torvane_toml::Value::Kind::Table && features->find("mods")) {
            command.argv.emplace_back("--features");
            command.argv.emplace_back("torvane-client/mods");
        }
    }
    // The program name is fixed while the package varies: the package passed in must have a binary
    // target called torvane-client.
    for (std::string_view word : {std::string_view("-p"), package, std::string_view("--bin"), std::string_view("torvane-client")})
        command.argv.emplace_back(word);
    return command;
}

platform::Command mixins_apply_command(const fs::path& build_root, const InstalledToolchain& toolchain,
                                       const fs::path& tool, const fs::path& workspace, const fs::path& mods,
                                       const fs::path& out) {
    auto command = tool_command(build_root, toolchain, tool);
    for (const auto& word : {std::string("apply"), std::string("--workspace"), workspace.string(),
                             std::string("--mods"), mods.string(), std::string("--out"), out.string()})
        command.argv.push_back(word);
    return command;
}

}  // namespace native_mods
