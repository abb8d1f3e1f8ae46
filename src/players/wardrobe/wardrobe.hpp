// The cosmetics shop's records: the catalogue the service offers, the
// signed-in player's account, other players, checkouts, and the wardrobe
// page's saved state.
//
// Each record is described once (its `json::Describe` table below); that
// table drives reading from JSON text, reading from an already parsed
// `json::Value` and writing the compact saved form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/record.hpp"

namespace wardrobe {

// Content-language code to text.
using TextMap = std::map<std::string, std::string>;
// Currency code to an amount in cents.
using PriceMap = std::map<std::string, std::uint32_t>;

// Where the founder set's claim window stands; any state the service adds
// later reads as `unknown`.
enum class ClaimState { not_yet, open, closed, unknown };

struct Claim {
    ClaimState state = ClaimState::unknown;
    std::vector<std::string> items;
    std::optional<std::int64_t> starts_at;
    std::optional<std::int64_t> ends_at;
    std::optional<bool> claimed;
    bool open = false;
    bool preview = false;
    bool one_click = false;

    static json::Decoded<Claim> from_json_value(json::Value value);
    static json::Decoded<Claim> read_json(json::Reader& reader);
    bool operator==(const Claim&) const = default;
};

// The colours of a look: six sky colours and an accent hue in degrees.
struct Theme {
    std::array<std::string, 6> sky;
    float accent_hue = 0;

    static json::Decoded<Theme> from_json_value(json::Value value);
    static json::Decoded<Theme> read_json(json::Reader& reader);
    bool operator==(const Theme&) const = default;
};

// One item the shop lists.
struct Entry {
    std::string id;
    std::string hash;
    std::string slot;
    TextMap names;
    std::optional<Theme> theme;
    TextMap lines;
    PriceMap prices;
    std::optional<std::string> collection;

    static json::Decoded<Entry> from_json_value(json::Value value);
    static json::Decoded<Entry> read_json(json::Reader& reader);
    bool operator==(const Entry&) const = default;
};

// A bundle of items sold as one.
struct Set {
    std::string id;
    TextMap names;
    TextMap lines;
    std::vector<std::string> items;
    PriceMap prices;
    std::optional<std::string> collection;

    static json::Decoded<Set> from_json_value(json::Value value);
    static json::Decoded<Set> read_json(json::Reader& reader);
    bool operator==(const Set&) const = default;
};

struct Collection {
    std::string id;
    TextMap names;
    TextMap lines;
    std::optional<std::string> pack;

    static json::Decoded<Collection> from_json_value(json::Value value);
    static json::Decoded<Collection> read_json(json::Reader& reader);
    bool operator==(const Collection&) const = default;
};

// The supporter offer: the player picks an amount between `min` and `max`.
struct Supporter {
    std::string item;
    PriceMap min;
    PriceMap max;

    static json::Decoded<Supporter> from_json_value(json::Value value);
    static json::Decoded<Supporter> from_json_object(json::Object members);
    static json::Decoded<Supporter> read_json(json::Reader& reader);
    bool operator==(const Supporter&) const = default;
};

struct Catalogue {
    std::vector<Entry> items;
    Claim claim;
    std::vector<std::string> currencies;
    std::vector<Set> sets;
    std::vector<Collection> collections;
    std::optional<Supporter> supporter;

    static json::Decoded<Catalogue> from_json_value(json::Value value);
    static json::Decoded<Catalogue> read_json(json::Reader& reader);
    bool operator==(const Catalogue&) const = default;
};

// One order of the signed-in player.
struct Purchase {
    std::string transaction_id;
    std::string item;
    std::int64_t amount = 0;  // hundredths of `currency`
    std::string currency;
    std::string status;
    std::int64_t at = 0;  // seconds since 1970-01-01 00:00 UTC

    static json::Decoded<Purchase> from_json_value(json::Value value);
    static json::Decoded<Purchase> from_json_array(json::Array elements);
    static json::Decoded<Purchase> from_json_object(json::Object members);
    static json::Decoded<Purchase> from_json_text(std::string_view text);
    static json::Decoded<Purchase> read_json(json::Reader& reader);
    static json::Decoded<std::vector<Purchase>> list_from_json_array(json::Array elements);
    // The field position of a member name; nothing for a name to ignore.
    static std::optional<std::size_t> field_of_key(std::string_view key);
    bool operator==(const Purchase&) const = default;
};

// The signed-in player's cosmetics account.
struct Me {
    std::string uuid;
    std::string name;
    std::vector<std::string> owned;
    TextMap equipped;  // slot to the id of the item worn there
    bool visible = true;
    Claim claim;
    std::vector<Purchase> purchases;

    static json::Decoded<Me> from_json_value(json::Value value);
    static json::Decoded<Me> from_json_array(json::Array elements);
    static json::Decoded<Me> from_json_object(json::Object members);
    static json::Decoded<Me> read_json(json::Reader& reader);
    static std::optional<std::size_t> field_of_key(std::string_view key);
    bool operator==(const Me&) const = default;
};

// Another player, looked up by the shop's buy dialog.
struct Player {
    std::string uuid;
    std::string name;
    std::vector<std::string> owned;

    static json::Decoded<Player> from_json_value(json::Value value);
    static json::Decoded<Player> from_json_array(json::Array elements);
    static json::Decoded<Player> from_json_object(json::Object members);
    bool operator==(const Player&) const = default;
};

// The payment transaction the service opened for a web checkout.
struct Checkout {
    std::string transaction_id;
    std::string uuid;

    static json::Decoded<Checkout> from_json_value(json::Value value);
    static json::Decoded<Checkout> from_json_array(json::Array elements);
    static json::Decoded<Checkout> from_json_object(json::Object members);
    bool operator==(const Checkout&) const = default;
};

// What the buying flow asks the service to check out.
struct Order {
    std::string name;  // the Minecraft name of the player the items are for
    std::vector<std::string> items;
    std::string currency;
    std::optional<std::uint32_t> amount;  // cents; the supporter offer's chosen amount
    bool gift = false;

    bool operator==(const Order&) const = default;
};

// The service's answer to the first step of a sign-in: the server id to join
// Mojang's session server with.
struct Start {
    std::string server_id;
    bool operator==(const Start&) const = default;
};

// The service's answer once Mojang confirmed the join.
struct Finish {
    std::string session;  // the bearer token
    std::string uuid;
    std::string name;
    std::uint64_t expires_in = 0;  // seconds
    bool operator==(const Finish&) const = default;
};

// An outfit change the service has not accepted yet.
struct Change {
    // Wear `item` in `slot`, or take the slot off when there is no item.
    struct Equip {
        std::string slot;
        std::optional<std::string> item;
        bool operator==(const Equip&) const = default;
    };
    // Show or hide the player's cosmetics to others.
    struct Visible {
        bool visible = true;
        bool operator==(const Visible&) const = default;
    };

    std::variant<Equip, Visible> what;
    bool operator==(const Change&) const = default;
};

// The wardrobe page's saved state: what it last received and the changes
// still to send.
struct Saved {
    std::optional<Catalogue> catalogue;
    std::optional<Me> me;  // with `pending` already applied
    std::vector<Change> pending;

    static json::Decoded<Saved> read_json(json::Reader& reader);
    bool operator==(const Saved&) const = default;
};

// Before a new change joins the queue: the queued changes it replaces go (a
// visibility change every queued one, an equip every queued equip of its
// slot); the others keep their order.
void supersede_pending_change(std::vector<Change>& pending, const Change& next);
// The key of catalogue texts for an interface language code: "fr_fr" for
// "fr", "de_de" for "de", "en_us" for every other.
std::string_view content_language_key(std::string_view ui_code);
// The entry's name in that key, else in "en_us", else its id.
std::string localized_name(const Entry& entry, std::string_view key);
// "12.34 EUR"; none below one cent.
std::optional<std::string> purchase_amount_text(const Purchase& purchase);
// The catalogue's currencies that everything on sale has a price in: every
// priced item, every set, and both ends of the supporter offer.
std::vector<std::string> offered_currencies(const Catalogue& catalogue);
// A price map's amount for the currency, 0 when it has none.
std::uint32_t price_in(const PriceMap& prices, std::string_view currency);
// A whole number of cents as the shop writes it: "$12.50", "€12.50",
// "£12.50", "CHF 12.50", else "12.50 SEK" (codes compared byte for byte).
std::string format_price(std::uint32_t amount, std::string_view currency);
// The currency the shop shows first for a locale name such as "en-US" (its
// region decides), among the offered codes; none when nothing is offered.
std::optional<std::string> choose_currency(std::span<const std::string> offered, std::optional<std::string_view> locale);
// The player's first interface language by name: the first entry of
// LANGUAGE, else the first of LC_ALL, LC_MESSAGES and LANG that is set, as
// given ("en_GB.UTF-8"); none when all are unset.
std::optional<std::string> preferred_locale();
// The shop's pick kept across draws while it is still offered, otherwise
// chosen again for the locale (cleared when nothing is offered).
void keep_shop_currency(std::optional<std::string>& shop_currency, const Catalogue& catalogue,
                        std::optional<std::string_view> locale);

// What a set costs a player who owns some of it: its own price scaled by the
// share of its items' value not yet owned, to the nearest cent, halves up.
struct OwnerPrice {
    std::uint32_t amount = 0;
    std::size_t owned = 0;  // how many of the set's listed items are owned
    bool operator==(const OwnerPrice&) const = default;
};
OwnerPrice set_price_for_owner(const Set& set, const Catalogue& catalogue, std::span<const std::string> owned,
                               std::string_view currency);

}  // namespace wardrobe

// ---------------------------------------------------------------- descriptions

namespace json {

template <>
struct EnumNames<wardrobe::ClaimState> {
    static constexpr std::array<std::string_view, 4> names = {"not_yet", "open", "closed", "unknown"};
    static constexpr int fallback = 3;
};

template <>
struct Describe<wardrobe::Claim> {
    using R = wardrobe::Claim;
    static constexpr std::string_view name = "Claim";
    static constexpr FieldOptions timestamp{Presence::Optional, false, Write::Always};
    static constexpr std::array fields = {
        field<&R::state>("state"),
        field<&R::items>("items"),
        field<&R::starts_at>("starts_at", timestamp),
        field<&R::ends_at>("ends_at", timestamp),
        field<&R::claimed>("claimed", {Presence::Optional, true, Write::Always}),
        field<&R::open>("open", defaulted),
        field<&R::preview>("preview", defaulted),
        field<&R::one_click>("one_click", defaulted),
    };
};

template <>
struct Describe<wardrobe::Theme> {
    using R = wardrobe::Theme;
    static constexpr std::string_view name = "Theme";
    static constexpr std::array fields = {
        field<&R::sky>("sky"),
        field<&R::accent_hue>("accent_hue"),
    };
};

template <>
struct Describe<wardrobe::Entry> {
    using R = wardrobe::Entry;
    static constexpr std::string_view name = "Entry";
    static constexpr FieldOptions unless_empty{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&R::id>("id"),
        field<&R::hash>("hash"),
        field<&R::slot>("slot"),
        field<&R::names>("names"),
        field<&R::theme>("theme", defaulted),
        field<&R::lines>("lines", unless_empty),
        field<&R::prices>("prices", unless_empty),
        field<&R::collection>("collection", defaulted),
    };
};

template <>
struct Describe<wardrobe::Set> {
    using R = wardrobe::Set;
    static constexpr std::string_view name = "Set";
    static constexpr std::array fields = {
        field<&R::id>("id"),
        field<&R::names>("names"),
        field<&R::lines>("lines", {Presence::Defaulted, false, Write::NotDefault}),
        field<&R::items>("items"),
        field<&R::prices>("prices", defaulted),
        field<&R::collection>("collection", defaulted),
    };
};

template <>
struct Describe<wardrobe::Collection> {
    using R = wardrobe::Collection;
    static constexpr std::string_view name = "Collection";
    static constexpr std::array fields = {
        field<&R::id>("id"),
        field<&R::names>("names"),
        field<&R::lines>("lines", {Presence::Defaulted, false, Write::NotDefault}),
        field<&R::pack>("pack", defaulted),
    };
};

template <>
struct Describe<wardrobe::Supporter> {
    using R = wardrobe::Supporter;
    static constexpr std::string_view name = "Supporter";
    static constexpr std::array fields = {
        field<&R::item>("item"),
        field<&R::min>("min"),
        field<&R::max>("max"),
    };
};

template <>
struct Describe<wardrobe::Catalogue> {
    using R = wardrobe::Catalogue;
    static constexpr std::string_view name = "Catalogue";
    static constexpr FieldOptions unless_empty{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&R::items>("items"),
        field<&R::claim>("claim"),
        field<&R::currencies>("currencies", unless_empty),
        field<&R::sets>("sets", unless_empty),
        field<&R::collections>("collections", unless_empty),
        field<&R::supporter>("supporter", defaulted),
    };
};

template <>
struct Describe<wardrobe::Purchase> {
    using R = wardrobe::Purchase;
    static constexpr std::string_view name = "Purchase";
    static constexpr std::array fields = {
        field<&R::transaction_id>("transaction_id"),
        field<&R::item>("item"),
        field<&R::amount>("amount"),
        field<&R::currency>("currency"),
        field<&R::status>("status"),
        field<&R::at>("at"),
    };
};

template <>
struct Describe<wardrobe::Me> {
    using R = wardrobe::Me;
    static constexpr std::string_view name = "Me";
    static constexpr std::array fields = {
        field<&R::uuid>("uuid"),
        field<&R::name>("name"),
        field<&R::owned>("owned"),
        field<&R::equipped>("equipped"),
        field<&R::visible>("visible", defaulted),
        field<&R::claim>("claim"),
        field<&R::purchases>("purchases", defaulted),
    };
};

template <>
struct Describe<wardrobe::Player> {
    using R = wardrobe::Player;
    static constexpr std::string_view name = "Player";
    static constexpr std::array fields = {
        field<&R::uuid>("uuid"),
        field<&R::name>("name"),
        field<&R::owned>("owned", defaulted),
    };
};

template <>
struct Describe<wardrobe::Checkout> {
    using R = wardrobe::Checkout;
    static constexpr std::string_view name = "Checkout";
    static constexpr std::array fields = {
        field<&R::transaction_id>("transaction_id"),
        field<&R::uuid>("uuid"),
    };
};

template <>
struct Describe<wardrobe::Order> {
    using R = wardrobe::Order;
    static constexpr std::string_view name = "Order";
    static constexpr std::array fields = {
        field<&R::name>("name"),
        field<&R::items>("items"),
        field<&R::currency>("currency"),
        field<&R::amount>("amount"),
        field<&R::gift>("gift", {Presence::Defaulted, false, Write::NotDefault}),
    };
};

template <>
struct Describe<wardrobe::Start> {
    using R = wardrobe::Start;
    static constexpr std::string_view name = "Start";
    static constexpr std::array fields = {
        field<&R::server_id>("server_id"),
    };
};

template <>
struct Describe<wardrobe::Finish> {
    using R = wardrobe::Finish;
    static constexpr std::string_view name = "Finish";
    static constexpr std::array fields = {
        field<&R::session>("session"),
        field<&R::uuid>("uuid"),
        field<&R::name>("name"),
        field<&R::expires_in>("expires_in"),
    };
};

template <>
struct Describe<wardrobe::Change::Equip> {
    using R = wardrobe::Change::Equip;
    static constexpr std::string_view name = "Change::Equip";
    static constexpr bool variant = true;
    static constexpr std::array fields = {
        field<&R::slot>("slot"),
        field<&R::item>("item", {Presence::Optional, false, Write::Always}),
    };
};

// One-key object form: {"equip": {...}} or {"visible": true}.
template <>
struct Codec<wardrobe::Change> {
    static bool read(Reader& r, wardrobe::Change& out);
    static bool from_value(Value&& v, wardrobe::Change& out, std::string& error);
    static void write(Writer& w, const wardrobe::Change& v);
};

template <>
struct Describe<wardrobe::Saved> {
    using R = wardrobe::Saved;
    static constexpr std::string_view name = "Saved";
    static constexpr FieldOptions kept{Presence::Optional, false, Write::Always};
    static constexpr std::array fields = {
        field<&R::catalogue>("catalogue", kept),
        field<&R::me>("me", kept),
        field<&R::pending>("pending"),
    };
};

}  // namespace json
