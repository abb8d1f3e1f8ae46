/*
 * Builds the Wardrobe page's data from the launcher's shell state and turns the element ids that
 * come back from the page into actions on that state. A rebuild has the launcher prepare the page,
 * reads the game's switches, fills one map, signals the change and then dresses the viewer. It
 * also keeps what it drew, namely the item cards and the switches, because later clicks and hovers
 * are matched against them. The launcher is held weakly, so methods that need it lock it first and
 * do nothing once it is gone. The last outfit and name tag mark sent are remembered, so a redraw
 * does not send them again.
 */
#include "window/wardrobe/wardrobe_view.hpp"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>

#include "i18n/i18n.hpp"
#include "launcher_view/settings/accounts.hpp"
#include "launcher_view/wardrobe/wardrobe_window.hpp"
#include "shell_messages/wardrobe_calls.hpp"
#include "wardrobe_page/purchases.hpp"
#include "window/wardrobe/cosmetic_pictures_item.hpp"
#include "window/wardrobe/viewer_item.hpp"

namespace window {
namespace {

namespace wp = wardrobe_page;

// The length is passed along because a string_view need not end in a zero byte.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString translated(std::string_view text) { return q(i18n::translate(text)); }

// The packed value holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x3366cc
// gives 51, 102 and 204. Alpha is not part of it and comes straight from the colour, clamped
// because setAlphaF takes 0 to 1.
QColor qt_colour(const colour::Hsla& c) {
    const auto rgb = colour::rgb_from_hsla(c);
    QColor out(static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff));
    out.setAlphaF(std::clamp(c.a, 0.0f, 1.0f));
    return out;
}

std::string ui_code() { return std::string(i18n::language_code(i18n::current_language())); }

// The game's switches and whether its mark shows, as the program reads them now.
std::pair<torvane_cosmetics::CosmeticsSwitches, bool> game_switches(const launcher_view::ShellHooks& hooks) {
    // Unread, the game's own defaults: its mark shows, and so do the cosmetics.
    shell_messages::GameSwitches read;
    // Without a call hook, or when the call gives no answer, the defaults above stay in place.
    if (hooks.call)
        if (auto answer = shell_messages::call(hooks.call, shell_messages::WardrobeSwitches{})) read = *answer;
    torvane_cosmetics::CosmeticsSwitches switches;
    switches.mine = read.mine;
    switches.hide_effects = read.hide_fx;
    // The number is checked before the cast, so 0, 1 and 2 become enum values, while a missing or
    // larger number leaves the field at its default.
    if (read.others && *read.others <= 2) switches.others = static_cast<torvane_cosmetics::OthersShown>(*read.others);
    return {switches, read.listed};
}

// The claim and shopEmpty flags both come from the one kind, so at most one of them is true, and
// the page need not know the enum's numbers to choose a button.
QVariantMap notice_map(const wp::PageNotice& notice) {
    using Kind = wp::PageNotice::Kind;
    return {{"kind", static_cast<int>(notice.kind)},
            {"text", q(notice.text)},
            {"retry", notice.retry},
            {"retryDimmed", notice.retry_dimmed},
            {"details", notice.details},
            {"claim", notice.kind == Kind::Claim},
            {"claimDimmed", notice.claim_dimmed},
            {"shopEmpty", notice.kind == Kind::OwnNothing}};
}

// Passes the complete set of switches, not just the one clicked, so callers start from the set
// last read. The answer is dropped; the next rebuild reads the switches again and shows what the
// game then holds.
void save_switches(const launcher_view::ShellHooks& hooks, const torvane_cosmetics::CosmeticsSwitches& switches) {
    if (!hooks.call) return;
    // An unset choice stays unset in the message instead of turning into a number.
    std::optional<std::uint64_t> others;
    if (switches.others) others = static_cast<std::uint64_t>(*switches.others);
    (void)shell_messages::call(hooks.call, shell_messages::WardrobeSaveSwitches{switches.mine, switches.hide_effects, others});
}

}  // namespace

void WardrobeView::refresh_if_shown() {
    auto live = launcher_.lock();
    if (!live || live->shell.page != launcher_view::Page::Wardrobe) return;
    rebuild();
}

// Draws the page from scratch. The locked pointer is held to the end, which keeps the shell
// references taken below valid.
void WardrobeView::rebuild() {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    // Runs before the state is read below, so that the map shows what this step leaves behind.
    launcher_view::prepare_wardrobe_page(shell, live->shell_hooks);
    const auto& window = shell.wardrobe;
    // Null until a wardrobe has been opened. The view builder is given the null as it is, and the
    // page sees it as "opened" being false.
    const auto* state = window.wardrobe ? &*window.wardrobe : nullptr;
    const auto [switches, listed] = game_switches(live->shell_hooks);
    // Kept for click(), which works out the next switches from the ones this draw showed.
    switches_ = switches;
    const auto code = ui_code();
    const auto view = wp::wardrobe_view(state, !window.nobody_plays, switches, code, std::chrono::steady_clock::now());
    others_on_ = view.others_on;

    QVariantMap page{{"title", translated("Wardrobe")},
                     {"subtitle", translated("What you wear in every Torvane world and server. Changes reach other players the "
                                     "next time they see you.")},
                     {"signIn", view.sign_in},
                     {"signInText", translated("Sign in to use cosmetics.")},
                     {"signInLabel", translated("Sign in with Microsoft")},
                     {"shopButton", view.shop_button},
                     {"shopLabel", translated("Get more cosmetics")},
                     {"retryLabel", translated("Try again")},
                     {"detailsLabel", translated("Copy details")},
                     {"claimLabel", translated("Claim for free")},
                     {"opened", state != nullptr},
                     {"notice", notice_map(view.notice)},
                     {"skeleton", view.skeleton},
                     {"hint", translated("Drag to turn, scroll to zoom.")},
                     {"resetLabel", translated("Reset view")},
                     {"pill", view.status_pill ? q(*view.status_pill) : QString()},
                     {"listed", listed}};
    QVariantList slot_rows;
    for (std::size_t i = 0; i < view.slot_rows.size(); ++i) {
        const auto& row = view.slot_rows[i];
        // The row's index goes into its id, so the third row is "wardrobe-slot2". click() reads
        // the number back as an index into slot_table, so the rows and that table must keep the
        // same order.
        slot_rows.append(QVariantMap{{"id", QStringLiteral("wardrobe-slot%1").arg(i)},
                                 {"key", q(row.key)},
                                 {"label", q(row.label)},
                                 {"detail", q(row.detail)},
                                 {"selected", row.selected}});
    }
    page.insert("slots", slot_rows);
    // Emptied before the account check, so that a page without account data leaves no old cards
    // for click() or hover() to match.
    cards_.clear();
    // The name, cards and purchases are put in the map just when there is account data; otherwise
    // those keys are missing, not empty.
    if (state && state->saved.me) {
        const auto& me = *state->saved.me;
        page.insert("name", q(me.name));
        const auto mark = wp::name_tag_mark(*state);
        page.insert("tagMark", mark.has_value());
        // The colour key exists only alongside a true tagMark.
        if (mark) page.insert("tagLine", QColor(mark->line[0], mark->line[1], mark->line[2]));
        mark_name_tag(mark);
        // Not const, because its cards are moved into cards_ once the page's own copies are made.
        auto panel = wp::items_panel(*state, code);
        page.insert("itemsTitle", q(panel.title));
        QVariantList cards;
        for (const auto& card : panel.cards)
            cards.append(QVariantMap{{"id", q(card.id)},
                                     {"title", q(card.title)},
                                     {"subtitle", q(card.subtitle)},
                                     {"selected", card.selected}});
        cards_ = std::move(panel.cards);
        page.insert("cards", cards);
        QVariantList rows;
        const auto key = wardrobe::content_language_key(code);
        // May be null when no catalogue is saved; purchase names are then worked out without one.
        const auto* catalogue = state->saved.catalogue ? &*state->saved.catalogue : nullptr;
        for (const auto& bought : me.purchases) {
            const auto pill = wp::purchase_status_pill(wp::purchase_positive(bought.status),
                                                       wp::purchase_status_text(bought.status));
            // Stands in for a missing fill or border, so the page gets a colour either way. A pill
            // without a border also gets a border width of 0.
            const QColor none(Qt::transparent);
            rows.append(QVariantMap{
                {"name", q(wp::purchase_item_name(bought, catalogue, key))},
                {"date", q(wp::purchase_date_text(bought.at))},
                {"price", q(wp::purchase_price_text(bought))},
                {"order", q(i18n::translate_with("Order {id}", {{"id", bought.transaction_id}}))},
                {"status", QVariantMap{{"label", q(pill.label)},
                                       {"fill", pill.background ? qt_colour(*pill.background) : none},
                                       {"border", pill.border ? qt_colour(*pill.border) : none},
                                       {"borderWidth", pill.border ? 1 : 0},
                                       {"text", qt_colour(pill.text_colour)},
                                       {"height", pill.height},
                                       {"paddingX", pill.padding_x},
                                       {"radius", pill.radius},
                                       {"size", pill.font_size},
                                       {"weight", pill.font_weight}}}});
        }
        page.insert("purchases", rows);
        page.insert("purchasesTitle", translated("Your purchases"));
    }
    // Added outside the account check, so the three switches are in the map even when nobody is
    // signed in. Their ids are the ones click() compares with.
    page.insert("switches",
                QVariantList{QVariantMap{{"id", "wardrobe-mine"},
                                         {"title", translated("Show my cosmetics")},
                                         {"detail", translated("Off: everyone sees you without them.")},
                                         {"on", view.mine_on}},
                             QVariantMap{{"id", "wardrobe-others"},
                                         {"title", translated("Hide other players' cosmetics")},
                                         {"detail", translated("Others look like plain players to you. Also in the game's "
                                                       "Torvane settings.")},
                                         {"on", view.others_on}},
                             QVariantMap{{"id", "wardrobe-hide-fx"},
                                         {"title", translated("Hide other players' trails and auras")},
                                         {"detail", translated("Off by default. Also in the game's Torvane settings.")},
                                         {"on", view.hide_fx_on}}});
    // The map is complete before it replaces the old one, and the signal follows, so a reader
    // never sees a half-filled page.
    page_ = std::move(page);
    emit changed();
    dress();
}

// A new viewer has been given nothing yet, so the remembered outfit is forgotten first. Without
// the reset, dress() would find the outfit unchanged and leave the new item bare.
void WardrobeView::setViewer(QObject* viewer) {
    viewer_ = viewer;
    dressed_.reset();
    dress();
}

// As with the viewer, forgetting the last mark makes the new item receive it even though the worn
// name tag is the same.
void WardrobeView::setNameTagMark(QObject* mark) {
    tag_mark_ = mark;
    marked_.reset();
    auto live = launcher_.lock();
    if (live && live->shell.wardrobe.wardrobe) mark_name_tag(wp::name_tag_mark(*live->shell.wardrobe.wardrobe));
}

// Without an item or a mark this returns early and leaves the item's last mark in place; the page
// reads tagMark to know whether one is worn.
void WardrobeView::mark_name_tag(const std::optional<wp::NameTagMark>& mark) {
    auto* item = qobject_cast<MarkItem*>(tag_mark_.data());
    if (!item || !mark) return;
    if (marked_ && marked_->item == mark->item && marked_->version == mark->version) return;
    marked_ = mark;
    item->set_version(q(mark->version));
    item->set_item(mark->item);
}

// Sends the current outfit to the viewer. Both rebuild() and hover() end here, so a previewed card
// and a real change take the same path.
void WardrobeView::dress() {
    auto live = launcher_.lock();
    auto* item = qobject_cast<ViewerItem*>(viewer_.data());
    if (!live || !item) return;
    const auto& window = live->shell.wardrobe;
    if (!window.wardrobe || !window.wardrobe->saved.me) return;
    auto outfit = wp::viewer_outfit(*window.wardrobe);
    // Skipped only if both the generation and the outfit match the last sending. The same outfit
    // at generation 5 after 4 is sent again.
    if (dressed_ && dressed_generation_ == window.wardrobe->generation && dressed_->same(outfit)) return;
    // A copy is kept here because the original is moved into the queued call below.
    dressed_ = outfit;
    dressed_generation_ = window.wardrobe->generation;
    // After this frame, as the page hands it over.
    QMetaObject::invokeMethod(
        item,
        [item = QPointer<ViewerItem>(item), outfit = std::move(outfit)]() mutable {
            // The viewer may have been destroyed between queueing and running, so the guarded
            // pointer is tested again.
            if (item) item->set_outfit(wp::Outfit{std::move(outfit.items), std::move(outfit.skin), outfit.model});
        },
        Qt::QueuedConnection);
}

// Starts or ends trying on a card in the selected slot. An id that matches no card changes no
// preview, and dress() then finds nothing new to send.
void WardrobeView::hover(const QString& clicked, bool entered) {
    auto live = launcher_.lock();
    if (!live || !live->shell.wardrobe.wardrobe) return;
    const std::string id = clicked.toStdString();
    auto& state = *live->shell.wardrobe.wardrobe;
    for (const auto& card : cards_)
        if (card.id == id) wp::hover_card(state, wp::Preview{state.selected_slot, card.item}, entered);
    dress();
}

// Fixed ids are tested first and item cards last, so an id that is not one of the page's controls
// is looked up among the cards of the last draw. Whichever branch runs, the launcher is asked to
// redraw at the end.
void WardrobeView::click(const QString& clicked) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    auto& window = shell.wardrobe;
    const std::string id = clicked.toStdString();
    if (id == "wardrobe-sign-in") {
        live->switch_page(launcher_view::Page::Settings);
        (void)launcher_view::start_sign_in(shell, hooks, std::nullopt, {});
    } else if (id == "wardrobe-shop" || id == "wardrobe-shop-empty") {
        live->switch_page(launcher_view::Page::Shop);
    } else if (id == "wardrobe-retry") {
        // A retry while a load is busy is ignored; with no wardrobe open yet it goes ahead.
        if (!window.wardrobe || !window.wardrobe->busy) launcher_view::open_wardrobe(shell, hooks);
    } else if (id == "wardrobe-details") {
        // Copies the status text just after a failed load, so in other states the clipboard keeps
        // what it had.
        if (window.wardrobe && window.wardrobe->load_status == wp::LoadStatus::Failed)
            QGuiApplication::clipboard()->setText(q(window.wardrobe->status_text));
    } else if (id == "wardrobe-claim") {
        launcher_view::start_founder_claim(shell, hooks);
    } else if (id == "wardrobe-mine") {
        // The new value is the opposite of the saved one, so account data is needed to know what
        // to flip.
        if (window.wardrobe && window.wardrobe->saved.me)
            launcher_view::change_outfit(shell, hooks, {wardrobe::Change::Visible{!window.wardrobe->saved.me->visible}});
    } else if (id == "wardrobe-others") {
        // Needs the drawn state as well as the switches, since the stored choice has more values
        // than on and off.
        save_switches(hooks, wp::others_clicked(switches_, others_on_));
    } else if (id == "wardrobe-hide-fx") {
        save_switches(hooks, wp::hide_fx_clicked(switches_));
    } else if (id == "wardrobe-reset") {
        if (auto* item = qobject_cast<ViewerItem*>(viewer_.data())) item->resetView();
    } else if (id.starts_with("wardrobe-slot")) {
        // The prefix is 13 characters long, so "wardrobe-slot3" leaves "3". The range check keeps
        // an index past the table from being read.
        const auto index = clicked.mid(13).toUInt();
        if (window.wardrobe && index < wp::slot_table.size()) wp::select_slot(*window.wardrobe, wp::slot_table[index].first);
    } else if (window.wardrobe) {
        for (const auto& card : cards_)
            if (card.id == id) {
                const auto slot = window.wardrobe->selected_slot;
                // Equips the card in the slot selected now and stops at the first match, so one
                // click makes one change.
                launcher_view::change_outfit(shell, hooks, {wardrobe::Change::Equip{slot, card.item}});
                break;
            }
    }
    live->redraw();
}

}  // namespace window
