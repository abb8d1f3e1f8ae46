/*
 * Hands the launcher's state to QML as maps and lists, and carries clicks back into it by element
 * id. frame(), sections() and row() each lock the weak launcher, gather the same facts afresh and
 * let versions_page work out what shows; with the launcher gone they answer empty. The release
 * rows are kept between calls and begun anew once refresh() has raised revision_. click() picks
 * the launcher call by the id's prefix and ends in a redraw, except where an import can't start or
 * the file picker is still to answer.
 */
#include "window/versions/versions_view.hpp"
#include "window/test_hooks/test_env.hpp"

#include <algorithm>

#include "launcher_view/versions/versions.hpp"
#include "page_handlers/page_state.hpp"
#include "versions_page/versions_page.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Reloads the lists before reading them, so each frame(), sections() and row() call works from the
// instances as they are then. Without a back end the list is empty.
std::vector<versions_page::Instance> instances_of(launcher_view::Launcher& live) {
    std::vector<versions_page::Instance> listed;
    if (!live.page_back_end) return listed;
    live.reload_lists();
    for (const auto& entry : live.page().instances)
        listed.push_back({entry.id, entry.name, entry.version, entry.java.has_value()});
    return listed;
}

// An absent notice goes out as an empty string, so QML can't tell it from a notice with no text.
// An action's kind goes out as its enum number, which the QML side has to match.
QVariantMap row_map(const versions_page::Row& row) {
    QVariantList actions;
    for (const auto& a : row.actions)
        actions.append(QVariantMap{{"kind", static_cast<int>(a.kind)},
                                   {"id", q(a.id)},
                                   {"label", q(a.label)},
                                   {"enabled", a.enabled},
                                   {"fraction", a.fraction},
                                   {"previous", a.previous}});
    return {{"tag", q(row.tag)},
            {"heading", q(row.heading)},
            {"title", q(row.title)},
            {"detail", q(row.detail)},
            {"latest", row.latest},
            {"inUse", row.in_use},
            {"badge", q(row.badge)},
            {"above", q(row.above)},
            {"actions", actions},
            {"notice", row.notice ? q(*row.notice) : QString()},
            {"hasNotes", row.has_notes},
            {"notesOpen", row.notes_open},
            {"notes", q(row.notes)},
            {"notesLabel", q(row.notes_label)},
            {"noNotes", q(row.no_notes)}};
}

std::optional<std::string> sponsor_of(const launcher_view::Shell& shell) {
    if (!shell.links) return std::nullopt;
    return shell.links->sponsor;
}

}  // namespace

void VersionsView::refresh_if_shown() {
    auto live = launcher_.lock();
    if (live && live->shell.page == launcher_view::Page::Versions) refresh();
}

// An unchanged width emits nothing, so a layout writing the same value again doesn't make QML read
// everything anew. A new width leaves revision_ alone: row() goes on with the rows it has begun,
// given the new width in its facts.
void VersionsView::set_viewport_width(qreal width) {
    if (width == viewport_width_) return;
    viewport_width_ = width;
    emit changed();
}

QVariantMap VersionsView::frame() const {
    auto live = launcher_.lock();
    if (!live) return {};
    const auto instances = instances_of(*live);
    const versions_page::Facts facts{live->shell, live->settings, instances, live->palette.glass, viewport_width_};
    const auto f = versions_page::frame(facts, sponsor_of(live->shell));
    return {{"title", q(f.title)},
            {"subtitle", q(f.subtitle)},
            {"showSwitch", f.show_switch},
            {"switchLabel", q(f.switch_label)},
            {"autoInstall", f.auto_install},
            {"wide", f.wide},
            {"sponsor", f.sponsor ? q(*f.sponsor) : QString()},
            {"sponsorTitle", q(f.sponsor_title)},
            {"sponsorText", q(f.sponsor_text)},
            {"sponsorButton", q(f.sponsor_button)},
            {"diskText", q(f.disk_text)},
            {"importing", f.importing},
            {"importLabel", q(f.import_label)},
            {"importingLabel", q(f.importing_label)},
            {"notice", f.notice ? q(*f.notice) : QString()},
            {"list", static_cast<int>(f.list)},
            {"listText", q(f.list_text)},
            {"offlineText", q(f.offline_text)},
            {"retryLabel", q(f.retry_label)},
            {"count", static_cast<int>(f.count)}};
}

QVariantList VersionsView::sections() const {
    QVariantList out;
    auto live = launcher_.lock();
    if (!live) return out;
    const auto instances = instances_of(*live);
    const versions_page::Facts facts{live->shell, live->settings, instances, live->palette.glass, viewport_width_};
    for (const auto& section : versions_page::local_sections(facts)) {
        QVariantList rows;
        for (const auto& row : section.rows) rows.append(row_map(row));
        out.append(QVariantMap{{"key", q(section.key)},
                               {"heading", q(section.heading)},
                               {"note", section.note ? q(*section.note) : QString()},
                               {"rows", rows}});
    }
    return out;
}

QVariantMap VersionsView::row(int index) const {
    auto live = launcher_.lock();
    // The sign is checked here because the cast to size_t below would turn -1 into a huge index.
    if (!live || index < 0) return {};
    const auto instances = instances_of(*live);
    const versions_page::Facts facts{live->shell, live->settings, instances, live->palette.glass, viewport_width_};
    // The first delegate to ask after a change begins the frame and the others share it: ten reads
    // at revision 5 begin one. rows_revision_ starts at -1 and revision_ at 0, so the very first
    // read begins one too.
    if (rows_revision_ != revision_) {
        rows_.begin_frame(facts);
        rows_revision_ = revision_;
    }
    const auto* row = rows_.row(facts, static_cast<std::size_t>(index));
    return row ? row_map(*row) : QVariantMap{};
}

void VersionsView::click(const QString& clicked) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    auto& settings = live->settings;
    const auto& hooks = live->shell_hooks;
    const std::string id = clicked.toStdString();
    // Gives what follows the prefix: "use-1.2" gives the tag "1.2". An id that is just the prefix
    // gives an empty tag, which still counts as a match.
    const auto after = [&](std::string_view prefix) -> std::optional<std::string> {
        if (!id.starts_with(prefix)) return std::nullopt;
        return id.substr(prefix.size());
    };
    // Longer prefixes have to be tried first: "install-selected-architecture-1.2" also starts with
    // "install-" and would give the tag "selected-architecture-1.2". In the same way
    // "remove-cancel-" comes before "remove-".
    if (id == "versions-auto-install") {
        launcher_view::toggle_auto_install(shell, settings, hooks);
    } else if (id == "retry") {
        launcher_view::reload_releases(shell, hooks);
    } else if (id == "import-build") {
        if (!launcher_view::can_import_build(shell)) return;
        // A test's answer replaces the picker: its first file is imported, and an answer with no
        // file imports nothing but still redraws.
        if (const auto test = test_env::file_dialog_answer()) {
            if (!test->isEmpty())
                launcher_view::import_game_build(shell, hooks, test->front().toLocalFile().toStdString());
            live->redraw();
            return;
        }
        // No redraw yet: QML answers later through importPicked, which redraws itself.
        emit pickBuild();
        return;
    } else if (auto tag = after("install-selected-architecture-")) {
        const auto& list = shell.release_records;
        // A release that has left the list since its button was drawn is not found, and the click
        // installs nothing.
        const auto found = std::ranges::find(list, *tag, &shell_messages::ListedRelease::tag);
        if (found != list.end()) launcher_view::install_game_build(shell, settings, hooks, *tag, found->download.has_value());
    } else if (auto tag = after("install-")) {
        const auto& list = shell.release_records;
        const auto found = std::ranges::find(list, *tag, &shell_messages::ListedRelease::tag);
        if (found != list.end()) launcher_view::install_game_build(shell, settings, hooks, *tag, found->download.has_value());
    } else if (auto tag = after("use-")) {
        launcher_view::use_game_build(shell, settings, hooks, *tag);
    } else if (auto tag = after("bin-")) {
        launcher_view::arm_removal(shell, *tag);
    } else if (auto tag = after("remove-cancel-")) {
        // The tag is not looked at: at most one removal is armed at a time, so cancelling clears
        // whichever it is.
        shell.armed_removal.reset();
    } else if (auto tag = after("remove-")) {
        // The glass button shows only once armed; the flat one arms first.
        if (shell.armed_removal == *tag)
            launcher_view::remove_game_build(shell, settings, hooks, *tag);
        else
            launcher_view::arm_removal(shell, *tag);
    } else if (auto tag = after("notes-")) {
        launcher_view::toggle_patch_notes(shell, *tag);
    }
    live->redraw();
}

void VersionsView::importPicked(const QUrl& file) {
    auto live = launcher_.lock();
    // An empty URL and a remote one are both not local files, so neither reaches the import.
    if (!live || !file.isLocalFile()) return;
    launcher_view::import_game_build(live->shell, live->shell_hooks, file.toLocalFile().toStdString());
    live->redraw();
}

}  // namespace window
