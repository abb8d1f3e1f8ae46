/*
 * Turns the launcher's Mods and Servers state into Qt maps and carries the user's actions back
 * into that state. The maps are built anew on each read and not kept here. An action typically
 * locks the weakly held launcher, checks its input, calls into launcher_view and emits changed, so
 * that the maps are read again. Work on mods goes through mods_target(), which finds the instance
 * to act on, and new listings go through search_again(). Server lists come from the hosted
 * callback, which may be unset, and failed server actions leave their message in the shell's
 * page_error.
 */
#include "window/flat_pages_view.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QVariantList>

#include "page_handlers/page_handlers.hpp"
#include "page_handlers/page_state.hpp"

namespace window {
namespace {

// Takes the length from the view, so the text need not be zero-terminated.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// An absent text becomes an empty string and not an invalid variant, so the reader gets a string
// in both cases and cannot tell absent from empty.
QVariant optional_text(const std::optional<std::string>& text) { return text ? QVariant(q(*text)) : QVariant(QString()); }

// The switch has no default, which lets a compiler warn about a loader kind added later. The last
// return covers a value outside the four names.
std::string_view loader_name(shared_enums::LoaderKind kind) {
    switch (kind) {
    case shared_enums::LoaderKind::Fabric: return "fabric";
    case shared_enums::LoaderKind::Quilt: return "quilt";
    case shared_enums::LoaderKind::Forge: return "forge";
    case shared_enums::LoaderKind::Neoforge: return "neoforge";
    }
    return "fabric";
}

// The action and value travel with the button, and modsFilter() takes the same pair back as text.
QVariantList buttons(const std::vector<launcher_view::FilterButton>& list) {
    QVariantList out;
    for (const auto& b : list)
        out.append(QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"action", q(b.action)}, {"value", q(b.value)},
                               {"picked", b.picked}});
    return out;
}

QVariantMap project_map(const launcher_view::FlatProjectPage& p) {
    QStringList categories;
    for (const auto& c : p.categories) categories.append(q(c));
    QVariantList links, tabs, versions;
    for (const auto& l : p.links) links.append(QVariantMap{{"id", q(l.id)}, {"label", q(l.label)}, {"url", q(l.url)}});
    for (const auto& t : p.tabs)
        tabs.append(QVariantMap{{"id", q(t.id)}, {"label", q(t.label)}, {"tab", t.tab}, {"selected", t.selected}});
    for (const auto& v : p.versions)
        versions.append(QVariantMap{{"id", q(v.id)}, {"number", q(v.number)}, {"facts", q(v.facts)}});
    QVariantMap out{{"title", q(p.title)},
                    {"authorLine", q(p.author_line)},
                    {"statsLine", q(p.stats_line)},
                    {"categories", categories},
                    {"installWord", optional_text(p.install_word)},
                    {"installButton", p.install_button},
                    {"installLabel", q(p.install_label)},
                    {"installEnabled", p.install_enabled},
                    {"links", links},
                    {"tabs", tabs},
                    {"loading", optional_text(p.loading)},
                    {"error", optional_text(p.error)},
                    {"body", q(p.body)},
                    {"galleryEmpty", optional_text(p.gallery_empty)},
                    {"versions", versions},
                    {"picture", bool(p.picture)}};
    // The four picture keys exist only when there is a picture, so a reader checks "picture"
    // first. Back and next are plain ints, the type modsGallery() takes.
    if (p.picture)
        out.insert(QVariantMap{{"pictureCaption", q(p.picture->caption)},
                               {"pictureCounter", q(p.picture->counter)},
                               {"pictureBack", static_cast<int>(p.picture->back)},
                               {"pictureNext", static_cast<int>(p.picture->next)}});
    return out;
}

// The link is a separate argument because the caller takes it from the shell's typed text and not
// from the card.
QVariantMap github_map(const launcher_view::FlatGithubCard& g, const std::string& link) {
    QVariantList picks;
    for (const auto& p : g.picks) picks.append(QVariantMap{{"id", q(p.id)}, {"label", q(p.label)}, {"mod", q(p.mod)}});
    return {{"link", q(link)},
            {"busy", g.busy},
            {"busyText", optional_text(g.busy_text)},
            {"prompt", g.prompt},
            {"what", q(g.what)},
            {"treeUrl", q(g.tree_url)},
            {"chooseText", optional_text(g.choose_text)},
            {"picks", picks},
            {"done", optional_text(g.done)},
            {"problem", optional_text(g.problem)}};
}

QVariantList options(const std::vector<launcher_view::FlatModsPage::Option>& list) {
    QVariantList out;
    for (const auto& o : list)
        out.append(QVariantMap{{"id", q(o.id)}, {"label", q(o.label)}, {"value", o.value}, {"selected", o.selected}});
    return out;
}

// Another kind or source lists other things: its filters start empty and an open project closes.
void new_listing(launcher_view::Launcher& live) {
    // Callers set the new kind or source first and search afterwards, so that search already runs
    // without the old filters.
    live.shell.mods.filters = {};
    launcher_view::close_result_project(live.shell);
}

}  // namespace

// Finds the instance that searches and installs are for. An empty target comes back when the
// launcher or its page back end is missing, or when no listed instance fits.
launcher_view::ModsTarget FlatPagesView::mods_target() const {
    launcher_view::ModsTarget target;
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return target;
    // The lists are reloaded before the reference below is taken, since the chosen pointer points
    // into that list and must not outlive a reload.
    live->reload_lists();
    const auto& listed = live->page().instances;
    // The selected instance, else the game's own one.
    const auto* chosen = static_cast<const instances::ListedInstance*>(nullptr);
    // If the settings name an instance, only that id matches; the Home instance is considered just
    // when none is named. A named id that is no longer listed therefore gives an empty target and
    // does not fall back to Home.
    for (const auto& one : listed)
        if ((live->settings.instance && one.id == *live->settings.instance) ||
            (!live->settings.instance && one.kind == instances::InstanceKind::Home))
            chosen = &one;
    if (!chosen) return target;
    // The game's own instance is the one the jobs take when none is named.
    if (chosen->kind != instances::InstanceKind::Home) target.instance = chosen->id;
    // The name is filled in for the Home instance too, even though its id is left out above.
    target.name = chosen->name;
    // The Minecraft version and loader are optional on their own: an instance without a loader
    // still passes on its version, and one without Java facts passes on neither.
    if (chosen->java) {
        target.java_minecraft = chosen->java->minecraft;
        if (chosen->java->loader) target.java_loader = std::string(loader_name(chosen->java->loader->kind));
    }
    return target;
}

// Although const, a read is not free of effects, because mods_target() has the launcher reload its
// lists.
QVariantMap FlatPagesView::mods() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // The target is worked out on each read, so the page follows a change of the selected instance
    // without being told.
    const auto page = launcher_view::flat_mods_page(live->shell, live->shell.mods, mods_target());
    QVariantList kinds;
    for (const auto& tab : page.kinds)
        kinds.append(QVariantMap{{"id", q(tab.id)}, {"label", q(tab.label)}, {"icon", q(tab.icon)},
                                 {"kind", tab.kind}, {"selected", tab.selected}});
    QVariantList rows;
    for (const auto& row : page.rows)
        rows.append(QVariantMap{{"id", q(row.id)},
                                {"project", q(row.project)},
                                {"title", q(row.title)},
                                {"description", q(row.description)},
                                {"author", q(row.author)},
                                {"installId", q(row.install_id)},
                                {"installLabel", q(row.install_label)},
                                {"port", optional_text(row.port)},
                                {"portOk", row.port_ok}});
    QVariantList sections;
    for (const auto& section : page.filter_sections)
        sections.append(QVariantMap{{"title", q(section.title)}, {"buttons", buttons(section.buttons)}});
    // Missing progress is sent as -1.0, because 0 is a real value for a job that has just begun.
    // The clear button is wrapped as a list of one or none, and a missing project or GitHub card
    // is an invalid variant, unlike the missing texts, which become empty strings.
    return {{"title", q(page.title)},
            {"subtitle", q(page.subtitle)},
            {"kinds", kinds},
            {"everythingRow", page.everything_row},
            {"everything", live->shell.mods.show_everything},
            {"sourceRow", page.source_row},
            {"sources", options(page.sources)},
            {"sourcesComing", q(page.sources_coming)},
            {"sortRow", page.sort_row},
            {"sorts", options(page.sorts)},
            {"query", q(live->shell.mods.query)},
            {"targetLine", q(page.target_line)},
            {"progressText", optional_text(page.progress_text)},
            {"progress", page.progress ? static_cast<double>(*page.progress) : -1.0},
            {"installResult", optional_text(page.install_result)},
            {"installFailed", page.install_failed},
            {"error", optional_text(page.error)},
            {"rows", rows},
            {"more", page.more},
            {"moreEnabled", page.more_enabled},
            {"emptyText", optional_text(page.empty_text)},
            {"filtersLabel", q(page.filters_label)},
            {"filtersOpen", page.filters_open},
            {"filtersLoading", optional_text(page.filters_loading)},
            {"filterSections", sections},
            {"filtersClear", page.filters_clear ? buttons({*page.filters_clear}) : QVariantList()},
            {"chips", buttons(page.chips)},
            {"project", page.project ? QVariant(project_map(*page.project)) : QVariant()},
            {"github", page.github ? QVariant(github_map(*page.github, live->shell.mods.github_link)) : QVariant()},
            {"updateAll", optional_text(page.update_all)},
            {"updateAllEnabled", page.update_all_enabled}};
}

// The shared way into a search. False asks for a new listing and true for more of the present one;
// the target is looked up again in both cases.
void FlatPagesView::search_again(bool more) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::search_mods_page(live->shell, live->shell_hooks, mods_target(), more);
    emit changed();
}

// Kinds run from 0 to 4. Picking the current kind again returns early, which keeps the filters and
// the open project that new_listing() would drop.
void FlatPagesView::modsKind(int kind) {
    auto live = launcher_.lock();
    if (!live || kind < 0 || kind > 4 || live->shell.mods.content_kind == kind) return;
    // The range check has to come first: cast unchecked, 256 would wrap to 0 and pass as a valid
    // kind.
    live->shell.mods.content_kind = static_cast<std::uint8_t>(kind);
    new_listing(*live);
    search_again(false);
}

// Accepts 0 and 2, and refuses other numbers, including 1. As with kinds, the current source is
// left alone.
void FlatPagesView::modsSource(int source) {
    auto live = launcher_.lock();
    if (!live || (source != 0 && source != 2) || live->shell.mods.source == source) return;
    live->shell.mods.source = static_cast<std::uint8_t>(source);
    new_listing(*live);
    search_again(false);
}

// A new order sorts the same listing, so filters and an open project stay. Picking the current
// order again does run the search once more.
void FlatPagesView::modsSort(int order) {
    auto live = launcher_.lock();
    if (!live || order < 0 || order > 4) return;
    live->shell.mods.sort = static_cast<content::SearchSort>(order);
    search_again(false);
}

// Flips the flag before searching, since the search reads the shell and is not passed the flag.
void FlatPagesView::modsEverything() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.mods.show_everything = !live->shell.mods.show_everything;
    search_again(false);
}

// The text is stored in the shell first, where both the search and the next read of the map find
// it.
void FlatPagesView::modsSearch(const QString& query) {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.mods.query = query.toStdString();
    search_again(false);
}

void FlatPagesView::modsMore() { search_again(true); }

// Installs into the instance selected at the moment of the click, not the one selected when the
// list was drawn.
void FlatPagesView::modsInstall(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::install_result_row(live->shell, live->shell_hooks, mods_target(), project.toStdString());
    emit changed();
}

void FlatPagesView::modsFilters() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::toggle_filters(live->shell, live->shell_hooks);
    emit changed();
}

// Hands back the action and value that buttons() put in the map. Their meaning is settled in
// click_filter(), so a new kind of filter button needs no change here.
void FlatPagesView::modsFilter(const QString& action, const QString& value) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::click_filter(live->shell, live->shell_hooks, mods_target(), action.toStdString(), value.toStdString());
    emit changed();
}

void FlatPagesView::modsOpenProject(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::open_result_project(live->shell, live->shell_hooks, project.toStdString());
    emit changed();
}

// Closes the project but runs no search, so filters and query stay as they were.
void FlatPagesView::modsBack() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::close_result_project(live->shell);
    emit changed();
}

// Tabs 0 to 2 exist only on an open project; without one the click is dropped and nothing is
// redrawn.
void FlatPagesView::modsProjectTab(int tab) {
    auto live = launcher_.lock();
    if (!live || !live->shell.browser.project || tab < 0 || tab > 2) return;
    live->shell.mods.project_tab = static_cast<std::uint8_t>(tab);
    emit changed();
}

// A negative index is refused before the cast, because -1 as a size_t would become the largest
// possible index.
void FlatPagesView::modsGallery(int index) {
    auto live = launcher_.lock();
    if (!live || !live->shell.browser.project || index < 0) return;
    live->shell.mods.gallery_index = static_cast<std::size_t>(index);
    emit changed();
}

void FlatPagesView::modsProjectInstall() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::install_open_project(live->shell, live->shell_hooks, mods_target());
    emit changed();
}

void FlatPagesView::modsUpdateAll() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::update_all_installed(live->shell, live->shell_hooks, mods_target());
    emit changed();
}

void FlatPagesView::modsGithubLink(const QString& text) {
    auto live = launcher_.lock();
    if (!live) return;
    // Kept as typed, without a redraw: the field shows it already.
    live->shell.mods.github_link = text.toStdString();
}

// Takes no link, because modsGithubLink() has already stored the typed text in the shell. That
// call therefore has to come first.
void FlatPagesView::modsGithubAdd() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::add_from_github(live->shell, live->shell_hooks, mods_target());
    emit changed();
}

// An empty string means that no mod was picked and is passed on as no value, so it cannot be
// mistaken for a mod with an empty name.
void FlatPagesView::modsGithubTrust(const QString& mod) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::trust_github(live->shell, live->shell_hooks,
                                mod.isEmpty() ? std::nullopt : std::optional<std::string>(mod.toStdString()));
    emit changed();
}

void FlatPagesView::modsGithubCancel() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::cancel_github(live->shell);
    emit changed();
}

// The string is parsed strictly, without Qt's usual repair of malformed text. A file: address
// fails on its scheme and a web address without a host fails on the last test. QUrl lowers the
// scheme, so "HTTPS" passes too.
void FlatPagesView::openLink(const QString& url) {
    // Addresses come from the content sources: only web pages are opened.
    const QUrl link(url, QUrl::StrictMode);
    if (!link.isValid() || (link.scheme() != "https" && link.scheme() != "http") || link.host().isEmpty()) return;
    QDesktopServices::openUrl(link);
}

// Brings the shell up to date before the maps are read again. The GitHub card is settled first,
// then the Mods page is opened if it is the one showing and the palette is not glass, and the
// server list comes last. The signal is sent even when the launcher is gone, and the maps then
// read as empty.
void FlatPagesView::refresh() {
    auto live = launcher_.lock();
    if (live) launcher_view::settle_github_card(live->shell);
    if (live && live->shell.page == launcher_view::Page::Mods && !live->palette.glass)
        launcher_view::open_mods_page(live->shell, live->shell_hooks, mods_target());
    if (live && hosted) {
        // Asked once and used twice, so the list given to the shell and the one searched below are
        // the same.
        const auto listed = hosted();
        launcher_view::list_servers(live->shell, listed);
        // A side list row names the server the page shows.
        const auto& shown = live->shell.shown_server;
        // Opens the named server only if it is not open already, compared by folder, so repeated
        // refreshes do not open it again. A folder that is not listed opens nothing.
        if (shown && (!live->shell.servers.open || live->shell.servers.open->folder != *shown))
            for (const auto& server : listed)
                if (server.folder == *shown) launcher_view::open_listed_server(live->shell, server);
    }
    emit changed();
}

// With no hosted callback the page is built from an empty list, so it still has its title and
// texts.
QVariantMap FlatPagesView::servers() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto listed = hosted ? hosted() : std::vector<launcher_view::HostedServer>();
    const auto page = launcher_view::flat_servers_page(live->shell, listed, QDir::homePath().toStdString());
    QVariantList rows;
    for (const auto& row : page.rows)
        rows.append(QVariantMap{{"id", q(row.id)}, {"name", q(row.name)}, {"detail", q(row.detail)}});
    QVariantMap out{{"title", q(page.title)},
                    {"subtitle", q(page.subtitle)},
                    {"adding", page.adding},
                    {"problem", page.problem ? q(page.problem->message) : QString()},
                    {"problemFix", page.problem ? optional_text(page.problem->fix) : QVariant(QString())},
                    {"rows", rows},
                    {"emptyText", optional_text(page.empty_text)},
                    {"open", bool(page.open)}};
    // The banner depends on the settings alone, so it is worked out apart from the page.
    const auto partner = launcher_view::partner_banner(live->settings);
    // The banner is tested before its hide flag is read, because it may be absent.
    out.insert(QVariantMap{{"partner", bool(partner)}, {"partnerHide", partner && partner->hide}});
    // The open server's keys are added only while one is open; a reader checks "open" first.
    if (page.open) {
        QStringList console, progress;
        for (const auto& line : page.open->console) console.append(q(line));
        for (const auto& line : page.open->progress) progress.append(q(line));
        // Console and progress lines are joined with line breaks into one text each, so two lines
        // "a" and "b" arrive as a single string.
        out.insert(QVariantMap{{"openName", q(page.open->name)},
                               {"openFolder", q(page.open->folder)},
                               {"openStatus", q(page.open->status)},
                               {"openRunning", page.open->running},
                               {"openStarting", page.open->starting},
                               {"openConsole", console.join(QLatin1Char('\n'))},
                               {"openProgress", progress.join(QLatin1Char('\n'))},
                               {"openPanel", page.open->running_panel},
                               {"openNotice", optional_text(page.open->notice)}});
    }
    return out;
}

void FlatPagesView::serversOpen(const QString& name) {
    auto live = launcher_.lock();
    if (!live || !hosted) return;
    // Matches by the shown name, while refresh() matches by folder. The loop returns at the first
    // match, so of two servers with one name the first listed opens. A name not in the list
    // changes nothing and sends no signal.
    for (const auto& server : hosted())
        if (q(server.name) == name) {
            launcher_view::open_listed_server(live->shell, server);
            emit changed();
            return;
        }
}

void FlatPagesView::serversBack() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::close_server(live->shell);
    // Forgetting the shown server matters as much as closing it, because refresh() would otherwise
    // find the name still set and open the server again.
    live->shell.shown_server.reset();
    emit changed();
}

void FlatPagesView::serversStart() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    // Copied, because the call below is given the whole shell and could replace the open server
    // while its id and folder are in use.
    const auto open = *live->shell.servers.open;
    // A failure does not leave this method; its message is stored for the page and the signal goes
    // out either way.
    if (auto started = launcher_view::start_hosted_server(live->shell, live->shell_hooks, open.id, open.folder); !started)
        live->shell.servers.page_error = started.error().message();
    emit changed();
}

void FlatPagesView::serversStop() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    // A copy for the same reason as when starting, as the shell is passed on below.
    const auto open = *live->shell.servers.open;
    // Stopping is an ordinary server action with the word "stop", while starting has a call of its
    // own.
    if (auto stopped = launcher_view::run_server_action(live->shell, live->shell_hooks, open.id, open.folder, {"stop"});
        !stopped)
        live->shell.servers.page_error = stopped.error().message();
    emit changed();
}

void FlatPagesView::serversPanel() {
    auto live = launcher_.lock();
    if (!live) return;
    // No server is named here, so open_server_panel() has to find it through the shell and reports
    // a failure as an error.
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

void FlatPagesView::serversFix() {
    auto live = launcher_.lock();
    if (!live) return;
    // The problem to fix is not passed either; it is taken from the shell, and a fix that fails
    // puts its message in page_error.
    if (auto fixed = launcher_view::fix_server_problem(live->shell, live->shell_hooks); !fixed)
        live->shell.servers.page_error = fixed.error().message();
    emit changed();
}

void FlatPagesView::serversAdd(const QUrl& folder) {
    auto live = launcher_.lock();
    // A folder address that is not on this computer's file system has no local path, so it is
    // ignored without a message.
    if (!live || !folder.isLocalFile()) return;
    // Cleaning removes a trailing slash, and the name below depends on that: "/srv/survival/"
    // would give an empty file name, but "/srv/survival" gives "survival".
    const QString path = QDir::cleanPath(folder.toLocalFile());
    if (auto added = launcher_view::add_server_folder(live->shell, live->shell_hooks, QFileInfo(path).fileName().toStdString(),
                                                      path.toStdString(), live->settings.selected);
        !added)
        live->shell.servers.page_error = added.error().message();
    emit changed();
}

// Goes through openLink(), so the partner's address meets the same scheme and host checks as
// addresses from content sources.
void FlatPagesView::serversPartner() { openLink(q(page_handlers::partner_link())); }

void FlatPagesView::serversHidePartner() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::hide_partner(live->shell, live->settings, live->shell_hooks);
    // The save banner shows a failed save.
    if (live->shell_hooks.redraw) live->shell_hooks.redraw();
    emit changed();
}

}  // namespace window
