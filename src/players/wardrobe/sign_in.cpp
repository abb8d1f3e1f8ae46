// Signing in to the cosmetics service: the service hands out a server id,
// the player joins Mojang's session server with it, and the service, having
// seen the join, hands back a bearer token.
#include <cstdint>

#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "wardrobe/service.hpp"

namespace wardrobe {
namespace {

constexpr std::string_view not_confirmed_text = "Mojang could not confirm your account. Sign in again and retry.";

// Read from the text itself, so a member given twice is refused; only an
// object, never a record's array form.
template <class R>
Outcome<R> read_record(Outcome<std::string> reply) {
    if (!reply) return base::unexpected(reply.error());
    const auto opens = reply->find_first_not_of(" \t\n\r");
    if (opens == std::string::npos || (*reply)[opens] != '{') return base::unexpected(WardrobeError::service(200));
    auto record = json::decode_bytes<R>(*reply);
    if (!record) return base::unexpected(WardrobeError::service(200));
    return std::move(*record);
}

// The session to keep (ended a minute early) and the one this opening sends
// with, good for the whole lifetime the service gave: a lifetime under a
// minute would otherwise end the session before its first use.
struct Signed {
    SessionHandle kept;
    SessionHandle now;
};

Outcome<Signed> sign_in(const Service& service, const PlayerAccount& player, const JoinSessionServer& join) {
    json::Value empty;
    empty.emplace_object();
    auto start = read_record<Start>(cosmetics_reply_text(service, "POST", "/v1/auth/start", nullptr, &empty));
    if (!start) return base::unexpected(start.error());

    if (auto joined = join(start->server_id); !joined)
        return base::unexpected(WardrobeError::account(joined.error().message()));

    json::Value body;
    body.emplace_object();
    body.set("server_id", start->server_id);
    body.set("name", player.name);
    auto finish = read_record<Finish>(cosmetics_reply_text(service, "POST", "/v1/auth/finish", nullptr, &body));
    if (!finish) {
        if (finish.error().kind == WardrobeError::Kind::SignedOut)
            return base::unexpected(WardrobeError::account(std::string(i18n::translate(not_confirmed_text))));
        return base::unexpected(finish.error());
    }
    const auto read_at = std::chrono::steady_clock::now();
    auto kept = session_from_finish(*finish, read_at);
    Finish whole = *finish;
    whole.expires_in = finish->expires_in > UINT64_MAX - 60 ? UINT64_MAX : finish->expires_in + 60;
    auto now = session_from_finish(whole, read_at);
    return Signed{std::make_shared<const WardrobeSession>(std::move(kept)),
                  std::make_shared<const WardrobeSession>(std::move(now))};
}

}  // namespace

Outcome<void> open_wardrobe_session(const Service& service, const PlayerAccount& player, SessionHandle& slot,
                                    Saved& saved, const JoinSessionServer& join) {
    for (bool retried = false;; retried = true) {
        SessionHandle session = slot;
        if (!slot || !session_is_for(*slot, player.uuid)) {
            auto fresh = sign_in(service, player, join);
            if (!fresh) return base::unexpected(fresh.error());
            slot = std::move(fresh->kept);
            session = std::move(fresh->now);
        }
        auto pushed = push_pending_changes(service, *session, saved);
        Outcome<Me> me = pushed ? fetch_me(service, *session) : Outcome<Me>(base::unexpected(pushed.error()));
        if (me) {
            saved.me = std::move(*me);
            return {};
        }
        if (me.error().kind != WardrobeError::Kind::SignedOut) return base::unexpected(me.error());
        // A refused session is not kept, whether or not one more sign-in follows.
        slot.reset();
        if (retried) return base::unexpected(me.error());
    }
}

Outcome<void> refresh_wardrobe(const Service& service, const PlayerAccount& player, Refreshed& state,
                               const std::filesystem::path& items_folder, const JoinSessionServer& join) {
    auto catalogue = fetch_catalogue(service);
    if (!catalogue) {
        if (state.saved.catalogue) state.models = load_item_models(service, *state.saved.catalogue, items_folder);
        return base::unexpected(catalogue.error());
    }
    state.models = load_item_models(service, *catalogue, items_folder);
    state.saved.catalogue = std::move(*catalogue);
    auto opened = open_wardrobe_session(service, player, state.session, state.saved, join);
    // What is still queued shows in the fresh wardrobe at once.
    if (state.saved.me)
        for (const auto& change : state.saved.pending) apply_change(*state.saved.me, change);
    return opened;
}

}  // namespace wardrobe
