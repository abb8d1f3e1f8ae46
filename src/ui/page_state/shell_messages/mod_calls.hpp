// The calls of an instance's installed content: its native mods switched,
// removed and compared with the build that plays them, and its registry
// projects listed and removed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installed/entries.hpp"
#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/codes.hpp"

namespace shell_messages {

// A native mod of a listed folder switched on or off in its enabled_mods
// (`from_github`: one added from GitHub, switched by its line).
struct SwitchNativeMod {
    static constexpr std::string_view call = "switch-native-mod";
    using Reply = Done;
    std::string folder;
    std::string id;
    bool enabled = false;
    bool from_github = false;
};

// A native mod of a listed folder moved to the trash: by `file`, a path
// inside the folder, or (`from_github`, only written when set) by its id.
struct RemoveNativeMod {
    static constexpr std::string_view call = "remove-native-mod";
    using Reply = Done;
    std::string folder;
    std::string id;
    std::string file;
    bool from_github = false;
};

// A native mod the instance turns on, in listing order.
struct NativeModRow {
    std::string id;
    std::string version;
};
// The played native build's own record: its base as shown, the first 7
// characters of its game commit, the mods that pinned that commit, and the
// sentences of the mods it left out.
struct NativeBuildRecord {
    std::string base;
    std::string commit;
    std::vector<std::string> pinned_by;
    std::vector<std::string> left_out;
};
// Where the instance's native mods stand against the build `tag` plays. With
// the panel's `stamp` still current only the stamp and `same` come back;
// otherwise the state (0 none on, 1 not built, 2 needs a rebuild, 3 up to
// date), the bundles there are, the mods a build compiles, the rebuild's
// offer and the build's record when it has one.
struct NativePanelReply {
    std::string stamp = {};
    std::optional<bool> same = std::nullopt;
    std::optional<std::uint64_t> state = std::nullopt;
    std::optional<std::uint64_t> bundles = std::nullopt;
    std::optional<std::vector<NativeModRow>> mods = std::nullopt;
    std::optional<std::string> offer = std::nullopt;
    std::optional<std::string> offer_label = std::nullopt;
    std::optional<NativeBuildRecord> build = std::nullopt;
};
struct NativePanel {
    static constexpr std::string_view call = "native-panel";
    using Reply = NativePanelReply;
    std::string instance;
    std::optional<std::string> tag = std::nullopt;
    std::optional<std::string> stamp = std::nullopt;
};

// The native mods the instance's next build compiles, in the build's order;
// a bundle that does not read, or none turned on, is the call's failure.
struct NativeBuildModsReply {
    std::vector<NativeModRow> mods;
};
struct NativeBuildMods {
    static constexpr std::string_view call = "native-build-mods";
    using Reply = NativeBuildModsReply;
    std::string instance;
};

// The stamp of an instance's mod set: any change of its enabled list, its
// native bundles or their origins, or its installed-content record changes
// it. Empty for a Java Edition instance.
struct ModsStampReply {
    std::string stamp;
};
struct ModsStamp {
    static constexpr std::string_view call = "mods-stamp";
    using Reply = ModsStampReply;
    std::string instance;
};

// A registry project the instance holds, by its kind and id.
struct InstalledProject {
    installed::Kind kind = installed::Kind::ResourcePack;
    std::string id;
};
struct InstalledProjectsReply {
    std::vector<InstalledProject> projects;
};
// The registry projects the instance holds, for the command palette's
// Install or Remove.
struct InstalledProjects {
    static constexpr std::string_view call = "installed-projects";
    using Reply = InstalledProjectsReply;
    std::string instance;
};

// An installed project taken out of the instance as `mods remove` takes it;
// the reply names what went.
struct RemovedContent {
    std::string title;
};
struct RemoveContent {
    static constexpr std::string_view call = "remove-content";
    using Reply = RemovedContent;
    std::string instance;
    std::string project;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::SwitchNativeMod> {
    static constexpr std::string_view name = "SwitchNativeMod";
    static constexpr std::array fields = {
        json::field<&shell_messages::SwitchNativeMod::folder>("folder", json::defaulted),
        json::field<&shell_messages::SwitchNativeMod::id>("id", json::defaulted),
        json::field<&shell_messages::SwitchNativeMod::enabled>("enabled", json::defaulted),
        json::field<&shell_messages::SwitchNativeMod::from_github>("from_github", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RemoveNativeMod> {
    static constexpr std::string_view name = "RemoveNativeMod";
    static constexpr std::array fields = {
        json::field<&shell_messages::RemoveNativeMod::folder>("folder", json::defaulted),
        json::field<&shell_messages::RemoveNativeMod::id>("id", json::defaulted),
        json::field<&shell_messages::RemoveNativeMod::file>("file", json::defaulted),
        json::field<&shell_messages::RemoveNativeMod::from_github>(
            "from_github", {json::Presence::Defaulted, false, json::Write::NotDefault})};
};
template <>
struct json::Describe<shell_messages::NativeModRow> {
    static constexpr std::string_view name = "NativeModRow";
    static constexpr std::array fields = {
        json::field<&shell_messages::NativeModRow::id>("id", json::defaulted),
        json::field<&shell_messages::NativeModRow::version>("version", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::NativeBuildRecord> {
    static constexpr std::string_view name = "NativeBuildRecord";
    static constexpr std::array fields = {
        json::field<&shell_messages::NativeBuildRecord::base>("base", json::defaulted),
        json::field<&shell_messages::NativeBuildRecord::commit>("commit", json::defaulted),
        json::field<&shell_messages::NativeBuildRecord::pinned_by>("pinned_by", json::defaulted),
        json::field<&shell_messages::NativeBuildRecord::left_out>("left_out", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::NativePanelReply> {
    static constexpr std::string_view name = "NativePanelReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::NativePanelReply::stamp>("stamp", json::defaulted),
        json::field<&shell_messages::NativePanelReply::same>("same"),
        json::field<&shell_messages::NativePanelReply::state>("state"),
        json::field<&shell_messages::NativePanelReply::bundles>("bundles"),
        json::field<&shell_messages::NativePanelReply::mods>("mods"),
        json::field<&shell_messages::NativePanelReply::offer>("offer"),
        json::field<&shell_messages::NativePanelReply::offer_label>("offer_label"),
        json::field<&shell_messages::NativePanelReply::build>("build")};
};
template <>
struct json::Describe<shell_messages::NativeBuildModsReply> {
    static constexpr std::string_view name = "NativeBuildModsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::NativeBuildModsReply::mods>("mods", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::NativeBuildMods> {
    static constexpr std::string_view name = "NativeBuildMods";
    static constexpr std::array fields = {
        json::field<&shell_messages::NativeBuildMods::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ModsStampReply> {
    static constexpr std::string_view name = "ModsStampReply";
    static constexpr std::array fields = {json::field<&shell_messages::ModsStampReply::stamp>("stamp", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ModsStamp> {
    static constexpr std::string_view name = "ModsStamp";
    static constexpr std::array fields = {json::field<&shell_messages::ModsStamp::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstalledProject> {
    static constexpr std::string_view name = "InstalledProject";
    static constexpr std::array fields = {
        // Its kind by number, as the palette has always read it.
        shell_messages::number_field<&shell_messages::InstalledProject::kind>("kind", json::defaulted),
        json::field<&shell_messages::InstalledProject::id>("id", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstalledProjectsReply> {
    static constexpr std::string_view name = "InstalledProjectsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstalledProjectsReply::projects>("projects", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::InstalledProjects> {
    static constexpr std::string_view name = "InstalledProjects";
    static constexpr std::array fields = {
        json::field<&shell_messages::InstalledProjects::instance>("instance", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RemovedContent> {
    static constexpr std::string_view name = "RemovedContent";
    static constexpr std::array fields = {json::field<&shell_messages::RemovedContent::title>("title", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RemoveContent> {
    static constexpr std::string_view name = "RemoveContent";
    static constexpr std::array fields = {
        json::field<&shell_messages::RemoveContent::instance>("instance", json::defaulted),
        json::field<&shell_messages::RemoveContent::project>("project", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::NativePanel> {
    static constexpr std::string_view name = "NativePanel";
    static constexpr std::array fields = {
        json::field<&shell_messages::NativePanel::instance>("instance", json::defaulted),
        json::field<&shell_messages::NativePanel::tag>("tag"),
        json::field<&shell_messages::NativePanel::stamp>("stamp")};
};
