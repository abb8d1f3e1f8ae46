/*
 * Opens an instance's launch panel, saves its hooks and switches its tool, all through the one
 * program call "launch-hooks". A request with the instance alone reads the settings, and one with
 * more keys changes them. While the panel is open the edited text lives in the shared text fields,
 * and the panel keeps the program's last good answer and a status line.
 */
#include "launcher_view/home_launch.hpp"

#include <iterator>
#include <string_view>

#include "i18n/i18n.hpp"
#include "launcher_view/shell.hpp"
#include "line_edit/text_fields.hpp"

namespace launcher_view {
namespace {

using line_edit::TextField;
// The two arrays are read by one index, so a field and its key must keep the same place: entry 1
// is Wrapper and "wrapper".
constexpr TextField launch_fields[] = {TextField::PreLaunch, TextField::Wrapper, TextField::LaunchEnv, TextField::PostExit};
constexpr const char* launch_keys[] = {"pre_launch", "wrapper", "env", "post_exit"};

// A missing field and one that is not a string both read as empty text.
std::string text_of(const json::Value& value, std::string_view name) {
    const auto* field = value.find(name);
    return field && field->as_string() ? std::string(field->as_string()->view()) : std::string();
}

void launch_call(Shell& shell, const ShellHooks& hooks, json::Object request) {
    // Needs an open panel, which both callers check first.
    request.emplace_back("instance", shell.launch_panel->instance);
    auto answer = hooks.call ? hooks.call("launch-hooks", json::Value(std::move(request)))
                             : base::Result<json::Value>(base::fail("no launch hooks from this window"));
    if (!answer) {
        // The flag marks the status as an error; the panel's saved answer stays as it was.
        shell.launch_panel->status = std::pair(answer.error().message(), true);
        return;
    }
    // The program words what the next Play runs, in whole sentences.
    const auto* saved = answer->find("saved");
    // The text points into the answer, so it is copied here before the answer is moved away.
    shell.launch_panel->status = std::pair(saved && saved->as_string() ? std::string(saved->as_string()->view())
                                                                       : std::string(i18n::translate("Saved.")),
                                           false);
    shell.launch_panel->saved = std::move(*answer);
    // The side list and the cards read the saved instance again.
    shell.lists_stale = true;
}

}  // namespace

base::Result<void> open_launch_panel(Shell& shell, line_edit::TextFields& fields, const ShellHooks& hooks,
                                     const std::string& instance) {
    // The old panel goes first, so a failure below leaves no panel open.
    shell.launch_panel.reset();
    if (!hooks.call) return base::fail("no launch hooks from this window");
    json::Object request;
    request.emplace_back("instance", instance);
    TORVANE_TRY_ASSIGN(auto saved, hooks.call("launch-hooks", json::Value(std::move(request))));
    for (std::size_t i = 0; i < std::size(launch_fields); ++i) {
        const auto id = line_edit::id_of(launch_fields[i]);
        // Emptied first, so that no text from a panel opened earlier stays beside the loaded one.
        fields.empty(id);
        fields.field(id)->insert(text_of(saved, launch_keys[i]));
    }
    shell.launch_panel = LaunchPanel{instance, std::move(saved), std::nullopt};
    return {};
}

void save_launch_hooks(Shell& shell, const line_edit::TextFields& fields, const ShellHooks& hooks) {
    if (!shell.launch_panel) return;
    json::Object request;
    for (std::size_t i = 0; i < std::size(launch_fields); ++i) {
        const auto field = fields.find(line_edit::id_of(launch_fields[i]));
        // A field that is not found goes as empty text, so all four keys are sent.
        request.emplace_back(launch_keys[i], field ? field->text : std::string());
    }
    launch_call(shell, hooks, std::move(request));
}

void switch_launch_tool(Shell& shell, const ShellHooks& hooks, int tool) {
    // Tools are numbered 0 to 2; -1 or 3 makes no call, and the unsigned cast below relies on
    // this. The request carries no hook texts, so unsaved edits are not sent with it.
    if (!shell.launch_panel || tool < 0 || tool > 2) return;
    json::Object request;
    request.emplace_back("tool", static_cast<std::uint64_t>(tool));
    launch_call(shell, hooks, std::move(request));
}

}  // namespace launcher_view
