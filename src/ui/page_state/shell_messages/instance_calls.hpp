// The calls of an instance and the game it plays: the game stopped, the
// desktop shortcut, the launch hooks, a crash report's text, the native
// build's log, the Mojang download cancelled, and the build it plays with
// its memory limit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"

namespace shell_messages {

// The window's Stop: whether a game of the instance was running to stop.
struct GameStopped {
    bool stopped = false;
};
struct StopGame {
    static constexpr std::string_view call = "stop-game";
    using Reply = GameStopped;
    std::string instance;
};

// Whether the instance has a desktop shortcut; with `toggle` (written only
// when set) it is made or moved to the trash first, and the notice says
// which, or why it failed.
struct InstanceShortcutReply {
    std::optional<std::string> notice = std::nullopt;
    std::optional<bool> failed = std::nullopt;
    bool has = false;
};
struct InstanceShortcut {
    static constexpr std::string_view call = "instance-shortcut";
    using Reply = InstanceShortcutReply;
    std::string instance;
    bool toggle = false;
};

// The native build log: its path, and its text (invalid UTF-8 replaced) or
// that there is none yet.
struct BuildLogReply {
    std::string path = {};
    std::optional<bool> missing = std::nullopt;
    std::optional<std::string> text = std::nullopt;
};
struct BuildLog {
    static constexpr std::string_view call = "build-log";
    using Reply = BuildLogReply;
};

// The text of a crash report, only one in the crash-reports folder of the
// game data folder or of a listed instance.
struct CrashReportText {
    std::string text;
};
struct CrashReport {
    static constexpr std::string_view call = "crash-report-text";
    using Reply = CrashReportText;
    std::string path;
};

// The tools this computer has for the launch switches.
struct LaunchTools {
    bool gamemode = false;
    bool mangohud = false;
    bool gpu = false;
    bool nvidia = false;
};
// The instance's launch hooks as saved, its switches, the tools there are,
// and what the next Play runs around the game, in whole sentences.
struct LaunchHooksReply {
    std::string pre_launch;
    std::string wrapper;
    std::string env;
    std::string post_exit;
    bool gamemode = false;
    bool mangohud = false;
    bool dedicated_gpu = false;
    LaunchTools tools;
    std::string saved;
};
// The launch panel's read (only the instance), its Save (the four hooks
// together) or a switch flipped (`tool`: 0 GameMode, 1 MangoHud, 2 the
// dedicated graphics card). The instance goes last, as the panel has always
// written it.
struct LaunchHooks {
    static constexpr std::string_view call = "launch-hooks";
    using Reply = LaunchHooksReply;
    std::optional<std::string> pre_launch = std::nullopt;
    std::optional<std::string> wrapper = std::nullopt;
    std::optional<std::string> env = std::nullopt;
    std::optional<std::string> post_exit = std::nullopt;
    std::optional<std::uint64_t> tool = std::nullopt;
    std::string instance = {};
};

// The flat play card's Cancel: the Mojang download under way stops.
struct CancelDownload {
    static constexpr std::string_view call = "cancel-download";
    using Reply = Done;
};

// Whether an installed build's game files are prepared (`sounds`: its sounds
// too; true when not prepared, as nothing is asked of them yet), the
// Minecraft version it pins, and where its block and item textures are once
// prepared; for a local native build, the version text of the build it was
// made on.
struct VersionReadinessReply {
    bool prepared = false;
    bool sounds = false;
    std::string pin = {};
    std::optional<std::string> resources = std::nullopt;
    std::optional<std::string> native_build = std::nullopt;
};
struct VersionReadiness {
    static constexpr std::string_view call = "version-readiness";
    using Reply = VersionReadinessReply;
    std::string version;
};

// Whether the install of an update moves the selection onto it, from the
// selected build and the installed ones, newest first.
struct SelectionFollowsUpdateReply {
    bool follows = false;
};
struct SelectionFollowsUpdate {
    static constexpr std::string_view call = "selection-follows-update";
    using Reply = SelectionFollowsUpdateReply;
    std::optional<std::string> selected = std::nullopt;
    std::vector<std::string> installed = {};
};

// The home page's version pick: the instance pinned to an installed build,
// or (no `version`) following the launcher-wide one again.
struct SetInstanceVersion {
    static constexpr std::string_view call = "set-instance-version";
    using Reply = Done;
    std::string instance;
    std::optional<std::string> version = std::nullopt;
};

// The edited instance's memory limit in MB, as `instance java --memory` sets it.
struct SetInstanceMemory {
    static constexpr std::string_view call = "set-instance-memory";
    using Reply = Done;
    std::string instance;
    std::optional<std::uint64_t> mb = std::nullopt;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::GameStopped> {
    static constexpr std::string_view name = "GameStopped";
    static constexpr std::array fields = {json::field<&shell_messages::GameStopped::stopped>("stopped", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::StopGame> {
    static constexpr std::string_view name = "StopGame";
    static constexpr std::array fields = {json::field<&shell_messages::StopGame::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstanceShortcutReply> {
    static constexpr std::string_view name = "InstanceShortcutReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstanceShortcutReply::notice>("notice"),
        json::field<&shell_messages::InstanceShortcutReply::failed>("failed"),
        json::field<&shell_messages::InstanceShortcutReply::has>("has", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstanceShortcut> {
    static constexpr std::string_view name = "InstanceShortcut";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstanceShortcut::instance>("instance", json::defaulted),
        json::field<&shell_messages::InstanceShortcut::toggle>("toggle",
                                                               {json::Presence::Defaulted, false, json::Write::NotDefault})};
};
template <>
struct json::Describe<shell_messages::BuildLogReply> {
    static constexpr std::string_view name = "BuildLogReply";
    static constexpr std::array fields = {json::field<&shell_messages::BuildLogReply::path>("path", json::defaulted),
                                          json::field<&shell_messages::BuildLogReply::missing>("missing"),
                                          json::field<&shell_messages::BuildLogReply::text>("text")};
};
template <>
struct json::Describe<shell_messages::BuildLog> {
    static constexpr std::string_view name = "BuildLog";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::CrashReportText> {
    static constexpr std::string_view name = "CrashReportText";
    static constexpr std::array fields = {json::field<&shell_messages::CrashReportText::text>("text", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::CrashReport> {
    static constexpr std::string_view name = "CrashReport";
    static constexpr std::array fields = {json::field<&shell_messages::CrashReport::path>("path", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::LaunchTools> {
    static constexpr std::string_view name = "LaunchTools";
    static constexpr std::array fields = {json::field<&shell_messages::LaunchTools::gamemode>("gamemode", json::defaulted),
                                          json::field<&shell_messages::LaunchTools::mangohud>("mangohud", json::defaulted),
                                          json::field<&shell_messages::LaunchTools::gpu>("gpu", json::defaulted),
                                          json::field<&shell_messages::LaunchTools::nvidia>("nvidia", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::LaunchHooksReply> {
    static constexpr std::string_view name = "LaunchHooksReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::LaunchHooksReply::pre_launch>("pre_launch", json::defaulted),
        json::field<&shell_messages::LaunchHooksReply::wrapper>("wrapper", json::defaulted),
        json::field<&shell_messages::LaunchHooksReply::env>("env", json::defaulted),
        json::field<&shell_messages::LaunchHooksReply::post_exit>("post_exit", json::defaulted),
        json::field<&shell_messages::LaunchHooksReply::gamemode>("gamemode", json::defaulted),
        json::field<&shell_messages::LaunchHooksReply::mangohud>("mangohud", json::defaulted),
        json::field<&shell_messages::LaunchHooksReply::dedicated_gpu>("dedicated_gpu", json::defaulted),
        json::field<&shell_messages::LaunchHooksReply::tools>("tools", json::defaulted),
        json::field<&shell_messages::LaunchHooksReply::saved>("saved", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::LaunchHooks> {
    static constexpr std::string_view name = "LaunchHooks";
    static constexpr std::array fields = {json::field<&shell_messages::LaunchHooks::pre_launch>("pre_launch"),
                                          json::field<&shell_messages::LaunchHooks::wrapper>("wrapper"),
                                          json::field<&shell_messages::LaunchHooks::env>("env"),
                                          json::field<&shell_messages::LaunchHooks::post_exit>("post_exit"),
                                          json::field<&shell_messages::LaunchHooks::tool>("tool"),
                                          json::field<&shell_messages::LaunchHooks::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::VersionReadinessReply> {
    static constexpr std::string_view name = "VersionReadinessReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::VersionReadinessReply::prepared>("prepared", json::defaulted),
        json::field<&shell_messages::VersionReadinessReply::sounds>("sounds", json::defaulted),
        json::field<&shell_messages::VersionReadinessReply::pin>("pin", json::defaulted),
        json::field<&shell_messages::VersionReadinessReply::resources>("resources"),
        json::field<&shell_messages::VersionReadinessReply::native_build>("native_build")};
};
// The version is asked for by name: a request without one does not read.
template <>
struct json::Describe<shell_messages::VersionReadiness> {
    static constexpr std::string_view name = "VersionReadiness";
    static constexpr std::array fields = {json::field<&shell_messages::VersionReadiness::version>("version")};
};
template <>
struct json::Describe<shell_messages::SelectionFollowsUpdateReply> {
    static constexpr std::string_view name = "SelectionFollowsUpdateReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::SelectionFollowsUpdateReply::follows>("follows", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SelectionFollowsUpdate> {
    static constexpr std::string_view name = "SelectionFollowsUpdate";
    static constexpr std::array fields = {
        json::field<&shell_messages::SelectionFollowsUpdate::selected>("selected"),
        json::field<&shell_messages::SelectionFollowsUpdate::installed>("installed", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SetInstanceVersion> {
    static constexpr std::string_view name = "SetInstanceVersion";
    static constexpr std::array fields = {
        json::field<&shell_messages::SetInstanceVersion::instance>("instance", json::defaulted),
        json::field<&shell_messages::SetInstanceVersion::version>("version")};
};
template <>
struct json::Describe<shell_messages::SetInstanceMemory> {
    static constexpr std::string_view name = "SetInstanceMemory";
    static constexpr std::array fields = {
        json::field<&shell_messages::SetInstanceMemory::instance>("instance", json::defaulted),
        json::field<&shell_messages::SetInstanceMemory::mb>("mb")};
};
template <>
struct json::Describe<shell_messages::CancelDownload> {
    static constexpr std::string_view name = "CancelDownload";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
