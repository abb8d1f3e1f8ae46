// The home page's Worlds tab and a world's data-pack panel.
#include "window/home/home_worlds_view.hpp"

#include <utility>

#include <QUrl>

#include "home/cards.hpp"
#include "home/hero.hpp"
#include "home/home.hpp"
#include "home/console.hpp"
#include "home/crash.hpp"
#include "home/overview.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/home/home_lists.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "new_instance/new_instance.hpp"
#include "json/value.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "window/home/home_view.hpp"
#include "window/home/picked_files.hpp"
#include "window/shell/selected_instance.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The file pickers' answers, shared with the other tab that picks files.
using picked_files::local_files;

// The button's kind goes to QML as a number: 1 for Secondary, 2 for any other kind.
PageButton page_button(const page_kit::Button& button) {
    PageButton out;
    out.id = q(button.id);
    out.label = q(button.label);
    out.kind = button.kind == page_kit::ButtonKind::Secondary ? 1 : 2;
    out.dimmed = button.dimmed;
    return out;
}

// QML takes the buttons as a list of QVariants, so each PageButton is wrapped on its own, in the
// order given.
QVariantList buttons_list(const std::vector<page_kit::Button>& buttons) {
    QVariantList out;
    for (const auto& button : buttons) out.append(QVariant::fromValue(page_button(button)));
    return out;
}

// Flattens the panel's optionals for QML: an absent notice, empty text or caption becomes an empty
// string, and notice_failed can be true only when there is a notice. The header's and the cards'
// buttons go through the same conversion, so a click of either can come back to datapacksClick by
// its id.
DatapacksPanel datapacks_panel(const datapacks_page::View& view) {
    DatapacksPanel panel;
    panel.title = q(std::string(i18n::translate("Data packs")));
    panel.header = buttons_list(view.header);
    panel.notice = view.notice ? q(view.notice->text) : QString();
    panel.notice_failed = view.notice && view.notice->failed;
    panel.empty_text = view.empty_text ? q(*view.empty_text) : QString();
    for (const auto& card : view.cards) {
        DatapackCard out;
        out.name = q(card.name);
        out.description = q(card.description);
        out.caption = card.caption ? q(*card.caption) : QString();
        out.buttons = buttons_list(card.buttons);
        panel.cards.append(QVariant::fromValue(std::move(out)));
    }
    return panel;
}

// A world as the program listed it.
worlds::WorldRow world_of(shell_messages::WorldRow row) {
    worlds::WorldRow world;
    world.folder = std::move(row.folder);
    world.path = std::move(row.path);
    world.name = std::move(row.name);
    world.version = std::move(row.version);
    if (row.icon) world.icon = std::filesystem::path(std::move(*row.icon));
    world.mode = std::move(row.mode);
    // The program sends whole seconds since the system clock's epoch. A last_played of 60 becomes
    // the moment one minute after it, and 0 the epoch itself.
    world.last_played = std::chrono::system_clock::time_point(std::chrono::seconds(row.last_played));
    world.size = row.size;
    return world;
}

}  // namespace

// The signals are listed in the order compute() has its values: worlds, open menu, page. A new
// value needs its case there and its signal at the matching place here. datapack_calls() only
// builds closures over this and reads no member, so it can run while the members are still being
// set up.
HomeWorldsView::HomeWorldsView(HomeView& page, QObject* parent)
    : QObject(parent),
      values_(*this, &HomeWorldsView::compute,
              {&HomeWorldsView::worldsChanged, &HomeWorldsView::worldMenuOpenChanged, &HomeWorldsView::worldsPageChanged}),
      datapacks_(datapack_calls()),
      page_(page) {}

QVariant HomeWorldsView::compute(Value value) const {
    switch (value) {
        case Value::Worlds: return QVariant::fromValue(worlds());
        case Value::WorldMenuOpen: return world_menu_open();
        case Value::WorldsPage: return QVariant::fromValue(worlds_page());
        // Count marks the end of the enum and is no value of its own; it falls through to an
        // invalid QVariant.
        case Value::Count: break;
    }
    return {};
}

void HomeWorldsView::relist_datapacks_after_installs(launcher_view::Launcher& live) {
    // A data pack the Mods page put into a world shows in its open panel.
    if (std::exchange(datapacks_installs_seen_, live.shell.browser.installs_ended) != live.shell.browser.installs_ended)
        datapacks_.relist();
}

void HomeWorldsView::show_change() const {
    if (auto live = launcher_.lock()) live->redraw();
}

// Tells the caller whether a menu was open. The armed deletion is kept by the worlds page and not
// by the menu, so it is dropped here too; otherwise the menu opened again on that world would
// delete at its first click. No redraw is asked for here.
bool HomeWorldsView::close_menu() {
    if (!world_menu_) return false;
    world_menu_.reset();
    if (auto live = launcher_.lock()) live->shell.home_lists.worlds.disarm();
    return true;
}

// The worlds page's state asks for a listing once per instance, and again after
// a world job or a game ended; it runs in the background, and the rows listed
// last show meanwhile, an instance's first ones once they come.
void HomeWorldsView::ask_worlds(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    auto& lists = live.shell.home_lists;
    auto& page = lists.worlds;
    // A finished listing is taken in before the page is asked whether it wants another, so that
    // the question is answered with the new rows in place. The answer is moved out and its slot
    // cleared first, so it is applied once, and one for an instance no longer selected is dropped.
    if (lists.worlds_listed) {
        auto listed = std::move(*lists.worlds_listed);
        lists.worlds_listed.reset();
        if (listed.instance == instance.id) {
            std::vector<worlds::WorldRow> rows;
            for (auto& row : listed.worlds) rows.push_back(world_of(std::move(row)));
            page.apply_worlds_list(instance.folder, std::move(rows));
        }
    }
    // False when the page wants no listing now, which is the usual case on repeated calls.
    if (!page.load_worlds_async(instance.folder)) return;
    if (launcher_view::list_worlds(lists, live.shell_hooks.start_job, instance.id)) return;
    // A window that cannot start the job lists them here.
    std::vector<worlds::WorldRow> rows;
    // This call answers before it returns, unlike the job above. Without a call to make, or when
    // it fails, rows stays empty and is applied all the same, so the page has an answer for this
    // instance.
    if (live.shell_hooks.call)
        if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::HomeWorlds{instance.id}))
            for (auto& row : answer->worlds) rows.push_back(world_of(std::move(row)));
    page.apply_worlds_list(instance.folder, std::move(rows));
}

// Builds the tab from the rows the page holds, without asking the program. With no launcher, no
// instance or another tab shown it returns a default WorldsTab, for which shown is not set here.
WorldsTab HomeWorldsView::worlds() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || live->shell.home_tab != launcher_view::HomeTab::Worlds) return {};
    const auto& page = live->shell.home_lists.worlds;
    // Not listed for this instance yet: nothing to show.
    if (page.worlds_for() != instance->folder || (!page.loaded() && page.worlds().empty())) return {};
    // One reading of the clock serves all rows, so their "last played" texts are measured from the
    // same moment.
    const auto wall = std::chrono::system_clock::now();
    WorldsTab tab;
    bool menu_packs_open = false;
    for (const auto& row : page.worlds()) {
        const auto& folder = row.folder;
        const auto& icon = row.icon;
        // Becomes true at the first row with an icon and stays so for the whole tab.
        tab.icons = tab.icons || icon.has_value();
        // The panel of this instance's world, compared as paths.
        const auto packs = datapacks_instance_ == instance->id ? datapacks_.view(row) : std::nullopt;
        // The tab has one set of menu entries for all rows, so the wording of the data packs entry
        // must follow the world whose menu is open, not the last row looked at.
        if (world_menu_ == folder) menu_packs_open = packs.has_value();
        const time_labels::Moment last =
            std::chrono::time_point_cast<std::chrono::seconds>(row.last_played);
        WorldRow shown;
        shown.id = q("world-" + folder);
        shown.folder = q(folder);
        // A world without a name shows under its folder's name; the folder, not the title,
        // identifies the row in clicks.
        shown.title = q(row.name.empty() ? folder : row.name);
        shown.detail = q(home::world_detail(row.mode.empty() ? "Survival" : row.mode, row.version, last, wall));
        shown.size = q(home::world_size_label(row.size));
        if (icon) shown.icon = QUrl::fromLocalFile(q(icon->string()));
        shown.busy = page.busy() == folder;
        shown.menu_open = world_menu_ == folder;
        // Both conditions count: the worlds page can arm a deletion through its own buttons, and
        // that must not show as armed in a row whose menu is closed.
        shown.armed = world_menu_ == folder && page.armed() == folder;
        if (packs) shown.datapacks = datapacks_panel(*packs);
        tab.rows.append(QVariant::fromValue(std::move(shown)));
    }
    // A Java Edition instance opens no world from here; nor does a game that
    // runs or starts, a build not prepared or being prepared, nor any row
    // while a world's action runs.
    tab.clickable = !instance->java && page_.can_start(*live, *instance) && !page.busy();
    const auto& notice = page.notice();
    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    tab.shown = true;
    tab.empty_text = t("No worlds yet. Make one in the game and it shows up here.");
    tab.folder_link = t("Open folder");
    tab.play_label = t("Play");
    tab.working_label = t("Working\u2026");
    tab.notice = notice ? q(notice->message) : QString();
    tab.notice_failed = notice && notice->failed;
    // The link to the backups is offered only after an action that succeeded and left an archive;
    // openBackups finds the folder from that same notice.
    tab.backups = notice && !notice->failed && notice->backup.has_value();
    tab.backups_label = t("Open backups");
    const auto entry = [](const char* id, const char* icon, QString label) {
        return QVariant::fromValue(WorldMenuEntry{id, icon, std::move(label)});
    };
    // The ids are the ones worldMenuItem compares against, so both must change together. Delete is
    // not among these entries because its label changes once it is armed; its two texts follow
    // separately.
    tab.menu = {entry("world-menu-backup", "download-04", t("Back up")), entry("world-menu-copy", "copy-01", t("Copy")),
                entry("world-menu-packs", "package-01", menu_packs_open ? t("Hide data packs") : t("Data packs")),
                entry("world-menu-folder", "folder-01", t("Open folder"))};
    tab.delete_label = t("Delete\u2026");
    tab.armed_label = t("Click again to delete");
    return tab;
}

// The same worlds as worlds(), laid out as cards with buttons. Unlike there, rows listed for this
// instance are not required: an empty list still gives a page, with the view's empty text.
WorldsPage HomeWorldsView::worlds_page() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || live->shell.home_tab != launcher_view::HomeTab::Worlds) return {};
    const auto& page = live->shell.home_lists.worlds;
    // The empty state shows while the instance's first listing runs.
    if (page.worlds_for() != instance->folder) return {};
    const bool packs_here = datapacks_instance_ == instance->id;
    const auto view = page.view({.can_play = !instance->java && page_.can_start(*live, *instance),
                                 .packs_open = [&](const worlds::WorldRow& row) {
                                     // The open panel counts only when it was opened in this
                                     // instance; then its world is told by its path.
                                     return packs_here && datapacks_.world() == row.path;
                                 }});
    // The page's own buttons (the back-ups' and the folder's) are primary, whatever their kind.
    const auto page_wide = [](const std::optional<page_kit::Button>& button) {
        PageButton out;
        if (!button) return out;
        out.id = q(button->id);
        out.label = q(button->label);
        out.kind = 2;
        return out;
    };
    WorldsPage shown;
    const auto& rows = page.worlds();
    // Cards and rows are matched by position: card i must stand for rows[i], both for its data
    // packs and for the index that a click brings back.
    for (std::size_t i = 0; i < view.cards.size(); ++i) {
        const auto& card = view.cards[i];
        WorldCard out;
        out.index = static_cast<int>(i);
        out.folder = q(card.folder);
        out.name = q(card.name);
        out.details = q(card.details);
        if (card.icon) out.icon = QUrl::fromLocalFile(q(card.icon->string()));
        out.caption = card.caption ? q(*card.caption) : QString();
        out.buttons = buttons_list(card.buttons);
        if (const auto packs = packs_here ? datapacks_.view(rows[i]) : std::nullopt) out.datapacks = datapacks_panel(*packs);
        shown.cards.append(QVariant::fromValue(std::move(out)));
    }
    shown.shown = true;
    shown.notice = view.notice ? q(view.notice->message) : QString();
    shown.notice_failed = view.notice && view.notice->failed;
    shown.backups = page_wide(view.backups);
    shown.empty_text = view.empty_text ? q(*view.empty_text) : QString();
    shown.folder = page_wide(view.folder);
    return shown;
}

// The two page-wide buttons are told by their full ids; any other id is read as a row's action
// with the row's index.
void HomeWorldsView::worldsPageClick(const QString& id) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return;
    if (id == QStringLiteral("world-backups")) return openBackups();
    if (id == QStringLiteral("worlds-folder")) return openSavesFolder();
    const auto click = worlds_page::row_click(id.toStdString());
    auto& page = live->shell.home_lists.worlds;
    // The index comes from the page as it was last drawn, and the list may have become shorter
    // since. With three worlds, indexes 0 to 2 pass and 3 is ignored, as is an id that names no
    // row's action.
    if (!click || click->index >= page.worlds().size()) return;
    // A copy: a job's start or a listing may replace the rows.
    const auto row = page.worlds()[click->index];
    const auto run = [&](worlds_page::WorldAction action) {
        launcher_view::run_world_action(live->shell.home_lists, live->shell_hooks.start_job, instance->id, row, action);
    };
    using worlds_page::Click;
    switch (click->click) {
        // Leaves without show_change because play_world asks for the redraw itself when it tries a
        // start.
        case Click::Play: return play_world(row.folder, true);
        case Click::BackUp: run(worlds_page::WorldAction::BackUp); break;
        case Click::Copy: run(worlds_page::WorldAction::Copy); break;
        case Click::Trash: run(worlds_page::WorldAction::Trash); break;
        // Deleting here takes two different buttons: Delete only arms the row, Trash then carries
        // it out, and Keep takes the arming back.
        case Click::Delete: page.arm(row.folder); break;
        case Click::Keep: page.disarm(); break;
        case Click::Packs:
            // A panel left over from another instance is closed before the instance is replaced.
            // The new id must be in place before the toggle, since the panel's requests name their
            // instance from datapacks_instance_.
            if (datapacks_instance_ != instance->id) datapacks_.close();
            datapacks_instance_ = instance->id;
            datapacks_.toggle_world_datapacks(row);
            break;
        case Click::Folder:
            // The folder as the program listed it, never one made from the name.
            if (page_.open_folder && !row.path.empty()) page_.open_folder(row.path);
            break;
    }
    show_change();
}

// Opens the world's menu, or closes it when it is this world's already; opening another world's
// replaces it, so at most one is open. The press that dismissed a menu at this point is followed
// by its click, which would open the menu again without the check.
void HomeWorldsView::toggleWorldMenu(const QString& folder, int x, int y) {
    auto live = launcher_.lock();
    if (!live || HomeView::dismissed_here(*live, x, y)) return;
    const auto world = folder.toStdString();
    // Any deletion armed earlier is dropped, so a menu opens unarmed whichever world it belongs
    // to.
    live->shell.home_lists.worlds.disarm();
    if (world_menu_ == world) world_menu_.reset();
    else world_menu_ = world;
    show_change();
}

void HomeWorldsView::worldMenuItem(const QString& folder, const QString& id) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const auto world = folder.toStdString();
    // A click counts only for the world whose menu is open, so one arriving after the menu closed
    // or moved to another world does nothing.
    if (!instance || world_menu_ != world) return;
    auto& page = live->shell.home_lists.worlds;
    if (id == QStringLiteral("world-menu-delete") && page.armed() != world) {
        // The first click arms it; the menu stays open.
        page.arm(world);
        show_change();
        return;
    }
    world_menu_.reset();
    // Null when a listing has dropped the world since the menu opened. The actions below then do
    // nothing, but the menu still closes and the deletion is disarmed.
    const auto* row = world_row(world);
    const auto run = [&](worlds_page::WorldAction action) {
        if (row) launcher_view::run_world_action(live->shell.home_lists, live->shell_hooks.start_job, instance->id, *row, action);
    };
    if (id == QStringLiteral("world-menu-backup")) run(worlds_page::WorldAction::BackUp);
    else if (id == QStringLiteral("world-menu-copy")) run(worlds_page::WorldAction::Copy);
    else if (id == QStringLiteral("world-menu-delete")) run(worlds_page::WorldAction::Trash);
    else if (row && id == QStringLiteral("world-menu-folder") && page_.open_folder) {
        // The folder as the program listed it, never one made from the name.
        if (!row->path.empty()) page_.open_folder(std::filesystem::path(row->path));
    } else if (row && id == QStringLiteral("world-menu-packs")) {
        if (datapacks_instance_ != instance->id) datapacks_.close();
        datapacks_instance_ = instance->id;
        datapacks_.toggle_world_datapacks(*row);
    }
    page.disarm();
    show_change();
}

// The pointer leads into the page's own list and is good only until the rows are replaced;
// worldsPageClick takes a copy for that reason. Null when no listed world has this folder.
const worlds::WorldRow* HomeWorldsView::world_row(const std::string& folder) const {
    auto live = launcher_.lock();
    if (!live) return nullptr;
    for (const auto& row : live->shell.home_lists.worlds.worlds())
        if (row.folder == folder) return &row;
    return nullptr;
}

namespace {

datapacks::DatapackRow datapack_of(const shell_messages::DatapackRow& row) {
    return {row.name, row.path, row.description, row.enabled};
}

}  // namespace

template <class Request>
base::Result<typename Request::Reply> HomeWorldsView::datapack_call(Request request, const std::filesystem::path& world) const {
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return base::fail("the window is closing");
    request.instance = datapacks_instance_;
    // Only the last part of the path is sent: for "saves/Island" that is "Island".
    request.world = world.filename().string();
    return shell_messages::call(live->shell_hooks.call, request);
}

// The panel's world is named to the program by its folder in the instance
// the panel was opened in; the program finds it among that instance's worlds.
datapacks_page::Operations HomeWorldsView::datapack_calls() {
    return {
        .list =
            [this](const std::filesystem::path& world) {
                std::vector<datapacks::DatapackRow> packs;
                // A world whose packs cannot be listed shows none.
                if (auto answer = datapack_call(shell_messages::WorldDatapacks{}, world))
                    for (const auto& row : answer->packs) packs.push_back(datapack_of(row));
                return packs;
            },
        .add = [this](const std::filesystem::path& world,
                      const std::filesystem::path& file) -> base::Result<datapacks::DatapackRow> {
            // The empty instance and world are filled in by datapack_call. The reply describes the
            // added pack in the same form as a listed one, so it converts the same way.
            TORVANE_TRY_ASSIGN(const auto added,
                               datapack_call(shell_messages::AddDatapack{.instance = {}, .world = {}, .file = file.string()}, world));
            return datapack_of(added);
        },
        .trash = [this](const std::filesystem::path& world, const datapacks::DatapackRow& pack) -> base::Result<void> {
            TORVANE_TRY(datapack_call(shell_messages::TrashDatapack{.instance = {}, .world = {}, .name = pack.name}, world));
            return {};
        }};
}

// The panel only queues what needs the window, a folder to open or files to pick, and this carries
// it out after a click.
void HomeWorldsView::run_datapack_intents() {
    for (const auto& intent : datapacks_.take_intents()) {
        if (intent.kind == datapacks_page::Intent::Kind::OpenFolderCreating) {
            if (page_.open_folder) page_.open_folder(intent.path);
            continue;
        }
        // Kept because the picker answers later, through datapackFilesChosen, which is told the
        // files but not the world. It must be set before either way of answering below.
        datapacks_picking_ = intent.path;
        if (const auto answered = test_env::file_dialog_answer(test_env::Picks::Many)) {
            datapackFilesChosen(*answered);
            continue;
        }
        emit datapackFilesWanted();
    }
}

void HomeWorldsView::datapacksClick(const QString& id) {
    // The click comes first, since it is what may queue the intents; the redraw comes last, to
    // show what both changed.
    datapacks_.click(id.toStdString());
    run_datapack_intents();
    show_change();
}

void HomeWorldsView::datapackFilesChosen(const QList<QUrl>& files) {
    // Cleared whatever the answer, so that a cancelled pick leaves no world behind for a later
    // call to add files to.
    const auto world = std::exchange(datapacks_picking_, std::nullopt);
    const auto paths = local_files(files);
    // A cancelled picker leaves the panel as it was.
    if (!world || paths.empty()) return;
    datapacks_.add_world_datapacks(*world, paths);
    show_change();
}

// Files dropped on a world go to that world without a picker. The instance is set before adding
// for the same reason as when the panel is toggled, and a drop without usable files changes
// nothing.
void HomeWorldsView::dropDatapacks(const QString& folder, const QList<QUrl>& files) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    const auto* row = world_row(folder.toStdString());
    const auto paths = local_files(files);
    if (!instance || !row || paths.empty()) return;
    if (datapacks_instance_ != instance->id) datapacks_.close();
    datapacks_instance_ = instance->id;
    datapacks_.add_world_datapacks(row->path, paths);
    show_change();
}

void HomeWorldsView::openBackups() {
    auto live = launcher_.lock();
    if (!live || !page_.open_folder) return;
    const auto& notice = live->shell.home_lists.worlds.notice();
    if (!notice || !notice->backup) return;
    const std::filesystem::path archive(*notice->backup);
    // The folder holding the archive is opened, not the archive: "backups/Island.zip" opens
    // "backups". A bare file name has no parent and is passed on as it is.
    page_.open_folder(archive.has_parent_path() ? archive.parent_path() : archive);
}

// From the Worlds tab a world does not start while another world's action runs, which matches the
// rows not being clickable then.
void HomeWorldsView::playWorld(const QString& folder) { play_world(folder.toStdString(), false); }

void HomeWorldsView::play_world(const std::string& folder, bool while_busy) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    // Checked again at the click, because the game or the build's readiness may have changed since
    // the row was drawn. while_busy lifts only the check for a running world action; the others
    // hold for both callers.
    if (!instance || instance->java || !page_.can_start(*live, *instance) ||
        (!while_busy && live->shell.home_lists.worlds.busy()))
        return;
    // Set before the start, which is to read it: the pair is the game's option and the world's
    // folder as its value.
    live->shell.game.join = std::pair(std::string("--world"), folder);
    live->shell.version_picker_open = false;
    launcher_view::play(live->shell, live->shell_hooks, {instance->id, false});
    // A start that did not begin keeps no world for the next Play.
    if (!live->shell.game.starting) live->shell.game.join.reset();
    live->redraw();
}

void HomeWorldsView::openSavesFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    // The worlds' folder is built from the instance's, so this works with no world listed;
    // open_folder makes it first when it is not there.
    if (instance && page_.open_folder) page_.open_folder(instance->folder / "saves");
}

}  // namespace window
