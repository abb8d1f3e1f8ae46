// Torvane's cosmetics service as a fake on 127.0.0.1 over TLS: the catalogue
// and its item files, a wardrobe per player changed by the PUTs and the
// claim, the sign-in (a finish succeeds only for a server id whose join the
// test's check confirms), scripted refusals, held replies and the request log.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_http.hpp"
#include "support/tls.hpp"

namespace support {

// A catalogue item and its file.
struct FakeItem {
    std::string id;
    std::string hash;
    std::string slot;
    std::string name;  // its "en_us" name
    std::string file;  // the item file's bytes; empty: a minimal file of its id and slot, a 1 × 1 texture
    bool themed = false;
};

// One player's wardrobe as the service keeps it.
struct FakeWardrobe {
    std::string name;
    std::vector<std::string> owned;
    std::map<std::string, std::string> equipped;
    bool visible = true;
    std::optional<bool> claimed;  // none: the service does not say
};

// An item file that checks: its id and slot, a 1 × 1 texture and no parts.
std::string minimal_item_file(const std::string& id, const std::string& slot);

class FakeCosmetics {
public:
    // Every token the fake hands out holds this text, so a test can look for leaks.
    static constexpr std::string_view canary = "COSMETICSCANARY";

    explicit FakeCosmetics(const TestCertificate& certificate);
    // Held replies are let go first, so the server's threads can end.
    ~FakeCosmetics();

    FakeHttp& http() { return http_; }
    // "https://127.0.0.1:{port}": what TORVANE_COSMETICS_API names.
    std::string base() const { return http_.url(""); }

    void add_item(FakeItem item);
    // An item with a minimal file of its id and slot.
    void add_item(std::string id, std::string hash, std::string slot, std::string name, bool themed = false) {
        add_item(FakeItem{std::move(id), std::move(hash), std::move(slot), std::move(name), {}, themed});
    }
    void add_player(std::string uuid, FakeWardrobe wardrobe);
    FakeWardrobe wardrobe(const std::string& uuid) const;
    // The founder set's claim window as GET /v1/shop and the catalogue give it
    // (a JSON object), and the items a claim gives.
    void set_claim(std::string claim_json, std::vector<std::string> founder_items);
    // What GET /v1/catalogue answers, as JSON (prices, sets, collections, the
    // supporter offer); empty: made from the items. The item files are served
    // from the items added either way.
    void set_catalogue(std::string json);
    // The lifetime the sign-in gives, in seconds (3600 unless set).
    void set_expires_in(std::uint64_t seconds) { expires_in_ = seconds; }
    // Whether Mojang saw a join with this server id; unset: every id is confirmed.
    void set_join_check(std::function<bool(std::string_view server_id)> check);

    // The next replies of "METHOD /path" (the path without a query), taken in
    // order before the route answers as the service would; a reply of status 0
    // lets that request through to the service.
    void script(std::string route, std::vector<Reply> replies);
    // Replies of "METHOD /path" wait until `release`.
    void hold(std::string route);
    void release(std::string route);
    // How many requests of "METHOD /path" are waiting on a hold.
    std::size_t waiting(const std::string& route) const;

    // "METHOD /path" of every request, in order.
    std::vector<std::string> sequence() const;
    std::vector<LoggedRequest> requests(std::string_view path) const;

private:
    Reply answer(const std::string& route, const LoggedRequest& request);
    Reply serve(const std::string& route, const LoggedRequest& request);
    std::optional<std::string> player_of(const LoggedRequest& request) const;
    std::string me_json(const std::string& uuid) const;
    std::string claim_json(std::optional<bool> claimed) const;
    std::string catalogue_json() const;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<FakeItem> items_;
    std::string catalogue_;
    std::map<std::string, FakeWardrobe> players_;
    std::map<std::string, std::string> sessions_;  // token to uuid
    std::map<std::string, std::vector<Reply>> scripts_;
    std::set<std::string> held_;
    std::map<std::string, std::size_t> waiting_;
    std::vector<std::string> sequence_;
    std::function<bool(std::string_view)> join_check_;
    std::string claim_ = R"({"state":"open","items":[],"open":true,"one_click":true})";
    std::vector<std::string> founder_items_;
    std::uint64_t expires_in_ = 3600;
    int next_id_ = 0;
    // Last: it stops (and waits for its handlers) before anything they use goes.
    FakeHttp http_;
};

}  // namespace support
