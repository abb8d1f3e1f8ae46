// The home page's Screenshots tab.
#include "window/home/home_view.hpp"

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
#include "window/shell/selected_instance.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QVariantMap HomeView::screenshots() const {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (!instance || live->shell.home_tab != launcher_view::HomeTab::Screenshots) return {{"shown", false}};
    const auto& shots = shot_list(*instance);
    const auto panel = home::screenshots_panel(shots.size(), show_all_shots_, static_cast<float>(viewport_width_));
    QVariantList cells;
    const auto thumbnails = home::first_thumbnails(shots, panel.shown);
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

QVariantMap HomeView::shots_privacy() const {
    const auto button = shots_state_.privacy_button();
    return {{"id", q(button.id)}, {"icon", q(button.icon)}, {"active", button.active}};
}

void HomeView::toggleShotsPrivacy() {
    shots_state_.click("shots-privacy");
    show_change();
}

void HomeView::toggleShowAllScreenshots() {
    show_all_shots_ = !show_all_shots_;
    show_change();
}

void HomeView::openScreenshotsFolder() {
    auto live = launcher_.lock();
    const auto* instance = live ? selected_instance(*live) : nullptr;
    if (instance && open_folder) open_folder(instance->folder / "screenshots");
}

}  // namespace window
