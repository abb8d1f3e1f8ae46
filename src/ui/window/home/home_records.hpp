// The records the home page's Worlds and Console tabs and the edition chips
// hand QML: value types with named fields that QML reads by the same names,
// where a map would leave the fields to a comment. A record not shown keeps
// its empty fields (`shown` false, no title), which QML reads as nothing.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace window {

// A button of the worlds' pages and the data-pack panel: `kind` 1 secondary,
// 2 primary; `dimmed` shows at 40 % (the page decides whether it acts). A
// button not given has no id.
struct PageButton {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(bool dimmed MEMBER dimmed)

public:
    QString id;
    QString label;
    int kind = 0;
    bool dimmed = false;
    bool operator==(const PageButton&) const = default;
};

// A data pack's card in a world's panel.
struct DatapackCard {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QVariantList buttons MEMBER buttons)

public:
    QString name;
    QString description;
    QString caption;
    QVariantList buttons;  // PageButton
    bool operator==(const DatapackCard&) const = default;
};

// The data-pack panel open under a world; no title when none is open.
struct DatapacksPanel {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QVariantList header MEMBER header)
    Q_PROPERTY(QString notice MEMBER notice)
    Q_PROPERTY(bool noticeFailed MEMBER notice_failed)
    Q_PROPERTY(QString emptyText MEMBER empty_text)
    Q_PROPERTY(QVariantList cards MEMBER cards)

public:
    QString title;
    QVariantList header;  // PageButton
    QString notice;
    bool notice_failed = false;
    QString empty_text;
    QVariantList cards;  // DatapackCard
    bool operator==(const DatapacksPanel&) const = default;
};

// A glass row of the Worlds tab; its click plays the world, files dropped on
// it are added as its data packs.
struct WorldRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString folder MEMBER folder)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(QUrl icon MEMBER icon)
    Q_PROPERTY(bool busy MEMBER busy)
    Q_PROPERTY(bool menuOpen MEMBER menu_open)
    Q_PROPERTY(bool armed MEMBER armed)
    Q_PROPERTY(window::DatapacksPanel datapacks MEMBER datapacks)

public:
    QString id;
    QString folder;
    QString title;
    QString detail;
    QString size;
    QUrl icon;  // empty: the earth
    bool busy = false;
    bool menu_open = false;
    bool armed = false;
    DatapacksPanel datapacks;
    bool operator==(const WorldRow&) const = default;
};

// An entry of a world row's menu.
struct WorldMenuEntry {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString id;
    QString icon;
    QString label;
    bool operator==(const WorldMenuEntry&) const = default;
};

// The glass look's Worlds tab.
struct WorldsTab {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(bool clickable MEMBER clickable)
    Q_PROPERTY(bool icons MEMBER icons)
    Q_PROPERTY(QVariantList rows MEMBER rows)
    Q_PROPERTY(QString emptyText MEMBER empty_text)
    Q_PROPERTY(QString folderLink MEMBER folder_link)
    Q_PROPERTY(QString playLabel MEMBER play_label)
    Q_PROPERTY(QString workingLabel MEMBER working_label)
    Q_PROPERTY(QString notice MEMBER notice)
    Q_PROPERTY(bool noticeFailed MEMBER notice_failed)
    Q_PROPERTY(bool backups MEMBER backups)
    Q_PROPERTY(QString backupsLabel MEMBER backups_label)
    Q_PROPERTY(QVariantList menu MEMBER menu)
    Q_PROPERTY(QString deleteLabel MEMBER delete_label)
    Q_PROPERTY(QString armedLabel MEMBER armed_label)

public:
    bool shown = false;
    bool clickable = false;
    bool icons = false;
    QVariantList rows;  // WorldRow
    QString empty_text;
    QString folder_link;
    QString play_label;
    QString working_label;
    QString notice;
    bool notice_failed = false;
    bool backups = false;
    QString backups_label;
    QVariantList menu;  // WorldMenuEntry
    QString delete_label;
    QString armed_label;
    bool operator==(const WorldsTab&) const = default;
};

// A world's card on the flat look's worlds page.
struct WorldCard {
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString folder MEMBER folder)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString details MEMBER details)
    Q_PROPERTY(QUrl icon MEMBER icon)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QVariantList buttons MEMBER buttons)
    Q_PROPERTY(window::DatapacksPanel datapacks MEMBER datapacks)

public:
    int index = 0;
    QString folder;
    QString name;
    QString details;
    QUrl icon;  // empty: the image placeholder
    QString caption;
    QVariantList buttons;  // PageButton
    DatapacksPanel datapacks;
    bool operator==(const WorldCard&) const = default;
};

// The flat look's Worlds tab; a button's click is `worldsPageClick` with its id.
struct WorldsPage {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString notice MEMBER notice)
    Q_PROPERTY(bool noticeFailed MEMBER notice_failed)
    Q_PROPERTY(window::PageButton backups MEMBER backups)
    Q_PROPERTY(QString emptyText MEMBER empty_text)
    Q_PROPERTY(window::PageButton folder MEMBER folder)
    Q_PROPERTY(QVariantList cards MEMBER cards)

public:
    bool shown = false;
    QString notice;
    bool notice_failed = false;
    PageButton backups;  // no id: none
    QString empty_text;
    PageButton folder;
    QVariantList cards;  // WorldCard
    bool operator==(const WorldsPage&) const = default;
};

// A line of the Console tab: `kind` 0 plain, 1 warning, 2 error.
struct ConsoleLine {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int kind MEMBER kind)

public:
    QString text;
    int kind = 0;
    bool operator==(const ConsoleLine&) const = default;
};

// The Console tab; `total` counts every line of the run, `copyText` is what
// Copy puts on the clipboard.
struct ConsoleTab {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString countText MEMBER count_text)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(QString followLabel MEMBER follow_label)
    Q_PROPERTY(bool follow MEMBER follow)
    Q_PROPERTY(QString copyLabel MEMBER copy_label)
    Q_PROPERTY(QString folderLabel MEMBER folder_label)
    Q_PROPERTY(QString copyText MEMBER copy_text)
    Q_PROPERTY(qulonglong total MEMBER total)
    Q_PROPERTY(QVariantList lines MEMBER lines)

public:
    bool shown = false;
    QString count_text;
    QString placeholder;
    QString follow_label;
    bool follow = false;
    QString copy_label;
    QString folder_label;
    QString copy_text;
    qulonglong total = 0;
    QVariantList lines;  // ConsoleLine
    bool operator==(const ConsoleTab&) const = default;
};

// An edition chip of the hero: the selected instance's is marked; the other
// switches to its instance played last. `mark` is the edition's icon look.
struct EditionChip {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString edition MEMBER edition)
    Q_PROPERTY(QVariantMap mark MEMBER mark)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString id;
    QString label;
    QString edition;
    QVariantMap mark;
    bool selected = false;
    bool operator==(const EditionChip&) const = default;
};

}  // namespace window
