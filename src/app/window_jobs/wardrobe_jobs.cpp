#include "window_jobs/wardrobe_jobs.hpp"

#include <cstdio>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "account/file.hpp"
#include "account/players.hpp"
#include "account_service/account_service.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "heads/heads.hpp"
#include "http_agent/http_agent.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/base64.hpp"
#include "platform/files.hpp"
#include "settings/settings.hpp"
#include "shell_messages/wardrobe_calls.hpp"
#include "shell_messages/wardrobe_requests.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;
namespace cosmetics = torvane_cosmetics;

// A record as a JSON value, for the messages and calls that carry it.
template <class T>
json::Value value_of(const T& record) {
    return json::to_value(record);
}


// The saved wardrobe a call carries; none is the empty state.
wardrobe::Saved saved_of(const std::optional<json::Value>& saved) {
    if (!saved) return {};
    auto read = json::from_value<wardrobe::Saved>(json::Value(*saved));
    if (!read) throw std::invalid_argument("the window's wardrobe state does not read: " + read.error().text());
    return std::move(*read);
}

void print_failure(std::string_view line, const base::Error& error) {
    std::fprintf(stderr, "%s\n", fmt::format(fmt::runtime(line), error.message()).c_str());
}

// The calls run on the window's thread: they keep to files and never wait on the network.
void save_outfit(const Context& context, const wardrobe::Saved& saved, std::string_view uuid) {
    const auto folder = wardrobe::wardrobe_folder(context.folders.launcher_home());
    if (auto saved_now = wardrobe::save_saved_wardrobe(saved, folder, uuid); !saved_now)
        print_failure("Torvane: the outfit is not saved: {}", saved_now.error());
}

wardrobe::JobPlace place_of(const Context& context, http_agent::Session& http) {
    return {wardrobe::Service{http, wardrobe::cosmetics_base_address()}, context.folders.launcher_home()};
}

std::unique_ptr<http_agent::Session> session_of(const Context& context) {
    return std::make_unique<http_agent::Session>(
        [folders = &context.folders] { return settings::load_settings(*folders).proxy; });
}

sm::WardrobeAnswered posted(const wardrobe::WardrobeAnswer& answer, std::string_view job, std::string_view base) {
    sm::WardrobeAnswered message;
    message.job = std::string(job);
    message.uuid = answer.uuid;
    message.generation = answer.generation;
    message.saved = value_of(answer.saved);
    if (answer.error) message.error = wardrobe::error_value(*answer.error);
    message.message = answer.message;
    message.base = std::string(base);
    if (answer.session) {
        const auto left = answer.session->expires_at - std::chrono::steady_clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        message.session_ms = ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
    }
    return message;
}

// The checked item files of a load's models, as the item cache now holds them.
void add_model_files(sm::WardrobeAnswered& message, const wardrobe::WardrobeAnswer& answer,
                     const std::filesystem::path& launcher_home) {
    if (!answer.saved.catalogue) return;
    const auto folder = wardrobe::wardrobe_folder(launcher_home) / "items";
    for (const auto& entry : answer.saved.catalogue->items) {
        if (!answer.models.contains(entry.id)) continue;
        auto bytes = platform::read_text(folder / fmt::format("{}-{}.json", entry.id, entry.hash), wardrobe::item_file_limit);
        if (bytes) message.models.push_back({entry.id, entry.hash, std::move(*bytes)});
    }
}

// The catalogue, the item models, the sign-in (Mojang's join through the
// account service), the queue and `Me`.
void wardrobe_load(const Context& context, const sm::WardrobeLoad& asked, const Post& post) {
    const wardrobe::PlayerAccount player{asked.uuid, asked.name};
    auto http = session_of(context);
    const auto place = place_of(context, *http);
    auto held = asked.session && context.wardrobe_sessions ? context.wardrobe_sessions->get(player.uuid)
                                                           : wardrobe::SessionHandle{};
    const wardrobe::JoinSessionServer join = [&](std::string_view server_id) {
        return account_service::join_session_server(account_service::Context{context.folders}, player.uuid, server_id);
    };
    auto answer = wardrobe::wardrobe_load_job(place, player, asked.generation, saved_of(asked.saved), std::move(held),
                                              join);
    if (context.wardrobe_sessions) context.wardrobe_sessions->set(player.uuid, answer.session);
    auto message = posted(answer, "load", place.service.base);
    add_model_files(message, answer, context.folders.launcher_home());
    post(message);
}

void wardrobe_sync(const Context& context, const sm::WardrobeSync& asked, const Post& post) {
    const auto& uuid = asked.uuid;
    auto http = session_of(context);
    const auto place = place_of(context, *http);
    auto held = context.wardrobe_sessions ? context.wardrobe_sessions->get(uuid) : wardrobe::SessionHandle{};
    auto answer = wardrobe::wardrobe_sync_job(place, uuid, asked.generation, saved_of(asked.saved), std::move(held),
                                              asked.message);
    if (context.wardrobe_sessions) context.wardrobe_sessions->set(uuid, answer.session);
    post(posted(answer, "sync", place.service.base));
}

void wardrobe_claim(const Context& context, const sm::WardrobeClaim& asked, const Post& post) {
    const auto& uuid = asked.uuid;
    auto http = session_of(context);
    const auto place = place_of(context, *http);
    auto held = context.wardrobe_sessions ? context.wardrobe_sessions->get(uuid) : wardrobe::SessionHandle{};
    auto answer = wardrobe::wardrobe_claim_job(place, uuid, asked.generation, saved_of(asked.saved), std::move(held));
    if (context.wardrobe_sessions) context.wardrobe_sessions->set(uuid, answer.session);
    post(posted(answer, "claim", place.service.base));
}

// A job that faulted leaves its wardrobe as it was, no longer busy. The
// three wardrobe jobs' requests share what it reads; only a sync has a message.
template <class Request>
sm::JobMessage wardrobe_failed(const json::Value& request, std::string) {
    auto asked = request_or_empty<Request>(request);
    sm::WardrobeAnswered message;
    message.uuid = std::move(asked.uuid);
    message.generation = asked.generation;
    message.saved = std::move(asked.saved);
    message.error = wardrobe::error_value(wardrobe::WardrobeError::offline());
    if constexpr (std::is_same_v<Request, sm::WardrobeSync>) message.message = std::move(asked.message);
    message.base = wardrobe::cosmetics_base_address();
    return message;
}

// The Microsoft account that plays; none for an offline name or nobody.
std::optional<account::Account> playing_account(const Context& context) {
    const auto accounts = account::load_accounts(context.folders);
    const auto plays = account::active_player(accounts);
    if (const auto* online = std::get_if<account::Online>(&plays))
        for (const auto& saved : accounts.accounts)
            if (saved.uuid == online->uuid) return saved;
    return std::nullopt;
}

// The public claim window and the one saved for the playing Microsoft account.
void claim_refresh(const Context& context, const json::Value&, const Post& post) {
    auto http = session_of(context);
    const wardrobe::Service service{*http, wardrobe::cosmetics_base_address()};
    const auto account = playing_account(context);
    auto refreshed = wardrobe::claim_refresh_job(service, wardrobe::wardrobe_folder(context.folders.launcher_home()),
                                                 account ? std::optional(account->uuid) : std::nullopt);
    sm::ClaimsRefreshed message;
    if (refreshed.shop) message.shop = value_of(*refreshed.shop);
    if (refreshed.saved) message.saved = value_of(*refreshed.saved);
    post(message);
}

sm::JobMessage claim_refresh_failed(const json::Value&, std::string) { return sm::ClaimsRefreshed{}; }

// The Shop's order, sent without a session; the answer names the
// transaction and whose it is.
void shop_checkout(const Context& context, sm::ShopCheckout asked, const Post& post) {
    wardrobe::Order order;
    order.name = std::move(asked.name);
    order.items = std::move(asked.items);
    order.currency = std::move(asked.currency);
    if (asked.amount && *asked.amount <= UINT32_MAX) order.amount = static_cast<std::uint32_t>(*asked.amount);
    order.gift = asked.gift;
    auto http = session_of(context);
    const wardrobe::Service service{*http, wardrobe::cosmetics_base_address()};
    sm::ShopAnswered message;
    message.job = "checkout";
    if (auto checkout = wardrobe::start_checkout(service, order)) {
        message.transaction_id = std::move(checkout->transaction_id);
        message.uuid = std::move(checkout->uuid);
    } else {
        message.error = wardrobe::error_value(checkout.error());
    }
    post(message);
}

// The player a gift is for.
void shop_find_player(const Context& context, const sm::ShopFindPlayer& request, const Post& post) {
    auto http = session_of(context);
    const wardrobe::Service service{*http, wardrobe::cosmetics_base_address()};
    sm::ShopAnswered message;
    message.job = "find";
    if (auto player = wardrobe::find_player(service, request.name)) {
        message.uuid = std::move(player->uuid);
        message.name = std::move(player->name);
        message.owned = std::move(player->owned);
    } else {
        message.error = wardrobe::error_value(player.error());
    }
    post(message);
}

// A Shop job that faulted: the page is no longer busy and says the service had a problem.
sm::JobMessage checkout_failed(const json::Value&, std::string) {
    return sm::ShopAnswered{.job = "checkout", .error = wardrobe::error_value(wardrobe::WardrobeError::service(200))};
}
sm::JobMessage find_failed(const json::Value&, std::string) {
    return sm::ShopAnswered{.job = "find", .error = wardrobe::error_value(wardrobe::WardrobeError::service(200))};
}

constexpr Job table[] = {
    typed_job<sm::WardrobeLoad, wardrobe_load>(wardrobe_failed<sm::WardrobeLoad>),
    typed_job<sm::WardrobeSync, wardrobe_sync>(wardrobe_failed<sm::WardrobeSync>),
    typed_job<sm::WardrobeClaim, wardrobe_claim>(wardrobe_failed<sm::WardrobeClaim>),
    {sm::CosmeticsClaimRefresh::job, claim_refresh, claim_refresh_failed},
    typed_job<sm::ShopCheckout, shop_checkout>(checkout_failed),
    typed_job<sm::ShopFindPlayer, shop_find_player>(find_failed),
};

// Who plays with a Microsoft account, with their saved wardrobe and skin;
// nobody when an offline name or nobody plays.
base::Result<sm::WardrobeOpened> wardrobe_open(const Context& context, const sm::WardrobeOpen&) {
    const auto account = playing_account(context);
    sm::WardrobeOpened answer;
    if (!account) return answer;
    answer.uuid = account->uuid;
    answer.name = account->name;
    const auto folder = wardrobe::wardrobe_folder(context.folders.launcher_home());
    answer.saved = value_of(wardrobe::load_saved_wardrobe(folder, account->uuid));
    std::optional<std::string> skin;
    bool slim = false;
    if (account->skin) {
        skin = heads::cached_skin_png(account->skin->first, context.folders.launcher_home() / "profile-heads");
        slim = account->skin->second == "slim";
    }
    // Written null when no skin is cached: the player is named all the same.
    answer.skin.emplace(skin ? std::optional(platform::encode_base64(*skin)) : std::nullopt);
    answer.slim = slim;
    return answer;
}

// The outfit saved after a change, and for a visibility change the game's
// first switch set at once.
base::Result<sm::Done> wardrobe_change(const Context& context, const sm::WardrobeChange& request) {
    save_outfit(context, saved_of(request.saved), request.uuid);
    if (request.mine) wardrobe::set_mine_switch(context.folders.game_home(), *request.mine);
    return sm::Done{};
}

// The game's cosmetics files after an answer without error.
base::Result<sm::Done> wardrobe_game_files(const Context& context, const sm::WardrobeGameFiles& request) {
    wardrobe::write_cosmetics_files_for_game(context.folders.game_home(), request.uuid, saved_of(request.saved));
    return sm::Done{};
}

// The game's cosmetics switches and whether the game's mark shows.
base::Result<sm::GameSwitches> wardrobe_switches(const Context& context, const sm::WardrobeSwitches&) {
    const auto& game = context.folders.game_home();
    const auto switches = cosmetics::read_cosmetics_switches(game);
    sm::GameSwitches answer;
    answer.mine = switches.mine;
    answer.hide_fx = switches.hide_effects;
    if (switches.others) answer.others = static_cast<std::uint64_t>(*switches.others);
    answer.listed = cosmetics::read_listed_switch(game);
    return answer;
}

// The switches whole, as the page's click made them.
base::Result<sm::Done> wardrobe_save_switches(const Context& context, const sm::WardrobeSaveSwitches& request) {
    cosmetics::CosmeticsSwitches switches;
    switches.mine = request.mine;
    switches.hide_effects = request.hide_fx;
    if (request.others && *request.others <= 2) switches.others = static_cast<cosmetics::OthersShown>(*request.others);
    wardrobe::save_game_switches(context.folders.game_home(), switches);
    return sm::Done{};
}

// The checkout's payment page in the browser. The link is made here from the
// id, so the window never hands the desktop a link.
base::Result<sm::Done> shop_open_payment(const Context&, const sm::ShopOpenPayment& request) {
    const auto link = wardrobe::pay_page_link(request.transaction_id);
    if (!link) return base::fail("that is not a checkout of the cosmetics service");
    // What the player pays on goes over TLS, whatever the link was made of.
    TORVANE_TRY(desktop_seams::open_https_link(*link));
    return sm::Done{};
}

constexpr Call call_table[] = {
    {sm::WardrobeOpen::call, typed_call<sm::WardrobeOpen, wardrobe_open>},
    {sm::WardrobeChange::call, typed_call<sm::WardrobeChange, wardrobe_change>},
    {sm::WardrobeGameFiles::call, typed_call<sm::WardrobeGameFiles, wardrobe_game_files>},
    {sm::WardrobeSwitches::call, typed_call<sm::WardrobeSwitches, wardrobe_switches>},
    {sm::WardrobeSaveSwitches::call, typed_call<sm::WardrobeSaveSwitches, wardrobe_save_switches>},
    {sm::ShopOpenPayment::call, typed_call<sm::ShopOpenPayment, shop_open_payment>},
};

}  // namespace

wardrobe::SessionHandle WardrobeSessions::get(const std::string& uuid) const {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(uuid);
    return found == sessions_.end() ? nullptr : found->second;
}

void WardrobeSessions::set(const std::string& uuid, wardrobe::SessionHandle session) {
    std::lock_guard lock(mutex_);
    if (session) sessions_[uuid] = std::move(session);
    else sessions_.erase(uuid);
}

std::span<const Job> wardrobe_jobs() { return table; }
std::span<const Call> wardrobe_calls() { return call_table; }

}  // namespace window_jobs
