// The background jobs of the instance dialog (its save, Mojang's version
// list, a loader's versions, what a change of game cannot keep, a picked icon
// picture) and of Play. Each request names its job; the answers are the job
// messages of job_message.hpp. On the wire they stay the objects the window
// has always sent: a member the window leaves out is an empty optional.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.hpp"

namespace shell_messages {

// A Java Edition game: its Minecraft version (none: the game itself) and its
// loader ("fabric"…) at `loader_version`, each left out when not chosen.
struct JavaChoiceRow {
    std::optional<std::string> minecraft = std::nullopt;
    std::optional<std::string> loader = std::nullopt;
    std::optional<std::string> loader_version = std::nullopt;
};

// The dialog's fields, numbered by its `generation`: a new instance, or
// `editing` that one changed (`java_change` its new game); `copy_from` the
// instance copied; `version` the build and `set_version` whether it is set;
// `install` the release to install after a new instance; `java` a new Java
// Edition instance's game; `picture` "keep", "remove" or "set" with `png` (Base64).
struct SaveInstance {
    static constexpr std::string_view job = "save-instance";
    std::uint64_t generation = 0;
    std::string name;
    std::optional<std::string> editing = std::nullopt;
    std::optional<JavaChoiceRow> java_change = std::nullopt;
    std::optional<std::string> copy_from = std::nullopt;
    std::string group;
    std::optional<std::string> icon = std::nullopt;
    std::optional<std::string> version = std::nullopt;
    bool set_version = false;
    std::optional<std::string> install = std::nullopt;
    std::optional<JavaChoiceRow> java = std::nullopt;
    std::string picture = "keep";
    std::optional<std::string> png = std::nullopt;
};

// Mojang's version list, every kind kept.
struct ListMinecraftVersions {
    static constexpr std::string_view job = "minecraft-versions";
};

// The versions of `loader` for `minecraft`, answered under those two.
struct ListLoaderVersions {
    static constexpr std::string_view job = "loader-versions";
    std::string minecraft;
    std::string loader;
};

// What switching the edited instance to `next` cannot keep (no Minecraft
// version: the game of build `version`), answered under the dialog's `key`.
struct CountChangeWarnings {
    static constexpr std::string_view job = "change-warnings";
    std::uint64_t generation = 0;
    std::string key;
    std::string editing;
    JavaChoiceRow next;
    std::string version;
};

// The picture file at `path` fitted as an instance's icon, its preview made
// for the window's scale at the click.
struct LoadIconPicture {
    static constexpr std::string_view job = "icon-picture";
    std::uint64_t generation = 0;
    std::string path;
    float scale = 1;
};

// Play: the instance (none: the game's own folder), a world opened or a
// server joined, or a friend's join code.
struct PlayGame {
    static constexpr std::string_view job = "play-game";
    std::optional<std::string> instance = std::nullopt;
    std::optional<std::string> world = std::nullopt;
    std::optional<std::string> server = std::nullopt;
    std::optional<std::string> join = std::nullopt;
    // The game version to play in place of the instance's own.
    std::optional<std::string> version = std::nullopt;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::JavaChoiceRow> {
    using R = shell_messages::JavaChoiceRow;
    static constexpr std::string_view name = "JavaChoiceRow";
    static constexpr std::array fields = {json::field<&R::minecraft>("minecraft"), json::field<&R::loader>("loader"),
                                          json::field<&R::loader_version>("loader_version")};
};
template <>
struct json::Describe<shell_messages::SaveInstance> {
    using R = shell_messages::SaveInstance;
    static constexpr std::string_view name = "SaveInstance";
    static constexpr std::array fields = {json::field<&R::generation>("generation", json::defaulted),
                                          json::field<&R::name>("name", json::defaulted),
                                          json::field<&R::editing>("editing"),
                                          json::field<&R::java_change>("java_change"),
                                          json::field<&R::copy_from>("copy_from"),
                                          json::field<&R::group>("group", json::defaulted),
                                          json::field<&R::icon>("icon"),
                                          json::field<&R::version>("version"),
                                          json::field<&R::set_version>("set_version", json::defaulted),
                                          json::field<&R::install>("install"),
                                          json::field<&R::java>("java"),
                                          json::field<&R::picture>("picture", json::defaulted),
                                          json::field<&R::png>("png")};
};
template <>
struct json::Describe<shell_messages::ListMinecraftVersions> {
    static constexpr std::string_view name = "ListMinecraftVersions";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::ListLoaderVersions> {
    using R = shell_messages::ListLoaderVersions;
    static constexpr std::string_view name = "ListLoaderVersions";
    static constexpr std::array fields = {json::field<&R::minecraft>("minecraft", json::defaulted),
                                          json::field<&R::loader>("loader", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::CountChangeWarnings> {
    using R = shell_messages::CountChangeWarnings;
    static constexpr std::string_view name = "CountChangeWarnings";
    static constexpr std::array fields = {json::field<&R::generation>("generation", json::defaulted),
                                          json::field<&R::key>("key", json::defaulted),
                                          json::field<&R::editing>("editing", json::defaulted),
                                          json::field<&R::next>("next", json::defaulted),
                                          json::field<&R::version>("version", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::LoadIconPicture> {
    using R = shell_messages::LoadIconPicture;
    static constexpr std::string_view name = "LoadIconPicture";
    static constexpr std::array fields = {json::field<&R::generation>("generation", json::defaulted),
                                          json::field<&R::path>("path", json::defaulted),
                                          json::field<&R::scale>("scale", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::PlayGame> {
    using R = shell_messages::PlayGame;
    static constexpr std::string_view name = "PlayGame";
    static constexpr std::array fields = {json::field<&R::instance>("instance"), json::field<&R::world>("world"),
                                          json::field<&R::server>("server"), json::field<&R::join>("join"),
                                          json::field<&R::version>("version")};
};
