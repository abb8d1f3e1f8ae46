// The account, instance and mods groups.

#include <string>

#include "cli/groups.hpp"
#include "cli/values.hpp"

namespace cli {
namespace {

// Shared by `instance others` and `instance copy-from`, so both describe their folder option in
// the same words. It names three accepted levels: the launcher's own folder, the instances/ folder
// inside it, or a single instance. A change to which levels are searched has to be reflected here
// once, for both commands.
constexpr std::string_view other_folder =
    "Look in this folder instead: a launcher's folder, its instances/ or one instance";
// The default exists only in this wording. The options using it carry no def(), because the
// selected instance changes at run time and can't be a constant. Code that handles these commands
// therefore sees a missing value and has to look up the selected instance itself. `mods check` is
// the one mods command without this option, since it asks how a mod runs in Torvane, not in one
// instance.
constexpr std::string_view inst_help = "The instance (default: the selected one)";

// Each call builds a fresh Arg, so `mods search`, `mods check` and `mods install` get their own
// copy with identical choices and default. The default has to stay one of values::sources;
// otherwise leaving the option out would give a value that typing it would not allow.
Arg mod_source() { return opt("source").choices(values::sources).def(values::default_mod_source); }

// Built by a function because the repository address comes from a constant in values and has to be
// joined with the text at run time. It is called inside the lambda of mods_group(), so the string
// is put together only when that list of subcommands is.
std::string add_github_about() {
    // Ends in a colon and a space because the address is appended straight after it. The lead, the
    // address and the tail form one sentence, so the three appends must stay in this order.
    std::string about = "Install a native mod from a GitHub link (docs/native-mods.md, \"Install from GitHub\"): ";
    // The full address is written once here, and the tail shortens the other link forms to `...`.
    // For a tag v1.2, the reader puts this address in front of /releases/tag/v1.2.
    about += values::github_repo_url;
    // Starts with a space so the bracket doesn't stick to the address. The forms listed here
    // differ in how fixed they are: a bare link means the latest release, or else the default
    // branch, while a tag, ref or commit names its target. Whichever is used ends up as one exact
    // release file or commit, so this text has to change along with the link forms that are
    // accepted.
    about +=
        " (its latest release, else its default branch), .../releases/tag/TAG, .../tree/REF or "
        ".../commit/SHA. Resolved to an exact release file or commit, checked like a registry mod. NOT "
        "reviewed by the Torvane registry";
    return about;
}

}  // namespace

// `whole` is passed on to group() untouched and the lambda captures nothing, so the subcommands
// depend only on constants and come out the same each time. The strings given to command(), pos()
// and opt() are also the keys that tie an argument to its rules and to the code that reads it.
// Renaming one is therefore more than a change of wording, and the compiler can't spot a mismatch.
Command account_group(bool whole) {
    // The 3 to 16 character limit of `offline` is only help text here: a two-letter name such as
    // "ab" meets no check in this declaration. NAME is optional there because leaving it out has
    // its own meaning, the name the game made up. `forget-offline` and `skin` require theirs, as
    // they act on one stored name. For `skin`, a name alone shows the current look, and the other
    // arguments change it. The id `target` is paired with the name `for`, so look for both when
    // changing that option.
    return group(
        "account", "Microsoft accounts: list them (the default), sign in, sign out, or pick the one that plays",
        whole, [] { return Commands{
            command("list", "The signed-in accounts and which one plays"),
            command("sign-in", "Sign in with a Microsoft account in your browser (device code).",
                    {opt("target",
                         "Sign this account (name or UUID) in again: another Microsoft account is refused and "
                         "who plays stays the same")
                         .named("for")}),
            command("refresh", "Renew an account's session now, even when its access token is still fresh",
                    {pos("who").req()}),
            command("session",
                    "Renew an account's session for a game already running: prints the read-once session "
                    "file it hands over (`--json`: {\"session_file\"} or {\"authentication\"} when it can't)",
                    {pos("who").req()}),
            command("sign-out",
                    "Sign out: the account's tokens leave the keychain (and the secrets file, where it kept "
                    "them)",
                    {pos("who", "Its name or UUID").req()}),
            command("select", "Play as this account, or as one of your offline names", {pos("who").req()}),
            command("offline",
                    "Play offline (LAN, offline-mode servers): as NAME (kept to switch back to; 3 to 16 "
                    "letters, digits or _), or as the name the game made up",
                    {pos("name")}),
            command("forget-offline", "Forget one of your offline names; its skin and cape go with it",
                    {pos("name").req()}),
            command("skin",
                    "Show or set an offline name's skin and cape: a 64x64 (or 64x32) skin PNG, a 64x32 cape "
                    "PNG, the model. Kept by the launcher and given to the game when that name plays",
                    {pos("name").req(), pos("file", "The skin's PNG").path(), opt("model", "classic or slim arms"),
                     opt("cape", "The cape's PNG").path(), flag("no_skin", "Back to the default skin"),
                     flag("no_cape", "Take the cape off")}),
        }; });
}

// Nothing inside the lambda is built until group() calls it, and `whole` goes along so that
// group() can decide. Since the lambda has no captures, it can use other_folder and the values
// constants but not `whole` or any other local. The inner command() calls take their arguments
// directly, so one run of the lambda builds every subcommand here with its full argument list.
Command instance_group(bool whole) {
    // The options of `create` form a chain: `loader_version` needs `loader`, `loader` needs
    // `minecraft`, and `minecraft` excludes `copy`. Giving only a loader version is thus refused,
    // and a copied instance can't be given a loader. In `loader` the LOADER word is required even
    // with `list`, because it says whose versions to list; `version` is excluded there, as nothing
    // is being set. The memory of `java` is in MiB, so 8 GiB is written 8192. In `launch`, an
    // empty value clears a setting, so an option left out must be kept apart from one given as
    // empty.
    return group(
        "instance", "Instances: separate game folders, each with its own worlds, options and packs",
        whole, [] { return Commands{
            command("list", "The instances, each with its game folder (* = the one Play starts)"),
            command("create",
                    "Make an instance: empty but for your options and name, or a copy of another one's worlds, "
                    "options and packs",
                    {pos("name").req(), opt("copy", "The instance to copy (its name or id)"),
                     opt("minecraft",
                         "Make a Minecraft: Java Edition instance of this version (1.21.4, latest or "
                         "latest-snapshot) instead of a Torvane one")
                         .conflicts_with({"copy"}),
                     opt("loader", "With this mod loader: fabric, quilt, forge or neoforge")
                         .requires_arg({"minecraft"}),
                     opt("loader_version", "The loader's version (default: its newest stable one)")
                         .requires_arg({"loader"})}),
            command("versions", "The versions of Minecraft: Java Edition a Java instance can play, the newest first",
                    {flag("snapshots", "Snapshots too"), flag("old", "Old betas and alphas too")}),
            command("java",
                    "A Java instance's Java: its own Java home or the automatic pick, memory and JVM arguments",
                    {pos("instance").req(), opt("home", "A Java home to run it on").path().conflicts_with({"auto"}),
                     flag("auto", "Go back to the Java the version needs, picked or downloaded by the launcher"),
                     opt("memory", "The most memory the game may use, in MiB").u32(),
                     opt("args", "Extra JVM arguments (one string; \"\" clears them)"),
                     opt("window", "The game window's size, as 1280x720; \"default\" goes back to the game's own")}),
            command("loader",
                    "A Java instance's mod loader: fabric, quilt, forge or neoforge, or none. --list shows its "
                    "versions",
                    {pos("instance").req(), pos("loader").req(),
                     opt("version", "The loader's version (default: its newest stable one)"),
                     flag("list", "List the loader's versions for the instance's Minecraft instead")
                         .conflicts_with({"version"})}),
            command("rename", "Rename an instance (its folder stays)", {pos("instance").req(), pos("name").req()}),
            command("delete",
                    "Delete an instance: its folder (worlds, options, packs) goes to the Trash, where you can "
                    "get it back. Torvane's own instance stays",
                    {pos("instance").req()}),
            command("icon",
                    "Set an instance's icon: a block or item name from your prepared files (grass_block), a "
                    "colour (#3fa7d6), or none",
                    {pos("instance").req(), pos("icon").req()}),
            command("group", "Put an instance in a sidebar group, or take it out with no group",
                    {pos("instance").req(), pos("group")}),
            command("select", "Make Play start this instance", {pos("instance").req()}),
            command("version",
                    "Keep an instance on one installed Torvane version, or \"latest\" to follow updates again",
                    {pos("instance").req(), pos("version").req()}),
            command("export",
                    "Export an instance (or a port) to share: its settings, packs, Torvane mods and the worlds "
                    "named, as a .mrpack (resource packs from Modrinth listed by download) or a zip. Never "
                    "logs, screenshots or account data; worlds go without their per-player files",
                    {pos("instance", "The instance (default: the selected one)"),
                     opt("format").choices(values::export_formats).def(values::default_export_format),
                     opt("world", "A world to put in it (its name or folder); repeat for more").many(),
                     opt("out", "Where to write it (default: \"<name>.mrpack\" in the current folder)").path(),
                     flag("force", "Replace a file already at --out (without it, an existing file is never replaced)")}),
            command("launch",
                    "Show or set what runs around an instance's game: a shell command before it (the game "
                    "starts only if it succeeds), a wrapper it runs through (`nice -n 5`), environment "
                    "variables (\"NAME=value NAME2=value\") and a shell command after it exits. An empty value "
                    "clears one. The game and the commands also get INST_NAME, INST_ID, INST_DIR, INST_MC_DIR "
                    "and, for a Java instance, INST_JAVA. On Linux, also GameMode, MangoHud and the dedicated "
                    "graphics card, when the computer has them",
                    {pos("instance").req(), opt("pre_launch"), opt("wrapper"), opt("post_exit"), opt("env"),
                     opt("gamemode", "Linux: run it through GameMode (gamemoderun), on or off"),
                     opt("mangohud", "Linux: MangoHud's overlay, on or off"),
                     opt("dedicated_gpu", "Linux: the dedicated graphics card (DRI_PRIME, or NVIDIA's offload), on or off")}),
            command("shortcut",
                    "Put a shortcut on the desktop that plays an instance (`play --instance`): a .desktop file "
                    "(also in the applications menu) on Linux, an app on macOS, a .lnk on Windows",
                    {pos("instance", "The instance (default: the selected one)"),
                     flag("remove", "Move the instance's shortcuts to the trash instead")}),
            command("import",
                    "Import what a file is, as dropping it on the window does: a shared instance (a .mrpack "
                    "without mod loaders, such as `instance export` writes, or a game folder zip) becomes a new "
                    "instance; a Java modpack goes to the Modpacks import; a resource or shader pack into the "
                    "instance (default: the selected one)",
                    {pos("file").path().req(), opt("instance", "The instance a pack goes into"),
                     flag("java",
                          "A .mrpack becomes a Minecraft: Java Edition instance with its Minecraft version, mod "
                          "loader, mods and overrides, instead of a Torvane instance or a Modpacks import"),
                     flag("trust_unsigned",
                          "You picked this build yourself and trust it with full access to this computer")}),
            command("others",
                    "List the instances other launchers keep (Prism Launcher, MultiMC, the official launcher, "
                    "the CurseForge app, the Modrinth App), read without changing anything there",
                    {opt("folder", other_folder).path()}),
            command("copy-from",
                    "Copy another launcher's instance into a new Java instance: its Minecraft version and its "
                    "game folder (worlds, mods, packs, options); the other launcher's copy stays as it is",
                    {pos("name", "Its name, as `instance others` lists it").req(), opt("folder", other_folder).path(),
                     opt("new_name", "The new instance's name (default: the same)").named("as"),
                     opt("minecraft",
                         "The Minecraft version it plays, when its launcher doesn't say (the CurseForge app, "
                         "the Modrinth App)")}),
        }; });
}

// Same deferred shape as the other groups: add_github_about() and mod_source() are called in the
// lambda, so their strings and Args are made only when group() runs it. Several commands repeat
// inst_help and mod_source() instead of sharing one option on the group, which leaves each free to
// omit them, as `remove` does with the source.
Command mods_group(bool whole) {
    // `search` takes its text as many words and does not require any, so a search with no text
    // passes the declaration and can list by kind alone. `project` is required wherever one item
    // must be named, but not in `update`, where its absence means everything the browser
    // installed. `update-github` treats `id` the same way. The `trust_native_code` flags are
    // optional in the declaration, so a command line without one still parses, and the code that
    // runs the command has to act on its absence. Their texts differ on purpose of use: one covers
    // the source first installed, the other the new source.
    return group(
        "mods",
        "The mod browser: Java mods, resource packs and modpacks from Modrinth (CurseForge support is coming "
        "soon), each file checked against its checksum (docs/mod-browser.md)",
        whole, [] { return Commands{
            command("list", "What the browser installed in an instance (the default)", {opt("instance", inst_help)}),
            command("search",
                    "Search for packs Torvane loads, or for what a Java instance runs (made for its Minecraft "
                    "version and loader)",
                    {pos("text").many(),
                     opt("kind").choices(values::content_kinds).def(values::default_content_kind),
                     flag("everything", "Also what was made for other versions or runs only partly, each marked"),
                     mod_source(), opt("instance", inst_help)}),
            command("check",
                    "Say how well a Java mod runs in Torvane: its jar is downloaded (checksum checked), carried "
                    "over and read; the answer is kept",
                    {pos("project").req(),
                     flag("everything", "Allow a version made for another Minecraft version (1.21 and later)"),
                     mod_source()}),
            command("install",
                    "Install a pack and what it needs into an instance, by its id or slug (checksums checked); "
                    "a Java mod is ported into torvane-mods and turned on (a Java instance gets the jar made for "
                    "its version and loader in mods/); a modpack is imported as an instance of its own; a data "
                    "pack goes into the world `--world` names",
                    {pos("project").req(),
                     opt("world", "Install the project's data pack into this world of the instance (its name or folder)"),
                     opt("instance", inst_help), flag("everything", "Allow a version made for another Minecraft version"),
                     mod_source()}),
            command("update", "Update what the browser installed (or one pack)",
                    {pos("project"), flag("check", "Only say what is newer"), opt("instance", inst_help)}),
            command("add-github", add_github_about(),
                    {pos("url").req(), opt("mod_id", "The mod to install when the link holds several").named("mod"),
                     flag("all", "Install every mod the link holds"), opt("instance", inst_help),
                     flag("trust_native_code",
                          "You read the mod's source (the link printed) and trust it with full access to this "
                          "computer")}),
            command("update-github",
                    "Look for newer versions of the native mods installed from GitHub (the latest release, or "
                    "the default branch's head for a mod installed from a commit), and install them",
                    {pos("id", "One mod (default: all of them)"), flag("check", "Only say what is newer"),
                     opt("instance", inst_help),
                     flag("trust_native_code", "You read the new source and trust it with full access to this computer")}),
            command("remove", "Remove a pack the browser installed", {pos("project").req(), opt("instance", inst_help)}),
            command("enable",
                    "Turn on a mod the browser installed (torvane-mods.txt, as the game's Options > Mods does; "
                    "in a Java instance, its file loses `.disabled`)",
                    {pos("project").req(), opt("instance", inst_help)}),
            command("disable",
                    "Turn off a mod the browser installed; it stays installed (in a Java instance, as "
                    "`<file>.disabled`)",
                    {pos("project").req(), opt("instance", inst_help)}),
        }; });
}

}  // namespace cli
