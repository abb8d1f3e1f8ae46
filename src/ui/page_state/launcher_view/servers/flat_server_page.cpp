/*
 * Builds the open server's page as plain data and carries out what its controls ask.
 * flat_server_detail reads the server's state together with the page's own choices and fills the
 * header and tabs; the action functions change that state or start a job, and the next build shows
 * the result. An edited setting is shown at once and queued as pending until it is saved. The
 * page's choices belong to one server folder, so settle_server_page must run before they are
 * written, and it also turns a finished action into its notice.
 */
#include "launcher_view/servers/flat_server_page.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "json/writer.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shared/choices.hpp"
#include "launcher_view/shared/sizes.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace launcher_view {
namespace {

namespace sm = shell_messages;
using Row = FlatServerDetail::Row;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// No open server, or one whose status hasn't come in, reads as a default state, so callers needn't
// handle a missing one.
sm::ServerState status_of(const Shell& shell) {
    const auto& s = shell.servers;
    if (!s.open) return {};
    const auto found = s.statuses.find(s.open->id);
    return found == s.statuses.end() ? sm::ServerState{} : found->second;
}

// Splits at the first dot: "world.game_mode" gives "world" and "game_mode", and a key without a
// dot gives an empty name. Both parts are views into the argument and mustn't outlive it.
std::pair<std::string_view, std::string_view> split_key(std::string_view dotted) {
    const auto dot = dotted.find('.');
    if (dot == std::string_view::npos) return {dotted, {}};
    return {dotted.substr(0, dot), dotted.substr(dot + 1)};
}

// Null stands for settings not read, a missing section and a missing name alike. This looks only
// at the settings held, not at the pending edits; server_setting_text covers both.
const json::Value* setting_value(const ServersState& s, std::string_view dotted) {
    if (!s.settings) return nullptr;
    const auto [section, name] = split_key(dotted);
    const auto* in = s.settings->find(section);
    return in ? in->find(name) : nullptr;
}

// An optional sign and decimal digits; anything else (or nothing) reads 0.
std::int64_t whole_number(std::string_view text) {
    // from_chars refuses a leading "+", so it is taken off by hand: "+7" reads 7.
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    // from_chars reads a "-" of its own: none may follow the "+".
    if (plus && text.starts_with('-')) return 0;
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Stopping before the end of the text means something other than digits followed, so "12a"
    // reads 0 and not 12.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? n : 0;
}

struct Bounds {
    std::int64_t low, high;
};

// The number one step away, or none past the ends of the 64-bit range.
std::optional<std::int64_t> step_from(std::int64_t number, std::int64_t by) {
    std::int64_t target = 0;
    // The builtin reports overflow without the undefined behaviour of a plain signed addition, so
    // a huge stored number can't wrap round into the allowed range.
    if (__builtin_add_overflow(number, by, &target)) return std::nullopt;
    return target;
}
// Both the drawn stepper and the click on it take their range from here, so the buttons shown live
// and the steps accepted agree. A key not listed has no stepper.
std::optional<Bounds> stepper_bounds(std::string_view key) {
    if (key == "server.max_players") return Bounds{1, 100};
    if (key == "server.view_distance" || key == "server.simulation_distance") return Bounds{2, 32};
    if (key == "updates.keep") return Bounds{0, 5};
    return std::nullopt;
}

// The key must be one that stepper_bounds knows: its result is dereferenced unchecked.
Row stepper(const ServersState& s, std::string label, std::string description, std::string key) {
    const auto bounds = *stepper_bounds(key);
    Row row{.label = tr(label), .description = std::move(description), .control = Row::Control::Stepper};
    row.number = whole_number(server_setting_text(s, key));
    const auto step = [&](std::string_view suffix, std::int64_t by) {
        // A button is live only when its target lies within the bounds. At a view distance of 32,
        // "less" is live and leads to 31, while "more" is inert though it still carries 33.
        const auto target = step_from(row.number, by);
        return FlatServerDetail::Step{fmt::format("{}-{}", key, suffix),
                                      target && *target >= bounds.low && *target <= bounds.high,
                                      target.value_or(row.number)};
    };
    row.less = step("less", -1);
    row.more = step("more", 1);
    // Moved last, since the step lambda above reads the key by reference to build the buttons'
    // ids.
    row.key = std::move(key);
    return row;
}

// The page's settings as the server choices read them: the pending edit, else
// the stored value. The page takes the clicks itself (`set_server_setting`).
class PageSettings final : public ChoiceServices {
public:
    // Keeps a reference, so it must not outlive the state it was made from; choice() uses it
    // within one call.
    explicit PageSettings(const ServersState& s) : s_(s) {}
    void reset_pack_list() override {}
    void refetch_releases() override {}
    void start_mod_search() override {}
    std::string server_setting_text(std::string_view section, std::string_view key) override {
        return launcher_view::server_setting_text(s_, fmt::format("{}.{}", section, key));
    }
    // Does nothing, so that building a row can't change a setting; the remaining overrides are
    // inert for the same reason.
    void set_server_setting(std::string_view, std::string_view) override {}
    base::Result<void> store_skin_model(bool) override { return {}; }
    void recompute_palette() override {}

private:
    const ServersState& s_;
};

Row choice(const ServersState& s, std::string label, std::string description, std::string_view prefix,
           std::string key, const std::vector<glass_ui::Choice<std::string>>& options) {
    Row row{.label = tr(label), .description = std::move(description), .control = Row::Control::Choice};
    PageSettings settings(s);
    // Looks up the current value through PageSettings, so a pending edit is already the selected
    // option. Option ids are made from the untranslated label and stay the same in each language;
    // an empty current value selects no option.
    const auto place = server_choice_setting(settings, prefix, key, options);
    for (const auto& option : place.options)
        row.options.push_back({fmt::format("{}-{}", place.id, option.label), tr(option.label), option.value,
                               !place.current.empty() && option.value == place.current, std::string(option.label)});
    row.prefix = std::string(place.id);
    row.key = std::move(key);
    return row;
}

Row switch_row(std::string label, std::string description, std::string id, bool on, bool active) {
    return Row{.label = tr(label), .description = std::move(description), .control = Row::Control::Switch,
               .key = std::move(id), .on = on, .active = active};
}

// The halves are translated one by one, so a single hint serves many descriptions without a text
// for each pair.
std::string with_hint(std::string_view description, std::string_view hint) {
    return tr(description) + " " + tr(hint);
}

// A server action, or the server's deletion, runs.
bool busy(const Shell& shell) { return shell.servers.starting_id.has_value() || shell.servers.removing; }

// The change shown at once: the settings as the page holds them take the
// value, typed as the value it replaces (a switch, a number, else a text;
// with nothing to replace, as the server program writes such a text).
// A section not there yet is made; a key without one is only written.
void show_setting(ServersState& s, std::string_view dotted, const std::string& value) {
    // The whole edit is skipped when there is nothing to show it in or when the key names no
    // section; the caller still queues it for saving.
    if (!s.settings || !s.settings->is_object() || dotted.find('.') == std::string_view::npos) return;
    const auto [section, name] = split_key(dotted);
    auto* in = s.settings->find(section);
    // A section holding something other than an object is left as it is, since no name could be
    // set in it.
    if (in && !in->is_object()) return;
    const json::Value* current = in ? in->find(name) : nullptr;
    // Text is the starting type; the branches below replace it only where the old value, or the
    // look of the new one, calls for another.
    json::Value typed = value;
    if (current && current->is_bool()) {
        typed = value == "true";
    } else if (current && current->is_number()) {
        // A signed whole number; anything else shows as no value until the server's own is read.
        const std::string_view digits = value.starts_with('+') || value.starts_with('-') ? std::string_view(value).substr(1)
                                                                                          : std::string_view(value);
        // The "+" is dropped for from_chars, while digits has lost either sign for the check
        // below. "-5" gives -5 and "+5" gives 5, but "+-5" fails, as its digits still hold a "-".
        const std::string_view signed_text = value.starts_with('+') ? std::string_view(value).substr(1) : value;
        std::int64_t number = 0;
        const auto [end, fault] = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), number);
        const bool whole = !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }) &&
                           fault == std::errc() && end == signed_text.data() + signed_text.size();
        // Null reads as empty text in server_setting_text, so a bad number shows as a blank and
        // not as a wrong figure.
        typed = whole ? json::Value(number) : json::Value(nullptr);
    } else if (!current || current->is_null()) {
        // With no old value the text itself decides: "true" becomes a switch, "10" a number, and
        // "6h" stays text. The limit of 18 digits keeps the number within 64 signed bits, which
        // hold any of that length.
        if (value == "true" || value == "false") typed = value == "true";
        else if (!value.empty() && value.size() < 19 && std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; }))
            typed = static_cast<std::uint64_t>(whole_number(value));
    }
    if (!in) {
        // The section has to be looked up again after it is made, because the pointer from the
        // first search is null.
        s.settings->set(section, json::Value(json::Object{}));
        in = s.settings->find(section);
    }
    in->set(name, std::move(typed));
}

}  // namespace

// Pending edits are searched from the back so the newest one wins, and they win over the stored
// value: with 10 stored and 12 pending, the text is "12".
std::string server_setting_text(const ServersState& s, std::string_view dotted_key) {
    for (auto it = s.pending_settings.rbegin(); it != s.pending_settings.rend(); ++it)
        if (it->first == dotted_key) return it->second;
    const auto* value = setting_value(s, dotted_key);
    if (!value || value->is_null()) return {};
    // A text comes back bare; going through the writer would put JSON quotes around it. Numbers
    // and switches do go through it and give texts such as "10" and "true".
    if (const auto* text = value->as_string()) return text->str();
    json::Writer w;
    w.value(*value);
    return w.take();
}

// Counts in thousands, not in 1024s: 1,500,000,000 bytes read "1.50 GB".
std::string server_memory_text(std::uint64_t bytes) {
    return fmt::format("{:.2f} GB", static_cast<double>(bytes) / 1e9);
}

// Each range drops what is smaller than its second unit: 3700 s is "1 h 01 min", and 90000 s is "1
// d 1 h".
std::string uptime_label(std::uint64_t seconds) {
    if (seconds < 60) return fmt::format("{} s", seconds);
    if (seconds < 3600) return fmt::format("{} min", seconds / 60);
    if (seconds < 86400) return fmt::format("{} h {:02} min", seconds / 3600, seconds % 3600 / 60);
    return fmt::format("{} d {} h", seconds / 86400, seconds % 86400 / 3600);
}

// Expects a 19-character stamp, one separator and then the kind. The stamp splits at its
// underscore into day and time, and only the time has its dashes turned into colons, so "12-30-05"
// reads "12:30:05".
BackupLabels backup_labels(std::string_view name) {
    std::string_view stem = name;
    while (stem.ends_with(".zip")) stem.remove_suffix(4);
    // Stamp, separator and at least one character of kind make 21. Anything shorter can't have
    // that shape, so the whole name becomes the title and the kind stays empty.
    if (stem.size() < 21) return {std::string(stem), {}};
    const auto stamp = stem.substr(0, 19);
    const auto underscore = stamp.find('_');
    std::string title;
    if (underscore == std::string_view::npos) {
        title = std::string(stamp) + "  UTC";
    } else {
        std::string time(stamp.substr(underscore + 1));
        std::ranges::replace(time, '-', ':');
        title = std::string(stamp.substr(0, underscore)) + " " + time + " UTC";
    }
    // Character 19 is the separator and is skipped without a look at what it is.
    const auto rest = stem.substr(20);
    std::string kind(rest);
    if (rest == "before-update") kind = "Before an update";
    else if (rest == "manual") kind = "Made by hand";
    else if (rest == "auto") kind = "Automatic";
    else if (rest.starts_with("before-")) {
        std::string to(rest.substr(7));
        // Dashes become dots only in a "v" followed by digits and dashes: "before-v1-4-2" gives
        // "Before updating to v1.4.2", while "v2-beta" keeps its dash. The fixed "before-update"
        // was matched earlier, so it doesn't come here as a version called "update".
        const bool version = to.size() > 1 && to.front() == 'v' &&
                             std::ranges::all_of(to.substr(1), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
        if (version) std::ranges::replace(to, '-', '.');
        kind = "Before updating to " + to;
    }
    return {std::move(title), std::move(kind)};
}

std::string server_setting_label(std::string_view key) {
    // Words that stand inside "Saved. Restart to apply: {settings}.".
    static constexpr std::pair<std::string_view, std::string_view> labels[] = {
        {"server.port", "the port"},
        {"server.motd", "the message in the server list"},
        {"server.max_players", "most players"},
        {"server.online_mode", "account checks"},
        {"server.view_distance", "view distance"},
        {"server.simulation_distance", "simulation distance"},
    };
    // A key without words of its own goes through the translation as it is, so the note still
    // names something.
    for (const auto& [k, label] : labels)
        if (k == key) return tr(label);
    return tr(key);
}

namespace {

// The header: the state, the notes of crashes, work and restarts, and the four figures.
void status_part(FlatServerDetail& d, const Shell& shell, const ServerPageChoices& page, const sm::ServerState& status) {
    const auto& s = shell.servers;
    d.tab = page.tab;
    // Set before the rest because the figures, tone and notes below depend on it, as do the
    // Settings and Backups tabs built afterwards.
    d.stopped = status.phase == "stopped";
    d.back_link = s.server_list.size() > 1 || !shell.create_dialog;
    d.status_line = server_status_label(status);
    if (status.uptime_seconds && !d.stopped)
        d.status_line += " \u00B7 " + i18n::translate_with("up {time}", {{"time", uptime_label(*status.uptime_seconds)}});
    using Tone = FlatServerDetail::Tone;
    // Any crash counted keeps a running server from the success tone, as does a phase that is
    // neither running nor stopped.
    d.status_tone = d.stopped ? Tone::Muted : status.phase == "running" && status.crashes == 0 ? Tone::Success : Tone::Accent;
    if (status.crashes != 0)
        d.crash_note = fmt::format("The game crashed {} time{} and was restarted by itself{}.", status.crashes,
                                   status.crashes == 1 ? "" : "s",
                                   status.last_crash ? fmt::format(" (last: {})", *status.last_crash) : "");
    d.busy = busy(shell);
    if (d.busy) {
        d.busy_line = page.busy_label.value_or(tr("Working")) + "\u2026 " +
                      (s.progress_lines.empty() ? std::string() : s.progress_lines.back());
    }
    // A stopped server gets no such note: its next start uses the saved settings anyway.
    if (!s.restart_needed.empty() && !d.stopped) {
        std::string keys;
        for (const auto& key : s.restart_needed) keys += (keys.empty() ? "" : ", ") + server_setting_label(key);
        d.restart_note = i18n::translate_with("Saved. Restart to apply: {settings}.", {{"settings", keys}});
    }
    const std::string dash = "\u2013";
    // A stopped server shows dashes, so figures left from its last run don't pass for live ones.
    // While it runs, a figure it hasn't reported is a dash too.
    d.figures = {
        {d.stopped ? dash : fmt::format("{} / {}", status.players.size(), status.max_players.value_or(0)),
         tr("Players online")},
        {!d.stopped && status.tps ? fmt::format("{:.1f}", *status.tps) : dash, tr("TPS \u00B7 20 is full speed")},
        {!d.stopped && status.mspt ? fmt::format("{:.1f} ms", *status.mspt) : dash, tr("MSPT \u00B7 tick time")},
        {!d.stopped && status.rss_bytes ? server_memory_text(*status.rss_bytes) : dash, tr("RAM")},
    };
}

// The Settings tab's rows, or why there are none.
void settings_part(FlatServerDetail& d, const ServersState& s, const ServerPageChoices& page) {
    // background without a value means the server's facts haven't been read yet, which is why it
    // is tested before the error and before the verdict on the program's age.
    if (!s.settings) {
        // A server program that failed to read them says why; one that
        // answered without them is too old.
        if (!s.background) d.settings_message = tr("Reading the settings\u2026");
        else if (s.settings_error) d.settings_message = *s.settings_error;
        else
            d.settings_message = tr("This server's Torvane is too old to show its settings here. Update it on the "
                                    "Backups tab, then they appear.");
    } else {
        // The two hints sort the settings by when a change counts: hint_a for those a running
        // server takes at once, hint_b for those that wait for a restart. On a stopped server both
        // say the same.
        const bool running = !d.stopped;
        const std::string_view hint_a = running ? "Applies at once." : "Used from the next start.";
        const std::string_view hint_b = running ? "Saved now, used after a restart." : "Used from the next start.";
        // Text typed but not yet saved wins over the stored message, so a rebuild of the page
        // doesn't wipe what the player is typing. The port field works the same way.
        d.settings.push_back(Row{.label = tr("Message in the server list"),
                                 .description = with_hint("What players see under the server's name (the MOTD).", hint_b),
                                 .control = Row::Control::Field,
                                 .key = "server.motd",
                                 .field = "field-Motd",
                                 .text = page.motd_field.value_or(server_setting_text(s, "server.motd")),
                                 .placeholder = tr("A Minecraft Server"),
                                 .width = 260,
                                 .save = "motd-save"});
        d.settings.push_back(choice(s, "Game mode", with_hint("For players who join for the first time.", hint_a),
                                    "set-mode", "world.game_mode", server_mode_options()));
        d.settings.push_back(choice(s, "Difficulty", tr(hint_a), "set-difficulty", "world.difficulty",
                                    server_difficulty_options()));
        // The rule can be read and changed only on a running server that has reported it.
        // Otherwise the switch is drawn on but inert, and flip_server_switch refuses the click by
        // the same test.
        const bool pvp_known = running && s.pvp != sm::PvpState::NotKnown;
        d.settings.push_back(switch_row("Players can hurt each other (PvP)",
                                        tr(running ? "A rule of the world. Applies at once."
                                                   : "A rule of the world: start the server to change it."),
                                        "pvp", pvp_known ? s.pvp == sm::PvpState::On : true, pvp_known));
        d.settings.push_back(stepper(s, "Most players at once", with_hint("Operators can always join.", hint_b),
                                     "server.max_players"));
        d.settings.push_back(stepper(s, "View distance",
                                     with_hint("How far players see, in chunks (2 to 32). Lower is lighter.", hint_b),
                                     "server.view_distance"));
        d.settings.push_back(stepper(
            s, "Simulation distance",
            with_hint("How far from players crops grow and mobs move, in chunks.", hint_b), "server.simulation_distance"));
        Row port{.label = tr("Port"),
                 .description = with_hint("1024 to 65535. Friends type it after the address unless it's 25565.", hint_b),
                 .control = Row::Control::Field,
                 .key = "server.port",
                 .field = "field-Port",
                 .text = page.port_field.value_or(server_setting_text(s, "server.port")),
                 .placeholder = "25565",
                 .width = 100,
                 .save = "port-save"};
        d.settings.push_back(std::move(port));
        // Reading the held settings is enough here, because set_server_setting writes an edit into
        // them at once. A missing value, or one that isn't a switch, counts as off.
        const auto* online = setting_value(s, "server.online_mode");
        const bool online_on = online && online->as_bool() && *online->as_bool();
        d.settings.push_back(switch_row(
            "Check Minecraft accounts",
            with_hint(online_on ? "On: players must own Minecraft and sign in with Microsoft."
                                : "Off: anyone can play under any name, so keep Friends only on.",
                      hint_b),
            "online-mode", online_on, true));
        // Unknown is drawn as off, but the row stays inert until the state is known and no action
        // runs.
        const bool background_on = s.background.value_or(false);
        d.settings.push_back(switch_row(
            "Run in the background and at login",
            tr(background_on ? "On: starts when you log in to this computer, keeps running when the launcher closes, "
                               "and comes back by itself if the computer restarts."
                             : "Off: the server stops when you close the launcher."),
            "background", background_on, !d.busy && s.background.has_value()));
    }
}

// The Backups tab: the automatic backups' line and the backups made.
void backups_part(FlatServerDetail& d, const ServersState& s, const ServerPageChoices& page) {
    d.backup_hint = tr(d.stopped ? "Zips the world and the server's settings into its backups folder."
                                 : "Players stay online: the world is saved, then zipped.");
    // Facts that came without settings mark a program too old to list its backups. While neither
    // has come, the other branch runs and simply has no rows to add yet.
    if (s.background && !s.settings) {
        d.backups_too_old = tr("This server's Torvane is too old to list its backups here: they're in its backups "
                               "folder. Update it below.");
    } else {
        // Both "0" and no value at all mean off; anything else, such as "6h", is an interval.
        const auto every = server_setting_text(s, "backups.every");
        d.auto_backup = !every.empty() && every != "0";
        d.auto_backup_text =
            d.auto_backup ? i18n::translate_with("On: every {every} while the server runs, keeping the last {keep}. "
                                                 "Backups you make yourself are never deleted.",
                                                 {{"every", every}, {"keep", server_setting_text(s, "backups.keep")}})
                          : tr("Off: only the backups you make.");
        d.restore_notice = page.restore_armed.has_value();
        // The id carries the row's index, which restore_backup takes, but the armed mark is
        // compared by name, so a list that shifts doesn't move it to another backup.
        for (std::size_t i = 0; i < s.backups.size(); ++i) {
            const auto& backup = s.backups[i];
            auto labels = backup_labels(backup.name);
            const auto size = size_label(backup.bytes);
            d.backups.push_back({fmt::format("restore-{}", i), backup.name, std::move(labels.title),
                                 labels.kind.empty() ? size : labels.kind + " \u00B7 " + size,
                                 page.restore_armed == backup.name});
        }
    }
}

// The Updates tab: the status's versions first, then the last check's, then
// the release the launcher's own server programs are.
void updates_part(FlatServerDetail& d, const ServersState& s, const sm::ServerState& status) {
    // Each source is asked only if the one before it has no version, and "?" is left when none
    // has.
    std::string release = "?";
    const auto* runtime = s.facts ? s.facts->find("runtime") : nullptr;
    if (status.installed) release = *status.installed;
    else if (s.update && s.update->installed) release = *s.update->installed;
    else if (runtime && runtime->as_string()) release = runtime->as_string()->str();
    // The last check counts only if it found an update and also names the release; the sentence
    // and update_server_now both need the tag.
    if (status.available) d.newer_tag = status.available;
    else if (s.update && s.update->available && s.update->newest) d.newer_tag = s.update->newest;
    if (d.newer_tag)
        d.version_text = i18n::translate_with("Update available: Torvane {tag} (this server runs {release}). Updating "
                                              "backs up the world first, and goes back by itself if the new version "
                                              "doesn't start.",
                                              {{"tag", *d.newer_tag}, {"release", release}});
    else if (s.update)
        d.version_text = i18n::translate_with("Up to date: Torvane {release}.", {{"release", release}});
    else if (status.last_update)
        d.version_text = "Torvane " + release + ". " + *status.last_update;
    else
        d.version_text = "Torvane " + release + ".";
    d.checking = s.updating;
    // The row appears only for a server whose settings hold this value, so one that doesn't know
    // it gets no stepper.
    if (const auto* keep = setting_value(s, "updates.keep"); keep && !keep->is_null())
        d.keep_versions = stepper(s, "Older versions kept",
                                  tr("Downloaded versions kept besides the one in use and the one an update can go "
                                     "back to."),
                                  "updates.keep");
}

}  // namespace

FlatServerDetail flat_server_detail(const Shell& shell, const ServerPageChoices& given) {
    const auto& s = shell.servers;
    // Choices of another server than the open one count as fresh.
    const ServerPageChoices fresh;
    // fresh is declared first so that the reference has something to bind to that lives as long as
    // the function.
    const auto& page = s.open && given.folder == s.open->folder ? given : fresh;
    const auto status = status_of(shell);
    FlatServerDetail d;
    // The header goes first: the tabs read the stopped and busy marks it sets.
    status_part(d, shell, page, status);
    settings_part(d, s, page);
    backups_part(d, s, page);
    updates_part(d, s, status);
    return d;
}

void settle_server_page(Shell& shell) {
    auto& page = shell.server_page;
    const auto& s = shell.servers;
    const std::optional<std::string> open = s.open ? std::optional(s.open->folder) : std::nullopt;
    // A change of server, or closing the last one, throws away the tab, typed fields, armed
    // buttons and labels together, so an armed delete can't carry over to another server.
    if (page.folder != open) {
        page = ServerPageChoices{};
        page.folder = open;
    }
    if (!busy(shell)) {
        page.busy_label.reset();
        // The notice waits here from the start of the action until nothing runs. It is shown only
        // if no error stands, and is dropped either way, so it can't turn up after a later action.
        if (page.done_notice) {
            if (!shell.servers.page_error) shell.servers.page_notice = std::move(page.done_notice);
            page.done_notice.reset();
        }
    }
}

void choose_server_tab(Shell& shell, ServerTab tab) {
    settle_server_page(shell);
    shell.server_page.tab = tab;
    // Leaving a tab disarms the restore; coming back, the first click on a backup must arm it
    // again.
    shell.server_page.restore_armed.reset();
}

void set_server_setting(Shell& shell, const ShellHooks& hooks, std::string_view dotted_key, std::string value) {
    auto& s = shell.servers;
    if (!s.open) return;
    // Done before the value is moved into the pending list below.
    show_setting(s, dotted_key, value);
    // The newest change of a key goes last, in the order the changes were made.
    std::erase_if(s.pending_settings, [&](const auto& pair) { return pair.first == dotted_key; });
    // With port, then MOTD, then port again changed, the list holds MOTD and the second port.
    s.pending_settings.emplace_back(std::string(dotted_key), std::move(value));
    s.page_notice.reset();
    if (auto saved = save_server_settings(shell, hooks); !saved) s.page_error = saved.error().message();
}

void type_server_field(Shell& shell, ServerField field, std::string text) {
    // Settling first ties the page's choices to the open server; text written before that would be
    // wiped by the next settle as another server's.
    settle_server_page(shell);
    auto& page = shell.server_page;
    if (field == ServerField::Motd) {
        page.motd_field = std::move(text);
    } else {
        page.port_field = std::move(text);
    }
}

void step_server_setting(Shell& shell, const ShellHooks& hooks, std::string_view id) {
    // The last dash separates key from direction: "server.view_distance-more" gives
    // "server.view_distance" and "more".
    const auto dash = id.rfind('-');
    if (dash == std::string_view::npos) return;
    const auto key = id.substr(0, dash);
    const auto suffix = id.substr(dash + 1);
    const auto bounds = stepper_bounds(key);
    if (!bounds || (suffix != "less" && suffix != "more")) return;
    // Starts from the current text, pending edits included, and not from the target the button was
    // drawn with, so two quick clicks on 10 lead to 12.
    const auto number = whole_number(server_setting_text(shell.servers, key));
    const auto target = step_from(number, suffix == "more" ? 1 : -1);
    // Checked again here, as the value may have moved to its limit since the button was drawn
    // live.
    if (!target || *target < bounds->low || *target > bounds->high) return;
    set_server_setting(shell, hooks, key, std::to_string(*target));
}

void flip_server_switch(Shell& shell, const ShellHooks& hooks, std::string_view id) {
    settle_server_page(shell);
    auto& s = shell.servers;
    if (!s.open) return;
    const bool running = status_of(shell).phase != "stopped";
    if (id == "pvp") {
        // Without a known state there is nothing to flip, and a stopped server has nobody to take
        // the command.
        if (!running || s.pvp == sm::PvpState::NotKnown) return;
        // The switch flips before the server answers.
        s.pvp = s.pvp == sm::PvpState::On ? sm::PvpState::Off : sm::PvpState::On;
        // The state was flipped just above, so the command sends the new value and not the old
        // one.
        if (auto sent = send_server_command(shell, hooks, s.pvp == sm::PvpState::On ? "gamerule pvp true" : "gamerule pvp false");
            !sent)
            s.page_error = sent.error().message();
    } else if (id == "online-mode") {
        const auto* online = setting_value(s, "server.online_mode");
        const bool on = online && online->as_bool() && *online->as_bool();
        set_server_setting(shell, hooks, "server.online_mode", on ? "false" : "true");
    } else if (id == "background") {
        // Turning this on or off is an action like a restart, so it waits for any other to end and
        // needs the current state to choose between install and uninstall.
        if (busy(shell) || !s.background) return;
        if (*s.background)
            run_page_action(shell, hooks, tr("Turning off running in the background"), {"service", "uninstall"});
        else
            run_page_action(shell, hooks, tr("Setting it to run in the background"), {"service", "install"});
    } else if (id == "friends-only") {
        flip_friends_only(shell, hooks, flat_server_players(shell, {}).friends_only);
    } else if (id == "auto-backup") {
        // Turning the backups back on sets "6h", whatever interval stood there before they were
        // turned off.
        const auto every = server_setting_text(s, "backups.every");
        set_server_setting(shell, hooks, "backups.every", !every.empty() && every != "0" ? "0" : "6h");
    }
}

void run_page_action(Shell& shell, const ShellHooks& hooks, std::string label, std::vector<std::string> args,
                     std::optional<std::string> notice) {
    // Settling must come before the new label and notice are set: it clears the label when nothing
    // runs, and starts the choices over when the server has changed.
    settle_server_page(shell);
    auto& s = shell.servers;
    if (!s.open || busy(shell)) return;
    // A copy, so the id and folder passed on stay valid even if the call changes the open server.
    const auto open = *s.open;
    if (auto ran = run_server_action(shell, hooks, open.id, open.folder, args); !ran) {
        s.page_error = ran.error().message();
        return;
    }
    // The old progress goes only once the action has started; otherwise the busy line would open
    // with the last line of earlier work.
    s.progress_lines.clear();
    s.page_notice.reset();
    // Set after the start succeeded, so a refused action leaves no notice behind for
    // settle_server_page to show as if it had been done.
    shell.server_page.busy_label = std::move(label);
    shell.server_page.done_notice = std::move(notice);
}

void restart_server(Shell& shell, const ShellHooks& hooks) {
    // Checked here as well as in run_page_action, because the list of settings awaiting a restart
    // is cleared first and must survive a click that starts nothing.
    if (busy(shell) || status_of(shell).phase == "stopped") return;
    shell.servers.restart_needed.clear();
    run_page_action(shell, hooks, tr("Restarting"), {"restart"});
}

void restore_backup(Shell& shell, const ShellHooks& hooks, std::size_t index) {
    settle_server_page(shell);
    auto& page = shell.server_page;
    const auto& backups = shell.servers.backups;
    if (index >= backups.size()) return;
    const auto name = backups[index].name;
    // The first click on a backup arms it and the second restores it. A click on another one moves
    // the mark there, so two clicks on different rows restore neither.
    if (page.restore_armed != name) {
        page.restore_armed = name;
        return;
    }
    page.restore_armed.reset();
    // A confirming click while another action runs only disarms.
    if (busy(shell)) return;
    // The second click was the player's consent, so "--yes" goes along with the command. The
    // notice names the backup by the same title its row has.
    run_page_action(shell, hooks, tr("Restoring"), {"restore", name, "--yes"},
                    "The world is back as it was on " + backup_labels(name).title +
                        ". The one it replaced is in the backups folder.");
}

void cancel_restore(Shell& shell) { shell.server_page.restore_armed.reset(); }

void check_for_server_update(Shell& shell, const ShellHooks& hooks) {
    auto& s = shell.servers;
    // One check at a time, and none during an action.
    if (!s.open || s.updating || busy(shell)) return;
    if (auto checked = check_server_update(shell, hooks); !checked) s.page_error = checked.error().message();
}

void update_server_now(Shell& shell, const ShellHooks& hooks) {
    // Worked out before the last check is thrown away on the next lines, since the tag may come
    // from it. The detail holds its own copy, which is the one tested and used below.
    const auto detail = flat_server_detail(shell, shell.server_page);
    auto& s = shell.servers;
    s.update.reset();
    if (!s.open || !detail.newer_tag || busy(shell)) return;
    const auto& tag = *detail.newer_tag;
    run_page_action(shell, hooks, "Updating to " + tag, {"update"},
                    "Updated to Torvane " + tag + ". The world was backed up first (Backups).");
}

// Gives the first reason against deleting, or none when it may go ahead. What the player can do
// something about comes first: stopping the server, then turning the background off. The last
// reason also covers edits not yet saved and a background state still unknown, so missing facts
// don't count as permission.
std::optional<std::string> server_delete_gate(const Shell& shell) {
    const auto& s = shell.servers;
    if (status_of(shell).phase != "stopped") return tr("Stop the server before deleting it.");
    if (s.background.value_or(false)) return tr("Turn off running in the background before deleting it.");
    if (busy(shell) || s.saving || !s.pending_settings.empty() || !s.background)
        return tr("Wait for the current operation to finish.");
    return std::nullopt;
}

ServerDeleteRow server_delete_row(const Shell& shell, const ServerPageChoices& given, std::string_view name) {
    const auto& s = shell.servers;
    const ServerPageChoices fresh;
    const auto& page = s.open && given.folder == s.open->folder ? given : fresh;
    ServerDeleteRow row;
    row.armed = page.delete_armed;
    row.gate = server_delete_gate(shell);
    row.can_arm = s.open && !row.gate;
    row.typed = page.delete_typed;
    row.name = std::string(name);
    // The typed name must match exactly, capitals and blanks included, and a server with an empty
    // name can't be confirmed, or an untouched field would match it.
    row.can_confirm = row.can_arm && !name.empty() && page.delete_typed == name;
    const std::string prompt = tr("Type {name} to confirm.");
    const auto at = prompt.find("{name}");
    // Cut round the placeholder so the name can be drawn apart: "Type " before it and " to
    // confirm." after, 6 being the length of "{name}". A translation without the placeholder goes
    // whole into the first part.
    row.prompt_before = at == std::string::npos ? prompt : prompt.substr(0, at);
    row.prompt_after = at == std::string::npos ? std::string() : prompt.substr(at + 6);
    return row;
}

void arm_server_delete(Shell& shell) {
    settle_server_page(shell);
    if (!shell.servers.open || server_delete_gate(shell)) return;
    shell.server_page.delete_armed = true;
    // Emptied on each arming, so a name typed before a cancel doesn't leave the confirm button
    // live straight away.
    shell.server_page.delete_typed.clear();
}

void cancel_server_delete(Shell& shell) { shell.server_page.delete_armed = false; }

void type_server_delete(Shell& shell, std::string text) {
    settle_server_page(shell);
    shell.server_page.delete_typed = std::move(text);
}

void confirm_server_delete(Shell& shell, const ShellHooks& hooks, std::string_view name) {
    settle_server_page(shell);
    auto& s = shell.servers;
    // All conditions are worked out afresh, because the server may have started, or an edit been
    // queued, between drawing the button and the click.
    if (!s.open || !shell.server_page.delete_armed || !server_delete_row(shell, shell.server_page, name).can_confirm) return;
    if (auto started = delete_hosted_server(shell, hooks, s.open->folder); !started) {
        s.page_error = started.error().message();
        return;
    }
    // Cleared only after the deletion started, so a refused one leaves the page's earlier notice
    // and progress as they were.
    s.page_notice.reset();
    s.progress_lines.clear();
    shell.server_page.busy_label = "Moving server to trash";
}

}  // namespace launcher_view
