/*
 * Copies one file of known digest by staging it and then committing it, and supplies the texts and
 * checks around such a copy. copy_pinned stages first and examines the source only if that fails,
 * so that a missing file yields the caller's hint while other failures keep their own error.
 * not_downloaded_hint composes such a hint, and library_artifact takes from a library's JSON the
 * path and digest a copy needs.
 */
#include "torvane-prepare/pinned_copy.hpp"

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "torvane-prepare/staged_copy.hpp"

namespace torvane_prepare {

base::Result<std::filesystem::path> copy_pinned(const std::filesystem::path& source,
                                                    const std::filesystem::path& destination,
                                                    std::string_view expected, std::string_view algorithm,
                                                    std::string_view hint) {
    auto staged = stage_copy(source, destination, expected, algorithm);
    if (!staged) {
        // A regular file at the source means the failure was something else, such as a digest
        // mismatch, so its own error is passed on.
        if (regular_file(source)) return base::unexpected(std::move(staged).error());
        const auto text = fmt::format("Missing {}. {}", base::display(source), hint);
        // An empty hint, as take_over passes, would leave a space after the full stop; trimming
        // removes it.
        return base::fail(std::string(base::unicode::trim(text)));
    }
    return std::move(*staged).commit();
}

std::string not_downloaded_hint(const VanillaInstall& install, std::string_view version) {
    std::string hint = fill_version(
        "Torvane does not download the game: play {version} once in the launcher you play Minecraft Java Edition "
        "with so it downloads the game's files, then rerun. Torvane reads the official launcher's folder, "
        "ATLauncher's and the CurseForge app's; for Prism Launcher, MultiMC, the Modrinth App or GDLauncher, "
        "prepare from the Torvane launcher, which finds their files. If your launcher keeps them in another folder, "
        "pass --minecraft-dir or set TORVANE_MINECRAFT_DIR, or name the files with --version-json, --client-jar, "
        "--libraries-dir and --assets-dir.",
        version);
    if (!install.looked_in.empty()) {
        hint += fmt::format(" Torvane looked for {} in:", version);
        for (const auto& place : install.looked_in)
            hint += fmt::format("\n  {} ({})", base::display(place.folder), place.label);
    }
    return hint;
}

base::Result<LibraryArtifact> library_artifact(const pyjson::Value* artifact) {
    const pyjson::Value* path = artifact ? artifact->get("path") : nullptr;
    const pyjson::Value* sha1 = artifact ? artifact->get("sha1") : nullptr;
    // A null artifact, an absent key and a value that is not a string all end here, which the
    // dereferences below rely on.
    if (!path || !path->as_str() || !sha1 || !sha1->as_str())
        return base::fail("A library in the version JSON has no path or sha1");
    return LibraryArtifact{*path->as_str(), *sha1->as_str()};
}

bool is_optional_native_library(std::string_view name) {
    const auto parts = coordinate_parts(name);
    // The size test must come first, as it guards the indexing. A name with only group, artifact
    // and version has three parts and is therefore not optional.
    return parts.size() >= 4 && parts[0] == "io.netty" && parts[1].starts_with("netty-transport-native-");
}

}  // namespace torvane_prepare
