// The launcher replacing itself: a release's launcher archive downloaded and
// checked into a private job folder under <launcher home>/.launcher-update,
// unpacked again from the checked download when it is applied, and swapped in
// beside the running file so there is never a moment without a launcher.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "game_builds/game_install.hpp"
#include "game_builds/release_signatures.hpp"
#include "game_builds/releases.hpp"

namespace run_context {
class Folders;
}

namespace self_update {


// A verified, unpacked copy of a launcher release, waiting to be applied.
struct StagedUpdate {
    std::string tag;
    std::filesystem::path file;  // the new launcher inside its job folder
    std::string sha256;          // the signed digest of the downloaded archive
    bool operator==(const StagedUpdate&) const = default;
};

// Where this launcher's file lives.
struct LauncherPlace {
    std::filesystem::path exe;                      // the running program
    std::optional<std::filesystem::path> appimage;  // the AppImage it came from
    const std::filesystem::path& install_path() const { return appimage ? *appimage : exe; }
    static LauncherPlace of_this_process();
};

// Unset, empty or exactly "0" in TORVANE_LAUNCHER_NO_SELF_UPDATE.
bool self_update_enabled();
inline bool self_update_allowed() { return self_update_enabled(); }
// The launcher's folder cannot take a new file, or lies inside the temporary
// folder (a download run from where it was unpacked).
bool launcher_location_blocks_update(const LauncherPlace& place, const std::filesystem::path& temp);
bool launcher_location_blocks_update();

// The version `file --version` reports as "torvane-launcher {version}"; none
// when it reports none, or has not ended within `limit` (it is then ended).
std::optional<std::string> installed_launcher_version(const std::filesystem::path& file,
                                                      std::chrono::milliseconds limit = std::chrono::seconds(10));

// "download.tar.gz", "download.AppImage" or "download.zip", by the URL's ending.
std::string download_file_name(std::string_view url);
// "<staging>/<pid>-<32 hex digits>", made new.
base::Result<std::filesystem::path> create_update_job_folder(const std::filesystem::path& staging);
// The process id of a job folder's name.
std::optional<std::uint32_t> parse_update_job_name(std::string_view name);
// Removes what is an hour old and belongs to no running process; never fails.
void clean_update_staging(const std::filesystem::path& staging, std::chrono::system_clock::time_point now);
// The job folder that holds `file`, when it lies inside one.
std::optional<std::filesystem::path> update_job_folder_of(const std::filesystem::path& staging,
                                                          const std::filesystem::path& file);
void remove_update_job_folder(const std::filesystem::path& staging, const std::filesystem::path& file);
// Depth first, in listing order; links are never followed.
std::optional<std::filesystem::path> find_file_named(const std::filesystem::path& folder, std::string_view name);
std::optional<std::filesystem::path> find_app_bundle(const std::filesystem::path& folder);

// What self-update needs of the rest of the launcher.
struct SelfUpdateContext {
    const run_context::Folders& folders;
    const game_builds::ReleaseSource* source = nullptr;  // staging only: applying goes nowhere online
    game_builds::ReleaseTrust trust = {};
    LauncherPlace place = LauncherPlace::of_this_process();
    std::string own_version;  // the build's own version
    // Puts the new version into the setup's install record (errors ignored).
    std::function<void(std::string_view version, const std::filesystem::path& program)> record_version = {};
};

struct AlreadyCurrent {};
using StageOutcome = std::variant<AlreadyCurrent, StagedUpdate>;
// Downloads, checks and unpacks the release's launcher (the download up to 0.9).
base::Result<StageOutcome> stage_launcher_update(const SelfUpdateContext& context, const game_builds::Release& release,
                                                     const base::Progress& progress);

// Checks the staged download again, unpacks it afresh and swaps the launcher.
base::Result<void> apply_staged_update(const SelfUpdateContext& context, const std::filesystem::path& staging,
                                           const StagedUpdate& update);
base::Result<void> replace_launcher(const SelfUpdateContext& context, std::string_view tag,
                                        const std::filesystem::path& file);
// `new_file` copied beside `target`, the target kept as "<name>.old-<pid>-<n>"
// (a hard link, so the name never goes missing) and the copy renamed over it.
base::Result<void> swap_in_file(const std::filesystem::path& new_file, const std::filesystem::path& target);

// The command line's update: staged and applied at once, the job folder removed.
base::Result<void> update_launcher_now(const SelfUpdateContext& context, const game_builds::Release& release,
                                           const base::Progress& progress);
inline base::Result<void> update_launcher(const SelfUpdateContext& context, const game_builds::Release& release,
                                              const base::Progress& progress) {
    return update_launcher_now(context, release, progress);
}

// <launcher home>/.launcher-update-failed: the tag, a line feed, the message.
base::Result<void> write_update_failure(const std::filesystem::path& launcher_home, std::string_view tag,
                                            std::string_view message);
// The message of a failed update, once; none when this build already is that update.
std::optional<std::string> take_update_failure(const std::filesystem::path& launcher_home,
                                               std::string_view own_version);

// ---- The apply-update process ----

inline constexpr std::string_view apply_update_usage =
    "usage: torvane-launcher apply-update <tag> <staged file> [--restart [-- <arguments>]]";
inline constexpr std::string_view update_digest_variable = "TORVANE_LAUNCHER_UPDATE_SHA256";

struct ApplyUpdateOptions {
    // How long to wait for the parent to close our standard input.
    std::chrono::milliseconds parent_wait{60'000};
};
// A start-up step: with "apply-update" first, the whole run, and its exit
// code; none for every other command line.
std::optional<int> run_apply_update_command(const SelfUpdateContext& context, std::span<const std::string_view> args,
                                            const ApplyUpdateOptions& options = {});

// Marks the job handed over and starts the apply-update process, whose
// standard input stays open until this process ends.
base::Result<void> start_apply_update_process(const SelfUpdateContext& context, const StagedUpdate& update,
                                                  bool restart, std::span<const std::string> own_args);

// The window's one pending update.
class PendingUpdate {
public:
    void set(StagedUpdate update);
    std::optional<StagedUpdate> take();

private:
    std::mutex mutex_;
    std::optional<StagedUpdate> update_;
};
void discard_pending_update(const SelfUpdateContext& context, PendingUpdate& pending);
void hand_over_pending_update(const SelfUpdateContext& context, PendingUpdate& pending,
                              std::span<const std::string> own_args);
// started = false when nothing was pending.
base::Result<bool> restart_into_pending_update(const SelfUpdateContext& context, PendingUpdate& pending,
                                                   std::span<const std::string> own_args);
// Starts the launcher again with `own_args`; only returns the failure text
// (on success the caller ends with exit code 0).
base::Result<void> start_launcher_again(const LauncherPlace& place, std::span<const std::string> own_args);

}  // namespace self_update
