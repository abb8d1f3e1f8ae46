/*
 * Drives the wardrobe held in shell.wardrobe from page draws, clicks, job answers and clock ticks.
 * Each path first lets wardrobe_page change the state, then acts on the flags it returns, sending
 * calls to save and starting jobs to load, sync or claim. Requests carry the account's uuid and
 * the opening's generation, and answers bring both back. A job that fails to start is turned into
 * a local offline answer, so it goes through the same apply step as a real one. The claim refresh
 * runs beside this on its own timer.
 */
#include "launcher_view/wardrobe/wardrobe_window.hpp"

#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "platform/base64.hpp"
#include "shell_messages/wardrobe_calls.hpp"
#include "shell_messages/wardrobe_requests.hpp"
#include "wardrobe_page/skin.hpp"

namespace launcher_view {
namespace {

namespace sm = shell_messages;
using wardrobe_page::ClaimsKept;

// A record as a JSON value, for the messages and calls that carry it.
template <class T>
json::Value value_of(const T& record) {
    return json::to_value(record);
}

Instant now_of(const ShellHooks& hooks) { return hooks.now(); }

template <class Request>
void call(const ShellHooks& hooks, const Request& request) {
    // The program prints what failed; the page shows nothing of it.
    if (hooks.call) (void)sm::call(hooks.call, request);
}

std::string ui_code() { return std::string(i18n::language_code(i18n::current_language())); }

// Absent, JSON null and undecodable values all come back as nullopt, so callers can't tell them
// apart and fall back to a default.
template <class T>
std::optional<T> read(const json::Value* value) {
    if (!value || value->is_null()) return std::nullopt;
    auto read = json::from_value<T>(json::Value(*value));
    if (!read) return std::nullopt;
    return std::move(*read);
}

// The wardrobe's own part of its jobs' requests: whose it is, its number and its state.
template <class Request>
Request state_request(const wardrobe_page::WardrobeState& state) {
    // Templated because the load, sync and claim requests share these three fields; callers add
    // the rest afterwards.
    Request request;
    request.uuid = state.account_uuid;
    request.generation = state.generation;
    request.saved = value_of(state.saved);
    return request;
}

void save_state(const ShellHooks& hooks, const wardrobe_page::WardrobeState& state, std::optional<bool> mine) {
    call(hooks, sm::WardrobeChange{state.account_uuid, value_of(state.saved), mine});
}

// A job that could not start leaves the wardrobe as if the service were out of reach.
void not_started(Shell& shell, const ShellHooks& hooks, std::optional<std::string> message) {
    // Needs an open wardrobe, as the optional is dereferenced unchecked. The uuid and generation
    // are copied from the current state so that the made-up answer matches it, and the session is
    // passed along too. The returned flags are dropped, so no new save or sync starts from here.
    auto& state = *shell.wardrobe.wardrobe;
    wardrobe::WardrobeAnswer answer;
    answer.uuid = state.account_uuid;
    answer.generation = state.generation;
    answer.saved = state.saved;
    answer.error = wardrobe::WardrobeError::offline();
    answer.session = state.session;
    answer.message = std::move(message);
    wardrobe_page::apply_wardrobe_answer(shell.wardrobe.wardrobe, std::move(answer), "", std::chrono::system_clock::now(),
                                         now_of(hooks));
}

// The open wardrobe's own claim wins over the one kept in the claim windows. The pointer looks
// into the window, so use it before either of them changes.
const wardrobe::Claim* player_claim(const WardrobeWindow& window) {
    if (window.wardrobe && window.wardrobe->saved.me) return &window.wardrobe->saved.me->claim;
    return window.claims.saved_claim ? &*window.claims.saved_claim : nullptr;
}

}  // namespace

bool cosmetics_offered(const Shell& shell) {
    return wardrobe::cosmetics_offered(shell.cosmetics, shell.wardrobe.claims.shop_claim, player_claim(shell.wardrobe));
}

void open_wardrobe(Shell& shell, const ShellHooks& hooks) {
    auto& window = shell.wardrobe;
    sm::WardrobeOpened opened;
    if (hooks.call) {
        if (auto reply = sm::call(hooks.call, sm::WardrobeOpen{})) opened = std::move(*reply);
    }
    // Without a call hook, or when the call fails, opened stays default and has no uuid, which
    // counts as nobody playing.
    const auto& uuid = opened.uuid;
    window.nobody_plays = !uuid;
    // The uuid is dereferenced further down without a check, which relies on this returning false
    // when there is none.
    if (!wardrobe_page::opens_wardrobe(window.wardrobe, uuid)) return;
    wardrobe_page::WardrobeSkin skin;
    // A missing skin, bad base64 or an unreadable picture leaves the default skin, and the opening
    // goes on. A missing slim flag means wide.
    if (opened.skin && *opened.skin) {
        if (auto bytes = platform::decode_base64(**opened.skin)) {
            if (auto picture = wardrobe_page::skin_picture(*bytes)) {
                skin = {std::move(picture), opened.slim.value_or(false) ? wardrobe_page::WardrobeSkin::slim
                                                                        : wardrobe_page::WardrobeSkin::wide};
            }
        }
    }
    auto saved = read<wardrobe::Saved>(opened.saved ? &*opened.saved : nullptr).value_or(wardrobe::Saved{});
    // The number is raised before use: it starts at 0, so the first opening is generation 1 and
    // the next 2. The load request below is built from the state made here.
    wardrobe_page::open_wardrobe(window.wardrobe, *uuid, std::move(saved), std::move(skin), ++window.generation);
    auto& state = *window.wardrobe;
    auto request = state_request<sm::WardrobeLoad>(state);
    request.name = opened.name.value_or(std::string());
    // The program holds the token; it reuses it only while this wardrobe carried a session over.
    request.session = state.session != nullptr;
    if (!start_job(hooks, request)) not_started(shell, hooks, std::nullopt);
}

void prepare_wardrobe_page(Shell& shell, const ShellHooks& hooks) {
    // The flag is cleared as it is read, so one page switch causes one reopening, not one at every
    // draw.
    const bool reload = std::exchange(shell.wardrobe_reload, false);
    if (!shell.wardrobe.wardrobe || reload) open_wardrobe(shell, hooks);
}

void change_outfit(Shell& shell, const ShellHooks& hooks, const wardrobe::Change& change) {
    auto& window = shell.wardrobe;
    auto after = wardrobe_page::change_outfit(window.wardrobe, change, ui_code(), now_of(hooks));
    if (!after.changed) return;
    const auto& state = *window.wardrobe;
    // Saving comes before the sync and doesn't depend on it: a change may need only the first, and
    // a sync that can't start leaves the save already sent.
    if (after.save) save_state(hooks, state, after.mine);
    if (!after.sync) return;
    auto request = state_request<sm::WardrobeSync>(state);
    request.message = after.message;
    if (!start_job(hooks, request)) not_started(shell, hooks, after.message);
}

void start_founder_claim(Shell& shell, const ShellHooks& hooks) {
    auto& window = shell.wardrobe;
    if (!wardrobe_page::start_founder_claim(window.wardrobe, now_of(hooks))) return;
    if (!start_job(hooks, state_request<sm::WardrobeClaim>(*window.wardrobe)))
        not_started(shell, hooks, std::string(i18n::translate("Couldn't sync your outfit. It'll try again when you're online.")));
}

wardrobe::WardrobeAnswer wardrobe_answer(WardrobeWindow& window, sm::WardrobeAnswered answered) {
    wardrobe::WardrobeAnswer answer;
    answer.uuid = std::move(answered.uuid);
    answer.generation = answered.generation;
    answer.saved = read<wardrobe::Saved>(answered.saved ? &*answered.saved : nullptr).value_or(wardrobe::Saved{});
    if (answered.error) answer.error = wardrobe::error_from_value(*answered.error);
    answer.message = std::move(answered.message);
    for (auto& file : answered.models) {
        // The key copies id and hash, so a new hash under the same id builds a new model. An item
        // that fails to load is skipped and not remembered, so a later answer tries it again.
        auto key = std::pair(file.id, file.hash);
        auto found = window.built.find(key);
        if (found == window.built.end()) {
            auto item = torvane_cosmetics::load_item(file.file);
            if (!item) continue;
            found = window.built.emplace(std::move(key), std::make_shared<const torvane_cosmetics::Item>(std::move(*item))).first;
        }
        answer.models[file.id] = found->second;
    }
    if (answered.session_ms) {
        // The token stays with the program: the window keeps only who and until when.
        auto session = std::make_shared<wardrobe::WardrobeSession>();
        // Read from answer, because answered.uuid was moved from above.
        session->uuid = answer.uuid;
        // The session's own clock, which `session_is_live` reads.
        session->expires_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(*answered.session_ms);
        answer.session = std::move(session);
    }
    return answer;
}

bool apply_wardrobe_answered(Shell& shell, const ShellHooks& hooks, sm::WardrobeAnswered answered) {
    auto& window = shell.wardrobe;
    const auto now = now_of(hooks);
    // The base and the presence of a message are taken out first, since the next step moves
    // answered away.
    auto base = answered.base;
    const bool with_message = answered.message.has_value();
    auto answer = wardrobe_answer(window, std::move(answered));
    const auto after = wardrobe_page::apply_wardrobe_answer(window.wardrobe, std::move(answer), base,
                                                            std::chrono::system_clock::now(), now);
    // An answer that wasn't applied saves nothing, syncs nothing and asks for no redraw.
    if (!after.applied) return false;
    const auto& state = *window.wardrobe;
    if (after.save) save_state(hooks, state, std::nullopt);
    if (after.game_files) call(hooks, sm::WardrobeGameFiles{state.account_uuid, value_of(state.saved)});
    // wardrobe_tick redraws once this point has passed.
    if (with_message) window.notice_redraw_at = now + std::chrono::seconds(4);
    if (after.sync && !start_job(hooks, state_request<sm::WardrobeSync>(state)))
        not_started(shell, hooks, std::nullopt);
    return true;
}

bool apply_claims_refreshed(Shell& shell, const ShellHooks& hooks, sm::ClaimsRefreshed refreshed) {
    auto& window = shell.wardrobe;
    // Both fields are set whatever the answer holds, so a refresh that brought no claims is still
    // followed by another.
    window.refresh_running = false;
    window.refresh_due = now_of(hooks) + wardrobe_page::claim_refresh_interval;
    wardrobe::ClaimRefresh refresh;
    refresh.shop = read<wardrobe::Claim>(refreshed.shop ? &*refreshed.shop : nullptr);
    refresh.saved = read<wardrobe::Claim>(refreshed.saved ? &*refreshed.saved : nullptr);
    const bool offered = wardrobe_page::apply_claim_refresh(window.claims, std::move(refresh), shell.cosmetics, window.wardrobe);
    // A player standing on either page when the offer ends is moved to Home.
    if (!offered && (shell.page == Page::Wardrobe || shell.page == Page::Shop)) switch_page(shell, Page::Home);
    return true;
}

void start_claim_refresh(Shell& shell, const ShellHooks& hooks) {
    auto& window = shell.wardrobe;
    if (window.refresh_running) return;
    // The due time is empty while a refresh runs and set again by its answer, or at once below if
    // the job can't start.
    window.refresh_due.reset();
    if (start_job(hooks, sm::CosmeticsClaimRefresh{})) window.refresh_running = true;
    else window.refresh_due = now_of(hooks) + wardrobe_page::claim_refresh_interval;
}

bool wardrobe_tick(Shell& shell, const ShellHooks& hooks) {
    auto& window = shell.wardrobe;
    const auto now = now_of(hooks);
    bool changed = false;
    // Does nothing until start_claim_refresh has been called once from elsewhere, as the due time
    // starts empty. Starting a refresh doesn't count as a change to redraw.
    if (!window.refresh_running && window.refresh_due && now >= *window.refresh_due) start_claim_refresh(shell, hooks);
    if (window.notice_redraw_at && now >= *window.notice_redraw_at) {
        window.notice_redraw_at.reset();
        changed = true;
    }
    return changed;
}

}  // namespace launcher_view
