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
#include "launcher_view/glass_mods.hpp"
#include "launcher_view/glass_server_create.hpp"
#include "launcher_view/native_build.hpp"
#include "launcher_view/native_panel.hpp"
#include "launcher_view/flat_server_page.hpp"
#include "launcher_view/flat_server_tabs.hpp"
#include "launcher_view/glass_servers.hpp"
#include "launcher_view/sharing.hpp"
#include "launcher_view/sharing_panel.hpp"
#include "launcher_view/sizes.hpp"
#include "page_handlers/page_handlers.hpp"
#include "page_handlers/page_state.hpp"
#include "worlds/worlds.hpp"
#include "window_kit/flat_mods_rows.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QVariant optional_text(const std::optional<std::string>& text) { return text ? QVariant(q(*text)) : QVariant(QString()); }

std::string_view loader_name(shared_enums::LoaderKind kind) {
    switch (kind) {
    case shared_enums::LoaderKind::Fabric: return "fabric";
    case shared_enums::LoaderKind::Quilt: return "quilt";
    case shared_enums::LoaderKind::Forge: return "forge";
    case shared_enums::LoaderKind::Neoforge: return "neoforge";
    }
    return "fabric";
}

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
        versions.append(QVariantMap{{"id", q(v.id)}, {"number", q(v.number)}, {"facts", q(v.facts)}, {"verdict", q(v.verdict)}});
    QVariantList port_lists;
    for (const auto& list : p.port_lists) {
        QStringList lines;
        for (const auto& line : list.lines) lines.append(q(line));
        port_lists.append(QVariantMap{{"label", q(list.label)}, {"lines", lines}});
    }
    const auto file_url = [](const std::optional<std::string>& file) {
        return file ? QUrl::fromLocalFile(q(*file)).toString() : QString();
    };
    QVariantMap out{{"icon", file_url(p.icon)},
                    {"initial", q(p.initial)},
                    {"portLists", port_lists},
                    {"title", q(p.title)},
                    {"authorLine", q(p.author_line)},
                    {"statsLine", q(p.stats_line)},
                    {"categories", categories},
                    {"installWord", optional_text(p.install_word)},
                    {"verdict", optional_text(p.verdict)},
                    {"verdictTone", p.verdict_tone},
                    {"verdictMessage", optional_text(p.verdict_message)},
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
                    {"picture", bool(p.picture)},
                    {"registryRow", p.registry_row},
                    {"rating", window_kit::rating_value(p.rating)},
                    {"rateUrl", q(p.rate_url)},
                    {"starUrl", optional_text(p.star_url)}};
    if (p.picture) {
        QVariantList thumbnails;
        for (const auto& t : p.picture->thumbnails)
            thumbnails.append(QVariantMap{{"id", q(t.id)}, {"file", file_url(t.file)}, {"shown", t.shown}});
        out.insert(QStringLiteral("thumbnails"), thumbnails);
    }
    if (p.picture)
        out.insert(QVariantMap{{"pictureCaption", q(p.picture->caption)},
                               {"pictureCounter", q(p.picture->counter)},
                               {"pictureBack", static_cast<int>(p.picture->back)},
                               {"pictureNext", static_cast<int>(p.picture->next)},
                               {"pictureFile", p.picture->file ? QUrl::fromLocalFile(q(*p.picture->file)).toString()
                                                               : QString()},
                               {"pictureError", optional_text(p.picture->error)}});
    return out;
}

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

QVariantList profile_choices(const launcher_view::NativeProfiles& profiles) {
    QVariantList out;
    for (const auto& c : profiles.choices)
        out.append(QVariantMap{{"id", q(c.id)}, {"label", q(c.label)}, {"value", c.value}, {"selected", c.selected}});
    return out;
}

QVariantList options(const std::vector<launcher_view::FlatModsPage::Option>& list) {
    QVariantList out;
    for (const auto& o : list)
        out.append(QVariantMap{{"id", q(o.id)}, {"label", q(o.label)}, {"value", o.value}, {"selected", o.selected}});
    return out;
}

// Another kind or source lists other things: its filters start empty and an open project closes.
void new_listing(launcher_view::Launcher& live) {
    live.shell.mods.filters = {};
    live.shell.mods.sort.reset();
    live.shell.mods.selected.reset();
    live.shell.mods.armed_remove.reset();
    live.shell.sort_menu_open = false;
    launcher_view::close_result_project(live.shell);
}

QVariantMap step_map(const launcher_view::FlatServerDetail::Step& step) {
    return {{"id", q(step.id)}, {"active", step.active}};
}

QVariantMap row_map(const launcher_view::FlatServerDetail::Row& row) {
    QVariantList options;
    for (const auto& o : row.options)
        options.append(QVariantMap{{"id", q(o.id)}, {"label", q(o.label)}, {"value", q(o.value)}, {"selected", o.selected}});
    return {{"label", q(row.label)},
            {"description", q(row.description)},
            {"danger", row.danger},
            {"control", static_cast<int>(row.control)},
            {"key", q(row.key)},
            {"field", q(row.field)},
            {"text", q(row.text)},
            {"placeholder", q(row.placeholder)},
            {"width", row.width},
            {"save", q(row.save)},
            {"options", options},
            {"less", step_map(row.less)},
            {"more", step_map(row.more)},
            {"number", static_cast<qlonglong>(row.number)},
            {"on", row.on},
            {"active", row.active}};
}

// The Settings tab's last row in either look: the gate, the armed
// confirmation and the prompt around the server's name.
QVariantMap delete_map(const launcher_view::Shell& shell, const std::string& name) {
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

QVariantMap detail_map(const launcher_view::FlatServerDetail& d) {
    QVariantList figures, rows, backups;
    for (const auto& f : d.figures) figures.append(QVariantMap{{"value", q(f.value)}, {"label", q(f.label)}});
    for (const auto& r : d.settings) rows.append(row_map(r));
    for (const auto& b : d.backups)
        backups.append(QVariantMap{{"id", q(b.id)}, {"title", q(b.title)}, {"detail", q(b.detail)}, {"armed", b.armed}});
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

launcher_view::ModsTarget FlatPagesView::mods_target() const {
    launcher_view::ModsTarget target;
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return target;
    // The instance the side list highlights and Home shows.
    const auto* chosen = selected_instance(*live);
    if (!chosen) return target;
    // The game's own instance is the one the jobs take when none is named.
    if (chosen->kind != instances::InstanceKind::Home) target.instance = chosen->id;
    target.name = chosen->name;
    if (chosen->java) {
        target.java_minecraft = chosen->java->minecraft;
        if (chosen->java->loader) target.java_loader = std::string(loader_name(chosen->java->loader->kind));
    }
    return target;
}

FlatPagesView::FlatPagesView(QObject* parent)
    : QObject(parent), glass_rows_(new window_kit::ShownRows(this)), rows_(new window_kit::FlatModsRowModel(this)) {
    // Connected before any binding, so the page's readers see the new map.
    connect(this, &FlatPagesView::changed, this, [this] {
        mods_made_ = false;
        glass_made_ = false;
        packs_made_ = false;
        installed_made_ = false;
        tabs_made_ = false;
        sync_console();
        sync_glass_servers();
    });
}

void FlatPagesView::sync_glass_servers() {
    auto live = launcher_.lock();
    const QVariantMap page = glass_servers_, card = glass_card_;
    glass_servers_made_ = false;
    // Hidden, nothing is made: a reader that comes makes it then.
    if (!live || !live->palette.glass || live->shell.page != launcher_view::Page::Servers) {
        emit glassServersChanged();
        emit glassServerCardChanged();
        return;
    }
    make_glass_servers();
    if (glass_servers_ != page) emit glassServersChanged();
    if (glass_card_ != card) emit glassServerCardChanged();
}

void FlatPagesView::sync_console() {
    auto live = launcher_.lock();
    static const std::deque<std::string> none;
    const auto& lines = live && live->shell.servers.open ? live->shell.servers.console_lines : none;
    if (std::ranges::equal(lines, console_seen_)) return;
    console_seen_.assign(lines.begin(), lines.end());
    console_.clear();
    console_.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines) console_.append(q(line));
    emit consoleChanged();
}

QObject* FlatPagesView::mods_rows() const {
    (void)mods();
    return rows_;
}

QVariantMap FlatPagesView::mods() const {
    if (mods_made_) return mods_;
    auto live = launcher_.lock();
    if (!live) return {};
    // The gallery picture shown is asked for as the page is made (once each).
    launcher_view::ask_project_pictures(live->shell, live->shell_hooks);
    auto page = launcher_view::flat_mods_page(live->shell, live->shell.mods, mods_target());
    QVariantList kinds;
    for (const auto& tab : page.kinds)
        kinds.append(QVariantMap{{"id", q(tab.id)}, {"label", q(tab.label)}, {"icon", q(tab.icon)},
                                 {"kind", tab.kind}, {"selected", tab.selected}});
    QVariantList sections;
    const std::string version_title(i18n::translate("Game version"));
    for (const auto& section : page.filter_sections) {
        QVariantMap made{{"title", q(section.title)}, {"buttons", buttons(section.buttons)}};
        if (section.title == version_title && icons_)
            made.insert("mark", InstanceIcons::map_of(icons_->mark("grass", 20, live->scale_factor)));
        sections.append(made);
    }
    mods_ = {{"title", q(page.title)},
            {"subtitle", q(page.subtitle)},
            {"kinds", kinds},
            {"everythingRow", page.everything_row},
            {"everything", live->shell.mods.show_everything},
            {"sourceRow", page.source_row},
            {"sources", options(page.sources)},
            {"sourcesComing", q(page.sources_coming)},
            {"sortRow", page.sort_row},
            {"sortLabel", q(page.sort_label)},
            {"sortOpen", page.sort_open},
            {"sorts", options(page.sorts)},
            {"query", q(live->shell.mods.query)},
            {"targetLine", q(page.target_line)},
            {"browseHeading", optional_text(page.browse_heading)},
            {"worlds", options(page.worlds)},
            {"progressText", optional_text(page.progress_text)},
            {"progress", page.progress ? static_cast<double>(*page.progress) : -1.0},
            {"installResult", optional_text(page.install_result)},
            {"installFailed", page.install_failed},
            {"error", optional_text(page.error)},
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
            {"updateAllEnabled", page.update_all_enabled},
            {"nativeNotice", optional_text(page.native_notice)}};
    mods_made_ = true;
    // The open project's page stands in place of the rows.
    if (page.project) page.rows.clear();
    rows_->show(std::move(page.rows));
    return mods_;
}

QVariantMap FlatPagesView::glass_mods() const {
    if (glass_made_) return glass_;
    auto live = launcher_.lock();
    if (!live) return {};
    using Page = launcher_view::GlassModsPage;
    const auto pills = [](const std::vector<Page::Pill>& list) {
        QVariantList out;
        for (const auto& p : list)
            out.append(QVariantMap{{"id", q(p.id)}, {"label", q(p.label)}, {"value", p.value}, {"selected", p.selected}});
        return out;
    };
    const auto target = mods_target();
    const auto page = launcher_view::glass_mods_page(live->shell, live->shell.mods, target, glass_width_,
                                                     live->page_back_end ? live->page().instances.size() : 1);
    QVariantList rows;
    for (const auto& r : page.rows)
        rows.append(QVariantMap{{"id", q(r.id)},
                                {"project", q(r.project)},
                                {"title", q(r.title)},
                                {"byline", q(r.byline)},
                                {"summary", q(r.summary)},
                                {"initial", q(r.initial)},
                                {"icon", r.icon ? QUrl::fromLocalFile(q(*r.icon)).toString() : QString()},
                                {"status", q(r.status)},
                                {"tone", static_cast<int>(r.tone)},
                                {"actionId", q(r.action_id)},
                                {"actionLabel", q(r.action_label)},
                                {"action", static_cast<int>(r.action)},
                                {"selected", r.selected}});
    QVariant detail;
    if (page.detail) {
        const auto& d = *page.detail;
        detail = QVariantMap{{"project", q(d.project)},
                             {"title", q(d.title)},
                             {"initial", q(d.initial)},
                             {"icon", d.icon ? QUrl::fromLocalFile(q(*d.icon)).toString() : QString()},
                             {"meta", q(d.meta)},
                             {"summary", q(d.summary)},
                             {"notes", optional_text(d.notes)},
                             {"rating", window_kit::rating_value(d.rating)},
                             {"fit", q(d.fit)},
                             {"tone", static_cast<int>(d.tone)},
                             {"explanation", optional_text(d.explanation)},
                             {"downloads", q(d.downloads)},
                             {"button", static_cast<int>(d.button)},
                             {"buttonId", q(d.button_id)},
                             {"buttonLabel", q(d.button_label)},
                             {"buttonEnabled", d.button_enabled},
                             {"danger", d.danger},
                             {"pageId", q(d.page_id)}};
    }
    glass_ = {{"title", q(page.title)},
              {"subtitle", q(page.subtitle)},
              {"wide", page.wide},
              {"kinds", pills(page.kinds)},
              {"everythingRow", page.everything_row},
              {"everything", page.everything_on},
              {"sourceRow", page.source_row},
              {"sources", pills(page.sources)},
              {"coming", q(page.coming)},
              {"comingWord", q(page.coming_word)},
              {"placeholder", q(page.placeholder)},
              {"sortLabel", q(page.sort_label)},
              {"sortOpen", page.sort_open},
              {"sorts", pills(page.sort_choices)},
              {"targetLine", q(page.target_line)},
              {"worlds", [&] {
                   QVariantList out;
                   for (const auto& w : page.worlds)
                       out.append(QVariantMap{{"id", q(w.id)}, {"label", q(w.label)}, {"selected", w.selected}});
                   return out;
               }()},
              {"statusLabel", optional_text(page.status_label)},
              {"statusStep", optional_text(page.status_step)},
              {"notice", optional_text(page.notice)},
              {"noticeFailed", page.notice_failed},
              {"message", optional_text(page.message)},
              {"rows", rows},
              {"more", page.more},
              {"moreEnabled", page.more_enabled},
              {"detail", detail}};
    // The native build panel of a Torvane instance's mods, once it holds native mods.
    const auto& facts = live->shell.mods.native_facts;
    const auto& n = live->shell.native;
    if (live->shell.mods.content_kind == 2 && !target.java_minecraft && facts &&
        (facts->bundles > 0 || n.status || n.error || n.mismatch))
        glass_.insert("native", native_map(*live, target.name));
    glass_made_ = true;
    return glass_;
}

QVariantMap FlatPagesView::native_map(launcher_view::Launcher& live, const std::string& instance) const {
    const auto panel = launcher_view::native_panel(live.shell, live.shell_hooks, *live.shell.mods.native_facts, instance);
    const auto card = [](const std::optional<launcher_view::NativePanel::Card>& c) -> QVariant {
        if (!c) return {};
        QStringList lines;
        for (const auto& line : c->lines) lines.append(q(line));
        return QVariantMap{{"title", q(c->title)},       {"lines", lines},
                           {"warning", optional_text(c->warning)}, {"goId", q(c->go_id)},
                           {"goLabel", q(c->go_label)}, {"cancelId", q(c->cancel_id)}};
    };
    return QVariantMap{{"title", q(panel.title)},
                       {"pill", optional_text(panel.pill)},
                       {"pillTone", static_cast<int>(panel.pill_tone)},
                       {"message", q(panel.message)},
                       {"messageTone", static_cast<int>(panel.message_tone)},
                       {"lastStep", optional_text(panel.last_step)},
                       {"plays", optional_text(panel.plays)},
                       {"leftOut", [&] {
                            QStringList lines;
                            for (const auto& line : panel.left_out) lines.append(q(line));
                            return lines;
                        }()},
                       {"build", panel.build_button},
                       {"rebuild", optional_text(panel.rebuild_button)},
                       {"mismatch", card(panel.mismatch)},
                       {"trust", card(panel.trust)},
                       {"profiles", profile_choices(launcher_view::native_profiles(live.settings))},
                       {"profileNote", q(launcher_view::native_profiles(live.settings).description)}};
}

QVariant FlatPagesView::home_native() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.mods.native_facts) return {};
    const auto target = mods_target();
    if (target.java_minecraft) return {};
    return native_map(*live, target.name);
}

void FlatPagesView::read_native_facts() {
    auto live = launcher_.lock();
    if (!live || !call || !live->page_back_end) return;
    // The instance the page installs into, and the build it plays: its pin, else the selected version, once installed.
    const auto& listed = live->page().instances;
    const auto chosen = std::ranges::find_if(listed, [&](const instances::ListedInstance& one) {
        return live->settings.instance ? one.id == *live->settings.instance : one.kind == instances::InstanceKind::Home;
    });
    if (chosen == listed.end() || chosen->java) return;
    const auto installed = [&](const std::optional<std::string>& tag) {
        return tag && std::ranges::find(live->shell.installed_versions, *tag) != live->shell.installed_versions.end();
    };
    const auto tag = chosen->version ? (installed(chosen->version) ? chosen->version : std::optional<std::string>())
                                     : (installed(live->settings.selected) ? live->settings.selected : std::optional<std::string>());
    auto& facts = live->shell.mods.native_facts;
    json::Object request;
    request.emplace_back("instance", chosen->id);
    if (tag) request.emplace_back("tag", *tag);
    if (facts) request.emplace_back("stamp", facts->stamp);
    auto answer = call("native-panel", json::Value(std::move(request)));
    if (!answer) return;
    const auto text = [](const json::Value& v, std::string_view name) {
        const auto* f = v.find(name);
        return f && f->as_string() ? std::string(f->as_string()->view()) : std::string();
    };
    const auto number = [](const json::Value& v, std::string_view name) -> std::uint64_t {
        const auto* f = v.find(name);
        return f && f->as_u64() ? *f->as_u64() : 0;
    };
    if (const auto* same = answer->find("same"); same && same->as_bool() && *same->as_bool()) return;
    launcher_view::NativeFacts read;
    read.stamp = text(*answer, "stamp");
    read.state = static_cast<std::uint8_t>(std::min<std::uint64_t>(number(*answer, "state"), 3));
    read.bundles = number(*answer, "bundles");
    if (const auto* mods = answer->find("mods"); mods && mods->as_array())
        for (const auto& mod : *mods->as_array()) read.mods.emplace_back(text(mod, "id"), text(mod, "version"));
    read.tag = tag;
    if (const auto offer = text(*answer, "offer"); !offer.empty()) {
        read.offer = offer;
        read.offer_label = text(*answer, "offer_label");
    }
    if (const auto* build = answer->find("build"); build && build->is_object()) {
        launcher_view::NativeFacts::Build b{text(*build, "base"), text(*build, "commit"), {}, {}};
        const auto texts = [&](std::string_view name, std::vector<std::string>& into) {
            if (const auto* list = build->find(name); list && list->as_array())
                for (const auto& one : *list->as_array())
                    if (one.as_string()) into.emplace_back(one.as_string()->view());
        };
        texts("pinned_by", b.pinned_by);
        texts("left_out", b.left_out);
        read.build = std::move(b);
    }
    facts = std::move(read);
}

void FlatPagesView::read_worlds() {
    auto live = launcher_.lock();
    if (!live || !call || live->shell.mods.content_kind != 4) return;
    const auto target = mods_target();
    auto& choices = live->shell.mods;
    // Compared as a target, never as the value inside: the game's own folder is none.
    if (choices.worlds_of && *choices.worlds_of == target.instance) return;
    choices.worlds_of = target.instance;
    json::Object request;
    request.emplace_back("instance", target.instance.value_or(std::string(instances::home_id)));
    std::vector<std::pair<std::string, std::string>> worlds;
    // An instance whose worlds cannot be listed has none to install into.
    if (auto answer = call("home-worlds", json::Value(std::move(request))))
        if (const auto* rows = answer->find("worlds"); rows && rows->as_array())
            for (const auto& row : *rows->as_array()) {
                const auto* folder = row.find("folder");
                const auto* name = row.find("name");
                if (folder && folder->as_string() && name && name->as_string())
                    worlds.emplace_back(std::string(folder->as_string()->view()), std::string(name->as_string()->view()));
            }
    launcher_view::keep_worlds(choices, std::move(worlds));
}

void FlatPagesView::glassWorld(int index) {
    auto live = launcher_.lock();
    if (!live || index < 0) return;
    launcher_view::pick_world(live->shell.mods, static_cast<std::size_t>(index));
    emit changed();
}

void FlatPagesView::nativeClick(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    if (id == QLatin1String("native-build")) {
        if (!shell.native.status) launcher_view::ask_native_build(shell);
    } else if (id == QLatin1String("native-update")) {
        const auto& facts = shell.mods.native_facts;
        if (!shell.native.status && facts && facts->offer) launcher_view::ask_native_rebuild(shell, *facts->offer);
    } else if (id == QLatin1String("native-trust")) {
        launcher_view::start_native_build(shell, live->shell_hooks, false);
    } else if (id == QLatin1String("native-cancel")) {
        launcher_view::cancel_native_build(shell);
    } else if (id == QLatin1String("native-anyway")) {
        launcher_view::start_native_build(shell, live->shell_hooks, true);
    } else if (id == QLatin1String("native-mismatch-cancel")) {
        shell.native.mismatch.reset();
    } else if (id.startsWith(QLatin1String("native-profile-"))) {
        for (const auto& choice : launcher_view::native_profiles(live->settings).choices)
            if (q(choice.id) == id) launcher_view::pick_native_profile(shell, live->settings, live->shell_hooks, choice.value);
    } else {
        return;
    }
    emit changed();
}

void FlatPagesView::set_glass_width(double width) {
    if (width == glass_width_) return;
    glass_width_ = width;
    emit changed();
}

void FlatPagesView::glassSortMenu(bool open) {
    auto live = launcher_.lock();
    if (!live || live->shell.sort_menu_open == open) return;
    live->shell.sort_menu_open = open;
    emit changed();
}

void FlatPagesView::glassSort(int order) {
    auto live = launcher_.lock();
    if (!live || order < 0 || order > 255) return;
    launcher_view::pick_glass_sort(live->shell, live->shell_hooks, mods_target(), static_cast<std::uint8_t>(order));
    emit changed();
}

void FlatPagesView::glassSelect(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::select_result(live->shell, project.toStdString());
    emit changed();
}

void FlatPagesView::glassRemove(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    const auto id = project.toStdString();
    if (launcher_view::arm_or_remove(live->shell, id) && call) {
        const auto target = mods_target();
        json::Object request;
        request.emplace_back("instance", target.instance.value_or(std::string(instances::home_id)));
        request.emplace_back("project", id);
        auto removed = call("remove-content", json::Value(std::move(request)));
        if (!removed) {
            live->shell.browser.install_result = launcher_view::BrowserState::Outcome{true, removed.error().message()};
        } else {
            const auto* title = removed->find("title");
            const auto text = i18n::translate_with(
                "Removed {name}.", {{"name", title && title->as_string() ? std::string(title->as_string()->view()) : id}});
            live->toasts->show(text);
            live->shell.browser.install_result = launcher_view::BrowserState::Outcome{false, text};
            launcher_view::forget_installed(live->shell, id);
            live->shell.lists_stale = true;
        }
    }
    emit changed();
}

void FlatPagesView::search_again(bool more) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::search_mods_page(live->shell, live->shell_hooks, mods_target(), more);
    emit changed();
}

void FlatPagesView::modsKind(int kind) {
    auto live = launcher_.lock();
    if (!live || kind < 0 || kind > 4 || live->shell.mods.content_kind == kind) return;
    launcher_view::choose_mods_kind(live->shell.mods, static_cast<std::uint8_t>(kind));
    // Data packs list the target's worlds afresh.
    live->shell.mods.worlds_of.reset();
    // The modpacks section shows with this change, not at the next redraw.
    if (kind == 1) launcher_view::reload_pack_lists(live->shell, live->shell_hooks);
    new_listing(*live);
    search_again(false);
}

void FlatPagesView::modsSource(int source) {
    auto live = launcher_.lock();
    if (!live || (source != 0 && source != 2) || live->shell.mods.source == source) return;
    live->shell.mods.source = static_cast<std::uint8_t>(source);
    new_listing(*live);
    search_again(false);
}

void FlatPagesView::modsSort(int order) {
    auto live = launcher_.lock();
    if (!live || ((order < 0 || order > 4) && order != launcher_view::best_match_sort)) return;
    if (order == launcher_view::best_match_sort) live->shell.mods.sort.reset();
    else live->shell.mods.sort = static_cast<content::SearchSort>(order);
    search_again(false);
}

void FlatPagesView::modsEverything() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.mods.show_everything = !live->shell.mods.show_everything;
    search_again(false);
}

void FlatPagesView::modsSearch(const QString& query) {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.mods.query = query.toStdString();
    search_again(false);
}

void FlatPagesView::modsQuery(const QString& query) {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.mods.query = query.toStdString();
}

void FlatPagesView::modsMore() { search_again(true); }

void FlatPagesView::modsInstall(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::install_result_row(live->shell, live->settings, live->shell_hooks, mods_target(),
                                      project.toStdString());
    emit changed();
}

void FlatPagesView::modsNativeNotice(bool install) {
    auto live = launcher_.lock();
    if (!live) return;
    if (install) launcher_view::install_past_native_notice(live->shell, live->settings, live->shell_hooks);
    else launcher_view::cancel_native_notice(live->shell);
    emit changed();
}

void FlatPagesView::modsFilters() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::toggle_filters(live->shell, live->shell_hooks, mods_target());
    emit changed();
}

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

void FlatPagesView::modsBack() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::close_result_project(live->shell);
    emit changed();
}

void FlatPagesView::modsProjectTab(int tab) {
    auto live = launcher_.lock();
    if (!live || !live->shell.browser.project || tab < 0 || tab > 2) return;
    live->shell.mods.project_tab = static_cast<std::uint8_t>(tab);
    emit changed();
}

void FlatPagesView::modsGallery(int index) {
    auto live = launcher_.lock();
    if (!live || !live->shell.browser.project || index < 0) return;
    live->shell.mods.gallery_index = static_cast<std::size_t>(index);
    emit changed();
}

void FlatPagesView::modsProjectInstall() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::install_open_project(live->shell, live->settings, live->shell_hooks, mods_target());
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

void FlatPagesView::modsGithubAdd() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::add_from_github(live->shell, live->shell_hooks, mods_target());
    emit changed();
}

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

void FlatPagesView::openLink(const QString& url) {
    // Addresses come from the content sources: only secure web pages are opened.
    const QUrl link(url, QUrl::StrictMode);
    if (!link.isValid() || link.scheme() != "https" || link.host().isEmpty()) return;
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    json::Object request;
    request.emplace_back("link", link.toString(QUrl::FullyEncoded).toStdString());
    if (auto opened = live->shell_hooks.call("open-web-link", json::Value(std::move(request))); !opened)
        live->toasts->show(opened.error().message());
}

void FlatPagesView::refresh() {
    auto live = launcher_.lock();
    if (live) launcher_view::settle_github_card(live->shell);
    if (live) live->shell.mods.glass = live->palette.glass;
    if (live && live->shell.page == launcher_view::Page::Mods) {
        launcher_view::open_mods_page(live->shell, live->shell_hooks, mods_target());
        if (live->shell.mods.content_kind == 1) launcher_view::reload_pack_lists(live->shell, live->shell_hooks);
        if (live->palette.glass && live->shell.mods.content_kind == 2) read_native_facts();
        // A data pack goes into a world of the target in both looks.
        read_worlds();
        // Both looks' rows lead with the project's icon.
        launcher_view::request_row_icons(live->shell, live->shell_hooks);
    }
    // The home page's Mods tab holds the same panel.
    if (live && live->shell.page == launcher_view::Page::Home && live->shell.home_tab == launcher_view::HomeTab::Mods)
        read_native_facts();
    if (live && hosted) {
        const auto listed = hosted();
        launcher_view::list_servers(live->shell, listed);
        // A side list row names the server the page shows.
        const auto& shown = live->shell.shown_server;
        if (shown && (!live->shell.servers.open || live->shell.servers.open->folder != *shown))
            for (const auto& server : listed)
                if (server.folder == *shown) {
                    launcher_view::open_listed_server(live->shell, server);
                    launcher_view::read_server_details(live->shell, live->shell_hooks);
                }
    }
    if (live && hosted && launcher_view::settle_servers_page(live->shell, hosted(), live->palette.glass))
        launcher_view::read_server_details(live->shell, live->shell_hooks);
    // The glass page always shows a server while there is one.
    if (live && hosted && live->palette.glass && live->shell.page == launcher_view::Page::Servers &&
        launcher_view::settle_glass_servers(live->shell, hosted()))
        launcher_view::read_server_details(live->shell, live->shell_hooks);
    if (live) {
        launcher_view::settle_create_dialog(live->shell);
        launcher_view::settle_server_page(live->shell);
        // The rules the sharing panel shows are about the open server's port.
        const auto tab = live->shell.server_page.tab;
        const auto shared_on = live->palette.glass ? launcher_view::ServerTab::Players : launcher_view::ServerTab::Overview;
        if (live->shell.servers.open && tab == shared_on)
            launcher_view::share_open_server(live->shell, live->shell_hooks, launcher_view::server_game_port(live->shell));
    }
    emit changed();
}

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
    if (const auto create = launcher_view::flat_create_dialog(live->shell)) out.insert(QStringLiteral("create"), create_map(*create));
    const auto partner = launcher_view::partner_banner(live->settings);
    out.insert(QVariantMap{{"partner", bool(partner)}, {"partnerHide", partner && partner->hide}});
    if (page.open) {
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

void FlatPagesView::serversOpen(const QString& name) {
    auto live = launcher_.lock();
    if (!live || !hosted) return;
    for (const auto& server : hosted())
        if (q(server.name) == name) {
            launcher_view::open_listed_server(live->shell, server);
            launcher_view::read_server_details(live->shell, live->shell_hooks);
            launcher_view::settle_server_page(live->shell);
            emit changed();
            return;
        }
}

void FlatPagesView::serversBack() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::close_server(live->shell);
    live->shell.shown_server.reset();
    emit changed();
}

void FlatPagesView::serversStart() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    const auto open = *live->shell.servers.open;
    if (auto started = launcher_view::start_hosted_server(live->shell, live->shell_hooks, open.id, open.folder); !started)
        live->shell.servers.page_error = started.error().message();
    else
        live->shell.server_page.busy_label = std::string(i18n::translate("Starting"));
    emit changed();
}

void FlatPagesView::serversStop() {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    launcher_view::run_page_action(live->shell, live->shell_hooks, std::string(i18n::translate("Stopping")), {"stop"});
    emit changed();
}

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
    const auto* instance = selected_instance(live);
    return launcher_view::server_program_version(instance ? instance->version : std::nullopt,
                                                 instance && instance->java, live.settings.selected,
                                                 live.shell.installed_versions);
}

}  // namespace

void FlatPagesView::serversFix() {
    auto live = launcher_.lock();
    if (!live) return;
    auto fixed = launcher_view::fix_server_problem(live->shell, live->shell_hooks, server_version(*live));
    if (!fixed) {
        live->shell.servers.page_error = fixed.error().message();
    } else {
        if (fixed->busy_label) live->shell.server_page.busy_label = std::move(fixed->busy_label);
        if (fixed->show_folder && open_folder) open_folder(*fixed->show_folder);
    }
    // A fix may switch the page (to Home, preparing the build).
    live->redraw();
    emit changed();
}

void FlatPagesView::serversAdd(const QUrl& folder) {
    auto live = launcher_.lock();
    if (!live || !folder.isLocalFile()) return;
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

template <class Change>
void on_page(const std::weak_ptr<launcher_view::Launcher>& launcher, FlatPagesView& view, Change change) {
    auto live = launcher.lock();
    if (!live || !live->shell.servers.open) return;
    launcher_view::settle_server_page(live->shell);
    change(live->shell, live->shell_hooks);
    emit view.changed();
}

launcher_view::ServerField field_of(const QString& field) {
    return field == QLatin1String("port-field") ? launcher_view::ServerField::Port : launcher_view::ServerField::Motd;
}

}  // namespace

void FlatPagesView::serversTab(int tab) {
    if (tab < 0 || tab > 3) return;
    on_page(launcher_, *this, [&](auto& shell, auto&) {
        launcher_view::choose_server_tab(shell, static_cast<launcher_view::ServerTab>(tab));
    });
}

void FlatPagesView::serversRestart() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) { launcher_view::restart_server(shell, hooks); });
}

void FlatPagesView::serversField(const QString& field, const QString& text) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    const bool had_error = live->shell.server_page.port_error.has_value();
    launcher_view::type_server_field(live->shell, field_of(field), text.toStdString());
    // The field holds what was typed; only a cleared error needs drawing.
    if (had_error) emit changed();
}

void FlatPagesView::serversSubmit(const QString& field) {
    on_page(launcher_, *this,
            [&](auto& shell, auto& hooks) { launcher_view::submit_server_field(shell, hooks, field_of(field)); });
}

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

void FlatPagesView::serversBackupNow() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) {
        launcher_view::run_page_action(shell, hooks, std::string(i18n::translate("Backing up")), {"backup"});
    });
}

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
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open || !hosted) return {};
    for (const auto& server : hosted())
        if (server.folder == live->shell.servers.open->folder) return server.name;
    return {};
}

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
    const auto name = open_server_name();
    on_page(launcher_, *this,
            [&](auto& shell, auto& hooks) { launcher_view::confirm_server_delete(shell, hooks, name); });
}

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

void FlatPagesView::serversCreateOpen(const QString& own_name) {
    auto live = launcher_.lock();
    if (!live) return;
    // The worlds of the game's own instance, the one that plays from the game folder.
    std::vector<launcher_view::SaveWorld> worlds;
    if (live->page_back_end) {
        live->reload_lists();
        for (const auto& one : live->page().instances)
            if (one.kind == instances::InstanceKind::Home) worlds = launcher_view::list_save_worlds(one.folder);
    }
    const auto servers = hosted ? hosted().size() : 0;
    if (!live->palette.glass) {
        launcher_view::open_create_dialog(live->shell, servers, own_name.toStdString(), std::move(worlds));
        emit changed();
        return;
    }
    // The glass rows show each world's level name, game mode and size.
    std::map<std::filesystem::path, launcher_view::WorldLabel> details;
    if (live->page_back_end)
        for (const auto& one : live->page().instances)
            if (one.kind == instances::InstanceKind::Home)
                for (const auto& row : worlds::list_worlds(one.folder))
                    details[row.path] = {row.name, "Torvane \u00B7 " + std::string(i18n::translate(row.mode)) + " \u00B7 " +
                                                       launcher_view::size_label(row.size)};
    launcher_view::open_glass_create_dialog(live->shell, servers, own_name.toStdString(), std::move(worlds),
                                            std::move(details));
    emit changed();
}

QVariantMap FlatPagesView::glassCreate(qreal window_width) const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto g = launcher_view::glass_create_dialog(live->shell, window_width, QDir::homePath().toStdString());
    if (!g) return {};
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

void FlatPagesView::serversCreateStep(int step) {
    auto live = launcher_.lock();
    if (!live || (step != 1 && step != -1)) return;
    launcher_view::step_create_players(live->shell, step);
    emit changed();
}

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

void FlatPagesView::serversCreateField(int field, const QString& text) {
    auto live = launcher_.lock();
    if (!live || field < 0 || field > 2) return;
    launcher_view::type_create_field(live->shell, static_cast<launcher_view::CreateField>(field), text.toStdString());
    // The flat field holds what was typed: nothing to draw. The glass preview
    // and the friend's Add follow every key.
    if (live->shell.create_dialog && live->shell.create_dialog->glass) emit changed();
}

void FlatPagesView::serversCreateGo() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::create_server(live->shell, live->shell_hooks, server_version(*live));
    emit changed();
}

namespace {

launcher_view::Instant now_of(const launcher_view::Launcher& live) {
    return live.shell_hooks.clock ? live.shell_hooks.clock() : std::chrono::steady_clock::now();
}

// The player files and the address as the open server's last poll read them;
// none read yet (or a failed read) shows empty lists.
launcher_view::ServerFacts facts_of(const launcher_view::Launcher& live) {
    const auto& facts = live.shell.servers.facts;
    return facts ? launcher_view::server_facts_from(*facts) : launcher_view::ServerFacts{};
}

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

int tone_number(launcher_view::DotTone tone) { return static_cast<int>(tone); }

}  // namespace

QVariantMap FlatPagesView::glass_servers() const {
    if (!glass_servers_made_) make_glass_servers();
    return glass_servers_;
}

QVariant FlatPagesView::glass_server_card() const {
    if (!glass_servers_made_) make_glass_servers();
    // None while no server is open: QML reads null, not an empty object.
    return glass_card_.isEmpty() ? QVariant() : QVariant(glass_card_);
}

QObject* FlatPagesView::glass_server_rows() const {
    if (!glass_servers_made_) make_glass_servers();
    return glass_rows_;
}

void FlatPagesView::make_glass_servers() const {
    glass_servers_made_ = true;
    glass_servers_.clear();
    glass_card_.clear();
    auto live = launcher_.lock();
    if (!live) {
        glass_rows_->show({});
        return;
    }
    const auto listed = hosted ? hosted() : std::vector<launcher_view::HostedServer>();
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

QVariantMap FlatPagesView::server_tabs() const {
    if (tabs_made_) return tabs_;
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return {};
    const auto tab = live->shell.server_page.tab;
    tabs_.clear();
    if (tab == launcher_view::ServerTab::Overview || tab == launcher_view::ServerTab::Players) {
        const auto facts = facts_of(*live);
        if (tab == launcher_view::ServerTab::Players) {
            tabs_.insert(QStringLiteral("players"), players_map(launcher_view::flat_server_players(live->shell, facts)));
            // The glass Players tab's invite section, once Tailscale runs.
            if (launcher_view::flat_server_overview(live->shell, facts, now_of(*live)).sharing == 4)
                tabs_.insert(QStringLiteral("sharing"),
                             sharing_map(launcher_view::flat_sharing_panel(live->shell, now_of(*live))));
        } else {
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
    const bool had_error = live->shell.server_page.player_error.has_value();
    launcher_view::type_player_name(live->shell, text.toStdString());
    // The field holds what was typed: nothing to draw.
    if (had_error != live->shell.server_page.player_error.has_value()) emit changed();
}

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

void FlatPagesView::serversCopy(const QString& text) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open || text.isEmpty()) return;
    // Through the clipboard seam, as every other Copy of the window goes.
    if (!desktop_seams::copy_to_clipboard_override(text.toStdString()))
        if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    launcher_view::note_copied(live->shell, text.toStdString(), now_of(*live));
    emit changed();
}

void FlatPagesView::serversConsole(const QString& text) {
    on_page(launcher_, *this,
            [&](auto& shell, auto& hooks) { launcher_view::submit_console_line(shell, hooks, text.toStdString()); });
}

void FlatPagesView::serversTailscaleCheck() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) { launcher_view::check_tailscale(shell, hooks); });
}

void FlatPagesView::serversTailscaleInstall() { openLink(QStringLiteral("https://tailscale.com/download/linux")); }

void FlatPagesView::serversTailscaleOpen() {
    on_page(launcher_, *this, [](auto& shell, auto& hooks) {
        std::optional<std::string> error;
        if (!hooks.call) return;
        if (auto answer = hooks.call("tailscale-app", json::Value(json::Object{})); !answer)
            error = answer.error().message();
        else if (const auto* said = answer->find("error"); said && said->as_string())
            error = std::string(said->as_string()->view());
        launcher_view::tailscale_app_opened(shell, std::move(error));
    });
}

void FlatPagesView::serversSharing(const QString& action, const QString& value) {
    auto live = launcher_.lock();
    if (!live || !live->shell.servers.open) return;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    namespace lv = launcher_view;
    // Typing only keeps the text: nothing to draw.
    if (action == QLatin1String("token-type")) return lv::type_tailscale_token(shell, value.toStdString());
    if (action == QLatin1String("email-type")) return lv::type_invite_email(shell, value.toStdString());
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
        QDesktopServices::openUrl(QUrl(q(*status->auth_url), QUrl::StrictMode));
        launcher_view::tailscale_app_opened(live->shell, std::nullopt);
        emit changed();
        return;
    }
    serversTailscaleOpen();
}

}  // namespace window
