// The `PageStyle` singleton of "Torvane.Window": the state styles of the
// pages' elements as the page style helpers build them for the current look,
// so the QML draws hover and drop states with no colours of its own. One map
// per page of its elements, each {hover, groupHover, fileDragOver} where
// filled, each slot with the properties its style sets: background, text,
// border (colours), opacity, underline {thickness, colour, wavy}, top,
// width, marginRight (px); groupHover also names its group.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QQmlEngine;

namespace qt_kit {
class Kit;
}

namespace window {

class KitViews;

class PageStyleView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap home READ home NOTIFY changed)
    // The flat look's edition and play cards.
    Q_PROPERTY(QVariantMap flatHome READ flat_home NOTIFY changed)
    // The home tabs and their servers and mods panels.
    Q_PROPERTY(QVariantMap homeTabs READ home_tabs NOTIFY changed)
    Q_PROPERTY(QVariantMap servers READ servers NOTIFY changed)
    Q_PROPERTY(QVariantMap mods READ mods NOTIFY changed)
    Q_PROPERTY(QVariantMap wardrobe READ wardrobe NOTIFY changed)
    Q_PROPERTY(QVariantMap topBar READ top_bar NOTIFY changed)
    Q_PROPERTY(QVariantMap sideList READ side_list NOTIFY changed)
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY changed)
    Q_PROPERTY(QVariantMap dialogs READ dialogs NOTIFY changed)
    // The title bar's window buttons, the accent swatches, the flat screenshot tiles.
    Q_PROPERTY(QVariantMap titleBar READ title_bar NOTIFY changed)
    Q_PROPERTY(QVariantMap themes READ themes NOTIFY changed)
    Q_PROPERTY(QVariantMap screenshots READ screenshots NOTIFY changed)
    // The partner's side card and banners.
    Q_PROPERTY(QVariantMap partner READ partner NOTIFY changed)
    // The root frame's own overlays.
    Q_PROPERTY(QVariantMap frame READ frame NOTIFY changed)
    // The kit's text links (handed to the kit as its linkHover too).
    Q_PROPERTY(QVariantMap links READ links NOTIFY changed)

public:
    PageStyleView(KitViews* kit, qt_kit::Kit* widgets, QObject* parent = nullptr);
    QVariantMap home() const { return page("home"); }
    QVariantMap flat_home() const { return page("flatHome"); }
    QVariantMap home_tabs() const { return page("homeTabs"); }
    QVariantMap servers() const { return page("servers"); }
    QVariantMap mods() const { return page("mods"); }
    QVariantMap wardrobe() const { return page("wardrobe"); }
    QVariantMap top_bar() const { return page("topBar"); }
    QVariantMap settings() const { return page("settings"); }
    QVariantMap side_list() const { return page("sideList"); }
    QVariantMap dialogs() const { return page("dialogs"); }
    QVariantMap title_bar() const { return page("titleBar"); }
    QVariantMap themes() const { return page("themes"); }
    QVariantMap screenshots() const { return page("screenshots"); }
    QVariantMap partner() const { return page("partner"); }
    QVariantMap frame() const { return page("frame"); }
    QVariantMap links() const { return page("links"); }

signals:
    void changed();

private:
    void rebuild();
    void hand_over();
    QVariantMap page(const char* name) const { return styles_.value(QString::fromLatin1(name)).toMap(); }
    QPointer<KitViews> kit_;
    QPointer<qt_kit::Kit> widgets_;
    QVariantMap styles_;
};

void register_page_style_types();
// Makes the engine's page styles before its first page loads, so the kit
// holds the styles it draws from the start.
void start_page_styles(QQmlEngine& engine);

}  // namespace window
