// The Shop as the Launcher keeps it: the chosen currency and offer, the gift
// and its friend, the supporter amount, and the one checkout or look-up that
// may run. The orders and look-ups are the program's jobs ("shop-checkout",
// "shop-find-player"), the payment page its call ("shop-open-payment").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell_messages/job_message.hpp"
#include "wardrobe/service.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

struct ShopWindow {
    std::optional<std::string> currency;
    std::optional<std::string> item;  // the offer open in the item view
    std::optional<std::string> hover;
    bool gift_mode = false;
    std::optional<wardrobe::Player> gift_recipient;
    // "Find" pressed: the next draw looks up the name field's friend.
    bool find_recipient = false;
    std::string gift_name;
    std::optional<std::uint32_t> supporter_amount;
    // The single guard: a checkout or a look-up runs.
    bool busy = false;
    std::optional<std::string> message;
    // The running checkout's player and the notice once its page is open.
    std::string expected_uuid;
    std::string notice;
};

// An order for one item, for the player or (a gift) the friend found.
void buy_item(Shell& shell, const ShellHooks& hooks, std::string_view item, bool gift);
// The founder set: claimed directly where the one-click claim is open and
// not yet used, otherwise through a free checkout.
void claim_founder_set_from_shop(Shell& shell, const ShellHooks& hooks);
// Starts the checkout unless one or a look-up runs.
void begin_checkout(Shell& shell, const ShellHooks& hooks, wardrobe::Order order, std::string expected_uuid,
                    std::string notice);
// What the Shop's draw does first: the look-up "Find" asked for.
void prepare_shop_page(Shell& shell, const ShellHooks& hooks);
// The supporter stepper's click, with the amount and bounds of the draw that
// made the button; never below the least nor past the most.
void step_supporter_amount(Shell& shell, std::int64_t step, std::uint32_t amount, std::uint32_t least,
                           std::uint32_t most);
// A Shop click by its id; false when the id is not the Shop's.
bool shop_click(Shell& shell, const ShellHooks& hooks, std::string_view id);

// A Shop job's answer; true: redraw.
bool apply_shop_answered(Shell& shell, const ShellHooks& hooks, shell_messages::ShopAnswered answered);

}  // namespace launcher_view
