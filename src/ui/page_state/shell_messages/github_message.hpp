// The GitHub channel: what looking up a repository of native mods and
// installing from it answer. Same envelope as the main channel's messages, on
// the "github" channel. The repository is the resolved source as the program
// found it, carried back unchanged for the install, so what goes in is the
// commit the player was shown.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"

namespace shell_messages {

inline constexpr std::string_view github_channel = "github";

struct GithubAsset {
    std::string name;
    std::string url;
    std::optional<std::string> sha256;
};
struct GithubRepo {
    std::string owner;
    std::string repo;
    std::string commit;
    std::optional<std::string> tag;
    std::optional<GithubAsset> asset;
    std::optional<std::string> content_mod;
    // For the page: "{owner}/{repo} @ {tag or commit}" and the code's tree to read.
    std::string label;
    std::string tree_url;
};
// A repository looked up, or why not. For an update check it names the
// installed mod and whether the release found is the one it came from.
struct RepoAnswer {
    std::string typed;
    std::optional<GithubRepo> repo;
    std::optional<std::string> mod_id;
    bool current = false;
    std::optional<std::string> error;
};
struct GithubModChoice {
    std::string id;
    std::string version;
    // Where the install job left its fetched bundle for the pick.
    std::string bundle = {};
};
// The repository holds several native mods: the player picks one.
struct RepoChoices {
    GithubRepo repo;
    std::vector<GithubModChoice> mods;
};
// The install found nothing to install, or failed before installing.
struct RepoFailed {
    std::string error;
};
struct InstallFinished {
    bool failed = false;
    std::string sentence;
};

using GithubMessage = std::variant<RepoAnswer, RepoChoices, RepoFailed, InstallFinished>;

std::string_view kind_name(const GithubMessage& message);
std::string encode(const GithubMessage& message);
base::Result<GithubMessage> decode_github(std::string_view json);

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::GithubAsset> {
    static constexpr std::string_view name = "GithubAsset";
    static constexpr std::array fields = {json::field<&shell_messages::GithubAsset::name>("name"),
                                          json::field<&shell_messages::GithubAsset::url>("url"),
                                          json::field<&shell_messages::GithubAsset::sha256>("sha256")};
};
template <>
struct json::Describe<shell_messages::GithubRepo> {
    static constexpr std::string_view name = "GithubRepo";
    static constexpr std::array fields = {json::field<&shell_messages::GithubRepo::owner>("owner"),
                                          json::field<&shell_messages::GithubRepo::repo>("repo"),
                                          json::field<&shell_messages::GithubRepo::commit>("commit"),
                                          json::field<&shell_messages::GithubRepo::tag>("tag"),
                                          json::field<&shell_messages::GithubRepo::asset>("asset"),
                                          json::field<&shell_messages::GithubRepo::content_mod>("content_mod"),
                                          json::field<&shell_messages::GithubRepo::label>("label", json::defaulted),
                                          json::field<&shell_messages::GithubRepo::tree_url>("tree_url",
                                                                                             json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RepoAnswer> {
    static constexpr std::string_view name = "RepoAnswer";
    static constexpr std::array fields = {json::field<&shell_messages::RepoAnswer::typed>("typed", json::defaulted),
                                          json::field<&shell_messages::RepoAnswer::repo>("repo"),
                                          json::field<&shell_messages::RepoAnswer::mod_id>("mod_id"),
                                          json::field<&shell_messages::RepoAnswer::current>("current", json::defaulted),
                                          json::field<&shell_messages::RepoAnswer::error>("error")};
};
template <>
struct json::Describe<shell_messages::GithubModChoice> {
    static constexpr std::string_view name = "GithubModChoice";
    static constexpr json::FieldOptions when_set{json::Presence::Defaulted, false, json::Write::NotDefault};
    static constexpr std::array fields = {json::field<&shell_messages::GithubModChoice::id>("id"),
                                          json::field<&shell_messages::GithubModChoice::version>("version"),
                                          json::field<&shell_messages::GithubModChoice::bundle>("bundle", when_set)};
};
template <>
struct json::Describe<shell_messages::RepoChoices> {
    static constexpr std::string_view name = "RepoChoices";
    static constexpr std::array fields = {json::field<&shell_messages::RepoChoices::repo>("repo"),
                                          json::field<&shell_messages::RepoChoices::mods>("mods", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::RepoFailed> {
    static constexpr std::string_view name = "RepoFailed";
    static constexpr std::array fields = {json::field<&shell_messages::RepoFailed::error>("error")};
};
template <>
struct json::Describe<shell_messages::InstallFinished> {
    static constexpr std::string_view name = "InstallFinished";
    static constexpr std::array fields = {json::field<&shell_messages::InstallFinished::failed>("failed"),
                                          json::field<&shell_messages::InstallFinished::sentence>("sentence")};
};
