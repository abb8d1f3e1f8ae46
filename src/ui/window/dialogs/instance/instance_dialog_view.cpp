/*
 * Shows the instance dialog's state to QML as three kept values (open, view and picker) and turns
 * QML's clicks into calls on new_instance, which holds the dialog's state and rules. attach comes
 * first: it stores the launcher's handle, connects the answers of background work and fills the
 * first values. After that a click changes the launcher's state and ends in changed_by_click,
 * whose refresh rebuilds the values and signals those that differ. The launcher is held weakly, so
 * an action that comes after it is gone does nothing. Pictures come from the shared icons_, asked
 * for by size and window scale, and an empty map stands for a picture that could not be made.
 */
#include "window/dialogs/instance/instance_dialog_view.hpp"

#include <algorithm>
#include <chrono>

#include <QStringList>
#include <QVariantList>

#include "blocks/blocks.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "json/value.hpp"
#include "new_instance/new_instance.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/instance_calls.hpp"
#include "window/shell/selected_instance.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The word names the loader's mark in icons_. Fabric has no case of its own and comes out of the
// default.
std::string_view loader_word(new_instance::Loader loader) {
    switch (loader) {
    case new_instance::Loader::Quilt: return "quilt";
    case new_instance::Loader::Forge: return "forge";
    case new_instance::Loader::Neoforge: return "neoforge";
    default: return "fabric";
    }
}

// Padded with zeros to six digits: 0x00ff7f gives "#00ff7f", where the bare number would lose its
// leading zeros and no longer read as that colour.
QString colour_text(std::uint32_t rgb) { return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')); }

// The selected game version's prepared folder, asked of the program at most
// once a second (the textures' tiles show within a second of a preparation).
struct TextureFolder {
    // The version the kept answer belongs to; empty when no installed build was selected at the
    // time.
    std::optional<std::string> tag;
    std::optional<std::filesystem::path> folder;
    launcher_view::Instant asked{};
    // False until the first question, which tells "never asked" apart from a kept answer for no
    // version.
    bool known = false;
};

// The installed build the selected instance plays: its own when installed,
// else the launcher-wide one when installed; none for a Java Edition one.
std::optional<std::string> selected_version(launcher_view::Launcher& live) {
    if (!live.page_back_end) return std::nullopt;
    const auto* instance = selected_instance(live);
    // Stops here rather than falling through, or a Java Edition instance would be given the
    // launcher-wide build.
    if (instance && instance->java) return std::nullopt;
    const auto installed = [&](const std::optional<std::string>& tag) {
        return tag && std::ranges::find(live.shell.installed_versions, *tag) != live.shell.installed_versions.end();
    };
    // With an instance set to A and the launcher set to B, A wins when installed; if only B is
    // installed, B is used, and if neither is, there is no version.
    if (instance && installed(instance->version)) return instance->version;
    if (installed(live.settings.selected)) return live.settings.selected;
    return std::nullopt;
}

// Answers from `held` while it is fresh, otherwise asks the program and keeps what it says. The
// dialog's maps are rebuilt on each refresh, so without the kept answer every redraw would call
// the back end.
std::optional<std::filesystem::path> texture_folder(launcher_view::Launcher& live, TextureFolder& held) {
    const auto now = live.shell_hooks.now();
    auto tag = selected_version(live);
    // The tag is compared too, so choosing another version asks at once. For the same tag, an
    // answer from 10.0 s still serves at 10.4 s and is asked for again at 11.0 s.
    if (held.known && held.tag == tag && now - held.asked < std::chrono::seconds(1)) return held.folder;
    // Written before the call, so a failed call, a missing hook or an absent version also counts
    // as the answer for the next second instead of being tried again for each tile.
    held = TextureFolder{tag, std::nullopt, now, true};
    if (!tag || !live.shell_hooks.call) return std::nullopt;
    // Both are needed: a version reported as not prepared gives no folder even if a path comes
    // with the answer.
    if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::VersionReadiness{*tag}))
        if (answer->prepared && answer->resources) held.folder = std::filesystem::path(*answer->resources);
    return held.folder;
}

}  // namespace

// Must run before the view can show anything, since until then the launcher's handle is empty and
// each value stays at its empty form.
void InstanceDialogView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    if (auto live = launcher_.lock()) {
        auto& hooks = live->shell_hooks;
        // The hooks live inside the launcher, so they capture the weak handle; a shared one would
        // make the launcher own itself and never be freed. An answer that arrives after the
        // launcher is gone is dropped.
        hooks.instance_saved = [held = launcher_](shell_messages::InstanceSaved saved) {
            if (auto owner = held.lock()) new_instance::finish_instance_save(*owner, std::move(saved));
        };
        hooks.minecraft_versions_listed = [held = launcher_](shell_messages::MinecraftVersionsListed listed) {
            if (auto owner = held.lock()) new_instance::store_minecraft_versions(*owner, std::move(listed));
        };
        hooks.loader_versions_listed = [held = launcher_](shell_messages::LoaderVersionsListed listed) {
            if (auto owner = held.lock()) new_instance::store_loader_versions(*owner, std::move(listed));
        };
        hooks.change_warnings_listed = [held = launcher_](shell_messages::ChangeWarningsListed listed) {
            if (auto owner = held.lock()) new_instance::store_change_warnings(*owner, std::move(listed));
        };
        hooks.icon_picture_loaded = [held = launcher_](shell_messages::IconPictureLoaded loaded) {
            if (auto owner = held.lock()) new_instance::store_icon_picture(*owner, std::move(loaded));
        };
        // The kept answer sits behind a shared pointer made once here, so it lasts from call to
        // call and copies of the callback share it.
        icons_->texture_folder = [held = launcher_, asked = std::make_shared<TextureFolder>()] {
            auto owner = held.lock();
            return owner ? texture_folder(*owner, *asked) : std::nullopt;
        };
        // Held weakly, so the launcher's page does not keep the icons alive after their owners let
        // go. Prefixes other than "picture:" leave the icons as they are.
        live->page().forget_pictures = [held = std::weak_ptr<InstanceIcons>(icons_)](std::string_view prefix) {
            if (auto icons = held.lock(); icons && prefix == "picture:") icons->forget_pictures();
        };
    }
    // A quarter of the recount's second: the count is asked about a second
    // after its answer, give or take this.
    recount_.setInterval(250);
    // With `this` as the context, Qt drops the connection when the view is destroyed. The timer is
    // only connected here; refresh starts and stops it.
    connect(&recount_, &QTimer::timeout, this, [this] {
        if (auto live = launcher_.lock()) new_instance::recount_change_warnings(*live);
    });
    // Runs even when the launcher could not be locked, which leaves the values at closed and
    // empty.
    refresh();
}

void InstanceDialogView::refresh() {
    if (auto live = launcher_.lock()) {
        // Comes before the three shown_ calls below, so that they read the state it has prepared.
        new_instance::prepare_instance_dialog(*live);
        // The timer runs only while warnings are being counted. One already running is left alone,
        // because start() begins the interval again: redraws closer together than 250 ms would
        // keep it from ever firing.
        if (!new_instance::counting_change_warnings(*live)) recount_.stop();
        else if (!recount_.isActive()) recount_.start();
    }
    // For each of the three, the member is set before its signal, so a handler that reads the
    // property gets the new value. An unchanged value sends nothing, which spares QML from
    // rebuilding its items on each redraw.
    if (const bool now = shown_open(); now != open_) {
        open_ = now;
        emit openChanged();
    }
    if (auto now = shown_view(); now != view_) {
        view_ = std::move(now);
        emit viewChanged();
    }
    if (auto now = shown_picker(); now != picker_) {
        picker_ = std::move(now);
        emit pickerChanged();
    }
}

// The other functions dereference instance_dialog and its dialog directly, so both have to be
// present for the dialog to count as open.
bool InstanceDialogView::shown_open() const {
    auto live = launcher_.lock();
    return live && live->instance_dialog && live->instance_dialog->dialog.has_value();
}

// Builds the whole dialog afresh as one map; it is empty when the launcher is gone or no dialog is
// open, so QML must allow for missing keys.
QVariantMap InstanceDialogView::shown_view() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto shown = new_instance::dialog_view(*live);
    if (!shown) return {};
    QVariantList kinds;
    // The position doubles as the Kind, so the cards must come in the enum's order; pickKind takes
    // the same number back. The Fabric passed below is a filler, as the loader is read only for a
    // modded kind.
    for (int k = 0; k < static_cast<int>(shown->kinds.size()); ++k) {
        const auto& card = shown->kinds[static_cast<std::size_t>(k)];
        // The glass cards' pictures: the launcher's and the grass block's
        // marks; the modded card shows the puzzle piece, not one loader.
        QVariantMap mark;
        if (live->palette.glass && k < 2)
            mark = kind_mark_of(static_cast<new_instance::Kind>(k), new_instance::Loader::Fabric, live->scale_factor, 42);
        kinds.append(QVariantMap{{"id", q(card.id)},
                                 {"title", q(card.title)},
                                 {"detail", q(card.detail)},
                                 {"selected", card.selected},
                                 {"enabled", card.enabled},
                                 {"mark", mark}});
    }
    QStringList warnings;
    if (const auto sentences = new_instance::warnings_view(*live))
        for (const auto& sentence : *sentences) warnings.append(q(sentence));
    // While the row is hidden `shown` is the only key, so it has to be checked before the others
    // are read.
    QVariantMap memory{{"shown", false}};
    // A create dialog has no memory row: the selected instance's is the home page's.
    if (const auto row = shown->editing ? new_instance::memory_view(*live) : std::nullopt)
        memory = {{"shown", true},
                  {"mb", static_cast<qlonglong>(row->shown_mb)},
                  {"fraction", row->fraction},
                  {"status", q(row->status)},
                  {"statusFailed", row->status_failed}};
    // The glass "copy" card names the instance it copies and shows its icon;
    // with no instance at all, the game itself.
    std::pair<QString, QVariantMap> copy_source;
    // Worked out only for the glass look and while the dialog offers a start choice; otherwise the
    // title and icon stay empty.
    if (shown->start_from && live->palette.glass) {
        const auto* source = new_instance::selected_of(live->page().instances, live->settings.instance);
        // With no instance the title reads "A copy of Torvane", and the fallback letter below is
        // taken from that same name.
        const std::string name = source ? source->name : std::string("Torvane");
        copy_source.first = q(i18n::translate_with("A copy of {name}", {{"name", name}}));
        copy_source.second = source ? instance_look(*icons_, *source, live->page().ports, 36, live->scale_factor)
                                    : InstanceIcons::map_of(icons_->mark("torvane", 36, live->scale_factor));
        // Covers both sources: an instance whose look is empty and a launcher mark that could not
        // be made end as a letter tile.
        if (copy_source.second.isEmpty())
            copy_source.second = {{"letter", q(blocks::badge_initial(name))}, {"tint", QStringLiteral("ink")}};
    }
    // The flat grid is skipped under the glass look, which saves making its pictures; the icon
    // section is built for either look.
    return {{"editing", shown->editing},
            {"warnings", warnings},
            {"memory", memory},
            {"kind", shown->kind},
            {"busy", shown->busy},
            {"caption", q(shown->caption)},
            {"shownName", q(shown->shown_name)},
            {"summary", q(shown->summary)},
            {"carryNote", q(shown->carry_note)},
            {"title", q(shown->title)},
            {"subtitle", q(shown->subtitle)},
            {"kinds", kinds},
            {"startFrom", shown->start_from},
            {"copySelected", shown->copy_selected},
            {"startNote", q(shown->start_note)},
            {"copyTitle", copy_source.first},
            {"copyIcon", copy_source.second},
            {"error", shown->error ? q(*shown->error) : QString()},
            {"footer", q(shown->footer)},
            {"saveLabel", q(shown->save_label)},
            {"flatSaveLabel", q(shown->flat_save_label)},
            {"showImport", shown->show_import},
            {"gameVersions", game_versions(*live)},
            {"asideIcon", icon_look(*live, 88)},
            {"icons", icon_section(*live)},
            {"flatIcons", live->palette.glass ? QVariantMap() : flat_icons(*live)}};
}

QVariantMap InstanceDialogView::game_versions(launcher_view::Launcher& live) const {
    // No view gives an empty map, while a view without rows still carries its emptyText, so QML
    // can tell the two apart.
    const auto shown = new_instance::game_versions_view(live);
    if (!shown) return {};
    QVariantList rows;
    for (const auto& row : shown->rows)
        rows.append(QVariantMap{{"id", q(row.id)},
                                {"tag", q(row.tag)},
                                {"label", q(row.label)},
                                {"date", q(row.date)},
                                {"newest", row.newest},
                                {"selected", row.selected}});
    return {{"rows", rows}, {"emptyText", q(shown->empty_text)}};
}

// The mark of the dialog's kind: the launcher's, the grass block's or the
// loader's, else the kind's letter.
QVariantMap InstanceDialogView::kind_mark(launcher_view::Launcher& live, float size) const {
    // Needs an open dialog, which is not checked here: callers come only after a new_instance view
    // has given them a result.
    const auto& dialog = *live.instance_dialog->dialog;
    return kind_mark_of(dialog.kind, dialog.loader, live.scale_factor, size);
}

// `loader` matters only for a kind other than the first two cases. A missing mark falls back to a
// letter for those handled below, but the launcher's own mark has no letter and gives an empty
// map.
QVariantMap InstanceDialogView::kind_mark_of(new_instance::Kind kind, new_instance::Loader loader, float scale,
                                             float size) const {
    switch (kind) {
    case new_instance::Kind::Torvane: return InstanceIcons::map_of(icons_->mark("torvane", size, scale));
    case new_instance::Kind::Vanilla:
        if (auto shown = icons_->mark("grass", size, scale)) return InstanceIcons::map_of(shown);
        return {{"letter", QStringLiteral("V")}, {"tint", QStringLiteral("ink")}};
    default:
        // Only a loader's mark gets `rounded`; the launcher's and the grass block's are returned
        // without it.
        if (auto shown = icons_->mark(loader_word(loader), size, scale)) {
            auto look = InstanceIcons::map_of(shown);
            look.insert("rounded", true);
            return look;
        }
        return {{"letter", q(std::string(new_instance::loader_display_name(loader)).substr(0, 1))},
                {"tint", QStringLiteral("ink")}};
    }
}

// The aside's preview: the kept or chosen picture, else what the icon says.
QVariantMap InstanceDialogView::icon_look(launcher_view::Launcher& live, float size) const {
    // Tries the sources in order: a picture, the kind's mark when no icon is set, a colour, a
    // texture, and at last the name's letter. So an open dialog still has something to show when a
    // file cannot be read.
    const auto preview = new_instance::icon_preview(live);
    if (!preview) return {};
    const float scale = live.scale_factor;
    std::optional<InstanceIcons::Shown> picture;
    // At most one of these two branches applies. Either may leave `picture` empty, and the look is
    // then taken from the icon below as if there were no picture.
    if (preview->picture == new_instance::IconPreview::From::Chosen)
        picture = icons_->chosen(new_instance::chosen_picture(live), size, scale);
    if (preview->picture == new_instance::IconPreview::From::OwnFile)
        if (const auto section = new_instance::icon_section_view(live); section && section->picture.own_file)
            picture =
                icons_->own_picture(*live.instance_dialog->dialog->editing, *section->picture.own_file, size, scale);
    if (picture) {
        auto look = InstanceIcons::map_of(picture);
        look.insert("rounded", preview->rounded);
        return look;
    }
    // No icon set means the automatic one, which follows the dialog's kind and loader.
    if (!preview->icon) return kind_mark(live, size);
    const QString initial = q(preview->initial);
    // A colour is the name's letter avatar on it.
    if (preview->icon->kind == instances::InstanceIcon::Kind::Colour)
        return {{"colour", colour_text(preview->colour)}, {"initial", initial}, {"avatar", true}};
    // A texture fills the box in rounded corners; the name's letter on the
    // accent while the selected version is not prepared.
    if (auto look = InstanceIcons::map_of(icons_->texture(preview->icon->text, size, scale)); !look.isEmpty()) {
        look.insert("cornered", true);
        return look;
    }
    return {{"letter", initial}, {"tint", QStringLiteral("accent")}};
}

// A picture tile's look: the chosen picture, else the edited instance's own file.
QVariantMap InstanceDialogView::picture_look(launcher_view::Launcher& live, const new_instance::IconPicture& picture,
                                             float size) const {
    const float scale = live.scale_factor;
    // A chosen picture hides the instance's own file completely: if it cannot be made the result
    // is empty, with no second try at the file.
    if (picture.chosen_shown)
        return InstanceIcons::map_of(icons_->chosen(new_instance::chosen_picture(live), size, scale));
    if (!picture.own_file) return {};
    // Relies on an own file being named only while an existing instance is edited, since `editing`
    // is dereferenced unchecked.
    const auto& editing = *live.instance_dialog->dialog->editing;
    return InstanceIcons::map_of(icons_->own_picture(editing, *picture.own_file, size, scale));
}

QVariantMap InstanceDialogView::icon_section(launcher_view::Launcher& live) const {
    // Taken by value because it may be replaced just below, when the kept file turns out to give
    // no picture; the selection then moves with the tiles. The trial uses 40, the size at which
    // the tile itself is made.
    auto section = new_instance::icon_section_view(live);
    if (!section) return {};
    // A kept icon.png that gives no picture is no picture: the tiles choose again without it.
    if (!section->picture.chosen_shown && section->picture.own_file && picture_look(live, section->picture, 40).isEmpty())
        section = new_instance::icon_section_view(live, false);
    const float scale = live.scale_factor;
    QVariantList tiles;
    for (const auto& tile : section->tiles) {
        QVariantMap look;
        using Art = new_instance::IconTile::Art;
        // Each case only fills `look`; whether the tile appears is decided once, after the switch,
        // by whether it is still empty.
        switch (tile.art) {
        case Art::Picture: look = picture_look(live, section->picture, 40); break;
        case Art::Auto: look = kind_mark(live, 40); break;
        case Art::Mark:
            look = InstanceIcons::map_of(icons_->mark(tile.name, 40, scale));
            // Agrees with kind_mark_of, where the grass block's mark is the one without rounded
            // corners.
            if (!look.isEmpty() && tile.name != "grass") look.insert("rounded", true);
            break;
        case Art::Texture:
            look = InstanceIcons::map_of(icons_->texture(tile.name, 40, scale));
            if (!look.isEmpty()) look.insert("rounded", true);
            break;
        // Colours have their own list below, so a colour tile met here keeps an empty look and is
        // dropped.
        case Art::Colour: break;
        }
        // A tile whose picture cannot be made is left out.
        if (look.isEmpty()) continue;
        tiles.append(QVariantMap{{"id", q(tile.id)}, {"selected", tile.selected}, {"look", look}});
    }
    QVariantList colours;
    // These need no picture, so none is left out. All of them carry the same letter, the section's
    // initial.
    for (const auto& tile : section->colours)
        colours.append(QVariantMap{{"id", q(tile.id)},
                                   {"selected", tile.selected},
                                   {"look", QVariantMap{{"colour", q(tile.name)},
                                                        {"initial", q(section->initial)},
                                                        {"avatar", true}}}});
    // Why the texture tiles are missing, while they are.
    const bool textures = icons_->texture_folder && icons_->texture_folder();
    // The note depends on the prepared folder and not on the tiles: it stays empty once a folder
    // is known, even if a texture could not be made.
    return {{"tiles", tiles},
            {"colours", colours},
            {"note", textures ? QString()
                              : q(std::string(i18n::translate("Block and item icons come from your prepared game "
                                                              "files once a version is prepared.")))}};
}

// The flat look's counterpart of icon_section: one grid that mixes pictures, words, textures and
// colours, cut into rows. The tiles are made at 28.
QVariantMap InstanceDialogView::flat_icons(launcher_view::Launcher& live) const {
    auto grid = new_instance::flat_icon_grid(live);
    if (!grid) return {};
    // The same second try as in icon_section: false asks for the grid without the instance's own
    // file.
    if (!grid->picture.chosen_shown && grid->picture.own_file && picture_look(live, grid->picture, 28).isEmpty())
        grid = new_instance::flat_icon_grid(live, false);
    const float scale = live.scale_factor;
    const auto& dialog = *live.instance_dialog->dialog;
    QVariantList tiles;
    for (const auto& tile : grid->tiles) {
        QVariantMap look;
        using Art = new_instance::IconTile::Art;
        // Inside this switch `break` goes on to append the tile, while `continue` moves the
        // surrounding loop to the next tile and leaves this one out.
        switch (tile.art) {
        case Art::Picture:
            // A chosen picture shows the preview its job or its mark made.
            if (grid->picture.chosen_shown) {
                // A preview that is not there yet leaves the look empty, so the tile is missing
                // until a later refresh finds one.
                const auto& preview = new_instance::chosen_preview(live);
                look = preview ? InstanceIcons::map_of(icons_->raster(*preview, scale)) : QVariantMap();
            } else {
                look = picture_look(live, grid->picture, 28);
            }
            if (look.isEmpty()) continue;
            break;
        case Art::Auto:
            // An edited instance shows the mark of what it plays; a new one the word.
            look = dialog.editing ? kind_mark(live, 28) : QVariantMap();
            // Only a look with a "source" is a real picture. A new instance's empty look and a
            // mark that fell back to its letter both become the word instead.
            if (!look.contains(QStringLiteral("source"))) look = {{"text", q(std::string(i18n::translate("NONE")))}};
            break;
        case Art::Texture:
            look = InstanceIcons::map_of(icons_->texture(tile.name, 28, scale));
            // Only the textures of a prepared version have tiles.
            if (look.isEmpty()) continue;
            break;
        case Art::Colour: look = {{"colour", q(tile.name)}}; break;
        // Marks have no tile in this grid.
        case Art::Mark: continue;
        }
        tiles.append(QVariantMap{{"id", q(tile.id)}, {"selected", tile.selected}, {"look", look}});
    }
    QVariantList rows;
    // With rows of 8, 19 tiles would give rows of 8, 8 and 3, as mid() stops at the end of the
    // list. Each row is wrapped in a QVariant because appending a bare list would join its tiles
    // to `rows` instead of nesting them.
    for (qsizetype first = 0; first < tiles.size(); first += static_cast<qsizetype>(new_instance::flat_icon_row))
        rows.append(QVariant(tiles.mid(first, static_cast<qsizetype>(new_instance::flat_icon_row))));
    // Asks the same callback as the texture tiles' note in icon_section, so within a second both
    // use one kept answer.
    const bool textures = icons_->texture_folder && icons_->texture_folder();
    return {{"rows", rows},
            {"note", textures ? QString()
                              : q(std::string(i18n::translate("Block and item icons come from your prepared game "
                                                              "files: prepare a version to see them.")))}};
}

QVariantMap InstanceDialogView::shown_picker() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // The second argument is true for the flat look, so the picker's content can differ between
    // looks as well as its mark sizes.
    const auto shown = new_instance::picker_view(*live, !live->palette.glass);
    if (!shown) return {};
    QVariantList rows;
    for (const auto& row : shown->rows)
        rows.append(QVariantMap{{"id", q(row.element_id)},
                                {"title", q(row.title)},
                                {"detail", q(row.detail)},
                                {"selected", row.selected}});
    QVariantList loaders;
    // An id is a seven-character prefix followed by the loader's word, which also names its mark.
    // An id shorter than seven characters would make substr throw.
    for (const auto& tile : shown->loaders)
        loaders.append(QVariantMap{{"id", q(tile.id)},
                                   {"word", q(tile.id.substr(7))},
                                   // The flat tile's small mark, the glass card's large one.
                                   {"mark", InstanceIcons::map_of(icons_->mark(tile.id.substr(7),
                                                                               live->palette.glass ? 40 : 24,
                                                                               live->scale_factor))},
                                   {"name", q(tile.name)},
                                   {"detail", q(tile.detail)},
                                   {"tagline", q(tile.tagline)},
                                   {"selected", tile.selected}});
    QVariantList loader_rows;
    for (const auto& row : shown->loader_rows)
        loader_rows.append(QVariantMap{{"id", q(row.id)},
                                       {"label", q(row.label)},
                                       {"detail", q(row.detail)},
                                       {"selected", row.selected}});
    return {{"snapshots", shown->snapshots},
            {"old", shown->old},
            {"listText", q(shown->list_text)},
            {"listFailed", shown->list_failed},
            {"rows", rows},
            {"modded", shown->modded},
            {"loaders", loaders},
            {"loaderNote", q(shown->loader_note)},
            {"loaderVersionsShown", shown->loader_versions_shown},
            {"loaderVersionsText", q(shown->loader_versions_text)},
            {"loaderVersionsFailed", shown->loader_versions_failed},
            {"loaderRows", loader_rows}};
}

// The common end of the actions, called after the launcher's state has changed; QML sees the
// outcome only through the signals that refresh sends.
void InstanceDialogView::changed_by_click() {
    if (auto live = launcher_.lock()) live->redraw();
    // The redraw refreshed the dialog already where the window has one; this is then a comparison.
    refresh();
}

void InstanceDialogView::pickKind(int kind) {
    auto live = launcher_.lock();
    // The number comes from QML, so it is checked before the cast: -1 or 3 is dropped without a
    // redraw.
    if (!live || kind < 0 || kind > 2) return;
    new_instance::pick_instance_kind(*live, static_cast<new_instance::Kind>(kind));
    changed_by_click();
}

void InstanceDialogView::setCopy(bool copy) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::set_copy_selected(*live, copy);
    changed_by_click();
}

void InstanceDialogView::close() {
    auto live = launcher_.lock();
    if (!live) return;
    // Whether the dialog really closed is not looked at here: the refresh reads its state again
    // and reports what it finds.
    new_instance::close_instance_dialog(*live);
    changed_by_click();
}

// Only submits. An answer that comes later reaches the dialog through the instance_saved hook set
// in attach, and a failure shows as the view's "error" text.
void InstanceDialogView::save() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::submit_instance_dialog(*live);
    changed_by_click();
}

void InstanceDialogView::importModpack() {
    auto live = launcher_.lock();
    // If the dialog does not close, the player stays where they are and the page does not change
    // beneath it.
    if (!live || !new_instance::close_instance_dialog(*live)) return;
    // The shell is set to the modpacks before the switch, so the page is already in that state
    // when it opens.
    launcher_view::show_modpacks(live->shell);
    live->switch_page(launcher_view::Page::Mods);
    changed_by_click();
}

void InstanceDialogView::pickVersion(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::pick_minecraft_version(*live, id.toStdString());
    changed_by_click();
}

void InstanceDialogView::pickGameVersion(const QString& tag) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::pick_game_version(*live, tag.toStdString());
    changed_by_click();
}

void InstanceDialogView::pickLoader(const QString& word) {
    auto live = launcher_.lock();
    if (!live) return;
    static const std::pair<const char*, new_instance::Loader> words[] = {
        {"fabric", new_instance::Loader::Fabric},
        {"quilt", new_instance::Loader::Quilt},
        {"forge", new_instance::Loader::Forge},
        {"neoforge", new_instance::Loader::Neoforge}};
    // At most one word matches. An unknown one picks nothing, yet the redraw still runs.
    for (const auto& [name, loader] : words)
        if (word == QLatin1String(name)) new_instance::pick_loader(*live, loader);
    changed_by_click();
}

void InstanceDialogView::pickLoaderVersion(const QString& version) {
    auto live = launcher_.lock();
    if (!live) return;
    // An empty text is passed on as no version at all, not as a version with an empty name.
    new_instance::pick_loader_version(*live, version.isEmpty() ? std::nullopt
                                                               : std::optional<std::string>(version.toStdString()));
    changed_by_click();
}

void InstanceDialogView::toggleSnapshots() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::toggle_snapshots(*live);
    changed_by_click();
}

void InstanceDialogView::toggleOld() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::toggle_old(*live);
    changed_by_click();
}

// Begins a drag of the memory slider; moveMemory follows it, and releaseMemory or cancelMemory
// ends it. `t` is handed on as it comes, without a range check here.
void InstanceDialogView::pressMemory(double t) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::press_memory(*live, t);
    changed_by_click();
}

void InstanceDialogView::moveMemory(double t) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::move_memory(*live, t);
    // Redraws on every move, so the amount and status shown follow the drag before it is released.
    changed_by_click();
}

void InstanceDialogView::releaseMemory() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::release_memory(*live);
    changed_by_click();
}

void InstanceDialogView::cancelMemory() {
    auto live = launcher_.lock();
    if (!live) return;
    // Ends the drag by its own call, apart from a release, so new_instance can tell an abandoned
    // drag from a finished one.
    new_instance::cancel_memory_drag(*live);
    changed_by_click();
}

void InstanceDialogView::memoryFocus(bool focused) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::memory_focus(*live, focused);
    changed_by_click();
}

// Routes a tile by the form of its id, so the ids made for the tiles and the prefixes tested here
// must stay in step. Ids that match no prefix go to click_icon_tile.
void InstanceDialogView::clickIcon(const QString& id) {
    auto live = launcher_.lock();
    if (!live || !shown_open()) return;
    const auto name = id.toStdString();
    // A first click on the picture tile falls through and selects it; a click while it is selected
    // opens the file choice. Nothing has changed at that point, so no redraw is made.
    if (name == "icon-picture" && new_instance::icon_picture_selected(*live)) return choosePicture();
    // The flat grid's ids have their own handler. For the marks below, "icon-logo-" is ten
    // characters long, so "icon-logo-quilt" gives the name "quilt".
    if (name.starts_with("instance-icon-")) {
        new_instance::click_flat_icon_tile(*live, name);
    } else if (name.starts_with("icon-logo-")) {
        // A mark's picture becomes the chosen one; one that does not decode changes nothing.
        if (const auto png = InstanceIcons::mark_png(name.substr(10)))
            new_instance::set_icon_mark(*live, name.substr(10), *png);
    } else {
        new_instance::click_icon_tile(*live, name);
    }
    changed_by_click();
}

void InstanceDialogView::choosePicture() {
    if (!shown_open()) return;
    // A test's answer takes the place of the file dialog. An empty one acts like a cancelled
    // dialog, and either way the request below is not sent.
    if (const auto test = test_env::file_dialog_answer()) {
        if (!test->isEmpty()) answerPicture(*test);
        return;
    }
    // Only asks for the dialog; the files picked come back through answerPicture.
    emit pictureFileRequested();
}

void InstanceDialogView::answerPicture(const QList<QUrl>& files) {
    auto live = launcher_.lock();
    // A cancelled choice brings no files and changes nothing. Only the first file counts, and it
    // must be local because it is handed on as a path.
    if (!live || files.isEmpty() || !files.front().isLocalFile()) return;
    // Starts the loading; a result that arrives later is stored by the icon_picture_loaded hook
    // from attach.
    new_instance::load_icon_picture(*live, files.front().toLocalFile().toStdString());
    changed_by_click();
}

}  // namespace window
