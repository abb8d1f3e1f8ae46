// The instance dialog, which makes a new instance or edits one, as plain
// data over the Launcher: its record, its opening and picks, the save it
// starts as the program's job and that job's answer, and the words and flags
// both looks draw. It reads the instance list; its effects go through the
// program's boundary.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/art.hpp"
#include "instances/list.hpp"
#include "json/value.hpp"
#include "list_steps/page_lists.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "shared_enums/shared_enums.hpp"
#include "shell_messages/job_message.hpp"

namespace launcher_view {
struct Launcher;
}

namespace new_instance {

enum class Kind : std::uint8_t { Torvane = 0, Vanilla = 1, Modded = 2 };
using Loader = shared_enums::LoaderKind;
enum class PictureChange : std::uint8_t { Keep, Remove, Set };

// Mojang's version list for the run: asked for once; a failed fetch stays
// failed until the launcher starts again.
struct MinecraftVersions {
    enum class State : std::uint8_t { NotAsked, Asking, Loaded, Failed };
    State state = State::NotAsked;
    std::vector<minecraft_versions::ManifestVersion> versions;  // the manifest's order
    std::string latest_release;
    std::string latest_snapshot;
    std::string error;
};

struct LoaderVersion {
    std::string version;
    bool stable = true;
};
// A loader's versions for one (Minecraft version, loader) pair; an answer
// for another pair than the one asked last is dropped.
struct LoaderKey {
    std::string minecraft;
    Loader loader = Loader::Fabric;
    bool operator==(const LoaderKey&) const = default;
};
struct LoaderVersionList {
    enum class State : std::uint8_t { Idle, Loading, Loaded, Failed };
    State state = State::Idle;
    LoaderKey key;
    std::shared_ptr<const std::vector<LoaderVersion>> versions;
    std::string error;
};

struct InstanceDialog {
    std::optional<instances::InstanceIcon> icon;
    std::optional<std::string> editing;  // the edited instance's id
    std::optional<std::string> error;
    std::optional<std::string> minecraft;
    std::optional<std::string> loader_version;
    LoaderVersionList loader_versions;
    bool show_snapshots = false;
    bool show_old = false;
    Kind kind = Kind::Torvane;
    Loader loader = Loader::Fabric;
    std::optional<std::string> game_version;
    PictureChange picture = PictureChange::Keep;
    // For Set: the PNG to write and its preview, rasterised for 28 px.
    std::string png;
    std::optional<art::RenderImage> preview;
    std::optional<std::string> mark;
    bool copy_selected = false;
    bool busy = false;
    // Which opening this is: a save's answer for an earlier one leaves it alone.
    std::uint64_t generation = 0;
};

// What switching the edited instance to the dialog's choice cannot keep, as
// counted for the choice named by `key` (empty: none asked). The folder is
// counted again a second after each answer, so files that come or go while
// the dialog is open show; `asking` names the count in flight (empty: none),
// whose answer alone is taken.
struct ChangeWarnings {
    std::string key;
    bool counted = false;
    std::vector<std::string> sentences;
    std::string asking;
    std::chrono::steady_clock::time_point answered{};
    std::uint64_t asks = 0;
};
inline constexpr std::chrono::seconds change_warnings_recount{1};

// The edited instance's memory row: the computer's memory (asked once), a
// drag's pending value, the last save's outcome, and which instance the
// shared memory field shows and whether it is being typed into.
struct MemoryRow {
    std::optional<std::uint32_t> total_mb;
    std::optional<std::uint32_t> dragging;
    std::optional<std::uint32_t> stored;  // what this row saved, until the list is read again
    std::optional<std::uint32_t> saved;   // the status line's
    std::optional<std::string> error;
    std::optional<std::string> field_instance;
    bool editing = false;
};

// The Launcher's part: the open dialog, the openings counted, Mojang's list.
struct DialogState {
    std::optional<InstanceDialog> dialog;
    std::uint64_t openings = 0;
    MinecraftVersions minecraft;
    ChangeWarnings warnings;
    MemoryRow memory;
};
DialogState& state_of(launcher_view::Launcher& launcher);

// ---- Plain rules ----

// "Vanilla 1.21.4", "Fabric 1.21.4": not translated.
std::string minecraft_instance_name(Kind kind, Loader loader, std::string_view version);
std::string_view loader_display_name(Loader loader);
// The instance whose id the settings select ("torvane" when none), else the
// first; null for an empty list.
const instances::ListedInstance* selected_of(const std::vector<instances::ListedInstance>& list,
                                             const std::optional<std::string>& chosen);
// The dialog's values at opening, from the edited instance or none.
InstanceDialog dialog_for(const instances::ListedInstance* source, std::uint64_t generation);
// The name a new dialog proposes, made unique among the shown names; none
// for an edit, or a Java Edition one without a version yet.
std::optional<std::string> default_instance_name(const InstanceDialog& dialog, const MinecraftVersions& minecraft,
                                                 const std::vector<instances::ListedInstance>& list);

// One sentence per warning, in order.
std::vector<std::string> change_warning_texts(const std::vector<shell_messages::ListedChangeWarning>& warnings);
// A drag at fraction `t` of the slider: the computer's memory at the right
// end, else the nearest 64 MB step, at least 1.
std::uint32_t memory_at(double t, std::uint32_t total_mb);

// ---- Operations on the Launcher ----

// Opens the dialog for a new instance (none) or to edit the instance with
// that id, replacing any open one; the name field takes the focus.
void open_instance_dialog(launcher_view::Launcher& launcher, const std::optional<std::string>& source);
// The dialog the window's start page names: "new-instance-torvane",
// "new-instance-vanilla" and "new-instance" a new one of that kind (Torvane,
// Vanilla, modded), "edit-instance" the selected instance's (a new one when
// no instance has its id); any other page, none.
void open_start_dialog(launcher_view::Launcher& launcher, std::optional<std::string_view> page);
// A new dialog named "{shown name} copy" that copies the selected instance.
void duplicate_selected_instance(launcher_view::Launcher& launcher);
// Before the dialog is drawn: the overlay flag the side list, the palette
// and Escape set is followed (a raised flag opens a new dialog, a lowered one
// drops an idle dialog); a Java Edition dialog asks for Mojang's list; the
// flat look's loader versions are asked for when their pair changed.
void prepare_instance_dialog(launcher_view::Launcher& launcher);
// False while a save runs or when none is open.
bool close_instance_dialog(launcher_view::Launcher& launcher);
void pick_instance_kind(launcher_view::Launcher& launcher, Kind kind);
void set_copy_selected(launcher_view::Launcher& launcher, bool copy);
void pick_minecraft_version(launcher_view::Launcher& launcher, std::string version);
void pick_loader(launcher_view::Launcher& launcher, Loader loader);
// None: the newest stable one.
void pick_loader_version(launcher_view::Launcher& launcher, std::optional<std::string> version);
void toggle_snapshots(launcher_view::Launcher& launcher);
void toggle_old(launcher_view::Launcher& launcher);
// Starts the fetch unless one runs or the list is here.
void ask_minecraft_versions(launcher_view::Launcher& launcher);
void store_minecraft_versions(launcher_view::Launcher& launcher, shell_messages::MinecraftVersionsListed listed);
void store_loader_versions(launcher_view::Launcher& launcher, shell_messages::LoaderVersionsListed listed);
// The request the save job is started with, as it travels, or the refusal
// put into the dialog; none while busy or closed.
std::optional<json::Value> save_request(launcher_view::Launcher& launcher);
// Checks the dialog, marks it busy and starts the save job.
void submit_instance_dialog(launcher_view::Launcher& launcher);
// The save job's answer.
void finish_instance_save(launcher_view::Launcher& launcher, shell_messages::InstanceSaved saved);

void store_change_warnings(launcher_view::Launcher& launcher, shell_messages::ChangeWarningsListed listed);
// Whether the edit's choice differs from the instance's, so its folder is
// counted over and over; the window's clock then calls
// `recount_change_warnings`, which asks again once the last answer is a second old.
bool counting_change_warnings(const launcher_view::Launcher& launcher);
void recount_change_warnings(launcher_view::Launcher& launcher);

// ---- The game versions of a Torvane dialog ----

// The released tags (those with a download for this computer), then the
// installed ones, each once at its first place.
std::vector<std::string> distinct_version_tags(const std::vector<std::string>& released,
                                               const std::vector<std::string>& installed);
// The selected build when installed, else the first offered tag.
std::optional<std::string> default_game_version(launcher_view::Launcher& launcher);
struct GameVersionRow {
    std::string id;  // "torvane-version-{tag}"
    std::string tag;
    std::string label;  // the Nightly or imported build's label, else the tag
    std::string date;   // a Nightly's short date
    bool newest = false;
    bool selected = false;
};
struct GameVersionsView {
    std::vector<GameVersionRow> rows;
    std::string empty_text;  // "Loading releases…" or "No version installed"
};
std::optional<GameVersionsView> game_versions_view(launcher_view::Launcher& launcher);
// The default version's row clears the choice, so the dialog keeps following it.
void pick_game_version(launcher_view::Launcher& launcher, const std::string& tag);

// ---- The icon section ----

// A tile of the icon section: "icon-picture", "icon-auto", a built-in mark
// ("icon-logo-grass"), a texture ("icon-oak_planks") or a colour ("icon-#6b4bff").
struct IconTile {
    enum class Art : std::uint8_t { Picture, Auto, Mark, Texture, Colour };
    std::string id;
    Art art = Art::Auto;
    std::string name;  // the mark, texture or colour text
    bool selected = false;
};
// What a picture tile shows, in either look.
struct IconPicture {
    bool chosen_shown = false;                      // the chosen picture, not the own file
    std::optional<std::filesystem::path> own_file;  // the edited instance's icon.png, when there
};
struct IconSectionView {
    std::vector<IconTile> tiles;    // the first row; the window leaves out those it cannot draw
    std::vector<IconTile> colours;  // the second row, before "Choose image…"
    std::string initial;            // the colour tiles' letter
    IconPicture picture;            // what "icon-picture" shows
};
// `own_picture_drawn` false: the edited instance's icon.png is there but gives
// no picture (it does not decode), so no picture is shown and its tile goes.
std::optional<IconSectionView> icon_section_view(launcher_view::Launcher& launcher, bool own_picture_drawn = true);
// What the aside's 88 px preview shows, after the picture the window could
// not draw (then `picture` is false and the rest says what comes instead).
struct IconPreview {
    enum class From : std::uint8_t { None, OwnFile, Chosen };
    From picture = From::None;
    bool rounded = false;  // a built-in mark's picture
    std::optional<instances::InstanceIcon> icon;
    // The shown name's initial, for a letter tile; and a colour icon's RGB.
    std::string initial;
    std::uint32_t colour = 0;
};
std::optional<IconPreview> icon_preview(launcher_view::Launcher& launcher);
// A colour icon's text as the aside reads it: hexadecimal RGB after any
// leading "#"; black when that is empty or not hexadecimal.
std::uint32_t aside_colour(std::string_view text);
// The PNG bytes of the picture chosen and not saved; empty when none.
const std::string& chosen_picture(launcher_view::Launcher& launcher);
// Its 28 px preview, the flat grid's picture tile; none when no picture is chosen.
const std::optional<art::RenderImage>& chosen_preview(launcher_view::Launcher& launcher);
// A tile's click; "icon-picture" while selected is the window's (it opens
// the file prompt), as are the marks (see `set_icon_mark`).
void click_icon_tile(launcher_view::Launcher& launcher, std::string_view id);
bool icon_picture_selected(launcher_view::Launcher& launcher);
// A built-in mark chosen, with its built-in picture: that picture fitted as
// an icon and its 28 px preview at the window's scale; one that does not
// decode changes nothing.
void set_icon_mark(launcher_view::Launcher& launcher, std::string mark, std::string_view picture);
// Starts reading a picked file as the job "icon-picture", its preview made
// for the window's scale now.
void load_icon_picture(launcher_view::Launcher& launcher, const std::filesystem::path& path);
// The job's answer: the picture and its preview become the chosen one, or
// its refusal the dialog's error. Dropped while no dialog is open.
void store_icon_picture(launcher_view::Launcher& launcher, shell_messages::IconPictureLoaded loaded);

// The flat look's icon grid: "instance-icon-picture" while a picture is to
// be shown (always selected; no click), "instance-icon-none", the textures
// (the window leaves out those it cannot draw) and the flat look's colours.
// The window cuts them into rows of `flat_icon_row`.
struct FlatIconGrid {
    std::vector<IconTile> tiles;  // Art Picture, Auto (the none tile), Texture, Colour
    IconPicture picture;          // what the picture tile shows
};
std::optional<FlatIconGrid> flat_icon_grid(launcher_view::Launcher& launcher, bool own_picture_drawn = true);
// A flat tile's click: the none tile, a texture or a colour; the picture
// tile and ids of neither look change nothing.
void click_flat_icon_tile(launcher_view::Launcher& launcher, std::string_view id);
inline constexpr std::size_t flat_icon_row = 11;

inline constexpr std::string_view icon_marks[] = {"grass", "neoforge", "fabric", "quilt", "forge"};
inline constexpr std::string_view icon_textures[] = {
    "grass_block_side", "oak_planks", "oak_log", "cobblestone", "bricks", "bookshelf", "crafting_table_front", "tnt_side",
    "sand", "snow", "ice", "obsidian", "netherrack", "end_stone", "glowstone", "diamond_ore", "diamond", "emerald",
    "apple", "ender_pearl", "iron_pickaxe", "diamond_sword", "bow", "book"};
inline constexpr std::string_view icon_colours[] = {"#6b4bff", "#3b82f6", "#14b8a6", "#22c55e",
                                                    "#eab308", "#f97316", "#ef4444", "#8b8a99"};
inline constexpr std::string_view flat_icon_colours[] = {"#5b3fd6", "#3f7fd6", "#2f9e8f", "#4f9e2f",
                                                         "#c9a227", "#d9732f", "#c4405a", "#7d7591"};
// The memory slider: a press or a held move at fraction `t`, and the release,
// which saves the dragged value.
void press_memory(launcher_view::Launcher& launcher, double t);
void move_memory(launcher_view::Launcher& launcher, double t);
void release_memory(launcher_view::Launcher& launcher);
// The drag taken away before its release: nothing is saved.
void cancel_memory_drag(launcher_view::Launcher& launcher);
// The memory field took (true) or gave away the keyboard focus: giving it
// away saves what was typed, or marks the field when it does not read as MB.
void memory_focus(launcher_view::Launcher& launcher, bool focused);
// Saves the typed memory when it reads as MB and differs from the stored
// value; false (the field marked) when it does not read; none without a row.
std::optional<bool> commit_memory_field(launcher_view::Launcher& launcher);
// The instance the memory row edits, for Enter in the memory field: the
// edit dialog's, else (no dialog, or a create dialog) the selected one.
std::optional<std::string> memory_instance(launcher_view::Launcher& launcher);
// Before a frame of the home page's memory card: the memory field follows
// the selected instance while nobody types into it.
void prepare_memory_card(launcher_view::Launcher& launcher);

// ---- What the looks draw ----

struct KindCard {
    std::string id;  // "new-kind-torvane"
    std::string title;
    std::string detail;
    bool selected = false;
    bool enabled = true;
};
struct DialogView {
    bool editing = false;
    int kind = 0;
    bool busy = false;
    std::string caption;   // the aside's and the flat heading's
    std::string shown_name;
    std::string summary;
    std::string carry_note;
    std::string title;     // the glass form's
    std::string subtitle;
    std::vector<KindCard> kinds;
    bool start_from = false;  // the choice between empty and a copy
    bool copy_selected = false;
    std::string start_note;   // the flat look's
    std::optional<std::string> error;
    std::string footer;       // where the instance lives, in the glass look
    std::string save_label;
    std::string flat_save_label;
    bool show_import = false;
};
std::optional<DialogView> dialog_view(launcher_view::Launcher& launcher);

// The change warnings box of an edit; none when nothing is lost.
std::optional<std::vector<std::string>> warnings_view(launcher_view::Launcher& launcher);

struct MemoryView {
    std::uint32_t shown_mb = 0;  // the slider's: a valid typed value while typing
    double fraction = 0;
    std::string status;          // "Saved: …" or the failure
    bool status_failed = false;
};
// The memory row of the instance `memory_instance` names; none for a native one.
std::optional<MemoryView> memory_view(launcher_view::Launcher& launcher);

struct LoaderTile {
    std::string id;  // "loader-fabric"
    std::string name;
    std::string detail;   // the flat look's: the picked loader version, else "newest stable version"
    std::string tagline;  // the glass look's
    bool selected = false;
};
struct LoaderVersionRow {
    std::string id;  // "loader-version-newest", "loader-version-{version}"
    std::string label;
    std::string detail;
    bool selected = false;
};
// The Minecraft versions and, for a modded dialog, the loaders and their
// versions; `flat` picks the flat look's texts.
struct PickerView {
    bool snapshots = false;
    bool old = false;
    // No rows: why, in the muted colour or (a failure) the danger colour;
    // a failed list is not asked for again in this run.
    std::string list_text;
    bool list_failed = false;
    std::vector<list_steps::VersionRow> rows;
    bool modded = false;
    std::vector<LoaderTile> loaders;
    std::string loader_note;  // the glass look's "Installs the newest stable …"
    bool loader_versions_shown = false;  // the flat look's, once a version is known
    std::string loader_versions_text;    // "Loading…" or the failure
    bool loader_versions_failed = false;
    std::vector<LoaderVersionRow> loader_rows;
};
std::optional<PickerView> picker_view(launcher_view::Launcher& launcher, bool flat);

}  // namespace new_instance
