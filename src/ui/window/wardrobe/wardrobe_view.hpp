// The Wardrobe page as QML reads it (`WardrobeView`): the
// page's data in one map, its clicks and the cards' hovers by element id, and
// the outfit handed to the viewer only when it changed.
#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "launcher_view/shell/launcher.hpp"
#include "wardrobe_page/page_view.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class WardrobeView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(QVariantMap page READ page NOTIFY changed)

public:
    explicit WardrobeView(QObject* parent = nullptr) : QObject(parent) {}
    void attach(std::weak_ptr<launcher_view::Launcher> launcher) {
        launcher_ = std::move(launcher);
        emit changed();
    }
    // Only while the page shows: an opening reads the program's files.
    void refresh_if_shown();
    void follow_launcher() override { refresh_if_shown(); }
    // The page as it opens: its first draw.
    Q_INVOKABLE void refresh() { rebuild(); }

    QVariantMap page() const { return page_; }
    // A control of the page by its element id.
    Q_INVOKABLE void click(const QString& id);
    // The pointer entered or left an item card.
    Q_INVOKABLE void hover(const QString& id, bool entered);
    // The page's viewer item, which is handed each new outfit.
    Q_INVOKABLE void setViewer(QObject* viewer);
    // The name tag's mark item, which is handed the worn name tag's item.
    Q_INVOKABLE void setNameTagMark(QObject* mark);

signals:
    void changed();

private:
    void rebuild();
    void dress();
    void mark_name_tag(const std::optional<wardrobe_page::NameTagMark>& mark);
    std::weak_ptr<launcher_view::Launcher> launcher_;
    QVariantMap page_;
    // The card ids of the items panel, with what they try on.
    std::vector<wardrobe_page::ItemCard> cards_;
    torvane_cosmetics::CosmeticsSwitches switches_;
    bool others_on_ = false;
    QPointer<QObject> viewer_;
    QPointer<QObject> tag_mark_;
    std::optional<wardrobe_page::NameTagMark> marked_;
    std::optional<wardrobe_page::ViewerOutfit> dressed_;
    std::uint64_t dressed_generation_ = 0;
};

}  // namespace window
