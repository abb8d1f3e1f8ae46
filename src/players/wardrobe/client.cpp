// The cosmetics service's request core, its calls and the texts of its errors.
#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/environment.hpp"
#include "wardrobe/service.hpp"

namespace wardrobe {
namespace {

using namespace std::chrono_literals;

// Set as the total timeout of every request made through `agent_for`.
constexpr auto request_time_limit = 15s;

// Refusal codes the service gives for the shop's own reasons.
constexpr std::array<std::string_view, 15> shop_codes = {
    "name",     "owned",        "items",        "player",       "paddle",         "amount",
    "claimed",  "overlap",      "currency",     "sales_off",    "claim_closed",   "not_for_sale",
    "use_checkout", "claim_not_open", "not_offered_here"};

// An exact, case-sensitive match. A code missing from the table is reported by its HTTP status
// instead, so a new shop refusal needs an entry here as well as a text in
// `wardrobe_error_message`.
bool is_shop_code(std::string_view code) {
    for (auto known : shop_codes)
        if (known == code) return true;
    return false;
}

bool is_loopback_host(std::string_view host) {
    // Cuts a port off, "localhost:8080" becoming "localhost". A bracketed IPv6 host is left whole,
    // because its last colon may lie inside the address.
    if (auto colon = host.rfind(':'); colon != std::string_view::npos && !host.starts_with('['))
        host = host.substr(0, colon);
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// A plain-http address would carry the token in clear: only a service on this
// computer may be reached that way.
bool address_is_safe(std::string_view url) {
    auto scheme = http_agent::url_scheme(url);
    if (!scheme || *scheme != "http") return true;
    if (is_loopback_host(http_agent::url_host(url))) return true;
    const auto host = http_agent::url_host(url);
    // The host is a view without a terminating zero, so its length is passed to `%.*s`.
    std::fprintf(stderr, "Torvane: the cosmetics service at %.*s is not reached over HTTPS; nothing is sent to it\n",
                 static_cast<int>(host.size()), host.data());
    return false;
}

// Builds a new agent for each request; the URL is passed along to the builder that sets up the
// proxy.
http_agent::Agent agent_for(const Service& service, std::string_view url) {
    http_agent::AgentConfig config;
    config.user_agent = http_agent::backend_user_agent();
    config.total_timeout = request_time_limit;
    return http_agent::Agent(http_agent::agent_builder_with_proxy(service.http, std::move(config), url));
}

// Reads the "error" text of a refusal's JSON body. A body that is not JSON, or has no such text,
// gives the empty code, which matches nothing in `sort_refusal` and leaves the status to decide.
std::string refusal_code(std::string_view body) {
    auto value = json::parse(body);
    if (!value) return {};
    const auto* error = value->find("error");
    if (!error || !error->as_string()) return {};
    return std::string(std::string_view(*error->as_string()));
}

// The first match wins. A 401 means signed out whatever the code; 404 with "item" is an item the
// player does not have; 409 with "claimed" becomes a shop error, while 409 with an unknown code
// stays `service(409)`.
WardrobeError sort_refusal(int status, std::string_view code) {
    if (status == 401) return WardrobeError::signed_out();
    if ((status == 400 && code == "wrong_slot") || (status == 403 && code == "not_owned") ||
        (status == 404 && code == "item"))
        return WardrobeError::not_yours();
    if (is_shop_code(code)) return WardrobeError::shop(std::string(code));
    // The cap keeps the narrowing cast from wrapping a larger status into a misleading small one.
    return WardrobeError::service(static_cast<std::uint16_t>(std::min(status, 65535)));
}

// Passes a failed request's error through untouched. A reply that parsed as JSON but does not fit
// the record becomes `service(200)`: the service answered, yet its answer was unusable.
template <class R>
Outcome<R> read_reply(Outcome<json::Value> reply) {
    if (!reply) return base::unexpected(reply.error());
    auto record = json::from_value<R>(std::move(*reply));
    if (!record) return base::unexpected(WardrobeError::service(200));
    return std::move(*record);
}

json::Value object_of(std::initializer_list<std::pair<std::string_view, json::Value>> members) {
    json::Value value;
    // Made an object before any member is set, so an empty list still sends `{}`, as
    // `claim_founder_set` does.
    value.emplace_object();
    for (const auto& [key, member] : members) value.set(key, member);
    return value;
}

}  // namespace

// An untranslated short form that keeps the code or status, such as "Shop owned" or "Service 503",
// where the player's message drops it.
std::string error_details(const WardrobeError& error) {
    switch (error.kind) {
        case WardrobeError::Kind::Offline: return "Offline";
        case WardrobeError::Kind::Account: return "Account " + error.text;
        case WardrobeError::Kind::SignedOut: return "SignedOut";
        case WardrobeError::Kind::NotYours: return "NotYours";
        case WardrobeError::Kind::Shop: return "Shop " + error.text;
        case WardrobeError::Kind::Service: return fmt::format("Service {}", error.status);
    }
    return {};
}

// The kind is written as its number, so renumbering the enumerators would change the meaning of
// values written earlier. `error_from_value` reads this form back.
json::Value error_value(const WardrobeError& error) {
    json::Object value;
    value.emplace_back("kind", static_cast<std::uint64_t>(error.kind));
    value.emplace_back("text", error.text);
    value.emplace_back("status", static_cast<std::uint64_t>(error.status));
    return json::Value(std::move(value));
}

std::optional<WardrobeError> error_from_value(const json::Value& value) {
    const auto* kind = value.find("kind");
    const auto* text = value.find("text");
    const auto* status = value.find("status");
    // The upper bound holds only while `Service` is the highest enumerator. A missing or larger
    // kind gives no error value, whereas a missing text or status merely keeps its default.
    if (!kind || !kind->as_u64() || *kind->as_u64() > static_cast<std::uint64_t>(WardrobeError::Kind::Service))
        return std::nullopt;
    WardrobeError error;
    error.kind = static_cast<WardrobeError::Kind>(*kind->as_u64());
    if (text && text->as_string()) error.text = std::string(text->as_string()->view());
    if (status && status->as_u64() && *status->as_u64() <= 0xffff) error.status = static_cast<std::uint16_t>(*status->as_u64());
    return error;
}

// Most cases only choose an English text, which is translated once at the end. An account error's
// text is returned as it stands, and "use_checkout" returns early because its text needs the host
// filled in.
std::string wardrobe_error_message(const WardrobeError& error) {
    using Kind = WardrobeError::Kind;
    std::string_view english;
    switch (error.kind) {
        case Kind::Offline: english = "Could not reach Torvane's cosmetics service. Check your internet connection."; break;
        case Kind::Account: return error.text;
        case Kind::SignedOut: english = "Your Wardrobe session ended. Open the Wardrobe again."; break;
        case Kind::NotYours: english = "That item isn't in your Wardrobe."; break;
        case Kind::Service: english = "Torvane's cosmetics service had a problem. Try again later."; break;
        case Kind::Shop: {
            // Codes without a branch of their own, such as "items" or "currency", fall to the last
            // `else` and read as a checkout that could not start.
            const auto& code = error.text;
            if (code == "name" || code == "player") english = "No Minecraft: Java Edition account has that name.";
            else if (code == "owned" || code == "claimed")
                english = "That account already owns everything in the basket.";
            else if (code == "sales_off" || code == "claim_closed" || code == "not_for_sale" ||
                     code == "claim_not_open")
                english = "The shop isn't selling right now. Nothing was charged.";
            else if (code == "use_checkout")
                return i18n::translate_with(
                    "Where you are, the founder set is claimed through a free checkout on {host}. Claim it from "
                    "the Shop: it opens the checkout for you.",
                    {{"host", game_site_host()}});
            else if (code == "not_offered_here") english = "The founder set can't be claimed from your country.";
            else english = "Paddle couldn't start the checkout. Nothing was charged.";
            break;
        }
    }
    return std::string(i18n::translate(english));
}

std::string cosmetics_base_address() {
    auto base = platform::env::text_if_set("TORVANE_COSMETICS_API").value_or(std::string(endpoints::cosmetics_api));
    while (base.ends_with('/')) base.pop_back();
    return base;
}

// Removes only the scheme; a port or path stays. The result points into `base` and must not
// outlive it.
std::string_view cosmetics_host(std::string_view base) {
    auto scheme_end = base.find("://");
    return scheme_end == std::string_view::npos ? base : base.substr(scheme_end + 3);
}

std::string_view game_site_host() { return http_agent::url_host(endpoints::torvane_site); }

// Accepts "txn_" followed by 1 to 64 ASCII letters or digits: "txn_01ab" gives a link, "txn_" and
// "txn_a-b" give none. That alphabet is why the id can go into the query without escaping.
std::optional<std::string> pay_page_link(std::string_view transaction_id) {
    constexpr std::string_view prefix = "txn_";
    if (!transaction_id.starts_with(prefix)) return std::nullopt;
    const auto rest = transaction_id.substr(prefix.size());
    if (rest.empty() || rest.size() > 64) return std::nullopt;
    const auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    if (!std::ranges::all_of(rest, alnum)) return std::nullopt;
    return std::string(endpoints::torvane_site) + "/shop/pay?_ptxn=" + std::string(transaction_id);
}

bool session_is_for(const WardrobeSession& session, std::string_view uuid) {
    return session.uuid == uuid && session_is_live(session);
}

bool session_is_live(const WardrobeSession& session) {
    // The comparison is strict: at the very moment of `expires_at` the session already counts as
    // ended.
    return std::chrono::steady_clock::now() < session.expires_at;
}

// Ends the session a minute before the service would: a lifetime of 3600 seconds counts as 3540.
// Below 60 it becomes 0 instead of wrapping round, and the session is over from the start.
WardrobeSession session_from_finish(const Finish& finish, std::chrono::steady_clock::time_point now) {
    using Clock = std::chrono::steady_clock;
    const std::uint64_t seconds = finish.expires_in < 60 ? 0 : finish.expires_in - 60;
    // The seconds left before the clock's largest value. A lifetime reaching that far is pinned to
    // the maximum, since adding it to `now` would overflow.
    const auto room = std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max() - now).count();
    const auto expires_at = seconds >= static_cast<std::uint64_t>(room)
                                ? Clock::time_point::max()
                                : now + std::chrono::seconds(static_cast<std::int64_t>(seconds));
    return {finish.session, finish.uuid, finish.name, expires_at};
}

// Sends one request and returns the raw body. The address and session are checked before anything
// is sent; a null session means no token, a null body means no content. Callers receive failures
// already sorted into `WardrobeError` kinds.
Outcome<std::string> cosmetics_reply_text(const Service& service, std::string_view method, std::string_view path,
                                          const WardrobeSession* session, const json::Value* body) {
    const std::string url = service.base + std::string(path);
    if (service.base.empty() || !address_is_safe(url)) return base::unexpected(WardrobeError::offline());
    // An ended session is reported as signed out here, without a request.
    if (session && !session_is_live(*session)) return base::unexpected(WardrobeError::signed_out());

    http_agent::Request request;
    request.method = std::string(method);
    request.url = url;
    request.headers.emplace_back("Accept", "application/json");
    if (session) request.bearer_token = session->session;
    if (body) {
        json::Writer writer;
        writer.value(*body);
        request.body = writer.take();
        request.headers.emplace_back("Content-Type", "application/json");
    }
    auto response = agent_for(service, url).send(request);
    if (!response) return base::unexpected(WardrobeError::offline());
    // The body is read before the status is judged, because a refusal carries its code there. If
    // reading fails on a refusal, the status alone still sorts it; below 400, a failed read is
    // `service(200)`.
    auto text = response->read_all(http_agent::body_limit::api);
    const int status = response->status();
    if (status >= 400) return base::unexpected(sort_refusal(status, text ? refusal_code(*text) : std::string()));
    if (!text) return base::unexpected(WardrobeError::service(200));
    return std::move(*text);
}

// Adds parsing to `cosmetics_reply_text`. An empty or malformed body of an accepted request ends
// as `service(200)`.
Outcome<json::Value> cosmetics_request(const Service& service, std::string_view method, std::string_view path,
                                       const WardrobeSession* session, const json::Value* body) {
    auto text = cosmetics_reply_text(service, method, path, session, body);
    if (!text) return base::unexpected(text.error());
    auto value = json::parse(*text);
    if (!value) return base::unexpected(WardrobeError::service(200));
    return std::move(*value);
}

Outcome<Me> fetch_me(const Service& service, const WardrobeSession& session) {
    return read_reply<Me>(cosmetics_request(service, "GET", "/v1/me", &session, nullptr));
}

Outcome<Me> set_visible(const Service& service, const WardrobeSession& session, bool visible) {
    const auto body = object_of({{"visible", visible}});
    return read_reply<Me>(cosmetics_request(service, "PUT", "/v1/visible", &session, &body));
}

Outcome<Me> set_equipped(const Service& service, const WardrobeSession& session, std::string_view slot,
                         const std::optional<std::string>& item) {
    // The "item" key is sent even when no item is given, with a default `json::Value` in its
    // place.
    const auto body = object_of({{"slot", slot}, {"item", item ? json::Value(*item) : json::Value()}});
    return read_reply<Me>(cosmetics_request(service, "PUT", "/v1/equipped", &session, &body));
}

Outcome<Claim> fetch_claim(const Service& service) {
    return read_reply<Claim>(cosmetics_request(service, "GET", "/v1/shop", nullptr, nullptr));
}

Outcome<Me> claim_founder_set(const Service& service, const WardrobeSession& session) {
    const auto body = object_of({});
    auto claimed = read_reply<Me>(cosmetics_request(service, "POST", "/v1/claim", &session, &body));
    // A founder set claimed before is treated as success: the account is fetched and returned in
    // place of the error. Both forms are tested because `sort_refusal` yields `shop("claimed")`
    // for that code but `service(409)` when the code is unknown.
    if (!claimed && (claimed.error() == WardrobeError::service(409) || claimed.error() == WardrobeError::shop("claimed")))
        return fetch_me(service, session);
    return claimed;
}

Outcome<Player> find_player(const Service& service, std::string_view name) {
    // Only ASCII letters, digits and underscores, at most 16, reach the URL path, so the name
    // needs no escaping. Anything else gets the same "name" error as a shop refusal, without a
    // request.
    const bool fits = !name.empty() && name.size() <= 16 && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!fits) return base::unexpected(WardrobeError::shop("name"));
    return read_reply<Player>(cosmetics_request(service, "GET", "/v1/players/" + std::string(name), nullptr, nullptr));
}

Outcome<Checkout> start_checkout(const Service& service, const Order& order) {
    const auto body = json::to_value(order);
    return read_reply<Checkout>(cosmetics_request(service, "POST", "/v1/web/checkout", nullptr, &body));
}

Outcome<Catalogue> fetch_catalogue(const Service& service) {
    return read_reply<Catalogue>(cosmetics_request(service, "GET", "/v1/catalogue", nullptr, nullptr));
}

// Sends the queue oldest first, one request at a time, and succeeds once it is empty. After a
// failure the unsent changes remain in `saved`, so a later call resumes with the one that failed.
Outcome<void> push_pending_changes(const Service& service, const WardrobeSession& session, Saved& saved) {
    while (!saved.pending.empty()) {
        // This refers into the vector, so it must not be used after the erase at the end of the
        // loop.
        const Change& change = saved.pending.front();
        Outcome<Me> answer = std::visit(
            [&](const auto& what) -> Outcome<Me> {
                if constexpr (std::is_same_v<std::decay_t<decltype(what)>, Change::Visible>)
                    return set_visible(service, session, what.visible);
                else return set_equipped(service, session, what.slot, what.item);
            },
            change.what);
        if (answer) saved.me = std::move(*answer);
        else {
            const auto& error = answer.error();
            // Being offline, an ended session and statuses from 500 up may pass, so the change
            // stays queued and sending stops. Any other refusal, such as an item not owned, would
            // fail again and block those behind it, so that change is dropped.
            if (error.kind == WardrobeError::Kind::Offline || error.kind == WardrobeError::Kind::SignedOut ||
                (error.kind == WardrobeError::Kind::Service && error.status >= 500))
                return base::unexpected(error);
        }
        saved.pending.erase(saved.pending.begin());
    }
    return {};
}

// Applies a change to the local record without contacting the service. Equipping overwrites
// whatever the slot held; no item empties the slot.
void apply_change(Me& me, const Change& change) {
    if (const auto* visible = std::get_if<Change::Visible>(&change.what)) {
        me.visible = visible->visible;
        return;
    }
    const auto& equip = std::get<Change::Equip>(change.what);
    if (equip.item) me.equipped[equip.slot] = *equip.item;
    else me.equipped.erase(equip.slot);
}

// Shows the change locally at once and leaves the sending to `push_pending_changes`. Without a
// saved record the change is still queued.
void queue_change(Saved& saved, const Change& change) {
    if (saved.me) apply_change(*saved.me, change);
    // Runs before the push, so it looks only at older changes and cannot touch the new one.
    supersede_pending_change(saved.pending, change);
    saved.pending.push_back(change);
}

}  // namespace wardrobe
