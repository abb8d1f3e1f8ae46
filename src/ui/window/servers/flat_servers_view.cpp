// The Servers pages' half of `FlatPagesView`: the hosted servers, the open
// server's page and tabs, the create dialog, sharing, and their clicks.
#include "window/mods/flat_pages_view.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariantList>

#include <algorithm>
#include <deque>
#include <map>

#include "desktop_seams/desktop_seams.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/mods/glass_mods.hpp"
#include "launcher_view/servers/glass_server_create.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/mods/native_panel.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/glass_servers.hpp"
#include "launcher_view/servers/sharing.hpp"
#include "launcher_view/servers/sharing_panel.hpp"
#include "launcher_view/shared/sizes.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_handlers.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/server_calls.hpp"
#include "qt_kit/flat_mods_rows.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

// Decodes UTF-8 and passes the length along, so a view into a longer string, with no terminator at
// its end, still converts correctly. The cast is there because Qt counts sizes with a signed type.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// An absent text becomes an empty string, not an invalid QVariant, so QML can bind it to a text
// property without a check for undefined. The price is that QML cannot tell an absent text from
// one that is present but empty.
QVariant optional_text(const std::optional<std::string>& text) { return text ? QVariant(q(*text)) : QVariant(QString()); }

QVariantMap step_map(const launcher_view::FlatServerDetail::Step& step) {
    return {{"id", q(step.id)}, {"active", step.active}};
}

// One shape serves rows of different kinds: the whole set of keys is filled whatever the control
// is, and the reader goes by "control" to know which ones matter. That number is the enum's own
// value, so reordering the enum in C++ changes what QML sees without a compile error.
QVariantMap row_map(const launcher_view::FlatServerDetail::Row& row) {
    QVariantList options;
    // The options keep the order the row gives them. A row without options gives an empty list,
    // not a missing key, so a repeater over it simply makes nothing.
    for (const auto& o : row.options)
        options.append(QVariantMap{
            {"id", q(o.id)}, {"label", q(o.label)}, {"value", q(o.value)}, {"selected", o.selected}, {"name", q(o.name)}});
    return {{"label", q(row.label)},
            {"description", q(row.description)},
            {"control", static_cast<int>(row.control)},
            {"key", q(row.key)},
            {"field", q(row.field)},
            {"text", q(row.text)},
            {"placeholder", q(row.placeholder)},
            {"width", row.width},
            {"save", q(row.save)},
            {"options", options},
            {"prefix", q(row.prefix)},
            {"less", step_map(row.less)},
            {"more", step_map(row.more)},
            {"number", static_cast<qlonglong>(row.number)},
            {"on", row.on},
            {"active", row.active}};
}

// The Settings tab's last row in either look: the gate, the armed
// confirmation and the prompt around the server's name.
QVariantMap delete_map(const launcher_view::Shell& shell, const std::string& name) {
    // The name is the caller's: `servers()` hands in the open page's name and
    // `make_glass_servers()` the card's. The armed state and the typed text come from
    // `shell.server_page`, so both looks show the same half-finished confirmation.
    const auto del = launcher_view::server_delete_row(shell, shell.server_page, name);
    return {{"armed", del.armed},
            {"canArm", del.can_arm},
            {"canConfirm", del.can_confirm},
            {"gate", optional_text(del.gate)},
            {"typed", q(del.typed)},
            {"promptBefore", q(del.prompt_before)},
            {"name", q(del.name)},
            {"promptAfter", q(del.prompt_after)}};
}

// Turns the open server's detail into one map that both looks read: `servers()` and
// `make_glass_servers()` insert it under "detail". A key renamed here therefore has to be renamed
// for both of them.
QVariantMap detail_map(const launcher_view::FlatServerDetail& d) {
    QVariantList figures, rows, backups;
    for (const auto& f : d.figures) figures.append(QVariantMap{{"value", q(f.value)}, {"label", q(f.label)}});
    for (const auto& r : d.settings) rows.append(row_map(r));
    for (const auto& b : d.backups)
        backups.append(QVariantMap{{"id", q(b.id)}, {"title", q(b.title)}, {"detail", q(b.detail)}, {"armed", b.armed}});
    // The tab and the status tone go out as enum values; the tab number uses the same enum that
    // `serversTab` casts back to. An absent `keepVersions` becomes an invalid QVariant, unlike the
    // optional texts, which become "": test it for being there before reading its fields.
    return {{"tab", static_cast<int>(d.tab)},
            {"backLink", d.back_link},
            {"statusLine", q(d.status_line)},
            {"statusTone", static_cast<int>(d.status_tone)},
            {"crashNote", optional_text(d.crash_note)},
            {"stopped", d.stopped},
            {"busy", d.busy},
            {"busyLine", optional_text(d.busy_line)},
            {"restartNote", optional_text(d.restart_note)},
            {"figures", figures},
            {"settingsMessage", optional_text(d.settings_message)},
            {"settings", rows},
            {"backupHint", q(d.backup_hint)},
            {"backupsTooOld", optional_text(d.backups_too_old)},
            {"autoBackup", d.auto_backup},
            {"autoBackupText", q(d.auto_backup_text)},
            {"restoreNotice", d.restore_notice},
            {"backups", backups},
            {"versionText", q(d.version_text)},
            {"newerTag", optional_text(d.newer_tag)},
            {"checking", d.checking},
            {"keepVersions", d.keep_versions ? QVariant(row_map(*d.keep_versions)) : QVariant()}};
}

// The choices nest two levels: a choice has an id and its own list of chips, and
// `serversCreateChoose` takes such a pair, the choice and the key picked in it. Worlds sit in a
// flat list of their own, in the order the dialog gives.
QVariantMap create_map(const launcher_view::FlatCreateDialog& d) {
    QVariantList choices, worlds;
    for (const auto& choice : d.choices) {
        QVariantList chips;
        for (const auto& chip : choice.chips)
            chips.append(QVariantMap{{"id", q(chip.id)}, {"label", q(chip.label)}, {"selected", chip.selected}});
        choices.append(QVariantMap{{"id", q(choice.id)}, {"chips", chips}});
    }
    for (const auto& w : d.worlds) worlds.append(QVariantMap{{"id", q(w.id)}, {"name", q(w.name)}, {"selected", w.selected}});
    return {{"choices", choices},
            {"newWorld", d.new_world},
            {"worlds", worlds},
            {"noWorld", optional_text(d.no_world)},
            {"players", q(d.players)},
            {"fewer", d.fewer},
            {"more", d.more},
            {"friendsOnly", d.friends_only},
            {"eula", d.eula},
            {"eulaWarning", d.eula_warning},
            {"busy", d.busy},
            {"name", q(d.name)},
            {"seed", q(d.seed)},
            {"friends", q(d.friends)},
            {"status", q(d.status)},
            {"statusDanger", d.status_danger},
            {"fix", optional_text(d.fix)}};
}

}  // namespace

// Brings the cached glass maps up to date and tells QML which of them changed. The old maps are
// copied first because `make_glass_servers()` clears and refills the members in place; without the
// copies there would be nothing left to compare with. The copies are cheap, since Qt containers
// share their data until one of them is written.
void FlatPagesView::sync_glass_servers() {
    auto live = launcher_.lock();
    const QVariantMap page = glass_servers_, card = glass_card_;
    // Marks the cache stale before the early way out, so that a getter called in answer to the
    // signals below rebuilds it instead of handing back the old maps.
    glass_servers_made_ = false;
    // Hidden, nothing is made: a reader that comes makes it then.
    if (!live || !live->palette.glass || live->shell.page != launcher_view::Page::Servers) {
        // Sent without a comparison, because nothing new has been made to compare with. A binding
        // that is still alive reads again and pays for the rebuild; with no reader there is no
        // cost.
        emit glassServersChanged();
        emit glassServerCardChanged();
        return;
    }
    // From here the maps are fresh, and the two signals are judged apart: if `glass_card_` differs
    // and `glass_servers_` does not, just the card's bindings run again. The rows are not covered
    // by this comparison in their own right, as `make_glass_servers()` hands them straight to
    // `glass_rows_`.
    make_glass_servers();
    if (glass_servers_ != page) emit glassServersChanged();
    if (glass_card_ != card) emit glassServerCardChanged();
}

// Mirrors the open server's console into `console_`, the list QML reads. With no launcher or no
// open server it compares against an empty list, so closing a server empties the console and
// signals once, and later calls find nothing to do.
void FlatPagesView::sync_console() {
    auto live = launcher_.lock();
    static const std::deque<std::string> none;
    const auto& lines = live && live->shell.servers.open ? live->shell.servers.console_lines : none;
    // `console_seen_` holds the lines as last shown. If it is {a, b} and the lines still are {a,
    // b}, the call ends here; when they become {a, b, c}, the three are converted anew and one
    // signal goes out. The same happens if the oldest line is dropped while the count stays equal,
    // which comparing sizes would miss.
    if (std::ranges::equal(lines, console_seen_)) return;
    console_seen_.assign(lines.begin(), lines.end());
    console_.clear();
    console_.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines) console_.append(q(line));
    emit consoleChanged();
}

// Builds the Servers page from the launcher's state at each call and caches nothing. Some keys
// exist just in some states: "create" while the create dialog has something to show, "detail",
// "deleteRow" and most of the "open…" keys while a server is open. QML reads a missing key as
// undefined, so it should test "open" first.
QVariantMap FlatPagesView::servers() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // `hosted` is a callback that may be unset; the page is then built from an empty list instead
    // of calling an empty function, which would throw.
    const auto listed = hosted ? hosted() : std::vector<launcher_view::HostedServer>();
    const auto page = launcher_view::flat_servers_page(live->shell, listed, live->start.home.value_or(std::string()));
    QVariantList rows;
    for (const auto& row : page.rows)
        rows.append(QVariantMap{{"id", q(row.id)}, {"name", q(row.name)}, {"folder", q(row.folder)}, {"detail", q(row.detail)}});
    QVariantMap out{{"title", q(page.title)},
                    {"subtitle", q(page.subtitle)},
                    {"adding", page.adding},
                    {"problem", page.problem ? q(page.problem->message) : QString()},
                    {"problemFix", page.problem ? optional_text(page.problem->fix) : QVariant(QString())},
                    {"rows", rows},
                    {"emptyText", optional_text(page.empty_text)},
                    {"open", bool(page.open)}};
    if (const auto create = launcher_view::flat_create_dialog(live->shell)) out.insert(QStringLiteral("create"), create_map(*create));
    const auto partner = launcher_view::partner_banner(live->settings);
    // Inserting a map merges its keys into `out`, and an equal key would be overwritten, so names
    // added here must not repeat those above. `partnerHide` is false when there is no partner
    // banner.
    out.insert(QVariantMap{{"partner", bool(partner)}, {"partnerHide", partner && partner->hide}});
    if (page.open) {
        // Both lists go out as one text with line breaks between the lines and none at the end:
        // "a" and "b" become "a", a break, "b". An empty list gives an empty text.
        QStringList console, progress;
        for (const auto& line : page.open->console) console.append(q(line));
        for (const auto& line : page.open->progress) progress.append(q(line));
        out.insert(QVariantMap{{"openName", q(page.open->name)},
                               {"openFolder", q(page.open->folder)},
                               {"openStatus", q(page.open->status)},
                               {"openRunning", page.open->running},
                               {"openStarting", page.open->starting},
                               {"openConsole", console.join(QLatin1Char('\n'))},
                               {"openProgress", progress.join(QLatin1Char('\n'))},
                               {"openPanel", page.open->running_panel},
                               {"openNotice", optional_text(page.open->notice)}});
        out.insert(QStringLiteral("detail"), detail_map(launcher_view::flat_server_detail(live->shell, live->shell.server_page)));
        out.insert(QStringLiteral("deleteRow"), delete_map(live->shell, page.open->name));
    }
    out.insert(QStringLiteral("listNotice"), optional_text(page.list_notice));
    return out;
}

// Finds the server in a fresh `hosted()` list and then runs three steps in the order
// `serversOpenRow` also uses: open it, ask for its details, settle its page. A folder that is no
// longer listed falls out of the loop, leaving the state untouched and sending no signal.
void FlatPagesView::serversOpen(const QString& folder) {
    auto live = launcher_.lock();
    if (!live || !hosted) return;
    // By folder: two servers may share a name.
    for (const auto& server : hosted())
        if (q(server.folder) == folder) {
            launcher_view::open_listed_server(live->shell, server);
            launcher_view::read_server_details(live->shell, live->shell_hooks);
            launcher_view::settle_server_page(live->shell);
            emit changed();
            return;
        }
}

// Closing the server does not stand alone: `shown_server` is reset here as well, so whoever
// changes how a server closes has to keep the two together.
void FlatPagesView::serversBack() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::close_server(live->shell);
    live->shell.shown_server.reset();
    emit changed();
}

// Starts the open server. Failure is not returned to QML; it lands in `page_error`, and the signal
// at the end goes out either way so the page can show it.
void FlatPagesView::serversStart() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    // A copy, not a reference: `start_hosted_server` receives the shell that owns this value along
    // with the id and folder taken from it, so a reference could change or dangle if the call
    // touched `servers.open`.
    const auto open = *live->shell.servers.open;
    // While another action runs the start only empties the restart row; the
    // running action's label, lines and problem stay as they are.
    const bool busy = live->shell.servers.starting_id.has_value();
    if (auto started = launcher_view::start_hosted_server(live->shell, live->shell_hooks, open.id, open.folder); !started) {
        // `busy` was read before the start, because `starting_id` may differ afterwards. A refusal
        // while another action runs is dropped here, so it does not cover that action's own
        // problem.
        if (!busy) live->shell.servers.page_error = started.error().message();
    } else
        live->shell.server_page.busy_label = std::string(i18n::translate("Starting"));
    emit changed();
}

// Uses the same runner as `serversBackupNow`: a translated label for the page to show and the
// command words to run. The label is for people and changes with the language; the command words
// must stay untranslated.
void FlatPagesView::serversStop() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    launcher_view::run_page_action(live->shell, live->shell_hooks, std::string(i18n::translate("Stopping")), {"stop"});
    emit changed();
}

// A panel that fails to open leaves its message in `page_error`. The signal follows in both cases,
// since success may have changed the shell too.
void FlatPagesView::serversPanel() {
    auto live = launcher_.lock();
    if (!live) return;
    if (auto opened = launcher_view::open_server_panel(live->shell, live->shell_hooks); !opened)
        live->shell.servers.page_error = opened.error().message();
    emit changed();
}

void FlatPagesView::serversDismiss() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::dismiss_server_problem(live->shell);
    emit changed();
}

namespace {

// The installed build the selected instance plays, for the server programs.
std::optional<std::string> server_version(launcher_view::Launcher& live) {
    // With no instance selected the version is absent and the Java flag is false, which leaves
    // `server_program_version` the selected setting and the installed versions to go by. The
    // pointer is tested twice because both arguments are read through it.
    const auto* instance = selected_instance(live);
    return launcher_view::server_program_version(instance ? instance->version : std::nullopt,
                                                 instance && instance->java, live.settings.selected,
                                                 live.shell.installed_versions);
}

}  // namespace

// Applies the fix offered for the current problem. The outcome has three parts that may come
// together: a message on failure, or on success a busy label, a folder to show, or neither.
void FlatPagesView::serversFix() {
    auto live = launcher_.lock();
    if (!live) return;
    // Read before the fix runs, since the fix may clear or replace `problem`; asked afterwards,
    // the kind of problem that was fixed could be lost and the port field would keep its old
    // error.
    const bool port_in_use = live->shell.servers.problem &&
                             live->shell.servers.problem->kind == launcher_view::problem_port_in_use;
    auto fixed = launcher_view::fix_server_problem(live->shell, live->shell_hooks, server_version(*live));
    // The port field shows the free port now: a refusal of what was typed before is void.
    if (fixed && port_in_use && live->text_fields.in_error(line_edit::id_of(line_edit::TextField::Port)))
        live->text_fields.clear_error();
    if (!fixed) {
        live->shell.servers.page_error = fixed.error().message();
    } else {
        // Without a label in the result the present one stays, instead of being emptied. The label
        // is moved out, so `fixed->busy_label` must not be used below this line.
        if (fixed->busy_label) live->shell.server_page.busy_label = std::move(fixed->busy_label);
        if (fixed->show_folder && open_folder) open_folder(*fixed->show_folder);
    }
    // A fix may switch the page (to Home, preparing the build).
    live->redraw();
    emit changed();
}

// Takes a folder as a URL, as a file dialog hands it over, and refuses one that is not a local
// file, since it would have no path to add. Nothing changes in that case and no signal is sent.
void FlatPagesView::serversAdd(const QUrl& folder) {
    auto live = launcher_.lock();
    if (!live || !folder.isLocalFile()) return;
    // The cleaning also drops a trailing slash, and the name depends on it: "/srv/mc/" becomes
    // "/srv/mc", whose file name is "mc", while uncleaned the file name would be empty and the
    // server would be called "Server".
    const QString path = QDir::cleanPath(folder.toLocalFile());
    // A folder without a name of its own (the file system's root) is "Server".
    const QString name = QFileInfo(path).fileName();
    if (auto added = launcher_view::add_server_folder(live->shell, live->shell_hooks,
                                                      name.isEmpty() ? std::string("Server") : name.toStdString(),
                                                      path.toStdString(), server_version(*live));
        !added)
        live->shell.servers.page_error = added.error().message();
    emit changed();
}

void FlatPagesView::serversPartner() { openLink(q(page_handlers::partner_link())); }

// `hide_partner` gets the settings as well as the shell, as the choice belongs to the settings and
// `servers()` reads the banner back from there. The redraw hook is optional and is tested before
// it is called.
void FlatPagesView::serversHidePartner() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::hide_partner(live->shell, live->settings, live->shell_hooks);
    // The save banner shows a failed save.
    if (live->shell_hooks.redraw) live->shell_hooks.redraw();
    emit changed();
}

}  // namespace window

namespace window {
namespace {

// The common frame of the open server's actions: hold the launcher, do nothing without an open
// server, settle the page, run the change, then signal. The shared pointer keeps the launcher
// alive until the signal's direct receivers are done. The signal goes out even if `change` decided
// to do nothing, so an action that should stay quiet cannot use this helper.
template <class Change>
void on_page(const std::weak_ptr<launcher_view::Launcher>& launcher, FlatPagesView& view, Change change) {
    auto live = launcher.lock();
    if (!live || !live->shell.servers.open) return;
    // Settling comes before the change so that the change, and whatever it checks, starts from the
    // settled page; the handlers that submit a field by hand keep the same order.
    launcher_view::settle_server_page(live->shell);
    change(live->shell, live->shell_hooks);
    emit view.changed();
}

// Maps QML's field name to the shell's field. Whatever is not "field-Port" counts as Motd, so a
// third field needs its own case here, or its text would land in the Motd.
launcher_view::ServerField field_of(const QString& field) {
    return field == QLatin1String("field-Port") ? launcher_view::ServerField::Port : launcher_view::ServerField::Motd;
}

}  // namespace

// The number comes from QML and is cast to an enum, so the range is checked first: 0 to 3 pass,
// while -1 and 4 are ignored without a signal. A new tab needs the upper bound raised as well.
void FlatPagesView::serversTab(int tab) {
    if (tab < 0 || tab > 3) return;
    // Capturing by reference works here because `on_page` runs the lambda before it returns and
    // keeps no copy. A change that ran later would have to capture `tab` by value.
    on_page(launcher_, *this, [&](auto& shell, auto&) {
        launcher_view::choose_server_tab(shell, static_cast<launcher_view::ServerTab>(tab));
    });
}

void FlatPagesView::serversRestart() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) { launcher_view::restart_server(shell, hooks); });
}

// Runs at each key, so it stays out of `on_page`: no settling and no signal while the user types.
// The text is kept in the shell, and `serversSubmit` takes it up from there.
void FlatPagesView::serversField(const QString& field, const QString& text) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    // The field holds what was typed and draws its own error look.
    launcher_view::type_server_field(live->shell, field_of(field), text.toStdString());
}

// Submits through the launcher's own field handling instead of saving directly, which is why the
// shell's field has to be turned into the line editor's field and then into its id. The text
// itself is not passed: it was stored earlier, by `serversField`.
void FlatPagesView::serversSubmit(const QString& field) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    launcher_view::settle_server_page(live->shell);
    // Save is the field's Enter: one reading of its text, one check, one message.
    const auto id = field_of(field) == launcher_view::ServerField::Port ? line_edit::TextField::Port
                                                                         : line_edit::TextField::Motd;
    live->submit_field(line_edit::id_of(id));
    // As after a key: the field takes its error look and the row its message.
    live->redraw();
    emit changed();
}

// The key arrives as free text but just two settings are let through; another choice row on the
// page needs its key added to this test, or its clicks will do nothing and send no signal.
void FlatPagesView::serversChoose(const QString& key, const QString& value) {
    // Only the page's own choices.
    if (key != QLatin1String("world.game_mode") && key != QLatin1String("world.difficulty")) return;
    on_page(launcher_, *this, [&](auto& shell, auto& hooks) {
        launcher_view::set_server_setting(shell, hooks, key.toStdString(), value.toStdString());
    });
}

void FlatPagesView::serversStep(const QString& id) {
    on_page(launcher_, *this,
            [&](auto& shell, auto& hooks) { launcher_view::step_server_setting(shell, hooks, id.toStdString()); });
}

void FlatPagesView::serversSwitch(const QString& id) {
    on_page(launcher_, *this,
            [&](auto& shell, auto& hooks) { launcher_view::flip_server_switch(shell, hooks, id.toStdString()); });
}

// Shares `run_page_action` with `serversStop`, so the two differ in nothing but the label and the
// command word.
void FlatPagesView::serversBackupNow() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) {
        launcher_view::run_page_action(shell, hooks, std::string(i18n::translate("Backing up")), {"backup"});
    });
}

// The negative test has to come before the cast: -1 turned into an unsigned 64-bit size would be
// 18446744073709551615, not an invalid mark. Such an index is dropped without a signal.
void FlatPagesView::serversRestore(int index) {
    if (index < 0) return;
    on_page(launcher_, *this, [&](auto& shell, auto& hooks) {
        launcher_view::restore_backup(shell, hooks, static_cast<std::size_t>(index));
    });
}

void FlatPagesView::serversRestoreCancel() {
    on_page(launcher_, *this, [](auto& shell, auto&) { launcher_view::cancel_restore(shell); });
}

// The open server's name as the list gives it ("" when it is not listed).
std::string FlatPagesView::open_server_name() const {
    // Matches by folder, since names can repeat. The result is also empty when the launcher is
    // gone, no server is open or `hosted` is unset, so callers cannot tell these cases from an
    // unlisted server.
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open || !hosted) return {};
    for (const auto& server : hosted())
        if (server.folder == live->shell.servers.open->folder) return server.name;
    return {};
}

// First step of deleting: arming, then typing through `serversDeleteType`, then confirming or
// cancelling. The state between the steps lives in the shell, and `delete_map` reports it back to
// QML after each signal.
void FlatPagesView::serversDeleteArm() {
    on_page(launcher_, *this, [](auto& shell, auto&) { launcher_view::arm_server_delete(shell); });
}

void FlatPagesView::serversDeleteType(const QString& text) {
    on_page(launcher_, *this, [&](auto& shell, auto&) { launcher_view::type_server_delete(shell, text.toStdString()); });
}

void FlatPagesView::serversDeleteCancel() {
    on_page(launcher_, *this, [](auto& shell, auto&) { launcher_view::cancel_server_delete(shell); });
}

void FlatPagesView::serversDeleteConfirm() {
    // The name is looked up in the hosted list, not taken from QML, so the confirmation works with
    // the listed name and not with one the page might have kept. It is "" if the server has left
    // the list in the meantime.
    const auto name = open_server_name();
    on_page(launcher_, *this,
            [&](auto& shell, auto& hooks) { launcher_view::confirm_server_delete(shell, hooks, name); });
}

// Without an `open_folder` callback the click does nothing at all, signal included.
void FlatPagesView::serversFolder() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open || !open_folder) return;
    open_folder(live->shell.servers.open->folder);
    emit changed();
}

void FlatPagesView::serversCheckUpdate() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) { launcher_view::check_for_server_update(shell, hooks); });
}

void FlatPagesView::serversUpdateNow() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) { launcher_view::update_server_now(shell, hooks); });
}

}  // namespace window

namespace window {

// Opens the dialog in the look the palette has at this moment; both variants get the number of
// hosted servers and the player's own name. The world lists start empty, and the signal does not
// wait for them, so the dialog appears at once and fills in later.
void FlatPagesView::serversCreateOpen(const QString& own_name) {
    auto live = launcher_.lock();
    if (!live) return;
    const auto servers = hosted ? hosted().size() : 0;
    if (live->palette.glass)
        launcher_view::open_glass_create_dialog(live->shell, servers, own_name.toStdString(), {}, {});
    else
        launcher_view::open_create_dialog(live->shell, servers, own_name.toStdString(), {});
    // The game's own worlds come when their job answers: each level.dat is read.
    launcher_view::read_create_worlds(live->shell, live->shell_hooks);
    emit changed();
}

// Answers from the state alone, without building the dialog's map as `glassCreate` would.
bool FlatPagesView::create_open() const {
    auto live = launcher_.lock();
    return live && live->shell.create_dialog.has_value();
}

// Takes the window's width because the dialog's layout is worked out in C++, the title size among
// it; being a call and not a stored value, it has to be made again when the width changes. The map
// is empty when there is no launcher or no dialog to show.
QVariantMap FlatPagesView::glassCreate(qreal window_width) const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto g = launcher_view::glass_create_dialog(live->shell, window_width, live->start.home.value_or(std::string()));
    if (!g) return {};
    // One converter for the three card lists, worlds, modes and who, so their cards carry the same
    // keys and one QML delegate can draw them.
    const auto cards = [](const std::vector<launcher_view::GlassCreateDialog::Card>& from) {
        QVariantList out;
        for (const auto& c : from)
            out.append(QVariantMap{{"id", q(c.id)},
                                   {"title", q(c.title)},
                                   {"detail", q(c.detail)},
                                   {"selected", c.selected},
                                   {"enabled", c.enabled}});
        return out;
    };
    // Pictures go out as file URLs made by Qt and not by gluing a prefix to the path: a "#" in a
    // folder name is encoded as "%23", where a bare one would cut the address off. No picture
    // gives "", which an image element takes as nothing to load.
    QVariantList worlds, chips, friends;
    for (const auto& w : g->worlds)
        worlds.append(QVariantMap{{"id", q(w.id)},
                                  {"title", q(w.title)},
                                  {"detail", q(w.detail)},
                                  {"icon", w.icon ? QUrl::fromLocalFile(QString::fromStdString(w.icon->string())).toString()
                                                  : QString()},
                                  {"selected", w.selected}});
    for (const auto& c : g->difficulties)
        chips.append(QVariantMap{{"id", q(c.id)}, {"label", q(c.label)}, {"selected", c.selected}});
    for (const auto& f : g->friends)
        friends.append(QVariantMap{{"name", q(f.name)}, {"operator", f.operator_}, {"remove", optional_text(f.remove)}});
    // Mind the pair "friends" and "friendText": the first is the list already added, the second
    // what is being typed. The picture mode and the status tone go out as enum values, so their
    // order is part of the contract with QML.
    return {{"titleSize", g->title_size},
            {"previewName", q(g->preview_name)},
            {"summary", q(g->summary)},
            {"worldLine", q(g->world_line)},
            {"picture", g->picture ? QUrl::fromLocalFile(QString::fromStdString(g->picture->string())).toString() : QString()},
            {"pictureMode", int(g->picture_mode)},
            {"worldCards", cards(g->world_cards)},
            {"newWorld", g->new_world},
            {"worlds", worlds},
            {"modes", cards(g->modes)},
            {"difficulties", chips},
            {"players", q(g->players)},
            {"fewer", g->fewer},
            {"more", g->more},
            {"who", cards(g->who)},
            {"friendsOnly", g->friends_only},
            {"friends", friends},
            {"addEnabled", g->add_enabled},
            {"checkAccounts", g->check_accounts},
            {"eula", g->eula},
            {"eulaWarning", g->eula_warning},
            {"busy", g->busy},
            {"name", q(g->name)},
            {"seed", q(g->seed)},
            {"friendText", q(g->friend_text)},
            {"statusTone", int(g->status_tone)},
            {"status", q(g->status)},
            {"fix", optional_text(g->fix)}};
}

// Takes no name: it works on the text `serversCreateField` has stored in the shell, so the typed
// text must have been sent before Add is clicked.
void FlatPagesView::serversCreateFriendAdd() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::add_create_friend(live->shell);
    emit changed();
}

void FlatPagesView::serversCreateFriendRemove(int index) {
    auto live = launcher_.lock();
    if (!live || index < 0) return;
    launcher_view::remove_create_friend(live->shell, static_cast<std::size_t>(index));
    emit changed();
}

void FlatPagesView::serversCreateAccounts() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::flip_create_accounts(live->shell);
    emit changed();
}

void FlatPagesView::serversCreateClose() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::close_create_dialog(live->shell);
    emit changed();
}

void FlatPagesView::serversCreateChoose(const QString& choice, const QString& key) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::choose_create_option(live->shell, choice.toStdString(), key.toStdString());
    emit changed();
}

// Accepts one step up or down; 0, 2 or another number is ignored without a signal, so QML cannot
// jump the player count.
void FlatPagesView::serversCreateStep(int step) {
    auto live = launcher_.lock();
    if (!live || (step != 1 && step != -1)) return;
    launcher_view::step_create_players(live->shell, step);
    emit changed();
}

// The index is a position in the dialog's world list. Negative values are refused before the cast,
// which would turn them into huge positions.
void FlatPagesView::serversCreatePick(int index) {
    auto live = launcher_.lock();
    if (!live || index < 0) return;
    launcher_view::pick_create_world(live->shell, static_cast<std::size_t>(index));
    emit changed();
}

void FlatPagesView::serversCreateEula() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::tick_create_eula(live->shell);
    emit changed();
}

// The number is cast to `CreateField`, so 0 to 2 must match that enum's order; a new field needs a
// higher bound here. It is called at each key, which is why the signal at its end depends on the
// look.
void FlatPagesView::serversCreateField(int field, const QString& text) {
    auto live = launcher_.lock();
    if (!live || field < 0 || field > 2) return;
    launcher_view::type_create_field(live->shell, static_cast<launcher_view::CreateField>(field), text.toStdString());
    // The flat field holds what was typed: nothing to draw. The glass preview
    // and the friend's Add follow every key.
    if (live->shell.create_dialog && live->shell.create_dialog->glass) emit changed();
}

// Returns nothing to QML: what `create_server` leaves in the shell, be it progress or a refusal,
// is read from there after the signal. The version is worked out at the click, so it follows the
// instance selected now and not the one selected when the dialog opened.
void FlatPagesView::serversCreateGo() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::create_server(live->shell, live->shell_hooks, server_version(*live));
    emit changed();
}

namespace {

// The one clock for this page: copies are noted with it and the page builders are given it, so the
// age of a copy is measured on a single scale. The hook must be set, since it is called without a
// test.
launcher_view::Instant now_of(const launcher_view::Launcher& live) {
    return live.shell_hooks.now();
}

// The player files and the address as the open server's last poll read them;
// none read yet (or a failed read) shows empty lists.
launcher_view::ServerFacts facts_of(const launcher_view::Launcher& live) {
    const auto& facts = live.shell.servers.facts;
    return facts ? launcher_view::server_facts_from(*facts) : launcher_view::ServerFacts{};
}

// Online and allowed players go out as objects with their flags, banned ones as plain names.
// `server_tabs()` calls this just for the Players tab, so a map without "players" means another
// tab is open, not that nobody is there.
QVariantMap players_map(const launcher_view::FlatServerPlayers& p) {
    QVariantList online, allowed;
    for (const auto& row : p.online)
        online.append(QVariantMap{{"name", q(row.name)}, {"face", q(row.face)}, {"detail", optional_text(row.detail)},
                                  {"op", row.op}});
    for (const auto& row : p.allowed)
        allowed.append(QVariantMap{{"name", q(row.name)},
                                   {"face", q(row.face)},
                                   {"known", row.known},
                                   {"detail", optional_text(row.detail)},
                                   {"op", row.op},
                                   {"listed", row.listed}});
    QStringList banned;
    for (const auto& name : p.banned) banned.append(q(name));
    return {{"onlineHeading", q(p.online_heading)},
            {"onlineEmpty", optional_text(p.online_empty)},
            {"online", online},
            {"stopped", p.stopped},
            {"busy", p.busy},
            {"friendsOnly", p.friends_only},
            {"friendsText", q(p.friends_text)},
            {"typed", q(p.typed)},
            {"fieldError", optional_text(p.field_error)},
            {"allowed", allowed},
            {"bannedNote", optional_text(p.banned_note)},
            {"banned", banned}};
}

// Flattens the invite panel for QML. "limitArmed" reports the state that the actions "limit-arm"
// and "limit-cancel" of `serversSharing` set, and the typed texts are the ones its "token-type"
// and "email-type" actions store.
QVariantMap sharing_map(const launcher_view::FlatSharingPanel& p) {
    QVariantList invitations;
    for (const auto& row : p.invitations)
        invitations.append(QVariantMap{{"id", q(row.id)},
                                       {"invite", q(row.invite)},
                                       {"title", q(row.title)},
                                       {"description", q(row.description)},
                                       {"label", q(row.label)}});
    return {{"token", p.token},
            {"entryOpen", p.entry_open},
            {"tokenTyped", q(p.token_typed)},
            {"tokenPlaceholder", q(p.token_placeholder)},
            {"emailTyped", q(p.email_typed)},
            {"freshLink", optional_text(p.fresh_link)},
            {"freshCopyLabel", q(p.fresh_copy_label)},
            {"invitesError", optional_text(p.invitations_error)},
            {"invitations", invitations},
            {"access", p.access},
            {"accessText", q(p.access_text)},
            {"limitArmed", p.limit_armed},
            {"limitText", q(p.limit_text)},
            {"snippet", q(p.snippet)},
            {"snippetCopyLabel", q(p.snippet_copy_label)},
            {"busy", p.busy}};
}

// The optional notice is split into a text and an error flag. Without a notice they are "" and
// false, and the flag's test stops before it would read through an empty optional. "sharing" goes
// out as the plain number that `server_tabs()` also compares.
QVariantMap overview_map(const launcher_view::FlatServerOverview& o) {
    QVariantList online, console;
    for (const auto& chip : o.online) online.append(QVariantMap{{"name", q(chip.name)}, {"face", q(chip.face)}});
    for (const auto& line : o.console) console.append(QVariantMap{{"text", q(line.text)}, {"command", line.command}});
    return {{"address", q(o.address)},
            {"copyLabel", q(o.copy_label)},
            {"elsewhere", q(o.elsewhere)},
            {"online", online},
            {"sharing", o.sharing},
            {"sharingText", q(o.sharing_text)},
            {"sharingReason", optional_text(o.sharing_reason)},
            {"joinAddress", q(o.join_address)},
            {"joinCopyLabel", q(o.join_copy_label)},
            {"joinLine", q(o.join_line)},
            {"notice", o.notice ? q(o.notice->text) : QString()},
            {"noticeError", o.notice && o.notice->error},
            {"console", console},
            {"consoleEmpty", optional_text(o.console_empty)},
            {"commandField", o.command_field}};
}

}  // namespace

namespace {

// Used for the rows and for the card alike, so a tone has the same number in both places.
int tone_number(launcher_view::DotTone tone) { return static_cast<int>(tone); }

}  // namespace

// Makes the glass data at the first read and then serves the cache until `sync_glass_servers()`
// marks it stale. The three glass getters share one flag and one build, so whichever is read first
// fills the maps and the rows together.
QVariantMap FlatPagesView::glass_servers() const {
    if (!glass_servers_made_) make_glass_servers();
    return glass_servers_;
}

QVariant FlatPagesView::glass_server_card() const {
    if (!glass_servers_made_) make_glass_servers();
    // None while no server is open: QML reads null, not an empty object.
    return glass_card_.isEmpty() ? QVariant() : QVariant(glass_card_);
}

// QML gets the object itself, not a copy of the rows. `make_glass_servers()` refreshes it through
// `show`, so the pointer need not change when the rows do, and there is no signal for it in
// `sync_glass_servers()`.
QObject* FlatPagesView::glass_server_rows() const {
    if (!glass_servers_made_) make_glass_servers();
    return glass_rows_;
}

void FlatPagesView::make_glass_servers() const {
    // Set before the work, not after it: if updating the rows below makes QML read one of the
    // getters, the getter finds the flag set and does not start a second build inside this one.
    glass_servers_made_ = true;
    glass_servers_.clear();
    // The card is refilled further down just when the page has one, so clearing it here is what
    // makes a closed server's card disappear.
    glass_card_.clear();
    auto live = launcher_.lock();
    if (!live) {
        glass_rows_->show({});
        return;
    }
    const auto listed = hosted ? hosted() : std::vector<launcher_view::HostedServer>();
    // The LAN address is taken from the last poll's facts and makes sense for an open server
    // alone; otherwise none is handed over. Facts not yet read give an empty set, so the address
    // may still be absent with a server open.
    const auto lan = live->shell.servers.open ? facts_of(*live).lan_address : std::nullopt;
    const auto page = launcher_view::glass_servers_page(live->shell, listed, live->settings, lan, now_of(*live));
    QVariantList rows;
    for (const auto& row : page.rows)
        rows.append(QVariantMap{{"id", q(row.id)},
                                {"name", q(row.name)},
                                {"detail", q(row.detail)},
                                {"tone", tone_number(row.tone)},
                                {"selected", row.selected}});
    glass_rows_->show(rows);
    // Writes straight into the member through a reference. The assignment replaces the whole map,
    // so the keys inserted below have to come after it, or they would be lost.
    QVariantMap& out = glass_servers_;
    out = {{"title", q(page.title)},
           {"subtitle", q(page.subtitle)},
           {"adding", page.adding},
           {"emptyText", optional_text(page.empty_text)},
           {"emptyError", optional_text(page.empty_error)},
           {"address", optional_text(page.address)},
           {"addressCopied", page.address_copied},
           {"tab", static_cast<int>(page.tab)},
           {"partner", bool(page.partner)},
           {"partnerHide", page.partner && page.partner->hide}};
    // These keys exist just while a server is open. As the map was replaced above, nothing of a
    // server closed since the last build can linger in it.
    if (live->shell.servers.open) {
        const auto panel = launcher_view::glass_address_panel(live->shell, facts_of(*live), now_of(*live));
        QVariantList buttons;
        for (const auto& button : panel.buttons) buttons.append(QVariantMap{{"id", q(button.id)}, {"label", q(button.label)}});
        QVariantList online;
        for (const auto& player : panel.online)
            online.append(QVariantMap{{"name", q(player.name)}, {"face", q(player.face)}, {"role", q(player.role)}});
        out.insert(QStringLiteral("internetText"), q(panel.internet_text));
        out.insert(QStringLiteral("internetButtons"), buttons);
        out.insert(QStringLiteral("joinAddress"), optional_text(panel.join_address));
        out.insert(QStringLiteral("joinCopied"), panel.join_copied);
        out.insert(QStringLiteral("tsNotice"), optional_text(panel.notice));
        out.insert(QStringLiteral("tsNoticeError"), panel.notice_error);
        out.insert(QStringLiteral("online"), online);
        out.insert(QStringLiteral("detail"), detail_map(launcher_view::flat_server_detail(live->shell, live->shell.server_page)));
    }
    // Tied to the card and not to `servers.open`, because the prompt needs the name and the card
    // is where the glass page carries it.
    if (page.card) out.insert(QStringLiteral("deleteRow"), delete_map(live->shell, page.card->name));
    if (page.card) {
        const auto& c = *page.card;
        glass_card_ = QVariantMap{{"tone", tone_number(c.tone)},
                                  {"status", q(c.status)},
                                  {"name", q(c.name)},
                                  {"detail", q(c.detail)},
                                  {"running", c.running},
                                  {"busy", c.busy},
                                  {"crashNote", optional_text(c.crash_note)},
                                  {"busyLine", optional_text(c.busy_line)},
                                  {"problem", optional_text(c.problem)},
                                  {"fix", optional_text(c.fix)},
                                  {"notice", optional_text(c.notice)},
                                  {"restartNote", optional_text(c.restart_note)},
                                  {"consoleEmpty", q(c.console_empty)}};
    }
}

// Opens by position, so the list may have changed since the row was drawn. A fresh list is fetched
// once, checked and passed on, so the index and the list belong together: with three servers, 0 to
// 2 open one and 3 is ignored.
void FlatPagesView::serversOpenRow(int index) {
    auto live = launcher_.lock();
    if (!live || !hosted || index < 0) return;
    const auto listed = hosted();
    if (static_cast<std::size_t>(index) >= listed.size()) return;
    launcher_view::open_server_row(live->shell, listed, static_cast<std::size_t>(index));
    launcher_view::read_server_details(live->shell, live->shell_hooks);
    launcher_view::settle_server_page(live->shell);
    emit changed();
}

// Builds the Overview or Players tab at the first read and serves the cached map while
// `tabs_made_` stays set. Without a launcher or an open server it returns an empty map and leaves
// the flag alone, so the next read tries again.
QVariantMap FlatPagesView::server_tabs() const {
    if (tabs_made_) return tabs_;
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return {};
    const auto tab = live->shell.server_page.tab;
    tabs_.clear();
    // The other tabs need nothing from here. They leave the map empty but still reach the end, so
    // the empty result is cached too and they do not come back through this code at each read.
    if (tab == launcher_view::ServerTab::Overview || tab == launcher_view::ServerTab::Players) {
        const auto facts = facts_of(*live);
        if (tab == launcher_view::ServerTab::Players) {
            tabs_.insert(QStringLiteral("players"), players_map(launcher_view::flat_server_players(live->shell, facts)));
            // The glass Players tab's invite section, once Tailscale runs.
            if (launcher_view::flat_server_overview(live->shell, facts, now_of(*live)).sharing == 4)
                tabs_.insert(QStringLiteral("sharing"),
                             sharing_map(launcher_view::flat_sharing_panel(live->shell, now_of(*live))));
        } else {
            // Built once and used twice, for the sharing test and for the map. The Players branch
            // has no use for an overview of its own and makes one just to learn the sharing state.
            const auto overview = launcher_view::flat_server_overview(live->shell, facts, now_of(*live));
            if (overview.sharing == 4)
                tabs_.insert(QStringLiteral("sharing"),
                             sharing_map(launcher_view::flat_sharing_panel(live->shell, now_of(*live))));
            tabs_.insert(QStringLiteral("overview"), overview_map(overview));
        }
    }
    tabs_made_ = true;
    return tabs_;
}

void FlatPagesView::serversPlayerType(const QString& text) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    // The error is compared before and after the key. If one was shown and the typing removed it,
    // the page is redrawn to take it away; if there was none before and none after, the key passes
    // without a signal. Only its presence counts, not its wording.
    const bool had_error = live->shell.server_page.player_error.has_value();
    launcher_view::type_player_name(live->shell, text.toStdString());
    // The field holds what was typed: nothing to draw.
    if (had_error != live->shell.server_page.player_error.has_value()) emit changed();
}

// The name is not an argument: it is the text `serversPlayerType` has stored in the shell, so
// typing has to reach the shell before this click.
void FlatPagesView::serversLetIn() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) { launcher_view::let_player_in(shell, hooks); });
}

void FlatPagesView::serversOperator(const QString& name, bool op) {
    on_page(launcher_, *this,
            [&](auto& shell, auto& hooks) { launcher_view::change_operator(shell, hooks, name.toStdString(), op); });
}

void FlatPagesView::serversRemovePlayer(const QString& name) {
    on_page(launcher_, *this,
            [&](auto& shell, auto& hooks) { launcher_view::remove_allowed_player(shell, hooks, name.toStdString()); });
}

void FlatPagesView::serversPlayerCommand(const QString& verb, const QString& name) {
    on_page(launcher_, *this, [&](auto& shell, auto& hooks) {
        launcher_view::player_command(shell, hooks, verb.toStdString(), name.toStdString());
    });
}

// The override is asked first, and the system clipboard is used just when it declines. An empty
// text is refused at the start, so a Copy with nothing to copy does not wipe what the clipboard
// holds.
void FlatPagesView::serversCopy(const QString& text) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open || text.isEmpty()) return;
    // Through the clipboard seam, as every other Copy of the window goes.
    if (!desktop_seams::copy_to_clipboard_override(text.toStdString()))
        if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    // Notes the text together with the time; the page builders get the same clock from `now_of`,
    // which lets a copy mark run out by itself.
    launcher_view::note_copied(live->shell, text.toStdString(), now_of(*live));
    emit changed();
}

// Writes nothing to the clipboard: it does just the noting half of `serversCopy`, for an address
// that has been copied already.
void FlatPagesView::serversAddressCopied(const QString& address) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open || address.isEmpty()) return;
    launcher_view::note_copied(live->shell, address.toStdString(), now_of(*live));
    emit changed();
}

// Follows `serversSubmit`: settle, submit by field id, redraw, signal. The command is not passed
// in because the line editor already holds it.
void FlatPagesView::serversSend() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    launcher_view::settle_server_page(live->shell);
    // Send is the command field's Enter: the field's text, trimmed and emptied there.
    live->submit_field(line_edit::id_of(line_edit::TextField::Command));
    live->redraw();
    emit changed();
}

void FlatPagesView::serversTailscaleCheck() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) { launcher_view::check_tailscale(shell, hooks); });
}

void FlatPagesView::serversTailscaleInstall() { openLink(QStringLiteral("https://tailscale.com/download/linux")); }

void FlatPagesView::serversTailscaleOpen() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) {
        // Ends in one of three ways: the call fails and its message is the error; the call is
        // answered and the answer's own error is taken, absent if all went well; or there is no
        // call hook, and nothing is noted, though `on_page` still signals.
        std::optional<std::string> error;
        if (!hooks.call) return;
        if (auto answer = shell_messages::call(hooks.call, shell_messages::TailscaleApp{}); !answer)
            error = answer.error().message();
        else
            error = std::move(answer->error);
        launcher_view::tailscale_app_opened(shell, std::move(error));
    });
}

// One entry for the sharing panel's clicks, chosen by the action's name. `value` matters to typing
// and to "withdraw" and is ignored by the rest. An unknown action returns before the signal, so a
// misspelt name in QML shows up as a click without effect.
void FlatPagesView::serversSharing(const QString& action, const QString& value) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    namespace lv = launcher_view;
    // Typing only keeps the text: nothing to draw.
    if (action == QLatin1String("token-type")) return lv::type_tailscale_token(shell, value.toStdString());
    if (action == QLatin1String("email-type")) return lv::type_invite_email(shell, value.toStdString());
    // "limit-arm" and "limit-cancel" just set the armed state, while "limit" and "unlimit" apply
    // the access change through the hooks. The chain does not check that arming came first; it
    // passes "limit" on as it is.
    if (action == QLatin1String("token-open")) lv::open_token_entry(shell);
    else if (action == QLatin1String("token-save")) lv::save_tailscale_token(shell, hooks);
    else if (action == QLatin1String("invite")) lv::make_tailscale_invite(shell, hooks);
    else if (action == QLatin1String("withdraw")) lv::withdraw_tailscale_invite(shell, hooks, value.toStdString());
    else if (action == QLatin1String("limit-arm")) lv::arm_tailscale_limit(shell, true);
    else if (action == QLatin1String("limit-cancel")) lv::arm_tailscale_limit(shell, false);
    else if (action == QLatin1String("limit")) lv::apply_tailscale_access(shell, hooks, true);
    else if (action == QLatin1String("unlimit")) lv::apply_tailscale_access(shell, hooks, false);
    else if (action == QLatin1String("forget")) lv::forget_tailscale_token(shell, hooks);
    else return;
    emit changed();
}

void FlatPagesView::serversTailscaleAdmin(const QString& page) {
    // The admin console's own pages; nothing else is opened from here.
    static const QString console = QStringLiteral("https://login.tailscale.com");
    if (page == QLatin1String("machines")) openLink(console + QStringLiteral("/admin/machines"));
    else if (page == QLatin1String("keys")) openLink(console + QStringLiteral("/admin/settings/keys"));
    else if (page == QLatin1String("acls")) openLink(console + QStringLiteral("/admin/acls/file"));
}

void FlatPagesView::serversTailscaleLogin() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    const auto& status = live->shell.sharing.status;
    // Only a sign-in link of the https scheme goes to the browser; else the app.
    if (status && status->auth_url && status->auth_url->starts_with("https://")) {
        // Strict parsing makes a malformed link an invalid URL instead of letting Qt repair it
        // into a different one. Afterwards the app is noted as opened without an error, the same
        // note `serversTailscaleOpen` leaves when it succeeds.
        QDesktopServices::openUrl(QUrl(q(*status->auth_url), QUrl::StrictMode));
        launcher_view::tailscale_app_opened(live->shell, std::nullopt);
        emit changed();
        return;
    }
    // No signal is needed here, because this call goes through `on_page`, which sends one itself.
    serversTailscaleOpen();
}

}  // namespace window
