// The background jobs of the accounts: a sign-in and its warm-up of the
// private-window browser, a sign-out, a saved sign-in renewed or checked,
// whether the credential store outlives the run, and the players' heads. Each request names its job; the answers are the job
// messages of job_message.hpp. On the wire they stay the objects the window
// has always sent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"

namespace shell_messages {

// A new Microsoft account, or `again` the saved account of that id signed in
// again; `generation` numbers the sign-in, so a replaced one's answers are dropped.
struct SignIn {
    static constexpr std::string_view job = "sign-in";
    std::optional<std::string> again = std::nullopt;
    std::uint64_t generation = 0;
};

// The saved account `key` signed out, under its check's generation.
struct SignOut {
    static constexpr std::string_view job = "sign-out";
    std::string key;
    std::uint64_t generation = 0;
};

// The account's saved sign-in renewed, then the state it is in.
struct AccountRefresh {
    static constexpr std::string_view job = "account-refresh";
    std::string key;
    std::uint64_t generation = 0;
};

// The account's saved sign-in as the credential store holds it, renewed first
// when it needs it and `renew` allows.
struct AccountCheck {
    static constexpr std::string_view job = "account-check";
    std::string key;
    std::uint64_t generation = 0;
    bool renew = false;
};

// Whether the default browser opens private windows, worked out once for
// the run off the window's thread (it may wait on the desktop's answer); the
// job sends nothing, the window asks the program for what it kept.
struct WarmPrivateBrowser {
    static constexpr std::string_view job = "warm-private-browser";
};

// Once as the window opens: whether this run's sign-ins outlive it.
struct KeychainState {
    static constexpr std::string_view job = "keychain-state";
};

// One head asked for, each by a job of its own so that a slow download holds
// back no other: a Microsoft account's by its uuid, an offline name's (or the
// game's own name's) by the name; `source` is where the window took the face
// from, null when it does not say.
struct AccountHead {
    static constexpr std::string_view job = "account-head";
    std::string key;
    std::optional<std::string> source = std::nullopt;
};
struct OfflineHead {
    static constexpr std::string_view job = "offline-head";
    std::string name;
    std::optional<std::string> source = std::nullopt;
};

}  // namespace shell_messages

// A field the window could leave out reads as its default, as the program's
// field-by-field reading did.
template <>
struct json::Describe<shell_messages::SignIn> {
    using R = shell_messages::SignIn;
    static constexpr std::string_view name = "SignIn";
    static constexpr std::array fields = {json::field<&R::again>("again"),
                                          json::field<&R::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SignOut> {
    using R = shell_messages::SignOut;
    static constexpr std::string_view name = "SignOut";
    static constexpr std::array fields = {json::field<&R::key>("key", json::defaulted),
                                          json::field<&R::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AccountRefresh> {
    using R = shell_messages::AccountRefresh;
    static constexpr std::string_view name = "AccountRefresh";
    static constexpr std::array fields = {json::field<&R::key>("key", json::defaulted),
                                          json::field<&R::generation>("generation", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AccountCheck> {
    using R = shell_messages::AccountCheck;
    static constexpr std::string_view name = "AccountCheck";
    static constexpr std::array fields = {json::field<&R::key>("key", json::defaulted),
                                          json::field<&R::generation>("generation", json::defaulted),
                                          json::field<&R::renew>("renew", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::WarmPrivateBrowser> {
    static constexpr std::string_view name = "WarmPrivateBrowser";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::KeychainState> {
    static constexpr std::string_view name = "KeychainState";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::AccountHead> {
    using R = shell_messages::AccountHead;
    // The source is written null when unknown: the window always sends it.
    static constexpr json::FieldOptions always{json::Presence::Optional, false, json::Write::Always};
    static constexpr std::string_view name = "AccountHead";
    static constexpr std::array fields = {json::field<&R::key>("key"), json::field<&R::source>("source", always)};
};
template <>
struct json::Describe<shell_messages::OfflineHead> {
    using R = shell_messages::OfflineHead;
    static constexpr json::FieldOptions always{json::Presence::Optional, false, json::Write::Always};
    static constexpr std::string_view name = "OfflineHead";
    static constexpr std::array fields = {json::field<&R::name>("name"), json::field<&R::source>("source", always)};
};
