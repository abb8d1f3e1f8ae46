/*
 * Feeds the window's frame to QML: the open page, the navigation, the side list of instances and
 * servers, and the links. Instance rows are rebuilt from the launcher on each read, while servers
 * and links are fetched from the program by `read_side_state` and kept until it runs again. Clicks
 * on pages and entries are matched by name, handed to the launcher's code and followed by
 * `changed`. Until `attach_program` has run there are no servers or links, and `openLink` does
 * nothing.
 */
#include "window/shell_view.hpp"

#include <cstdio>

#include "build_info/build_info.hpp"
#include "i18n/i18n.hpp"
#include "page_handlers/page_state.hpp"
#include "window/program.hpp"
#include "window/window.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Flattens a listed instance into the side list's record. `kind` becomes 2 for a port, 3 for a
// pack, 1 for any other with Java details and 0 for the rest; `side_sections` relies on 2 and
// above meaning ports and packs.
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
    // The loader is optional within the optional Java details, so each level is checked before it
    // is read.
    if (listed.java) {
        entry.java_version = listed.java->minecraft;
        if (listed.java->loader) {
            entry.loader = static_cast<std::uint8_t>(listed.java->loader->kind);
            entry.loader_version = listed.java->loader->version;
        }
    }
    return entry;
}

}  // namespace

// The launcher is held weakly, so this view does not keep it alive and each method has to lock it
// first.
ShellView::ShellView(std::weak_ptr<launcher_view::Launcher> launcher, QObject* parent)
    : QObject(parent), launcher_(std::move(launcher)) {}

QString ShellView::page() const {
    auto live = launcher_.lock();
    // Falls back to Home once the launcher is gone, so QML still gets a page name.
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
    // An error takes precedence over the backup notice when both are set.
    const auto& shown = live->shell.relocation_error ? live->shell.relocation_error : live->shell.relocation_backup;
    return shown ? QString::fromStdString(*shown) : QString();
}

QStringList ShellView::nav_pages() const {
    auto live = launcher_.lock();
    QStringList names;
    // A missing launcher counts as one without cosmetics.
    for (auto page : launcher_view::shown_nav_pages(live && live->shell.cosmetics)) {
        const auto name = launcher_view::page_name(page);
        names.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    return names;
}

QString ShellView::translated(const QString& source) const {
    // Kept in a local because the string_view below points into it and must stay valid until the
    // result is copied.
    const QByteArray utf8 = source.toUtf8();
    const auto text = i18n::translate(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A name that matches no navigation page changes nothing and emits nothing.
void ShellView::switchPage(const QString& name) {
    auto live = launcher_.lock();
    if (!live) return;
    for (auto page : launcher_view::nav_pages)
        if (QString::fromUtf8(launcher_view::page_name(page).data()) == name) {
            live->switch_page(page);
            emit changed();
            return;
        }
}

// Each call reloads the lists before reading them, so callers see the current instances. The
// entries keep the order of `page().instances`, one for each; without a back end the result is
// empty.
std::vector<launcher_view::SideEntry> ShellView::side_entries() const {
    std::vector<launcher_view::SideEntry> entries;
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return entries;
    live->reload_lists();
    for (const auto& listed : live->page().instances) entries.push_back(side_entry(listed));
    return entries;
}

QVariantList ShellView::side_sections() const {
    QVariantList sections;
    auto live = launcher_.lock();
    if (!live) return sections;
    // Has to come before the groups are read: with a back end it reloads the lists, so entries and
    // groups then stem from the same reading and one index serves both.
    const auto entries = side_entries();
    std::vector<std::optional<std::string>> groups;
    for (const auto& listed : live->page().instances) groups.push_back(listed.group);
    const auto current = launcher_view::current_entry(entries, live->settings.instance);
    // Shared by all rows. Only `current` differs between them, and it is set anew for each row
    // before the label and the selection are worked out.
    launcher_view::SideFacts facts;
    facts.installed_versions = live->shell.installed_versions;
    facts.selected = live->settings.selected;
    facts.latest_release = live->shell.latest_release;
    for (const auto& section : launcher_view::side_sections(groups)) {
        QVariantList rows;
        for (auto index : section.entries) {
            const auto& entry = entries[index];
            facts.current = current == index;
            const auto label = launcher_view::state_label(entry, facts);
            const auto tile = launcher_view::letter_tile(entry.title, std::nullopt, 0, 38);
            // An instance's row is named by its name as shown (ids are folder names);
            // ports and packs by their entry names, "port:..." and "pack:...".
            const auto& shown = entry.kind >= 2 ? entry.name : entry.title;
            // "name" is what `pickEntry` matches, while "element" follows the shown name: an
            // instance with id "my-world" and title "My World" gets "my-world" and
            // "side-instance-My World".
            rows.append(QVariantMap{{"name", q(entry.name)},
                                    {"element", QStringLiteral("side-instance-") + q(shown)},
                                    {"title", q(entry.title)},
                                    {"status", q(label.text)},
                                    {"tone", label.tone},
                                    {"selected", launcher_view::entry_selected(entry, facts.current, live->shell)},
                                    {"letter", q(tile.letter)},
                                    {"tileRadius", tile.radius},
                                    {"tileFont", tile.font_size}});
        }
        // Entries without a group arrive under an empty "group" string.
        sections.append(QVariantMap{{"group", section.group ? q(*section.group) : QString()}, {"rows", rows}});
    }
    return sections;
}

QVariantList ShellView::side_servers() const {
    QVariantList rows;
    auto live = launcher_.lock();
    // Works on copies of the stored rows, so the selection is worked out at each read and
    // `servers_` keeps only what the program sent.
    for (const auto& server : servers_) {
        auto row = server.toMap();
        const auto folder = row.value(QStringLiteral("folder")).toString().toStdString();
        // A server is marked only while the Servers page is open, so the remembered one loses its
        // mark on other pages.
        row[QStringLiteral("selected")] = live && live->shell.page == launcher_view::Page::Servers &&
                                          live->shell.shown_server == folder;
        row[QStringLiteral("status")] = translated(QStringLiteral("Stopped"));
        rows.append(row);
    }
    return rows;
}

QString ShellView::version_line() const {
    // The version fills a named placeholder, so a translation can put it anywhere in the line.
    return q(i18n::translate_with("Offline launcher {version}", {{"version", std::string(build_info::version)}}));
}

void ShellView::pickEntry(const QString& name) {
    auto live = launcher_.lock();
    if (!live) return;
    // Searches a freshly reloaded list, so a row whose instance has since gone is ignored.
    for (const auto& entry : side_entries())
        if (q(entry.name) == name) {
            launcher_view::side_entry_clicked(live->shell, live->settings, live->shell_hooks, entry);
            emit changed();
            return;
        }
}

void ShellView::pickServer(const QString& folder) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::side_server_clicked(live->shell, folder.toStdString());
    emit changed();
}

void ShellView::openLink(const QString& link) {
    // There is nobody to ask before a program is attached. A failed request is only written to
    // stderr.
    if (!start_) return;
    json::Object request;
    request.emplace_back("link", link.toStdString());
    if (auto opened = called_through(*start_, "open-link", json::Value(std::move(request))); !opened)
        std::fprintf(stderr, "error: %s\n", opened.error().message().c_str());
}

void ShellView::attach_program(const Start& start) {
    // Only the address is kept, so the start record must outlive this view.
    start_ = &start;
    read_side_state();
}

void ShellView::read_side_state() {
    // Cleared before asking, so a failed read leaves both lists empty instead of showing old rows.
    servers_.clear();
    links_.clear();
    // A missing program is turned into a failed result, so both cases take the same way to the
    // signals at the end.
    auto state = start_ ? called_through(*start_, "side-list", json::Value(json::Object{}))
                        : base::Result<json::Value>(base::fail("no program"));
    if (state) {
        if (const auto* servers = state->find("servers"); servers && servers->as_array())
            for (const auto& server : *servers->as_array()) {
                const auto* name = server.find("name");
                const auto* folder = server.find("folder");
                // A server is listed only if its name and folder are both strings; one bad record
                // is skipped and the rest still show.
                if (!name || !name->as_string() || !folder || !folder->as_string()) continue;
                servers_.append(QVariantMap{{"name", q(name->as_string()->view())},
                                            {"folder", q(folder->as_string()->view())}});
            }
        // In the side list's order, each only when its link is set.
        constexpr std::pair<std::string_view, std::string_view> shown[] = {
            {"discord", "Join the Discord"}, {"sponsor", "Sponsor"}, {"website", "Website"}};
        if (const auto* links = state->find("links"))
            for (const auto& [id, label] : shown) {
                const auto* link = links->find(id);
                // Skips a link that is missing, not a string or empty, so given only a website and
                // a Discord link the list has two rows, Discord first.
                if (!link || !link->as_string() || link->as_string()->view().empty()) continue;
                // The label is translated here and stored, so it stays in that language until the
                // next `read_side_state`.
                links_.append(QVariantMap{{"id", q(id)}, {"label", q(i18n::translate(label))},
                                          {"link", q(link->as_string()->view())}});
            }
    }
    // Sent after a failed read too, so QML drops the rows that were cleared.
    emit sideChanged();
    emit changed();
}

}  // namespace window
