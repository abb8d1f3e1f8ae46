// The flat and glass Mods pages' half of `FlatPagesView`: the listing, the filters,
// the project page, GitHub's card, the native panel's facts, and their clicks.
#include "window/mods/flat_pages_view.hpp"

#include <QVariantList>

#include <algorithm>

#include "i18n/i18n.hpp"
#include "launcher_view/mods/glass_mods.hpp"
#include "launcher_view/mods/installed_rows.hpp"
#include "launcher_view/servers/glass_server_create.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/mods/native_panel.hpp"
#include "type_scale/type_scale.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/glass_servers.hpp"
#include "launcher_view/servers/sharing.hpp"
#include "launcher_view/servers/sharing_panel.hpp"
#include "page_handlers/page_handlers.hpp"
#include "page_handlers/page_state.hpp"
#include "qt_kit/flat_mods_rows.hpp"
#include "qt_kit/picture_address.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/mods/mods_page_records.hpp"
#include "window/shell/selected_instance.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/mod_calls.hpp"

namespace window {
namespace {

// Built from pointer and length, so the view needs no closing zero byte. The bytes are read as
// UTF-8 and copied, so the result may outlive the text it came from.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// Used for values that go into a QVariantMap: a missing text becomes a variant holding an empty
// string, not an invalid variant, so QML reads "" there instead of undefined.
QVariant optional_text(const std::optional<std::string>& text) { return text ? QVariant(q(*text)) : QVariant(QString()); }
// A text the page may not have: empty then, as QML reads it.
QString text_or_empty(const std::optional<std::string>& text) { return text ? q(*text) : QString(); }

// Keeps the order given. The action and value of a button travel to QML and come back through
// modsFilter unchanged, so they must not be translated or trimmed on the way.
QVariantList buttons(const std::vector<launcher_view::FilterButton>& list) {
    QVariantList out;
    for (const auto& b : list)
        out.append(QVariant::fromValue(
            ModsFilterButton{.id = q(b.id), .label = q(b.label), .action = q(b.action), .value = q(b.value), .picked = b.picked}));
    return out;
}

// A text in one of the named type styles; its colour is the page's.
ModsTextBlock styled(const type_scale::TypeStyle& style, const std::string& text) {
    // The text is taken from the styled result and not from the argument, so whatever the style
    // does to it is shown. A style without a family gives an empty string and one without a weight
    // gives 0, which the page must read as "not set".
    const auto t = type_scale::apply_type_style(style, text);
    return {.text = q(t.text),
            .size = t.size,
            .line_height = t.line_height,
            .family = t.family ? q(*t.family) : QString(),
            .weight = t.weight ? static_cast<int>(*t.weight) : 0};
}

// Turns the view's project into the record QML reads: lists first, then the single values, with
// absent texts made empty. The gallery's fields are filled last and just when there is a picture.
FlatProjectPage project_record(const launcher_view::FlatProjectPage& p) {
    FlatProjectPage out;
    for (const auto& c : p.categories) out.categories.append(q(c));
    for (const auto& l : p.links)
        out.links.append(QVariant::fromValue(ProjectLink{.id = q(l.id), .label = q(l.label), .url = q(l.url)}));
    for (const auto& t : p.tabs)
        out.tabs.append(
            QVariant::fromValue(ProjectTab{.id = q(t.id), .label = q(t.label), .tab = t.tab, .selected = t.selected}));
    for (const auto& v : p.versions)
        out.versions.append(QVariant::fromValue(
            ProjectVersionRow{.id = q(v.id), .number = q(v.number), .facts = q(v.facts), .verdict = q(v.verdict)}));
    for (const auto& list : p.port_lists) {
        ProjectPortList made{.label = q(list.label), .lines = {}};
        for (const auto& line : list.lines) made.lines.append(q(line));
        out.port_lists.append(QVariant::fromValue(made));
    }
    // Takes the optional itself, so an absent file is answered by picture_address in one place and
    // the icon, the thumbnails and the large picture treat it alike.
    const auto file_url = [](const std::optional<shell_messages::PictureFile>& file) { return qt_kit::picture_address(file); };
    out.icon = file_url(p.icon);
    out.title = q(p.title);
    out.title_block = styled(type_scale::title, p.title);
    out.author_block = styled(type_scale::ui, p.author_line);
    out.stats_block = styled(type_scale::caption, p.stats_line);
    out.install_word = text_or_empty(p.install_word);
    out.verdict = text_or_empty(p.verdict);
    out.verdict_tone = p.verdict_tone;
    out.verdict_message = text_or_empty(p.verdict_message);
    out.install_button = p.install_button;
    out.install_label = q(p.install_label);
    out.install_enabled = p.install_enabled;
    out.loading = text_or_empty(p.loading);
    out.error = text_or_empty(p.error);
    out.body = q(p.body);
    out.gallery_empty = text_or_empty(p.gallery_empty);
    // Tells QML whether the picture fields below mean anything: without a picture they keep the
    // record's defaults and the thumbnail list stays empty.
    out.picture = bool(p.picture);
    out.registry_row = p.registry_row;
    out.rating = qt_kit::rating_value(p.rating);
    out.rate_url = q(p.rate_url);
    out.star_url = text_or_empty(p.star_url);
    if (p.picture) {
        for (const auto& t : p.picture->thumbnails)
            out.thumbnails.append(
                QVariant::fromValue(ProjectThumbnail{.id = q(t.id), .file = file_url(t.file), .shown = t.shown}));
        out.picture_caption = q(p.picture->caption);
        out.picture_counter = q(p.picture->counter);
        // Narrowed to int, the type modsGallery takes an index in.
        out.picture_back = static_cast<int>(p.picture->back);
        out.picture_next = static_cast<int>(p.picture->next);
        out.picture_file = file_url(p.picture->file);
    }
    return out;
}

// The link is handed in separately because it is the text typed by the user, held in the shell's
// Mods state by modsGithubLink, and not part of the card.
GithubCard github_record(const launcher_view::FlatGithubCard& g, const std::string& link) {
    GithubCard out{.link = q(link),
                   .busy = g.busy,
                   .busy_text = text_or_empty(g.busy_text),
                   .prompt = g.prompt,
                   .what = q(g.what),
                   .tree_url = q(g.tree_url),
                   .choose_text = text_or_empty(g.choose_text),
                   .picks = {},
                   .done = text_or_empty(g.done),
                   .problem = text_or_empty(g.problem)};
    for (const auto& p : g.picks)
        out.picks.append(QVariant::fromValue(GithubPick{.id = q(p.id), .label = q(p.label), .mod = q(p.mod)}));
    return out;
}

// The ids put here are the ones nativeClick compares a click against, so a choice must carry the
// same id in both places.
QVariantList profile_choices(const launcher_view::NativeProfiles& profiles) {
    QVariantList out;
    for (const auto& c : profiles.choices)
        out.append(QVariantMap{{"id", q(c.id)}, {"label", q(c.label)}, {"value", c.value}, {"selected", c.selected}});
    return out;
}

// Shared by the sources, the sorts and the worlds. The value is what QML hands back on a click, so
// it is kept as a plain int beside the id.
QVariantList options(const std::vector<launcher_view::FlatModsPage::Option>& list) {
    QVariantList out;
    for (const auto& o : list)
        out.append(QVariant::fromValue(
            ModsChoice{.id = q(o.id), .label = q(o.label), .value = static_cast<int>(o.value), .selected = o.selected}));
    return out;
}

// Another kind or source lists other things: its filters start empty and an open project closes.
void new_listing(launcher_view::Launcher& live) {
    // Changes the state without searching or telling QML. The caller has to set the new kind or
    // source and then run a fresh search, as modsKind and modsSource do, or the old rows stay
    // beside emptied filters.
    live.shell.mods.filters = {};
    // No sort held means best match, the same state modsSort leaves for best_match_sort.
    live.shell.mods.sort.reset();
    live.shell.mods.selected.reset();
    // A removal armed in the old listing must not be carried into the new one, where the next
    // click could complete it.
    live.shell.mods.armed_remove.reset();
    live.shell.sort_menu_open = false;
    launcher_view::close_result_project(live.shell);
}

}  // namespace

// The page is made first because making it is what fills the row model. Returning the model
// straight away could hand QML the rows from before the last change. The pointer itself stays the
// same for the life of the view.
QObject* FlatPagesView::mods_rows() const {
    (void)mods();
    return rows_;
}

// Made once and then served from mods_ until the changed signal clears mods_made_. Code that
// alters what the page shows must therefore emit changed, or QML keeps reading the old value.
FlatModsPage FlatPagesView::mods() const {
    if (mods_made_) return mods_;
    auto live = launcher_.lock();
    // With the launcher gone an empty page is returned and mods_made_ stays false, so the empty
    // page is not kept as if it were the real one.
    if (!live) return {};
    // The last argument is the number of instances. page() is touched just when there is a page
    // back end; without one the count is taken as 1.
    auto page = launcher_view::flat_mods_page(live->shell, live->shell.mods, mods_target(),
                                              live->page_back_end ? live->page().instances.size() : 1);
    QVariantList sections;
    // The version section is recognised by its heading, so the comparison needs the same
    // translated text the section was built with. If the two keys drift apart, the section loses
    // its mark and nothing else changes.
    const std::string version_title(i18n::translate("Game version"));
    for (const auto& section : page.filter_sections) {
        ModsFilterSection made{.title = q(section.title), .buttons = buttons(section.buttons), .mark = {}};
        if (section.title == version_title && icons_)
            made.mark = InstanceIcons::map_of(icons_->mark("grass", 20, live->scale_factor));
        sections.append(QVariant::fromValue(made));
    }
    // Optional parts are sent as a flag and a record: project_shown and github_shown say whether
    // the record beside them counts. The clear button becomes a list of one or none, so QML can
    // draw it with the same repeater as the other filter buttons.
    mods_ = FlatModsPage{.title = q(page.title),
                         .subtitle = q(page.subtitle),
                         .everything_row = page.everything_row,
                         .everything = live->shell.mods.show_everything,
                         .source_row = page.source_row,
                         .sources = options(page.sources),
                         .sources_coming = q(page.sources_coming),
                         .sort_row = page.sort_row,
                         .sort_label = q(page.sort_label),
                         .sort_open = page.sort_open,
                         .sorts = options(page.sorts),
                         .query = q(live->shell.mods.query),
                         .target_line = q(page.target_line),
                         .browse_heading = text_or_empty(page.browse_heading),
                         .worlds = options(page.worlds),
                         .status_label = text_or_empty(page.status_label),
                         .status_step = text_or_empty(page.status_step),
                         .notice = text_or_empty(page.notice),
                         .notice_failed = page.notice_failed,
                         .error = text_or_empty(page.error),
                         .more = page.more,
                         .more_enabled = page.more_enabled,
                         .empty_text = text_or_empty(page.empty_text),
                         .filters_label = q(page.filters_label),
                         .filters_open = page.filters_open,
                         .filters_loading = text_or_empty(page.filters_loading),
                         .filter_sections = sections,
                         .filters_clear = page.filters_clear ? buttons({*page.filters_clear}) : QVariantList(),
                         .chips = buttons(page.chips),
                         .project_shown = page.project.has_value(),
                         .project = page.project ? project_record(*page.project) : FlatProjectPage{},
                         .github_shown = page.github.has_value(),
                         .github = page.github ? github_record(*page.github, live->shell.mods.github_link) : GithubCard{},
                         .update_all = text_or_empty(page.update_all),
                         .update_all_enabled = page.update_all_enabled,
                         .native_notice = text_or_empty(page.native_notice)};
    // Set before the rows are shown: a read of the page that comes back while the model is
    // changing then gets the finished value instead of building it a second time.
    mods_made_ = true;
    // The open project's page stands in place of the rows.
    if (page.project) page.rows.clear();
    // The rows are moved out, which is why page is not const here. This must stay the last use of
    // them.
    rows_->show(std::move(page.rows));
    return mods_;
}

// Works as mods_rows does: reading the page fills the glass row model, so the page is made before
// the model is handed out.
QObject* FlatPagesView::glass_mods_rows() const {
    (void)glass_mods();
    return glass_mods_rows_;
}

// The glass look's counterpart of mods(), with its own flag and cached value. One changed signal
// clears both, and each look is made again when it is next read.
GlassModsPage FlatPagesView::glass_mods() const {
    if (glass_made_) return glass_;
    auto live = launcher_.lock();
    if (!live) return {};
    using Page = launcher_view::GlassModsPage;
    // Same shape as options() above, for the glass page's own pill type.
    const auto pills = [](const std::vector<Page::Pill>& list) {
        QVariantList out;
        for (const auto& p : list)
            out.append(QVariant::fromValue(
                ModsChoice{.id = q(p.id), .label = q(p.label), .value = static_cast<int>(p.value), .selected = p.selected}));
        return out;
    };
    // Taken once, since mods_target() looks up the selected instance anew at each call.
    const auto target = mods_target();
    // The page depends on the width too, so set_glass_width has to emit changed for the cached
    // page to be made again.
    const auto page = launcher_view::glass_mods_page(live->shell, live->shell.mods, target, glass_width_,
                                                     live->page_back_end ? live->page().instances.size() : 1);
    std::vector<GlassModRow> rows;
    rows.reserve(page.rows.size());
    // The enums for tone and action go to QML as ints, so the numbers in the QML code must follow
    // the order of the C++ enums.
    for (const auto& r : page.rows)
        rows.push_back({.id = q(r.id),
                        .project = q(r.project),
                        .title = q(r.title),
                        .byline = q(r.byline),
                        .summary = q(r.summary),
                        .initial = q(r.initial),
                        .icon = qt_kit::picture_address(r.icon),
                        .status = q(r.status),
                        .tone = static_cast<int>(r.tone),
                        .action_id = q(r.action_id),
                        .action_label = q(r.action_label),
                        .action = static_cast<int>(r.action),
                        .selected = r.selected});
    // Stays at its defaults when nothing is selected; detail_shown in the page tells QML not to
    // use it.
    GlassModDetail detail;
    if (page.detail) {
        const auto& d = *page.detail;
        detail = GlassModDetail{.project = q(d.project),
                                .title = q(d.title),
                                .initial = q(d.initial),
                                .icon = qt_kit::picture_address(d.icon),
                                .meta = q(d.meta),
                                .summary = q(d.summary),
                                .notes = text_or_empty(d.notes),
                                .rating = qt_kit::rating_value(d.rating),
                                .fit = q(d.fit),
                                .tone = static_cast<int>(d.tone),
                                .explanation = text_or_empty(d.explanation),
                                .downloads = q(d.downloads),
                                .button = static_cast<int>(d.button),
                                .button_id = q(d.button_id),
                                .button_label = q(d.button_label),
                                .button_enabled = d.button_enabled,
                                .danger = d.danger,
                                .page_id = q(d.page_id)};
    }
    QVariantList worlds;
    // A world has no value of its own here, so 0 is sent for each one. The click is told by
    // position in this list, which is why the order must match what glassWorld passes to
    // pick_world.
    for (const auto& w : page.worlds)
        worlds.append(QVariant::fromValue(ModsChoice{.id = q(w.id), .label = q(w.label), .value = 0, .selected = w.selected}));
    glass_ = GlassModsPage{.title = q(page.title),
                           .subtitle = q(page.subtitle),
                           .wide = page.wide,
                           .kinds = pills(page.kinds),
                           .everything_row = page.everything_row,
                           .everything = page.everything_on,
                           .source_row = page.source_row,
                           .sources = pills(page.sources),
                           .coming = q(page.coming),
                           .coming_word = q(page.coming_word),
                           .placeholder = q(page.placeholder),
                           .sort_label = q(page.sort_label),
                           .sort_open = page.sort_open,
                           .sorts = pills(page.sort_choices),
                           .target_line = q(page.target_line),
                           .worlds = worlds,
                           .status_label = text_or_empty(page.status_label),
                           .status_step = text_or_empty(page.status_step),
                           .notice = text_or_empty(page.notice),
                           .notice_failed = page.notice_failed,
                           .message = text_or_empty(page.message),
                           .more = page.more,
                           .more_enabled = page.more_enabled,
                           .detail_shown = page.detail.has_value(),
                           .detail = detail};
    // Set before the model is filled, for the same reason as in mods(). The rows give way just
    // when a project is open and its search hit is held too; with one of the two missing they
    // stay.
    glass_made_ = true;
    // The open project's page stands in place of the rows.
    glass_mods_rows_->show(live->shell.browser.project && live->shell.mods.project_hit ? std::vector<GlassModRow>()
                                                                                      : rows);
    return glass_;
}

// The native facts must be held already, since they are dereferenced below without a check.
// home_native makes sure of that before it calls this.
QVariantMap FlatPagesView::native_map(launcher_view::Launcher& live, const launcher_view::ModsTarget& target) const {
    // A build running, or failed, for another instance is named by its shown name.
    std::string building;
    // If the instance being built is no longer listed, the name stays empty and is passed on that
    // way.
    if (const auto& key = live.shell.native.instance)
        for (const auto& listed : live.page().instances)
            if (listed.id == *key) building = listed.name;
    // A target without an instance stands for the game's own one, so its id is filled in. The
    // panel then has an id to compare in both cases.
    const launcher_view::PanelInstance shown{target.instance.value_or(std::string(instances::home_id)), target.name};
    const auto panel =
        launcher_view::native_panel(live.shell, live.shell_hooks, *live.shell.mods.native_facts, shown, building);
    // An absent card becomes an invalid variant, which QML sees as undefined, so the page can test
    // the value itself to decide whether to show the card.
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
                       {"otherBuild", optional_text(panel.other_build)},
                       {"leftOut", [&] {
                            // The texts are collected on the spot into a QStringList, which QML
                            // reads as an ordinary array of strings.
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

// Gives an invalid variant, undefined in QML, when there are no facts yet or when the instance is
// a Java one. The Java test matters because read_native_facts leaves older facts in place for such
// an instance.
QVariant FlatPagesView::home_native() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.mods.native_facts) return {};
    const auto target = mods_target();
    if (target.java_minecraft) return {};
    return native_map(*live, target);
}

// Asked by refresh() for the native kind of the Mods page and for Home's Mods tab. The facts held
// are replaced just by a full new answer; on each early return they stay as they were.
void FlatPagesView::read_native_facts() {
    auto live = launcher_.lock();
    if (!live || !call || !live->page_back_end) return;
    // The instance the page installs into, and the build it plays: its pin, else the selected version, once installed.
    // A selected name no instance has falls back to the first listed, as the page's target does.
    const auto* chosen = selected_instance(*live);
    if (!chosen || chosen->java) return;
    // A tag that is not set counts as not installed, so both cases below can pass their optional
    // straight in.
    const auto installed = [&](const std::optional<std::string>& tag) {
        return tag && std::ranges::find(live->shell.installed_versions, *tag) != live->shell.installed_versions.end();
    };
    // A pin decides alone. Pinned to A with B selected and just B installed, the tag is empty, not
    // B: the panel must not speak of a build this instance does not play.
    const auto tag = chosen->version ? (installed(chosen->version) ? chosen->version : std::optional<std::string>())
                                     : (installed(live->settings.selected) ? live->settings.selected : std::optional<std::string>());
    auto& facts = live->shell.mods.native_facts;
    // The stamp of the facts held goes along, so the answer can say "same" and leave out the rest.
    // The first reading has no stamp and sends none.
    auto answer = shell_messages::call(
        call, shell_messages::NativePanel{.instance = chosen->id,
                                          .tag = tag,
                                          .stamp = facts ? std::optional(facts->stamp) : std::nullopt});
    // A failed call and an unchanged answer both keep the facts already held, so the panel does
    // not go blank over one failure.
    if (!answer || answer->same.value_or(false)) return;
    launcher_view::NativeFacts read;
    read.stamp = std::move(answer->stamp);
    // Limited before it is narrowed. A state of 256 cast straight to eight bits would become 0, a
    // different valid state; limited first it becomes 3. A missing state is 0.
    read.state = static_cast<std::uint8_t>(std::min<std::uint64_t>(answer->state.value_or(0), 3));
    read.bundles = answer->bundles.value_or(0);
    for (auto& mod : answer->mods.value_or(std::vector<shell_messages::NativeModRow>{}))
        read.mods.emplace_back(std::move(mod.id), std::move(mod.version));
    // The tag sent with the question is kept with its answer, so the facts say which build they
    // are about.
    read.tag = tag;
    // An empty offer counts as no offer. The update click tests just whether one is present, so an
    // empty string kept here would start a rebuild with no version.
    if (answer->offer && !answer->offer->empty()) {
        read.offer = std::move(answer->offer);
        read.offer_label = answer->offer_label.value_or("");
    }
    if (auto& build = answer->build)
        read.build = launcher_view::NativeFacts::Build{std::move(build->base), std::move(build->commit),
                                                       std::move(build->pinned_by), std::move(build->left_out)};
    // Replaced in one step at the end, once the whole answer has been read. The reference points
    // into the shell, so this is what the panel reads next.
    facts = std::move(read);
}

// Called at each refresh of the Mods page, but it asks just for kind 4, data packs, and just when
// the target has changed since the last reading.
void FlatPagesView::read_worlds() {
    auto live = launcher_.lock();
    if (!live || !call || live->shell.mods.content_kind != 4) return;
    // worlds_of has two levels: the outer one empty means nothing was read yet, the inner one
    // empty means the game's own folder. For that folder the first call finds the outer level
    // empty and asks; the second finds none equal to none and returns.
    const auto target = mods_target();
    auto& choices = live->shell.mods;
    // Compared as a target, never as the value inside: the game's own folder is none.
    if (choices.worlds_of && *choices.worlds_of == target.instance) return;
    // Noted before the call, so a target whose listing fails is not asked again at each refresh.
    // modsKind clears it, which is how the same target gets read afresh.
    choices.worlds_of = target.instance;
    std::vector<std::pair<std::string, std::string>> worlds;
    // An instance whose worlds cannot be listed has none to install into.
    if (auto answer = shell_messages::call(
            call, shell_messages::HomeWorlds{target.instance.value_or(std::string(instances::home_id))}))
        for (auto& row : answer->worlds) worlds.emplace_back(std::move(row.folder), std::move(row.name));
    // Handed over even when empty, so that a failed listing is told as "no worlds" for the new
    // target.
    launcher_view::keep_worlds(choices, std::move(worlds));
}

// The negative test comes before the cast, since -1 as a size would be a huge index. The upper end
// is left to pick_world, which holds the list.
void FlatPagesView::glassWorld(int index) {
    auto live = launcher_.lock();
    if (!live || index < 0) return;
    launcher_view::pick_world(live->shell.mods, static_cast<std::size_t>(index));
    emit changed();
}

// The build calls need an instance named, while mods_target() leaves the game's own one unnamed;
// this fills in its id.
std::string FlatPagesView::native_key() const {
    return mods_target().instance.value_or(std::string(instances::home_id));
}

// The mods the next build compiles, read now: the trust dialog names what
// is built, not what the panel read before.
launcher_view::NativeTrust FlatPagesView::native_trust() const {
    // A failed call is not dropped: its message goes into error and the mod list stays empty, so
    // the dialog is still asked for and has the reason to show. With no call set the result is
    // simply empty.
    launcher_view::NativeTrust trust;
    if (!call) return trust;
    auto gathered = shell_messages::call(call, shell_messages::NativeBuildMods{native_key()});
    if (!gathered) {
        trust.error = gathered.error().message();
        return trust;
    }
    for (auto& mod : gathered->mods) trust.mods.emplace_back(std::move(mod.id), std::move(mod.version));
    return trust;
}

// One slot for the panel's clicks, told apart by id. An id it does not know returns before changed
// is emitted, so a stray click does not remake the pages.
void FlatPagesView::nativeClick(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    if (id == QLatin1String("native-build")) {
        // While a build status is held no new question is asked. The mods are gathered inside the
        // test, so the call is made just when the dialog will be.
        if (!shell.native.status) launcher_view::ask_native_build(shell, native_trust());
    } else if (id == QLatin1String("native-update")) {
        const auto& facts = shell.mods.native_facts;
        // The facts and their offer are tested before the offer is dereferenced; a click can
        // arrive after a refresh has replaced facts that had one.
        if (!shell.native.status && facts && facts->offer)
            launcher_view::ask_native_rebuild(shell, *facts->offer, native_trust());
    } else if (id == QLatin1String("native-trust")) {
        // This click and "native-anyway" below start the same build and differ in the flag alone:
        // false here, true where the user goes on past the mismatch card.
        launcher_view::start_instance_build(shell, live->shell_hooks, false, native_key());
    } else if (id == QLatin1String("native-cancel")) {
        launcher_view::cancel_native_build(shell);
    } else if (id == QLatin1String("native-anyway")) {
        launcher_view::start_instance_build(shell, live->shell_hooks, true, native_key());
    } else if (id == QLatin1String("native-mismatch-cancel")) {
        // Dropping the mismatch takes its card away; no build is started or stopped.
        shell.native.mismatch.reset();
    } else if (id.startsWith(QLatin1String("native-profile-"))) {
        // The id is looked up among the present choices instead of being parsed, so an id with the
        // right prefix but no matching choice picks nothing.
        for (const auto& choice : launcher_view::native_profiles(live->settings).choices)
            if (q(choice.id) == id) launcher_view::pick_native_profile(shell, live->settings, live->shell_hooks, choice.value);
    } else {
        return;
    }
    emit changed();
}

// The same width again is ignored. A layout may write its width back after each remake, and
// telling a change for an equal value would make the page over and over.
void FlatPagesView::set_glass_width(double width) {
    if (width == glass_width_) return;
    glass_width_ = width;
    emit changed();
}

// Returns when the menu is already in the state asked for, so QML may report opening and closing
// freely without remaking the page.
void FlatPagesView::glassSortMenu(bool open) {
    auto live = launcher_.lock();
    if (!live || live->shell.sort_menu_open == open) return;
    live->shell.sort_menu_open = open;
    emit changed();
}

// The bounds are those of the eight-bit value it is cast to: 256 would otherwise wrap to 0 and
// pick another order. Whether the order exists is left to pick_glass_sort.
void FlatPagesView::glassSort(int order) {
    auto live = launcher_.lock();
    if (!live || order < 0 || order > 255) return;
    launcher_view::pick_glass_sort(live->shell, live->shell_hooks, mods_target(), static_cast<std::uint8_t>(order));
    emit changed();
}

// Changes the selection alone. The detail is filled in when glass_mods() is next read after the
// signal.
void FlatPagesView::glassSelect(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::select_result(live->shell, project.toStdString());
    emit changed();
}

// The removal runs just when arm_or_remove says yes, so a click can arm it without removing
// anything. Whatever the outcome, the frame is redrawn and the page told, since the armed state is
// shown as well.
void FlatPagesView::glassRemove(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    const auto id = project.toStdString();
    // The pane's removal is the rows' own: its sentence on the page's status
    // line, and the installed items read again whether it went or was refused.
    if (launcher_view::arm_or_remove(live->shell, id) &&
        launcher_view::remove_installed(live->shell, live->shell_hooks,
                                        mods_target().instance.value_or(std::string(instances::home_id)), id,
                                        launcher_view::ToldOn::ModsPage))
        live->shell.lists_stale = true;
    // The next frame reads the installed section again, as after a row's click.
    live->redraw();
    emit changed();
}

// The shared end of the kind, source, sort, search and "more" clicks. It reads the shell as it
// stands, so callers change their state first, and it emits changed itself, so they need not. How
// much of the old listing stays is decided by the argument.
void FlatPagesView::search_again(launcher_view::PageSearch how) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::search_mods_page(live->shell, live->shell_hooks, mods_target(), how);
    emit changed();
}

// Kinds run from 0 to 4. Picking the kind already shown returns early, which keeps its filters and
// its open project; going on would empty them through new_listing.
void FlatPagesView::modsKind(int kind) {
    auto live = launcher_.lock();
    if (!live || kind < 0 || kind > 4 || live->shell.mods.content_kind == kind) return;
    launcher_view::choose_mods_kind(live->shell.mods, static_cast<std::uint8_t>(kind));
    // Data packs list the target's worlds afresh.
    live->shell.mods.worlds_of.reset();
    // The modpacks section shows with this change, not at the next redraw.
    if (kind == 1) live->reload_lists();
    // Filters and sort are emptied before the search. The other way round, the new kind would be
    // searched with the old kind's filters.
    new_listing(*live);
    search_again(launcher_view::PageSearch::Fresh);
}

// Just 0 and 2 are accepted; 1 is turned away like a value out of range. As with kinds, choosing
// the present source again keeps the filters.
void FlatPagesView::modsSource(int source) {
    auto live = launcher_.lock();
    if (!live || (source != 0 && source != 2) || live->shell.mods.source == source) return;
    live->shell.mods.source = static_cast<std::uint8_t>(source);
    new_listing(*live);
    search_again(launcher_view::PageSearch::Fresh);
}

// Accepts 0 to 4 and the best-match value. Best match is stored as no sort at all, so it must be
// tested before the cast to SearchSort. The search keeps the rows, since the listing is the same
// one in another order.
void FlatPagesView::modsSort(int order) {
    auto live = launcher_.lock();
    if (!live || ((order < 0 || order > 4) && order != launcher_view::best_match_sort)) return;
    if (order == launcher_view::best_match_sort) live->shell.mods.sort.reset();
    else live->shell.mods.sort = static_cast<content::SearchSort>(order);
    search_again(launcher_view::PageSearch::KeepRows);
}

// Flips the state held instead of taking the new one from QML, so one click must call it once.
void FlatPagesView::modsEverything() {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.mods.show_everything = !live->shell.mods.show_everything;
    search_again(launcher_view::PageSearch::Fresh);
}

// Runs the search, unlike modsQuery, which just keeps the text while it is typed.
void FlatPagesView::modsSearch(const QString& query) {
    auto live = launcher_.lock();
    if (!live) return;
    live->shell.mods.query = query.toStdString();
    search_again(launcher_view::PageSearch::Fresh);
}

// Typing only edits the text; the page is made again when the box turns empty
// or stops being so, which is when the glass placeholder can change. That
// comes once the key is handled: the box's own text change is still being
// told, and a new placeholder redraws the box.
void FlatPagesView::modsQuery(const QString& query) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& held = live->shell.mods.query;
    // Read before the text is replaced: held is a reference into the shell, so afterwards the old
    // state is gone.
    const bool was_empty = held.empty();
    held = query.toStdString();
    // Going from "" to "s" posts one change and from "s" to "so" posts none. The queued connection
    // delivers the signal from the event loop, after the present handler has returned.
    if (held.empty() != was_empty) QMetaObject::invokeMethod(this, &FlatPagesView::changed, Qt::QueuedConnection);
}

// Needs no checks of its own, as search_again returns when the launcher is gone.
void FlatPagesView::modsMore() { search_again(launcher_view::PageSearch::More); }

// Installs from a row of the listing, by project id, into the target as it is at the moment of the
// click.
void FlatPagesView::modsInstall(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::install_result_row(live->shell, live->settings, live->shell_hooks, mods_target(),
                                      project.toStdString());
    emit changed();
}

// Both answers to the native notice come here: true goes on with the install it held back, false
// drops it. The project is not passed, as the shell keeps what was asked.
void FlatPagesView::modsNativeNotice(bool install) {
    auto live = launcher_.lock();
    if (!live) return;
    if (install) launcher_view::install_past_native_notice(live->shell, live->settings, live->shell_hooks);
    else launcher_view::cancel_native_notice(live->shell);
    emit changed();
}

// Gets the hooks and the target besides the shell, because opening the filters can mean asking for
// them.
void FlatPagesView::modsFilters() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::toggle_filters(live->shell, live->shell_hooks, mods_target());
    emit changed();
}

// Action and value are the pair that buttons() sent out with the button, handed back as they were.
// The filters, the chips and the clear button all come through here.
void FlatPagesView::modsFilter(const QString& action, const QString& value) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::click_filter(live->shell, live->shell_hooks, mods_target(), action.toStdString(), value.toStdString());
    emit changed();
}

// Once a project is open, mods() clears its rows and shows the project's record in their place at
// the next reading.
void FlatPagesView::modsOpenProject(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::open_result_project(live->shell, live->shell_hooks, project.toStdString());
    emit changed();
}

// Closes the project without a new search, so the listing comes back from the results the shell
// still holds.
void FlatPagesView::modsBack() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::close_result_project(live->shell);
    emit changed();
}

// Needs an open project and a tab from 0 to 2, which also keeps the cast to eight bits exact.
void FlatPagesView::modsProjectTab(int tab) {
    auto live = launcher_.lock();
    if (!live || !live->shell.browser.project || tab < 0 || tab > 2) return;
    live->shell.mods.project_tab = static_cast<std::uint8_t>(tab);
    // The gallery's pictures are asked for as the tab opens, not at a later redraw.
    launcher_view::ask_project_pictures(live->shell, live->shell_hooks);
    emit changed();
}

// Negative values are refused because the index is held unsigned. The new index is stored before
// the pictures are asked for, so the request is made for the picture now shown.
void FlatPagesView::modsGallery(int index) {
    auto live = launcher_.lock();
    if (!live || !live->shell.browser.project || index < 0) return;
    live->shell.mods.gallery_index = static_cast<std::size_t>(index);
    launcher_view::ask_project_pictures(live->shell, live->shell_hooks);
    emit changed();
}

// Takes no id: the project is the open one held by the shell, while modsInstall is for the rows of
// the listing.
void FlatPagesView::modsProjectInstall() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::install_open_project(live->shell, live->settings, live->shell_hooks, mods_target());
    emit changed();
}

void FlatPagesView::modsUpdateAll() {
    auto live = launcher_.lock();
    if (!live) return;
    // Stands in when no installed list has been read. Being static it outlives the call, and as
    // both branches name existing lists, the rows are passed without being copied.
    static const std::vector<shell_messages::ModRow> none;
    launcher_view::update_all_installed(live->shell, live->shell_hooks, mods_target(),
                                        installed_list_ ? installed_list_->rows : none);
    emit changed();
}

// As no change is told, the cached page keeps the earlier link until something else remakes it;
// code in C++ should read the link from the shell.
void FlatPagesView::modsGithubLink(const QString& text) {
    auto live = launcher_.lock();
    if (!live) return;
    // Kept as typed, without a redraw: the field shows it already.
    live->shell.mods.github_link = text.toStdString();
}

// Works on the link held in the shell, so modsGithubLink must have stored the typed text before
// this click arrives.
void FlatPagesView::modsGithubAdd() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::add_from_github(live->shell, live->shell_hooks, mods_target());
    emit changed();
}

// An empty string from QML means no particular mod was picked and is passed on as no value, so it
// is not taken for a mod whose name is empty.
void FlatPagesView::modsGithubTrust(const QString& mod) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::trust_github(live->shell, live->shell_hooks,
                                mod.isEmpty() ? std::nullopt : std::optional<std::string>(mod.toStdString()),
                                mods_target());
    emit changed();
}

// Needs neither hooks nor a target, since it changes just the card's state in the shell.
void FlatPagesView::modsGithubCancel() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::cancel_github(live->shell);
    emit changed();
}

}  // namespace window
