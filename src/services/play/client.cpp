// The client command for who plays: the accounts code's session for this
// start handed over as a value.
#include <fmt/format.h>

#include "game_builds/game_run_checks.hpp"
#include "game_builds/installed_builds.hpp"
#include "i18n/i18n.hpp"
#include "play/play.hpp"
#include "preparation/resource_parts.hpp"
#include "run_context/launcher_facts.hpp"

namespace play {

// The refusals come first, in order: a failed session, nobody to play, a chosen account without a
// session, a version that is not prepared. Only then is the command built and extended, so a
// refused start adds no resource parts.
base::Result<run_context::ChildCommand> client_command(const run_context::Folders& folders, std::string_view tag,
                                                   base::Result<std::optional<Session>> session, bool chosen,
                                                   const std::function<void()>& forget_session,
                                                   const run_context::LauncherFacts& facts, const Lines& warn,
                                                   const Lines& offline, const Lines& keychain) {
    const std::string sign_in(i18n::translate(game_builds::sign_in_sentence));
    if (!session) return base::fail(session.error().with_message(session.error().message() + " " + sign_in));
    if (!*session) return base::fail("Enter a username under Account to play on Lumeric. " + sign_in);
    // All three conditions are needed. Without `chosen`, the same problem only becomes the
    // "Playing offline" warning further down, and the game still starts.
    if (const Session& named = **session; chosen && !named.session_file && named.problem) {
        if (forget_session) forget_session();
        std::string text = *named.problem;
        if (named.sign_in_needed) text += " " + sign_in;
        return base::fail(std::move(text));
    }
    // The session was already prepared by the caller, so this refusal has to call `forget_session`
    // as well before it returns.
    const auto resources = game_builds::require_prepared_version(folders, tag);
    if (!resources) {
        if (forget_session) forget_session();
        return base::fail(resources.error());
    }
    preparation::add_missing_resource_parts(folders, tag, *resources, warn);
    run_context::ChildCommand command = game_builds::client_command(folders, tag, facts, *resources);
    const Session& who = **session;
    // The session's path goes on the command line, while its other values are set as variables on
    // the command.
    if (who.session_file) {
        command.arguments.push_back("--session-file");
        command.arguments.push_back(who.session_file->string());
    }
    for (const auto& [name, value] : who.variables) command.set(name, value);
    if (who.problem) warn("Playing offline: " + *who.problem);
    if (who.offline_name) {
        if (offline)
            offline(*who.offline_name);
        else
            warn("Playing offline: " + *who.offline_name);
    }
    if (who.notice) {
        if (keychain)
            keychain(*who.notice);
        else
            warn(*who.notice);
    }
    // Added after the session's words; the caller may still append its own words to the returned
    // command.
    game_builds::add_game_args(folders, command);
    return command;
}

}  // namespace play
