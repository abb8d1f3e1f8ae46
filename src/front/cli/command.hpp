/*
 * Carries a parsed command line as plain data, so that handlers needn't look up arguments by id.
 * read_cli_command turns the root's Matches into a CliCommand, whose variant holds the record of
 * one command. The record of a group holds an optional second-level command, which is a variant
 * again with its own from_parsed. Optional fields keep "not given" apart from an empty value;
 * plain fields hold a default or wait for the reading to fill them.
 */
#pragma once
// The parsed command line as typed records: one variant per command, each
// holding its values by argument id, for the runner to carry out.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "cli/parse.hpp"

namespace cli {

using Text = std::string;
using OptText = std::optional<std::string>;
using Path = std::filesystem::path;
using OptPath = std::optional<std::filesystem::path>;
using Texts = std::vector<std::string>;

// In lower case these are the five words that completion_script takes.
enum class Shell { Bash, Elvish, Fish, Powershell, Zsh };
// Optional in PacksCommand::List, where no kind is a case of its own; On, Off and Remove start
// from Resource instead.
enum class PackKindArg { Resource, Shader };
enum class ExportFormatArg { Mrpack, Zip };
enum class ContentKindArg { Mod, Resource, Modpack, Shader, Datapack };
enum class SourceArg { Modrinth, Curseforge, Torvane };

// account_command dispatches on the type held, so an alternative added here also needs a call
// operator in its Run. List comes first in the variant, which makes it the value of a
// default-constructed record.
struct AccountCommand {
    struct List {};
    // With a target, a saved account is signed in again; without one, the sign-in is for a new
    // account.
    struct SignIn { OptText target; };
    struct Refresh { Text who; };
    struct Session { Text who; };
    struct SignOut { Text who; };
    struct Select { Text who; };
    // No name is a valid request: the game then plays offline under a name it makes up.
    struct Offline { OptText name; };
    struct ForgetOffline { Text name; };
    // An absent file or cape only says that no path was given. Asking for no skin or no cape is a
    // separate wish, so each has its own flag.
    struct Skin { Text name; OptPath file; OptText model; OptPath cape; bool no_skin = false; bool no_cape = false; };
    std::variant<List, SignIn, Refresh, Session, SignOut, Select, Offline, ForgetOffline, Skin> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<AccountCommand> from_parsed(const Matches& group);
};

// A field of type Text is one the command can't do without; OptText marks what the user may leave
// out. Export, Shortcut and Import can therefore come without an instance, while Rename or Delete
// must name one.
struct InstanceCommand {
    struct List {};
    struct Create { Text name; OptText copy; OptText minecraft; OptText loader; OptText loader_version; };
    struct Versions { bool snapshots = false; bool old = false; };
    // memory is optional rather than 0 by default, so a typed 0 can be told from no answer.
    struct Java { Text instance; OptPath home; bool automatic = false; std::optional<std::uint32_t> memory; OptText args; OptText window; };
    struct Loader { Text instance; Text loader; OptText version; bool list = false; };
    struct Rename { Text instance; Text name; };
    struct Delete { Text instance; };
    struct Icon { Text instance; Text icon; };
    struct Group { Text instance; OptText group; };
    struct Select { Text instance; };
    struct Version { Text instance; Text version; };
    struct Export { OptText instance; ExportFormatArg format = ExportFormatArg::Mrpack; Texts world; OptPath out; bool force = false; };
    // All seven settings are optional text, gamemode, mangohud and dedicated_gpu included. A bool
    // there couldn't tell a setting that wasn't mentioned from one turned off.
    struct Launch { Text instance; OptText pre_launch, wrapper, post_exit, env, gamemode, mangohud, dedicated_gpu; };
    struct Shortcut { OptText instance; bool remove = false; };
    // trust_unsigned starts false, so a record has it only when the reading sets it.
    struct Import { Path file; OptText instance; bool java = false; bool trust_unsigned = false; };
    struct Others { OptPath folder; };
    struct CopyFrom { Text name; OptPath folder; OptText new_name; OptText minecraft; };
    std::variant<List, Create, Versions, Java, Loader, Rename, Delete, Icon, Group, Select, Version, Export, Launch,
                 Shortcut, Import, Others, CopyFrom>
        value;

    static bool is_subcommand(std::string_view name);
    static base::Result<InstanceCommand> from_parsed(const Matches& group);
};

struct ModsCommand {
    struct List { OptText instance; };
    // The words of the search stay separate, as typed. The initializer of kind matters:
    // value-initialised, the enum would be Mod, its first name, and not Resource.
    struct Search { Texts text; ContentKindArg kind = ContentKindArg::Resource; bool everything = false; SourceArg source = SourceArg::Modrinth; OptText instance; };
    struct Check { Text project; bool everything = false; SourceArg source = SourceArg::Modrinth; };
    struct Install { Text project; OptText world; OptText instance; bool everything = false; SourceArg source = SourceArg::Modrinth; };
    // An absent project means that none was singled out, which the handler must treat as its own
    // case; the same goes for the id in UpdateGithub.
    struct Update { OptText project; bool check = false; OptText instance; };
    struct AddGithub { Text url; OptText mod_id; bool all = false; OptText instance; bool trust_native_code = false; };
    struct UpdateGithub { OptText id; bool check = false; OptText instance; bool trust_native_code = false; };
    struct Remove { Text project; OptText instance; };
    struct Enable { Text project; OptText instance; };
    struct Disable { Text project; OptText instance; };
    std::variant<List, Search, Check, Install, Update, AddGithub, UpdateGithub, Remove, Enable, Disable> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<ModsCommand> from_parsed(const Matches& group);
};

struct DataCommand {
    struct Status {};
    // The vector may be empty as far as the type goes, so a handler can't take the first kind for
    // granted.
    struct Allow { Texts kinds; };
    struct Deny { Texts kinds; };
    struct Show {};
    struct Delete {};
    struct Send {};
    // log and yes both start false: attaching the log and agreeing in advance have to be asked
    // for.
    struct Bug { Text text; bool log = false; bool yes = false; };
    struct Benchmark { Path file; bool yes = false; };
    std::variant<Status, Allow, Deny, Show, Delete, Send, Bug, Benchmark> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<DataCommand> from_parsed(const Matches& group);
};

// Each record has an optional instance, and each but List needs a world. Keep those two apart when
// adding one: a missing world is an error of the command line, a missing instance is not.
struct WorldsCommand {
    struct List { OptText instance; };
    struct Backup { Text world; OptText instance; };
    struct Copy { Text world; OptText instance; };
    struct Delete { Text world; OptText instance; };
    struct DatapackList { Text world; OptText instance; };
    struct DatapackAdd { Text world; Path file; OptText instance; };
    struct DatapackRemove { Text world; Text pack; OptText instance; };
    std::variant<List, Backup, Copy, Delete, DatapackList, DatapackAdd, DatapackRemove> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<WorldsCommand> from_parsed(const Matches& group);
};

struct PacksCommand {
    // No kind differs from Resource here, so the optional must be tested before its value is read.
    struct List { std::optional<PackKindArg> kind; OptText instance; };
    struct Add { Path file; OptText instance; };
    struct On { Text pack; PackKindArg kind = PackKindArg::Resource; OptText instance; };
    struct Off { Text pack; PackKindArg kind = PackKindArg::Resource; OptText instance; };
    struct Remove { Text pack; PackKindArg kind = PackKindArg::Resource; OptText instance; };
    std::variant<List, Add, On, Off, Remove> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<PacksCommand> from_parsed(const Matches& group);
};

struct JavaCommand {
    struct List {};
    struct Install { Text java; };
    std::variant<List, Install> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<JavaCommand> from_parsed(const Matches& group);
};

struct ScreenshotsCommand {
    struct List { OptText instance; };
    struct Delete { Text screenshot; OptText instance; };
    std::variant<List, Delete> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<ScreenshotsCommand> from_parsed(const Matches& group);
};

struct MultiplayerCommand {
    struct List { OptText instance; };
    struct Add { Text address; OptText name; OptText instance; };
    struct Remove { Text server; OptText instance; };
    std::variant<List, Add, Remove> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<MultiplayerCommand> from_parsed(const Matches& group);
};

struct ModpackCommand {
    struct List {};
    struct Import { Path path; };
    struct Port { Text pack; OptPath from; OptText version; };
    struct Play { Text pack; OptText version; };
    struct Remove { Text pack; };
    std::variant<List, Import, Port, Play, Remove> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<ModpackCommand> from_parsed(const Matches& group);
};

struct RustCommand {
    struct Status {};
    struct Install {};
    struct Remove {};
    std::variant<Status, Install, Remove> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<RustCommand> from_parsed(const Matches& group);
};

struct ServersCommand {
    struct List {};
    // mode and difficulty have no default here and are empty until the reading fills them, while
    // max_players starts at 10. Each bool sharing a line needs its own initializer; without it,
    // the value would be indeterminate in a plain `Create c;`.
    struct Create {
        Text name;
        OptText seed;
        OptPath copy_world;
        Text mode;
        Text difficulty;
        std::uint32_t max_players = 10;
        bool open = false, offline = false, check_accounts = false;
        Texts players;
        OptText version;
        bool accept_eula = false;
    };
    struct SetUp { OptText version; };
    struct Run { Text server; Texts args; };
    struct Forget { Text server; };
    std::variant<List, Create, SetUp, Run, Forget> value;

    static bool is_subcommand(std::string_view name);
    static base::Result<ServersCommand> from_parsed(const Matches& group);
};

// Default-constructed, this is Completions for Bash, the first alternative, so an unfilled record
// looks like a real command. Inserting an alternative in the middle shifts the index() of all that
// follow, and the dispatch table must shift with it.
struct CliCommand {
    struct Completions { Shell shell = Shell::Bash; };
    struct Versions { bool installed = false; };
    struct Install { Text tag; };
    struct Remove { Text tag; };
    struct ImportBuild { Path path; OptText version; bool trust_unsigned = false; };
    struct Prepare { OptPath minecraft; bool download = false; OptText version; };
    // The type at the start of each list covers all its names: version, instance and world are
    // each optional on their own, and so are join and server. Nothing in the record rules out
    // giving several together.
    struct Play { OptText version, instance, world; bool creative = false; OptText join, server; Texts arg; OptText account; };
    struct Server { OptPath dir; OptText version; bool accept_eula = false; };
    struct NativeCache { bool clear = false; };
    struct NativeBuild {
        OptPath folder, server_output;
        OptText instance, version;
        bool update = false, trust_native_code = false, allow_version_mismatch = false, ignore_pins = false;
        OptText profile;
    };
    struct Notes { OptText tag; };
    struct Links {};
    // Empty when the group was named without a subcommand; account_command then lists the players.
    // The other groups use the same shape.
    struct Account { std::optional<AccountCommand> command; };
    struct Settings { OptText key, value; };
    struct GameArgs { OptText args; };
    struct ShareLog { OptText instance; };
    struct UnshareLog { Text shared; };
    struct Logs { std::uint64_t lines = 100; bool crash = false; };
    struct Update { bool check = false; };
    struct DesktopEntry { bool remove = false; };
    struct Data { std::optional<DataCommand> command; };
    struct Instance { std::optional<InstanceCommand> command; };
    struct Worlds { std::optional<WorldsCommand> command; };
    struct Packs { std::optional<PacksCommand> command; };
    struct Java { std::optional<JavaCommand> command; };
    struct Screenshots { std::optional<ScreenshotsCommand> command; };
    struct Multiplayer { std::optional<MultiplayerCommand> command; };
    struct Modpack { std::optional<ModpackCommand> command; };
    struct Mods { std::optional<ModsCommand> command; };
    struct Rust { std::optional<RustCommand> command; };
    struct Servers { std::optional<ServersCommand> command; };
    struct Mcp {};
    // test is looked at first by run_agent_config, which then returns without using client.
    struct AgentConfig { OptText client; bool test = false; };
    // Three cases, so not a bool: "on", another word, and absent, which only shows the present
    // state.
    struct NoAi { OptText state; };
    // Five runs unless told otherwise. run_benchmark raises 0 to 1, so `0` and `1` both measure
    // once.
    struct Benchmark { std::uint64_t repeats = 5; };

    // In the order of the top-level list: the runner dispatches on index().
    std::variant<Completions, Versions, Install, Remove, ImportBuild, Prepare, Play, Server, NativeCache, NativeBuild,
                 Notes, Links, Account, Settings, GameArgs, ShareLog, UnshareLog, Logs, Update, DesktopEntry, Data,
                 Instance, Worlds, Packs, Java, Screenshots, Multiplayer, Modpack, Mods, Rust, Servers, Mcp,
                 AgentConfig, NoAi, Benchmark>
        value;
};

// The root's parse result as a record. Failures ("a subcommand is required
// but one was not provided", "the subcommand '{name}' wasn't recognized",
// "the following required argument was not provided: {id}") only arise when
// the tree and the reading disagree.
base::Result<CliCommand> read_cli_command(const Matches& root);

}  // namespace cli
