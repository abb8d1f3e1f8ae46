// The Shop page as QML reads it (`ShopView`): the page's
// data in one map, rebuilt at each redraw of the page and published only when
// it changed, so the tiles are not made again for nothing; the hovered tile
// apart from it, so a hover never rebuilds the listing; clicks by element id;
// the outfit handed to the viewer only when it changed; and what the tiles'
// pictures ask (their thumbnail requests, a name tag's model).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "launcher_view/shell/launcher.hpp"
#include "wardrobe_page/shop.hpp"
#include "window/shared/page_view.hpp"

namespace window {

class ShopView : public QObject, public PageView {
    Q_OBJECT
    Q_PROPERTY(QVariantMap page READ page NOTIFY changed)
    Q_PROPERTY(QString hovered READ hovered NOTIFY hover_changed)

public:
    explicit ShopView(QObject* parent = nullptr);
    void attach(std::weak_ptr<launcher_view::Launcher> launcher);
    // Only while the page shows: an opening reads the program's files.
    void refresh_if_shown();
    void follow_launcher() override { refresh_if_shown(); }
    Q_INVOKABLE void refresh() { rebuild(); }

    QVariantMap page() const { return page_; }
    QString hovered() const { return hovered_; }
    // A control of the page by its element id.
    Q_INVOKABLE void click(const QString& id);
    // The pointer entered or left the tile of `offer`.
    Q_INVOKABLE void hover(const QString& offer, bool entered);
    // The item view's viewer item, which is handed each new outfit.
    Q_INVOKABLE void setViewer(QObject* viewer);

    // What a tile's picture of `offer` at width × height asks the cache for; none: no picture.
    std::optional<wardrobe_page::ThumbRequest> thumbnail(std::string_view offer, float width, float height) const;
    // The skin the thumbnails are drawn with.
    std::pair<std::shared_ptr<const wardrobe_page::SkinPicture>, std::uint8_t> thumbnail_skin() const;
    // A name tag's loaded model and its catalogue hash; none while not loaded.
    std::pair<wardrobe::Model, std::string> name_tag(std::string_view item) const;

signals:
    void changed();
    void hover_changed();
    // The models or the skin changed: the pictures ask again.
    void pictures_changed();

private:
    void rebuild();
    QVariantMap item_page(launcher_view::ShopWindow& shop, const wardrobe_page::WardrobeState& state,
                          const std::string& currency, const std::string& key);
    void dress();
    void publish(QVariantMap page);
    void set_hovered(const QString& offer);

    std::weak_ptr<launcher_view::Launcher> launcher_;
    QVariantMap page_;
    QString hovered_;
    // The locale the currency is chosen for, read once.
    std::optional<std::string> locale_;
    // The supporter stepper as last drawn: its clicks step from this amount.
    std::uint32_t drawn_amount_ = 0, drawn_least_ = 0, drawn_most_ = 0;
    std::string hero_;
    QPointer<QObject> viewer_;
    std::optional<shop::ShopOutfit> dressed_;
    // What the pictures were last asked with.
    std::tuple<std::uint64_t, std::size_t, const void*, std::uint8_t> pictures_{};
};

}  // namespace window
