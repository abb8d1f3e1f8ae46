// The settings' data folder part: where the launcher's data is, and moving it.
#include "window/settings/settings_view.hpp"

#include "i18n/i18n.hpp"
#include "launcher_view/flat_servers.hpp"
#include "launcher_view/versions.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void SettingsView::read_data_home() const {
    if (data_home_) return;
    data_home_.emplace();
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    auto answer = live->shell_hooks.call("data-folder", json::Value(json::Object{}));
    if (!answer) return;
    const auto text = [&](std::string_view name) {
        const auto* value = answer->find(name);
        return value && value->as_string() ? std::string(value->as_string()->view()) : std::string();
    };
    data_home_->folder = text("folder");
    data_home_->logs = text("logs");
    if (const auto* fixed = answer->find("fixed"); fixed && fixed->as_bool()) data_home_->fixed = *fixed->as_bool();
}

std::optional<std::string> SettingsView::data_move_blocker() const {
    auto live = launcher_.lock();
    if (!live) return std::nullopt;
    read_data_home();
    return location_page::data_move_blocker(data_home_->fixed, live->shell);
}

// The start-up's word on the data (a location problem, a failed move) is the
// part's first line.
void SettingsView::seed_location() const {
    if (location_seeded_) return;
    location_seeded_ = true;
    if (auto live = launcher_.lock()) location_.message = live->shell.relocation_error;
}

QVariantMap SettingsView::data_folder() const {
    auto live = launcher_.lock();
    if (!live) return {};
    seed_location();
    const auto blocker = data_move_blocker();
    const std::string home = qEnvironmentVariable("HOME").toStdString();
    const auto part = location_page::data_folder_part(location_, blocker, launcher_view::display_path(data_home_->folder, home),
                                                      live->shell.relocation_backup, live->shell.data_location_problem);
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
            {"logs", q(launcher_view::display_path(data_home_->logs, home) + "  ·  " +
                       std::string(i18n::translate("crash reports beside it")))}};
}

void SettingsView::choose_data_folder() {
    seed_location();
    if (!location_page::may_go_on(location_, data_move_blocker())) return;
    location_.target.reset();
#if defined(TORVANE_TEST_HOOKS)
    // Test builds: TORVANE_TEST_FILE_DIALOG answers the picker without showing it.
    if (qEnvironmentVariableIsSet("TORVANE_TEST_FILE_DIALOG")) {
        const QString answer = qEnvironmentVariable("TORVANE_TEST_FILE_DIALOG");
        dataFolderPicked(answer == QLatin1String("cancel") ? QUrl() : QUrl::fromLocalFile(answer));
        return;
    }
#endif
    emit pickDataFolder();
}

void SettingsView::dataFolderPicked(const QUrl& folder) {
    auto live = launcher_.lock();
    if (!live) return;
    std::optional<location_page::Chosen> chosen;
    if (!folder.isEmpty()) {
        chosen.emplace();
        if (!folder.isLocalFile()) {
            chosen->error = "not a folder on this computer";
        } else {
            chosen->folder = folder.toLocalFile().toStdString();
            json::Object request;
            request.emplace_back("folder", chosen->folder);
            auto answer = live->shell_hooks.call("data-folder-listing", json::Value(std::move(request)));
            if (!answer) {
                chosen->error = answer.error().message();
            } else if (const auto* empty = answer->find("empty"); empty && empty->as_bool()) {
                chosen->empty = *empty->as_bool();
            }
        }
    }
    location_page::folder_chosen(location_, data_move_blocker(), chosen);
    emit changed();
    live->redraw();
}

void SettingsView::start_data_move() {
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
    if (settings_written) {
        if (auto written = settings_written(); !written) {
            live->shell.settings_save_error = written.error().message();
            emit changed();
            live->redraw();
            return;
        }
    }
    if (!location_.target) return;
    json::Object request;
    request.emplace_back("folder", *location_.target);
    if (auto started = live->shell_hooks.call("start-data-move", json::Value(std::move(request))); !started) {
        location_page::move_failed(location_, started.error().message());
        emit changed();
        live->redraw();
        return;
    }
    if (live->shell_hooks.quit) live->shell_hooks.quit();
}

}  // namespace window
