// The Wardrobe's and the Shop's calls: who plays with a Microsoft account and
// their saved wardrobe, the outfit and the game's cosmetics files saved, the
// game's cosmetics switches read and written, and the checkout's payment page.
// The saved wardrobe travels as the wardrobe's own record, as its jobs carry it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.hpp"
#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"

namespace shell_messages {

// Who plays with a Microsoft account: `uuid` null when nobody does (an
// offline name counts as nobody), and then nothing else is written. `skin`
// is the skin file as Base64, null when the account has none cached.
struct WardrobeOpened {
    std::optional<std::string> uuid = std::nullopt;
    std::optional<std::string> name = std::nullopt;
    std::optional<json::Value> saved = std::nullopt;
    std::optional<std::optional<std::string>> skin = std::nullopt;
    std::optional<bool> slim = std::nullopt;
};
struct WardrobeOpen {
    static constexpr std::string_view call = "wardrobe-open";
    using Reply = WardrobeOpened;
};

// The outfit saved after a change; `mine` set by a visibility change, which
// also sets the game's first switch at once.
struct WardrobeChange {
    static constexpr std::string_view call = "wardrobe-change";
    using Reply = Done;
    std::string uuid;
    std::optional<json::Value> saved = std::nullopt;
    std::optional<bool> mine = std::nullopt;
};

// The game's cosmetics files written after an answer without error.
struct WardrobeGameFiles {
    static constexpr std::string_view call = "wardrobe-game-files";
    using Reply = Done;
    std::string uuid;
    std::optional<json::Value> saved = std::nullopt;
};

// The game's cosmetics switches and whether the game's mark shows; `others`
// 0 shown, 1 name tags, 2 hidden, null when unset. A switch missing from the
// answer reads as the game's own default.
struct GameSwitches {
    bool mine = true;
    bool hide_fx = false;
    std::optional<std::uint64_t> others = std::nullopt;
    bool listed = true;
};
struct WardrobeSwitches {
    static constexpr std::string_view call = "wardrobe-switches";
    using Reply = GameSwitches;
};

// The switches whole, as the page's click made them.
struct WardrobeSaveSwitches {
    static constexpr std::string_view call = "wardrobe-save-switches";
    using Reply = Done;
    bool mine = false;
    bool hide_fx = false;
    std::optional<std::uint64_t> others = std::nullopt;
};

// The checkout's payment page opened in the browser; the program makes the
// link from the id, so the window never hands the desktop a link.
struct ShopOpenPayment {
    static constexpr std::string_view call = "shop-open-payment";
    using Reply = Done;
    std::string transaction_id;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::WardrobeOpened> {
    using R = shell_messages::WardrobeOpened;
    static constexpr std::string_view name = "WardrobeOpened";
    static constexpr std::array fields = {
        json::field<&R::uuid>("uuid", {json::Presence::Optional, false, json::Write::Always}),
        json::field<&R::name>("name"), json::field<&R::saved>("saved"), json::field<&R::skin>("skin"),
        json::field<&R::slim>("slim")};
};
template <>
struct json::Describe<shell_messages::WardrobeOpen> {
    static constexpr std::string_view name = "WardrobeOpen";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::WardrobeChange> {
    using R = shell_messages::WardrobeChange;
    static constexpr std::string_view name = "WardrobeChange";
    static constexpr std::array fields = {json::field<&R::uuid>("uuid", json::defaulted),
                                          json::field<&R::saved>("saved"), json::field<&R::mine>("mine")};
};
template <>
struct json::Describe<shell_messages::WardrobeGameFiles> {
    using R = shell_messages::WardrobeGameFiles;
    static constexpr std::string_view name = "WardrobeGameFiles";
    static constexpr std::array fields = {json::field<&R::uuid>("uuid", json::defaulted),
                                          json::field<&R::saved>("saved")};
};
template <>
struct json::Describe<shell_messages::GameSwitches> {
    using R = shell_messages::GameSwitches;
    static constexpr std::string_view name = "GameSwitches";
    static constexpr std::array fields = {
        json::field<&R::mine>("mine", json::defaulted), json::field<&R::hide_fx>("hide_fx", json::defaulted),
        json::field<&R::others>("others", {json::Presence::Optional, false, json::Write::Always}),
        json::field<&R::listed>("listed", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WardrobeSwitches> {
    static constexpr std::string_view name = "WardrobeSwitches";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::WardrobeSaveSwitches> {
    using R = shell_messages::WardrobeSaveSwitches;
    static constexpr std::string_view name = "WardrobeSaveSwitches";
    static constexpr std::array fields = {json::field<&R::mine>("mine", json::defaulted),
                                          json::field<&R::hide_fx>("hide_fx", json::defaulted),
                                          json::field<&R::others>("others")};
};
template <>
struct json::Describe<shell_messages::ShopOpenPayment> {
    using R = shell_messages::ShopOpenPayment;
    static constexpr std::string_view name = "ShopOpenPayment";
    static constexpr std::array fields = {json::field<&R::transaction_id>("transaction_id", json::defaulted)};
};
