// The game-build commands' services for all three front ends: the releases
// on GitHub, the installed builds, installing, removing and importing a build,
// and a release's notes. Each returns a record; printing it is the front end's.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_context/child_command.hpp"
#include "run_context/folders.hpp"
#include "game_builds/game_install.hpp"
#include "game_builds/pruning.hpp"
#include "game_builds/releases.hpp"
#include "base/error.hpp"
#include "base/progress.hpp"
#include "http_agent/http_agent.hpp"
#include "self_update/self_update.hpp"

namespace build_service {

// Notices, one line each (the command line: standard error).
using Lines = std::function<void(std::string_view line)>;

// The GitHub side of one command: the run's session (one of its own with the
// settings' proxy when the run has none) and the launcher's cache.
struct Releases {
    Releases(const run_context::Folders& folders, std::shared_ptr<http_agent::Session> http);
    Releases(const Releases&) = delete;
    Releases& operator=(const Releases&) = delete;
    std::shared_ptr<http_agent::Session> session;
    http_agent::WebSettings web;
    game_builds::ReleaseSource source;
    game_builds::GamePlatform platform;
};

// What an install keeps: the builds instances pin, the instance that follows
// the Nightlies, and the notices, one line each to `warn`.
game_builds::BuildUpkeep upkeep(const run_context::Folders& folders, Lines warn);

// The start-up pass over the installed builds: what it repairs without a new
// preparation, the pinned Minecraft downloaded over `session` where a build
// lacks its sounds or languages. Its notices, printed on standard error as
// they come, and each build whose resources were copied from another, one
// line each.
std::vector<std::string> check_installed(const run_context::Folders& folders, http_agent::Session& session);

// The installed builds and the one a play would use.
struct Installed {
    std::vector<std::string> tags;
    std::optional<std::string> selected;
};
Installed installed(const run_context::Folders& folders);
enum class BuildState { NotPrepared, Prepared, NoSounds };
BuildState build_state(const run_context::Folders& folders, const std::string& tag);

// What `prepare` is asked: the build (none: the one a play would use), the
// player's Minecraft folder or jar (none: the settings' choice, else the one
// found), and whether Minecraft may be downloaded from Mojang for the account.
struct PrepareAsk {
    std::optional<std::string> version;
    std::optional<std::filesystem::path> minecraft;
    bool download = false;
};
// Where a preparation's lines go: the steps before the preparer, its own
// lines, and how the build's own tool is run to its end.
struct PrepareSinks {
    Lines steps;
    Lines lines;
    std::function<base::Result<void>(run_context::ChildCommand tool)> run_tool;
    // Called once the sounds are in, just before the preparer itself runs.
    std::function<void()> preparing = {};
};
// The build's game data made from the player's Minecraft files (or Mojang's),
// the sounds copied, then the built-in preparer or the build's own tool run;
// the build's tag once it is prepared.
base::Result<std::string> prepare(const run_context::Folders& folders, const PrepareAsk& ask,
                                  http_agent::Session& session, const PrepareSinks& sinks);

// Each release for this platform and whether it is installed here.
struct ListedRelease {
    game_builds::Release release;
    bool installed = false;
};
base::Result<std::vector<ListedRelease>> releases(const run_context::Folders& folders, Releases& web);

// A build placed, and whether it is prepared already (from another build).
struct Placed {
    std::string tag;
    bool prepared = false;
};
base::Result<Placed> install(const run_context::Folders& folders, Releases& web, std::string_view tag,
                             Lines warn, const base::Progress& progress);
// The window's install: only the build is placed. settings.json keeps its
// selection and no old build goes, as the window decides both once the build
// is in (and its writer sends only the choices it changed).
base::Result<Placed> place(const run_context::Folders& folders, Releases& web, std::string_view tag, Lines warn,
                           const base::Progress& progress);
base::Result<void> remove(const run_context::Folders& folders, std::string_view tag);

struct ImportRequest {
    std::filesystem::path path;
    std::optional<std::string> version = std::nullopt;  // the release whose game files it runs on
    bool trusted = false;                               // the player accepts an unsigned build
};
// The imported build is selected.
base::Result<Placed> import_build(const run_context::Folders& folders, const ImportRequest& request);

// The release (the newest when no tag is given) with its notes as written.
base::Result<game_builds::Release> release(Releases& web, const std::optional<std::string>& tag);

// ---- `update`: the game release first, so a failed game install leaves the launcher as it was ----

struct UpdateOffers {
    std::optional<game_builds::Release> game;      // a newer game release
    std::optional<game_builds::Release> launcher;  // a newer launcher release
    std::optional<std::string> launcher_version;   // its version
    std::string current;                           // this launcher's own version
    self_update::LauncherPlace place;              // where this launcher runs from
};
base::Result<UpdateOffers> update_offers(const run_context::Folders& folders, Releases& web);
// The offered game release installed as an update; gives its tag.
base::Result<std::string> install_game_update(const run_context::Folders& folders, Releases& web,
                                              const game_builds::Release& release, Lines warn,
                                              const base::Progress& progress);
// The offered launcher put in place, and the setup's record told its version;
// false when this build does not replace itself.
base::Result<bool> update_launcher(const run_context::Folders& folders, Releases& web, const UpdateOffers& offers,
                                   const base::Progress& progress);

}  // namespace build_service
