// The background jobs the window starts as it opens (the community links,
// the telemetry's outbox and pollers) and those of the Settings page's data
// collection pane and AI section. Each request names its job; none but the
// agent's add carries anything.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "json/record.hpp"

namespace shell_messages {

// The links the launcher's repository publishes, fetched once.
struct FetchCommunityLinks {
    static constexpr std::string_view job = "community-links";
};

// What waits in the outbox sent, and the player count pollers started.
struct TelemetryStart {
    static constexpr std::string_view job = "telemetry-start";
};

// The data collection pane's "what would be sent", and its deletion of everything.
struct CollectionView {
    static constexpr std::string_view job = "collection-view";
};
struct CollectionDelete {
    static constexpr std::string_view job = "collection-delete";
};

// The agent client `client` (its id) runs its own command that adds the server.
struct AgentAdd {
    static constexpr std::string_view job = "agent-add";
    std::string client;
};
// This launcher's MCP server started and its tools counted.
struct AgentTest {
    static constexpr std::string_view job = "agent-test";
};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::FetchCommunityLinks> {
    static constexpr std::string_view name = "FetchCommunityLinks";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::TelemetryStart> {
    static constexpr std::string_view name = "TelemetryStart";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::CollectionView> {
    static constexpr std::string_view name = "CollectionView";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::CollectionDelete> {
    static constexpr std::string_view name = "CollectionDelete";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
template <>
struct json::Describe<shell_messages::AgentAdd> {
    static constexpr std::string_view name = "AgentAdd";
    // No client named matches none, as an unknown one does.
    static constexpr std::array fields = {json::field<&shell_messages::AgentAdd::client>("client", json::defaulted)};
};
template <>
struct json::Describe<shell_messages::AgentTest> {
    static constexpr std::string_view name = "AgentTest";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
