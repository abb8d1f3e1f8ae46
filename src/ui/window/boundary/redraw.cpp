#include "window/boundary/redraw.hpp"

#include <algorithm>

#include "window/shell/launcher_choices.hpp"

namespace window {
namespace {

// A page's items, made when the shell's refresh opens the page, read the
// program's answers asked here.
void ask_program(const Redraw& redraw) {
    if (!redraw.ask_program) return;
    const auto ask = [](const FollowingView& view) {
        if (view) view->ask_program();
    };
    ask(redraw.shell);
    std::ranges::for_each(redraw.shell_followers, ask);
    std::ranges::for_each(redraw.pages, ask);
}

void follow_launcher(const Redraw& redraw) {
    if (redraw.shell) {
        redraw.shell->follow_launcher();
    } else {
        for (const auto& view : redraw.shell_followers)
            if (view) view->follow_launcher();
    }
    for (const auto& view : redraw.pages)
        if (view) view->follow_launcher();
}

}  // namespace

void redraw_window(const Redraw& redraw) {
    ask_program(redraw);
    follow_launcher(redraw);
    if (auto live = redraw.launcher.lock(); live && redraw.widgets) show_launcher_choices(live, *redraw.widgets);
    if (redraw.kit) redraw.kit->launcher_redrawn();
    if (redraw.window) redraw.window->update();
    // What changed may start a duty on the clock (the Servers page's polls).
    if (redraw.pump) redraw.pump->wake();
}

}  // namespace window
