// The calls of the player's names and sign-in: an offline name made up or
// forgotten, a Microsoft sign-in cancelled, and the links the sign-in card
// and the pages open in the browser.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"

namespace shell_messages {

// A free offline name ("Player…") saved for the game to play as.
struct OfflineName {
    std::string name;
};
struct NewOfflineName {
    static constexpr std::string_view call = "new-offline-name";
    using Reply = OfflineName;
};

// "Forget": the offline name leaves accounts.json with its skin files.
struct ForgetOfflineName {
    static constexpr std::string_view call = "forget-offline-name";
    using Reply = Done;
    std::string name;
};

// The sign-in card's Cancel: the sign-in of that number stops at its next poll.
struct CancelSignIn {
    static constexpr std::string_view call = "cancel-sign-in";
    using Reply = Done;
    std::optional<std::uint64_t> generation = std::nullopt;
};

// A sign-in card's link: in a private window when asked and the default
// browser has one, else in the default browser. Only web links leave.
struct OpenSignInLink {
    static constexpr std::string_view call = "open-sign-in-link";
    using Reply = Done;
    std::string link;
    bool in_private = false;
};

// A page's link (a project's page, a repository) in the default browser.
struct OpenWebLink {
    static constexpr std::string_view call = "open-web-link";
    using Reply = Done;
    std::string link;
};

// Whether the default browser opens private windows, as far as the program
// knows it now: `known` once the warm-up job (or a sign-in) worked it out.
// The call never waits for that look-up.
struct PrivateBrowserReply {
    bool known = false;
    bool in_private = false;
};
struct PrivateBrowser {
    static constexpr std::string_view call = "private-browser";
    using Reply = PrivateBrowserReply;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::OfflineName> {
    static constexpr std::string_view name = "OfflineName";
    static constexpr std::array fields = {json::field<&shell_messages::OfflineName::name>("name", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::NewOfflineName> {
    static constexpr std::string_view name = "NewOfflineName";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::ForgetOfflineName> {
    static constexpr std::string_view name = "ForgetOfflineName";
    static constexpr std::array fields = {
        json::field<&shell_messages::ForgetOfflineName::name>("name", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::CancelSignIn> {
    static constexpr std::string_view name = "CancelSignIn";
    static constexpr std::array fields = {json::field<&shell_messages::CancelSignIn::generation>("generation")};
};
template <>
struct json::Describe<shell_messages::OpenSignInLink> {
    static constexpr std::string_view name = "OpenSignInLink";
    static constexpr std::array fields = {
        json::field<&shell_messages::OpenSignInLink::link>("link", json::defaulted),
        json::field<&shell_messages::OpenSignInLink::in_private>("private", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::OpenWebLink> {
    static constexpr std::string_view name = "OpenWebLink";
    static constexpr std::array fields = {json::field<&shell_messages::OpenWebLink::link>("link", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PrivateBrowserReply> {
    static constexpr std::string_view name = "PrivateBrowserReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::PrivateBrowserReply::known>("known", json::defaulted),
        json::field<&shell_messages::PrivateBrowserReply::in_private>("private", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PrivateBrowser> {
    static constexpr std::string_view name = "PrivateBrowser";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
