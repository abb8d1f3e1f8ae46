// The home page's Overview tab: its settings, the instance card, the export
// panel, the screenshots, notes and log panels, the launch panel and the
// memory card; the Console tab and the crash card.
#include "window/home/home_overview_view.hpp"

#include <algorithm>
#include <utility>

#include <QFileInfo>
#include <QUrl>

#include "home/cards.hpp"
#include "home/hero.hpp"
#include "home/home.hpp"
#include "home/console.hpp"
#include "home/crash.hpp"
#include "home/overview.hpp"
#include "home/tabs.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/home/home_lists.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "type_scale/type_scale.hpp"
#include "new_instance/new_instance.hpp"
#include "json/value.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "shell_messages/instance_calls.hpp"
#include "window/home/home_hero_view.hpp"
#include "window/home/home_screenshots_view.hpp"
#include "window/home/home_view.hpp"
#include "window/shared/instance_icons_view.hpp"
#include "window/shared/kit_views.hpp"
#include "window/shell/selected_instance.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

// Qt reads the std::string as UTF-8 here, the form the text from the launcher's models is handed
// over in throughout this view.
QString q(const std::string& text) { return QString::fromStdString(text); }

// The clock comes from the shell hooks, so the ages of the cached answers below are all measured
// on one clock. The play time label is the exception: it compares against the system clock,
// because last_played is a calendar time.
launcher_view::Instant now_of(launcher_view::Launcher& live) {
    return live.shell_hooks.now();
}

}  // namespace

// values_ pairs each published value with the signal that announces its change, and calls compute
// when it needs the value itself. The signals stand in the same order as the cases in compute, so
// a new value needs an entry in both places.
HomeOverviewView::HomeOverviewView(HomeView& page, QObject* parent)
    : QObject(parent),
      values_(*this, &HomeOverviewView::compute,
              {&HomeOverviewView::overviewChanged, &HomeOverviewView::instanceCardChanged,
               &HomeOverviewView::exportPanelChanged, &HomeOverviewView::overviewPanelsChanged,
               &HomeOverviewView::consoleChanged, &HomeOverviewView::crashCardChanged,
               &HomeOverviewView::launchPanelChanged, &HomeOverviewView::memoryCardChanged}),
      page_(page) {}

// Builds one value on demand. Count is no value of its own and falls through to the empty
// QVariant. Having no default case lets the compiler warn when a value is added to the enum but
// not here.
QVariant HomeOverviewView::compute(Value value) const {
    switch (value) {
        case Value::Overview: return overview();
        case Value::InstanceCard: return instance_card();
        case Value::ExportPanel: return export_panel();
        case Value::OverviewPanels: return overview_panels();
        case Value::Console: return QVariant::fromValue(console());
        case Value::CrashCard: return crash_card();
        case Value::LaunchPanel: return launch_panel();
        case Value::MemoryCard: return memory_card();
        case Value::Count: break;
    }
    return {};
}

// Refreshes the cached account answer that the const builders read through players(), so building
// a page makes no call for it. An answer less than a second old is kept: asked at 10.0 s, it still
// serves at 10.9 s and is asked for again from 11.0 s.
void HomeOverviewView::ask_players(launcher_view::Launcher& live) {
    const auto now = now_of(live);
    if (players_ && now - players_->asked < std::chrono::seconds(1)) return;
    Players p{false, false, now};
    if (live.shell_hooks.call)
        if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::Accounts{})) {
            // The two facts are read independently. If the playing account cannot be read,
            // microsoft stays false while sign_in_available is still taken from the same answer.
            if (auto read = launcher_view::read_play_as(*answer))
                p.microsoft = read->playing == launcher_view::PlayAsKind::Microsoft;
            p.sign_in_available = answer->sign_in_available;
        }
    // Stored even when the call failed or there was no hook to call, so a failing ask also waits
    // out its second instead of being repeated on each request.
    players_ = p;
}

const HomeOverviewView::Players& HomeOverviewView::players() const {
    static const Players nobody{};
    return players_ ? *players_ : nobody;
}

// Gathers what home::overview_rows needs to decide on its rows. Both the drawn rows and the check
// of a pressed button go through here, so a button is judged by the same facts that put it on the
// page.
home::OverviewFacts HomeOverviewView::overview_facts(launcher_view::Launcher& live, bool flat) const {
    home::OverviewFacts f;
    f.flat = flat;
    const auto* instance = selected_instance(live);
    // A Java instance brings its own Minecraft version and leaves prepared, sounds and pin at
    // their defaults. Readiness is looked up only for the other kind, and only when there is a
    // version to look it up for.
    if (instance && instance->java) {
        f.java = true;
        f.java_minecraft = instance->java->minecraft;
    } else if (const auto tag = HomeView::playing_version(live)) {
        const auto& r = page_.readiness(live, *tag);
        f.prepared = r.prepared;
        f.sounds = r.sounds;
        f.pin = r.pin;
    }
    f.preparing = live.shell.prepare.preparing;
    f.signed_in_this_run = live.shell.signed_in_this_run;
    const auto home_dir = live.start.home.value_or(std::string());
    if (live.settings.minecraft_dir)
        f.minecraft_dir = launcher_view::display_path(live.settings.minecraft_dir->string(), home_dir);
    if (live.settings.minecraft_jar)
        f.minecraft_jar = launcher_view::display_path(live.settings.minecraft_jar->string(), home_dir);
    // The account facts are filled in for the flat rows alone. The glass rows leave both at their
    // defaults, whatever players() holds.
    if (flat) {
        const auto& p = players();
        f.microsoft_selected = p.microsoft;
        f.sign_in_available = p.sign_in_available;
    }
    return f;
}

// Gives the settings rows in two sets, glass and flat, built from the same launcher state. With
// neither a Java instance nor a playing version both keys are still present but hold empty lists,
// so a reader finds the same shape either way.
QVariantMap HomeOverviewView::overview() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // A game instance without a build shows the no-version page instead.
    const auto* instance = selected_instance(*live);
    if (!(instance && instance->java) && !HomeView::playing_version(*live)) return {{"glass", QVariantList{}}, {"flat", QVariantList{}}};
    const auto rows_of = [&](bool flat) {
        QVariantList rows;
        for (const auto& row : home::overview_rows(overview_facts(*live, flat))) {
            QVariantList buttons;
            for (const auto& b : row.buttons)
                buttons.append(QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"kind", b.kind}, {"enabled", b.enabled}});
            rows.append(QVariantMap{{"id", q(row.id)},
                                    {"title", q(row.title)},
                                    {"description", q(row.description)},
                                    {"mono", row.mono},
                                    {"buttons", buttons}});
        }
        return rows;
    };
    return {{"glass", rows_of(false)}, {"flat", rows_of(true)}};
}

// Handles a press by id. The rows are built again at that moment, so a button that has vanished or
// been disabled since the page was drawn does nothing, not even a redraw.
void HomeOverviewView::overviewButton(const QString& id) {
    auto live = launcher_.lock();
    if (!live) return;
    // pressed points into these rows, so they have to stay alive until its enabled flag has been
    // read. The flat set is used, which carries the account facts.
    const auto rows = home::overview_rows(overview_facts(*live, true));
    const home::RowButton* pressed = nullptr;
    for (const auto& row : rows)
        for (const auto& b : row.buttons)
            if (q(b.id) == id) pressed = &b;
    if (!pressed || !pressed->enabled) return;
    // Both prepare ids do the same thing. The download id differs only in the last argument, true
    // instead of false.
    if (id == QLatin1String("prepare") || id == QLatin1String("prepare-install")) page_.prepare(*live, std::nullopt, false);
    else if (id == QLatin1String("prepare-download")) page_.prepare(*live, std::nullopt, true);
    else if (id == QLatin1String("choose-mc")) page_.hero().folderEntry(QStringLiteral("folder-minecraft"));
    else if (id == QLatin1String("auto-jar")) {
        live->settings.minecraft_jar.reset();
        HomeView::save_settings(*live);
    } else if (id == QLatin1String("choose-jar")) {
        // A test can supply the dialog's answer. Its first file then goes straight to
        // minecraftJarChosen, and an empty list chooses nothing, like a cancelled dialog. Without
        // such an answer the signal asks for a real file dialog, and the pick arrives later.
        if (const auto answer = test_env::file_dialog_answer()) {
            if (!answer->isEmpty()) minecraftJarChosen(answer->front());
            live->redraw();
            return;
        }
        emit minecraftJarWanted();
    } else if (id == QLatin1String("accounts")) {
        live->switch_page(launcher_view::Page::Settings);
    }
    live->redraw();
}

void HomeOverviewView::minecraftJarChosen(const QUrl& jar) {
    auto live = launcher_.lock();
    // A URL that is not a local file has no path to store, so it leaves the setting as it was.
    if (!live || !jar.isLocalFile()) return;
    live->settings.minecraft_jar = std::filesystem::path(jar.toLocalFile().toStdString());
    HomeView::save_settings(*live);
    live->redraw();
}

// Caches whether the instance has a shortcut, as a tuple of instance id, answer and time of
// asking. The cached answer is reused only for the same instance and for less than a second, so
// selecting another instance asks at once.
void HomeOverviewView::ask_card_shortcut(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    const auto now = now_of(live);
    if (card_shortcut_ && std::get<0>(*card_shortcut_) == instance.id &&
        now - std::get<2>(*card_shortcut_) < std::chrono::seconds(1))
        return;
    bool has = false;
    // The false flag makes this a plain question; instanceButton sends the same message with true
    // when the shortcut button is pressed. A failed call is recorded as no shortcut.
    if (live.shell_hooks.call)
        if (auto answer = shell_messages::call(live.shell_hooks.call, shell_messages::InstanceShortcut{instance.id, false}))
            has = answer->has;
    card_shortcut_ = std::tuple(instance.id, has, now);
}

// Collects the card's facts without making a call, relying on ask_card_shortcut for the shortcut.
// instance_card draws from these facts and instanceButton checks presses against them, so the two
// agree on which buttons are enabled.
home::InstanceCardFacts HomeOverviewView::card_facts_of(launcher_view::Launcher& live,
                                                const instances::ListedInstance& instance) const {
    home::InstanceCardFacts f;
    f.name = instance.name;
    std::optional<time_labels::Moment> last;
    // last_played is a count of seconds, turned into a point in time here. An instance without one
    // passes an empty moment to the label.
    if (instance.last_played)
        last = time_labels::Moment(std::chrono::seconds(static_cast<std::int64_t>(*instance.last_played)));
    f.play_time = home::play_time_label(instance.played_secs, last, std::chrono::system_clock::now());
    // The notice remembers the instance it was raised for, so it does not appear under another one
    // after the selection changes. Its last element tells a failure from plain news.
    if (instance_notice_ && std::get<0>(*instance_notice_) == instance.id)
        f.notice = std::pair(std::get<1>(*instance_notice_), std::get<2>(*instance_notice_));
    // A cached answer for a different instance counts as no shortcut until ask_card_shortcut has
    // run for this one.
    f.has_shortcut = card_shortcut_ && std::get<0>(*card_shortcut_) == instance.id && std::get<1>(*card_shortcut_);
    f.own_folder = instance.kind == instances::InstanceKind::Folder;
    f.trashing = launcher_view::trashing_instance(live.shell);
    // Any running or starting game makes the card busy, not just this instance's own, and so does
    // any instance being moved to the trash.
    f.busy = live.shell.game.running.has_value() || live.shell.game.starting.has_value() || f.trashing;
    f.confirming = live.shell.home_delete_question == instance.id;
    f.exporting = live.shell.export_panel.has_value();
    // The error belongs to the delete question, so it is looked up only while that question is
    // open for this very instance.
    if (f.confirming) f.delete_error = launcher_view::instance_trash_line(live.shell, instance.id);
    f.launch_open = launcher_view::launch_panel_shows_under(live.shell, instance.id);
    return f;
}

QVariantMap HomeOverviewView::instance_card() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    // Choosing the buttons, the question and its answers is left to home::instance_card. The rest
    // of this method turns the result into maps, with absent texts becoming empty strings.
    const auto card = home::instance_card(card_facts_of(*live, *instance));
    const auto buttons = [](const std::vector<home::RowButton>& list) {
        QVariantList out;
        for (const auto& b : list)
            out.append(QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"kind", b.kind}, {"enabled", b.enabled}});
        return out;
    };
    return {{"shown", true},
            {"title", q(std::string(i18n::translate("Instance")))},
            {"name", q(card.name)},
            {"playTime", q(card.play_time)},
            {"notice", card.notice ? q(card.notice->first) : QString()},
            {"noticeFailed", card.notice && card.notice->second},
            {"buttons", buttons(card.buttons)},
            {"question", card.question ? q(*card.question) : QString()},
            {"answers", buttons(card.answers)}};
}

// Shown only when the open panel belongs to the selected instance. The tests run in order: without
// a launcher instance is null, so live is not dereferenced.
QVariantMap HomeOverviewView::export_panel() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    // Which panel stays open is settled before the page is drawn (keep_export_panel).
    if (!instance || !live->shell.export_panel || live->shell.export_panel->instance != instance->id)
        return {{"shown", false}};
    const auto view = launcher_view::export_panel_view(*live->shell.export_panel);
    QVariantList formats, worlds;
    for (const auto& b : view.formats)
        formats.append(QVariantMap{{"id", q(b.id)}, {"label", q(b.label)}, {"kind", b.kind}, {"chosen", b.chosen}});
    for (const auto& w : view.worlds) worlds.append(QVariantMap{{"name", q(w.name)}, {"chosen", w.chosen}});
    // An outcome fills exactly one of two texts: a failed one goes to failure and leaves outcome
    // empty, a good one the reverse. With no outcome yet both are empty.
    const bool failed = view.outcome && view.outcome->failed;
    return {{"shown", true},
            {"heading", q(view.heading)},
            {"formats", formats},
            {"description", q(view.description)},
            {"worldsHeading", q(view.worlds_heading)},
            {"noWorlds", view.no_worlds ? q(*view.no_worlds) : QString()},
            {"worlds", worlds},
            {"carried", q(view.carried)},
            {"runLabel", q(view.run_label)},
            {"running", view.running},
            {"runningText", view.running_text ? q(*view.running_text) : QString()},
            {"failure", failed ? q(view.outcome->text) : QString()},
            {"outcome", view.outcome && !failed ? q(view.outcome->text) : QString()},
            {"showLabel", q(view.show_label)}};
}

// Ids with a fixed name are matched first, then the numbered world ids. With no panel open the
// press is dropped, which the later dereference of export_panel relies on.
void HomeOverviewView::exportButton(const QString& id) {
    auto live = launcher_.lock();
    if (!live || !live->shell.export_panel) return;
    auto& shell = live->shell;
    const QString world = QStringLiteral("export-world-");
    if (id == QLatin1String("export-mrpack")) {
        launcher_view::choose_export_format(shell, launcher_view::ExportFormat::Mrpack);
    } else if (id == QLatin1String("export-zip")) {
        launcher_view::choose_export_format(shell, launcher_view::ExportFormat::Zip);
    } else if (id == QLatin1String("export-run")) {
        launcher_view::start_export(shell, live->shell_hooks);
    } else if (id == QLatin1String("export-show")) {
        const auto& outcome = shell.export_panel->outcome;
        // Needs a finished export that left a path, and a reveal callback set on the page. If any
        // of these is missing the press does nothing beyond the redraw.
        if (outcome && outcome->path && page_.reveal) page_.reveal(std::filesystem::path(*outcome->path));
    } else if (id.startsWith(world)) {
        bool number = false;
        // The digits after the prefix are the world's position in the list: export-world-2 gives
        // index 2. A tail that is not a number clears the flag and flips nothing.
        const auto index = id.mid(world.size()).toUInt(&number);
        if (number) launcher_view::flip_export_world(shell, index);
    }
    live->redraw();
}

// Handles the card's own buttons and the answers to its delete question. The card is rebuilt first
// and the id looked up in both lists, so an unknown, hidden or disabled button stops here before
// anything is changed.
void HomeOverviewView::instanceButton(const QString& id) {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return;
    const auto card = home::instance_card(card_facts_of(*live, *instance));
    bool enabled = false;
    for (const auto* list : {&card.buttons, &card.answers})
        for (const auto& b : *list)
            if (q(b.id) == id) enabled = b.enabled;
    if (!enabled) return;
    // Copies, so that the id and name stay usable for notices and jobs whatever the calls below do
    // to the listed instance.
    const auto instance_id = instance->id;
    const auto name = instance->name;
    if (id == QLatin1String("instance-edit")) {
        new_instance::open_instance_dialog(*live, instance_id);
    } else if (id == QLatin1String("instance-copy")) {
        new_instance::duplicate_selected_instance(*live);
    } else if (id == QLatin1String("instance-shortcut")) {
        // Drops the cached shortcut state before the request, so the next ask_card_shortcut reads
        // the new state instead of reusing an answer up to a second old.
        card_shortcut_.reset();
        // A missing hook is turned into a failed Result, so it reaches the user through the same
        // failure notice as a failed call. A success that brings no notice leaves the previous one
        // standing.
        auto answer = live->shell_hooks.call
                          ? shell_messages::call(live->shell_hooks.call, shell_messages::InstanceShortcut{instance_id, true})
                          : base::Result<shell_messages::InstanceShortcutReply>(base::fail("no shortcuts from this window"));
        if (!answer) instance_notice_ = std::tuple(instance_id, answer.error().message(), true);
        else if (answer->notice) instance_notice_ = std::tuple(instance_id, std::move(*answer->notice), false);
    } else if (id == QLatin1String("instance-launch")) {
        // A panel left open for another instance counts as closed; one kept
        // here to say why its own instance's switch failed closes.
        auto& panel = live->shell.launch_panel;
        if (launcher_view::launch_panel_shows_under(live->shell, instance_id)) panel.reset();
        else if (auto opened = launcher_view::open_launch_panel(live->shell, live->text_fields, live->shell_hooks, instance_id); !opened)
            instance_notice_ = std::tuple(instance_id, opened.error().message(), true);
    } else if (id == QLatin1String("instance-folder")) {
        if (page_.open_folder) page_.open_folder(instance->folder);
    } else if (id == QLatin1String("instance-delete")) {
        // Only opens the question. The move itself starts with instance-trash, which is among the
        // answers and so has to pass the enabled check above.
        live->shell.home_delete_question = instance_id;
        // A new question forgets the last move's failure.
        if (!launcher_view::trashing_instance(live->shell)) live->shell.instance_trash.reset();
    } else if (id == QLatin1String("instance-keep")) {
        live->shell.home_delete_question.reset();
        // While a move is running its record is kept, since the job still needs it to report how
        // it ended. Otherwise an old failure goes away together with the question.
        if (!launcher_view::trashing_instance(live->shell)) live->shell.instance_trash.reset();
    } else if (id == QLatin1String("instance-export")) {
        launcher_view::toggle_export_panel(live->shell, live->shell_hooks, instance_id);
    } else if (id == QLatin1String("instance-trash")) {
        // The move runs as a job; its end closes the question or says why not.
        launcher_view::start_instance_trash(live->shell, live->shell_hooks, instance_id, name);
    }
    // The question and the notice are this view's own.
    live->redraw();
}

// Builds the screenshots, notes and log panels in one value. Nothing is computed while another tab
// is shown: the test below returns first, and values_ supplies what stands in meanwhile.
QVariantMap HomeOverviewView::overview_panels() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    // Picked as the tab strip picks the shown tab: a chosen tab the instance lacks shows Overview.
    if (page_.shown_tab(*live) != launcher_view::HomeTab::Overview) return values_.kept_while_hidden(Value::OverviewPanels);
    const auto& shots = page_.screenshots().shot_list(*instance);
    QVariantList cells;
    // The strip holds the first three pictures.
    const auto strip = home::first_thumbnails(shots, 3);
    // Cells are numbered from zero, while the count sent with them covers the whole list. Seven
    // screenshots give a count of 7 and the cells overview-shot-0 to overview-shot-2.
    for (std::size_t n = 0; n < strip.size(); ++n)
        cells.append(QVariantMap{{"id", q("overview-shot-" + std::to_string(n))},
                                 {"url", QUrl::fromLocalFile(q(strip[n].path))}});

    // A Java instance has no build tag, so both the notes and the log facts get an empty one for
    // it.
    const auto tag = instance->java ? std::nullopt : HomeView::playing_version(*live);
    std::vector<home::NotesRelease> releases;
    // Until the releases have loaded the list stays empty. When patch_notes finds nothing to show,
    // the heading falls back to the no-notes text and there are no sections.
    if (live->shell.releases == launcher_view::Shell::Releases::Loaded)
        for (const auto& r : live->shell.release_records)
            releases.push_back({r.tag, r.title, r.notes, r.date, r.nightly, r.prerelease});
    const auto notes = home::patch_notes(releases, tag);
    QVariantList sections;
    if (notes)
        for (const auto& section : notes->sections) {
            QStringList lines;
            for (const auto& line : section.lines) lines.append(q(line));
            sections.append(QVariantMap{{"title", q(section.title)}, {"lines", lines}});
        }

    const auto& game = live->shell.game;
    home::LogFacts log{.instance = true,
                       .lines = !live->shell.progress_lines.empty(),
                       .preparing = live->shell.prepare.preparing,
                       .running = game.running.has_value(),
                       .folder = instance->folder,
                       .name = instance->name,
                       .tag = tag};
    // The running game is known by its id, but the log facts want a folder, so it is looked up in
    // the instance list. If the id is not listed, running_folder keeps its default.
    if (game.running)
        for (const auto& other : live->page().instances)
            if (other.id == *game.running) log.running_folder = other.folder;
    // A start names its instance by id; none is the selected one.
    if (game.starting) log.starting_for = game.starting->empty() || *game.starting == instance->id ? instance->name : *game.starting;
    const bool log_shown = home::game_log_shown(log);
    QStringList lines;
    if (log_shown)
        for (const auto& line : home::last_log_lines(live->shell.progress_lines)) lines.append(q(line));

    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    // The panels stack below a viewport width of 1200, so 1199 stacks and 1200 does not. Section
    // headings are asked for from two sections up, as a single section needs no telling apart.
    return {{"shown", true},
            {"texts", QVariantMap{{"gameLog", t("Game log")},
                                  {"screenshots", t("Screenshots")},
                                  {"seeAll", t("See all")},
                                  {"noShots", t("No screenshots yet. Press F2 in the game.")},
                                  {"patchLog", t("Patch log")},
                                  {"allNotes", t("All notes")}}},
            {"stacked", page_.viewport_width() < 1200},
            {"shots", QVariantMap{{"count", static_cast<int>(shots.size())}, {"cells", cells}}},
            {"patch",
             QVariantMap{{"heading", q(notes ? notes->heading : std::string(i18n::translate("No notes yet")))},
                         {"sections", sections},
                         {"headings", sections.size() >= 2}}},
            {"log", QVariantMap{{"shown", log_shown},
                                {"countText", q(home::line_count_text(live->shell.progress_lines.size()))},
                                {"lines", lines}}}};
}

// Returns a default tab when there is nothing to show. An empty log hides the console unless a
// game is running, so the tab appears from the start of play, before the first line arrives.
ConsoleTab HomeOverviewView::console() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || page_.shown_tab(*live) != launcher_view::HomeTab::Console) return {};
    const bool running = live->shell.game.running.has_value();
    if (live->shell.progress_lines.empty() && !running) return {};
    // The search text lives in the launcher's shared text fields. A field that has not been
    // created yet counts as an empty search.
    const auto field = live->text_fields.find(line_edit::id_of(line_edit::TextField::ConsoleSearch));
    const auto view = home::console_view(live->shell.progress_lines, field ? std::string_view(field->text) : "", running);
    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    ConsoleTab tab;
    tab.shown = true;
    tab.count_text = q(view.count_text);
    tab.placeholder = t("Search the log");
    tab.follow_label = t("Follow");
    tab.follow = console_follow_;
    tab.copy_label = t("Copy");
    tab.folder_label = t("Open logs folder");
    tab.copy_text = q(view.copy_text);
    // Counts the whole log, not the lines that console_view returned for the search.
    tab.total = static_cast<qulonglong>(live->shell.progress_lines.size());
    for (const auto& line : view.lines)
        tab.lines.append(QVariant::fromValue(ConsoleLine{q(line.text), static_cast<int>(line.kind)}));
    return tab;
}

// The flag belongs to this view and not to the launcher, so publishing the one value is enough and
// no redraw of the page is needed.
void HomeOverviewView::toggleConsoleFollow() {
    console_follow_ = !console_follow_;
    values_.publish(Value::Console);
}

void HomeOverviewView::copyConsole() {
    // The tab is built afresh at the press, so the copied text follows the search field and the
    // log as they stand now. It has to come before the share is forgotten only in that the copy
    // works from its own lock of the launcher.
    emit copyRequested(console().copy_text);
    // Copy puts away the last share's outcome, its link and failure alike.
    if (auto live = launcher_.lock()) {
        launcher_view::forget_log_share(live->shell.home_lists.share);
        live->redraw();
    }
}

// Does nothing without a folder callback or when log_folder finds no folder. The logs directory
// inside that folder is what gets opened.
void HomeOverviewView::openLogsFolder() {
    auto live = launcher_.lock();
    if (!live || !page_.open_folder) return;
    if (const auto folder = HomeView::log_folder(*live)) page_.open_folder(*folder / "logs");
}

void HomeOverviewView::openScreenshotsTab() { page_.setHomeTab(QStringLiteral("Screenshots")); }

void HomeOverviewView::openAllNotes() {
    auto live = launcher_.lock();
    if (!live) return;
    live->switch_page(launcher_view::Page::Versions);
    live->redraw();
}

}  // namespace window

namespace window {

namespace {

// The community chat's invite: the published links once fetched, else the
// program's built-in ones.
std::string discord_link(launcher_view::Launcher& live) {
    if (live.shell.links) return live.shell.links->discord;
    // Reached only while the published links have not arrived. A missing hook or a failed call
    // gives an empty string, which crash_card then receives as the invite.
    if (!live.shell_hooks.call) return {};
    auto state = shell_messages::call(live.shell_hooks.call, shell_messages::SideList{});
    return state ? std::move(state->links.discord) : std::string();
}

}  // namespace

// Fetches the invite ahead of drawing, because crash_card is const and only reads crash_discord_.
// No call is made without a crash to show or once the published links are there.
void HomeOverviewView::ask_crash_discord(launcher_view::Launcher& live) {
    if (live.shell.game.crash && !live.shell.links) crash_discord_ = discord_link(live);
}

QVariantMap HomeOverviewView::crash_card() const {
    auto live = launcher_.lock();
    if (!live || !live->shell.game.crash) return {{"shown", false}};
    // The invite as the published links give it, else as the last ask read it.
    const auto card = home::crash_card(*live->shell.game.crash,
                                       live->shell.links ? live->shell.links->discord : crash_discord_,
                                       live->start.home.value_or(std::string()));
    QVariantList buttons;
    for (const auto& button : card.buttons)
        buttons.append(QVariantMap{{"id", q(button.id)}, {"label", q(button.label)}, {"kind", button.kind}});
    // Title, path and hint carry their type style with them as a map. The summary is sent as plain
    // text.
    const auto styled = [](const type_scale::TypeStyle& style, const std::string& text) {
        return text_map(glass_ui::text_of(type_scale::apply_type_style(style, text)));
    };
    return {{"shown", true},
            {"title", styled(type_scale::heading, card.title)},
            {"summary", q(card.summary)},
            {"path", styled(type_scale::micro, card.path)},
            {"buttons", buttons},
            {"hint", styled(type_scale::caption, card.hint)}};
}

// Each branch tests what it needs along with the id, such as a report path or a callback. When
// that is missing, the press falls through all of them and ends in the redraw alone.
void HomeOverviewView::crashButton(const QString& id) {
    auto live = launcher_.lock();
    if (!live || !live->shell.game.crash) return;
    auto& crash = *live->shell.game.crash;
    const auto* instance = selected_instance(*live);
    if (id == QLatin1String("crash-dismiss")) {
        // This destroys the record that crash refers to, so nothing after this branch may use that
        // reference.
        live->shell.game.crash.reset();
    } else if (id == QLatin1String("crash-open") && crash.report && page_.open_file) {
        page_.open_file(std::filesystem::path(*crash.report));
    } else if (id == QLatin1String("crash-copy") && crash.report && live->shell_hooks.call) {
        // A report that cannot be read leaves the card as it was: nothing copied, the label unchanged.
        if (auto read = shell_messages::call(live->shell_hooks.call, shell_messages::CrashReport{*crash.report})) {
            emit copyRequested(QString::fromStdString(read->text));
            // Marked only after the text has been read and handed over, so the card does not claim
            // a copy that did not happen.
            crash.copied = true;
        }
    } else if (id == QLatin1String("crash-logs") && instance && page_.open_folder) {
        page_.open_folder(instance->folder / "logs");
    } else if (id == QLatin1String("crash-discord") && live->shell_hooks.call) {
        // The link is read again at the press, so links published since the card was drawn win
        // over the stored invite. A failure to open it is shown as a toast.
        if (auto opened = shell_messages::call(live->shell_hooks.call, shell_messages::OpenLink{discord_link(*live)});
            !opened)
            live->toasts->show(opened.error().message());
    }
    live->redraw();
}

}  // namespace window

namespace window {

namespace {

using line_edit::TextField;

}  // namespace

void HomeOverviewView::launchSave() {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::save_launch_hooks(live->shell, live->text_fields, live->shell_hooks);
    live->redraw();
}

// The tool number is the index that launch_panel puts in its rows: 0 for GameMode, 1 for MangoHud,
// 2 for the dedicated graphics card. The two have to be kept in step.
void HomeOverviewView::launchTool(int tool) {
    auto live = launcher_.lock();
    if (!live) return;
    launcher_view::switch_launch_tool(live->shell, live->shell_hooks, tool);
    live->redraw();
}

QVariantMap HomeOverviewView::launch_panel() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance) return {{"shown", false}};
    // Which panel stays open is settled before the page is drawn (keep_launch_panel).
    if (!launcher_view::launch_panel_shows_under(live->shell, instance->id)) return {{"shown", false}};
    // The test above establishes that a panel is open for this instance, and the dereferences of
    // panel below depend on it.
    const auto& panel = live->shell.launch_panel;
    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    QVariantList fields;
    // Each field is sent with both its element id and its numeric id, derived from the same
    // TextField so they cannot drift apart. Labels and hints are passed in English and translated
    // here.
    const auto field = [&](TextField id, const char* label, const char* placeholder, const char* help) {
        fields.append(QVariantMap{{"id", q(line_edit::field_element_id(line_edit::id_of(id)))},
                                  {"fieldId", static_cast<int>(line_edit::id_of(id))},
                                  {"label", t(label)},
                                  {"placeholder", t(placeholder)},
                                  {"help", t(help)}});
    };
    field(TextField::PreLaunch, "Before the game", "For example ./backup.sh",
          "A shell command, run in the instance's folder. The game starts only if it succeeds.");
    field(TextField::Wrapper, "Run the game through", "For example nice -n 5",
          "A program and its arguments; the game's command line goes after them.");
    field(TextField::LaunchEnv, "Environment variables", "For example NAME=value OTHER=\"two words\"",
          "For the game and the commands; INST_NAME, INST_DIR and the other instance variables are set too.");
    field(TextField::PostExit, "After the game", "For example ./backup.sh",
          "A shell command, run in the instance's folder once the game has exited.");
    const auto& saved = panel->saved;
    const auto& found = saved.tools;
    QVariantList rows;
    // Tools not found on this computer get no row, but the others keep their numbers: without
    // GameMode, MangoHud is the first row and still has index 1. A row's position must therefore
    // not be used as its tool number.
    const auto tool = [&](int index, const char* title, bool present, bool on, const char* description) {
        if (!present) return;
        // The id is built from the untranslated title, so it stays the same in every language.
        rows.append(QVariantMap{{"id", q(std::string("launch-switch-") + title)},
                                {"index", index},
                                {"title", t(title)},
                                {"description", t(description)},
                                {"on", on}});
    };
    tool(0, "GameMode", found.gamemode, saved.gamemode, "Feral's gamemoderun: CPU and scheduler tuned while you play.");
    tool(1, "MangoHud", found.mangohud, saved.mangohud, "The frame time, CPU and GPU overlay.");
    tool(2, "Dedicated graphics card", found.gpu, saved.dedicated_gpu,
         found.nvidia ? "NVIDIA render offload: __NV_PRIME_RENDER_OFFLOAD and its Vulkan layer."
                      : "Mesa's DRI_PRIME=1, so Vulkan picks the other card.");
    const auto& status = panel->status;
    return {{"shown", true},
            {"title", t("When it starts")},
            {"fields", fields},
            {"toolsTitle", t("On this computer")},
            {"tools", rows},
            {"saveLabel", t("Save")},
            {"status", status ? q(status->first) : QString()},
            {"failed", status && status->second}};
}

// Works out whether the panel's own instance is still listed, since the panel may belong to one
// that is not selected or no longer exists. The decision to keep or close it is left to
// keep_launch_panel_for.
void HomeOverviewView::keep_launch_panel(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    const auto& panel = live.shell.launch_panel;
    if (!panel) return;
    const auto& listed = live.page().instances;
    const bool own_listed = std::ranges::any_of(listed, [&](const auto& i) { return i.id == panel->instance; });
    launcher_view::keep_launch_panel_for(live.shell, instance.id, own_listed);
}

void HomeOverviewView::keep_export_panel(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    // A panel opened for another instance closes as that one leaves.
    launcher_view::keep_export_panel_for(live.shell, instance.id);
}

// Without a selected instance there is no memory setting to prepare, so the call is skipped.
void HomeOverviewView::prepare_memory_card(launcher_view::Launcher& live) {
    if (selected_instance(live)) new_instance::prepare_memory_card(live);
}

// Press, move, release and cancel pass the slider's drag on to new_instance and then redraw. This
// view stores nothing about the drag, so memory_card shows whatever memory_view reports after each
// step.
void HomeOverviewView::pressMemory(double t) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::press_memory(*live, t);
    live->redraw();
}

void HomeOverviewView::moveMemory(double t) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::move_memory(*live, t);
    live->redraw();
}

void HomeOverviewView::releaseMemory() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::release_memory(*live);
    live->redraw();
}

// Ends a drag by a separate call from releaseMemory, so new_instance can tell an abandoned drag
// from a finished one.
void HomeOverviewView::cancelMemory() {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::cancel_memory_drag(*live);
    live->redraw();
}

void HomeOverviewView::memoryFocus(bool focused) {
    auto live = launcher_.lock();
    if (!live) return;
    new_instance::memory_focus(*live, focused);
    live->redraw();
}

QVariantMap HomeOverviewView::memory_card() const {
    auto live = launcher_.lock();
    // Behind an open instance dialog the dialog's own row edits the memory.
    // `selected` reads the instance list first when it is stale.
    const auto row = live && selected_instance(*live) && !(live->instance_dialog && live->instance_dialog->dialog)
                         ? new_instance::memory_view(*live)
                         : std::nullopt;
    if (!row) return {{"shown", false}};
    const auto t = [](const char* text) { return q(std::string(i18n::translate(text))); };
    return {{"shown", true},
            {"title", t("Maximum memory")},
            {"description", t("How much memory Java may use (-Xmx). Set it too low and the game can crash.")},
            {"mb", static_cast<qlonglong>(row->shown_mb)},
            {"fraction", row->fraction},
            {"status", q(row->status)},
            {"statusFailed", row->status_failed}};
}

}  // namespace window
