/*
 * Runs the launch panel of one instance: its hook texts and its tool. Opening fetches the saved
 * hooks and fills the four text fields; saving reads the fields back into a request, and a tool
 * switch sends a request with the tool alone. Both changes go through one helper, which records
 * the result as the panel's status. That status also decides whether the panel may outlive a
 * change of the shown instance.
 */
#include "launcher_view/home/home_launch.hpp"

#include <iterator>
#include <string_view>

#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "line_edit/text_fields.hpp"

namespace launcher_view {
namespace {

using line_edit::TextField;
// The three arrays here run in step: index i is one hook's field, its place in the request and its
// place in the reply. A new hook needs the same position in all three, or texts land in the wrong
// hook.
constexpr TextField launch_fields[] = {TextField::PreLaunch, TextField::Wrapper, TextField::LaunchEnv, TextField::PostExit};
// The hook each field saves, as the request and its reply name it.
constexpr std::optional<std::string> shell_messages::LaunchHooks::* launch_asks[] = {
    &shell_messages::LaunchHooks::pre_launch, &shell_messages::LaunchHooks::wrapper, &shell_messages::LaunchHooks::env,
    &shell_messages::LaunchHooks::post_exit};
constexpr std::string shell_messages::LaunchHooksReply::* launch_saved[] = {
    &shell_messages::LaunchHooksReply::pre_launch, &shell_messages::LaunchHooksReply::wrapper,
    &shell_messages::LaunchHooksReply::env, &shell_messages::LaunchHooksReply::post_exit};

// False when nothing was saved, the status saying why.
bool launch_call(Shell& shell, const ShellHooks& hooks, shell_messages::LaunchHooks request) {
    // Reads the open panel without a check, so callers make sure there is one.
    request.instance = shell.launch_panel->instance;
    auto answer = hooks.call ? shell_messages::call(hooks.call, request)
                             : base::Result<shell_messages::LaunchHooksReply>(base::fail("no launch hooks from this window"));
    if (!answer) {
        // The true marks a failure, which keep_launch_panel_for looks for later; the panel's saved
        // values stay as they were.
        shell.launch_panel->status = std::pair(answer.error().message(), true);
        return false;
    }
    // The program words what the next Play runs, in whole sentences.
    shell.launch_panel->status =
        std::pair(answer->saved.empty() ? std::string(i18n::translate("Saved.")) : answer->saved, false);
    // Moved last, because the status above still reads the answer's sentence.
    shell.launch_panel->saved = std::move(*answer);
    // The side list and the cards read the saved instance again.
    shell.lists_stale = true;
    return true;
}

}  // namespace

base::Result<void> open_launch_panel(Shell& shell, line_edit::TextFields& fields, const ShellHooks& hooks,
                                     const std::string& instance) {
    // Closed before anything can fail, so an error leaves no panel of an earlier instance showing.
    shell.launch_panel.reset();
    if (!hooks.call) return base::fail("no launch hooks from this window");
    // Naming the instance and no hook, the request serves to read. It comes before the fields are
    // touched, so a failed call leaves their text alone.
    TORVANE_TRY_ASSIGN(auto saved, shell_messages::call(hooks.call, shell_messages::LaunchHooks{.instance = instance}));
    for (std::size_t i = 0; i < std::size(launch_fields); ++i) {
        const auto id = line_edit::id_of(launch_fields[i]);
        // Emptied first, so that text from an earlier opening does not mix with what is inserted.
        fields.empty(id);
        fields.field(id)->insert(saved.*launch_saved[i]);
    }
    shell.launch_panel = LaunchPanel{instance, std::move(saved), std::nullopt, std::nullopt};
    return {};
}

void save_launch_hooks(Shell& shell, const line_edit::TextFields& fields, const ShellHooks& hooks) {
    if (!shell.launch_panel) return;
    shell_messages::LaunchHooks request;
    for (std::size_t i = 0; i < std::size(launch_fields); ++i) {
        const auto field = fields.find(line_edit::id_of(launch_fields[i]));
        // All four hooks are set in the request, a missing or blank field as an empty string; a
        // tool switch leaves them unset instead.
        request.*launch_asks[i] = field ? field->text : std::string();
    }
    (void)launch_call(shell, hooks, std::move(request));
}

void keep_launch_panel_for(Shell& shell, const std::string& shown, bool own_listed) {
    auto& panel = shell.launch_panel;
    if (!panel || launch_panel_shows_under(shell, shown)) return;
    const bool failed = panel->status && panel->status->second;
    // A failure stays readable once after its instance has left the list. If A's switch fails and
    // B is then shown, the panel is kept under B; when C is shown next, left_under is already set
    // and the panel closes.
    if (!own_listed && failed && !panel->left_under) {
        panel->left_under = shown;
        return;
    }
    panel.reset();
}

bool launch_panel_shows_under(const Shell& shell, const std::string& shown) {
    const auto& panel = shell.launch_panel;
    // Once left_under is set it replaces the panel's own instance in this test, so the panel shows
    // under that one alone.
    return panel && (panel->left_under ? *panel->left_under == shown : panel->instance == shown);
}

void switch_launch_tool(Shell& shell, const ShellHooks& hooks, int tool) {
    // Tools run from 0 to 2; a negative number must be stopped before the cast, which would make
    // it a huge unsigned one.
    if (!shell.launch_panel || tool < 0 || tool > 2) return;
    // A switch that failed reads the instances again too: one removed from
    // outside is why it failed, and leaves the side list.
    if (!launch_call(shell, hooks, shell_messages::LaunchHooks{.tool = static_cast<std::uint64_t>(tool)}))
        shell.lists_stale = true;
}

}  // namespace launcher_view
