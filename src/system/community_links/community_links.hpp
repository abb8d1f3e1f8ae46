// The project's community links, published in the launcher's repository so
// they can change without a release; built-in values stand in field by field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace http_agent {
class Session;
}

namespace community_links {

struct Links {
    std::string discord;
    std::string sponsor;
    std::string website;
    std::string official_server;
    std::vector<std::string> official_server_previous;

    // The values built into this launcher.
    static Links built_in();
    bool operator==(const Links&) const = default;
};

// "{raw}/{owner}/{name}/main/launcher/links.json".
std::string links_url();
// The built-in values with each well-typed field of the file in place (trimmed).
Links parse_links(std::string_view text);
// Fetched again on every call; any failure gives the built-in values.
Links fetch_community_links(http_agent::Session& session);

}  // namespace community_links
