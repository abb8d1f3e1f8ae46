/*
 * Turns one parsed `data` command into calls on the telemetry service and prints what comes back,
 * as text or as JSON. The entry function builds the telemetry context, picks the branch for the
 * command's form and passes failures up as results for the caller to print. Changing a choice ends
 * in the same status report as asking for it. Bug reports and benchmarks share one path: check
 * that the kind is allowed, build the item, show it, ask, send.
 */
#include "cli/data_command.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "base/quoting.hpp"
#include "base/unicode.hpp"
#include "cli/output.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/console.hpp"
#include "telemetry/telemetry.hpp"
#include "torvane-telemetry/item.hpp"

namespace cli {
namespace {

// In JSON form the service's status value is printed whole. The text form takes the switches from
// the consent record instead and reads just the waiting part out of that value.
base::Result<void> print_status(const telemetry::Context& context, bool as_json) {
    json::Value status = telemetry::telemetry_status(context);
    if (as_json) {
        print_json(std::move(status));
        return {};
    }
    const auto consent = telemetry::load_telemetry_consent(context.data_root);
    std::string text;
    // Only the four kinds below wait for the answer: the ping listed after them is always on.
    if (consent.version < telemetry::consent_version) text += "Not answered yet: none of these is collected.\n";
    // The index serves both as Kind and as position in TELEMETRY_KINDS, so the two must keep the
    // same order. A kind shows as on only if the consent is current, was answered and has the
    // choice set; a choice stored under an older consent version prints as off.
    for (std::size_t i = 0; i < 4; ++i) {
        const bool on = consent.version >= telemetry::consent_version && consent.answered != 0 &&
                        consent.choices.on(static_cast<telemetry::Kind>(i));
        text += fmt::format("{}: {}\n", telemetry::TELEMETRY_KINDS[i].title, on ? "on" : "off");
    }
    // Listed as the window lists it: no switch turns it off, and what it holds tells nobody apart.
    text += "\"I'm playing\" ping: always on (anonymous: the game counts who plays right now and keeps nothing "
            "about you)\n";
    // Points into `status`, which therefore has to stay alive and unmoved until the writer below
    // has used it. Without such a member the line prints null.
    const json::Value* waiting = nullptr;
    for (const auto& member : *status.as_object())
        if (member.first == "waiting") waiting = &member.second;
    json::Writer w;
    if (waiting) w.value(*waiting);
    else w.null();
    text += fmt::format("Waiting to be sent: {}\n", w.str());
    if (const auto server = telemetry::endpoint(context))
        text += fmt::format("Server: {}\n", *server);
    else
        text += "Server: turned off (TORVANE_TELEMETRY_URL=off), nothing is sent\n";
    print_text(text);
    return {};
}

// The failure as a quoted string, escaped as a program's debug output writes it.
std::string debug_quoted(std::string_view text) { return base::debug_quoted(text, {.short_nul = false, .code_points = false}); }

// The final std::get throws if the outcome is anything but Failed, so a new alternative needs its
// own branch above it. The doubled braces print as single ones: 3 items in 1 batch give "Sent {
// items: 3, batches: 1 }".
std::string outcome_line(const telemetry::UploadOutcome& outcome) {
    if (std::holds_alternative<telemetry::Nothing>(outcome)) return "Nothing";
    if (std::holds_alternative<telemetry::Later>(outcome)) return "Later";
    if (const auto* sent = std::get_if<telemetry::Sent>(&outcome))
        return fmt::format("Sent {{ items: {}, batches: {} }}", sent->items, sent->batches);
    return fmt::format("Failed({})", debug_quoted(std::get<telemetry::Failed>(outcome).text));
}

// Prints the item exactly as it would be queued, then asks; only a lone "y"
// (or "Y") sends it. Without a terminal to ask on, --yes is needed. With
// --json the item is shown on standard error: the result document follows.
base::Result<bool> confirm_item(const telemetry::Item& item, bool yes, bool as_json = false) {
    // Shown before `yes` is looked at, so the item is printed even when no question follows.
    print_json_text(telemetry::to_json_pretty(item), as_json ? stderr : stdout);
    // The prompt goes to standard error, so the item has to leave standard output's buffer first
    // or it could appear after the question.
    std::fflush(stdout);
    if (yes) return true;
    if (!platform::is_terminal(stdin)) return base::fail("Add --yes to send it without asking.");
    std::fputs("Send this? [y/N] ", stderr);
    std::fflush(stderr);
    // Read through stdio: the C++ streams would be set up (and their locale
    // with them) at every command's start for this one line.
    std::string answer;
    // An int, so that EOF stays distinct from every byte value.
    int c = 0;
    while ((c = std::getc(stdin)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
    // End of input alone is no failure: what was read so far counts as the answer, and an empty
    // one means no.
    if (c == EOF && std::ferror(stdin)) return base::fail("Could not read the answer.");
    const auto trimmed = base::unicode::trim(answer);
    return trimmed == "y" || trimmed == "Y";
}

base::Result<void> confirm_and_send(const telemetry::Context& context, const telemetry::Item& item, bool yes,
                                    bool as_json) {
    // An item that may not be asked about returns here as an error, before anything is sent.
    TORVANE_TRY_ASSIGN(const bool send, confirm_item(item, yes, as_json));
    // Stays empty when the player declines. That is still success: the text form then prints
    // nothing more and the JSON form has null under "sent".
    std::optional<std::string> sentence;
    if (send) TORVANE_TRY_ASSIGN(sentence, telemetry::send_item(context, item));
    if (as_json) {
        // Parsed back from the same text the player was shown, so the document holds the item in
        // that form; null stands in if it does not parse.
        auto shown = json::parse(telemetry::to_json_pretty(item));
        print_json(json::Object{{"item", shown ? std::move(*shown) : json::Value()},
                                {"sent", sentence ? json::Value(*sentence) : json::Value()}});
    } else if (sentence) {
        print_line(*sentence);
    }
    return {};
}

// Same order of cases as outcome_line, with Failed again taken for granted at the end. The message
// goes in unquoted, since it is a JSON string value here.
json::Value outcome_json(const telemetry::UploadOutcome& outcome) {
    if (std::holds_alternative<telemetry::Nothing>(outcome)) return json::Object{{"outcome", "nothing"}};
    if (std::holds_alternative<telemetry::Later>(outcome)) return json::Object{{"outcome", "later"}};
    if (const auto* sent = std::get_if<telemetry::Sent>(&outcome))
        return json::Object{{"outcome", "sent"}, {"items", sent->items}, {"batches", sent->batches}};
    return json::Object{{"outcome", "failed"}, {"message", std::get<telemetry::Failed>(outcome).text}};
}

}  // namespace

base::Result<void> run_data_command(const CliCommand::Data& data, const Invocation& call) {
    const auto context = telemetry::process_context(call.folders.game_home(), call.folders.launcher_home());
    const DataCommand::Status none;
    // A bare `data` without a subcommand is treated as a status request.
    const DataCommand command = data.command ? *data.command : DataCommand{none};
    // The lambda is instantiated once per form and `if constexpr` drops the other branches, so
    // each may use fields that only its own form has. The written return type is what lets `return
    // {}` compile.
    return std::visit(
        [&](const auto& form) -> base::Result<void> {
            using F = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<F, DataCommand::Status>) {
                return print_status(context, call.json);
            } else if constexpr (std::is_same_v<F, DataCommand::Allow> || std::is_same_v<F, DataCommand::Deny>) {
                // The kinds are parsed before anything is stored, so a list that fails to parse
                // changes no choice. Allow and Deny differ only in the flag passed on.
                TORVANE_TRY_ASSIGN(const auto kinds, telemetry::parse_kinds(form.kinds));
                TORVANE_TRY(telemetry::set_kinds(context, kinds, std::is_same_v<F, DataCommand::Allow>));
                return print_status(context, call.json);
            } else if constexpr (std::is_same_v<F, DataCommand::Show>) {
                // The header goes to standard error in both output forms, which leaves only the
                // JSON on standard output for a pipe.
                const auto preview = telemetry::what_would_be_sent(context);
                print_line(preview.header, stderr);
                print_json_text(preview.json);
                return {};
            } else if constexpr (std::is_same_v<F, DataCommand::Delete>) {
                TORVANE_TRY_ASSIGN(const auto sentence, telemetry::delete_collected_data(context));
                if (call.json) print_json(json::Object{{"deleted", sentence}});
                else print_line(sentence);
                return {};
            } else if constexpr (std::is_same_v<F, DataCommand::Send>) {
                // Every outcome, Failed included, is printed as a result, so this branch returns
                // success whichever it is.
                const auto outcome = telemetry::upload_telemetry_now(context);
                if (call.json) print_json(outcome_json(outcome));
                else print_line(outcome_line(outcome));
                return {};
            } else if constexpr (std::is_same_v<F, DataCommand::Bug>) {
                // A value here is the reason for refusing. Asking first means that no report is
                // built for a kind that is not allowed.
                if (auto off = telemetry::check_kind_allowed(context, telemetry::Kind::Bug)) return base::fail(*off);
                TORVANE_TRY_ASSIGN(const auto item, telemetry::make_bug_report(context, form.text, form.log));
                return confirm_and_send(context, item, form.yes, call.json);
            } else {
                // Takes whatever form is left, so a new one without a branch of its own would land
                // here, and would compile if it had `file` and `yes`.
                if (auto off = telemetry::check_kind_allowed(context, telemetry::Kind::Benchmark))
                    return base::fail(*off);
                TORVANE_TRY_ASSIGN(const auto item, telemetry::make_benchmark_item(context, form.file));
                return confirm_and_send(context, item, form.yes, call.json);
            }
        },
        command.value);
}

}  // namespace cli
