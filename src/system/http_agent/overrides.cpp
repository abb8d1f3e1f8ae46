// TORVANE_ENDPOINT_OVERRIDES: points service base URLs at a mirror or a fake.
#include <map>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "http_agent/text.hpp"
#include "json/reader.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"

namespace http_agent {

base::Result<std::string> rewrite_url(std::string_view url) {
    auto file = platform::env::text("TORVANE_ENDPOINT_OVERRIDES");
    if (!file || file->empty()) return std::string(url);
    // Read on every request: the file is small and a mirror operator may
    // edit it while the launcher runs. A broken file stops the request
    // rather than sending it to the real service unnoticed.
    // Said as the setting it is, never as a connection that failed.
    auto content = platform::read_text(*file);
    if (!content && content.error().not_found())
        return base::fail(fmt::format("TORVANE_ENDPOINT_OVERRIDES names {}, which is missing: make the file or unset "
                                      "the variable.",
                                      *file));
    if (!content)
        return base::fail(fmt::format("TORVANE_ENDPOINT_OVERRIDES names {}, which does not read ({}).", *file,
                                      content.error().message()));
    auto table = json::decode_text<std::map<std::string, std::string>>(*content);
    if (!table)
        return base::fail(json::to_error(table.error(),
                                         "TORVANE_ENDPOINT_OVERRIDES names {}, which does not read as a JSON object of "
                                         "URL prefixes and their replacements: {}",
                                         *file));
    const std::pair<const std::string, std::string>* best = nullptr;
    for (const auto& entry : *table)
        if (!entry.first.empty() && url.starts_with(entry.first) &&
            (!best || entry.first.size() > best->first.size()))
            best = &entry;
    if (!best) return std::string(url);
    return best->second + std::string(url.substr(best->first.size()));
}

}  // namespace http_agent
