// Cosmetic item files: downloaded by id and hash, checked, and cached on disk
// under the same two names.
#include <algorithm>
#include <array>
#include <system_error>

#include "http_agent/http_agent.hpp"
#include "platform/files.hpp"
#include "wardrobe/service.hpp"

namespace wardrobe {
namespace {

using namespace std::chrono_literals;

// Both name a file and a query: 1 to 64 of ASCII letters, digits and "_".
bool is_item_name(std::string_view text) {
    return !text.empty() && text.size() <= 64 && std::ranges::all_of(text, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

Outcome<Model> parsed(std::string_view bytes) {
    auto item = torvane_cosmetics::load_item(bytes);
    if (!item) return base::unexpected(WardrobeError::service(200));
    return std::make_shared<const torvane_cosmetics::Item>(std::move(*item));
}

}  // namespace

Outcome<std::string> download_item_file(const Service& service, std::string_view id, std::string_view hash) {
    if (!is_item_name(id) || !is_item_name(hash)) return base::unexpected(WardrobeError::service(200));
    if (service.base.empty()) return base::unexpected(WardrobeError::offline());
    const std::string url = service.base + "/v1/items/" + std::string(id) + "?hash=" + std::string(hash);
    http_agent::AgentConfig config;
    config.user_agent = http_agent::backend_user_agent();
    config.total_timeout = 15s;
    http_agent::Request request;
    request.url = url;
    // No Accept at all: an empty value takes the HTTP client's own away.
    request.headers.emplace_back("Accept", "");
    auto response =
        http_agent::Agent(http_agent::agent_builder_with_proxy(service.http, std::move(config), url)).send(request);
    if (!response) return base::unexpected(WardrobeError::offline());
    if (response->status() >= 400)
        return base::unexpected(WardrobeError::service(static_cast<std::uint16_t>(std::min(response->status(), 65535))));
    // A longer body is cut at the limit; the item check then refuses it.
    std::string bytes;
    std::array<char, 16 * 1024> buffer{};
    while (bytes.size() < item_file_limit) {
        const std::size_t room = std::min(buffer.size(), item_file_limit - bytes.size());
        auto got = response->read(std::span<char>(buffer.data(), room));
        if (!got) return base::unexpected(WardrobeError::offline());
        if (*got == 0) break;
        bytes.append(buffer.data(), *got);
    }
    return bytes;
}

Outcome<Model> load_item_file(const Service& service, const Entry& entry, const std::filesystem::path& folder) {
    if (!is_item_name(entry.id) || !is_item_name(entry.hash)) return base::unexpected(WardrobeError::service(200));
    const auto file = folder / (entry.id + "-" + entry.hash + ".json");
    if (auto cached = platform::read_bytes(file, item_file_limit)) {
        if (auto model = parsed(*cached)) return model;
    }
    auto bytes = download_item_file(service, entry.id, entry.hash);
    if (!bytes) return base::unexpected(bytes.error());
    auto model = parsed(*bytes);
    if (!model) return model;
    // The cache only saves a download next time: a failed write is no failure.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    (void)platform::write_atomically(file, *bytes);
    return model;
}

Models load_item_models(const Service& service, const Catalogue& catalogue, const std::filesystem::path& folder) {
    Models models;
    for (const auto& entry : catalogue.items) {
        if (entry.theme) continue;
        if (auto model = load_item_file(service, entry, folder)) models[entry.id] = std::move(*model);
    }
    return models;
}

}  // namespace wardrobe
