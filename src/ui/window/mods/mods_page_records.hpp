// The Mods pages' own values as QML reads them: the flat page (its filters,
// the open project's page, GitHub's card) and the glass page (its pills,
// worlds and the picked project's pane). Value types with named fields that
// QML reads by the same names, where a map would leave the fields to a
// comment. A text a value does not have is empty; a part not shown keeps its
// empty fields and says so in its page's `...Shown`.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace window {

// A choice of a row of buttons or pills (a kind, a source, a sort, a world):
// `value` is what its click picks, where the click names a value.
struct ModsChoice {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int value MEMBER value)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString id;
    QString label;
    int value = 0;
    bool selected = false;
    bool operator==(const ModsChoice&) const = default;
};

// A button of the filters panel or one of its chips: its click hands
// `action` and `value` back.
struct ModsFilterButton {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool picked MEMBER picked)

public:
    QString id;
    QString label;
    QString action;
    QString value;
    bool picked = false;
    bool operator==(const ModsFilterButton&) const = default;
};

// A section of the filters panel; `mark` is the icon look beside its title
// (the grass block beside "Game version"), empty for the others.
struct ModsFilterSection {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QVariantList buttons MEMBER buttons)
    Q_PROPERTY(QVariantMap mark MEMBER mark)

public:
    QString title;
    QVariantList buttons;  // ModsFilterButton
    QVariantMap mark;
    bool operator==(const ModsFilterSection&) const = default;
};

// A text in one of the kit's type styles, as the kit's text reads it; its
// colour is the page's. No family or weight: the text's own.
struct ModsTextBlock {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(double lineHeight MEMBER line_height)
    Q_PROPERTY(QString family MEMBER family)
    Q_PROPERTY(int weight MEMBER weight)

public:
    QString text;
    double size = 0;
    double line_height = 0;
    QString family;
    int weight = 0;
    bool operator==(const ModsTextBlock&) const = default;
};

// The project page's link to the project's pages elsewhere.
struct ProjectLink {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString url MEMBER url)

public:
    QString id;
    QString label;
    QString url;
    bool operator==(const ProjectLink&) const = default;
};

// A tab of the project page (description, gallery, versions).
struct ProjectTab {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int tab MEMBER tab)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    QString id;
    QString label;
    int tab = 0;
    bool selected = false;
    bool operator==(const ProjectTab&) const = default;
};

// A version row of the project page; `verdict` empty where no check speaks for it.
struct ProjectVersionRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(QString facts MEMBER facts)
    Q_PROPERTY(QString verdict MEMBER verdict)

public:
    QString id;
    QString number;
    QString facts;
    QString verdict;
    bool operator==(const ProjectVersionRow&) const = default;
};

// One of the port check's lists: what ports, what doesn't.
struct ProjectPortList {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QStringList lines MEMBER lines)

public:
    QString label;
    QStringList lines;
    bool operator==(const ProjectPortList&) const = default;
};

// A thumbnail of the gallery; `file` the picture's address, or empty.
struct ProjectThumbnail {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString file MEMBER file)
    Q_PROPERTY(bool shown MEMBER shown)

public:
    QString id;
    QString file;
    bool shown = false;
    bool operator==(const ProjectThumbnail&) const = default;
};

// The open project's page. While the gallery shows a picture (`picture`),
// its caption, counter, the indexes its arrows open, its file and the
// thumbnails (with more than one picture); else these are empty.
struct FlatProjectPage {
    Q_GADGET
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QVariantList portLists MEMBER port_lists)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(window::ModsTextBlock titleBlock MEMBER title_block)
    Q_PROPERTY(window::ModsTextBlock authorBlock MEMBER author_block)
    Q_PROPERTY(window::ModsTextBlock statsBlock MEMBER stats_block)
    Q_PROPERTY(QStringList categories MEMBER categories)
    Q_PROPERTY(QString installWord MEMBER install_word)
    Q_PROPERTY(QString verdict MEMBER verdict)
    Q_PROPERTY(int verdictTone MEMBER verdict_tone)
    Q_PROPERTY(QString verdictMessage MEMBER verdict_message)
    Q_PROPERTY(bool installButton MEMBER install_button)
    Q_PROPERTY(QString installLabel MEMBER install_label)
    Q_PROPERTY(bool installEnabled MEMBER install_enabled)
    Q_PROPERTY(QVariantList links MEMBER links)
    Q_PROPERTY(QVariantList tabs MEMBER tabs)
    Q_PROPERTY(QString loading MEMBER loading)
    Q_PROPERTY(QString error MEMBER error)
    Q_PROPERTY(QString body MEMBER body)
    Q_PROPERTY(QString galleryEmpty MEMBER gallery_empty)
    Q_PROPERTY(QVariantList versions MEMBER versions)
    Q_PROPERTY(bool picture MEMBER picture)
    Q_PROPERTY(bool registryRow MEMBER registry_row)
    Q_PROPERTY(QVariant rating MEMBER rating)
    Q_PROPERTY(QString rateUrl MEMBER rate_url)
    Q_PROPERTY(QString starUrl MEMBER star_url)
    Q_PROPERTY(QVariantList thumbnails MEMBER thumbnails)
    Q_PROPERTY(QString pictureCaption MEMBER picture_caption)
    Q_PROPERTY(QString pictureCounter MEMBER picture_counter)
    Q_PROPERTY(int pictureBack MEMBER picture_back)
    Q_PROPERTY(int pictureNext MEMBER picture_next)
    Q_PROPERTY(QString pictureFile MEMBER picture_file)

public:
    QString icon;
    QVariantList port_lists;  // ProjectPortList
    QString title;
    ModsTextBlock title_block;
    ModsTextBlock author_block;
    ModsTextBlock stats_block;
    QStringList categories;
    QString install_word;
    QString verdict;
    int verdict_tone = 0;
    QString verdict_message;
    bool install_button = false;
    QString install_label;
    bool install_enabled = false;
    QVariantList links;  // ProjectLink
    QVariantList tabs;   // ProjectTab
    QString loading;
    QString error;
    QString body;
    QString gallery_empty;
    QVariantList versions;  // ProjectVersionRow
    bool picture = false;
    bool registry_row = false;
    QVariant rating;  // qt_kit::RatingRecord
    QString rate_url;
    QString star_url;
    QVariantList thumbnails;  // ProjectThumbnail
    QString picture_caption;
    QString picture_counter;
    int picture_back = 0;
    int picture_next = 0;
    QString picture_file;
    bool operator==(const FlatProjectPage&) const = default;
};

// A mod of a GitHub repository the player may pick to install.
struct GithubPick {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString mod MEMBER mod)

public:
    QString id;
    QString label;
    QString mod;
    bool operator==(const GithubPick&) const = default;
};

// The GitHub card: the link as typed, its work and the trust prompt.
struct GithubCard {
    Q_GADGET
    Q_PROPERTY(QString link MEMBER link)
    Q_PROPERTY(bool busy MEMBER busy)
    Q_PROPERTY(QString busyText MEMBER busy_text)
    Q_PROPERTY(bool prompt MEMBER prompt)
    Q_PROPERTY(QString what MEMBER what)
    Q_PROPERTY(QString treeUrl MEMBER tree_url)
    Q_PROPERTY(QString chooseText MEMBER choose_text)
    Q_PROPERTY(QVariantList picks MEMBER picks)
    Q_PROPERTY(QString done MEMBER done)
    Q_PROPERTY(QString problem MEMBER problem)

public:
    QString link;
    bool busy = false;
    QString busy_text;
    bool prompt = false;
    QString what;
    QString tree_url;
    QString choose_text;
    QVariantList picks;  // GithubPick
    QString done;
    QString problem;
    bool operator==(const GithubCard&) const = default;
};

// The flat look's Mods page (the glass page reads its project and GitHub
// card too); its result rows go apart, through the rows' model. The open
// project's page shows with `projectShown`, the GitHub card with `githubShown`.
struct FlatModsPage {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool everythingRow MEMBER everything_row)
    Q_PROPERTY(bool everything MEMBER everything)
    Q_PROPERTY(bool sourceRow MEMBER source_row)
    Q_PROPERTY(QVariantList sources MEMBER sources)
    Q_PROPERTY(QString sourcesComing MEMBER sources_coming)
    Q_PROPERTY(bool sortRow MEMBER sort_row)
    Q_PROPERTY(QString sortLabel MEMBER sort_label)
    Q_PROPERTY(bool sortOpen MEMBER sort_open)
    Q_PROPERTY(QVariantList sorts MEMBER sorts)
    Q_PROPERTY(QString query MEMBER query)
    Q_PROPERTY(QString targetLine MEMBER target_line)
    Q_PROPERTY(QString browseHeading MEMBER browse_heading)
    Q_PROPERTY(QVariantList worlds MEMBER worlds)
    Q_PROPERTY(QString statusLabel MEMBER status_label)
    Q_PROPERTY(QString statusStep MEMBER status_step)
    Q_PROPERTY(QString notice MEMBER notice)
    Q_PROPERTY(bool noticeFailed MEMBER notice_failed)
    Q_PROPERTY(QString error MEMBER error)
    Q_PROPERTY(bool more MEMBER more)
    Q_PROPERTY(bool moreEnabled MEMBER more_enabled)
    Q_PROPERTY(QString emptyText MEMBER empty_text)
    Q_PROPERTY(QString filtersLabel MEMBER filters_label)
    Q_PROPERTY(bool filtersOpen MEMBER filters_open)
    Q_PROPERTY(QString filtersLoading MEMBER filters_loading)
    Q_PROPERTY(QVariantList filterSections MEMBER filter_sections)
    Q_PROPERTY(QVariantList filtersClear MEMBER filters_clear)
    Q_PROPERTY(QVariantList chips MEMBER chips)
    Q_PROPERTY(bool projectShown MEMBER project_shown)
    Q_PROPERTY(window::FlatProjectPage project MEMBER project)
    Q_PROPERTY(bool githubShown MEMBER github_shown)
    Q_PROPERTY(window::GithubCard github MEMBER github)
    Q_PROPERTY(QString updateAll MEMBER update_all)
    Q_PROPERTY(bool updateAllEnabled MEMBER update_all_enabled)
    Q_PROPERTY(QString nativeNotice MEMBER native_notice)

public:
    QString title;
    QString subtitle;
    bool everything_row = false;
    bool everything = false;
    bool source_row = false;
    QVariantList sources;  // ModsChoice
    QString sources_coming;
    bool sort_row = false;
    QString sort_label;
    bool sort_open = false;
    QVariantList sorts;  // ModsChoice
    QString query;
    QString target_line;
    QString browse_heading;
    QVariantList worlds;  // ModsChoice
    QString status_label;
    QString status_step;
    QString notice;
    bool notice_failed = false;
    QString error;
    bool more = false;
    bool more_enabled = false;
    QString empty_text;
    QString filters_label;
    bool filters_open = false;
    QString filters_loading;
    QVariantList filter_sections;  // ModsFilterSection
    QVariantList filters_clear;    // ModsFilterButton: none or the one
    QVariantList chips;            // ModsFilterButton
    bool project_shown = false;
    FlatProjectPage project;
    bool github_shown = false;
    GithubCard github;
    QString update_all;
    bool update_all_enabled = false;
    QString native_notice;
    bool operator==(const FlatModsPage&) const = default;
};

// The glass page's pane of the picked project: `button` 0 install, 1 remove,
// 2 wait, 3 cannot; `tone` the fit's (0 muted, 1 works, 2 partly, 3 cannot).
struct GlassModDetail {
    Q_GADGET
    Q_PROPERTY(QString project MEMBER project)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString initial MEMBER initial)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString meta MEMBER meta)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(QVariant rating MEMBER rating)
    Q_PROPERTY(QString fit MEMBER fit)
    Q_PROPERTY(int tone MEMBER tone)
    Q_PROPERTY(QString explanation MEMBER explanation)
    Q_PROPERTY(QString downloads MEMBER downloads)
    Q_PROPERTY(int button MEMBER button)
    Q_PROPERTY(QString buttonId MEMBER button_id)
    Q_PROPERTY(QString buttonLabel MEMBER button_label)
    Q_PROPERTY(bool buttonEnabled MEMBER button_enabled)
    Q_PROPERTY(bool danger MEMBER danger)
    Q_PROPERTY(QString pageId MEMBER page_id)

public:
    QString project;
    QString title;
    QString initial;
    QString icon;
    QString meta;
    QString summary;
    QString notes;
    QVariant rating;  // qt_kit::RatingRecord
    QString fit;
    int tone = 0;
    QString explanation;
    QString downloads;
    int button = 0;
    QString button_id;
    QString button_label;
    bool button_enabled = false;
    bool danger = false;
    QString page_id;
    bool operator==(const GlassModDetail&) const = default;
};

// The glass look's Mods page, made for the window's width; its result rows
// go apart (`GlassModRow`), its picked project's pane shows with `detailShown`.
struct GlassModsPage {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool wide MEMBER wide)
    Q_PROPERTY(QVariantList kinds MEMBER kinds)
    Q_PROPERTY(bool everythingRow MEMBER everything_row)
    Q_PROPERTY(bool everything MEMBER everything)
    Q_PROPERTY(bool sourceRow MEMBER source_row)
    Q_PROPERTY(QVariantList sources MEMBER sources)
    Q_PROPERTY(QString coming MEMBER coming)
    Q_PROPERTY(QString comingWord MEMBER coming_word)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(QString sortLabel MEMBER sort_label)
    Q_PROPERTY(bool sortOpen MEMBER sort_open)
    Q_PROPERTY(QVariantList sorts MEMBER sorts)
    Q_PROPERTY(QString targetLine MEMBER target_line)
    Q_PROPERTY(QVariantList worlds MEMBER worlds)
    Q_PROPERTY(QString statusLabel MEMBER status_label)
    Q_PROPERTY(QString statusStep MEMBER status_step)
    Q_PROPERTY(QString notice MEMBER notice)
    Q_PROPERTY(bool noticeFailed MEMBER notice_failed)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(bool more MEMBER more)
    Q_PROPERTY(bool moreEnabled MEMBER more_enabled)
    Q_PROPERTY(bool detailShown MEMBER detail_shown)
    Q_PROPERTY(window::GlassModDetail detail MEMBER detail)

public:
    QString title;
    QString subtitle;
    bool wide = false;
    QVariantList kinds;  // ModsChoice
    bool everything_row = false;
    bool everything = false;
    bool source_row = false;
    QVariantList sources;  // ModsChoice
    QString coming;
    QString coming_word;
    QString placeholder;
    QString sort_label;
    bool sort_open = false;
    QVariantList sorts;  // ModsChoice
    QString target_line;
    QVariantList worlds;  // ModsChoice
    QString status_label;
    QString status_step;
    QString notice;
    bool notice_failed = false;
    QString message;
    bool more = false;
    bool more_enabled = false;
    bool detail_shown = false;
    GlassModDetail detail;
    bool operator==(const GlassModsPage&) const = default;
};

}  // namespace window
