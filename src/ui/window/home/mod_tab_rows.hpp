// The Home Mods tab's rows as its ListView reads them.
#pragma once

#include <QMetaType>
#include <QString>

#include <vector>

#include "qt_kit/edited_rows.hpp"

namespace window {

// A row of the Mods tab, named by its `key` (its file). A native bundle's row
// (`nativeControls`) has the native mods' own switch, Remove and GitHub
// controls in place of the row's switch; `update` is empty without an update.
struct HomeModRow {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(bool nativeControls MEMBER native_controls)
    Q_PROPERTY(bool github MEMBER github)
    Q_PROPERTY(QString githubId MEMBER github_id)
    Q_PROPERTY(QString githubLabel MEMBER github_label)
    Q_PROPERTY(bool githubPrimary MEMBER github_primary)
    Q_PROPERTY(bool githubEnabled MEMBER github_enabled)
    Q_PROPERTY(QString sourceId MEMBER source_id)
    Q_PROPERTY(bool sourceShown MEMBER source_shown)
    Q_PROPERTY(QString nativeSwitchId MEMBER native_switch_id)
    Q_PROPERTY(QString nativeRemoveId MEMBER native_remove_id)
    Q_PROPERTY(QString nativeRemove MEMBER native_remove)
    Q_PROPERTY(bool nativeRemoveEnabled MEMBER native_remove_enabled)
    Q_PROPERTY(QString switchId MEMBER switch_id)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString version MEMBER version)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(bool on MEMBER on)
    Q_PROPERTY(bool switchable MEMBER switchable)
    Q_PROPERTY(QString update MEMBER update)
    Q_PROPERTY(QString updateId MEMBER update_id)
    Q_PROPERTY(bool armed MEMBER armed)

public:
    QString key;
    bool native_controls = false;
    bool github = false;
    QString github_id;
    QString github_label;
    bool github_primary = false;
    bool github_enabled = false;
    QString source_id;
    bool source_shown = false;
    QString native_switch_id;
    QString native_remove_id;
    QString native_remove;
    bool native_remove_enabled = false;
    QString switch_id;
    QString icon;  // the picture's address, or empty
    int index = 0;  // its place in the instance's whole list
    QString title;
    QString detail;
    QString version;  // the flat row's: beside the title
    QString source;   // the flat row's: where it came from, under the title
    bool on = false;
    bool switchable = false;
    QString update;
    QString update_id;
    bool armed = false;
    bool operator==(const HomeModRow&) const = default;
};

// Each row a `HomeModRow`, handed to a delegate whole as `mod`. `show` moves the model to the
// rows by the smallest edit: rows are the same rows while their keys line up,
// so a redraw, a switch's notice or an update found keeps the delegates and
// the place.
class ModTabRows : public qt_kit::EditedRowsModel {
    Q_OBJECT

public:
    using EditedRowsModel::EditedRowsModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(std::vector<HomeModRow> rows);
    // The row holding the element `element` (the row or one of its parts, its
    // switch, its update), or -1.
    Q_INVOKABLE int find(const QString& element) const;

private:
    std::vector<HomeModRow> rows_;
};

}  // namespace window
