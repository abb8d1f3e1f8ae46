// The background jobs of the Wardrobe and the Shop: the wardrobe loaded,
// synced and its founder set claimed, the claim windows refreshed, the
// Shop's order and its gift's player. The saved wardrobe travels as the
// wardrobe's own record, as the calls carry it. On the wire they stay the
// objects the window has always sent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"
#include "json/value.hpp"

namespace shell_messages {

// The player's catalogue, item models, sign-in, queue and `Me`, numbered by
// the wardrobe's `generation`; `session` when the window's wardrobe carried
// this player's session over, so the program may reuse its token.
struct WardrobeLoad {
    static constexpr std::string_view job = "wardrobe-load";
    std::string uuid;
    std::uint64_t generation = 0;
    std::optional<json::Value> saved = std::nullopt;
    std::string name;
    bool session = false;
};

// The outfit sent; `message` is the text its answer shows.
struct WardrobeSync {
    static constexpr std::string_view job = "wardrobe-sync";
    std::string uuid;
    std::uint64_t generation = 0;
    std::optional<json::Value> saved = std::nullopt;
    std::optional<std::string> message = std::nullopt;
};

// The founder set claimed in one click.
struct WardrobeClaim {
    static constexpr std::string_view job = "wardrobe-claim";
    std::string uuid;
    std::uint64_t generation = 0;
    std::optional<json::Value> saved = std::nullopt;
};

// The public claim window and the one saved for the playing Microsoft account.
struct CosmeticsClaimRefresh {
    static constexpr std::string_view job = "cosmetics-claim-refresh";
};

// The Shop's order for the player `name`, sent without a session; `amount`
// only where the order names its own (the supporter offer's).
struct ShopCheckout {
    static constexpr std::string_view job = "shop-checkout";
    std::string name;
    std::vector<std::string> items;
    std::string currency;
    std::optional<std::uint64_t> amount = std::nullopt;
    bool gift = false;
};

// The player a gift is for, by name.
struct ShopFindPlayer {
    static constexpr std::string_view job = "shop-find-player";
    std::string name;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::WardrobeLoad> {
    using R = shell_messages::WardrobeLoad;
    static constexpr std::string_view name = "WardrobeLoad";
    static constexpr std::array fields = {
        json::field<&R::uuid>("uuid", json::defaulted), json::field<&R::generation>("generation", json::defaulted),
        json::field<&R::saved>("saved"), json::field<&R::name>("name", json::defaulted),
        json::field<&R::session>("session", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WardrobeSync> {
    using R = shell_messages::WardrobeSync;
    static constexpr std::string_view name = "WardrobeSync";
    static constexpr std::array fields = {
        json::field<&R::uuid>("uuid", json::defaulted), json::field<&R::generation>("generation", json::defaulted),
        json::field<&R::saved>("saved"), json::field<&R::message>("message")};
};
template <>
struct json::Describe<shell_messages::WardrobeClaim> {
    using R = shell_messages::WardrobeClaim;
    static constexpr std::string_view name = "WardrobeClaim";
    static constexpr std::array fields = {json::field<&R::uuid>("uuid", json::defaulted),
                                          json::field<&R::generation>("generation", json::defaulted),
                                          json::field<&R::saved>("saved")};
};
template <>
struct json::Describe<shell_messages::CosmeticsClaimRefresh> {
    static constexpr std::string_view name = "CosmeticsClaimRefresh";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::ShopCheckout> {
    using R = shell_messages::ShopCheckout;
    static constexpr std::string_view name = "ShopCheckout";
    static constexpr std::array fields = {
        json::field<&R::name>("name", json::defaulted), json::field<&R::items>("items", json::defaulted),
        json::field<&R::currency>("currency", json::defaulted), json::field<&R::amount>("amount"),
        json::field<&R::gift>("gift", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ShopFindPlayer> {
    static constexpr std::string_view name = "ShopFindPlayer";
    static constexpr std::array fields = {json::field<&shell_messages::ShopFindPlayer::name>("name", json::defaulted)};
};
