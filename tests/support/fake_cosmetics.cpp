/*
 * Answers the cosmetics routes from memory, so a client can be tested against wardrobes, sign-in
 * and claims. Each request handled by a registered route enters answer, which logs it, waits while
 * its route is held, takes the next scripted reply if there is one, and otherwise lets serve act
 * on the stored players and items. One mutex guards that state, since handlers run on the server's
 * threads while the test adds, scripts and reads. The private helpers expect the mutex to be held
 * already and do not lock it.
 */
#include "support/fake_cosmetics.hpp"

#include <algorithm>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/base64.hpp"
#include "support/png.hpp"

namespace support {
namespace {

Reply json_reply(int status, std::string body) {
    return Reply{.status = status, .headers = {{"Content-Type", "application/json"}}, .body = std::move(body)};
}

// The code goes into the JSON unescaped, so it must hold no quotes or backslashes.
Reply refusal(int status, std::string_view code) {
    return json_reply(status, "{\"error\":\"" + std::string(code) + "\"}");
}

std::string text_of(const json::Value& value) {
    json::Writer writer;
    writer.value(value);
    return writer.take();
}

json::Value strings(const std::vector<std::string>& list) {
    json::Value value;
    auto& array = value.emplace_array();
    for (const auto& s : list) array.push_back(json::Value(s));
    return value;
}

// A missing member and one that is not a string both give none, so an item of null reads the same
// as no item.
std::optional<std::string> member(const json::Value& body, std::string_view name) {
    const auto* found = body.find(name);
    if (!found || !found->as_string()) return std::nullopt;
    return std::string(std::string_view(*found->as_string()));
}

}  // namespace

FakeCosmetics::FakeCosmetics(const TestCertificate& certificate) : http_(certificate) {
    const std::pair<const char*, const char*> routes[] = {
        {"POST", "/v1/auth/start"}, {"POST", "/v1/auth/finish"}, {"GET", "/v1/me"},
        {"PUT", "/v1/visible"},     {"PUT", "/v1/equipped"},     {"GET", "/v1/shop"},
        {"POST", "/v1/claim"},      {"POST", "/v1/web/checkout"}, {"GET", "/v1/catalogue"},
    };
    for (const auto& [method, path] : routes) {
        std::string route = std::string(method) + " " + path;
        // The route is captured by value because the handler outlives the loop. It is also the key
        // for scripts and holds.
        http_.route(method, path, [this, route](const LoggedRequest& request) { return answer(route, request); });
    }
    for (const char* prefix : {"/v1/players/", "/v1/items/"})
        http_.route_prefix("GET", prefix, [this, prefix](const LoggedRequest& request) {
            // The key is the prefix without the name or id, so a script or hold on "GET
            // /v1/players/" applies to every player looked up.
            return answer(std::string("GET ") + prefix, request);
        });
}

// http_ is destroyed after this body and waits for its handlers, so a handler still asleep on a
// hold would block it. With held_ empty the wait condition is true for all of them.
FakeCosmetics::~FakeCosmetics() {
    {
        std::lock_guard lock(mutex_);
        held_.clear();
    }
    released_.notify_all();
}

std::string minimal_item_file(const std::string& id, const std::string& slot) {
    return R"({"format": 1, "id": ")" + id + R"(", "slot": ")" + slot + R"(", "texture": {"png": ")" +
           platform::encode_base64(png_bytes(1, 1)) + R"("}, "parts": []})";
}

void FakeCosmetics::add_item(FakeItem item) {
    // The hash is kept as the caller gave it, not computed from the file, so a test can list an
    // item whose hash does not fit its bytes.
    if (item.file.empty()) item.file = minimal_item_file(item.id, item.slot);
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
}

void FakeCosmetics::add_player(std::string uuid, FakeWardrobe wardrobe) {
    std::lock_guard lock(mutex_);
    players_[std::move(uuid)] = std::move(wardrobe);
}

// Returns a copy, so the caller can compare it while requests go on. An unknown uuid gives a
// default wardrobe, not an error.
FakeWardrobe FakeCosmetics::wardrobe(const std::string& uuid) const {
    std::lock_guard lock(mutex_);
    auto found = players_.find(uuid);
    return found == players_.end() ? FakeWardrobe{} : found->second;
}

void FakeCosmetics::set_claim(std::string claim_json, std::vector<std::string> founder_items) {
    std::lock_guard lock(mutex_);
    claim_ = std::move(claim_json);
    founder_items_ = std::move(founder_items);
}

void FakeCosmetics::set_join_check(std::function<bool(std::string_view)> check) {
    std::lock_guard lock(mutex_);
    join_check_ = std::move(check);
}

void FakeCosmetics::script(std::string route, std::vector<Reply> replies) {
    std::lock_guard lock(mutex_);
    auto& queue = scripts_[std::move(route)];
    // A second call for the same route adds its replies behind those still waiting.
    queue.insert(queue.end(), replies.begin(), replies.end());
}

void FakeCosmetics::hold(std::string route) {
    std::lock_guard lock(mutex_);
    // Holds are a set, not a count: holding a route twice still takes one release.
    held_.insert(std::move(route));
}

void FakeCosmetics::release(std::string route) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(route);
    }
    // All routes share one condition variable, so everyone is woken, and those whose route is
    // still held go back to sleep.
    released_.notify_all();
}

std::size_t FakeCosmetics::waiting(const std::string& route) const {
    std::lock_guard lock(mutex_);
    auto found = waiting_.find(route);
    return found == waiting_.end() ? 0 : found->second;
}

std::vector<std::string> FakeCosmetics::sequence() const {
    std::lock_guard lock(mutex_);
    return sequence_;
}

// This reads the HTTP server's own log, not sequence_, so it gives whole requests. The path is
// compared without its query.
std::vector<LoggedRequest> FakeCosmetics::requests(std::string_view path) const {
    std::vector<LoggedRequest> out;
    for (auto& request : http_.requests())
        if (request.path == path) out.push_back(std::move(request));
    return out;
}

Reply FakeCosmetics::answer(const std::string& route, const LoggedRequest& request) {
    // The lock stays held through serve, so each change to a wardrobe is whole before another
    // request sees it. The mutex is not recursive, so nothing called from here may use a public
    // method that locks.
    std::unique_lock lock(mutex_);
    // Logged before the hold, so a test can see a request that has arrived but has no answer yet.
    sequence_.push_back(request.method + " " + request.path);
    if (held_.contains(route)) {
        ++waiting_[route];
        // Waiting gives up the mutex, which lets other routes answer and lets release get in.
        released_.wait(lock, [&] { return !held_.contains(route); });
        --waiting_[route];
    }
    // Looked up after the hold, so replies scripted while a request waits still reach it. With
    // scripted statuses 503 and 0, the first request gets the 503, the second uses up the 0 and is
    // served, and later ones are served too.
    if (auto scripted = scripts_.find(route); scripted != scripts_.end() && !scripted->second.empty()) {
        Reply reply = scripted->second.front();
        scripted->second.erase(scripted->second.begin());
        if (reply.status != 0) return reply;
    }
    return serve(route, request);
}

std::optional<std::string> FakeCosmetics::player_of(const LoggedRequest& request) const {
    auto header = request.header("Authorization");
    if (!header || !header->starts_with("Bearer ")) return std::nullopt;
    // The token is what follows the 7 characters of "Bearer ". Sessions are not dropped when their
    // stated lifetime passes; expires_in is only reported.
    auto found = sessions_.find(header->substr(7));
    if (found == sessions_.end()) return std::nullopt;
    return found->second;
}

std::string FakeCosmetics::claim_json(std::optional<bool> claimed) const {
    auto claim = json::parse(claim_);
    // Text that does not parse is sent as it stands, so a test can serve a broken claim.
    if (!claim) return claim_;
    claim->set("claimed", claimed ? json::Value(*claimed) : json::Value());
    return text_of(*claim);
}

std::string FakeCosmetics::me_json(const std::string& uuid) const {
    // at throws for an unknown uuid. Those that serve passes come from sessions_, which finish
    // fills from players_, and no player is removed.
    const auto& player = players_.at(uuid);
    json::Value me;
    me.emplace_object();
    me.set("uuid", uuid);
    me.set("name", player.name);
    me.set("owned", strings(player.owned));
    json::Value equipped;
    equipped.emplace_object();
    for (const auto& [slot, item] : player.equipped) equipped.set(slot, item);
    me.set("equipped", std::move(equipped));
    me.set("visible", player.visible);
    auto claim = json::parse(claim_json(player.claimed));
    me.set("claim", claim ? std::move(*claim) : json::Value());
    return text_of(me);
}

void FakeCosmetics::set_catalogue(std::string json) {
    std::lock_guard lock(mutex_);
    catalogue_ = std::move(json);
}

std::string FakeCosmetics::catalogue_json() const {
    // A catalogue set by the test replaces the generated one whole, its claim included.
    if (!catalogue_.empty()) return catalogue_;
    std::string items;
    for (const auto& item : items_) {
        // The comma goes before every item but the first. Ids, hashes, slots and names are joined
        // in unescaped, so they must be plain text.
        if (!items.empty()) items += ",";
        items += R"({"id":")" + item.id + R"(","hash":")" + item.hash + R"(","slot":")" + item.slot +
                 R"(","names":{"en_us":")" + item.name + "\"}";
        if (item.themed)
            items += R"(,"theme":{"sky":["#000000","#111111","#222222","#333333","#444444","#555555"],"accent_hue":200})";
        items += "}";
    }
    return R"({"items":[)" + items + R"(],"claim":)" + claim_json(std::nullopt) + "}";
}

Reply FakeCosmetics::serve(const std::string& route, const LoggedRequest& request) {
    // Requests without a readable body get an empty value instead, so the routes below can look up
    // members without checking the parse each time.
    auto body = json::parse(request.body);
    const json::Value none;
    const json::Value& sent = body ? *body : none;

    // One counter numbers server ids and tokens: a first start gives srv1, and the finish after it
    // a token beginning tok2.
    if (route == "POST /v1/auth/start") return json_reply(200, R"({"server_id":"srv)" + std::to_string(++next_id_) + "\"}");
    if (route == "POST /v1/auth/finish") {
        auto server_id = member(sent, "server_id");
        auto name = member(sent, "name");
        if (!server_id || !name) return refusal(400, "bad_request");
        // The test's check runs with the mutex held, so it must not call back into a method of
        // this object that locks.
        if (join_check_ && !join_check_(*server_id)) return refusal(401, "not_joined");
        auto player = std::ranges::find_if(players_, [&](const auto& entry) { return entry.second.name == *name; });
        if (player == players_.end()) return refusal(401, "not_joined");
        std::string token = "tok" + std::to_string(++next_id_) + std::string(canary);
        // An earlier token of the same player stays valid, so several sessions can be open at
        // once.
        sessions_[token] = player->first;
        return json_reply(200, R"({"session":")" + token + R"(","uuid":")" + player->first + R"(","name":")" +
                                   player->second.name + R"(","expires_in":)" + std::to_string(expires_in_) + "}");
    }
    if (route == "GET /v1/shop") return json_reply(200, claim_json(std::nullopt));
    if (route == "GET /v1/catalogue") return json_reply(200, catalogue_json());
    if (route == "GET /v1/items/") {
        const auto id = request.path.substr(std::string_view("/v1/items/").size());
        // The id and the hash must both match, so an outdated hash gets the same 404 as an unknown
        // item.
        for (const auto& item : items_)
            if (item.id == id && request.query == "hash=" + item.hash) return Reply{.body = item.file};
        return refusal(404, "item");
    }
    if (route == "GET /v1/players/") {
        const auto name = request.path.substr(std::string_view("/v1/players/").size());
        for (const auto& [uuid, player] : players_)
            if (player.name == name)
                return json_reply(200, R"({"uuid":")" + uuid + R"(","name":")" + name + R"(","owned":)" +
                                           text_of(strings(player.owned)) + "}");
        return refusal(404, "player");
    }
    if (route == "POST /v1/web/checkout") return json_reply(200, R"({"transaction_id":"txn_1","uuid":"u"})");

    // The routes above answer without a session; from here on the request must carry a known
    // token.
    auto uuid = player_of(request);
    if (!uuid) return refusal(401, "session");
    auto& player = players_.at(*uuid);
    if (route == "PUT /v1/visible") {
        const auto* visible = sent.find("visible");
        // This asks whether a boolean was sent, not whether it is true, so false gets through and
        // hides the cosmetics.
        if (!visible || !visible->as_bool()) return refusal(400, "bad_request");
        player.visible = *visible->as_bool();
    } else if (route == "PUT /v1/equipped") {
        auto slot = member(sent, "slot");
        if (!slot) return refusal(400, "bad_request");
        if (auto item = member(sent, "item")) {
            if (std::ranges::find(player.owned, *item) == player.owned.end()) return refusal(403, "not_owned");
            auto listed = std::ranges::find_if(items_, [&](const FakeItem& i) { return i.id == *item; });
            // An owned item that is not in the list has no known slot and is accepted for the one
            // sent.
            if (listed != items_.end() && listed->slot != *slot) return refusal(400, "wrong_slot");
            player.equipped[*slot] = *item;
        } else {
            // No item means the slot is emptied; clearing an empty slot succeeds as well.
            player.equipped.erase(*slot);
        }
    } else if (route == "POST /v1/claim") {
        // An unset claimed does not equal true, so such a player may still claim.
        if (player.claimed == true) return Reply{.status = 409};
        // Items already owned are skipped: owning a when the set is a and b ends with a and b, not
        // a twice.
        for (const auto& item : founder_items_)
            if (std::ranges::find(player.owned, item) == player.owned.end()) player.owned.push_back(item);
        player.claimed = true;
    }
    // GET /v1/me matches none of the branches above and comes straight here; the changes answer
    // with the same record, already updated.
    return json_reply(200, me_json(*uuid));
}

}  // namespace support
