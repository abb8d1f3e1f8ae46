/*
 * Turns the shell's records into the plain data of the Players and Overview tabs, and turns what
 * is clicked there into work. The two builders take a const shell plus the facts parsed from one
 * JSON answer, and compute their result anew on each call. The handlers go the other way: list and
 * operator changes run as page actions, kick, ban and pardon go to the running server as commands,
 * and the friends-only switch becomes a setting change. Handlers that write the page's choices
 * settle the page first, so that the write lands on the choices of the server now open.
 */
#include "launcher_view/servers/flat_server_tabs.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "base/text.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace launcher_view {
namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// A missing name or a value that is not an array gives an empty list, and elements that are not
// strings are passed over, so an odd answer shortens the list instead of failing.
std::vector<std::string> texts_at(const json::Value& value, std::string_view name) {
    std::vector<std::string> out;
    if (const auto* list = value.find(name); list && list->as_array())
        for (const auto& one : *list->as_array())
            if (one.as_string()) out.emplace_back(one.as_string()->view());
    return out;
}

// With no server open, or no status held for its id, callers get a default-constructed state and
// need no null check of their own.
sm::ServerState open_status(const Shell& shell) {
    const auto& s = shell.servers;
    if (!s.open) return {};
    const auto found = s.statuses.find(s.open->id);
    return found == s.statuses.end() ? sm::ServerState{} : found->second;
}

// Folds ASCII letters only: "Alex" matches "aLEX", while any other byte must be identical.
// Operators and allowed players come from separate lists, so one player may be spelled with
// different case in each.
bool same_letters(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::ranges::equal(a, b, {}, lower, lower);
}

bool is_operator(const ServerFacts& facts, std::string_view name) {
    return std::ranges::any_of(facts.ops, [&](const std::string& op) { return same_letters(op, name); });
}

// An empty text stands for "no face known"; the uuid must match exactly, without the case folding
// used for names.
std::string face_of(const ServerFacts& facts, const std::string& uuid) {
    const auto found = facts.faces.find(uuid);
    return found == facts.faces.end() ? std::string() : found->second;
}

bool server_busy(const Shell& shell) { return shell.servers.starting_id.has_value() || shell.servers.removing; }

// Comparing the text as well as the time keeps "Copied" on the button whose text was taken, and
// drops it at once if that text changes, as an address does with its port. After 1.9 s it still
// reads "Copied", at exactly 2 s "Copy" again.
std::string copy_label(const Shell& shell, std::string_view text, Instant now) {
    const auto& page = shell.server_page;
    const bool fresh = page.copied_text == text && page.copied_at && now - *page.copied_at < 2s;
    return tr(fresh ? "Copied" : "Copy");
}

}  // namespace

// Each part is optional: whatever the answer lacks, or has in another type, stays at its default.
ServerFacts server_facts_from(const json::Value& answer) {
    ServerFacts facts;
    facts.ops = texts_at(answer, "ops");
    facts.banned = texts_at(answer, "banned");
    if (const auto* allowed = answer.find("allowed"); allowed && allowed->as_array())
        for (const auto& one : *allowed->as_array()) {
            // An entry without a name is dropped, as nothing could be shown or removed by it. One
            // without a uuid is kept with an empty one, which flat_server_players tests for.
            auto name = json::text_at(one, {"name"}).value_or("");
            if (!name.empty()) facts.allowed.push_back({std::move(name), json::text_at(one, {"uuid"}).value_or("")});
        }
    if (const auto* faces = answer.find("faces"); faces && faces->as_object())
        for (const auto& [uuid, hex] : *faces->as_object())
            if (hex.as_string()) facts.faces.emplace(std::string(uuid.view()), std::string(hex.as_string()->view()));
    if (auto lan = json::text_at(answer, {"lan"}).value_or(""); !lan.empty()) facts.lan_address = std::move(lan);
    return facts;
}

// Reads the settings record directly, so a pending change that server_setting_text would show
// first is not considered here. The range test comes before the cast, which would otherwise wrap:
// 65535 is kept, 65536 or a port given as text yields 25565.
std::uint16_t server_game_port(const Shell& shell) {
    const auto& settings = shell.servers.settings;
    const auto* section = settings ? settings->find("server") : nullptr;
    const auto* port = section ? section->find("port") : nullptr;
    if (port && port->as_u64() && *port->as_u64() <= 65535) return static_cast<std::uint16_t>(*port->as_u64());
    return 25565;
}

// The port is written even when it is the default, giving "localhost:25565" when no address is
// known; the join address in flat_server_overview leaves the default out.
std::string server_lan_address(const std::optional<std::string>& lan, std::uint16_t port) {
    return fmt::format("{}:{}", lan ? *lan : std::string("localhost"), port);
}

FlatServerPlayers flat_server_players(const Shell& shell, const ServerFacts& facts) {
    const auto status = open_status(shell);
    FlatServerPlayers p;
    p.stopped = status.phase == "stopped";
    p.busy = server_busy(shell);
    p.online_heading = i18n::translate_with("Online now ({count})", {{"count", std::to_string(status.players.size())}});
    if (status.players.empty())
        p.online_empty = tr(p.stopped ? "The server is stopped." : "Nobody is playing right now.");
    for (const auto& player : status.players) {
        FlatServerPlayers::Online row{player.name, face_of(facts, player.uuid), std::nullopt,
                                      is_operator(facts, player.name)};
        // The detail joins up to two facts: an operator with a ping of 42 gets "Operator · 42 ms
        // ping", another player just "42 ms ping", and a player with neither keeps no detail. The
        // ping is translated first and then placed inside the longer phrase.
        if (player.ping) {
            const auto ping = i18n::translate_with("{ms} ms ping", {{"ms", std::to_string(*player.ping)}});
            row.detail = row.op ? i18n::translate_with("Operator \u00B7 {ping}", {{"ping", ping}}) : ping;
        } else if (row.op) {
            row.detail = tr("Operator");
        }
        p.online.push_back(std::move(row));
    }

    // Off only when the settings say false; not read yet, or anything else, reads on.
    const auto* section = shell.servers.settings ? shell.servers.settings->find("server") : nullptr;
    const auto* whitelist = section ? section->find("whitelist") : nullptr;
    // The boolean must exist before it is read: a JSON false turns this off, while the text
    // "false" or a missing key leaves it on.
    p.friends_only = !(whitelist && whitelist->as_bool() && !*whitelist->as_bool());
    p.friends_text = tr(p.friends_only ? "On: only the players below can join." : "Off: anyone who has the address can join.");
    p.typed = shell.server_page.player_typed;
    p.field_error = shell.server_page.player_error;

    for (const auto& entry : facts.allowed) {
        // The last flag tells rows that are really on the list from the operators appended below,
        // which carry false.
        FlatServerPlayers::Allowed row{entry.name, face_of(facts, entry.uuid), !entry.uuid.empty(), std::nullopt,
                                       is_operator(facts, entry.name), true};
        if (row.op) row.detail = tr("Operator: can run every command");
        p.allowed.push_back(std::move(row));
    }
    // An operator can join without being on the list, and the list says so.
    for (const auto& op : facts.ops) {
        // Searches the rows built so far, including operators already appended, so "Alex" and
        // "ALEX" among the operators yield one row.
        if (std::ranges::any_of(p.allowed, [&](const auto& row) { return same_letters(row.name, op); })) continue;
        p.allowed.push_back({op, {}, false, tr("Operator (not on the list: can join anyway)"), true, false});
    }
    p.banned = facts.banned;
    // Matches player_command, which drops a pardon while the server is stopped.
    if (!p.banned.empty() && p.stopped) p.banned_note = tr("Start the server to unban someone.");
    return p;
}

// Explicit ASCII ranges keep the answer independent of the locale. Spaces, line breaks and dashes
// fail, so a name that passes stays a single word in a command and cannot read as an option; "ab"
// fails for length.
bool is_minecraft_name(std::string_view name) {
    return name.size() >= 3 && name.size() <= 16 && std::ranges::all_of(name, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

void type_player_name(Shell& shell, std::string text) {
    settle_server_page(shell);
    shell.server_page.player_typed = std::move(text);
}

void let_player_in(Shell& shell, const ShellHooks& hooks) {
    settle_server_page(shell);
    auto& page = shell.server_page;
    // An owned copy, since the field is cleared below while the name is still needed for the label
    // and the arguments. A name that fails the check leaves the typed text in place to be
    // corrected.
    const std::string name(base::trim_ascii(page.player_typed));
    if (!is_minecraft_name(name)) {
        page.player_error = tr("A Minecraft name has 3 to 16 letters, digits or underscores.");
        return;
    }
    // Emptied even while another action runs; that action then drops this one.
    page.player_typed.clear();
    run_page_action(shell, hooks, fmt::format("Letting {} in", name), {"whitelist", "add", name});
}

// The names come from the panel and the server's files: only a name the game
// takes becomes part of a console command or of the server program's words.
void change_operator(Shell& shell, const ShellHooks& hooks, const std::string& name, bool op) {
    if (!is_minecraft_name(name)) return;
    // `op` is the player's present standing, not the wanted one: true sends "deop", false sends
    // "op".
    run_page_action(shell, hooks, tr("Changing operators"), {op ? "deop" : "op", name});
}

void remove_allowed_player(Shell& shell, const ShellHooks& hooks, const std::string& name) {
    if (!is_minecraft_name(name)) return;
    run_page_action(shell, hooks, tr("Updating the list"), {"whitelist", "remove", name});
}

// Accepts three verbs and ignores others without a message. The command needs a running server, so
// nothing is sent when none is open or it is stopped; a failed send is reported through
// page_error.
void player_command(Shell& shell, const ShellHooks& hooks, std::string_view verb, const std::string& name) {
    if (verb != "kick" && verb != "ban" && verb != "pardon") return;
    if (!is_minecraft_name(name)) return;
    if (!shell.servers.open || open_status(shell).phase == "stopped") return;
    if (auto sent = send_server_command(shell, hooks, fmt::format("{} {}", verb, name)); !sent)
        shell.servers.page_error = sent.error().message();
}

// Takes the state shown before the click and writes its opposite to the key from which
// flat_server_players reads friends_only.
void flip_friends_only(Shell& shell, const ShellHooks& hooks, bool was_on) {
    set_server_setting(shell, hooks, "server.whitelist", was_on ? "false" : "true");
}

FlatServerOverview flat_server_overview(const Shell& shell, const ServerFacts& facts, Instant now) {
    const auto status = open_status(shell);
    const bool stopped = status.phase == "stopped";
    const auto port = server_game_port(shell);
    FlatServerOverview o;
    o.address = server_lan_address(facts.lan_address, port);
    o.copy_label = copy_label(shell, o.address, now);
    o.elsewhere = i18n::translate_with(
        "Friends elsewhere can't reach it as it is: use Tailscale (free, nothing to change on your router, only "
        "people you invite), or forward TCP port {port} on your router to this computer.",
        {{"port", std::to_string(port)}});
    for (const auto& player : status.players) o.online.push_back({player.name, face_of(facts, player.uuid)});

    const auto& t = shell.sharing;
    // Set ahead of the branches because the first two clear it again: until Tailscale is known to
    // be installed, the result of an invitation is not shown.
    if (t.invitation_result) o.notice = FlatServerOverview::Notice{t.invitation_result->text, t.invitation_result->failed};
    if (!t.status) {
        o.sharing = 0;
        o.sharing_text = tr("Looking for Tailscale\u2026");
        o.notice.reset();
    } else if (t.status->state == sm::TailscaleState::NotInstalled) {
        o.sharing = 1;
        o.sharing_text = tr("Tailscale lets friends anywhere join without opening your router to the internet. It's "
                            "free: install it, sign in, then invite them here.");
        o.notice.reset();
    } else if (t.status->state == sm::TailscaleState::NotRunning) {
        o.sharing = 2;
        o.sharing_text = tr("Tailscale is installed but not running. Open it and switch it on.");
        if (t.status->reason && !t.status->reason->empty()) o.sharing_reason = t.status->reason;
    } else if (t.status->state == sm::TailscaleState::SignInNeeded || !t.status->device) {
        // Also taken when the state asks for no sign-in but no device is reported, which is what
        // lets the last branch dereference the device.
        o.sharing = 3;
        o.sharing_text = tr("Tailscale is installed. Sign in with your own account in Tailscale (Torvane never sees "
                            "it), then come back here.");
    } else {
        o.sharing = 4;
        const auto& device = *t.status->device;
        std::optional<std::string> ipv4;
        // Takes the first address without a colon: IPv6 texts contain colons, IPv4 ones do not.
        for (const auto& ip : device.ips)
            if (ip.find(':') == std::string::npos) {
                ipv4 = ip;
                break;
            }
        const auto with_port = [&](const std::string& host) {
            // Minecraft assumes 25565 when no port is typed, so host "pc" stays "pc" on that port
            // and becomes "pc:25570" on 25570.
            return port == 25565 ? host : fmt::format("{}:{}", host, port);
        };
        const bool by_name = device.magic_dns && !device.dns_name.empty();
        // Without a usable name this falls back to the IPv4 address, and to an empty host if there
        // is none.
        o.join_address = with_port(by_name ? device.dns_name : ipv4.value_or(""));
        o.join_copy_label = copy_label(shell, o.join_address, now);
        const std::string_view reach =
            "Friends type it in Multiplayer, Add Server, once this computer is shared with them and Tailscale runs on "
            "theirs.";
        // The IPv4 address is offered as a second choice only with MagicDNS on; with it off, the
        // join address already is that IPv4 address.
        o.join_line = device.magic_dns && ipv4
                          ? i18n::translate_with("Or {address}. Friends type it in Multiplayer, Add Server, once this "
                                                 "computer is shared with them and Tailscale runs on theirs.",
                                                 {{"address", with_port(*ipv4)}})
                          : tr(reach);
    }

    for (const auto& line : shell.servers.console_lines) o.console.push_back({line, line.starts_with("> ")});
    if (o.console.empty())
        o.console_empty = tr(stopped ? "The server's log shows here while it runs." : "Waiting for the server's log\u2026");
    o.command_field = !stopped;
    return o;
}

// `now` must come from the same clock that is later passed to flat_server_overview, as copy_label
// subtracts the two.
void note_copied(Shell& shell, std::string text, Instant now) {
    settle_server_page(shell);
    shell.server_page.copied_text = std::move(text);
    shell.server_page.copied_at = now;
}

// Forgets the time of the last check but keeps the status, so the page stays on its present step.
// An error takes the slot of the invitation's result and is shown as a failed notice; without one,
// an earlier result stays.
void tailscale_app_opened(Shell& shell, std::optional<std::string> error) {
    auto& t = shell.sharing;
    t.checked_at.reset();
    if (error) t.invitation_result = SharingState::Outcome{true, std::move(*error)};
}

}  // namespace launcher_view
