// The home page's Screenshots tab.
#include "window/home/home_screenshots_view.hpp"

#include <QFileInfo>
#include <QUrl>

#include "home/cards.hpp"
#include "home/console.hpp"
#include "home/crash.hpp"
#include "home/overview.hpp"
#include "home/tabs.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/mods/native_build.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "launcher_view/shell/top_bar.hpp"
#include "new_instance/new_instance.hpp"
#include "json/value.hpp"
#include "line_edit/text_fields.hpp"
#include "page_handlers/page_state.hpp"
#include "window/home/home_view.hpp"
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The folder watcher is connected once here; later only the paths it watches change, in
// watch_shots_in.
HomeScreenshotsView::HomeScreenshotsView(HomeView& page, QObject* parent)
    : QObject(parent),
      values_(*this, &HomeScreenshotsView::compute,
              {&HomeScreenshotsView::shotsPrivacyChanged, &HomeScreenshotsView::screenshotsChanged}),
      page_(page) {
    watch_shots();
}

// Count is no value to read and yields an empty QVariant. The switch has no default, so a compiler
// can warn when a new Value is left out.
QVariant HomeScreenshotsView::compute(Value value) const {
    switch (value) {
        case Value::ShotsPrivacy: return shots_privacy();
        case Value::Screenshots: return screenshots();
        case Value::Count: break;
    }
    return {};
}

// Closes the picture viewer, its delete question and its notice when another instance shows, and
// folds the grid back to its short form. The first instance seen only gets remembered, and
// repeated calls for the same one change nothing.
void HomeScreenshotsView::keep_to(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    if (pictures_of_ && *pictures_of_ != instance.id) {
        auto& overlays = live.shell.overlays;
        overlays.screenshot.reset();
        overlays.screenshot_delete_asked = false;
        overlays.screenshot_notice.reset();
        overlays.screenshot_notice_failed = false;
        show_all_shots_ = false;
    }
    pictures_of_ = instance.id;
}

// Listed off the window's thread once for each instance and again once its
// folder changed; the last list of the instance shows until the answer.
void HomeScreenshotsView::ask_shots(launcher_view::Launcher& live, const instances::ListedInstance& instance) {
    // grid_listed is where a finished listing waits. It is taken out before use, so each answer is
    // handled once.
    auto& lists = live.shell.home_lists;
    if (lists.grid_listed) {
        auto listed = std::move(*lists.grid_listed);
        lists.grid_listed.reset();
        // An answer for an instance no longer shown is dropped: if A was asked for and B is now
        // selected, A's pictures never replace B's, and B is asked for below.
        if (listed.instance == instance.id) {
            Shots read{instance.id, {}};
            for (auto& row : listed.screenshots) read.list.emplace_back(std::move(row.path), std::move(row.name));
            shots_list_ = std::move(read);
            watch_shots_in(listed.folder);
        }
    }
    // Only the last instance asked for is remembered, so going from A to B and back lists A again.
    if (shots_asked_for_ == instance.id && !shots_stale_) return;
    // Cleared before the job starts, not when it answers: a folder change during the listing sets
    // the mark again and brings another listing.
    shots_stale_ = false;
    shots_asked_for_ = instance.id;
    launcher_view::list_home_screenshots(lists, live.shell_hooks.start_job, instance.id);
}

// A change in the folder only sets the mark and asks for a redraw; the listing itself is left to
// ask_shots. With `this` as the context, the connection ends with the view.
void HomeScreenshotsView::watch_shots() {
    connect(&shots_watch_, &QFileSystemWatcher::directoryChanged, this, [this] {
        shots_stale_ = true;
        if (auto live = launcher_.lock()) live->redraw();
    });
}

void HomeScreenshotsView::watch_shots_in(const std::string& folder) {
    // One instance's folder is watched at a time, so the earlier path goes first. The check is
    // there because Qt warns when removePaths gets an empty list.
    if (const auto watched = shots_watch_.directories(); !watched.isEmpty()) shots_watch_.removePaths(watched);
    if (folder.empty()) return;
    // The game makes the folder with its first picture.
    const QFileInfo shots(QString::fromStdString(folder));
    // While the folder is missing its parent is watched instead. Once the game makes "screenshots"
    // there, the parent's change leads to a new listing, whose answer comes back here and moves
    // the watch to the folder itself.
    shots_watch_.addPath(shots.isDir() ? shots.filePath() : shots.path());
}

// Returns a reference, hence the static empty list. The reference holds only until ask_shots
// stores the next answer.
const std::vector<std::pair<std::string, std::string>>& HomeScreenshotsView::shot_list(
    const instances::ListedInstance& instance) const {
    // Not read for this instance yet: no pictures.
    static const std::vector<std::pair<std::string, std::string>> none;
    return shots_list_ && shots_list_->instance == instance.id ? shots_list_->list : none;
}

QVariantMap HomeScreenshotsView::screenshots() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || live->shell.home_tab != launcher_view::HomeTab::Screenshots) return {{"shown", false}};
    const auto& shots = shot_list(*instance);
    // The number of pictures, the "show all" choice and the page's width together decide the
    // columns, how many cells show and whether there is a button for the rest.
    const auto panel = home::screenshots_panel(shots.size(), show_all_shots_, static_cast<float>(page_.viewport_width()));
    QVariantList cells;
    const auto thumbnails = home::first_thumbnails(shots, panel.shown);
    // Thumbnail n must belong to shots[n], because the cell takes its url from one and its name
    // from the other. Ids count from zero, so the first cell is "screenshot-0".
    for (std::size_t n = 0; n < thumbnails.size(); ++n)
        cells.append(QVariantMap{{"id", q("screenshot-" + std::to_string(n))},
                                 {"url", QUrl::fromLocalFile(q(thumbnails[n].path))},
                                 {"name", q(shots[n].second)}});
    // A failed action on a picture stays told under the header once the
    // viewer is closed, with the instance whose picture it was.
    const auto& overlays = live->shell.overlays;
    const bool failed = !overlays.screenshot && overlays.screenshot_notice && overlays.screenshot_notice_failed &&
                        overlays.screenshot_instance == instance->id;
    return {{"shown", true},
            {"countText", q(panel.count_text)},
            {"failure", failed ? q(*overlays.screenshot_notice) : QString()},
            {"columns", static_cast<int>(panel.columns)},
            {"cells", cells},
            {"allButton", panel.all_button ? q(*panel.all_button) : QString()},
            // The flat look's header button and the size its tiles' pictures are asked at.
            {"folderLabel", q(std::string(i18n::translate("Open folder")))},
            {"thumbSize", static_cast<int>(home::screenshot_thumb_px(live->scale_factor))}};
}

QVariantMap HomeScreenshotsView::shots_privacy() const {
    const auto button = shots_state_.privacy_button();
    return {{"id", q(button.id)}, {"icon", q(button.icon)}, {"active", button.active}};
}

// The state of the button lives in shots_state_, which is told of the click by the button's id;
// the redraw lets the page show the result.
void HomeScreenshotsView::toggleShotsPrivacy() {
    shots_state_.click("shots-privacy");
    if (auto live = launcher_.lock()) live->redraw();
}

// The choice lasts until the next click or until keep_to sees another instance.
void HomeScreenshotsView::toggleShowAllScreenshots() {
    show_all_shots_ = !show_all_shots_;
    if (auto live = launcher_.lock()) live->redraw();
}

// Opens "screenshots" inside the instance's folder through the page's callback, and does nothing
// when there is no instance or no callback.
void HomeScreenshotsView::openScreenshotsFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (instance && page_.open_folder) page_.open_folder(instance->folder / "screenshots");
}

}  // namespace window
