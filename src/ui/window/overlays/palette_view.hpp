// The command palette's overlay as QML reads it (`PaletteView`): whether it is
// open, its panel (width, the query's runs around the caret, the rows, the
// empty text), and its keys, hovers, clicks and the press beside the panel.
// The palette's rules are glass_palette's; its registry search is the page
// handlers'; the entries' work goes to the Launcher's own actions.
#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.hpp"
#include "json/value.hpp"

#include "glass_palette/glass_palette.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "window/shared/page_view.hpp"

namespace window {

// The palette's rows as a list model whose delegates stay: a keystroke
// changes the texts of the rows that differ and adds or drops rows at the
// end, so the at most eight rows are not made again at every key.
class PaletteRowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { Element = Qt::UserRole + 1, Label, Detail };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(rows_.size()); }
    void show(const std::vector<glass_palette::PaletteRow>& rows);

signals:
    void countChanged();

private:
    std::vector<glass_palette::PaletteRow> rows_;
};

class PaletteView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(qreal panelWidth READ panel_width NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString before READ before NOTIFY changed)
    Q_PROPERTY(QString after READ after NOTIFY changed)
    Q_PROPERTY(QObject* rows READ rows CONSTANT)
    Q_PROPERTY(QString emptyText READ empty_text NOTIFY changed)
    // Apart from the rows, so a hover does not make the rows again under the pointer.
    Q_PROPERTY(int selectedRow READ selected_row NOTIFY selectionChanged)

public:
    explicit PaletteView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) { launcher_ = std::move(launcher); refresh(); }
    // Opens a folder with its toast; made first when missing.
    std::function<void(const std::filesystem::path&)> open_folder;
    // A call into the program ("installed-projects", "remove-content").
    std::function<base::Result<json::Value>(std::string_view name, const json::Value& request)> call;
    // Starts the selected instance as the Play button does, when it can start now.
    std::function<void()> play_selected;
    // Follows the shell's open flag; called at every redraw.
    void refresh();
    void follow_launcher() override { refresh(); }

    bool open() const { return state_.has_value(); }
    qreal panel_width() const { return panel_.width; }
    QString placeholder() const { return QString::fromStdString(panel_.placeholder); }
    QString before() const;
    QString after() const;
    QObject* rows() { return &rows_; }
    int selected_row() const { return static_cast<int>(panel_.selected); }
    QString empty_text() const { return panel_.empty_text ? QString::fromStdString(*panel_.empty_text) : QString(); }

    // A key in the query field: true when the palette took it.
    Q_INVOKABLE bool key(const QString& name, const QString& text, bool shift, bool ctrl);
    Q_INVOKABLE void hover(int row);
    Q_INVOKABLE void click(int row);
    // A press on the dimming layer beside the panel.
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    void selectionChanged();

private:
    glass_palette::PaletteInputs inputs(launcher_view::Launcher& live) const;
    void close(launcher_view::Launcher& live);
    void run(launcher_view::Launcher& live, const glass_palette::PaletteEntry& entry);
    void rebuild();
    std::string selected_id(const launcher_view::Launcher& live) const;
    void read_installed(const launcher_view::Launcher& live);

    std::weak_ptr<launcher_view::Launcher> launcher_;
    std::optional<glass_palette::PaletteState> state_;
    glass_palette::PalettePanel panel_;
    PaletteRowModel rows_;
    // What the selected instance holds, read as the palette opens: kind byte and project id.
    std::set<std::pair<std::uint8_t, std::string>, std::less<>> installed_;
};

}  // namespace window
