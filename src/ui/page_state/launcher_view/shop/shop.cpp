/*
 * Runs the Shop's purchases, gifts and friend look-ups as jobs, one at a time under a shared busy
 * flag. A click either changes the Shop's state or builds an order, which goes through the
 * checkout into a job. The job's answer comes back later, frees the flag and either stores the
 * friend found or opens the payment page. The checkout keeps the expected player and the closing
 * notice in the Shop's state, and the answer is held against them.
 */
#include "launcher_view/shop/shop.hpp"

#include <algorithm>

#include "base/unicode.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "shell_messages/wardrobe_calls.hpp"
#include "shell_messages/wardrobe_requests.hpp"
#include "wardrobe_page/shop.hpp"

namespace launcher_view {
namespace {

namespace sm = shell_messages;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// The service-problem text: what a reply for someone else or a bad transaction shows.
std::string service_problem() { return wardrobe::wardrobe_error_message(wardrobe::WardrobeError::service(200)); }

// A value that cannot be read as an error still gives a text, the general service problem.
std::string error_text(const json::Value& value) {
    const auto error = wardrobe::error_from_value(value);
    return wardrobe::wardrobe_error_message(error.value_or(wardrobe::WardrobeError::service(200)));
}

// Null until the wardrobe state, its catalogue and the player's own record are all there, so
// callers may use both without testing them again. The pointer reaches into the shell's state and
// must not be kept past a change of it.
const wardrobe::Saved* loaded(const Shell& shell) {
    const auto& state = shell.wardrobe.wardrobe;
    return state && state->saved.catalogue && state->saved.me ? &state->saved : nullptr;
}

void redraw(const ShellHooks& hooks) {
    if (hooks.redraw) hooks.redraw();
}

// Starts a Shop job under the one guard; a job that cannot start leaves the
// Shop idle with the service's problem.
template <class Request>
void start_shop_job(ShopWindow& shop, const ShellHooks& hooks, const Request& request) {
    // The flag stays set after a successful start and is cleared when the answer is applied. Only
    // a failed start clears it here, since no answer would come to do so.
    shop.busy = true;
    shop.message.reset();
    const auto started = start_job(hooks, request);
    if (!started) {
        shop.busy = false;
        shop.message = service_problem();
    }
}

}  // namespace

void begin_checkout(Shell& shell, const ShellHooks& hooks, wardrobe::Order order, std::string expected_uuid,
                    std::string notice) {
    auto& shop = shell.shop;
    // This test comes before the fields below are written. Otherwise a second press would replace
    // the player and notice that the running checkout's answer still needs.
    if (shop.busy) return;
    shop.expected_uuid = std::move(expected_uuid);
    shop.notice = std::move(notice);
    sm::ShopCheckout request{std::move(order.name), std::move(order.items), std::move(order.currency), std::nullopt,
                             order.gift};
    if (order.amount) request.amount = *order.amount;
    start_shop_job(shop, hooks, request);
}

void buy_item(Shell& shell, const ShellHooks& hooks, std::string_view item, bool gift) {
    const auto* saved = loaded(shell);
    if (!saved) return;
    auto& shop = shell.shop;
    if (gift && !shop.gift_recipient) return;
    // One arm is a stored object and the other a temporary, so the result is a fresh copy in both
    // cases, and the reference keeps it alive to the end of the function.
    const auto& to = gift ? *shop.gift_recipient : wardrobe::Player{saved->me->uuid, saved->me->name, {}};
    wardrobe::Order order;
    order.name = to.name;
    order.items = {std::string(item)};
    order.currency = shop.currency.value_or("USD");
    // The amount left from the supporter offer belongs to it alone.
    if (const auto& supporter = saved->catalogue->supporter; supporter && supporter->item == item)
        order.amount = shop.supporter_amount;
    order.gift = gift;
    begin_checkout(shell, hooks, std::move(order), to.uuid,
                   tr("Finish paying in your browser. Your items reach the Wardrobe a moment later."));
}

// Needs only the player's record, not the catalogue, so it also works before the offers have
// loaded.
void claim_founder_set_from_shop(Shell& shell, const ShellHooks& hooks) {
    const auto& state = shell.wardrobe.wardrobe;
    if (!state || !state->saved.me) return;
    const auto& me = *state->saved.me;
    if (me.claim.open && me.claim.one_click && me.claim.claimed == false) {
        start_founder_claim(shell, hooks);
        return;
    }
    wardrobe::Order order;
    order.name = me.name;
    order.items = {std::string(shop::founder_set)};
    order.currency = "USD";
    begin_checkout(shell, hooks, std::move(order), me.uuid,
                   tr("Finish the free checkout in your browser. The set lands here a moment later."));
}

void prepare_shop_page(Shell& shell, const ShellHooks& hooks) {
    auto& shop = shell.shop;
    // The request is taken back before anything is checked, so one press leads to one look-up at
    // most, however often the page is drawn.
    if (!std::exchange(shop.find_recipient, false)) return;
    const auto name = base::unicode::trim(shop.gift_name);
    // A press while something runs is lost: the player presses Find again.
    if (name.empty() || shop.busy) return;
    start_shop_job(shop, hooks, sm::ShopFindPlayer{std::string(name)});
}

void step_supporter_amount(Shell& shell, std::int64_t step, std::uint32_t amount, std::uint32_t least,
                           std::uint32_t most) {
    // Signed 64-bit arithmetic lets a step go below zero without wrapping: amount 5, step -10 and
    // least 3 give -5, which is clamped to 3. The upper bound is raised to the lower one when it
    // is smaller, because std::clamp requires ordered bounds.
    const std::int64_t next = static_cast<std::int64_t>(amount) + step;
    const std::int64_t low = least;
    const std::int64_t high = std::max<std::int64_t>(most, low);
    shell.shop.supporter_amount = static_cast<std::uint32_t>(std::clamp(next, low, high));
}

// Every id known here asks for a redraw, even when its action found nothing to do.
bool shop_click(Shell& shell, const ShellHooks& hooks, std::string_view id) {
    auto& shop = shell.shop;
    if (id == "shop-buy") {
        shop.gift_mode = false;
        if (shop.item) buy_item(shell, hooks, *shop.item, false);
    } else if (id == "shop-gift") {
        shop.gift_mode = !shop.gift_mode;
        shop.message.reset();
    } else if (id == "shop-find") {
        // Only noted here; the redraw below leads to the draw that starts the look-up.
        shop.find_recipient = true;
    } else if (id == "shop-friend-change") {
        shop.gift_recipient.reset();
    } else if (id == "shop-pay") {
        if (shop.item) buy_item(shell, hooks, *shop.item, true);
    } else if (id == "shop-claim") {
        claim_founder_set_from_shop(shell, hooks);
    } else if (id.starts_with("shop-currency-")) {
        // The prefix is 14 characters long, so "shop-currency-EUR" leaves "EUR".
        shop.currency = std::string(id.substr(14));
    } else if (id == "shop-back") {
        shop.item.reset();
        shop.message.reset();
    } else if (id == "shop-retry") {
        shell.wardrobe_reload = true;
    } else {
        return false;
    }
    redraw(hooks);
    return true;
}

bool apply_shop_answered(Shell& shell, const ShellHooks& hooks, sm::ShopAnswered answered) {
    auto& shop = shell.shop;
    // Cleared for every outcome, failures included, or no later checkout or look-up could start.
    shop.busy = false;
    if (answered.error) {
        shop.message = error_text(*answered.error);
    } else if (answered.job == "find") {
        // An answer that is neither an error nor a look-up counts as a checkout. Its page opens
        // only when it names the expected player and its transaction id yields a payment link.
        shop.gift_recipient = wardrobe::Player{std::move(answered.uuid), std::move(answered.name), std::move(answered.owned)};
    } else if (answered.uuid == shop.expected_uuid && wardrobe::pay_page_link(answered.transaction_id)) {
        // The program makes the link again from the id and opens it.
        const auto opened = hooks.call ? sm::call(hooks.call, sm::ShopOpenPayment{answered.transaction_id})
                                       : base::Result<sm::Done>(base::fail("the window makes no calls"));
        shop.message = opened ? shop.notice : opened.error().message();
    } else {
        shop.message = service_problem();
    }
    redraw(hooks);
    return true;
}

}  // namespace launcher_view
