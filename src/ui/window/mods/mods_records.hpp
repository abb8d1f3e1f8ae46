// The rows the Mods page's installed section and the home page's Mods tab hand
// QML: value types with named fields that QML reads by the same names, where a
// map would leave the fields to a comment. A text a row does not have is empty.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace window {

// A row of the Mods page's installed section; `index` is its place in the
// instance's whole list, which its clicks name.
struct InstalledModRow {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString project MEMBER project)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString initial MEMBER initial)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QStringList lines MEMBER lines)
    Q_PROPERTY(QString checksum MEMBER checksum)
    Q_PROPERTY(QString update MEMBER update)
    Q_PROPERTY(bool updateEnabled MEMBER update_enabled)
    Q_PROPERTY(bool switchable MEMBER switchable)
    Q_PROPERTY(bool on MEMBER on)
    Q_PROPERTY(bool switchEnabled MEMBER switch_enabled)
    Q_PROPERTY(bool armed MEMBER armed)
    Q_PROPERTY(bool removeEnabled MEMBER remove_enabled)
    Q_PROPERTY(bool github MEMBER github)
    Q_PROPERTY(bool local MEMBER local)
    Q_PROPERTY(QString githubUpdate MEMBER github_update)
    Q_PROPERTY(bool githubCheckEnabled MEMBER github_check_enabled)
    Q_PROPERTY(QString githubSource MEMBER github_source)
    Q_PROPERTY(bool openFolder MEMBER open_folder)
    Q_PROPERTY(bool installedIn MEMBER installed_in)
    Q_PROPERTY(QString switchId MEMBER switch_id)
    Q_PROPERTY(QString removeId MEMBER remove_id)

public:
    int index = 0;
    QString project;
    QString title;
    QString icon;  // the picture's address, or empty
    QString initial;
    QString detail;
    QStringList lines;
    QString checksum;
    QString update;  // the update's button label; empty: none found
    bool update_enabled = false;
    bool switchable = false;
    bool on = false;
    bool switch_enabled = false;
    bool armed = false;
    bool remove_enabled = false;
    bool github = false;
    bool local = false;
    QString github_update;  // empty: none found, the row offers the check
    bool github_check_enabled = false;
    QString github_source;
    bool open_folder = false;
    bool installed_in = false;  // its first line says where a native bundle went, in full ink
    QString switch_id;
    QString remove_id;
    bool operator==(const InstalledModRow&) const = default;
};

// The Mods page's installed section: its header's words, its rows
// (`InstalledModRow`) and, while a listed entry is a native bundle, the build
// that plays it (`native`, the native panel's value, shown with `nativeShown`).
// Away from the Mods page it is empty.
struct InstalledSection {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString updateAll MEMBER update_all)
    Q_PROPERTY(bool updateAllEnabled MEMBER update_all_enabled)
    Q_PROPERTY(QString on MEMBER on)
    Q_PROPERTY(QString off MEMBER off)
    Q_PROPERTY(QString check MEMBER check)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QVariantList rows MEMBER rows)
    Q_PROPERTY(bool nativeShown MEMBER native_shown)
    Q_PROPERTY(QVariant native MEMBER native)

public:
    QString title;
    QString update_all;  // empty: no updates
    bool update_all_enabled = false;
    QString on;
    QString off;
    QString check;
    QString source;
    QVariantList rows;  // InstalledModRow
    bool native_shown = false;
    QVariant native;
    bool operator==(const InstalledSection&) const = default;
};

}  // namespace window
