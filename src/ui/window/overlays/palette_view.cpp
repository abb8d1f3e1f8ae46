/*
 * Keeps the command palette's state, derives its panel from that state and runs the entry chosen.
 * refresh follows the shell's open flag and creates or drops `state_`, whose presence is what
 * "open" means. Keys, clicks and dismissal change the state and then call rebuild, which passes
 * the new rows to the model; a hover only moves the selection. The query sent to the search and
 * its results live in the Launcher's page, so they are created and reset together with `state_`.
 */
#include "window/overlays/palette_view.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

#include "base/unicode.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "glass_toast/glass_toast.hpp"
#include "i18n/i18n.hpp"
#include "installed/entries.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "line_edit/text_input.hpp"
#include "page_handlers/page_handlers.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/mod_calls.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Ports and packs are told by their kind alone; `java` decides only for the rest. A port gives 2
// even with `java` set, while another kind gives 1 with it and 0 without.
std::uint8_t entry_kind(const instances::ListedInstance& listed) {
    switch (listed.kind) {
    case instances::InstanceKind::Port: return 2;
    case instances::InstanceKind::Pack: return 3;
    default: return listed.java ? 1 : 0;
    }
}

// The query's copy and paste: the clipboard override file first (tests read it), else the system's.
class QueryClipboard final : public line_edit::Clipboard {
public:
    void put_text(const std::string& text) override {
        // When the override takes the text, the system clipboard is left untouched.
        if (desktop_seams::copy_to_clipboard_override(text)) return;
        if (QClipboard* board = QGuiApplication::clipboard()) board->setText(QString::fromStdString(text));
    }
    std::optional<std::string> text() override {
        QClipboard* board = QGuiApplication::clipboard();
        const QMimeData* held = board ? board->mimeData() : nullptr;
        if (!held || !held->hasText()) return std::nullopt;
        return utf8(held->text());
    }
};

}  // namespace

glass_palette::PaletteInputs PaletteView::inputs(launcher_view::Launcher& live) const {
    glass_palette::PaletteInputs in;
    // Without a page back end the instance list stays empty, and page() is not called for it.
    if (live.page_back_end) {
        for (const auto& listed : live.page().instances)
            in.instances.push_back({listed.id, listed.name, entry_kind(listed), listed.folder});
    }
    in.selected = live.settings.instance;
    // Captures this view and looks in `installed_` when called, so the inputs must not outlive the
    // view.
    in.installed = [this](std::uint8_t kind, std::string_view id) {
        return installed_.contains(std::pair<std::uint8_t, std::string>{kind, std::string(id)});
    };
    in.cosmetics = launcher_view::cosmetics_offered(live.shell);
    in.home = live.start.home;
    if (live.page_state && live.page().palette && live.page().palette->results)
        for (const auto& hit : *live.page().palette->results) in.results.push_back({hit.id, hit.title, 2});
    return in;
}

void PaletteView::refresh() {
    auto live = launcher_.lock();
    const bool wanted = live && live->shell.overlays.command_palette_open && live->palette.glass;
    // State is made only on the step from closed to open; later redraws find `state_` set and so
    // keep the query and selection. The installed projects are read at that same step, not at each
    // key.
    if (wanted && !state_) {
        state_.emplace();
        live->page().palette.emplace();
        read_installed(*live);
    } else if (!wanted && state_) {
        state_.reset();
        // The Launcher may already be gone here, and page() is touched only when there is a page
        // state.
        if (live && live->page_state) live->page().palette.reset();
    }
    // Comes before rebuild, so that results it brings in are part of the rows built in this pass.
    if (live && state_) live->take_palette_answers();
    rebuild();
}

std::string PaletteView::selected_id(const launcher_view::Launcher& live) const {
    // With no instance selected the home id stands in. Both the installed list and a removal use
    // this id, so they concern the same instance.
    return live.settings.instance.value_or(std::string(instances::home_id));
}

void PaletteView::read_installed(const launcher_view::Launcher& live) {
    // Cleared before the call, so a failed read leaves nothing marked as installed instead of
    // keeping the previous instance's projects.
    installed_.clear();
    if (!call) return;
    auto answer = shell_messages::call(call, shell_messages::InstalledProjects{selected_id(live)});
    if (!answer) return;
    for (auto& project : answer->projects) installed_.emplace(static_cast<std::uint8_t>(project.kind), std::move(project.id));
}

void PaletteView::rebuild() {
    auto live = launcher_.lock();
    // A closed palette gets an empty panel, which also empties the row model below.
    if (live && state_) panel_ = glass_palette::palette_panel(*state_, inputs(*live), live->viewport[0]);
    else panel_ = {};
    rows_.show(panel_.rows);
    emit changed();
    emit selectionChanged();
}

QString PaletteView::before() const {
    if (!state_) return {};
    const auto& e = state_->query;
    // substr counts bytes, so the cursor is converted first. after() cuts at the same offset, and
    // the two parts together give the whole query.
    return q(e.text.substr(0, line_edit::byte_offset(e.text, e.cursor)));
}

QString PaletteView::after() const {
    if (!state_) return {};
    const auto& e = state_->query;
    return q(e.text.substr(line_edit::byte_offset(e.text, e.cursor)));
}

int PaletteRowModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a row has no children, so a valid parent reports zero.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PaletteRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Element: return q(row.element_id);
    case Label: return q(row.label);
    case Detail: return q(row.detail);
    default: return {};
    }
}

QHash<int, QByteArray> PaletteRowModel::roleNames() const {
    return {{Element, "element"}, {Label, "label"}, {Detail, "detail"}};
}

// Updates the shared front part in place, then trims or extends the end. Going from 8 rows to 3
// compares rows 0 to 2 and removes 3 to 7; going from 3 to 5 inserts 3 and 4.
void PaletteRowModel::show(const std::vector<glass_palette::PaletteRow>& rows) {
    // Compares the fields that data() serves. A role added there needs its field here too, or its
    // changes would not reach the delegates.
    const auto same = [](const glass_palette::PaletteRow& a, const glass_palette::PaletteRow& b) {
        return a.element_id == b.element_id && a.label == b.label && a.detail == b.detail;
    };
    const std::size_t kept = std::min(rows.size(), rows_.size());
    for (std::size_t i = 0; i < kept; ++i) {
        if (same(rows_[i], rows[i])) continue;
        rows_[i] = rows[i];
        const QModelIndex at = index(static_cast<int>(i));
        emit dataChanged(at, at);
    }
    if (rows.size() < rows_.size()) {
        // Qt wants the range announced before the vector changes, and its last index is inclusive,
        // hence the minus one.
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(rows_.size()) - 1);
        rows_.resize(rows.size());
        endRemoveRows();
        emit countChanged();
    } else if (rows.size() > rows_.size()) {
        beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(rows.size()) - 1);
        rows_.insert(rows_.end(), rows.begin() + static_cast<std::ptrdiff_t>(rows_.size()), rows.end());
        endInsertRows();
        emit countChanged();
    }
}

void PaletteView::close(launcher_view::Launcher& live) {
    // The flag has to fall along with the state, or the next refresh would open the palette again.
    live.shell.overlays.command_palette_open = false;
    state_.reset();
    if (live.page_state) live.page().palette.reset();
}

void PaletteView::run(launcher_view::Launcher& live, const glass_palette::PaletteEntry& entry) {
    using glass_palette::Action;
    // The search's answers go with the palette: the project to install is taken first.
    std::optional<content::ModrinthHit> install;
    // The hit is copied, because close() resets the results it sits in. If no result has the
    // entry's id, the palette still closes but nothing is installed.
    if (entry.action == Action::Install && entry.mod && live.page_state && live.page().palette &&
        live.page().palette->results)
        for (const auto& hit : *live.page().palette->results)
            if (hit.id == entry.mod->id) install = hit;
    // Resets `state_` and the page's palette, so `entry` must not refer into either of them.
    close(live);
    switch (entry.action) {
    case Action::OpenPage: live.switch_page(static_cast<launcher_view::Page>(entry.page)); break;
    case Action::NewInstance: live.shell.overlays.instance_dialog_open = true; break;
    case Action::OpenFolder:
        if (open_folder) open_folder(entry.folder);
        break;
    case Action::Install:
        if (install) live.install_shown_project(*install, installed::Kind::Mod);
        break;
    case Action::Remove:
        if (entry.mod && call) {
            auto removed = shell_messages::call(call, shell_messages::RemoveContent{selected_id(live), entry.mod->id});
            if (!removed) {
                live.toasts->show(removed.error().message());
            } else {
                // A reply with an empty title falls back to the title the entry carried.
                const std::string name = removed->title.empty() ? entry.mod->title : removed->title;
                live.toasts->show(i18n::translate_with("Removed {name}.", {{"name", name}}));
                // Set only after a successful removal; a failed one shows its error and leaves the
                // lists alone.
                live.shell.lists_stale = true;
            }
        }
        break;
    case Action::Play: {
        // An instance no longer in the page's list is neither selected nor started. Without a page
        // state this check is skipped.
        if (live.page_state && std::ranges::none_of(live.page().instances, [&](const auto& listed) {
                return listed.id == entry.instance;
            }))
            break;
        launcher_view::SideEntry side;
        side.name = entry.instance;
        // Selecting comes first, since `play_selected` starts whichever instance is selected.
        launcher_view::side_entry_clicked(live.shell, live.settings, live.shell_hooks, side);
        // The window's own start, so Home shows the game starting, running and ending.
        if (play_selected) play_selected();
        break;
    }
    }
    live.redraw();
}

bool PaletteView::key(const QString& name, const QString& text, bool shift, bool ctrl) {
    auto live = launcher_.lock();
    if (!live || !state_) return false;
    const std::string key = utf8(name);
    const std::string typed = utf8(text);
    // A key that types nothing is passed as no text rather than as an empty one. The view points
    // into `typed`, which must live until palette_key returns.
    std::optional<std::string_view> key_text;
    if (!typed.empty()) key_text = typed;
    QueryClipboard clipboard;
    const auto in = inputs(*live);
    const auto out = glass_palette::palette_key(*state_, in, key, key_text, {.shift = shift, .command = ctrl}, clipboard);
    // A key the palette does not take goes back to the caller with no rebuild.
    if (!out.handled) return false;
    // One outcome is acted on per key: closing wins over running an entry, and running over a
    // changed query.
    if (out.close) {
        close(*live);
    } else if (out.run) {
        run(*live, *out.run);
    } else if (out.query_changed && live->page_state && live->page().palette) {
        // The page's copy of the query is updated before the search is asked for; moving the
        // selection alone starts no search.
        live->page().palette->query = state_->query.text;
        live->palette_search_mods();
    }
    rebuild();
    // A query or selection change is the palette's alone: the rest of the
    // window (the side list of every instance, the page) stays as drawn.
    if (out.close || out.run) live->redraw();
    return true;
}

void PaletteView::hover(int row) {
    if (!state_ || row < 0) return;
    if (static_cast<std::size_t>(row) >= panel_.rows.size()) return;
    // A false answer ends here without a signal.
    if (!glass_palette::hover_row(*state_, static_cast<std::size_t>(row))) return;
    // The built panel is patched to match the state, which spares a full rebuild for each pointer
    // move.
    panel_.selected = static_cast<std::size_t>(row);
    emit selectionChanged();
}

void PaletteView::click(int row) {
    auto live = launcher_.lock();
    if (!live || !state_ || row < 0) return;
    const auto lowered = glass_palette::lowered_query(*state_);
    // The entries are worked out again from the current state, and the row number is checked
    // against this new list. The list is local, so the entry passed to run stays valid after
    // close() drops the state.
    auto entries = glass_palette::palette_entries(inputs(*live), lowered);
    if (static_cast<std::size_t>(row) >= entries.size()) return;
    run(*live, entries[static_cast<std::size_t>(row)]);
    rebuild();
}

void PaletteView::dismiss() {
    auto live = launcher_.lock();
    // A second press after the palette has closed does nothing.
    if (!live || !state_) return;
    close(*live);
    rebuild();
    live->redraw();
}

}  // namespace window
