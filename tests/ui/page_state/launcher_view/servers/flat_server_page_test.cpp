// The flat page of one hosted server: what its settings rows, backups and
// updates show, and what its controls record, save or start.
#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

using launcher_view::FlatServerDetail;
using launcher_view::ServerField;
using launcher_view_test::Started;

// Stands in for the launcher with one server's page open. The tests write what the server would
// report straight into shell.servers, call the page's functions with the recording hooks, then
// read the outcome from detail(), which is worked out anew from the shell on each call, or from
// the recorded jobs. No job ends by itself: a save or action counts as running until a test
// delivers its message, and several tests rely on that to check what is held back meanwhile.
struct Page {
    launcher_view::Shell shell;
    Started started;
    // Members are initialised in the order they are declared, so `started` has to stand above
    // `hooks`. The hooks hold its address, so a copied or moved Page would go on recording into
    // the old one.
    launcher_view::ShellHooks hooks = started.hooks();

    Page() {
        launcher_view::open_server(shell, "One", "/srv/one");
        // Settling follows opening, here and where a test opens a second server; the page's typed
        // fields are seeded for the new server by then.
        launcher_view::settle_server_page(shell);
    }
    // Sets both halves of what the page waits for. With `background` unset the page says it is
    // still reading; with it set but no settings, it says the server is too old. The text must be
    // valid JSON, as the parse result is dereferenced unchecked.
    void details(std::string_view settings) {
        shell.servers.settings = *json::parse(settings);
        shell.servers.background = false;
    }
    // Statuses are found by the server's id, so the key must match the "One" that the constructor
    // opens. The entry is created if it is absent.
    void running() { shell.servers.statuses["One"].phase = "running"; }
    FlatServerDetail detail() const { return launcher_view::flat_server_detail(shell, shell.server_page); }
    // The reference points into one static snapshot that the next call replaces, so finish with
    // one row before asking for another. A key without a row throws, which fails the test instead
    // of returning an empty row.
    const FlatServerDetail::Row& row(std::string_view key) const {
        static FlatServerDetail held;
        held = detail();
        for (const auto& r : held.settings)
            if (r.key == key) return r;
        throw std::runtime_error("no row " + std::string(key));
    }
    // The settings the last save sent, as key=value.
    std::vector<std::string> saved() const {
        std::vector<std::string> pairs;
        // Walks back from the newest job to the last save; the test-then-decrement keeps the
        // unsigned index from wrapping at 0. With two jobs it visits 1, then 0. If nothing was
        // saved the result is empty.
        for (std::size_t i = started.jobs.size(); i-- > 0;)
            if (started.jobs[i] == "server-save-settings") {
                // Values are read as strings because a save sends text even for numbers and
                // switches, such as "11" or "true".
                for (const auto& one : *started.requests[i].find("settings")->as_array())
                    pairs.push_back(one.find("key")->as_string()->str() + "=" + one.find("value")->as_string()->str());
                break;
            }
        return pairs;
    }
};

TEST(FlatServerPage, TheSettingsTabWaitsForTheDetailsThenShowsTheirValues) {
    Page p;
    EXPECT_EQ(p.detail().settings_message, "Reading the settings\u2026");
    // Only the background answer is set: the details have come, but without settings, which the
    // page takes as a server too old to give them.
    p.shell.servers.background = false;
    EXPECT_EQ(p.detail().settings_message,
              "This server's Torvane is too old to show its settings here. Update it on the Backups tab, then they "
              "appear.");
    EXPECT_TRUE(p.detail().backups_too_old);
    p.shell.servers.settings_error = "server.toml is damaged";
    EXPECT_EQ(p.detail().settings_message, "server.toml is damaged") << "a failed read says why, not too old";

    // Several values don't fit their rows: online_mode is a string, "tricky" is no offered
    // difficulty, and view_distance is missing. Each must still give a row, without a wrong choice
    // being shown as selected.
    p.details(R"({"server": {"motd": "Hi", "port": 25565, "max_players": 100, "online_mode": "yes"},
                  "world": {"game_mode": "creative", "difficulty": "tricky"}})");
    const auto d = p.detail();
    EXPECT_FALSE(d.settings_message);
    EXPECT_EQ(p.row("server.motd").text, "Hi");
    EXPECT_EQ(p.row("server.port").text, "25565");
    EXPECT_EQ(p.row("server.port").description,
              "1024 to 65535. Friends type it after the address unless it's 25565. Used from the next start.");
    // This refers into the snapshot held by row(), so it is used up before the next row() call.
    const auto& mode = p.row("world.game_mode").options;
    ASSERT_EQ(mode.size(), 3u);
    EXPECT_EQ(mode[1].id, "set-mode-Creative");
    EXPECT_TRUE(mode[1].selected);
    for (const auto& option : p.row("world.difficulty").options) EXPECT_FALSE(option.selected) << option.id;
    // At the top bound only the minus works; a missing view distance reads 0,
    // so neither of its targets is within 2..32.
    EXPECT_TRUE(p.row("server.max_players").less.active);
    EXPECT_FALSE(p.row("server.max_players").more.active);
    EXPECT_EQ(p.row("server.max_players").more.id, "server.max_players-more");
    EXPECT_FALSE(p.row("server.view_distance").less.active);
    EXPECT_FALSE(p.row("server.view_distance").more.active);
    // Not a boolean: shown off, and a click turns it on.
    EXPECT_FALSE(p.row("online-mode").on);
    EXPECT_FALSE(p.row("pvp").active) << "a stopped server's rule cannot change";

    p.running();
    // A starting server already counts as up for the difficulty, which is then described as
    // applying at once. The pvp row needs more: its state must also have been read back.
    p.shell.servers.statuses["One"].phase = "starting";
    EXPECT_EQ(p.row("world.difficulty").description, "Applies at once.");
    EXPECT_FALSE(p.row("pvp").active) << "not read back yet";
    p.shell.servers.pvp = shell_messages::PvpState::Off;
    EXPECT_TRUE(p.row("pvp").active);
    EXPECT_FALSE(p.row("pvp").on);
}

TEST(FlatServerPage, SettingsRowsAreLabelledInTheInterfaceLanguage) {
    Page p;
    p.details(R"({"server": {"port": 25565}, "world": {"game_mode": "survival"}})");
    // The language lives outside the Page, so it has to be put back to English at the end, or
    // later tests comparing English texts would fail. EXPECT lets the loop carry on to that line
    // after a mismatch.
    i18n::set_language(3);  // German, from its shipped catalogue
    struct Case {
        std::string_view key, label;
    };
    // The message and the player limit are missing from the details above, yet their rows exist: a
    // row doesn't depend on its setting being present.
    for (const Case c : {Case{"world.game_mode", "Spielmodus"}, Case{"server.motd", "Nachricht in der Serverliste"},
                         Case{"server.max_players", "Max. Spieler gleichzeitig"},
                         Case{"pvp", "Spieler können sich verletzen (PvP)"},
                         Case{"background", "Im Hintergrund und bei der Anmeldung laufen"}})
        EXPECT_EQ(p.row(c.key).label, c.label) << c.key;
    i18n::set_language(i18n::english);
}

TEST(FlatServerPage, ChangesArePendingShownAtOnceAndSaved) {
    Page p;
    p.details(R"({"server": {"motd": "Hi", "port": 25565, "max_players": 10, "view_distance": 10}, "world": {}})");
    // The button's id is the setting's key plus "-more" or "-less". No save is running, so the
    // step from 10 to 11 is sent at once.
    launcher_view::step_server_setting(p.shell, p.hooks, "server.max_players-more");
    EXPECT_EQ(p.saved(), std::vector<std::string>{"server.max_players=11"});
    // The save took the pending change; the page still shows the new value.
    EXPECT_EQ(p.row("server.max_players").number, 11);
    // While the save runs, later changes pile up, the newest value of a key kept.
    launcher_view::step_server_setting(p.shell, p.hooks, "server.view_distance-less");
    // The second step has to start from the pending 9, not from the server's 10, to reach 8. It
    // replaces the first step's entry instead of adding another.
    launcher_view::step_server_setting(p.shell, p.hooks, "server.view_distance-less");
    // The row's key differs from the setting's: "online-mode" changes server.online_mode. The
    // setting is missing and reads as off, so flipping it gives "true".
    launcher_view::flip_server_switch(p.shell, p.hooks, "online-mode");
    // The first save has had no answer, so it still counts as running and none of the three later
    // changes may start another.
    EXPECT_EQ(p.started.count("server-save-settings"), 1u);
    // Comparing vectors checks the order too: keys stand in the order in which they were first
    // changed.
    EXPECT_EQ(p.shell.servers.pending_settings,
              (std::vector<std::pair<std::string, std::string>>{{"server.view_distance", "8"},
                                                                {"server.online_mode", "true"}}));
    EXPECT_TRUE(p.row("online-mode").on);

    // What is typed shows in its row until another server opens.
    launcher_view::type_server_field(p.shell, ServerField::Port, "2556");
    EXPECT_EQ(p.row("server.port").text, "2556");
    // Another server opened: the fields are seeded afresh.
    launcher_view::open_server(p.shell, "Two", "/srv/two");
    launcher_view::settle_server_page(p.shell);
    // The new server's details come in after settling, and its port must still reach the field in
    // place of the 2556 typed for the first one.
    p.details(R"({"server": {"port": 25600}})");
    EXPECT_EQ(p.row("server.port").text, "25600");
}

// A change shows at once in the kind of the value it replaces; the text
// itself is what the server program is given.
TEST(FlatServerPage, AChangeShowsInTheKindOfTheValueItReplaces) {
    struct Case {
        const char* key;
        const char* text;
        const char* shown;  // the settings' value afterwards, as JSON
    };
    // The old value's kind decides what is shown. A switch becomes true only for "true", so "yes"
    // gives false. A number accepts a sign, but text that is no whole number, or one too big for
    // 64 bits, becomes null. A string stays a string even if it looks like a number. No bounds
    // apply here, so -3 is kept. backups.every has no old value, nor even a section, and is stored
    // as a string.
    const Case cases[] = {
        {"server.online_mode", "false", "false"},
        {"server.online_mode", "yes", "false"},
        {"server.max_players", "+25", "25"},
        {"server.max_players", "-3", "-3"},
        {"server.max_players", "-", "null"},
        {"server.max_players", "", "null"},
        {"server.max_players", "12a", "null"},
        {"server.max_players", "99999999999999999999", "null"},
        {"server.motd", "42", "\"42\""},
        {"server.motd", "true", "\"true\""},
        {"backups.every", "6h", "\"6h\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // Each case needs its own page: the save it starts is not answered, so on a shared page
        // the next change would wait as pending and saved() would still give the first.
        Page p;
        p.details(R"({"server": {"motd": "Hi", "online_mode": true, "max_players": 10}})");
        p.shell.servers.page_notice = "Saved.";
        launcher_view::set_server_setting(p.shell, p.hooks, c.key, c.text);
        // The save carries the text exactly as given: "+25" is sent although the page shows 25,
        // and "12a" is sent although it shows null.
        EXPECT_EQ(p.saved(), std::vector<std::string>{std::string(c.key) + "=" + c.text});
        EXPECT_FALSE(p.shell.servers.page_notice) << "a change ends the last notice";
        // A key is a section and a name around the first dot: "server.max_players" has it at 6,
        // giving "server" and, from 7 on, "max_players".
        const auto dot = std::string_view(c.key).find('.');
        const auto* section = p.shell.servers.settings->find(std::string_view(c.key).substr(0, dot));
        // For backups.every this also shows that the missing section was created as an object.
        ASSERT_TRUE(section && section->is_object());
        const auto* value = section->find(std::string_view(c.key).substr(dot + 1));
        ASSERT_TRUE(value);
        // Written back as JSON, the string "42" keeps its quotes and can't pass for the number 42,
        // which a comparison of plain text would miss.
        json::Writer w;
        w.value(*value);
        EXPECT_EQ(w.take(), c.shown);
    }
}

// A setting reads as the latest edit, else the server's value as text (a
// string without its quotes, other values as JSON, null or missing as
// nothing); a stepper reads a plain whole number only, anything else as 0,
// and offers a step only within its bounds.
TEST(FlatServerPage, SettingsReadAsTheirTextAndSteppersAsWholeNumbers) {
    Page p;
    p.details(R"({"server": {"motd": null, "max_players": 20, "online_mode": true, "ops": ["a", "b"]},
                  "world": {"name": "Lakes"}})");
    EXPECT_EQ(launcher_view::server_setting_text(p.shell.servers, "server.motd"), "");
    EXPECT_EQ(launcher_view::server_setting_text(p.shell.servers, "server.max_players"), "20");
    EXPECT_EQ(launcher_view::server_setting_text(p.shell.servers, "server.online_mode"), "true");
    EXPECT_EQ(launcher_view::server_setting_text(p.shell.servers, "server.ops"), R"(["a","b"])");
    EXPECT_EQ(launcher_view::server_setting_text(p.shell.servers, "world.name"), "Lakes");
    EXPECT_EQ(launcher_view::server_setting_text(p.shell.servers, "world.seed"), "");
    EXPECT_EQ(p.row("server.motd").text, "") << "the message field shows no \"null\"";

    struct Case {
        const char* text;
        std::int64_t shown;
        bool less, more;
    };
    // The bounds are 1 and 100, and a button works only if its target lies within them. From 200
    // the targets are 199 and 201, so neither does. Text that can't be read counts as 0, whose
    // targets are -1 and 1, so only the plus works. "+-5" shows that a single sign is accepted,
    // and the last case is one more than the 64-bit maximum.
    const Case cases[] = {
        {"1", 1, false, true},   {"100", 100, true, false}, {"200", 200, false, false},
        {"+7", 7, true, true},   {"+-5", 0, false, true},   {"-", 0, false, true},
        {"12.5", 0, false, true}, {"1e3", 0, false, true},  {"abc", 0, false, true},
        // At the ends of the 64-bit range a step has no number to go to.
        {"-9223372036854775808", INT64_MIN, false, false}, {"9223372036854775807", INT64_MAX, false, false},
        {"9223372036854775808", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Writing the pending list directly puts the text in front of the server's value of 20
        // without starting a save.
        p.shell.servers.pending_settings = {{"server.max_players", c.text}};
        const auto& row = p.row("server.max_players");
        EXPECT_EQ(row.number, c.shown);
        EXPECT_EQ(row.less.active, c.less);
        EXPECT_EQ(row.more.active, c.more);
        // A click on either button, dimmed or not, saves only a step within the bounds.
        p.shell.servers.pending_settings = {{"server.max_players", c.text}};
        launcher_view::step_server_setting(p.shell, p.hooks, "server.max_players-less");
        launcher_view::step_server_setting(p.shell, p.hooks, "server.max_players-more");
        const auto stepped = launcher_view::server_setting_text(p.shell.servers, "server.max_players");
        // An open button changes the text, so only cases with both buttons closed can be compared:
        // "200" must still be "200" after both clicks, not pulled back to 100.
        if (!c.less && !c.more) {
            EXPECT_EQ(stepped, c.text);
        }
    }
}

// The title block: the state with its uptime while up, its square's tone,
// the crashes' note, and "All servers" unless the create dialog is open over
// a list of one.
TEST(FlatServerPage, TheTitleBlockSaysTheStateUptimeAndCrashes) {
    using Tone = FlatServerDetail::Tone;
    // The last field has a default, so only the case with a known crash reason needs to give it.
    struct Case {
        const char* phase;
        std::uint64_t crashes;
        std::optional<std::uint64_t> uptime;
        const char* line;
        Tone tone;
        std::optional<std::string> note;
        std::optional<std::string> last_crash = std::nullopt;
    };
    // An uptime of 3700 s is 1 h, 1 min and 40 s: the seconds are dropped and the minutes padded
    // to "01". Below a minute, seconds are shown. One crash is enough to turn a running server's
    // tone from Success to Accent. A stopped server shows no uptime even if its status still
    // carries one.
    const Case cases[] = {
        {"running", 0, 3700, "Running \u00B7 up 1 h 01 min", Tone::Success, std::nullopt},
        {"running", 1, std::nullopt, "Running \u00B7 restarted after a crash", Tone::Accent,
         "The game crashed 1 time and was restarted by itself."},
        {"running", 1, std::nullopt, "Running \u00B7 restarted after a crash", Tone::Accent,
         "The game crashed 1 time and was restarted by itself (last: out of memory at 21:04).",
         "out of memory at 21:04"},
        {"running", 2, 59, "Running \u00B7 restarted after a crash \u00B7 up 59 s", Tone::Accent,
         "The game crashed 2 times and was restarted by itself."},
        {"starting", 0, 5, "Starting \u00B7 up 5 s", Tone::Accent, std::nullopt},
        {"stopped", 0, 5, "Stopped", Tone::Muted, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Page p;
        auto& status = p.shell.servers.statuses["One"];
        status.phase = c.phase;
        status.crashes = c.crashes;
        status.uptime_seconds = c.uptime;
        status.last_crash = c.last_crash;
        const auto d = p.detail();
        EXPECT_EQ(d.status_line, c.line);
        EXPECT_EQ(d.status_tone, c.tone);
        EXPECT_EQ(d.crash_note, c.note);
    }
    Page p;
    p.shell.servers.server_list = {{"One", "/srv/one"}};
    EXPECT_TRUE(p.detail().back_link);
    // An empty dialog will do, as only its being open counts for the link.
    p.shell.create_dialog.emplace();
    EXPECT_FALSE(p.detail().back_link);
    // The dialog is still open here, so it is the second server in the list that brings the link
    // back.
    p.shell.servers.server_list.push_back({"Two", "/srv/two"});
    EXPECT_TRUE(p.detail().back_link);
}

// The restart note names the waiting settings in plain words, in the order
// of their keys; a key without words is named as it is; a stopped server has
// nothing to restart.
TEST(FlatServerPage, TheRestartNoteNamesTheWaitingSettingsByKeyOrder) {
    Page p;
    p.running();
    // Sorted by key these are backups.every, server.motd, server.port and server.view_distance,
    // which is the order of the note. The first has no plain words and appears as its key.
    p.shell.servers.restart_needed = {"server.view_distance", "server.port", "server.motd", "backups.every"};
    EXPECT_EQ(p.detail().restart_note,
              "Saved. Restart to apply: backups.every, the message in the server list, the port, view distance.");
    // The order follows the keys, not the words shown: max_players comes before online_mode, so
    // "most players" precedes "account checks".
    p.shell.servers.restart_needed = {"server.simulation_distance", "server.online_mode", "server.max_players"};
    EXPECT_EQ(p.detail().restart_note, "Saved. Restart to apply: most players, account checks, simulation distance.");
    // The waiting settings are still listed; the phase alone removes the note.
    p.shell.servers.statuses["One"].phase = "stopped";
    EXPECT_FALSE(p.detail().restart_note);
}

TEST(FlatServerPage, BackupsAreLabelledAndRestoredOnTheSecondClick) {
    struct Label {
        const char* name;
        const char* title;
        const char* kind;
    };
    // Labels come from the file name alone. The time's dashes become colons, and a repeated .zip
    // ending is dropped whole. In a version like v0-5-1 the dashes turn into dots, while nightly-3
    // keeps its dash. A name without a leading time is its own title and has an empty kind.
    for (const auto& c : std::initializer_list<Label>{
             {"2026-03-01_12-30-05-manual.zip", "2026-03-01 12:30:05 UTC", "Made by hand"},
             {"2026-03-01_12-30-05-before-v0-5-1.zip.zip", "2026-03-01 12:30:05 UTC", "Before updating to v0.5.1"},
             {"2026-03-01_12-30-05-before-nightly-3", "2026-03-01 12:30:05 UTC", "Before updating to nightly-3"},
             {"2026-03-01_12-30-05-auto", "2026-03-01 12:30:05 UTC", "Automatic"},
             {"monday.zip", "monday", ""}}) {
        const auto labels = launcher_view::backup_labels(c.name);
        EXPECT_EQ(labels.title, c.title) << c.name;
        EXPECT_EQ(labels.kind, c.kind) << c.name;
    }

    Page p;
    p.details(R"({"server": {}, "backups": {"every": "12h", "keep": 10}})");
    // The 12 bytes round up to 1 kB. With no kind to show, the first backup's detail is its size
    // alone, with no separator before it.
    p.shell.servers.backups = {{"monday.zip", 12, std::nullopt}, {"2026-03-01_12-30-05-auto.zip", 2'000'000, std::nullopt}};
    auto d = p.detail();
    EXPECT_TRUE(d.auto_backup);
    EXPECT_EQ(d.auto_backup_text,
              "On: every 12h while the server runs, keeping the last 10. Backups you make yourself are never deleted.");
    ASSERT_EQ(d.backups.size(), 2u);
    EXPECT_EQ(d.backups[0].detail, "1 kB");
    EXPECT_EQ(d.backups[1].detail, "Automatic \u00B7 2.0 MB");

    // The number is the backup's place in the list above. The first call only arms that one row
    // and shows the notice; the second sends the action.
    launcher_view::restore_backup(p.shell, p.hooks, 1);
    d = p.detail();
    EXPECT_TRUE(d.backups[1].armed);
    EXPECT_FALSE(d.backups[0].armed);
    EXPECT_TRUE(d.restore_notice);
    EXPECT_EQ(p.started.count("server-action"), 0u);
    launcher_view::restore_backup(p.shell, p.hooks, 1);
    ASSERT_EQ(p.started.count("server-action"), 1u);
    const auto& args = *p.started.requests.back().find("args")->as_array();
    ASSERT_EQ(args.size(), 3u);
    // The action gets the file's full name with its .zip ending, not the title shown on the page.
    EXPECT_EQ(args[1].as_string()->view(), "2026-03-01_12-30-05-auto.zip");
    // `d` is a snapshot, so it has to be fetched again after each step to see the change.
    d = p.detail();
    EXPECT_FALSE(d.restore_notice);
    EXPECT_EQ(d.busy_line, "Restoring\u2026 ");
    // While it runs nothing else starts; its end well says what came back.
    launcher_view::run_page_action(p.shell, p.hooks, "Backing up", {"backup"});
    EXPECT_EQ(p.started.count("server-action"), 1u);
    // A Restore armed meanwhile and confirmed is only disarmed.
    launcher_view::restore_backup(p.shell, p.hooks, 0);
    EXPECT_TRUE(p.detail().backups[0].armed);
    launcher_view::restore_backup(p.shell, p.hooks, 0);
    EXPECT_FALSE(p.detail().backups[0].armed);
    EXPECT_EQ(p.started.count("server-action"), 1u);
    // A message without an error ends the restore. The notice must name the backup that was
    // restored, at place 1, and not the one at 0 that was armed and disarmed in between.
    launcher_view::apply_server_message(p.shell, p.hooks, shell_messages::ServerMsg::ActionDone{});
    launcher_view::settle_server_page(p.shell);
    EXPECT_EQ(p.shell.servers.page_notice,
              "The world is back as it was on 2026-03-01 12:30:05 UTC. The one it replaced is in the backups folder.");

    // Off is stored as the interval "0": the switch has no setting of its own and rewrites
    // backups.every, which was 12h.
    launcher_view::flip_server_switch(p.shell, p.hooks, "auto-backup");
    EXPECT_EQ(p.saved(), std::vector<std::string>{"backups.every=0"});
    EXPECT_FALSE(p.detail().auto_backup);
}

TEST(FlatServerPage, TheUpdatesSectionOffersTheNewerVersionFromTheStatusOrTheCheck) {
    Page p;
    EXPECT_EQ(p.detail().version_text, "Torvane ?.");
    // Without a version in the status or a check, the launcher's own server programs name it.
    p.shell.servers.facts = *json::parse(R"({"runtime": "v0.3.9"})");
    EXPECT_EQ(p.detail().version_text, "Torvane v0.3.9.");
    p.shell.servers.statuses["One"].last_update = "The last update went back to v0.3.9: v0.4.0 didn't start.";
    EXPECT_EQ(p.detail().version_text, "Torvane v0.3.9. The last update went back to v0.3.9: v0.4.0 didn't start.");
    // A check's result takes over the whole line: the version from the facts and the note on the
    // last update both give way to it.
    p.shell.servers.update = shell_messages::ServerMsg::UpdateCheck{"0.4.0", true, std::nullopt, std::nullopt};
    EXPECT_EQ(p.detail().version_text, "Up to date: Torvane 0.4.0.") << "available without a newest reads as up to date";
    p.shell.servers.update->newest = "0.5.0";
    EXPECT_EQ(p.detail().newer_tag, "0.5.0");
    // Starting the update uses up the check: its result is cleared, while the busy line still
    // names the 0.5.0 taken from it.
    launcher_view::update_server_now(p.shell, p.hooks);
    EXPECT_FALSE(p.shell.servers.update);
    ASSERT_EQ(p.started.count("server-action"), 1u);
    EXPECT_EQ(p.detail().busy_line, "Updating to 0.5.0\u2026 ");
    // The status's own newer version needs no check.
    p.shell.servers.statuses["One"].available = "0.6.0";
    p.shell.servers.statuses["One"].installed = "0.5.0";
    // Only the first 47 characters are compared, ending inside the bracket, so the wording after
    // that is left open.
    EXPECT_EQ(p.detail().version_text.substr(0, 47), "Update available: Torvane 0.6.0 (this server ru");
    // The update started above has not been answered, so it still blocks the check.
    launcher_view::check_for_server_update(p.shell, p.hooks);
    EXPECT_EQ(p.started.count("server-update-check"), 0u) << "not while an action runs";

    // 5 is the top bound, so only the minus works. With a null value there is no stepper at all,
    // unlike the player limit, which then reads as 0.
    p.details(R"({"updates": {"keep": 5}})");
    ASSERT_TRUE(p.detail().keep_versions);
    EXPECT_FALSE(p.detail().keep_versions->more.active);
    EXPECT_TRUE(p.detail().keep_versions->less.active);
    p.details(R"({"updates": {"keep": null}})");
    EXPECT_FALSE(p.detail().keep_versions);
}

// Deleting takes the gate open, a first click, the name typed byte for
// byte and Move to trash; the gate's first matching reason is the one said.
TEST(FlatServerPage, DeletingTheServerIsGatedAndTakesItsNameTypedExactly) {
    // `set` is a plain function pointer, so the lambdas can't capture anything and get their page
    // as the argument.
    struct Case {
        const char* name;
        void (*set)(Page&);
        std::optional<std::string> gate;
    };
    // Where several reasons hold, the order decides: the background case is also saving, yet the
    // background is what gets named. An empty settings object is enough for the details to count
    // as read.
    const Case cases[] = {
        {"details not read yet", [](Page&) {}, "Wait for the current operation to finish."},
        {"stopped and idle", [](Page& p) { p.details("{}"); }, std::nullopt},
        {"starting", [](Page& p) { p.details("{}"); p.shell.servers.statuses["One"].phase = "starting"; },
         "Stop the server before deleting it."},
        {"in the background while saving",
         [](Page& p) { p.details("{}"); p.shell.servers.background = true; p.shell.servers.saving = true; },
         "Turn off running in the background before deleting it."},
        {"a change not saved yet",
         [](Page& p) { p.details("{}"); p.shell.servers.pending_settings.emplace_back("server.motd", "x"); },
         "Wait for the current operation to finish."},
        {"an action running", [](Page& p) { p.details("{}"); p.shell.servers.starting_id = "One"; },
         "Wait for the current operation to finish."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        c.set(p);
        // The name to type is the one passed in here, not the id "One" under which the page was
        // opened.
        const auto row = launcher_view::server_delete_row(p.shell, p.shell.server_page, "My Server");
        EXPECT_EQ(row.gate, c.gate);
        EXPECT_EQ(row.can_arm, !c.gate);
        launcher_view::arm_server_delete(p.shell);
        EXPECT_EQ(p.shell.server_page.delete_armed, !c.gate) << "a closed gate does not arm";
    }

    Page p;
    p.details("{}");
    launcher_view::arm_server_delete(p.shell);
    const auto row = launcher_view::server_delete_row(p.shell, p.shell.server_page, "My Server");
    // The prompt comes in three pieces, and the spaces around the name belong to the outer two.
    EXPECT_EQ(row.prompt_before + row.name + row.prompt_after, "Type My Server to confirm.");
    // These differ from the name by case, a trailing space, a leading space and a missing last
    // letter, so trimming or ignoring case would let one through.
    for (const char* typed : {"my server", "My Server ", " My Server", "My Serve"}) {
        launcher_view::type_server_delete(p.shell, typed);
        EXPECT_FALSE(launcher_view::server_delete_row(p.shell, p.shell.server_page, "My Server").can_confirm) << typed;
        // Confirming is tried although can_confirm is false: the function has to check the name
        // itself and not rely on a dimmed button.
        launcher_view::confirm_server_delete(p.shell, p.hooks, "My Server");
    }
    EXPECT_TRUE(p.started.jobs.empty()) << "nothing is sent for a wrong name";
    launcher_view::type_server_delete(p.shell, "x");
    launcher_view::cancel_server_delete(p.shell);
    launcher_view::arm_server_delete(p.shell);
    EXPECT_EQ(p.shell.server_page.delete_typed, "") << "armed again, the field is empty";
    // The typed field is empty as well, so a bare comparison would find the two equal. An empty
    // name has to be refused separately.
    EXPECT_FALSE(launcher_view::server_delete_row(p.shell, p.shell.server_page, "").can_confirm)
        << "an unlisted server has no name to type";

    launcher_view::type_server_delete(p.shell, "My Server");
    launcher_view::confirm_server_delete(p.shell, p.hooks, "My Server");
    // Comparing the whole job list shows that the delete was sent once and that nothing else was
    // started on this page.
    ASSERT_EQ(p.started.jobs, std::vector<std::string>{"server-delete"});
    EXPECT_EQ(p.detail().busy_line, "Moving server to trash… ");
    // The running delete closes its own gate, so it can't be armed a second time meanwhile.
    EXPECT_EQ(launcher_view::server_delete_gate(p.shell), "Wait for the current operation to finish.");

    // A failure keeps the page with its error; the end disarms either way.
    launcher_view::apply_server_message(p.shell, p.hooks, shell_messages::ServerMsg::Deleted{"/srv/one", "it runs"});
    EXPECT_FALSE(p.shell.server_page.delete_armed);
    EXPECT_TRUE(p.shell.servers.open);
    EXPECT_EQ(p.shell.servers.page_error, "it runs");
    p.shell.servers.page_error.reset();
    // The failure disarmed the row but also ended the job, so the gate is open again and the
    // second try has to go through arming, typing and confirming anew.
    launcher_view::arm_server_delete(p.shell);
    launcher_view::type_server_delete(p.shell, "My Server");
    launcher_view::confirm_server_delete(p.shell, p.hooks, "My Server");
    // Without an error the message closes the page by itself, again with no settling.
    launcher_view::apply_server_message(p.shell, p.hooks, shell_messages::ServerMsg::Deleted{"/srv/one", std::nullopt});
    EXPECT_FALSE(p.shell.servers.open) << "the list shows again";
    EXPECT_EQ(p.shell.servers.page_notice, "Server moved to the trash.");
}

}  // namespace
