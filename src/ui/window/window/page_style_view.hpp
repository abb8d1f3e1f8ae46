// The `PageStyle` singleton of "Torvane.Window": the state styles of the home
// tabs' elements as the page style helpers build them for the current look,
// so the QML draws hover and drop states with no colours of its own. Each
// element is {hover, fileDragOver}, each slot {background, text} where set.
#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

namespace window {

class KitViews;

class PageStyleView : public QObject {
    Q_OBJECT
    // {worldRow, tabPill, packRow, iconButton, menuItem, moreButton, packsArea, link}
    Q_PROPERTY(QVariantMap homeTabs READ home_tabs NOTIFY changed)

public:
    explicit PageStyleView(KitViews* kit, QObject* parent = nullptr);
    const QVariantMap& home_tabs() const { return home_tabs_; }

signals:
    void changed();

private:
    void rebuild();
    QPointer<KitViews> kit_;
    QVariantMap home_tabs_;
};

void register_page_style_types();

}  // namespace window
