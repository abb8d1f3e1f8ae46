// The home page's Screenshots tab as QML reads it, and the list of the
// instance's pictures it reads, which the Overview's strip and the tab's
// count read too.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFileSystemWatcher>
#include <QObject>
#include <QVariantMap>

#include "launcher_view/shell/launcher.hpp"
#include "screenshots_page/screenshots_page.hpp"
#include "window/home/view_values.hpp"

namespace instances {
struct ListedInstance;
}

namespace window {

class HomeView;

class HomeScreenshotsView : public QObject {
    Q_OBJECT
    // The privacy button of the Screenshots tab and the Overview: {id, icon,
    // active}; while active the pictures show only as a blur.
    Q_PROPERTY(QVariantMap shotsPrivacy READ shown_shots_privacy NOTIFY shotsPrivacyChanged)
    // The Screenshots tab: {shown, countText, columns, cells [{id, url, name}], allButton}.
    Q_PROPERTY(QVariantMap screenshots READ shown_screenshots NOTIFY screenshotsChanged)

public:
    HomeScreenshotsView(HomeView& page, QObject* parent);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) { launcher_ = std::move(launcher); }
    PublishedValues& published() { return values_; }
    // The viewer, its question and notice and the grid's "Show all" are of one
    // instance's pictures: another instance starts them afresh.
    void keep_to(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // Listed off the window's thread once for each instance and again once its folder changed.
    void ask_shots(launcher_view::Launcher& live, const instances::ListedInstance& instance);
    // The last list asked, when it is of `instance`: (path, name), newest first.
    const std::vector<std::pair<std::string, std::string>>& shot_list(const instances::ListedInstance& instance) const;

    QVariantMap shown_shots_privacy() const { return values_.shown(Value::ShotsPrivacy).toMap(); }
    QVariantMap shown_screenshots() const { return values_.shown(Value::Screenshots).toMap(); }

    Q_INVOKABLE void toggleShotsPrivacy();
    Q_INVOKABLE void toggleShowAllScreenshots();
    Q_INVOKABLE void openScreenshotsFolder();

signals:
    void shotsPrivacyChanged();
    void screenshotsChanged();

private:
    // The values QML reads, in the order they are computed.
    enum class Value : std::uint8_t { ShotsPrivacy, Screenshots, Count };
    QVariant compute(Value value) const;
    ViewValues<HomeScreenshotsView, Value> values_;

    QVariantMap shots_privacy() const;
    QVariantMap screenshots() const;

    // The tab's list (instance id, paths and names), read again only for
    // another instance or once its folder changed.
    struct Shots {
        std::string instance;
        std::vector<std::pair<std::string, std::string>> list;
    };
    std::optional<Shots> shots_list_;
    // The instance whose pictures the last listing asked for.
    std::optional<std::string> shots_asked_for_;
    // Marks the list stale when its folder changes (or, while there is no
    // folder, the instance folder it would be made in).
    QFileSystemWatcher shots_watch_;
    bool shots_stale_ = false;
    void watch_shots();
    void watch_shots_in(const std::string& folder);
    // Whether the grid shows them all.
    bool show_all_shots_ = false;
    // The instance whose pictures the viewer and the grid were last of.
    std::optional<std::string> pictures_of_;
    // Not kept between runs: each window starts with the pictures shown.
    screenshots_page::ScreenshotsState shots_state_;
    HomeView& page_;
    std::weak_ptr<launcher_view::Launcher> launcher_;
};

}  // namespace window
