// The main job channel's messages: what the window's background jobs answer,
// as one tagged record each. They cross the window boundary as JSON,
// {"kind": "<kind>", "body": {...}}, and are applied by the window's pump.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"
#include "json/value.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/codes.hpp"

namespace shell_messages {

// Where a console line or a process end comes from.
enum class Source : std::uint8_t { Preparation = 0, Game = 1, Other = 2 };
template <>
inline constexpr bool sent_as_number<Source> = true;
// Whether a checked account can play.
enum class AccountPlay : std::uint8_t { Ready = 0, NotReady = 1 };
template <>
inline constexpr bool sent_as_number<AccountPlay> = true;
// What a dropped file is, as the import tells it (4 is no longer sent).
enum class DroppedKind : std::uint8_t {
    ResourcePack = 0,
    ShaderPack = 1,
    SharedInstance = 2,
    JavaModpack = 3,
    DataPack = 5,
    GameBuild = 6,
    NotTold = 255,
};
template <>
inline constexpr bool sent_as_number<DroppedKind> = true;
// A preparation's step, as the preparer numbers its stages.
enum class PreparePhase : std::uint8_t { GameFiles = 0, Java = 1, Sounds = 2, Preparer = 3 };
template <>
inline constexpr bool sent_as_number<PreparePhase> = true;
// What switching an edited instance's game cannot keep.
enum class ChangeWarningKind : std::uint8_t { LoaderMods = 0, VersionMods = 1, Worlds = 2 };
template <>
inline constexpr bool sent_as_number<ChangeWarningKind> = true;

// A result is a value or the one sentence the player sees (`error`).
// One release as the Versions page shows it: its texts, its publication
// date (YYYY-MM-DD) and time (HH:MM, UTC), and this computer's download size
// when it offers one.
struct ListedRelease {
    std::string tag;
    std::string title;
    std::string notes;
    std::string date;
    std::string time;
    std::optional<std::uint64_t> download;
    // A Nightly (it has its own tag as published), a release marked as a pre-release.
    bool nightly = false;
    bool prerelease = false;
    // Installed, but not for the game architecture the settings select (only
    // ever on an ARM64 computer): the row offers to install the selected build.
    bool needs_selected_architecture = false;
};
struct ReleaseList {
    std::vector<std::string> tags;  // newest first
    std::optional<std::string> error;
    std::vector<ListedRelease> releases = {};  // the same, whole
    bool offline = false;  // the copy saved when GitHub was last reached
};
// An installed build's folder size and the records it keeps of where it came
// from: a native build's base, an imported build's base and file.
struct BuildFacts {
    std::string tag;
    std::uint64_t bytes = 0;
    std::optional<std::string> native_base;
    std::optional<std::string> imported_base;
    std::optional<std::string> imported_file;
};
struct BuildSizes {
    std::vector<BuildFacts> builds = {};
};
// A game build archive imported from the Versions page: its tag, or why not.
struct BuildImported {
    std::optional<std::string> tag;
    std::optional<std::string> error;
};
struct DownloadProgress {
    std::string tag;
    float fraction = 0;
};
struct VersionInstalled {
    std::string tag;
    std::optional<std::string> error;
};
struct VersionRemoved {
    std::string tag;
    std::optional<std::string> error;
};
struct VersionsPruned {
    std::vector<std::string> tags;
};
struct ConsoleLine {
    std::string text;
    Source source = Source::Other;
};
struct ProcessEnded {
    std::optional<std::string> error;
    Source source = Source::Other;
    // The game ended badly: what its crash report says caused it (else the
    // failure), and the report the game wrote during this run, if any.
    bool crashed = false;
    std::string crash_summary = {};
    std::optional<std::string> crash_report = std::nullopt;
};
struct ReleaseOverview {
    std::optional<std::string> game;      // the newest game release offered
    std::optional<std::string> launcher;  // the launcher's own newer release
    std::optional<std::string> error;
};
struct LauncherUpdateProgress {
    float fraction = 0;
};
struct LauncherUpdateDone {
    std::optional<std::string> version;
    std::optional<std::string> error;
};
struct VersionsChecked {
    std::vector<std::string> problems;
};
struct KeychainWarning {
    std::optional<std::string> text;
};
struct AccountsUsable {
    bool usable = false;
};
struct AccountCheckDone {
    std::string key;
    std::uint64_t generation = 0;
    std::string state;
    AccountPlay flag = AccountPlay::Ready;
    // The check's own sentence ("Sign in again in your browser.", a keychain's failure).
    std::string detail;
};
struct AccountCheckStep {
    std::string key;
    std::uint64_t generation = 0;
    shared_enums::SignInPhase step = shared_enums::SignInPhase::Queued;
};
struct AccountJobEnded {
    std::string key;
    std::uint64_t generation = 0;
    std::optional<std::string> error;
};
// A Microsoft sign-in's code for the player to enter at the page named, and
// whether the default browser can open it in a private window. `generation`
// is the sign-in's, as the window numbered it.
struct SignInCode {
    std::string user_code;
    std::string verification_uri;
    std::uint64_t generation = 0;
    bool private_browser = false;
};
// The step the sign-in begins once the player approved the code (Xbox Live,
// the Minecraft services, the profile).
struct SignInStepped {
    std::uint64_t generation = 0;
    shared_enums::SignInPhase step = shared_enums::SignInPhase::Queued;
};
// The sign-in's end: the account's name once it is saved, or why it did not work.
struct SignInEnded {
    std::optional<std::string> name;
    std::optional<std::string> error;
    std::uint64_t generation = 0;
};
struct Progress {
    std::string text;
};
// A player's head picture: the player's id (an account's uuid, or the
// offline-player uuid of a name), its 64 RGBA pixels, rows from the top, as
// 512 hexadecimal digits (empty: no picture could be made), and whether the
// account's skin could not be fetched; `source` is what the window named the
// face's making from when it asked.
struct PlayerHead {
    std::string id;
    std::string pixels;
    bool unreachable = false;
    std::optional<std::string> source = std::nullopt;
};
// Files dropped on the window, taken one after the other in the order
// dropped: a shared instance's import begins, its progress, what became of
// each file, and the end of the drop's job.
struct SharedImportStarted {
    std::string file;  // its name
};
struct SharedImportProgress {
    std::string text;
};
struct DroppedFileDone {
    DroppedKind kind = DroppedKind::NotTold;
    std::string file;  // its name
    std::optional<std::string> error;
    // A shared instance's new instance (its id and its name as shown), a
    // pack's instance name as shown.
    std::optional<std::string> instance;
    std::optional<std::string> title;
    // A Java modpack or a game build is only told: the window imports it
    // from here through its own page's job, under that page's busy marks.
    std::optional<std::string> path = std::nullopt;
};
struct DropsEnded {
    std::optional<std::string> error;
};
// The community links as the launcher's repository publishes them, the
// built-in ones standing in for what it leaves out.
struct CommunityLinks {
    std::string discord;
    std::string sponsor;
    std::string website;
    std::string official_server;
    std::vector<std::string> official_server_previous;
};
// The newest count of players playing now, and of players on the official
// server; none once a count is no longer known.
struct LiveCount {
    std::optional<std::uint64_t> playing;
};
struct OfficialServerPlayers {
    std::optional<std::uint64_t> online;
};
// A game the window asked to play: started from the instance with that id
// and name, or not, and why (`no_player`: nobody may play, so the window asks
// for a player). `environment` is the launch's own variables, NAME=value.
struct GameStarted {
    std::string instance;
    std::string title;
    std::optional<std::string> error;
    bool no_player = false;
    std::vector<std::string> environment;
    // Shown under Play once the game runs: who plays offline.
    std::optional<std::string> notice = std::nullopt;
};
// A preparation's step and the Mojang download under way, files done and in
// all (0 in all: none).
struct PrepareStatus {
    PreparePhase phase = PreparePhase::GameFiles;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};
// The instance dialog's save under its dialog's generation: the instance as
// saved (id, name as shown, and whether it is the Home instance or one of
// instances.json), or the failure, with the id of an instance it made first.
struct InstanceSaved {
    std::uint64_t generation = 0;
    bool editing = false;
    std::string id;
    std::string name;
    bool plain = false;
    std::optional<std::string> error;
    std::optional<std::string> made;
    // The game build to install once a new instance is saved.
    std::optional<std::string> install;
};
// Mojang's version list for the instance dialog: each version's id, kind
// ("release", "snapshot", "old_beta", "old_alpha") and release time, in the
// manifest's order, or why it could not be read.
struct ListedMinecraftVersion {
    std::string id;
    std::string kind;
    std::string released;
};
struct MinecraftVersionsListed {
    std::vector<ListedMinecraftVersion> versions;
    std::string latest_release;
    std::string latest_snapshot;
    std::optional<std::string> error;
};
// A mod loader's versions for one Minecraft version, in the service's order.
struct ListedLoaderVersion {
    std::string version;
    bool stable = true;
};
struct LoaderVersionsListed {
    std::string minecraft;
    std::string loader;  // "fabric", "quilt", "forge", "neoforge"
    std::vector<ListedLoaderVersion> versions;
    std::optional<std::string> error;
};
// A native build's step, as the player reads it.
struct NativeProgress {
    std::string text;
};
// A native build's start decided: the selected instance's id, the base and
// the profile's number to build with; or why no build starts. `log_error`:
// why build.log could not be begun or written.
struct NativeStartDecided {
    std::optional<std::string> error;
    std::optional<std::string> log_error;
    std::string instance;
    std::string base;
    std::uint8_t profile = 0;
};
// A native build's end: the new build's tag, or why there is none, and the
// instance it was for.
struct NativeDone {
    std::optional<std::string> tag;
    std::optional<std::string> error;
    std::string instance;
};
// What switching an edited instance to the dialog's game cannot keep, for the
// choice named by `key` in the dialog of `generation`: each warning's kind and
// texts.
struct ListedChangeWarning {
    ChangeWarningKind kind = ChangeWarningKind::LoaderMods;
    std::string first;
    std::string second;
};
struct ChangeWarningsListed {
    std::uint64_t generation = 0;
    std::string key;
    std::vector<ListedChangeWarning> warnings;
};
// A picture rasterised for the window: its device pixels as premultiplied
// blue, green, red, alpha, row by row (Base64).
struct IconPreviewRaster {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string bgra;
};
// A picture file read for the instance dialog's icon: its PNG of at most
// 128 x 128 (Base64) with its 28 px preview, or why it was refused.
struct IconPictureLoaded {
    std::uint64_t generation = 0;
    std::string png;
    std::optional<IconPreviewRaster> preview;
    std::optional<std::string> error;
};
// The settings page's agent task (an agent's add command, or the MCP server's
// self-test) ended: whether it worked, and the sentence that says so.
struct AgentTaskDone {
    bool ok = false;
    std::string sentence;        // the add command's outcome, or why the self-test failed
    std::optional<std::uint64_t> tools;  // the self-test's count of tools
    bool test = false;                   // the self-test's end, not an add command's
};
// A saved server's status ping: the players online and at most, or no answer.
struct ServerPinged {
    std::string address = {};
    bool answered = false;
    std::uint64_t online = 0;
    std::uint64_t max = 0;
};
// The game log on the paste service: its link, and the id and token that
// delete it (the token never leaves the window's memory), or why not;
// `no_log` when there was nothing to send.
struct LogShared {
    std::string url = {};
    std::string id = {};
    std::string token = {};
    std::optional<std::string> error = {};
    bool no_log = false;
};
struct LogUnshared {
    std::optional<std::string> error = {};
};
// Installed content switched from the home page's Mods tab: its title and
// new state, or why not.
struct ContentSwitched {
    std::string project = {};
    std::string title = {};
    bool on = false;
    std::optional<std::string> error = {};
};
// The Mods tab's rows read again off the window's thread: the read they
// answer (`generation`), the rows as the "instance-mods" call gives them, or why not.
struct ModsListed {
    std::string instance = {};
    std::uint64_t generation = 0;
    std::optional<std::vector<ModRow>> rows = {};
    std::optional<std::string> error = {};
};
// The Worlds tab's rows listed off the window's thread: the listing they
// answer (`generation`), the worlds, or why not (the list is then empty).
struct WorldsListed {
    std::string instance = {};
    std::uint64_t generation = 0;
    std::vector<WorldRow> worlds = {};
    std::optional<std::string> error = {};
};
// The folder menu's screenshot count read off the window's thread: the ask it
// answers (`generation`), the count (0 when the folder cannot be listed), or why not.
struct ScreenshotsCounted {
    std::string instance = {};
    std::uint64_t generation = 0;
    std::uint64_t count = 0;
    std::optional<std::string> error = {};
};
// The home page's screenshots listed off the window's thread: the listing
// they answer (`generation`), the pictures and their folder, or why not.
struct HomeScreenshotsListed {
    std::string instance = {};
    std::uint64_t generation = 0;
    std::vector<ShotRow> screenshots = {};
    std::string folder = {};
    std::optional<std::string> error = {};
};
// The screenshot viewer's pictures listed off the window's thread, as the
// Home grid's are.
struct ViewerScreenshotsListed {
    std::optional<std::string> instance = {};
    std::uint64_t generation = 0;
    std::vector<PictureRow> pictures = {};
    std::optional<std::string> error = {};
};
// The viewer's picture moved to the trash off the window's thread: its name, or why not.
struct ViewerScreenshotTrashed {
    std::string name = {};
    std::optional<std::string> error = {};
};
// The home tabs' counts read off the window's thread: the count they answer
// (`generation`), the counts (each left out when the program could not tell), or why not.
struct HomeTabsCounted {
    std::string instance = {};
    std::uint64_t generation = 0;
    TabCountsReply counts = {};
    std::optional<std::string> error = {};
};
// The Multiplayer tab's saved servers read off the window's thread: the
// reading they answer (`generation`), the rows, or why not.
struct SavedServersRead {
    std::string instance = {};
    std::uint64_t generation = 0;
    std::vector<SavedServerRow> servers = {};
    std::optional<std::string> error = {};
};
// Home's add of a saved server: the instance whose list it changed, and why
// not when it failed.
struct SavedServerAdded {
    std::string instance = {};
    std::optional<std::string> error = {};
};
// Home's removal of the armed saved server: the list's folder and the row,
// whether it went (false: gone meanwhile), or why not.
struct SavedServerRemoved {
    std::string folder = {};
    std::uint64_t index = 0;
    bool removed = false;
    std::optional<std::string> error = {};
};
// A world's back-up, copy or move to the trash from the Worlds tab: its
// sentence, whether it failed, and a back-up's archive.
struct WorldActionDone {
    std::string world = {};
    bool failed = false;
    std::string message = {};
    std::optional<std::string> backup = {};
};
// A cosmetic item's checked file, which the window builds its model from.
struct WardrobeModelFile {
    std::string id;
    std::string hash;
    std::string file;
};
// A wardrobe job's answer ("load", "sync" or "claim") for the wardrobe of
// `uuid` numbered `generation`: the saved state after the job, the error
// that ended its service work, the item files a load had, the session's
// remaining lifetime (its token stays in the program) and the text a sync or
// claim shows. `base` is the service's address, for the failure's details.
struct WardrobeAnswered {
    std::string job = {};
    std::string uuid = {};
    std::uint64_t generation = 0;
    std::optional<json::Value> saved = {};
    std::optional<json::Value> error = {};
    std::vector<WardrobeModelFile> models = {};
    std::optional<std::uint64_t> session_ms = {};
    std::optional<std::string> message = {};
    std::string base = {};
};
// The founder-set claim windows: the public one (none when the service
// could not say) and the one saved for the playing account.
struct ClaimsRefreshed {
    std::optional<json::Value> shop = {};
    std::optional<json::Value> saved = {};
};
// A Shop job's answer: "checkout" with the transaction and whose it is, or
// "find" with the player found for a gift; `error` as the wardrobe's carry it.
struct ShopAnswered {
    std::string job = {};
    std::optional<json::Value> error = {};
    std::string transaction_id = {};
    std::string uuid = {};
    std::string name = {};
    std::vector<std::string> owned = {};
};
// A modpack import's or port's line, and its end: the port's name, or why not.
struct PackProgress {
    std::string text;
};
struct PackDone {
    std::optional<std::string> port;
    std::optional<std::string> error;
};
// The data collection pane's background work: what would be sent (`header`
// and `json`), or a deletion's text, success or failure alike (`deleted`);
// `text` alone is why the view could not be read.
struct CollectionAnswered {
    bool deleted = false;
    std::string text = {};
    std::optional<std::string> header = {};
    std::optional<std::string> json = {};
};
// An instance's folder moved to the trash, or why not: its id and shown name,
// and a failed save of the settings that named it.
struct InstanceTrashed {
    std::string instance = {};
    std::string name = {};
    std::optional<std::string> error = {};
    std::optional<std::string> settings_error = {};
};
// An instance exported from its export panel: the panel's opening that asked,
// the sentence, and the written file, or the failure's sentence.
struct InstanceExported {
    std::uint64_t opening = 0;
    std::string text = {};
    std::optional<std::string> path = {};
    bool failed = false;
};
// A job that faulted: its crash report is written, and the window leaves the
// job's busy state with this sentence.
struct JobFailed {
    std::string job;
    std::string error;
};

using JobMessage = std::variant<ReleaseList, DownloadProgress, VersionInstalled, VersionRemoved, VersionsPruned,
                                ConsoleLine, ProcessEnded, ReleaseOverview, LauncherUpdateProgress,
                                LauncherUpdateDone, VersionsChecked, KeychainWarning, AccountsUsable,
                                AccountCheckDone, AccountCheckStep, AccountJobEnded, SignInCode, SignInStepped, SignInEnded, Progress,
                                PlayerHead, SharedImportStarted, SharedImportProgress, DroppedFileDone, DropsEnded, JobFailed,
                                CommunityLinks, GameStarted, PrepareStatus, InstanceSaved, MinecraftVersionsListed,
                                LoaderVersionsListed, NativeStartDecided, NativeProgress, NativeDone,
                                BuildSizes, BuildImported, ChangeWarningsListed, IconPictureLoaded, LiveCount,
                                OfficialServerPlayers, AgentTaskDone, ServerPinged, LogShared, LogUnshared,
                                ContentSwitched, ModsListed, WorldActionDone, WardrobeAnswered, ClaimsRefreshed, ShopAnswered,
                                PackProgress, PackDone, CollectionAnswered, InstanceTrashed, InstanceExported,
                                WorldsListed, HomeTabsCounted, SavedServersRead, SavedServerAdded,
                                SavedServerRemoved, ScreenshotsCounted, HomeScreenshotsListed,
                                ViewerScreenshotsListed, ViewerScreenshotTrashed>;

// The kind's name, as the envelope's "kind" carries it.
std::string_view kind_name(const JobMessage& message);

// {"kind": ..., "body": ...}.
std::string encode(const JobMessage& message);
// A message of a known kind whose body reads, or the reason it does not.
base::Result<JobMessage> decode(std::string_view json);

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::ListedRelease> {
    static constexpr std::string_view name = "ListedRelease";
    static constexpr std::array fields = {json::field<&shell_messages::ListedRelease::tag>("tag"),
                                          json::field<&shell_messages::ListedRelease::title>("title", json::defaulted),
                                          json::field<&shell_messages::ListedRelease::notes>("notes", json::defaulted),
                                          json::field<&shell_messages::ListedRelease::date>("date", json::defaulted),
                                          json::field<&shell_messages::ListedRelease::time>("time", json::defaulted),
                                          json::field<&shell_messages::ListedRelease::download>("download"),
                                          json::field<&shell_messages::ListedRelease::nightly>("nightly", json::defaulted),
                                          json::field<&shell_messages::ListedRelease::prerelease>("prerelease", json::defaulted),
                                          json::field<&shell_messages::ListedRelease::needs_selected_architecture>(
                                              "needs_selected_architecture", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ReleaseList> {
    static constexpr std::string_view name = "ReleaseList";
    static constexpr std::array fields = {
        json::field<&shell_messages::ReleaseList::tags>("tags", json::defaulted),
        json::field<&shell_messages::ReleaseList::error>("error"),
        json::field<&shell_messages::ReleaseList::releases>("releases", json::defaulted),
        json::field<&shell_messages::ReleaseList::offline>("offline", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::BuildFacts> {
    static constexpr std::string_view name = "BuildFacts";
    static constexpr std::array fields = {
        json::field<&shell_messages::BuildFacts::tag>("tag"), json::field<&shell_messages::BuildFacts::bytes>("bytes"),
        json::field<&shell_messages::BuildFacts::native_base>("native_base"),
        json::field<&shell_messages::BuildFacts::imported_base>("imported_base"),
        json::field<&shell_messages::BuildFacts::imported_file>("imported_file")};
};
template <>
struct json::Describe<shell_messages::BuildSizes> {
    static constexpr std::string_view name = "BuildSizes";
    static constexpr std::array fields = {
        json::field<&shell_messages::BuildSizes::builds>("builds", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::BuildImported> {
    static constexpr std::string_view name = "BuildImported";
    static constexpr std::array fields = {json::field<&shell_messages::BuildImported::tag>("tag"),
                                          json::field<&shell_messages::BuildImported::error>("error")};
};
template <>
struct json::Describe<shell_messages::DownloadProgress> {
    static constexpr std::string_view name = "DownloadProgress";
    static constexpr std::array fields = {json::field<&shell_messages::DownloadProgress::tag>("tag"),
                                          json::field<&shell_messages::DownloadProgress::fraction>("fraction")};
};
template <>
struct json::Describe<shell_messages::VersionInstalled> {
    static constexpr std::string_view name = "VersionInstalled";
    static constexpr std::array fields = {json::field<&shell_messages::VersionInstalled::tag>("tag"),
                                          json::field<&shell_messages::VersionInstalled::error>("error")};
};
template <>
struct json::Describe<shell_messages::VersionRemoved> {
    static constexpr std::string_view name = "VersionRemoved";
    static constexpr std::array fields = {json::field<&shell_messages::VersionRemoved::tag>("tag"),
                                          json::field<&shell_messages::VersionRemoved::error>("error")};
};
template <>
struct json::Describe<shell_messages::VersionsPruned> {
    static constexpr std::string_view name = "VersionsPruned";
    static constexpr std::array fields = {json::field<&shell_messages::VersionsPruned::tags>("tags", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ConsoleLine> {
    static constexpr std::string_view name = "ConsoleLine";
    static constexpr std::array fields = {json::field<&shell_messages::ConsoleLine::text>("text"),
                                          json::field<&shell_messages::ConsoleLine::source>("source")};
};
template <>
struct json::Describe<shell_messages::ProcessEnded> {
    static constexpr std::string_view name = "ProcessEnded";
    static constexpr std::array fields = {
        json::field<&shell_messages::ProcessEnded::error>("error"),
        json::field<&shell_messages::ProcessEnded::source>("source"),
        json::field<&shell_messages::ProcessEnded::crashed>("crashed", json::defaulted),
        json::field<&shell_messages::ProcessEnded::crash_summary>("crash_summary", json::defaulted),
        json::field<&shell_messages::ProcessEnded::crash_report>("crash_report", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ReleaseOverview> {
    static constexpr std::string_view name = "ReleaseOverview";
    static constexpr std::array fields = {json::field<&shell_messages::ReleaseOverview::game>("game"),
                                          json::field<&shell_messages::ReleaseOverview::launcher>("launcher"),
                                          json::field<&shell_messages::ReleaseOverview::error>("error")};
};
template <>
struct json::Describe<shell_messages::LauncherUpdateProgress> {
    static constexpr std::string_view name = "LauncherUpdateProgress";
    static constexpr std::array fields = {json::field<&shell_messages::LauncherUpdateProgress::fraction>("fraction")};
};
template <>
struct json::Describe<shell_messages::LauncherUpdateDone> {
    static constexpr std::string_view name = "LauncherUpdateDone";
    static constexpr std::array fields = {json::field<&shell_messages::LauncherUpdateDone::version>("version"),
                                          json::field<&shell_messages::LauncherUpdateDone::error>("error")};
};
template <>
struct json::Describe<shell_messages::VersionsChecked> {
    static constexpr std::string_view name = "VersionsChecked";
    static constexpr std::array fields = {
        json::field<&shell_messages::VersionsChecked::problems>("problems", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::KeychainWarning> {
    static constexpr std::string_view name = "KeychainWarning";
    static constexpr std::array fields = {json::field<&shell_messages::KeychainWarning::text>("text")};
};
template <>
struct json::Describe<shell_messages::AccountsUsable> {
    static constexpr std::string_view name = "AccountsUsable";
    static constexpr std::array fields = {json::field<&shell_messages::AccountsUsable::usable>("usable")};
};
template <>
struct json::Describe<shell_messages::AccountCheckDone> {
    static constexpr std::string_view name = "AccountCheckDone";
    static constexpr std::array fields = {json::field<&shell_messages::AccountCheckDone::key>("key"),
                                          json::field<&shell_messages::AccountCheckDone::generation>("generation"),
                                          json::field<&shell_messages::AccountCheckDone::state>("state"),
                                          json::field<&shell_messages::AccountCheckDone::flag>("flag"),
                                          json::field<&shell_messages::AccountCheckDone::detail>("detail")};
};
template <>
struct json::Describe<shell_messages::AccountCheckStep> {
    static constexpr std::string_view name = "AccountCheckStep";
    static constexpr std::array fields = {json::field<&shell_messages::AccountCheckStep::key>("key"),
                                          json::field<&shell_messages::AccountCheckStep::generation>("generation"),
                                          json::field<&shell_messages::AccountCheckStep::step>("step")};
};
template <>
struct json::Describe<shell_messages::AccountJobEnded> {
    static constexpr std::string_view name = "AccountJobEnded";
    static constexpr std::array fields = {json::field<&shell_messages::AccountJobEnded::key>("key"),
                                          json::field<&shell_messages::AccountJobEnded::generation>("generation"),
                                          json::field<&shell_messages::AccountJobEnded::error>("error")};
};
template <>
struct json::Describe<shell_messages::SignInCode> {
    static constexpr std::string_view name = "SignInCode";
    static constexpr std::array fields = {json::field<&shell_messages::SignInCode::user_code>("user_code"),
                                          json::field<&shell_messages::SignInCode::verification_uri>("verification_uri"),
                                          json::field<&shell_messages::SignInCode::generation>("generation"),
                                          json::field<&shell_messages::SignInCode::private_browser>("private_browser")};
};
template <>
struct json::Describe<shell_messages::SignInStepped> {
    static constexpr std::string_view name = "SignInStepped";
    static constexpr std::array fields = {json::field<&shell_messages::SignInStepped::generation>("generation"),
                                          json::field<&shell_messages::SignInStepped::step>("step")};
};
template <>
struct json::Describe<shell_messages::SignInEnded> {
    static constexpr std::string_view name = "SignInEnded";
    static constexpr std::array fields = {json::field<&shell_messages::SignInEnded::name>("name"),
                                          json::field<&shell_messages::SignInEnded::error>("error"),
                                          json::field<&shell_messages::SignInEnded::generation>("generation")};
};
template <>
struct json::Describe<shell_messages::AgentTaskDone> {
    static constexpr std::string_view name = "AgentTaskDone";
    static constexpr std::array fields = {json::field<&shell_messages::AgentTaskDone::ok>("ok"),
                                          json::field<&shell_messages::AgentTaskDone::sentence>("sentence"),
                                          json::field<&shell_messages::AgentTaskDone::tools>("tools"),
                                          json::field<&shell_messages::AgentTaskDone::test>("test")};
};
template <>
struct json::Describe<shell_messages::Progress> {
    static constexpr std::string_view name = "Progress";
    static constexpr std::array fields = {json::field<&shell_messages::Progress::text>("text")};
};
template <>
struct json::Describe<shell_messages::PlayerHead> {
    static constexpr std::string_view name = "PlayerHead";
    static constexpr std::array fields = {json::field<&shell_messages::PlayerHead::id>("id"),
                                          json::field<&shell_messages::PlayerHead::pixels>("pixels"),
                                          json::field<&shell_messages::PlayerHead::unreachable>("unreachable"),
                                          json::field<&shell_messages::PlayerHead::source>("source", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SharedImportStarted> {
    static constexpr std::string_view name = "SharedImportStarted";
    static constexpr std::array fields = {json::field<&shell_messages::SharedImportStarted::file>("file")};
};
template <>
struct json::Describe<shell_messages::SharedImportProgress> {
    static constexpr std::string_view name = "SharedImportProgress";
    static constexpr std::array fields = {json::field<&shell_messages::SharedImportProgress::text>("text")};
};
template <>
struct json::Describe<shell_messages::DroppedFileDone> {
    static constexpr std::string_view name = "DroppedFileDone";
    static constexpr std::array fields = {json::field<&shell_messages::DroppedFileDone::kind>("kind"),
                                          json::field<&shell_messages::DroppedFileDone::file>("file"),
                                          json::field<&shell_messages::DroppedFileDone::error>("error"),
                                          json::field<&shell_messages::DroppedFileDone::instance>("instance"),
                                          json::field<&shell_messages::DroppedFileDone::title>("title"),
                                          json::field<&shell_messages::DroppedFileDone::path>("path")};
};
template <>
struct json::Describe<shell_messages::DropsEnded> {
    static constexpr std::string_view name = "DropsEnded";
    static constexpr std::array fields = {json::field<&shell_messages::DropsEnded::error>("error")};
};
template <>
struct json::Describe<shell_messages::CommunityLinks> {
    static constexpr std::string_view name = "CommunityLinks";
    static constexpr std::array fields = {
        json::field<&shell_messages::CommunityLinks::discord>("discord"),
        json::field<&shell_messages::CommunityLinks::sponsor>("sponsor"),
        json::field<&shell_messages::CommunityLinks::website>("website"),
        json::field<&shell_messages::CommunityLinks::official_server>("official_server"),
        json::field<&shell_messages::CommunityLinks::official_server_previous>("official_server_previous",
                                                                              json::defaulted)};
};
template <>
struct json::Describe<shell_messages::LiveCount> {
    static constexpr std::string_view name = "LiveCount";
    static constexpr std::array fields = {json::field<&shell_messages::LiveCount::playing>("playing")};
};
template <>
struct json::Describe<shell_messages::OfficialServerPlayers> {
    static constexpr std::string_view name = "OfficialServerPlayers";
    static constexpr std::array fields = {json::field<&shell_messages::OfficialServerPlayers::online>("online")};
};
template <>
struct json::Describe<shell_messages::GameStarted> {
    static constexpr std::string_view name = "GameStarted";
    static constexpr std::array fields = {
        json::field<&shell_messages::GameStarted::instance>("instance"),
        json::field<&shell_messages::GameStarted::title>("title"),
        json::field<&shell_messages::GameStarted::error>("error"),
        json::field<&shell_messages::GameStarted::no_player>("no_player", json::defaulted),
        json::field<&shell_messages::GameStarted::environment>("environment", json::defaulted),
        json::field<&shell_messages::GameStarted::notice>("notice", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PrepareStatus> {
    static constexpr std::string_view name = "PrepareStatus";
    static constexpr std::array fields = {json::field<&shell_messages::PrepareStatus::phase>("phase"),
                                          json::field<&shell_messages::PrepareStatus::done>("done"),
                                          json::field<&shell_messages::PrepareStatus::total>("total")};
};
template <>
struct json::Describe<shell_messages::InstanceSaved> {
    static constexpr std::string_view name = "InstanceSaved";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstanceSaved::generation>("generation"),
        json::field<&shell_messages::InstanceSaved::editing>("editing", json::defaulted),
        json::field<&shell_messages::InstanceSaved::id>("id", json::defaulted),
        json::field<&shell_messages::InstanceSaved::name>("name", json::defaulted),
        json::field<&shell_messages::InstanceSaved::plain>("plain", json::defaulted),
        json::field<&shell_messages::InstanceSaved::error>("error"),
        json::field<&shell_messages::InstanceSaved::made>("made"),
        json::field<&shell_messages::InstanceSaved::install>("install")};
};
template <>
struct json::Describe<shell_messages::ListedMinecraftVersion> {
    static constexpr std::string_view name = "ListedMinecraftVersion";
    static constexpr std::array fields = {
        json::field<&shell_messages::ListedMinecraftVersion::id>("id"),
        json::field<&shell_messages::ListedMinecraftVersion::kind>("kind", json::defaulted),
        json::field<&shell_messages::ListedMinecraftVersion::released>("released", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::MinecraftVersionsListed> {
    static constexpr std::string_view name = "MinecraftVersionsListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::MinecraftVersionsListed::versions>("versions", json::defaulted),
        json::field<&shell_messages::MinecraftVersionsListed::latest_release>("latest_release", json::defaulted),
        json::field<&shell_messages::MinecraftVersionsListed::latest_snapshot>("latest_snapshot", json::defaulted),
        json::field<&shell_messages::MinecraftVersionsListed::error>("error")};
};
template <>
struct json::Describe<shell_messages::ListedLoaderVersion> {
    static constexpr std::string_view name = "ListedLoaderVersion";
    static constexpr std::array fields = {
        json::field<&shell_messages::ListedLoaderVersion::version>("version"),
        json::field<&shell_messages::ListedLoaderVersion::stable>("stable", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::LoaderVersionsListed> {
    static constexpr std::string_view name = "LoaderVersionsListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::LoaderVersionsListed::minecraft>("minecraft"),
        json::field<&shell_messages::LoaderVersionsListed::loader>("loader"),
        json::field<&shell_messages::LoaderVersionsListed::versions>("versions", json::defaulted),
        json::field<&shell_messages::LoaderVersionsListed::error>("error")};
};
template <>
struct json::Describe<shell_messages::ListedChangeWarning> {
    static constexpr std::string_view name = "ListedChangeWarning";
    static constexpr std::array fields = {
        json::field<&shell_messages::ListedChangeWarning::kind>("kind"),
        json::field<&shell_messages::ListedChangeWarning::first>("first", json::defaulted),
        json::field<&shell_messages::ListedChangeWarning::second>("second", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ChangeWarningsListed> {
    static constexpr std::string_view name = "ChangeWarningsListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::ChangeWarningsListed::generation>("generation"),
        json::field<&shell_messages::ChangeWarningsListed::key>("key"),
        json::field<&shell_messages::ChangeWarningsListed::warnings>("warnings", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::IconPreviewRaster> {
    static constexpr std::string_view name = "IconPreviewRaster";
    static constexpr std::array fields = {json::field<&shell_messages::IconPreviewRaster::width>("width"),
                                          json::field<&shell_messages::IconPreviewRaster::height>("height"),
                                          json::field<&shell_messages::IconPreviewRaster::bgra>("bgra")};
};
template <>
struct json::Describe<shell_messages::IconPictureLoaded> {
    static constexpr std::string_view name = "IconPictureLoaded";
    static constexpr std::array fields = {
        json::field<&shell_messages::IconPictureLoaded::generation>("generation"),
        json::field<&shell_messages::IconPictureLoaded::png>("png", json::defaulted),
        json::field<&shell_messages::IconPictureLoaded::preview>("preview", json::defaulted),
        json::field<&shell_messages::IconPictureLoaded::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ServerPinged> {
    static constexpr std::string_view name = "ServerPinged";
    static constexpr std::array fields = {
        json::field<&shell_messages::ServerPinged::address>("address"),
        json::field<&shell_messages::ServerPinged::answered>("answered", json::defaulted),
        json::field<&shell_messages::ServerPinged::online>("online", json::defaulted),
        json::field<&shell_messages::ServerPinged::max>("max", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::LogShared> {
    static constexpr std::string_view name = "LogShared";
    static constexpr std::array fields = {
        json::field<&shell_messages::LogShared::url>("url", json::defaulted),
        json::field<&shell_messages::LogShared::id>("id", json::defaulted),
        json::field<&shell_messages::LogShared::token>("token", json::defaulted),
        json::field<&shell_messages::LogShared::error>("error", json::defaulted),
        json::field<&shell_messages::LogShared::no_log>("no_log", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::LogUnshared> {
    static constexpr std::string_view name = "LogUnshared";
    static constexpr std::array fields = {json::field<&shell_messages::LogUnshared::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ContentSwitched> {
    static constexpr std::string_view name = "ContentSwitched";
    static constexpr std::array fields = {
        json::field<&shell_messages::ContentSwitched::project>("project", json::defaulted),
        json::field<&shell_messages::ContentSwitched::title>("title", json::defaulted),
        json::field<&shell_messages::ContentSwitched::on>("on", json::defaulted),
        json::field<&shell_messages::ContentSwitched::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ModsListed> {
    static constexpr std::string_view name = "ModsListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::ModsListed::instance>("instance", json::defaulted),
        json::field<&shell_messages::ModsListed::generation>("generation", json::defaulted),
        json::field<&shell_messages::ModsListed::rows>("rows", json::defaulted),
        json::field<&shell_messages::ModsListed::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SavedServersRead> {
    static constexpr std::string_view name = "SavedServersRead";
    static constexpr std::array fields = {
        json::field<&shell_messages::SavedServersRead::instance>("instance", json::defaulted),
        json::field<&shell_messages::SavedServersRead::generation>("generation", json::defaulted),
        json::field<&shell_messages::SavedServersRead::servers>("servers", json::defaulted),
        json::field<&shell_messages::SavedServersRead::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SavedServerAdded> {
    static constexpr std::string_view name = "SavedServerAdded";
    static constexpr std::array fields = {
        json::field<&shell_messages::SavedServerAdded::instance>("instance", json::defaulted),
        json::field<&shell_messages::SavedServerAdded::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SavedServerRemoved> {
    static constexpr std::string_view name = "SavedServerRemoved";
    static constexpr std::array fields = {
        json::field<&shell_messages::SavedServerRemoved::folder>("folder", json::defaulted),
        json::field<&shell_messages::SavedServerRemoved::index>("index", json::defaulted),
        json::field<&shell_messages::SavedServerRemoved::removed>("removed", json::defaulted),
        json::field<&shell_messages::SavedServerRemoved::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomeTabsCounted> {
    static constexpr std::string_view name = "HomeTabsCounted";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeTabsCounted::instance>("instance", json::defaulted),
        json::field<&shell_messages::HomeTabsCounted::generation>("generation", json::defaulted),
        json::field<&shell_messages::HomeTabsCounted::counts>("counts", json::defaulted),
        json::field<&shell_messages::HomeTabsCounted::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ScreenshotsCounted> {
    static constexpr std::string_view name = "ScreenshotsCounted";
    static constexpr std::array fields = {
        json::field<&shell_messages::ScreenshotsCounted::instance>("instance", json::defaulted),
        json::field<&shell_messages::ScreenshotsCounted::generation>("generation", json::defaulted),
        json::field<&shell_messages::ScreenshotsCounted::count>("count", json::defaulted),
        json::field<&shell_messages::ScreenshotsCounted::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::HomeScreenshotsListed> {
    static constexpr std::string_view name = "HomeScreenshotsListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::HomeScreenshotsListed::instance>("instance", json::defaulted),
        json::field<&shell_messages::HomeScreenshotsListed::generation>("generation", json::defaulted),
        json::field<&shell_messages::HomeScreenshotsListed::screenshots>("screenshots", json::defaulted),
        json::field<&shell_messages::HomeScreenshotsListed::folder>("folder", json::defaulted),
        json::field<&shell_messages::HomeScreenshotsListed::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ViewerScreenshotsListed> {
    static constexpr std::string_view name = "ViewerScreenshotsListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::ViewerScreenshotsListed::instance>("instance", json::defaulted),
        json::field<&shell_messages::ViewerScreenshotsListed::generation>("generation", json::defaulted),
        json::field<&shell_messages::ViewerScreenshotsListed::pictures>("pictures", json::defaulted),
        json::field<&shell_messages::ViewerScreenshotsListed::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ViewerScreenshotTrashed> {
    static constexpr std::string_view name = "ViewerScreenshotTrashed";
    static constexpr std::array fields = {
        json::field<&shell_messages::ViewerScreenshotTrashed::name>("name", json::defaulted),
        json::field<&shell_messages::ViewerScreenshotTrashed::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WorldsListed> {
    static constexpr std::string_view name = "WorldsListed";
    static constexpr std::array fields = {
        json::field<&shell_messages::WorldsListed::instance>("instance", json::defaulted),
        json::field<&shell_messages::WorldsListed::generation>("generation", json::defaulted),
        json::field<&shell_messages::WorldsListed::worlds>("worlds", json::defaulted),
        json::field<&shell_messages::WorldsListed::error>("error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WorldActionDone> {
    static constexpr std::string_view name = "WorldActionDone";
    static constexpr std::array fields = {
        json::field<&shell_messages::WorldActionDone::world>("world", json::defaulted),
        json::field<&shell_messages::WorldActionDone::failed>("failed", json::defaulted),
        json::field<&shell_messages::WorldActionDone::message>("message", json::defaulted),
        json::field<&shell_messages::WorldActionDone::backup>("backup", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WardrobeModelFile> {
    static constexpr std::string_view name = "WardrobeModelFile";
    static constexpr std::array fields = {json::field<&shell_messages::WardrobeModelFile::id>("id"),
                                          json::field<&shell_messages::WardrobeModelFile::hash>("hash"),
                                          json::field<&shell_messages::WardrobeModelFile::file>("file")};
};
template <>
struct json::Describe<shell_messages::WardrobeAnswered> {
    static constexpr std::string_view name = "WardrobeAnswered";
    static constexpr std::array fields = {
        json::field<&shell_messages::WardrobeAnswered::job>("job", json::defaulted),
        json::field<&shell_messages::WardrobeAnswered::uuid>("uuid", json::defaulted),
        json::field<&shell_messages::WardrobeAnswered::generation>("generation", json::defaulted),
        json::field<&shell_messages::WardrobeAnswered::saved>("saved", json::defaulted),
        json::field<&shell_messages::WardrobeAnswered::error>("error", json::defaulted),
        json::field<&shell_messages::WardrobeAnswered::models>("models", json::defaulted),
        json::field<&shell_messages::WardrobeAnswered::session_ms>("session_ms", json::defaulted),
        json::field<&shell_messages::WardrobeAnswered::message>("message", json::defaulted),
        json::field<&shell_messages::WardrobeAnswered::base>("base", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ClaimsRefreshed> {
    static constexpr std::string_view name = "ClaimsRefreshed";
    static constexpr std::array fields = {json::field<&shell_messages::ClaimsRefreshed::shop>("shop", json::defaulted),
                                          json::field<&shell_messages::ClaimsRefreshed::saved>("saved", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ShopAnswered> {
    static constexpr std::string_view name = "ShopAnswered";
    static constexpr std::array fields = {
        json::field<&shell_messages::ShopAnswered::job>("job", json::defaulted),
        json::field<&shell_messages::ShopAnswered::error>("error", json::defaulted),
        json::field<&shell_messages::ShopAnswered::transaction_id>("transaction_id", json::defaulted),
        json::field<&shell_messages::ShopAnswered::uuid>("uuid", json::defaulted),
        json::field<&shell_messages::ShopAnswered::name>("name", json::defaulted),
        json::field<&shell_messages::ShopAnswered::owned>("owned", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::CollectionAnswered> {
    static constexpr std::string_view name = "CollectionAnswered";
    static constexpr std::array fields = {
        json::field<&shell_messages::CollectionAnswered::deleted>("deleted", json::defaulted),
        json::field<&shell_messages::CollectionAnswered::text>("text", json::defaulted),
        json::field<&shell_messages::CollectionAnswered::header>("header", json::defaulted),
        json::field<&shell_messages::CollectionAnswered::json>("json", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstanceTrashed> {
    static constexpr std::string_view name = "InstanceTrashed";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstanceTrashed::instance>("instance", json::defaulted),
        json::field<&shell_messages::InstanceTrashed::name>("name", json::defaulted),
        json::field<&shell_messages::InstanceTrashed::error>("error", json::defaulted),
        json::field<&shell_messages::InstanceTrashed::settings_error>("settings_error", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstanceExported> {
    static constexpr std::string_view name = "InstanceExported";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstanceExported::opening>("opening", json::defaulted),
        json::field<&shell_messages::InstanceExported::text>("text", json::defaulted),
        json::field<&shell_messages::InstanceExported::path>("path", json::defaulted),
        json::field<&shell_messages::InstanceExported::failed>("failed", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::JobFailed> {
    static constexpr std::string_view name = "JobFailed";
    static constexpr std::array fields = {json::field<&shell_messages::JobFailed::job>("job"),
                                          json::field<&shell_messages::JobFailed::error>("error")};
};

template <>
struct json::Describe<shell_messages::NativeProgress> {
    static constexpr std::string_view name = "NativeProgress";
    static constexpr std::array fields = {json::field<&shell_messages::NativeProgress::text>("text")};
};
template <>
struct json::Describe<shell_messages::PackProgress> {
    static constexpr std::string_view name = "PackProgress";
    static constexpr std::array fields = {json::field<&shell_messages::PackProgress::text>("text")};
};
template <>
struct json::Describe<shell_messages::PackDone> {
    static constexpr std::string_view name = "PackDone";
    static constexpr std::array fields = {json::field<&shell_messages::PackDone::port>("port"),
                                          json::field<&shell_messages::PackDone::error>("error")};
};
template <>
struct json::Describe<shell_messages::NativeStartDecided> {
    using R = shell_messages::NativeStartDecided;
    static constexpr std::string_view name = "NativeStartDecided";
    static constexpr std::array fields = {
        json::field<&R::error>("error"), json::field<&R::log_error>("log_error"),
        json::field<&R::instance>("instance", json::defaulted), json::field<&R::base>("base", json::defaulted),
        json::field<&R::profile>("profile", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::NativeDone> {
    static constexpr std::string_view name = "NativeDone";
    static constexpr std::array fields = {json::field<&shell_messages::NativeDone::tag>("tag"),
                                          json::field<&shell_messages::NativeDone::error>("error"),
                                          json::field<&shell_messages::NativeDone::instance>("instance", json::defaulted)};
};
