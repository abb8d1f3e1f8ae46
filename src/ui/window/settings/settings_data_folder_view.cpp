// The settings' data folder part: where the launcher's data is, and moving it.
#include "window/settings/settings_view.hpp"
#include "window/test_hooks/test_env.hpp"

#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/versions/versions.hpp"
#include "shell_messages/settings_calls.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Asks the shell once and keeps the answer, even from const callers. The empty value goes in
// before the call, so a launcher that is gone, a hook that is unset or a failed answer leaves
// empty paths with fixed as DataHome sets it, and later calls return at the first line while
// data_home_ stays set.
void SettingsView::read_data_home() const {
    if (data_home_) return;
    data_home_.emplace();
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::DataFolder{});
    if (!answer) return;
    data_home_->folder = std::move(answer->folder);
    data_home_->logs = std::move(answer->logs);
    data_home_->fixed = answer->fixed;
}

// A data_home_ not read yet counts as not fixed, so choose_data_folder and start_data_move call
// read_data_home before asking here.
std::optional<std::string> SettingsView::data_move_blocker() const {
    auto live = launcher_.lock();
    if (!live) return std::nullopt;
    return location_page::data_move_blocker(data_home_ && data_home_->fixed, live->shell);
}

// The start-up's word on the data (a location problem, a failed move) is the
// part's first line.
void SettingsView::seed_location() const {
    if (location_seeded_) return;
    // Set even when the launcher is gone. The start-up's error is copied a single time, so a
    // message that an action writes later, or a cancel that clears location_, is not overwritten
    // by it on the next read.
    location_seeded_ = true;
    if (auto live = launcher_.lock()) location_.message = live->shell.relocation_error;
}

QVariantMap SettingsView::data_folder() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // Has to run before location_ is read below, or the first showing would miss the start-up's
    // error.
    seed_location();
    const auto blocker = data_move_blocker();
    // An unset home becomes an empty string; both the folder and the logs path are displayed
    // against it.
    const std::string home = live->start.home.value_or(std::string());
    // Where the data is as the page's refresh asked it.
    const auto data_home = data_home_.value_or(DataHome{});
    const auto part = location_page::data_folder_part(location_, blocker, launcher_view::display_path(data_home.folder, home),
                                                      live->shell.relocation_backup, live->shell.data_location_problem);
    // An absent text reaches the page as an empty string, so the keys built with it hold a string
    // in either case.
    const auto text_or_empty = [](const std::optional<std::string>& text) { return text ? q(*text) : QString(); };
    return {{"title", q(part.title)},
            {"folder", q(part.folder)},
            {"moveLabel", q(part.move_label)},
            {"moveEnabled", part.move_enabled},
            {"about", q(part.about)},
            {"aboutRestart", q(part.about_restart)},
            {"movedNotice", text_or_empty(part.moved_notice)},
            {"message", text_or_empty(part.message)},
            // Without a move to fade, the glass look says only what an action left.
            {"actionMessage", text_or_empty(location_.message)},
            {"confirm", text_or_empty(part.confirm)},
            {"confirmLabel", q(part.confirm_label)},
            {"cancelLabel", q(part.cancel_label)},
            {"locationProblem", part.location_problem},
            {"retryLabel", q(part.retry_label)},
            {"defaultLabel", q(part.default_label)},
            {"openLabel", q(i18n::translate("Open"))},
            {"logsTitle", q(i18n::translate("Logs"))},
            {"logs", q(launcher_view::display_path(data_home.logs, home) + "  ·  " +
                       std::string(i18n::translate("crash reports beside it")))}};
}

// First step of a move: checks that one may go on, then asks for a folder. It returns without one;
// the choice is taken up in dataFolderPicked, and start_data_move runs on a separate click that
// confirms it.
void SettingsView::choose_data_folder() {
    seed_location();
    read_data_home();
    if (!location_page::may_go_on(location_, data_move_blocker())) return;
    // Drops the target of an earlier pick, so a dialog that is closed without a choice leaves
    // nothing for start_data_move to act on.
    location_.target.reset();
    if (const auto answer = test_env::file_dialog_answer()) {
        // An empty answer list gives an empty URL here, which counts as no folder chosen.
        dataFolderPicked(answer->value(0));
        return;
    }
    emit pickDataFolder();
}

void SettingsView::dataFolderPicked(const QUrl& folder) {
    auto live = launcher_.lock();
    if (!live) return;
    // Three outcomes go to folder_chosen: no value when nothing was picked, an error text when the
    // folder cannot be used or listed, or the folder with whether it is empty.
    std::optional<location_page::Chosen> chosen;
    if (!folder.isEmpty()) {
        chosen.emplace();
        // A URL of another scheme has no local path, so toLocalFile would give an empty string and
        // the listing would be asked about no folder.
        if (!folder.isLocalFile()) {
            chosen->error = "not a folder on this computer";
        } else {
            chosen->folder = folder.toLocalFile().toStdString();
            auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::DataFolderListing{chosen->folder});
            if (!answer) chosen->error = answer.error().message();
            else chosen->empty = answer->empty;
        }
    }
    // The blocker is worked out again here, since the launcher's state may have changed while the
    // dialog was open.
    location_page::folder_chosen(location_, data_move_blocker(), chosen);
    emit changed();
    live->redraw();
}

// Second step of a move, in a fixed order: recheck the blocker, get the settings onto disk, start
// the move, quit. A failure at a step returns before the next, leaving the window open with the
// error kept in the shell or in location_.
void SettingsView::start_data_move() {
    read_data_home();
    auto live = launcher_.lock();
    if (!live || !location_page::may_go_on(location_, data_move_blocker())) return;
    // The move copies settings.json: a save that failed before is tried again
    // first, and the window's last choices are on disk before it starts.
    if (live->shell.settings_save_error &&
        !launcher_view::save_settings_now(live->shell, live->settings, live->shell_hooks)) {
        // Still unwritten: the move would copy settings older than the window's.
        emit changed();
        live->redraw();
        return;
    }
    // An optional callback, asked even when no earlier save had failed. Its error is stored as
    // settings_save_error, so the next confirm goes through the save retry above first.
    if (settings_written) {
        if (auto written = settings_written(); !written) {
            live->shell.settings_save_error = written.error().message();
            emit changed();
            live->redraw();
            return;
        }
    }
    // Checked after the saves: a confirm without a target still writes the settings but moves
    // nothing.
    if (!location_.target) return;
    if (auto started = shell_messages::call(live->shell_hooks.call, shell_messages::StartDataMove{*location_.target});
        !started) {
        location_page::move_failed(location_, started.error().message());
        emit changed();
        live->redraw();
        return;
    }
    // Reached only once the move was accepted.
    if (live->shell_hooks.quit) live->shell_hooks.quit();
}

}  // namespace window
