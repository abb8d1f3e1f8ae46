// The calls of the Settings page and the look: a background picture
// imported, the No AI switch and the agent clients it governs, and the data
// folder with its move.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell_messages/call_done.hpp"
#include "shell_messages/call_message.hpp"

namespace shell_messages {

// A picture checked and copied into the launcher's folder as `settings
// background` copies it; the reply names the copy the window stores.
struct BackgroundName {
    std::string name;
};
struct ImportBackground {
    static constexpr std::string_view call = "import-background";
    using Reply = BackgroundName;
    std::string path;
};

// The No AI switch saved as `settings no-ai` saves it.
struct SetNoAi {
    static constexpr std::string_view call = "no-ai";
    using Reply = Done;
    std::optional<bool> on = std::nullopt;
};

// An agent client: the config it takes and, when it has one, the command
// that adds it (`program` with its `args`).
struct AgentClientRow {
    std::string id;
    std::string name;
    std::string file;
    std::string config;
    std::optional<std::string> program = std::nullopt;
    std::optional<std::vector<std::string>> args = std::nullopt;
};
// Whether No AI is on, and the agent clients.
struct AgentsReply {
    bool no_ai = false;
    std::vector<AgentClientRow> clients;
};
struct Agents {
    static constexpr std::string_view call = "agents";
    using Reply = AgentsReply;
};

// Where the launcher's data and the game's logs are, and whether the
// environment fixes the data folders (then the window offers no move).
struct DataFolderReply {
    std::string folder;
    std::string logs;
    bool fixed = false;
};
struct DataFolder {
    static constexpr std::string_view call = "data-folder";
    using Reply = DataFolderReply;
};

// A folder the player picked to move the data into: whether it holds
// nothing at all (a hidden file counts), or why it cannot be listed.
struct FolderListing {
    bool empty = false;
};
struct DataFolderListing {
    static constexpr std::string_view call = "data-folder-listing";
    using Reply = FolderListing;
    std::string folder;
};

// The move into an empty folder, the launcher's own relocation run started
// apart so it outlives this window.
struct StartDataMove {
    static constexpr std::string_view call = "start-data-move";
    using Reply = Done;
    std::string folder;
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::BackgroundName> {
    static constexpr std::string_view name = "BackgroundName";
    static constexpr std::array fields = {json::field<&shell_messages::BackgroundName::name>("name", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::ImportBackground> {
    static constexpr std::string_view name = "ImportBackground";
    static constexpr std::array fields = {
        json::field<&shell_messages::ImportBackground::path>("path", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::SetNoAi> {
    static constexpr std::string_view name = "SetNoAi";
    static constexpr std::array fields = {json::field<&shell_messages::SetNoAi::on>("on")};
};
template <>
struct json::Describe<shell_messages::AgentClientRow> {
    static constexpr std::string_view name = "AgentClientRow";
    static constexpr std::array fields = {
        json::field<&shell_messages::AgentClientRow::id>("id", json::defaulted),
        json::field<&shell_messages::AgentClientRow::name>("name", json::defaulted),
        json::field<&shell_messages::AgentClientRow::file>("file", json::defaulted),
        json::field<&shell_messages::AgentClientRow::config>("config", json::defaulted),
        json::field<&shell_messages::AgentClientRow::program>("program"),
        json::field<&shell_messages::AgentClientRow::args>("args")};
};
template <>
struct json::Describe<shell_messages::AgentsReply> {
    static constexpr std::string_view name = "AgentsReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::AgentsReply::no_ai>("noAi", json::defaulted),
        json::field<&shell_messages::AgentsReply::clients>("clients", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::DataFolderReply> {
    static constexpr std::string_view name = "DataFolderReply";
    static constexpr std::array fields = {
        json::field<&shell_messages::DataFolderReply::folder>("folder", json::defaulted),
        json::field<&shell_messages::DataFolderReply::logs>("logs", json::defaulted),
        json::field<&shell_messages::DataFolderReply::fixed>("fixed", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::DataFolder> {
    static constexpr std::string_view name = "DataFolder";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::FolderListing> {
    static constexpr std::string_view name = "FolderListing";
    static constexpr std::array fields = {json::field<&shell_messages::FolderListing::empty>("empty", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::DataFolderListing> {
    static constexpr std::string_view name = "DataFolderListing";
    static constexpr std::array fields = {
        json::field<&shell_messages::DataFolderListing::folder>("folder", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::StartDataMove> {
    static constexpr std::string_view name = "StartDataMove";
    static constexpr std::array fields = {json::field<&shell_messages::StartDataMove::folder>("folder", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::Agents> {
    static constexpr std::string_view name = "Agents";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
