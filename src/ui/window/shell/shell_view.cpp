/*
 * Turns the Launcher's state into the values, rows and signals the window binds to, and turns
 * clicks, keys and drops into changes of that state. The Launcher is held weakly, so code that
 * needs it locks it first and gives an empty value or does nothing once it is gone. Actions change
 * the state and then emit changed, which makes publish compute the values again and signal those
 * that moved, or ask the Launcher for a redraw, or both. Calls made through start_ work only after
 * attach_program has set it.
 */
#include "window/shell/shell_view.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <QByteArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include "build_info/build_info.hpp"
#include "launcher_view/mods/modpacks.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "launcher_view/settings/accounts.hpp"
#include "i18n/i18n.hpp"
#include "page_handlers/page_handlers.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/instance_calls.hpp"
#include "shell_messages/startup_calls.hpp"
#include "window/home/picked_files.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/start/pointer_state.hpp"
#include "window/start/program.hpp"
#include "window/boundary/window.hpp"

namespace window {
namespace {

// The length goes along with the pointer, since a string_view need not end in a null byte.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString translated(const QString& source) {
    // A named local, so the bytes the view points at live until q has copied the result into a
    // QString.
    const QByteArray utf8 = source.toUtf8();
    return q(i18n::translate(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

// The entry's name is the instance's id and its title the name people read; pickEntry and the icon
// lookup match on the id. Kind is 2 for a port and 3 for a pack, and for the rest 1 with Java
// details or 0 without.
launcher_view::SideEntry side_entry(const instances::ListedInstance& listed) {
    launcher_view::SideEntry entry;
    entry.name = listed.id;
    entry.title = listed.name;
    switch (listed.kind) {
    case instances::InstanceKind::Port: entry.kind = 2; break;
    case instances::InstanceKind::Pack: entry.kind = 3; break;
    default: entry.kind = listed.java ? 1 : 0;
    }
    entry.pinned = listed.version;
    if (listed.java) {
        entry.java_version = listed.java->minecraft;
        // An instance with Java details but no loader leaves both loader fields at their defaults.
        if (listed.java->loader) {
            entry.loader = static_cast<std::uint8_t>(listed.java->loader->kind);
            entry.loader_version = listed.java->loader->version;
        }
    }
    return entry;
}

}  // namespace

ShellView::ShellView(std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent)
    : QObject(parent),
      side_rows_(new qt_kit::ShownRows(this)),
      side_server_rows_(new qt_kit::ShownRows(this)),
      launcher_(std::move(launcher)) {
    // On the view's own thread this is a direct call, so when an action's emit returns, the values
    // and both row models are already up to date and the signals have gone out.
    connect(this, &ShellView::changed, this, &ShellView::publish);
}

// Fills the model on each read as well as in publish, so a first reader finds rows even if changed
// has never been emitted.
QObject* ShellView::side_server_rows() const {
    side_server_rows_->show(shown_side_servers());
    return side_server_rows_;
}

QObject* ShellView::side_rows() const {
    show_side_rows();
    return side_rows_;
}

// Flattens the sections into one list in which the first row of a section carries its heading.
// Sections A with rows r1 and r2, then B with r3, become r1 (heading A, first), r2 (empty heading,
// not first) and r3 (heading B, first). A section without a group still marks its first row, with
// an empty heading.
void ShellView::show_side_rows() const {
    QVariantList rows;
    for (const auto& section : shown(Value::SideSections).toList()) {
        const auto map = section.toMap();
        const auto group = map.value(QStringLiteral("group")).toString();
        bool first = true;
        for (const auto& row : map.value(QStringLiteral("rows")).toList()) {
            auto entry = row.toMap();
            entry.insert(QStringLiteral("heading"), first ? group : QString());
            // exchange hands out the old flag and clears it in one step, so this line has to
            // follow the heading's, which still needs to see the flag set.
            entry.insert(QStringLiteral("first"), std::exchange(first, false));
            rows.append(entry);
        }
    }
    side_rows_->show(rows);
}

// Maps a value's number to the getter that works it out from the live state, without using the
// store. A new value needs a case here and a signal at the matching place in publish's table;
// without a case it would come out as an empty QVariant.
QVariant ShellView::compute(Value value) const {
    switch (value) {
        case Value::Page: return page();
        case Value::PageGeneration: return page_generation();
        case Value::NavPages: return nav_pages();
        case Value::Notice: return notice();
        case Value::SideSections: return side_sections();
        case Value::SideServers: return side_servers();
        case Value::PlayingName: return playing_name();
        case Value::PlayingKind: return playing_kind();
        case Value::Heads: return heads();
        case Value::PlayingHead: return playing_head();
        case Value::PlayingAccount: return playing_account();
        case Value::SignInShown: return sign_in_shown();
        case Value::SignInLabel: return sign_in_label();
        case Value::AccountMenuOpen: return account_menu_open();
        case Value::AccountChoices: return account_choices();
        case Value::SaveError: return save_error();
        case Value::SaveErrorText: return save_error_text();
        case Value::UpdateCard: return update_card();
        case Value::PartnerCard: return partner_card();
        case Value::ImportNotice: return import_notice();
        case Value::PaletteOpen: return palette_open();
        case Value::BuildLogShown: return build_log_shown();
        case Value::Count: break;
    }
    return {};
}

// Reads one value through the same store that publish fills, handing it the way to compute an
// entry. Only the side sections ask for the lists first, because their rows are built from the
// listed instances.
const QVariant& ShellView::shown(Value value) const {
    return shown_.read(static_cast<std::size_t>(value), [this](std::size_t i) {
        if (static_cast<Value>(i) == Value::SideSections) load_lists();
        return compute(static_cast<Value>(i));
    });
}

// Once a draw, before the side list is computed: a no-op while the lists are fresh.
void ShellView::load_lists() const {
    if (auto live = launcher_.lock()) live->reload_lists();
}

void ShellView::publish() {
    // Has to come before the computing below: the side sections and the partner card's counts both
    // read the instances.
    load_lists();
    using Told = void (ShellView::*)();
    // Entry i is the signal of the value numbered i, so the table must keep the order of Value. A
    // swapped pair would announce the wrong property, and a missing last entry would leave a null
    // member pointer to be called below.
    static constexpr std::array<Told, value_count> told = {
        &ShellView::pageChanged,
        &ShellView::pageGenerationChanged,
        &ShellView::navPagesChanged,
        &ShellView::noticeChanged,
        &ShellView::sideSectionsChanged,
        &ShellView::sideServersChanged,
        &ShellView::playingNameChanged,
        &ShellView::playingKindChanged,
        &ShellView::headsChanged,
        &ShellView::playingHeadChanged,
        &ShellView::playingAccountChanged,
        &ShellView::signInShownChanged,
        &ShellView::signInLabelChanged,
        &ShellView::accountMenuOpenChanged,
        &ShellView::accountChoicesChanged,
        &ShellView::saveErrorChanged,
        &ShellView::saveErrorTextChanged,
        &ShellView::updateCardChanged,
        &ShellView::partnerCardChanged,
        &ShellView::importNoticeChanged,
        &ShellView::paletteOpenChanged,
        &ShellView::buildLogShownChanged};
    // All computed before any is told: a binding a signal re-runs reads only new values.
    const auto moved = shown_.take(
        shown_.all([this](std::size_t i) { return compute(static_cast<Value>(i)); }));
    // The row models get their rows before any signal goes out, so a handler that reads a model
    // finds it in step with the values. They are touched only when their own value moved, which
    // spares the views needless work.
    if (moved[static_cast<std::size_t>(Value::SideSections)]) show_side_rows();
    if (moved[static_cast<std::size_t>(Value::SideServers)]) side_server_rows_->show(shown_side_servers());
    for (std::size_t i = 0; i < value_count; ++i)
        if (moved[i]) emit(this->*told[i])();
}

QString ShellView::page() const {
    auto live = launcher_.lock();
    // Without a Launcher the window shows Home, so the name is never empty for that reason.
    const auto name = launcher_view::page_name(live ? live->shell.page : launcher_view::Page::Home);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

int ShellView::page_generation() const {
    auto live = launcher_.lock();
    return live ? static_cast<int>(live->shell.page_generation) : 0;
}

QString ShellView::notice() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // An error goes before the backup notice when both are set; the backup's text appears once the
    // error is cleared.
    const auto& shown = live->shell.relocation_error ? live->shell.relocation_error : live->shell.relocation_backup;
    return shown ? QString::fromStdString(*shown) : QString();
}

QStringList ShellView::nav_pages() const {
    auto live = launcher_.lock();
    QStringList names;
    // A Launcher that is gone counts as one that does not offer cosmetics.
    for (auto page : launcher_view::shown_nav_pages(live && launcher_view::cosmetics_offered(live->shell))) {
        // Settings has its own button at the bar's end, never a tab.
        if (page == launcher_view::Page::Settings) continue;
        const auto name = launcher_view::page_name(page);
        names.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    return names;
}

QJSValue ShellView::translator() {
    // Looked up once and kept, as the same function serves later reads. The engine is the one this
    // object belongs to, or else the parent if that is an engine itself; with neither, the result
    // stays undefined and the next read tries again.
    if (translator_.isUndefined())
        if (auto* engine = qjsEngine(this) ? qjsEngine(this) : qobject_cast<QJSEngine*>(parent()))
            translator_ = engine->toScriptValue(static_cast<QObject*>(this)).property(QStringLiteral("translatedText"));
    return translator_;
}

QString ShellView::translatedText(const QString& source) const { return translated(source); }

void ShellView::switchPage(const QString& name) {
    auto live = launcher_.lock();
    if (!live) return;
    // Only names from the navigation pages are accepted; an unknown name changes nothing and emits
    // nothing.
    for (auto page : launcher_view::nav_pages)
        if (QString::fromUtf8(launcher_view::page_name(page).data()) == name) {
            live->switch_page(page);
            emit changed();
            return;
        }
}

// Keeps the order of the page's instances, one entry for each, since side_sections uses the same
// index for an entry and for its group. It is empty without a Launcher or a back end.
std::vector<launcher_view::SideEntry> ShellView::side_entries() const {
    std::vector<launcher_view::SideEntry> entries;
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return entries;
    for (const auto& listed : live->page().instances) entries.push_back(side_entry(listed));
    return entries;
}

// Builds the side list as sections of finished rows: texts, tones, tile and icon are settled here,
// so the list only has to draw them. The flat and the glass palettes differ in icon size, icon
// form, labels and the ready dot.
QVariantList ShellView::side_sections() const {
    QVariantList sections;
    auto live = launcher_.lock();
    if (!live) return sections;
    const auto entries = side_entries();
    // One group for each instance, in list order. The sections come back holding indexes into this
    // list, which are used below to pick from entries.
    std::vector<std::optional<std::string>> groups;
    for (const auto& listed : live->page().instances) groups.push_back(listed.group);
    const auto current = launcher_view::current_entry(entries, live->settings.instance);
    const bool flat = !live->palette.glass;
    launcher_view::SideFacts facts;
    facts.installed_versions = live->shell.installed_versions;
    facts.selected = live->settings.selected;
    facts.latest_release = live->shell.latest_release;
    facts.running = live->shell.game.running.has_value();
    facts.starting = live->shell.game.starting.has_value();
    // Goes through prepared, which remembers its answers, so that working out a label for each row
    // at each draw does not send a call to the program each time.
    facts.resources_complete = [this, &live](std::string_view tag) { return prepared(*live, std::string(tag)); };
    // A tag never recorded and a tag recorded without a build both give nothing. The records are
    // written by prepared as it asks about tags that start with native-.
    facts.native_build = [this](std::string_view tag) -> std::optional<std::string> {
        const auto found = native_builds_.find(tag);
        return found != native_builds_.end() ? found->second : std::nullopt;
    };
    // A port's row shows its summary from the modpacks' lists.
    facts.port_summary = [&live](std::string_view port) -> std::optional<std::string> {
        // The first port of that name wins, and nothing is returned for a port the lists do not
        // hold.
        for (const auto& listed : live->shell.packs.ports)
            if (listed.name == port) return listed.summary;
        return std::nullopt;
    };
    // The instance's icon, 38 px in the glass list and 36 in the flat one;
    // an empty look keeps the letter tile of the same size. The flat list
    // draws the instances page's icon as it is; the glass one draws a texture
    // over the whole box in rounded corners, and a colour icon as its own
    // letter tile, on the accent when the colour does not read.
    const int icon_size = flat ? 36 : 38;
    struct Icon {
        QVariantMap look;
        std::optional<std::string> colour;
    };
    // Finds the instance by id and gives either a look to draw or a colour for the letter tile.
    // Without an icon store, or for an id not listed, both stay empty and the plain letter tile
    // shows.
    const auto icon_of = [&](const std::string& name) -> Icon {
        if (!icons_) return {};
        for (const auto& listed : live->page().instances) {
            if (listed.id != name) continue;
            const auto form = flat ? TextureForm::Framed : TextureForm::Cornered;
            Icon icon{instance_look(*icons_, listed, live->page().ports, icon_size, live->scale_factor, form),
                      std::nullopt};
            // Only in the glass list, and only when the look really holds a colour, is the look
            // dropped and the colour's text passed on. tile_colour then reads that text, and one
            // it cannot read leaves the tile on the accent.
            if (!flat && listed.icon && listed.icon->kind == instances::InstanceIcon::Kind::Colour &&
                icon.look.contains(QStringLiteral("colour")))
                icon = {{}, listed.icon->text};
            return icon;
        }
        return {};
    };
    for (const auto& section : launcher_view::side_sections(groups)) {
        QVariantList rows;
        for (auto index : section.entries) {
            const auto& entry = entries[index];
            // Set again for each row, before state_label and entry_selected read it; the other
            // facts hold for the whole list.
            facts.current = current == index;
            const auto label = launcher_view::state_label(entry, facts, flat);
            const auto icon = icon_of(entry.name);
            const auto tile_colour = icon.colour ? launcher_view::tile_colour(*icon.colour) : std::nullopt;
            // The letter comes from the title, not the id, and the tile has the icon's size, so
            // rows with and without an icon line up.
            const auto tile = launcher_view::letter_tile(entry.title, std::nullopt, 0, icon_size);
            // The flat row's dot: ready or not for a game instance, none for the other kinds.
            const auto dot = flat ? launcher_view::flat_ready_dot(entry, facts) : std::nullopt;
            // The dot is 1 for ready, 0 for not ready and -1 for no dot, which is what each glass
            // row gets. The tile colour is a number written as six hex digits padded with zeros,
            // so 255 becomes #0000ff.
            rows.append(QVariantMap{{"name", q(entry.name)},
                                    {"element", QStringLiteral("side-instance-") + q(entry.name)},
                                    {"title", q(entry.title)},
                                    {"status", q(label.text)},
                                    {"tone", label.tone},
                                    {"dot", dot ? (*dot ? 1 : 0) : -1},
                                    {"selected", launcher_view::entry_selected(entry, facts.current, live->shell, flat)},
                                    {"letter", q(tile.letter)},
                                    {"tileRadius", tile.radius},
                                    {"tileFont", tile.font_size},
                                    {"tileSize", icon_size},
                                    {"tileFamily", q(tile.family)},
                                    // Empty: the accent.
                                    {"tileColour", tile_colour ? QStringLiteral("#%1").arg(*tile_colour, 6, 16, QLatin1Char('0'))
                                                               : QString()},
                                    {"icon", icon.look}});
        }
        // A section without a group gets an empty name, which show_side_rows passes on as an empty
        // heading.
        sections.append(QVariantMap{{"group", section.group ? q(*section.group) : QString()}, {"rows", rows}});
    }
    return sections;
}

// Gives one row for each hosted server, or no rows while the hosted list has not been read. The
// folder identifies a server here: the selection compares it, and pickServer gets it back.
QVariantList ShellView::side_servers() const {
    QVariantList rows;
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.hosted) return rows;
    for (const auto& server : *live->shell.servers.hosted) {
        const auto& folder = server.folder;
        QVariantMap row{{"name", q(server.name)}, {"folder", q(folder)},
                        {"game_mode", server.game_mode ? q(*server.game_mode) : QString()}};
        row[QStringLiteral("selected")] = live->shell.page == launcher_view::Page::Servers &&
                                          live->shell.shown_server == folder;
        // "Running" only while the servers page's last status says so.
        bool running = false;
        // The hosted list knows folders and the statuses are kept by id, so the server list joins
        // the two. Folders are compared as paths, which lets a doubled separator match a single
        // one. No matching folder, or no status for its id, counts as stopped.
        for (const auto& listed : live->shell.servers.server_list)
                if (std::filesystem::path(listed.folder) == std::filesystem::path(folder)) {
                    const auto found = live->shell.servers.statuses.find(listed.id);
                    running = found != live->shell.servers.statuses.end() && found->second.phase == "running";
                    break;
                }
        row[QStringLiteral("status")] = translated(running ? QStringLiteral("Running") : QStringLiteral("Stopped"));
        row[QStringLiteral("tone")] =
            static_cast<int>(running ? launcher_view::StatusTone::Ready : launcher_view::StatusTone::Faint);
        rows.append(row);
    }
    return rows;
}

// An unread list and an empty one give the same empty result, and a server without a game mode
// gets an empty text for it.
std::vector<launcher_view::HostedServer> ShellView::hosted_servers() const {
    std::vector<launcher_view::HostedServer> listed;
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.hosted) return listed;
    for (const auto& server : *live->shell.servers.hosted)
        listed.push_back({server.name, server.folder, server.game_mode.value_or("")});
    return listed;
}

QString ShellView::version_line() const {
    return q(i18n::translate_with("Offline launcher {version}", {{"version", std::string(build_info::version)}}));
}

void ShellView::pickEntry(const QString& name) {
    auto live = launcher_.lock();
    if (!live) return;
    // The entries are copies made for this call, so the chosen one stays valid while the click
    // changes the shell and the settings. An id no longer listed does nothing.
    for (const auto& entry : side_entries())
        if (q(entry.name) == name) {
            launcher_view::side_entry_clicked(live->shell, live->settings, live->shell_hooks, entry);
            // Every page follows the pick at once, Home or Mods already shown among them.
            live->redraw();
            return;
        }
}

// Answers from a store kept for each tag, so a draw can ask freely. With an answer 0.4 s old and
// no preparation ended since, the stored one is returned; at 1 s, or as soon as the count of ended
// preparations differs, the program is asked again.
bool ShellView::prepared(launcher_view::Launcher& live, const std::string& tag) const {
    const auto now = live.shell_hooks.now();
    const auto ended = live.shell.prepare.ended;
    auto& known = prepared_[tag];
    // Asked again once a preparation ended, and at most once a second.
    if (!known.asked || known.ended != ended || now - *known.asked >= std::chrono::seconds(1)) {
        // Stored before the call, with the time of asking: a call that fails, or a missing call
        // hook, then counts as not prepared and is not tried again until the second is over.
        known = {false, ended, now};
        if (live.shell_hooks.call)
            if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::VersionReadiness{tag})) {
                known.prepared = answer->prepared;
                // Only a local native build has a record to keep.
                if (tag.starts_with("native-")) native_builds_.try_emplace(tag, std::move(answer->native_build));
            }
    }
    return known.prepared;
}

void ShellView::addInstance() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.overlays.instance_dialog_open = true;
    emit changed();
}

// The folder is the key side_servers put in the row; the click's effect on the shell is left to
// side_server_clicked.
void ShellView::pickServer(const QString& folder) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::side_server_clicked(live->shell, folder.toStdString());
    emit changed();
}

QVariantMap ShellView::update_card() const {
    auto live = launcher_.lock();
    const auto card = live ? launcher_view::update_card(live->shell, !live->palette.glass) : std::nullopt;
    // With no card the map holds only shown, so a reader has to check that key before the others.
    if (!card) return {{"shown", false}};
    QVariantList buttons;
    for (const auto& button : card->buttons)
        buttons.append(QVariantMap{{"id", QString::fromStdString(button.id)},
                                   {"label", QString::fromStdString(button.label)},
                                   {"filled", button.filled}});
    // A progress of -1 means that the card has no bar, which keeps it apart from a bar standing at
    // 0.
    return {{"shown", true},
            {"title", QString::fromStdString(card->title)},
            {"subtitle", card->subtitle ? QString::fromStdString(*card->subtitle) : QString()},
            {"progress", card->progress ? static_cast<double>(*card->progress) : -1.0},
            {"text", card->text ? QString::fromStdString(*card->text) : QString()},
            {"buttons", buttons}};
}

QVariantMap ShellView::partner_card() const {
    auto live = launcher_.lock();
    if (!live) return {{"shown", false}};
    launcher_view::SideRowCounts counts;
    std::vector<std::optional<std::string>> groups;
    for (const auto& listed : live->page().instances) groups.push_back(listed.group);
    counts.entries = groups.size();
    // Only sections with a group add a heading, so the loose instances count as rows but not as a
    // heading.
    for (const auto& section : launcher_view::side_sections(groups)) counts.group_headings += section.group ? 1 : 0;
    counts.servers = live->shell.servers.hosted ? live->shell.servers.hosted->size() : 0;
    const auto card = launcher_view::partner_side_card(live->settings, live->shell.page, !live->palette.glass, counts);
    if (!card) return {{"shown", false}};
    // compactBelow is an invalid QVariant when the card gives no limit, so that no number has to
    // stand for its absence.
    return {{"shown", true},
            {"compactBelow", card->compact_below ? QVariant(*card->compact_below) : QVariant()},
            {"hide", card->hide},
            {"name", q(page_handlers::PARTNER_NAME)}};
}

bool ShellView::sidePartnerCompact(qreal free_height, qreal tall_height) const {
    return launcher_view::glass_partner_compact(static_cast<float>(free_height), static_cast<float>(tall_height));
}

// The ids are those update_card hands out with its buttons; an unknown one does nothing. Opening
// the install docs needs the program, so before attach_program that button has no effect.
void ShellView::updateAction(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    if (id == QLatin1String("update-launcher")) {
        launcher_view::restart_to_update(live->shell, live->shell_hooks);
    } else if (id == QLatin1String("dismiss-launcher-update")) {
        live->shell.update_notice_dismissed = true;
        live->redraw();
    } else if (id == QLatin1String("download-launcher") && start_) {
        if (auto opened = called_through(*start_, shell_messages::OpenInstallDocs{}); !opened)
            std::fprintf(stderr, "error: %s\n", opened.error().message().c_str());
    }
}

QVariantMap ShellView::import_notice() const {
    auto live = launcher_.lock();
    const auto card = live ? launcher_view::import_notice_card(live->shell) : std::nullopt;
    if (!card) return {{"shown", false}};
    return {{"shown", true},
            {"text", q(card->text)},
            {"detail", card->detail ? q(*card->detail) : QString()},
            {"problem", card->problem}};
}

bool ShellView::palette_open() const {
    auto live = launcher_.lock();
    return live && live->shell.overlays.command_palette_open;
}

bool ShellView::build_log_shown() const {
    auto live = launcher_.lock();
    return live && launcher_view::build_log_button_shown(live->shell);
}

void ShellView::openBuildLog() {
    auto live = launcher_.lock();
    // Checked again at the click, since the state may have changed after the button was last
    // drawn.
    if (!live || !launcher_view::build_log_button_shown(live->shell)) return;
    launcher_view::build_log_button_clicked(live->shell);
    live->redraw();
}

// Runs one key through the palette and then the shell, and returns whether it was used up.
// eventFilter passes that answer to Qt, so true keeps the key from the focused item and false lets
// it travel on.
bool ShellView::windowKey(const QString& key, bool shift, bool ctrl) {
    auto live = launcher_.lock();
    if (!live) return false;
    const auto name = key.toStdString();
    const launcher_view::Keystroke stroke{name, shift, ctrl};
    // Tab's navigation belongs to the kit's focus rings; this flag is theirs to read.
    bool navigation = false;
    // The palette's field is the focused element above every layer: its keys
    // reach it before the window's chain.
    if (launcher_view::palette_field_key(live->shell.overlays, live->palette.glass, stroke)) return false;
    // Both are noted before the key is handled, because handling it may close the dialog or disarm
    // the question; comparing afterwards shows whether the Servers page needs drawing again.
    const bool dialog = live->shell.create_dialog.has_value();
    const bool armed = live->shell.server_page.delete_armed;
    // The palette's shortcut goes first, and the shell sees the key only if the shortcut did not
    // take it, so one press never does both.
    const bool taken = launcher_view::palette_shortcut_key(live->shell.overlays, live->palette.glass, stroke) ||
                       launcher_view::shell_key_down(live->shell, navigation, stroke);
    if (taken) emit changed();
    // The create dialog and the delete question are the Servers page's to draw.
    if ((dialog && !live->shell.create_dialog) || (armed && !live->shell.server_page.delete_armed)) live->redraw();
    return taken;
}

// The filter sees every event delivered to the window itself, before the window handles it, which
// is what lets eventFilter act ahead of the focused item.
void ShellView::watch_keys(QQuickWindow& window) { window.installEventFilter(this); }

// Reports each mouse press with its place in the scene, without consuming it, so the item under
// the pointer still gets its press. Of the keys only Escape, Left, Right and K are offered to
// windowKey; the rest pass through untouched.
bool ShellView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto at = static_cast<QMouseEvent*>(event)->scenePosition();
        emit windowPressed(at.x(), at.y());
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* pressed = static_cast<QKeyEvent*>(event);
    const bool shift = pressed->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = pressed->modifiers().testFlag(Qt::ControlModifier);
    QString name;
    // Qt gives the same key code for k and K, so Shift arrives only through its flag. Each name
    // must be spelled as the launcher's key functions expect it.
    switch (pressed->key()) {
        case Qt::Key_Escape: name = QStringLiteral("escape"); break;
        case Qt::Key_Left: name = QStringLiteral("left"); break;
        case Qt::Key_Right: name = QStringLiteral("right"); break;
        case Qt::Key_K: name = QStringLiteral("k"); break;
        // Tab stays the focus chain's; the kit's rings follow it.
        default: return QObject::eventFilter(watched, event);
    }
    // Returning true here stops the event, so the window does not pass the key to any item.
    return windowKey(name, shift, ctrl);
}

void ShellView::dropFiles(const QList<QUrl>& urls) {
    auto live = launcher_.lock();
    if (!live) return;
    std::vector<std::string> paths;
    // Links to anything but local files are left out. If none remain, the import still runs with
    // an empty list.
    for (const auto& url : urls)
        if (url.isLocalFile()) paths.push_back(picked_files::local_path(url));
    launcher_view::import_dropped_files(live->shell, live->shell_hooks, std::move(paths));
    emit changed();
}

void ShellView::closeImportNotice() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.import_notice.reset();
    emit changed();
}

void ShellView::openLink(const QString& link) {
    // Before a program is attached the link is ignored, without a message.
    if (!start_) return;
    // A link that would not open says so in the window's toast.
    if (auto opened = called_through(*start_, shell_messages::OpenLink{link.toStdString()}); !opened)
        if (auto live = launcher_.lock()) live->toasts->show(opened.error().message());
}

// Reads the accounts last stored in play_as_, so read_accounts has to run first for the list to be
// current. Only Microsoft entries have a sign-in to check.
std::vector<std::string> ShellView::saved_accounts() const {
    std::vector<std::string> saved;
    for (const auto& entry : play_as_.choices)
        if (entry.kind == launcher_view::PlayAsKind::Microsoft) saved.push_back(entry.key);
    return saved;
}

void ShellView::check_stale_accounts() {
    if (auto live = launcher_.lock())
        launcher_view::check_accounts_if_stale(live->shell, live->shell_hooks, saved_accounts());
}

// Connects the view to the running program and makes the first reads. The order matters: start_
// comes first because the calls go through it, and the accounts are read before the check that
// takes its list from them.
void ShellView::attach_program(const Start& start) {
    // Only the address is kept, so the Start must outlive this view's use of it.
    start_ = &start;
    read_side_state();
    // The hosted servers are read in the background; the list shows them when they come.
    if (auto live = launcher_.lock()) launcher_view::read_hosted_servers(live->shell, live->shell_hooks);
    read_accounts();
    // The saved sign-ins are checked as the window opens, renewed where they need it.
    if (auto live = launcher_.lock()) {
        launcher_view::check_saved_accounts(live->shell, live->shell_hooks, saved_accounts(), true);
        // Every page change, from any control, reads who may play again, asks
        // for the faces still missing (a build prepared meanwhile gives default
        // skins) or a minute old, and checks the sign-ins grown stale.
        live->shell.page_switched = [view = QPointer<ShellView>(this)] {
            // The hook lives in the Launcher's shell and can outlast the view, so it holds a
            // QPointer that turns null when the view is deleted.
            if (!view) return;
            // Read before the check, which takes the saved accounts from what this call stored.
            view->read_accounts(true);
            view->check_stale_accounts();
        };
    }
}

QVariantMap ShellView::topBarLayout(qreal width) const {
    const auto layout = launcher_view::top_bar_layout(width);
    return {{"compact", layout.compact}, {"status", layout.status}, {"stripScrolls", layout.strip_scrolls}};
}

void ShellView::settingsClicked() {
    auto live = launcher_.lock();
    if (!live) return;
    // The target depends on the page now shown and on the palette, so the same button need not
    // lead to the same page each time.
    live->switch_page(launcher_view::settings_button_target(live->shell.page, !live->palette.glass));
    emit changed();
}

// Maps an account's id to its head's pixels as text. A face not fetched yet is simply absent from
// the map.
QVariantMap ShellView::heads() const {
    QVariantMap shown;
    if (auto live = launcher_.lock())
        for (const auto& [id, pixels] : live->shell.player_heads) shown.insert(q(id), q(pixels));
    return shown;
}

// Returns null once the Launcher is gone, so callers must be ready for no image.
std::shared_ptr<const art::RenderImage> ShellView::head_image(const std::string& key, float size, float scale) const {
    auto live = launcher_.lock();
    return live ? launcher_view::player_head_image(live->shell, key, size, scale) : nullptr;
}

QString ShellView::default_head() const { return q(launcher_view::default_head_digits()); }

QString ShellView::playing_kind() const { return q(launcher_view::playing_kind_label(play_as_.playing)); }

bool ShellView::account_menu_open() const {
    auto live = launcher_.lock();
    return live && live->shell.play_as_menu_open;
}

// The rows follow play_as_.choices one for one, because pickAccount takes a row's index straight
// back into that list; leaving out or sorting rows here would choose the wrong account.
QVariantList ShellView::account_choices() const {
    QVariantList rows;
    auto live = launcher_.lock();
    // Without a Launcher the rows get the glass palette's labels.
    const bool flat = live && !live->palette.glass;
    for (const auto& entry : play_as_.choices) {
        rows.append(QVariantMap{{"name", q(entry.name)},
                                {"kindLabel", q(launcher_view::play_as_kind_label(entry.kind, flat))},
                                {"head", q(entry.head)},
                                {"microsoft", entry.kind == launcher_view::PlayAsKind::Microsoft},
                                {"chosen", entry.chosen}});
    }
    return rows;
}

void ShellView::accountClicked(qreal x, qreal y, bool fromMouse) {
    auto live = launcher_.lock();
    if (!live) return;
    // A click made by keyboard has no meaningful pointer position, so none is passed on.
    const auto pressed = fromMouse ? std::optional(std::array{double(x), double(y)}) : std::nullopt;
    // Opening shows accounts.json as it is now: another launcher may have changed it.
    if (launcher_view::account_button_clicked(live->shell, pressed)) read_accounts();
    emit changed();
}

void ShellView::accountMenuDismissed(qreal x, qreal y) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::account_menu_dismissed(live->shell, {double(x), double(y)});
    emit changed();
}

// Asks the program to switch accounts, then stores the account list that comes back with its
// answer.
void ShellView::pickAccount(int index) {
    auto live = launcher_.lock();
    // The range is checked because the choices may have been replaced by a shorter list since the
    // menu was drawn.
    if (!live || !start_ || index < 0 || static_cast<std::size_t>(index) >= play_as_.choices.size()) return;
    const auto request = launcher_view::choose_request(play_as_.choices[static_cast<std::size_t>(index)]);
    auto chosen = called_through(*start_, request);
    // A failure is said on the account card; a success leaves an earlier one there.
    if (chosen) {
        // An answer that cannot be read leaves the earlier choices in place instead of emptying
        // the menu.
        if (auto read = launcher_view::read_play_as(*chosen)) play_as_ = std::move(*read);
        // Tells the rest of the launcher that the accounts listing changed; it happens after the
        // new choices are stored.
        launcher_view::list_changed(live->shell, launcher_view::Listing::Accounts);
    } else {
        launcher_view::account_action_failed(live->shell, chosen.error().message());
    }
    // The menu closes whether the choice worked or not.
    live->shell.play_as_menu_open = false;
    emit changed();
    // The settings page shows who plays now, or the card the failure, not at its next refresh.
    live->redraw();
}

void ShellView::manageAccounts() {
    auto live = launcher_.lock();
    if (!live) return;
    // Closed before the switch, so the menu is not left open over the settings page.
    live->shell.play_as_menu_open = false;
    live->switch_page(launcher_view::Page::Settings);
    emit changed();
}

QString ShellView::save_error() const {
    auto live = launcher_.lock();
    return live && live->shell.settings_save_error ? q(*live->shell.settings_save_error) : QString();
}

QString ShellView::save_error_text() const {
    const auto error = save_error().toStdString();
    // No error means no text, so the window is not left showing advice to retry when nothing
    // failed.
    if (error.empty()) return {};
    return q(i18n::translate_with("Your changes are still in this window. Retry to save them. {error}",
                                  {{"error", error}}));
}

bool ShellView::primaryButtonHeld() const { return primary_button_held(); }

void ShellView::retrySave() {
    auto live = launcher_.lock();
    if (!live || !live->save_settings) return;
    // Saves the settings as they are now, not as they were when the earlier save failed. Success
    // clears the error and a new failure replaces its message.
    auto saved = live->save_settings(live->settings);
    live->shell.settings_save_error = saved ? std::nullopt : std::optional(saved.error().message());
    emit changed();
}

void ShellView::signIn() {
    auto live = launcher_.lock();
    // A second click while a sign-in is running is ignored, so only one can be started at a time
    // from here.
    if (!live || live->shell.signing_in) return;
    if (auto started = launcher_view::start_sign_in(live->shell, live->shell_hooks, std::nullopt, {}); !started)
        live->toasts->show(started.error().message());
    emit changed();
}

QString ShellView::sign_in_label() const {
    auto live = launcher_.lock();
    // The code goes before the plain progress text: once it is known, the player has to see it to
    // finish signing in, although signing_in may still be set.
    if (live && live->shell.sign_in_code)
        return q(i18n::translate_with("Enter {code} at {url}", {{"code", live->shell.sign_in_code->first},
                                                                 {"url", live->shell.sign_in_code->second}}));
    if (live && live->shell.signing_in) return translated(QStringLiteral("Signing in…"));
    return translated(QStringLiteral("Sign in with Microsoft"));
}

// Picks up what background work left in the shell. Each flag is taken with exchange, which reads
// and clears it together, so a change is handled once and a flag set again later is seen at the
// next refresh.
void ShellView::refresh() {
    if (auto live = launcher_.lock()) {
        // The pump saw accounts.json change (a sign-in saved an account): a new
        // account gets its check.
        if (std::exchange(live->shell.accounts_stale, false)) {
            read_accounts();
            check_stale_accounts();
        }
        // Only marks the lists as not loaded; the changed at the end reaches publish, whose
        // load_lists then reads them again.
        if (std::exchange(live->shell.lists_stale, false)) live->page().lists_loaded.reset();
        // The program answers with the links it fetched.
        if (std::exchange(live->shell.side_stale, false)) read_side_state();
        if (std::exchange(live->shell.servers.hosted_changed, false)) emit sideChanged();
        // The message is taken out as it is shown, so the same failure does not raise a toast at
        // each refresh.
        if (auto failed = std::exchange(live->shell.sign_in_error, std::nullopt)) live->toasts->show(*failed);
    }
    // A new interface language: every binding that looked a text up looks it up again.
    if (const auto now = i18n::current_language(); now != language_) {
        // Stored before the signals go out, so a refresh that runs again with the same language
        // does not announce it twice.
        language_ = now;
        emit languageChanged();
        if (start_) read_side_state();  // the links' labels are looked up as they are read
    }
    // Emitted whether or not a flag was set, since other parts of the state may have moved;
    // publish signals only the values that differ.
    emit changed();
}

// Reads who can play and then refreshes their faces. page_switch tells the face refresh that a
// page change asked for it.
void ShellView::read_accounts(bool page_switch) {
    if (!start_) return;
    // A failed call or an unreadable reply keeps the accounts read before, and the faces are then
    // refreshed for those.
    if (auto reply = called_through(*start_, shell_messages::Accounts{}))
        if (auto read = launcher_view::read_play_as(*reply)) play_as_ = std::move(*read);
    if (auto live = launcher_.lock())
        launcher_view::refresh_player_heads(live->shell, live->shell_hooks, play_as_, page_switch);
}

void ShellView::read_side_state() {
    // Cleared before asking, so a failed read leaves no links rather than old ones.
    links_.clear();
    // Without a program a failed result stands in for the reply, so both cases take the same path
    // and the signals below still go out.
    auto state = start_ ? called_through(*start_, shell_messages::SideList{})
                        : base::Result<shell_messages::SideListReply>(base::fail("no program"));
    if (state) {
        // In the side list's order, each only when its link is set.
        struct Shown {
            std::string_view id, label, icon;
            std::string shell_messages::SideLinks::*link;
        };
        constexpr Shown shown[] = {{"discord", "Join the Discord", "discord", &shell_messages::SideLinks::discord},
                                   {"sponsor", "Sponsor", "favourite", &shell_messages::SideLinks::sponsor},
                                   {"website", "Website", "globe-02", &shell_messages::SideLinks::website}};
        // The last field points at the member of SideLinks that holds the row's address, which
        // lets one loop serve them all. If only the website's link is set, the list gets that
        // single entry.
        for (const auto& [id, label, icon, member] : shown) {
            const auto& link = state->links.*member;
            if (link.empty()) continue;
            links_.append(QVariantMap{{"id", q(id)}, {"label", q(i18n::translate(label))},
                                      {"icon", q(icon)}, {"link", q(link)}});
        }
    }
    // sideChanged is for readers of the links, which are not among the values publish compares;
    // changed then brings the rest up to date.
    emit sideChanged();
    emit changed();
}

}  // namespace window
