/*
 * Installs the pinned toolchain in a staging folder and renames it into place once it is complete.
 * `ensure_rust_toolchain` returns early if a toolchain is already there, otherwise fetches and
 * unpacks the components in turn, then the linker kit if the row has one, writes the marker and
 * renames. A failure leaves at most a staging folder, which the next install clears first.
 * `PercentCounter` is a sink that turns the progress reports into lines of text.
 */
#include "native_mods/toolchain_install.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "native_mods/toolchain_unpack.hpp"
#include "platform/files.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

// Errors are dropped because a path that is already gone is fine, and one that can't be removed
// shows up in the step that needs its place.
void remove_quietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Part files an install killed mid-download left beside its downloads; only
// an install (under the build lock) writes there, so none is in use now.
void remove_leftover_downloads(const fs::path& rust_root) {
    std::error_code ec;
    // If the folder doesn't exist yet, as before a first install, the iterator reports an error
    // and the loop doesn't run.
    for (fs::directory_iterator it(rust_root, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        // Both tests are needed to hit part files alone. The staging folder's name starts with a
        // dot too, but ends in ".partial", which doesn't contain ".part-".
        if (name.starts_with('.') && name.find(".part-") != std::string::npos) remove_quietly(it->path());
    }
}

}  // namespace

void PercentCounter::operator()(const BuildProgress& step) {
    const auto* download = std::get_if<BuildProgress::DownloadingRust>(&step.value);
    if (!download) return;
    // The clamp comes before the cast, since converting a negative float to unsigned is undefined.
    const auto percent = static_cast<unsigned>(std::clamp(download->done, 0.0f, 1.0f) * 100.0f);
    // Counts from the last printed value, not from round tens: after 10%, a report of 0.25 prints
    // 25%, and the next line comes at 35% or later.
    if (percent < last_ + 10) return;
    last_ = percent;
    std::fprintf(out_, "%u%%\n", percent);
    std::fflush(out_);
}

std::string rust_dist_base() { return fmt::format("{}/dist/{}", endpoints::rust_dist, rust_dist_date); }

base::Result<InstalledToolchain> ensure_rust_toolchain(const fs::path& build_root, http_agent::Session& session,
                                                       const http_agent::WebSettings& settings,
                                                       const ProgressSink& sink) {
    if (auto installed = installed_rust_toolchain(build_root)) return std::move(*installed);
    // Also refuses when the host has no row, so `*row` below has a value.
    if (auto refused = no_toolchain_to_install(build_root)) return base::fail(std::move(*refused));
    auto row = host_toolchain();
    const auto rust_root = rust_root_dir(build_root);
    const auto dir = toolchain_dir(build_root, *row);
    const auto staging = toolchain_staging_dir(build_root, *row);
    // Files of an interrupted install would otherwise mix with the new ones. Creating the staging
    // folder afterwards also creates its parent, where the downloads are put.
    remove_quietly(staging);
    remove_leftover_downloads(rust_root);
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (ec) return base::fail(base::system_text(ec.value()));

    const auto count = static_cast<float>(row->components.size() + (row->linker ? 1 : 0));
    const auto report = [&](std::size_t index) {
        return base::Progress([&sink, index, count](const base::ProgressReport& r) {
            // Each download gets an equal share, whatever its size: with three components, the
            // second one half done reports (0.5 + 1) / 3 = 0.5. The kit, when there is one, takes
            // the last share.
            if (sink && r.fraction) sink({BuildProgress::DownloadingRust{(*r.fraction + static_cast<float>(index)) / count}});
        });
    };
    for (std::size_t i = 0; i < row->components.size(); ++i) {
        const auto& component = row->components[i];
        const auto file = component_file_name(component, *row);
        const auto download = rust_root / ("." + file);
        auto fetched = http_agent::download_with_sha256(session, fmt::format("{}/{}", rust_dist_base(), file), 0,
                                                        component.pin.sha256, download, report(i), settings,
                                                        component.pin.size);
        if (!fetched)
            return base::fail(fmt::format("Rust {} ({}): {}", pinned_rust_version, component.name,
                                          fetched.error().message()));
        auto unpacked = unpack_rust_component(download, staging);
        // Deleted before the result is looked at, so a failed unpack doesn't leave the archive
        // behind.
        remove_quietly(download);
        if (!unpacked)
            return base::fail(fmt::format("Rust {} ({}): {}", pinned_rust_version, component.name,
                                          unpacked.error().message()));
    }
    if (row->linker) {
        // The kits are zip archives of the Windows rows only.
        const auto& linker = *row->linker;
        const auto download = rust_root / ("." + fs::path(linker.url).filename().string());
        auto fetched = http_agent::download_with_sha256(session, linker.url, 0, linker.pin.sha256, download,
                                                        report(row->components.size()), settings, linker.pin.size);
        if (!fetched) return base::fail(fmt::format("{}: {}", linker.label, fetched.error().message()));
        auto unpacked = linker.kind == LinkerArchiveKind::LlvmMingw ? unpack_llvm_mingw_zip(download, staging)
                                                                    : unpack_mingw_gcc_zip(download, staging);
        remove_quietly(download);
        if (!unpacked) return base::fail(fmt::format("{}: {}", linker.label, unpacked.error().message()));
        // Checked while still in staging, so a kit with missing tools is never marked or moved
        // into place.
        if (!linker_tools_present(staging, *row))
            return base::fail(fmt::format("{} did not contain the compiler and linker files the launcher needs.",
                                          linker.label));
    }
    // Written last: `installed_rust_toolchain` takes this file as the sign of a finished install.
    auto marked = platform::write_atomically(staging / ".installed", pinned_rust_version);
    if (!marked) return base::fail(std::move(marked).error());
    // A folder can't be renamed over one that has files in it, so an incomplete toolchain there
    // goes first. If the install stops between the two steps, the next call finds nothing
    // installed and starts again.
    remove_quietly(dir);
    fs::rename(staging, dir, ec);
    if (ec) return base::fail(base::system_text(ec.value()));
    if (sink) sink({BuildProgress::DownloadingRust{1.0f}});
    return InstalledToolchain{dir, std::move(*row)};
}

}  // namespace native_mods
