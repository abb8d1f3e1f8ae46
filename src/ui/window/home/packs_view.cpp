/*
 * Turns the pack tab's state into the map QML draws and carries clicks and chosen files back into
 * that state. A refresh decides whether the tab shows, has the pack lists read again when
 * something may have changed them, and publishes the map if it differs from the last one. Clicks
 * go to the tab state first, then the intents it queued are run, then a refresh shows the outcome.
 * Listing, switching, trashing and adding leave through the operations handed to the tab state at
 * construction, which find the instance by its folder at the time of each call.
 */
#include "window/home/packs_view.hpp"
#include "window/home/picked_files.hpp"

#include <QByteArray>
#include <QColor>
#include <QImage>

#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "page_handlers/page_state.hpp"
#include "platform/base64.hpp"
#include "shell_messages/call_message.hpp"
#include "window/shell/selected_instance.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

// The length is passed because a string_view need not end in a null character.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The file name becomes the pack's name, which later requests send back to say which pack is
// meant. Any kind other than "shader" counts as a resource pack.
packs::PackRow pack_of(const shell_messages::PackRow& row) {
    packs::PackRow pack;
    pack.name = row.file;
    pack.title = row.title;
    pack.description = row.description;
    pack.kind = row.kind == "shader" ? packs::PackKind::Shader : packs::PackKind::Resource;
    pack.enabled = row.on;
    if (row.icon) pack.icon = platform::decode_base64(*row.icon);
    return pack;
}

// Names the pack but asks for no change yet: the caller fills in either the switch or the removal
// and leaves the other unset.
shell_messages::ChangePack pack_request(const std::string& instance, const packs::PackRow& pack) {
    return {.instance = instance,
            .kind = pack.kind == packs::PackKind::Shader ? "shader" : "resource",
            .file = pack.name,
            .on = std::nullopt,
            .remove = std::nullopt};
}

QVariantList buttons_list(const std::vector<page_kit::Button>& buttons) {
    QVariantList out;
    for (const auto& button : buttons)
        out.append(QVariantMap{{"id", q(button.id)},
                               {"label", q(button.label)},
                               {"kind", button.kind == page_kit::ButtonKind::Secondary ? 1 : 2},
                               {"dimmed", button.dimmed}});
    return out;
}

// The pack's own picture. The cards take it only when it is one, so a broken
// pack.png shows the icon; the rows show whatever the pack holds.
QString picture_of(const std::optional<std::string>& bytes, packs_page::Layout layout) {
    if (!bytes) return {};
    const QByteArray data(bytes->data(), static_cast<qsizetype>(bytes->size()));
    if (layout == packs_page::Layout::Cards && QImage::fromData(data).isNull()) return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(data.toBase64());
}

QVariantMap card_map(const packs_page::PackCard& card, packs_page::Layout layout) {
    auto picture = picture_of(card.image, layout);
    QString icon = q(card.icon_file);
    // The package icon stands in only when the card has neither a usable picture nor an icon of
    // its own.
    if (picture.isEmpty() && icon.isEmpty()) icon = QStringLiteral("icons/package.svg");
    return {{"key", q(card.key)},
            {"title", q(card.title)},
            {"titleOn", card.title_on},
            {"subtitle", q(card.subtitle)},
            {"image", picture},
            {"icon", picture.isEmpty() ? icon : QString()},
            {"caption", card.caption ? q(*card.caption) : QString()},
            {"switchOn", card.switch_on},
            {"armed", card.armed},
            {"controls", buttons_list(card.controls)}};
}

QVariantMap tab_map(const packs_page::View& view, packs_page::Layout layout) {
    QVariantList sections;
    for (const auto& section : view.sections) {
        QVariantList cards;
        for (const auto& card : section.cards) cards.append(card_map(card, layout));
        sections.append(QVariantMap{{"id", q(section.id)},
                                    {"title", q(section.title)},
                                    {"emptyText", section.empty_text ? q(*section.empty_text) : QString()},
                                    {"cards", cards}});
    }
    return {{"shown", true},
            {"header", buttons_list(view.header)},
            {"notice", view.notice ? q(view.notice->text) : QString()},
            {"noticeFailed", view.notice && view.notice->failed},
            {"running", view.running_note ? q(*view.running_note) : QString()},
            {"sections", sections}};
}

}  // namespace

// The operations capture this view but read its launcher and callbacks only when they run, so
// those can be set after construction.
PacksView::PacksView(QObject* parent) : QObject(parent), tab_state_(calls()) {}

void PacksView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    refresh();
}

QString PacksView::add_title() const { return q(i18n::translate("Add")); }

// Gives an empty id when the launcher is gone, has no back end yet, or no longer lists the folder.
// The back end is checked before the page is asked for its instances.
std::string PacksView::instance_of(const std::filesystem::path& folder) const {
    auto live = launcher_.lock();
    if (!live || !live->page_back_end) return {};
    for (const auto& one : live->page().instances)
        if (one.folder == folder) return one.id;
    return {};
}

bool PacksView::game_running() const {
    auto live = launcher_.lock();
    return live && live->shell.game.running.has_value();
}

packs_page::Operations PacksView::calls() {
    // Each call names the instance whose folder the tab shows; one no longer
    // listed fails as the program says.
    const auto ask = [this](const auto& request) -> base::Result<typename std::decay_t<decltype(request)>::Reply> {
        // Tested at each call, since the callback is assigned from outside; without it the
        // operation fails with a message.
        if (!call) return base::fail("the launcher did not answer");
        return shell_messages::call(call, request);
    };
    return {
        .list =
            [this, ask](const std::filesystem::path& folder) {
                std::vector<packs::PackRow> rows;
                // Packs that cannot be listed show none.
                if (auto answer = ask(shell_messages::HomePacks{instance_of(folder)}))
                    for (const auto& row : answer->packs) rows.push_back(pack_of(row));
                return rows;
            },
        .set_enabled = [this, ask](const std::filesystem::path& folder, const packs::PackRow& pack,
                                   bool on) -> base::Result<void> {
            auto request = pack_request(instance_of(folder), pack);
            request.on = on;
            // A refused request returns its error from here, so success is reported only after the
            // program has answered.
            TORVANE_TRY(ask(request));
            return {};
        },
        .trash = [this, ask](const std::filesystem::path& folder, const packs::PackRow& pack) -> base::Result<void> {
            auto request = pack_request(instance_of(folder), pack);
            request.remove = true;
            TORVANE_TRY(ask(request));
            // Reached only once the trashing succeeded, so listeners hear nothing of a failed one.
            if (packs_changed) packs_changed();
            return {};
        },
        .add = [this, ask](const std::filesystem::path& folder,
                           const std::filesystem::path& file) -> base::Result<packs::PackRow> {
            TORVANE_TRY_ASSIGN(auto answer, ask(shell_messages::AddPack{instance_of(folder), file.string()}));
            if (packs_changed) packs_changed();
            // The answer supplies just the title; the row's other fields keep their defaults.
            packs::PackRow added;
            added.title = std::move(answer.title);
            return added;
        }};
}

void PacksView::refresh() {
    auto live = launcher_.lock();
    const bool packs_tab = live && live->shell.page == launcher_view::Page::Home &&
                           live->shell.home_tab == launcher_view::HomeTab::Packs;
    const auto* instance = packs_tab ? selected_instance(*live) : nullptr;
    shown_ = instance != nullptr;
    // Leaving the tab is signalled once, and later refreshes while hidden do nothing. The return
    // comes before the counters below are touched, so a game that ended meanwhile still causes a
    // new reading when the tab is shown again.
    if (!shown_) {
        if (tab_.value(QStringLiteral("shown")).toBool()) {
            tab_ = {{QStringLiteral("shown"), false}};
            emit changed();
        }
        return;
    }
    // Read again only when another folder shows (its own rule), after the
    // tab's own changes, and after what else changes packs: a game that
    // ended, an install of the Mods page, a removal or switch on its
    // Installed list, a pack dropped on the window.
    const std::tuple ends{live->shell.game.games_ended, live->shell.browser.installs_ended};
    // Asked in its own statement because inside the condition below the || would skip it whenever
    // the counters differ.
    const bool lists_changed = lists_seen_.moved_on(live->shell);
    // The exchange stores the new counters and compares the old ones: going from (2, 5) to (3, 5)
    // relists once, and the next redraw finds them equal. It has to precede the list refresh on
    // the next line, which does the reading.
    if (std::exchange(read_after_, ends) != ends || lists_changed) tab_state_.relist();
    tab_state_.refresh_pack_lists(instance->folder);
    // The layout and the name are set before publishing, which builds the map from both.
    layout_ = live->palette.glass ? packs_page::Layout::Rows : packs_page::Layout::Cards;
    instance_name_ = instance->name;
    publish();
}

void PacksView::publish() {
    auto next = tab_map(tab_state_.view(game_running(), layout_, instance_name_), layout_);
    // Refreshes come at every redraw, so an equal map is dropped here and QML is not told to draw
    // the same tab again.
    if (next == tab_) return;
    tab_ = std::move(next);
    emit changed();
}

void PacksView::run_intents() {
    // Intents are what the tab state cannot do itself: open a folder or ask for files.
    for (const auto& intent : tab_state_.take_intents()) {
        if (intent.kind == packs_page::Intent::Kind::OpenFolderCreating) {
            if (open_folder) open_folder(intent.path);
            continue;
        }
        // A test's prepared answer takes the same path as a real picker's, and no picker is asked
        // for.
        if (const auto answered = test_env::file_dialog_answer(test_env::Picks::Many)) {
            filesChosen(*answered);
            continue;
        }
        emit filesWanted();
    }
}

void PacksView::click(const QString& id) {
    // A click that arrives after the tab was hidden is dropped.
    if (!shown_) return;
    tab_state_.click(id.toStdString(), game_running());
    // The intents run before the refresh so that whatever they changed is in the map it publishes.
    run_intents();
    refresh();
    if (auto live = launcher_.lock()) live->redraw();
}

void PacksView::filesChosen(const QList<QUrl>& files) {
    const auto paths = picked_files::local_files(files);
    // A cancelled picker changes nothing.
    if (!shown_ || paths.empty()) return;
    tab_state_.add_instance_packs(paths);
    refresh();
    // The refresh above updates this tab; the redraw lets the rest of the window follow.
    if (auto live = launcher_.lock()) live->redraw();
}

}  // namespace window
