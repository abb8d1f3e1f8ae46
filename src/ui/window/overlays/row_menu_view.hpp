// The glass side list's instance row menu as QML reads it (`RowMenuView`): the
// side list's row places, whether the menu shows and where, its seven items,
// the delete confirmation, and the commands behind them. The menu's rules are
// frame::row_menu's; shortcuts and deletes are the program's calls.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/error.hpp"
#include "frame/row_menu.hpp"
#include "json/value.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "qt_kit/recorder_item.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class RowMenuView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(qt_kit::RecorderCells* cells READ cells CONSTANT)
    Q_PROPERTY(QString target READ target NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(qreal left READ left NOTIFY changed)
    Q_PROPERTY(qreal top READ top NOTIFY changed)
    Q_PROPERTY(qreal menuWidth READ menu_width NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirm_text NOTIFY changed)

public:
    explicit RowMenuView(QObject* parent = nullptr);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    // A call into the program ("instance-shortcut").
    std::function<base::Result<json::Value>(std::string_view name, const json::Value& request)> call;
    // Opens a folder with its toast; made first when missing.
    std::function<void(const std::filesystem::path&)> open_folder;
    // Follows the shell's target and the look; called at every redraw.
    void refresh();
    void follow_launcher() override { refresh(); }

    qt_kit::RecorderCells* cells() { return &cells_; }
    QString target() const;
    bool shown() const { return shown_; }
    qreal left() const { return menu_.left; }
    qreal top() const { return menu_.top; }
    qreal menu_width() const { return menu_.width; }
    QVariantList items() const;
    QString confirm_text() const;

    // The row's menu button or a right press on the row, at window point (x, y).
    Q_INVOKABLE void toggle(const QString& name, qreal x, qreal y, bool fromMouse);
    // A press outside the open menu, at window point (x, y).
    Q_INVOKABLE void dismissed(qreal x, qreal y);
    // A click on an item, by its element id.
    Q_INVOKABLE void run(const QString& id);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void keepInstance();

signals:
    void changed();

private:
    bool has_shortcut(const std::string& id);
    void toast(const std::string& text);

    std::weak_ptr<launcher_view::Launcher> launcher_;
    qt_kit::RecorderCells cells_;
    frame::RowMenu menu_;
    bool shown_ = false;
    bool retry_queued_ = false;
    // What QML was last told, so a redraw that changes none of it tells nothing.
    QVariantList told_;
    // The last asked instance's answer; a toggle forgets it.
    std::optional<std::pair<std::string, bool>> shortcut_cache_;
};

}  // namespace window
