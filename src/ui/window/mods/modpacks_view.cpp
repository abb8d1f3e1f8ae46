// The Mods page's modpacks section as QML reads it, and its clicks.
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <string>

#include "i18n/i18n.hpp"
#include "launcher_view/mods/modpacks.hpp"
#include "type_scale/type_scale.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "window/mods/flat_pages_view.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

// Builds the nested maps and lists that QML draws the modpacks section from, and turns the
// section's clicks into calls on the shared shell state. The small helpers each convert one kind
// of value, and `packs()` assembles their results once and keeps them. Every click handler first
// locks `launcher_`, does nothing if the launcher is gone, and ends a handled call with
// `redraw()`. Choosing a path takes two steps: `ask_pack_path` sends out a purpose number, and the
// answer comes back to `packsPathChosen` with it.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// A missing text becomes an invalid QVariant, which QML reads as undefined, so it stays distinct
// from a text that is present but empty.
QVariant optional_text(const std::optional<std::string>& text) { return text ? QVariant(q(*text)) : QVariant(); }

QVariantList buttons(const std::vector<launcher_view::ModpacksPage::Button>& list) {
    QVariantList out;
    for (const auto& b : list)
        out.append(QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"enabled", b.enabled},
                               {"danger", b.danger}, {"kind", static_cast<int>(b.kind)}});
    return out;
}

QVariantList settings(const std::vector<launcher_view::ModpacksPage::Setting>& list) {
    QVariantList out;
    for (const auto& s : list)
        out.append(QVariantMap{{"label", q(s.label)}, {"description", q(s.description)},
                               {"buttons", buttons(s.buttons)}, {"open", s.open}});
    return out;
}

// A text in one of the named type styles, its colour left to the page.
QVariantMap styled(const glass_ui::TextBlock& t) {
    // QML gets no optionals here: an empty family or a weight of 0 means that the style sets none.
    return {{"text", q(t.text)},
            {"size", t.size},
            {"lineHeight", t.line_height},
            {"family", t.family ? q(*t.family) : QString()},
            {"weight", t.weight ? static_cast<int>(*t.weight) : 0}};
}

QStringList texts(const std::vector<std::string>& list) {
    QStringList out;
    for (const auto& line : list) out.append(q(line));
    return out;
}

QVariant detail_map(const std::optional<launcher_view::ModpacksPage::Detail>& d) {
    if (!d) return {};
    QVariantList tiles, filters, rows;
    // Each count is styled for both looks, so the map serves the flat and the glass page alike.
    for (const auto& t : d->tiles)
        tiles.append(QVariantMap{{"count", q(t.count)},
                                 {"countFlat", styled(type_scale::apply_type_style(type_scale::display, t.count))},
                                 {"countGlass", styled(type_scale::display_text(type_scale::display, {}, t.count))},
                                 {"word", q(t.word)},
                                 {"status", static_cast<int>(t.status)}});
    for (const auto& f : d->filters)
        filters.append(QVariantMap{{"id", q(f.id)}, {"label", q(f.label)}, {"selected", f.selected}, {"value", f.value}});
    // What the mod list shows, as one key: the list measures its rows anew
    // whenever it changes (another port, another filter, a port job's end).
    std::string shown = d->name;
    // The selected filter's value goes into the key, so a change of filter changes it even when
    // the same rows remain. Name "a" with filter value 2 picked starts the key as "a", a newline,
    // then "2".
    for (const auto& f : d->filters)
        if (f.selected) shown += '\n' + std::to_string(f.value);
    for (const auto& r : d->rows) {
        rows.append(QVariantMap{{"label", q(r.label)}, {"plain", q(r.plain)}, {"detail", q(r.detail)},
                                {"word", q(r.word)}, {"status", static_cast<int>(r.status)}});
        // The newline and tabs keep neighbouring fields apart: without them, label "ab" with plain
        // "c" would read the same as "a" with "bc".
        shown.append(1, '\n').append(r.label).append(1, '\t').append(r.plain).append(1, '\t').append(r.detail);
        shown.append(1, '\t').append(std::to_string(r.status));
    }
    // `rowsKey` is the hash of `shown` in hexadecimal. `std::hash` only promises equal results
    // within one run of the program, so the key is for comparing, not for storing.
    return QVariantMap{{"name", q(d->name)},       {"label", q(d->label)},       {"summary", q(d->summary)},
                       {"labelFlat", styled(type_scale::apply_type_style(type_scale::title, d->label))},
                       {"labelGlass", styled(type_scale::display_text(type_scale::title, {}, d->label))},
                       {"explanation", texts(d->explanation)},
                       {"tiles", tiles},           {"actions", buttons(d->actions)},
                       {"playMessage", optional_text(d->play_message)},
                       {"notes", texts(d->notes)}, {"filters", filters},       {"rows", rows},
                       {"rowsKey", QString::number(std::hash<std::string>{}(shown), 16)}};
}

}  // namespace

QVariantMap FlatPagesView::packs() const {
    if (packs_made_) return packs_;
    auto live = launcher_.lock();
    // Leaves `packs_made_` unset, so an empty answer is not kept and the next read tries again.
    if (!live || live->shell.mods.content_kind != 1) return {};
    const auto page = launcher_view::modpacks_page(live->shell, live->start.home.value_or(std::string()));
    packs_made_ = true;
    return packs_ = QVariantMap{{"title", q(page.title)},
                       {"imports", buttons(page.imports)},
                       {"importNote", q(page.import_note)},
                       {"cardLabel", optional_text(page.card_label)},
                       {"working", page.working},
                       {"cardLines", texts(page.card_lines)},
                       {"message", optional_text(page.message)},
                       {"homePacks", settings(page.home_packs)},
                       {"ports", settings(page.ports)},
                       {"detail", detail_map(page.detail)},
                       {"emptyNote", optional_text(page.empty_note)}};
}

void FlatPagesView::ask_pack_path(int purpose, bool folders) {
    if (const auto answer = test_env::file_dialog_answer()) {
        // An empty test answer acts like a cancelled dialog: nothing is chosen and no signal goes
        // out.
        if (!answer->isEmpty()) packsPathChosen(answer->front(), purpose);
        return;
    }
    emit packPathWanted(purpose, folders, q(i18n::translate(purpose == 0 ? "Import" : "Use these jars")));
}

void FlatPagesView::packsClick(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    const auto name = id.toStdString();
    // Builds the page afresh, so the click is judged by the present state and not by the kept
    // `packs_`. It searches only the import buttons and the detail's actions; an id found in
    // neither counts as disabled.
    const auto enabled = [&](std::string_view wanted) {
        const auto page = launcher_view::modpacks_page(shell, {});
        const auto all = {page.imports, page.detail ? page.detail->actions : std::vector<launcher_view::ModpacksPage::Button>{}};
        for (const auto& list : all)
            for (const auto& b : list)
                if (b.id == wanted) return b.enabled;
        return false;
    };
    // An inactive button has no click.
    if (name == "import-file" || name == "import-folder") {
        if (enabled(name)) ask_pack_path(0, name == "import-folder");
    } else if (name == "pack-port") {
        if (enabled(name)) launcher_view::port_selected_pack(shell, hooks, std::nullopt);
    } else if (name == "pack-from") {
        if (enabled(name)) ask_pack_path(1, true);
    } else if (name == "pack-play") {
        if (enabled(name)) launcher_view::play_port(shell, hooks);
    } else if (name == "pack-remove") {
        // The optional is dereferenced, so a port must be selected; without one the click only
        // redraws.
        if (shell.selected_port) launcher_view::pack_removal_click(shell, hooks, *shell.selected_port);
    } else if (name.starts_with("remove-pack-")) {
        // 12 is the length of "remove-pack-", so "remove-pack-abc" asks to remove "torvane:abc".
        // The prefix lengths below must likewise match their literals.
        launcher_view::pack_removal_click(shell, hooks, "torvane:" + name.substr(12));
    } else if (name.starts_with("play-pack-")) {
        launcher_view::play_home_pack(shell, hooks, name.substr(10));
    } else if (name.starts_with("open-")) {
        launcher_view::open_port(shell, name.substr(5));
    }
    live->redraw();
}

void FlatPagesView::packsFilter(int status) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::pick_pack_filter(live->shell, status);
    live->redraw();
}

// The busy test is made now, so an answer that comes while a job runs is dropped.
void FlatPagesView::packsPathChosen(const QUrl& path, int purpose) {
    auto live = launcher_.lock();
    // An empty or non-file URL ends here, before any work or redraw.
    if (!live || !path.isLocalFile()) return;
    const auto chosen = path.toLocalFile().toStdString();
    // Purpose 0 imports the path; any other number ports the selected pack with it, where the
    // "pack-port" click passes no path.
    if (purpose == 0) launcher_view::start_pack_import(live->shell, live->shell_hooks, chosen);
    else launcher_view::port_selected_pack(live->shell, live->shell_hooks, chosen);
    live->redraw();
}

}  // namespace window
