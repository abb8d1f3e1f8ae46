// The content commands' services for all three front ends: the instance a
// command works in (its revoked registry content turned off first), and
// installing, updating, switching and removing content there. Each returns
// what it did as a record; printing it is the front end's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/carried.hpp"
#include "content/installs.hpp"
#include "content/fit.hpp"
#include "content/registry_client.hpp"
#include "github_mods/links.hpp"
#include "installed/packs.hpp"
#include "instances/list.hpp"
#include "native_fit/native_fit.hpp"
#include "ports/folders.hpp"
#include "run_context/folders.hpp"

namespace http_agent {
class Session;
}

namespace mods {

// A line for the player (notices, reports).
using Lines = std::function<void(std::string_view line)>;
void line_on_stderr(std::string_view line);

// The port check that installs and checks of Java mods run, in the program itself.
content::CheckModFile port_check();


struct Context {
    const run_context::Folders& folders;
    // The run's web session; none makes one with the settings' proxy.
    std::shared_ptr<http_agent::Session> http = nullptr;
    Lines note = line_on_stderr;
    // Each report's text is what it is about ("{title} {number}").
    base::Progress progress;
    // The check of a Java mod before it is carried over.
    content::CheckModFile port_check = mods::port_check();
    // What the native mods' fit lines learnt of the played game, kept for the run.
    std::shared_ptr<native_fit::Caches> fit_caches = std::make_shared<native_fit::Caches>();
    // The run's registry index and ratings, kept across its commands; none: the service's own.
    content::RegistrySlots* registry = nullptr;
    // Whether opening a place turns its revoked registry content off, telling
    // each report as a note. A window's jobs leave that to its one revocation
    // check, whose notes reach the page: another job doing it first would
    // switch the mod off unseen.
    bool turn_off_revoked = true;
};

// Where a content command works: an instance and its folder (the game home
// for the commands that look beyond one instance).
struct Place {
    std::optional<instances::ListedInstance> instance;
    std::filesystem::path folder;
    bool java() const { return instance && instance->java.has_value(); }
};

// The content service of one command: the registry and the web it shares
// between its steps.
class Content {
public:
    explicit Content(Context context);
    const Context& context() const { return context_; }
    content::Registry& registry() { return *registry_; }
    const std::shared_ptr<http_agent::Session>& http() const { return http_; }

    // The instance by its name or id, else the selected one, and its folder
    // (the game home for a search, and alone for a check); then, unless the
    // context says otherwise, the registry content that is revoked there is
    // turned off, each report a note.
    enum class Scope { Instance, Search, GameHome };
    base::Result<Place> open(const std::optional<std::string>& instance, Scope scope = Scope::Instance);

private:
    Context context_;
    std::shared_ptr<http_agent::Session> http_;
    std::unique_ptr<content::Registry> registry_;
};

// ---- Listing and search ----

// What the browser installed in the place, and the native mods from GitHub.
struct Listing {
    struct Item {
        installed::Entry entry;
        bool off = false;  // a Java Edition file turned off
    };
    std::vector<github_mods::Origin> from_github;  // none in a Java Edition instance
    std::vector<Item> items;
};
Listing list(const Place& place);

// One mod of an instance as its Mods tab lists it.
struct InstanceMod {
    // Relative to the instance folder; both mods/a.jar and mods/a.jar.disabled give "mods/a.jar".
    std::string path = {};
    std::string title = {};
    std::string version = {};
    std::optional<installed::Entry> entry = {};      // what the browser installed
    std::optional<github_mods::Origin> origin = {};  // a native mod from GitHub
    bool native = false;                             // a bundle of torvane-native-mods
    bool enabled = false;
};
// A Torvane instance: the browser's mods, then the native bundles it did not
// install; a Java Edition instance: the jars of its mods folder, named by the
// browser's record, else by the jar itself, else by the file. Ordered by title
// in any letter case; equal titles keep that order.
std::vector<InstanceMod> instance_mods(const Place& place);
// Turns a jar of a Java Edition instance's mods folder ("mods/a.jar") off by
// adding ".disabled" to its name, or on by taking it away. A rename never
// replaces: with both files there it fails, "{path}: File exists (os error 17)".
base::Result<void> switch_mod_file(const std::filesystem::path& folder, std::string_view path, bool on);

struct SearchRequest {
    std::string text;
    installed::Kind kind = installed::Kind::Mod;
    content::SourceId source = content::SourceId::Modrinth;
    bool everything = false;  // hits that don't run in the game too
    // A browser's whole search state (filters, sort, page), used in place of
    // the three above; a Java Edition instance keeps its own version and
    // loader and takes the page.
    std::optional<content::ModSearch> state = std::nullopt;
};
struct Found {
    struct Hit {
        content::ModrinthHit hit;
        content::FitVerdict verdict = {};  // how it fits the game (not judged for Java Edition)
        std::vector<std::string> about = {};  // the registry's trust notes of a registry hit
    };
    bool java = false;  // searched for a Java Edition instance's version and loader
    std::vector<Hit> hits;
};
base::Result<Found> search(Content& content, const Place& place, const SearchRequest& request);

// ---- Installs ----

struct InstallRequest {
    std::string project;
    std::optional<std::string> world = std::nullopt;  // a data pack into this world of the instance
    bool everything = false;                          // versions for other game versions too
    content::SourceId source = content::SourceId::Modrinth;
    // Told the project once its record is fetched, before anything is installed.
    std::function<void(const content::ModrinthHit&)> found = {};
    // Only a project of the data-pack kind is one, and only it takes the
    // world: the window's pages name the kind, where a mod may list data
    // packs among its loaders too.
    bool kind_alone = false;
};

// The files placed in the instance, dependencies first.
struct Installed {
    std::vector<installed::Entry> entries;
    // One of them is a native mod's bundle, which is built before it plays.
    bool native_bundle = false;
};
// A data pack placed in a world.
struct WorldDatapack {
    std::filesystem::path world;  // its folder
    std::string world_name;
    std::string title;
    std::string file;     // its name in the world's datapacks folder
    std::string version;  // the installed version's number
    std::vector<std::pair<std::string, std::uint64_t>> runs;
    std::vector<std::pair<std::string, std::uint64_t>> not_read;
    std::string support;  // the data-pack support summary of the two lists
};
// A registry modpack installed as its own profile.
struct RegistryModpack {
    installed::InstalledPack pack;
};
// A Modrinth modpack imported as a port of its own, and ported when it has anything to port.
struct PortedModpack {
    ports::Port port;
};
using InstallOutcome = std::variant<Installed, WorldDatapack, RegistryModpack, PortedModpack>;

// Routes the project by its kind: a data pack goes into a world, a registry
// modpack becomes its own profile, another modpack is imported and ported, anything else into the instance (Java
// Edition content by its loader, Torvane content by its source). The first
// native mod installed brings the one-time notice that native code runs
// unsandboxed.
base::Result<InstallOutcome> install(Content& content, const Place& place, const InstallRequest& request);

// The project fetched from its source and put into the place again at its
// newest version: into a Java Edition instance with its dependencies for the
// instance's loader, whatever its kind, else as content of any game version.
// The entries placed, dependencies first.
base::Result<std::vector<installed::Entry>> install_again(Content& content, const Place& place,
                                                          std::string_view project, content::SourceId source);

// The first native mod of this data root: the notice, once, and the setting
// that it was given.
base::Result<void> notice_native_mods(const Context& context);

// ---- Updates ----

struct UpdateRequest {
    std::optional<std::string> project = std::nullopt;  // none: everything the browser installed
    bool check = false;                                 // only say what is newer
    // An entry whose newer version cannot be looked up is passed over and the
    // others go on (the window's check); else that failure ends the update.
    bool skip_failed_lookups = false;
};

// The answer for one installed entry, in entry order.
struct EntryUpdate {
    installed::Entry entry;
    enum class State { SourceMissing, UpToDate, Available, Updated } state = State::UpToDate;
    std::string available = {};                  // the newer version's number
    std::vector<installed::Entry> updated = {};  // what the update placed
};
// Each source's entries are checked together; `each` hears every entry as it
// is settled, so a failure later keeps what was told before it. An entry
// passed over is not told.
base::Result<void> update(Content& content, const Place& place, const UpdateRequest& request,
                          const std::function<void(const EntryUpdate&)>& each);

// ---- Native mods from GitHub ----

struct AddGithubRequest {
    std::string url;
    std::optional<std::string> mod_id = std::nullopt;  // one mod of the source
    bool all = false;                                  // every mod of the source
    bool trusted = false;                              // the player read the source
};
struct UpdateGithubRequest {
    std::optional<std::string> id = std::nullopt;  // none: every mod installed from GitHub
    bool check = false;                            // only say what is newer
    bool trusted = false;
};

// What the GitHub commands tell as they go, so a failure keeps what was told.
// A source about to be fetched, told before the trust is checked: the player
// reads it first.
struct GithubSourceShown {
    github_mods::GithubSource source;
};
// An installed mod against its source's newest state.
struct GithubChecked {
    github_mods::Origin origin;
    github_mods::GithubSource source;
    bool current = false;
};
// The mods installed from one source.
struct GithubInstalled {
    std::vector<github_mods::Origin> origins;
};
using GithubStep = std::variant<GithubSourceShown, GithubChecked, GithubInstalled>;
using GithubSteps = std::function<void(const GithubStep&)>;

// Torvane instances only. The source is shown, then fetched only when trusted;
// the first native mod brings the one-time notice.
base::Result<void> add_github(Content& content, const Place& place, const AddGithubRequest& request,
                              const GithubSteps& told);
// Each mod installed from GitHub checked against its source, in id order, and
// the newer source installed unless only a check is asked.
base::Result<void> update_github(Content& content, const Place& place, const UpdateGithubRequest& request,
                                 const GithubSteps& told);

// The commit a GitHub link names now, with its release file when it has one.
base::Result<github_mods::GithubSource> resolve_github(Content& content, std::string_view url);

// A source as it was resolved and shown to the player, who trusts it:
// installed as it is, so what goes in is what was read. With several mods and
// none named (nor all), nothing is installed and their ids and versions are
// the answer, for the player to pick one; their fetched bundles stay in the
// source's cache for that pick.
struct GithubChoices {
    std::vector<std::pair<std::string, std::string>> mods;
    std::vector<std::filesystem::path> bundles;  // in the order of `mods`
};
base::Result<std::variant<GithubInstalled, GithubChoices>> install_trusted_github_source(
    Content& content, const Place& place, const github_mods::GithubSource& source,
    const std::optional<std::string>& mod_id, bool all);
// The pick among those choices, installed from the bundles fetched for them
// (each read again from the source's cache, which is cleared after); a bundle
// gone from the cache fetches the source again.
base::Result<GithubInstalled> install_picked_github_mods(Content& content, const Place& place,
                                                         const github_mods::GithubSource& source,
                                                         const std::vector<std::filesystem::path>& bundles,
                                                         const std::optional<std::string>& mod_id, bool all);

// ---- The port check ----

// The version of a Java mod that would be carried in, and its check.
struct Checked {
    content::ModrinthHit project;
    content::PortPick picked;
};
// `no_version` as `content::pick_portable_version` sets it.
base::Result<Checked> check(Content& content, const Place& place, std::string_view project, bool everything,
                            content::SourceId source, bool* no_version = nullptr);

// ---- Switches and removal ----

struct Switched {
    std::string title;
    bool on = false;
};
// Java Edition content turns on and off as files; in a Torvane instance only
// mods do, and revoked registry mods stay off.
base::Result<Switched> set_enabled(Content& content, const Place& place, std::string_view project, bool on);
// The entry switched to the opposite of the state its files are in now, as
// the window's switch does: a list drawn before another program switched it
// never turns it the way it already is.
base::Result<Switched> switch_over(Content& content, const Place& place, std::string_view project);

struct Removed {
    std::string title;  // the project as named, for a native mod from GitHub
    std::string file;   // empty for a native mod from GitHub
    bool from_github = false;
};
base::Result<Removed> remove(const Place& place, std::string_view project);

}  // namespace mods
