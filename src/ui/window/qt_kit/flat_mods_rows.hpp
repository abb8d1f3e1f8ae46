// The flat Mods page's result rows as the page's QML reads them: the window
// and the page's benchmark hand over the same model.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

#include "launcher_view/mods/flat_mods.hpp"
#include "qt_kit/edited_rows.hpp"
#include "qt_kit/picture_address.hpp"

namespace qt_kit {

// A ratings line as the pages' QML reads it: `lit` stars of five, its words,
// and whether anyone rated it; not `shown` where a project has no line.
struct RatingRecord {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(int lit MEMBER lit)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool rated MEMBER rated)

public:
    bool shown = false;
    int lit = 0;
    QString text;
    bool rated = false;
    bool operator==(const RatingRecord&) const = default;
};
QVariant rating_value(const std::optional<launcher_view::RatingLine>& line);

// The rows as a list model the page's ListView draws, so only the rows in
// view get delegates. `show` moves it to the page's rows by the smallest
// edit: rows are the same rows while their projects line up, so a redraw of
// the same answer, or "More", keeps the delegates and the place.
class FlatModsRowModel : public EditedRowsModel {
    Q_OBJECT

public:
    enum Roles {
        Element = Qt::UserRole + 1,
        Project,
        Title,
        Description,
        Author,
        InstallId,
        InstallLabel,
        InstallWord,
        InstallButton,
        Rating,  // a RatingRecord, not shown without a ratings line
        Icon,    // the cached icon's file address, or empty
        Initial,
        Verdict,
        Tone,    // 0 works, 1 partly, 2 doesn't run
        Reason,
        Detail,
        PageId,
        PageUrl,
        Trust
    };
    using EditedRowsModel::EditedRowsModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(std::vector<launcher_view::FlatModsPage::Row> rows);
    // The row one of whose element ids is `element` (the row, its Open, its
    // Install or its port line), or -1.
    Q_INVOKABLE int find(const QString& element) const;

private:
    std::vector<launcher_view::FlatModsPage::Row> rows_;
};

}  // namespace qt_kit
