/*
 * Settles which revision of the tool a set of mods is built with, and puts a compiled game in
 * place as a version. An install is put together in a hidden ".partial" folder, renamed to its
 * tag, handed to the optional post-build step and marked ".installed" last. That order matters: a
 * folder without the marker is an install that did not finish.
 */
#include "native_mods/build_install.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "native_mods/build_folders.hpp"
#include "native_mods/crate_download.hpp"
#include "native_mods/game_revision.hpp"
#include "native_mods/revisions.hpp"
#include "platform/files.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view tool_name = "torvane-mixins";

base::Result<std::string> full_commit(std::string revision) {
    if (!is_commit_hash(revision)) return base::fail(fmt::format("{} is not a {} commit (40 hex digits).", revision, tool_name));
    return revision;
}

void remove_quietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

base::unexpected<base::Error> system_failure(const std::error_code& ec) { return base::fail(base::system_text(ec.value())); }

}  // namespace

base::Result<std::string> choose_mixins_revision(std::span<const NativeModInput> mods, const CommitDate& date_of) {
    std::vector<std::string> pins;
    for (const auto pin : mod_mixins_revisions(mods)) pins.emplace_back(pin);
    std::ranges::sort(pins);
    // unique drops equal neighbours only, which is why the pins are sorted first.
    pins.erase(std::ranges::unique(pins).begin(), pins.end());
    // With no pin or a single one no date is asked for. A lone pin wins even over a newer default;
    // the default competes just when the mods disagree.
    if (pins.size() < 2) return full_commit(pins.empty() ? std::string(default_mixins_revision) : pins.front());
    // All pins are checked before the first date is asked for, so a malformed one fails without a
    // lookup.
    for (const auto& pin : pins) TORVANE_TRY(full_commit(pin));
    if (std::ranges::find(pins, default_mixins_revision) == pins.end()) pins.emplace_back(default_mixins_revision);
    std::pair<std::string, std::string> newest;
    for (auto& pin : pins) {
        auto date = date_of(pin);
        if (!date)
            return base::fail(fmt::format("Can't tell which of the mods' {} revisions is newest: {}", tool_name,
                                          date.error().message()));
        std::pair<std::string, std::string> candidate{std::move(*date), pin};
        // Pairs compare by date text first, so the dates must be in a form that sorts as text.
        // Equal dates go to the greater hash, which keeps the choice the same on each run.
        if (candidate > newest) newest = std::move(candidate);
    }
    return newest.second;
}

fs::path build_output_dir(const OutputFolders& folders, bool server, std::string_view name) {
    return server ? folders.build_root / "native" / "server-builds" / name : folders.versions / name;
}

base::Result<void> install_build_version(const OutputFolders& folders, const BuildInstall& build) {
    const auto staging = build_output_dir(folders, build.server, fmt::format(".{}.partial", build.tag));
    const auto version = build_output_dir(folders, build.server, build.tag);
    // Clears what an interrupted install of the same tag left behind, so its files do not end up
    // in this one.
    remove_quietly(staging);
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec) return system_failure(ec);
    // The server flag doubles as skip_engine, so a server build is laid out without the base's
    // engine.
    TORVANE_TRY(copy_base_version_files(build.base, staging, build.server));
    fs::copy_file(build.program, staging / built_program_name(build.server), fs::copy_options::overwrite_existing, ec);
    if (ec) return base::fail(fmt::format("The built game: {}", base::system_text(ec.value())));
    if (auto written = platform::write_atomically(staging / "native-mods.json", build.native_mods_json); !written)
        return base::fail(written.error().os_code() ? base::system_text(written.error().os_code()) : written.error().message());
    // The old version stays until the new one is complete in staging. It has to go before the
    // rename, which would fail on a folder that is not empty.
    remove_quietly(version);
    fs::rename(staging, version, ec);
    if (ec) return system_failure(ec);
    if (build.post_build) {
        // Runs on the final path but before the marker is written; if it fails, the version is
        // removed again.
        if (auto ran = build.post_build(version); !ran) {
            remove_quietly(version);
            return base::fail(ran.error().message());
        }
    }
    if (auto marked = platform::write_atomically(version / ".installed", ""); !marked)
        return base::fail(marked.error().os_code() ? base::system_text(marked.error().os_code()) : marked.error().message());
    return {};
}

}  // namespace native_mods
