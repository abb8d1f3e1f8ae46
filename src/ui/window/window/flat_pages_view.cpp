#include "window/flat_pages_view.hpp"

#include <QVariantList>

#include "page_handlers/page_state.hpp"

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

QVariantList options(const std::vector<launcher_view::FlatModsPage::Option>& list) {
    QVariantList out;
    for (const auto& o : list)
        out.append(QVariantMap{{"id", q(o.id)}, {"label", q(o.label)}, {"value", o.value}, {"selected", o.selected}});
    return out;
}

}  // namespace

launcher_view::ModsTarget FlatPagesView::mods_target() const {
    launcher_view::ModsTarget target;
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return target;
    live->reload_lists();
    const auto& listed = live->page().instances;
    // The selected instance, else the game's own one.
    const auto* chosen = static_cast<const instances::ListedInstance*>(nullptr);
    for (const auto& one : listed)
        if ((live->settings.instance && one.id == *live->settings.instance) ||
            (!live->settings.instance && one.kind == instances::InstanceKind::Home))
            chosen = &one;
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

QVariantMap FlatPagesView::mods() const {
    auto live = launcher_.lock();
    if (!live) return {};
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
                                {"installId", q(row.install_id)}});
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
            {"emptyText", optional_text(page.empty_text)}};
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
    live->shell.mods.content_kind = static_cast<std::uint8_t>(kind);
    search_again(false);
}

void FlatPagesView::modsSource(int source) {
    auto live = launcher_.lock();
    if (!live || (source != 0 && source != 2) || live->shell.mods.source == source) return;
    live->shell.mods.source = static_cast<std::uint8_t>(source);
    search_again(false);
}

void FlatPagesView::modsSort(int order) {
    auto live = launcher_.lock();
    if (!live || order < 0 || order > 4) return;
    live->shell.mods.sort = static_cast<content::SearchSort>(order);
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

void FlatPagesView::modsMore() { search_again(true); }

void FlatPagesView::modsInstall(const QString& project) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::install_result_row(live->shell, live->shell_hooks, mods_target(), project.toStdString());
    emit changed();
}

void FlatPagesView::refresh() {
    auto live = launcher_.lock();
    if (live && live->shell.page == launcher_view::Page::Mods && !live->palette.glass)
        launcher_view::open_mods_page(live->shell, live->shell_hooks, mods_target());
    emit changed();
}

}  // namespace window
