// The setup window's calls: where the launcher is and would be installed, the
// installation folder made of a picked one, the settings when their file
// changed, and the installed launcher started; then its install or uninstall
// job and the messages it answers with. Its fault is the main window's `WindowFault`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/startup_calls.hpp"

namespace shell_messages {

// The registered installation's folder when its program is there (null
// otherwise), and the default folder.
struct SetupStateReply {
    std::optional<std::string> installed_folder = std::nullopt;
    std::string default_folder;
};
struct SetupState {
    static constexpr std::string_view call = "setup-state";
    using Reply = SetupStateReply;
};

struct SetupFolderReply {
    std::string folder;
};
// The installation folder made of the one the player picked.
struct SetupFolder {
    static constexpr std::string_view call = "setup-folder";
    using Reply = SetupFolderReply;
    std::string chosen;
};

// The settings file's stamp now (null: no file), and its record only when the
// stamp differs from the one the window sent.
struct SetupSettingsReply {
    std::optional<std::string> stamp = std::nullopt;
    std::optional<json::Value> settings = std::nullopt;
};
struct SetupSettings {
    static constexpr std::string_view call = "setup-settings";
    using Reply = SetupSettingsReply;
    std::optional<std::string> stamp = std::nullopt;
};

// The installed launcher started; one that does not start changes nothing.
struct SetupLaunch {
    static constexpr std::string_view call = "setup-launch";
    using Reply = Done;
};

// The setup window's one background job: the launcher installed into
// `folder` (with a desktop shortcut when asked), or, with `uninstall`, removed
// (with its data when `remove_data`).
struct SetupJob {
    static constexpr std::string_view job = "setup-job";
    bool uninstall = false;
    std::string folder;
    bool desktop_shortcut = false;
    bool remove_data = false;
};
// How far the job is: `step` the number of `install::SetupStep`, `fraction` 0 to 1.
struct SetupProgress {
    std::uint64_t step = 0;
    double fraction = 0;
};
// One message of the job: progress as it comes, then either `done` (what an
// uninstall could not remove; empty after an install) or `failed` with why.
struct SetupJobMessage {
    std::optional<SetupProgress> progress = std::nullopt;
    std::optional<std::vector<std::string>> done = std::nullopt;
    std::optional<std::string> failed = std::nullopt;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::SetupStateReply> {
    using R = shell_messages::SetupStateReply;
    static constexpr std::string_view name = "SetupStateReply";
    static constexpr std::array fields = {
        json::field<&R::installed_folder>("installed_folder", shell_messages::null_when_none),
        json::field<&R::default_folder>("default_folder", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SetupState> {
    static constexpr std::string_view name = "SetupState";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::SetupFolderReply> {
    static constexpr std::string_view name = "SetupFolderReply";
    static constexpr std::array fields = {json::field<&shell_messages::SetupFolderReply::folder>("folder")};
};
template <>
struct json::Describe<shell_messages::SetupFolder> {
    static constexpr std::string_view name = "SetupFolder";
    static constexpr std::array fields = {
        json::field<&shell_messages::SetupFolder::chosen>("chosen", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SetupSettingsReply> {
    using R = shell_messages::SetupSettingsReply;
    static constexpr std::string_view name = "SetupSettingsReply";
    static constexpr std::array fields = {json::field<&R::stamp>("stamp", shell_messages::null_when_none),
                                          json::field<&R::settings>("settings")};
};
template <>
struct json::Describe<shell_messages::SetupSettings> {
    static constexpr std::string_view name = "SetupSettings";
    static constexpr std::array fields = {
        json::field<&shell_messages::SetupSettings::stamp>("stamp", shell_messages::null_when_none)};
};
template <>
struct json::Describe<shell_messages::SetupLaunch> {
    static constexpr std::string_view name = "SetupLaunch";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::SetupJob> {
    using R = shell_messages::SetupJob;
    static constexpr std::string_view name = "SetupJob";
    static constexpr std::array fields = {json::field<&R::uninstall>("uninstall", json::defaulted),
                                          json::field<&R::folder>("folder", json::defaulted),
                                          json::field<&R::desktop_shortcut>("desktop_shortcut", json::defaulted),
                                          json::field<&R::remove_data>("remove_data", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SetupProgress> {
    using R = shell_messages::SetupProgress;
    static constexpr std::string_view name = "SetupProgress";
    static constexpr std::array fields = {json::field<&R::step>("step", json::defaulted),
                                          json::field<&R::fraction>("fraction", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SetupJobMessage> {
    using R = shell_messages::SetupJobMessage;
    static constexpr std::string_view name = "SetupJobMessage";
    static constexpr std::array fields = {json::field<&R::progress>("progress"), json::field<&R::done>("done"),
                                          json::field<&R::failed>("failed")};
};
