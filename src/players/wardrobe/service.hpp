// The client of Torvane's cosmetics service: where it lives, how each request
// is sent and its refusal sorted, the calls the wardrobe and the shop make,
// the item file cache, the push of queued outfit changes, the sign-in through
// Mojang's session server, and the saved wardrobe state on disk.
//
// Every call blocks; callers run them on background jobs.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/expected.hpp"
#include "json/value.hpp"
#include "torvane-cosmetics/game_files.hpp"
#include "torvane-cosmetics/item.hpp"
#include "wardrobe/wardrobe.hpp"

namespace http_agent {
class Session;
}

namespace wardrobe {

// ---------------------------------------------------------------- errors

struct WardrobeError {
    enum class Kind : std::uint8_t { Offline, Account, SignedOut, NotYours, Shop, Service };
    Kind kind = Kind::Offline;
    std::string text;          // Account: the ready text; Shop: the service's code
    std::uint16_t status = 0;  // Service

    static WardrobeError offline() { return {Kind::Offline, {}, 0}; }
    static WardrobeError account(std::string text) { return {Kind::Account, std::move(text), 0}; }
    static WardrobeError signed_out() { return {Kind::SignedOut, {}, 0}; }
    static WardrobeError not_yours() { return {Kind::NotYours, {}, 0}; }
    static WardrobeError shop(std::string code) { return {Kind::Shop, std::move(code), 0}; }
    static WardrobeError service(std::uint16_t status) { return {Kind::Service, {}, status}; }
    bool operator==(const WardrobeError&) const = default;
};

template <class T>
using Outcome = base::expected<T, WardrobeError>;

// The variant's name with its text or status: "Service 503", "SignedOut".
std::string error_details(const WardrobeError& error);
// The one way an error becomes a text for the player, in the window's language.
std::string wardrobe_error_message(const WardrobeError& error);
// As the window's messages carry it: {"kind": 0-5, "text", "status"}; a value
// that is not one reads as none.
json::Value error_value(const WardrobeError& error);
std::optional<WardrobeError> error_from_value(const json::Value& value);

// ---------------------------------------------------------------- where the service is

// TORVANE_COSMETICS_API (when set and valid UTF-8, even empty), else the
// built-in address; trailing "/" removed.
std::string cosmetics_base_address();
// The base address without its scheme.
std::string_view cosmetics_host(std::string_view base);
// The host of the game's web site, named where the founder set is claimed by
// a free checkout.
std::string_view game_site_host();
// The payment page of a checkout's transaction on the game's web site; none
// unless the id is "txn_" and 1 to 64 ASCII letters or digits, so the link
// never needs escaping.
std::optional<std::string> pay_page_link(std::string_view transaction_id);

// What every call needs: the run's HTTP state and the base address.
struct Service {
    http_agent::Session& http;
    std::string base;
};

// ---------------------------------------------------------------- the session

// The service's bearer token: in memory only, shared read-only.
struct WardrobeSession {
    std::string session;
    std::string uuid;
    std::string name;
    std::chrono::steady_clock::time_point expires_at;
};
using SessionHandle = std::shared_ptr<const WardrobeSession>;

// A session for this uuid (exact bytes) that has not ended yet.
bool session_is_for(const WardrobeSession& session, std::string_view uuid);
bool session_is_live(const WardrobeSession& session);
// Ended a minute before the service ends it; a lifetime past what the clock
// holds never ends within the run.
WardrobeSession session_from_finish(const Finish& finish, std::chrono::steady_clock::time_point now);

// ---------------------------------------------------------------- calls

// The request core: a fresh agent, Accept: application/json, the token as a
// bearer when a session is given (none sent once it has ended), the body as
// JSON. Gives the reply's JSON value or the sorted refusal.
Outcome<json::Value> cosmetics_request(const Service& service, std::string_view method, std::string_view path,
                                       const WardrobeSession* session, const json::Value* body);
// The same reply's text, for a record read straight from it (a parsed value
// keeps one member of a name given twice).
Outcome<std::string> cosmetics_reply_text(const Service& service, std::string_view method, std::string_view path,
                                          const WardrobeSession* session, const json::Value* body);

Outcome<Me> fetch_me(const Service& service, const WardrobeSession& session);
Outcome<Me> set_visible(const Service& service, const WardrobeSession& session, bool visible);
Outcome<Me> set_equipped(const Service& service, const WardrobeSession& session, std::string_view slot,
                         const std::optional<std::string>& item);
Outcome<Claim> fetch_claim(const Service& service);
// A set already claimed answers with the player's wardrobe as it is.
Outcome<Me> claim_founder_set(const Service& service, const WardrobeSession& session);
Outcome<Player> find_player(const Service& service, std::string_view name);
Outcome<Checkout> start_checkout(const Service& service, const Order& order);
Outcome<Catalogue> fetch_catalogue(const Service& service);

// ---------------------------------------------------------------- item files

inline constexpr std::size_t item_file_limit = std::size_t{1} << 20;
using Model = std::shared_ptr<const torvane_cosmetics::Item>;
using Models = std::map<std::string, Model>;

// The item file's bytes, at most 1 MiB, neither Accept nor Authorization sent.
Outcome<std::string> download_item_file(const Service& service, std::string_view id, std::string_view hash);
// The item from `folder`/{id}-{hash}.json when it still reads, else
// downloaded, checked and written there.
Outcome<Model> load_item_file(const Service& service, const Entry& entry, const std::filesystem::path& folder);
// One model per catalogue entry without a theme; those that can't be had are left out.
Models load_item_models(const Service& service, const Catalogue& catalogue, const std::filesystem::path& folder);

// ---------------------------------------------------------------- the queue

// Sends the queued changes oldest first; each accepted answer replaces `me`.
// Stops at Offline, SignedOut or a Service status of 500 or more, leaving that
// change and the later ones queued; any other refusal drops its change.
Outcome<void> push_pending_changes(const Service& service, const WardrobeSession& session, Saved& saved);
// `me` shows the change at once; the queued changes it replaces go.
void apply_change(Me& me, const Change& change);
void queue_change(Saved& saved, const Change& change);

// ---------------------------------------------------------------- the saved state

// Only a uuid of 32 hexadecimal digits, with or without its four hyphens,
// names a file or a line of the game's files.
bool is_player_uuid(std::string_view uuid);
// {home}/wardrobe.
std::filesystem::path wardrobe_folder(const std::filesystem::path& launcher_home);
// Never fails: a missing, damaged or unusable file is the empty state.
Saved load_saved_wardrobe(const std::filesystem::path& folder, std::string_view uuid);
// Whole, through {uuid}.json.tmp and a rename, under a lock beside the file so
// that two writers of one player take turns.
base::Result<void> save_saved_wardrobe(const Saved& saved, const std::filesystem::path& folder, std::string_view uuid);

// ---------------------------------------------------------------- sign-in

// The player as the account list knows them.
struct PlayerAccount {
    std::string uuid;
    std::string name;
};

// Proves to Mojang's session server that the player holds the account, for
// the given server id; a failure is a ready text.
using JoinSessionServer = std::function<base::Result<void>(std::string_view server_id)>;

// Makes sure of a session (the held one while it is this player's and live,
// else a new sign-in), pushes the queue and fetches `Me` into `saved`. A
// session refused once is replaced by one more sign-in.
Outcome<void> open_wardrobe_session(const Service& service, const PlayerAccount& player, SessionHandle& slot,
                                    Saved& saved, const JoinSessionServer& join);

// A load's service work: the catalogue, the item models, then the session, the
// push and `Me`. Without a catalogue the models come from the kept one and
// nothing signs in.
struct Refreshed {
    Saved saved;
    Models models;
    SessionHandle session;
};
Outcome<void> refresh_wardrobe(const Service& service, const PlayerAccount& player, Refreshed& state,
                               const std::filesystem::path& items_folder, const JoinSessionServer& join);

// ---------------------------------------------------------------- offered

// A claim window worth offering: open, claimed, or with both its dates.
bool claim_announced(const Claim& claim);
// Whether the Wardrobe and the Shop are offered: the switch is on, the public
// claim window is announced, or the player's is (the loaded wardrobe's, else
// the one saved on this computer).
bool cosmetics_offered(bool enabled, const std::optional<Claim>& shop_claim, const Claim* player_claim);

// ---------------------------------------------------------------- jobs

// What a load, sync or claim job hands back. `uuid` and `generation` name the
// wardrobe it was started for; an answer for another is dropped.
struct WardrobeAnswer {
    std::string uuid;
    std::uint64_t generation = 0;
    Saved saved;
    std::optional<WardrobeError> error;
    Models models;  // a load's; empty for the others
    SessionHandle session;
    std::optional<std::string> message;  // a sync's or a claim's text for the player
};

// Where the jobs work: the service and the launcher's home (the wardrobe folder beneath it).
struct JobPlace {
    Service service;
    std::filesystem::path launcher_home;
};

WardrobeAnswer wardrobe_load_job(const JobPlace& place, const PlayerAccount& player, std::uint64_t generation,
                                 Saved saved, SessionHandle session, const JoinSessionServer& join);
WardrobeAnswer wardrobe_sync_job(const JobPlace& place, std::string uuid, std::uint64_t generation, Saved saved,
                                 SessionHandle session, std::optional<std::string> message);
WardrobeAnswer wardrobe_claim_job(const JobPlace& place, std::string uuid, std::uint64_t generation, Saved saved,
                                  SessionHandle session);

// The changes queued while a job ran (in `kept` but not among those the job
// was handed) queued again on its answer, so the answer's state loses none.
// True when there were any: the answer's state is to be saved again.
bool requeue_later_changes(Saved& answer, const std::vector<Change>& handed, const std::vector<Change>& kept);

// "{host} · {status or error} · {%Y-%m-%d %H:%M}" for the page's Copy details.
std::string failure_details(std::string_view base, const WardrobeError& error,
                            std::chrono::system_clock::time_point when);

// The public claim window (none when the service can't say) and the claim
// saved for the player (none without a uuid or a saved wardrobe).
struct ClaimRefresh {
    std::optional<Claim> shop;
    std::optional<Claim> saved;
};
ClaimRefresh claim_refresh_job(const Service& service, const std::filesystem::path& wardrobe_folder,
                               const std::optional<std::string>& uuid);

// After an answer without error: the player's line of cosmetics-owned.txt,
// of cosmetics-visible.txt unless a visibility change still waits, and the
// first switch of torvane-extras.txt when it disagrees. Failures are printed.
void write_cosmetics_files_for_game(const std::filesystem::path& game_folder, std::string_view uuid,
                                    const Saved& saved);

// The page's game switches: written whole, or (a visibility change) only the
// first one set; a failure is printed and nothing else happens.
void save_game_switches(const std::filesystem::path& game_folder, const torvane_cosmetics::CosmeticsSwitches& switches);
void set_mine_switch(const std::filesystem::path& game_folder, bool mine);

}  // namespace wardrobe
