/*
 * Turns the launcher's shop and wardrobe state into the maps that QML draws, and turns clicks and
 * hovers back into changes of that state. A rebuild opens the wardrobe, prepares the shop, then
 * publishes one map whose "state" entry tells QML which view to draw. Clicks do not edit that map:
 * they change the launcher's state and ask for a redraw. The hero offer and the supporter amount
 * are remembered as last built, so a later click acts on what was on screen. The viewer's outfit
 * travels apart from the map, and the launcher is held weakly, so each use locks it first.
 */
#include "window/shop/shop_view.hpp"

#include <QMetaObject>

#include <fmt/format.h>

#include "glass_ui/glass_ui.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/settings/accounts.hpp"
#include "launcher_view/shared/motion.hpp"
#include "launcher_view/shop/shop.hpp"
#include "launcher_view/wardrobe/wardrobe_window.hpp"
#include "wardrobe_page/viewer.hpp"
#include "window/wardrobe/viewer_item.hpp"

namespace window {
namespace {

namespace wp = wardrobe_page;

// The length goes along because a string_view need not end in a null character.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString translated(std::string_view text) { return q(i18n::translate(text)); }

std::string catalogue_key() {
    return std::string(wardrobe::content_language_key(i18n::language_code(i18n::current_language())));
}

// The mask keeps the low 24 bits, so 0xff12ab34 gives "#12ab34"; with eight digits Qt would read
// the first two as alpha. Short values are padded with zeros to six digits.
QString slot_colour(std::string_view slot) {
    return q(fmt::format("#{:06x}", glass_ui::cosmetic_slot_colour(slot) & 0xffffffu));
}

// Declared ahead because tile_map() calls it before its definition.
QVariantMap plate_map(const wardrobe::Me& me, const wardrobe_page::WardrobeState& state, const std::string& tag);

QVariantMap tile_map(const shop::Tile& tile, const wardrobe::Me& me, const wardrobe_page::WardrobeState& state) {
    // click() cuts this prefix off by its length to get the offer back, so the two must change
    // together.
    QVariantMap map{{"id", q("shop-tile-" + tile.id)},
            {"offer", q(tile.id)},
            {"slot", q(tile.slot)},
            {"width", tile.width},
            {"height", tile.height},
            {"pictureHeight", tile.picture_height},
            {"title", q(tile.title)},
            {"label", q(tile.label.text)},
            {"colour", slot_colour(tile.slot)},
            {"nameTag", tile.slot == "name_tag"}};
    // A name tag's offer id is also the key its model is looked up by.
    if (tile.slot == "name_tag") map.insert("plate", plate_map(me, state, tile.id));
    return map;
}

// Without a hero, or with something on sale, the "hero" and "nothing" keys are left out
// altogether, while "sections" is present even when empty.
QVariantMap listing_map(const shop::Listing& listing, const wardrobe::Me& me, const wardrobe_page::WardrobeState& state) {
    QVariantMap map;
    if (const auto& hero = listing.hero) {
        map.insert("hero", QVariantMap{{"offer", q(hero->id)},
                                       {"title", q(hero->title)},
                                       {"count", q(i18n::translate_with("{n} items", {{"n", std::to_string(hero->items)}}))},
                                       {"price", q(hero->price.text)},
                                       {"buy", translated("Buy")}});
    }
    QVariantList sections;
    for (const auto& section : listing.sections) {
        QVariantList tiles;
        for (const auto& tile : section.tiles) tiles.append(tile_map(tile, me, state));
        sections.append(QVariantMap{{"title", section.title ? q(*section.title) : QString()}, {"tiles", tiles}});
    }
    map.insert("sections", sections);
    if (listing.nothing_on_sale) map.insert("nothing", translated("Nothing is on sale right now."));
    return map;
}

// The name and tag are filled in whatever happens; the mark and line colour need a loaded name tag
// model. An empty tag, an id not in the models, a null model or one that is no name tag all give
// the plain plate.
QVariantMap plate_map(const wardrobe::Me& me, const wardrobe_page::WardrobeState& state, const std::string& tag) {
    QVariantMap plate{{"name", q(me.name)}, {"tag", q(tag)}, {"mark", false}, {"line", QString()}};
    if (tag.empty()) return plate;
    const auto model = state.models.find(tag);
    if (model == state.models.end() || !model->second || !model->second->name_tag) return plate;
    const auto& line = model->second->line;
    plate["mark"] = true;
    // Two hex digits for each channel: 255, 128, 0 becomes "#ff8000".
    plate["line"] = q(fmt::format("#{:02x}{:02x}{:02x}", line[0], line[1], line[2]));
    return plate;
}

// The ids made here match none of click()'s own cases, so a currency click is passed on to
// shop_click().
QVariantList currency_maps(const wardrobe::Catalogue& catalogue, const std::string& currency) {
    QVariantList currencies;
    for (const auto& code : wardrobe::offered_currencies(catalogue))
        currencies.append(QVariantMap{{"id", q("shop-currency-" + code)}, {"code", q(code)}, {"chosen", code == currency}});
    return currencies;
}

// The open offer's card: its texts, colour and plate, and a set's small cards.
QVariantMap item_map(const std::string& offer, const shop::ItemView& view, const wardrobe::Me& me,
                     const wardrobe_page::WardrobeState& state) {
    QVariantMap item{{"offer", q(offer)},
                     {"back", QString::fromUtf8("\u2190")},
                     {"reset", translated("Reset view")},
                     {"title", q(view.title)},
                     {"line", view.line ? q(*view.line) : QString()},
                     {"label", view.label ? q(*view.label) : QString()},
                     {"colour", slot_colour(view.slot)},
                     {"plate", plate_map(me, state, view.name_tag)}};
    // Just the name tag cards pass their id to plate_map(); the others pass an empty tag and get
    // the plain plate.
    QVariantList contents;
    for (const auto& card : view.contents)
        contents.append(QVariantMap{{"id", q(card.id)},
                                    {"title", q(card.title)},
                                    {"colour", slot_colour(card.slot)},
                                    {"nameTag", card.slot == "name_tag"},
                                    {"plate", plate_map(me, state, card.slot == "name_tag" ? card.id : std::string())}});
    item.insert("contents", contents);
    return item;
}

// "owned" is a text and not a flag: an empty string means not owned, as it means no button or no
// message in the other two.
QVariantMap claim_map(const shop::ClaimSection& claim) {
    return QVariantMap{{"owned", claim.owned ? translated("Owned") : QString()},
                       {"button", claim.button ? q(*claim.button) : QString()},
                       {"message", claim.message ? q(*claim.message) : QString()}};
}

shop::BuyInputs buy_inputs(const launcher_view::ShopWindow& shop, const wardrobe_page::WardrobeState& state,
                           const std::string& currency) {
    // friend_found points into the shop's own gift_recipient, so the result must be used before
    // that recipient is changed or cleared.
    shop::BuyInputs in{.currency = currency,
                       .busy = shop.busy,
                       .gift_mode = shop.gift_mode,
                       .friend_found = shop.gift_recipient ? &*shop.gift_recipient : nullptr,
                       .message = shop.message};
    // The notice goes with its age in whole seconds, cut down: 2.9 seconds counts as 2. The steady
    // clock keeps that age right when the system time is changed.
    if (state.notice)
        in.notice = std::pair{state.notice->text, std::chrono::duration_cast<std::chrono::seconds>(
                                                      std::chrono::steady_clock::now() - state.notice->at)
                                                      .count()};
    return in;
}

// Optional parts become empty strings when absent; the fixed labels are sent whether or not their
// controls are shown.
QVariantMap buy_map(const shop::BuySection& buy, bool gift_mode) {
    return QVariantMap{{"amount", buy.amount ? q(buy.amount_text) : QString()},
                       {"buy", buy.buy},
                       {"buyLabel", translated("Buy")},
                       {"dimmed", buy.dimmed},
                       {"giftLabel", translated("Gift")},
                       {"giftKind", gift_mode ? 1 : 2},
                       {"giftForm", buy.gift_form},
                       {"asksName", buy.asks_name},
                       {"placeholder", translated("Your friend's Minecraft name")},
                       {"findLabel", translated("Find")},
                       {"forFriend", q(buy.for_friend)},
                       {"removeLabel", translated("Remove")},
                       {"pay", buy.pay ? q(*buy.pay) : QString()},
                       {"friendOwns", buy.friend_owns ? q(*buy.friend_owns) : QString()},
                       {"refund", translated("Ask whoever pays before you buy. Refunds within 14 days for any reason.")},
                       {"tax", buy.tax_note ? translated("US sales tax is added where a state charges it.") : QString()},
                       {"status", buy.status ? q(*buy.status) : QString()}};
}

}  // namespace

ShopView::ShopView(QObject* parent) : QObject(parent), locale_(wardrobe::preferred_locale()) {}

// Announces the page as it stands; nothing is built from the new launcher until the next refresh.
void ShopView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    emit changed();
}

// refresh(), which QML calls, skips this page check and rebuilds at once.
void ShopView::refresh_if_shown() {
    auto live = launcher_.lock();
    if (!live || live->shell.page != launcher_view::Page::Shop) return;
    rebuild();
}

// The maps are compared by value, so a rebuild that ends in equal data emits nothing. The new page
// is stored before the signal because QML reads it back in answer.
void ShopView::publish(QVariantMap page) {
    if (page == page_) return;
    page_ = std::move(page);
    emit changed();
}

// The order matters: the wardrobe is opened, the shop prepared, the pictures and viewer brought up
// to date, and only then is the state chosen. Each way out past the launcher check publishes a
// page with one "state".
void ShopView::rebuild() {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    auto& window = shell.wardrobe;
    auto& shop = shell.shop;
    QVariantMap page{{"title", translated("Shop")},
                     {"signInText", translated("Sign in to use cosmetics.")},
                     {"signInLabel", translated("Sign in with Microsoft")},
                     {"failedText", translated("The shop didn't load.")},
                     {"retryLabel", translated("Retry")}};

    // Opening: a wardrobe is (re)opened; with nobody playing, the prompt and nothing else.
    if (window.wardrobe) {
        // The flag is cleared before the call, so one request reopens the wardrobe once.
        if (std::exchange(shell.wardrobe_reload, false)) launcher_view::open_wardrobe(shell, hooks);
    } else {
        // Kept aside so that a pending reload survives an opening that finds nobody playing. Once
        // the opening goes further, it counts as the reload and the flag is dropped.
        const bool reload = shell.wardrobe_reload;
        launcher_view::open_wardrobe(shell, hooks);
        if (window.nobody_plays && !window.wardrobe) {
            shell.wardrobe_reload = reload;
            page.insert("state", "sign-in");
            publish(std::move(page));
            return;
        }
        shell.wardrobe_reload = false;
    }
    // The look-up that "Find" or Enter asked for, with the field's name.
    const auto field = live->text_fields.find(line_edit::id_of(line_edit::TextField::ShopGift));
    // Copied before prepare_shop_page(), which gets the name through the shell. A field that does
    // not exist yet counts as an empty name.
    shop.gift_name = field ? field->text : std::string();
    launcher_view::prepare_shop_page(shell, hooks);

    // The opening above may not have produced a wardrobe yet, and everything below dereferences
    // it.
    if (!window.wardrobe) {
        page.insert("state", "opening");
        publish(std::move(page));
        return;
    }
    const auto& state = *window.wardrobe;
    // A cheap fingerprint of what the pictures depend on: when a fifth model joins four, the count
    // alone makes it differ. The skin's address is only compared, never followed.
    const auto pictures = std::tuple{state.generation, state.models.size(),
                                     static_cast<const void*>(state.skin.picture.get()), state.skin.model};
    if (pictures != pictures_) {
        // Stored before the signal, so a rebuild started by a listener does not emit it again.
        pictures_ = pictures;
        emit pictures_changed();
    }
    // Comes before the failure check, so the viewer still follows the saved data when the page
    // itself shows that loading failed.
    if (state.saved.catalogue && state.saved.me) dress();
    // A failed load wins over saved data: the retry page shows even if a catalogue is still held.
    if (state.load_status == wp::LoadStatus::Offline || state.load_status == wp::LoadStatus::Failed) {
        page.insert("state", "failed");
        publish(std::move(page));
        return;
    }
    if (!state.saved.catalogue || !state.saved.me) {
        page.insert("state", "waiting");
        publish(std::move(page));
        return;
    }
    const auto& catalogue = *state.saved.catalogue;
    // Runs before the currency is read, so a change it makes counts in this same rebuild.
    wardrobe::keep_shop_currency(shop.currency,
                                 catalogue, locale_ ? std::optional<std::string_view>(*locale_) : std::nullopt);
    const std::string currency = shop.currency.value_or("");
    page.insert("currencies", currency_maps(catalogue, currency));
    const auto key = catalogue_key();

    if (!shop.item) {
        const auto& me = *state.saved.me;
        const auto listing = shop::shop_listing(catalogue, me, currency, key);
        // Remembered for click(), as the hero's element ids do not carry the offer. It is emptied
        // when the listing has no hero.
        hero_ = listing.hero ? listing.hero->id : std::string();
        page.insert("state", "listing");
        page.insert("listing", listing_map(listing, me, state));
        publish(std::move(page));
        return;
    }
    page.insert("state", "item");
    page.insert("item", item_page(shop, state, currency, key));
    publish(std::move(page));
}

// The open offer's page: its card, and the founder set's claim or the buy section.
QVariantMap ShopView::item_page(launcher_view::ShopWindow& shop, const wp::WardrobeState& state,
                                const std::string& currency, const std::string& key) {
    // Dereferenced unchecked: rebuild() gets here only with the catalogue, the account and an open
    // item present.
    const auto& catalogue = *state.saved.catalogue;
    const auto& me = *state.saved.me;
    const auto& offer = *shop.item;
    QVariantMap item = item_map(offer, shop::item_view(offer, catalogue, me, currency, key), me, state);
    // The founder set is claimed and has no buy section, so the remembered stepper values stay
    // untouched.
    if (offer == shop::founder_set) {
        item.insert("claim", claim_map(shop::claim_section(me.claim, shop.busy, state.busy, shop.message)));
        return item;
    }
    const auto buy = shop::buy_section(offer, catalogue, me, shop.supporter_amount, buy_inputs(shop, state, currency));
    // The amount that buy_section() settled on is written back, so the next rebuild starts from
    // it, and is kept with its bounds for the stepper's clicks.
    if (buy.amount) {
        shop.supporter_amount = *buy.amount;
        drawn_amount_ = *buy.amount;
        drawn_least_ = buy.bounds.least;
        drawn_most_ = buy.bounds.most;
    }
    item.insert("buy", buy_map(buy, shop.gift_mode));
    return item;
}

void ShopView::setViewer(QObject* viewer) {
    viewer_ = viewer;
    // A new viewer wears nothing yet; without this reset dress() would find the outfit unchanged
    // and leave it bare.
    dressed_.reset();
    dress();
}

// Works out the outfit from the wardrobe and the open offer, and hands it over only if it differs
// from the last one.
void ShopView::dress() {
    auto live = launcher_.lock();
    auto* item = qobject_cast<ViewerItem*>(viewer_.data());
    if (!live || !item || !live->shell.wardrobe.wardrobe) return;
    auto outfit = shop::shop_outfit(*live->shell.wardrobe.wardrobe, live->shell.shop.item);
    if (dressed_ && dressed_->same(outfit)) return;
    // Must be asked before the next line overwrites the previous outfit.
    const bool new_emote = outfit.new_emote(dressed_);
    // A copy for later comparisons, since the outfit itself is moved into the queued call.
    dressed_ = outfit;
    const bool motion = launcher_view::motion_mode() != launcher_view::MotionMode::Reduced;
    std::shared_ptr<const torvane_cosmetics::PoseSource> emote;
    // With reduced motion, or without an emote model, the emote stays null, yet play_emote() is
    // still called for the change.
    if (new_emote && motion && outfit.emote_model) emote = wp::emote_playback(outfit.emote_model, outfit.model);
    // After this frame, as the page hands it over.
    QMetaObject::invokeMethod(
        item,
        [item = QPointer<ViewerItem>(item), outfit = std::move(outfit), emote = std::move(emote), new_emote]() mutable {
            // The call runs later from the event loop, when the viewer may already be destroyed.
            if (!item) return;
            item->set_outfit(wp::Outfit{std::move(outfit.items), std::move(outfit.skin), outfit.model});
            if (new_emote) item->play_emote(std::move(emote));
        },
        Qt::QueuedConnection);
}

void ShopView::set_hovered(const QString& offer) {
    if (offer == hovered_) return;
    hovered_ = offer;
    emit hover_changed();
}

void ShopView::hover(const QString& offer, bool entered) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& hover = live->shell.shop.hover;
    const std::string id = offer.toStdString();
    // A leave clears the hover only if that tile still holds it. If B is entered before A's leave
    // arrives, the late leave finds B there and keeps it.
    if (entered) hover = id;
    else if (hover == id) hover.reset();
    set_hovered(hover ? q(*hover) : QString());
}

// Handles the ids that need this view's own memory or viewer, among others, and passes the rest to
// shop_click(). An id that nobody takes causes no redraw.
void ShopView::click(const QString& clicked) {
    auto live = launcher_.lock();
    if (!live) return;
    auto& shell = live->shell;
    const auto& hooks = live->shell_hooks;
    auto& shop = shell.shop;
    const std::string id = clicked.toStdString();
    if (id == "wardrobe-sign-in") {
        live->switch_page(launcher_view::Page::Settings);
        (void)launcher_view::start_sign_in(shell, hooks, std::nullopt, {});
    } else if (id.starts_with("shop-tile-")) {
        // "shop-tile-" is ten characters long, so "shop-tile-cape" opens the offer "cape".
        shop.item = id.substr(10);
        // The tile goes away with the listing, so its leave event cannot be relied on to clear the
        // hover.
        shop.hover.reset();
        shop.message.reset();
        set_hovered({});
    } else if (id == "shop-hero" || id == "shop-hero-buy") {
        // The hero's Buy button opens the offer's page just as the hero does; it starts no
        // purchase by itself.
        if (!hero_.empty()) shop.item = hero_;
        shop.message.reset();
    } else if (id == "shop-less" || id == "shop-more") {
        // With 500 drawn, "shop-more" passes a step of 100 from 500, together with the bounds
        // drawn beside it.
        launcher_view::step_supporter_amount(shell, id == "shop-less" ? -100 : 100, drawn_amount_, drawn_least_, drawn_most_);
    } else if (id == "shop-reset") {
        if (auto* item = qobject_cast<ViewerItem*>(viewer_.data())) item->resetView();
    } else if (id == "shop-find") {
        // Only raises a flag; the look-up waits for the next rebuild, which first copies the name
        // from the field.
        shop.find_recipient = true;
    } else if (!launcher_view::shop_click(shell, hooks, id)) {
        return;
    }
    live->redraw();
}

std::optional<wardrobe_page::ThumbRequest> ShopView::thumbnail(std::string_view offer, float width, float height) const {
    auto live = launcher_.lock();
    if (!live || !live->shell.wardrobe.wardrobe) return std::nullopt;
    const auto& state = *live->shell.wardrobe.wardrobe;
    if (!state.saved.catalogue || !state.saved.me) return std::nullopt;
    const auto [skin, model] = thumbnail_skin();
    // The same test as in thumbnail_skin(). When it fails, the identity is made from a null
    // picture, although the default skin is what gets drawn.
    const bool own = state.skin.model != wp::WardrobeSkin::none && state.skin.picture;
    return shop::thumbnail_request(offer, width, height, *state.saved.catalogue, *state.saved.me, &state.models,
                                   shop::skin_identity(own ? skin.get() : nullptr, model));
}

std::pair<std::shared_ptr<const wardrobe_page::SkinPicture>, std::uint8_t> ShopView::thumbnail_skin() const {
    auto live = launcher_.lock();
    const auto* state = live && live->shell.wardrobe.wardrobe ? &*live->shell.wardrobe.wardrobe : nullptr;
    // Picture and model are replaced together, so the default picture is never paired with the
    // player's own model.
    if (!state || state->skin.model == wp::WardrobeSkin::none || !state->skin.picture)
        return {wp::default_character_skin(), wp::WardrobeSkin::wide};
    return {state->skin.picture, state->skin.model};
}

// The model can come with an empty hash, when the catalogue is absent or has no entry for the
// item.
std::pair<wardrobe::Model, std::string> ShopView::name_tag(std::string_view item) const {
    auto live = launcher_.lock();
    if (!live || !live->shell.wardrobe.wardrobe || item.empty()) return {};
    const auto& state = *live->shell.wardrobe.wardrobe;
    const auto model = state.models.find(std::string(item));
    if (model == state.models.end() || !model->second || !model->second->name_tag) return {};
    std::string hash;
    if (state.saved.catalogue) {
        const auto& items = state.saved.catalogue->items;
        if (const auto entry = std::ranges::find(items, item, &wardrobe::Entry::id); entry != items.end()) hash = entry->hash;
    }
    return {model->second, hash};
}

}  // namespace window
