// The screenshot viewer as QML reads it (`ScreenshotViewerView`): the selected
// instance's pictures listed by the program's jobs when it opens, at each step
// and after a move to the trash, the picture shown with its sizes, its header, status and actions.
// The shell's overlay record holds the open index, so the window's Left, Right
// and Escape move and close it.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "base/error.hpp"
#include "json/value.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "screenshots_page/viewer.hpp"
#include "shell_messages/job_message.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class ScreenshotViewerView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(int largeSize READ large_size NOTIFY changed)
    Q_PROPERTY(int smallSize READ small_size NOTIFY changed)
    // The shown picture's pixels within each size's square, its proportions
    // kept and never above its own (an empty size while it cannot be read).
    Q_PROPERTY(QSize largeFit READ large_fit NOTIFY changed)
    Q_PROPERTY(QSize smallFit READ small_fit NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QVariantList header READ header NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool statusFailed READ status_failed NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirm_text NOTIFY changed)
    Q_PROPERTY(QVariantList actions READ actions NOTIFY changed)

public:
    explicit ScreenshotViewerView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    std::function<void(const std::filesystem::path&)> open_file;
    std::function<void(const std::filesystem::path&)> reveal;
    // Follows the shell's overlay record; called at every redraw.
    void refresh();
    void follow_launcher() override { refresh(); }

    bool open() const { return view_.has_value(); }
    QString source() const;
    int large_size() const { return static_cast<int>(sizes_.large); }
    int small_size() const { return static_cast<int>(sizes_.small); }
    QSize large_fit() const { return fitted(sizes_.large); }
    QSize small_fit() const { return fitted(sizes_.small); }
    QString title() const;
    QString subtitle() const;
    QVariantList header() const;
    QString status() const;
    bool status_failed() const { return view_ && view_->status_failed; }
    QString confirm_text() const;
    QVariantList actions() const;

    // The Screenshots tab's picture `index` (0: the newest), shown over the window.
    Q_INVOKABLE void show(int index);
    Q_INVOKABLE void click(const QString& id);
    // The window's extent and scale, for the sizes asked.
    Q_INVOKABLE void setExtent(double extent, double scale);

signals:
    void changed();

private:
    void read_list();
    void take_list(launcher_view::Launcher& live);
    void apply_list(launcher_view::Launcher& live, shell_messages::ViewerScreenshotsListed listed);
    void take_trashed(launcher_view::Launcher& live);
    void copy_picture();
    void trash_picture();
    void rebuild();
    QSize fitted(std::uint32_t box) const;

    std::weak_ptr<launcher_view::Launcher> launcher_;
    screenshots_page::ViewerState state_;
    std::optional<screenshots_page::ViewerView> view_;
    screenshots_page::PictureSizes sizes_;
    double extent_ = 760, scale_ = 1;
    // The listing under way follows a move to the trash, whose outcome stays the notice.
    bool relisting_after_trash_ = false;
    // The shown picture's own size, read from its header when it is shown.
    QSize native_;
};

}  // namespace window
