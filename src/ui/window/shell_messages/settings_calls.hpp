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
struct json::Describe<shell_messages::Agents> {
    static constexpr std::string_view name = "Agents";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
