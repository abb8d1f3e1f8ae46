// The wardrobe's small pictures in the window: a mark beside a name
// ("CosmeticsMark") and an item's thumbnail ("CosmeticsThumbnail"). Both draw
// from caches kept once per window (`PictureHost`). A thumbnail is never
// drawn on the window's thread: a frame's items only queue it, the toolkit's
// workers start on it once they all asked, while the frame is drawn, and the
// answer comes back by a queued call that holds the host weakly. Pictures
// that leave a cache are let go one frame later, when no frame shows them.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "picture_cache/tiles.hpp"
#include "wardrobe_page/marks.hpp"
#include "wardrobe_page/thumbs.hpp"

namespace window {

class PictureHost : public QObject {
    Q_OBJECT

public:
    // The window's host, made with its first use and gone with the window.
    static PictureHost& of(QQuickWindow& window);
    // Drawings not started yet are dropped; those running are waited for.
    ~PictureHost() override;

    wardrobe_page::Marks marks;

    // The cache's answer for the tile (null: nothing yet, or a drawing that
    // failed); the drawing, when one is needed, starts after this frame, on
    // `skin` (none: the default character art).
    wardrobe_page::Picture request_thumbnail(
        const wardrobe_page::ThumbRequest& request, float scale,
        std::shared_ptr<const wardrobe_page::SkinPicture> skin = nullptr, std::uint8_t model = 0);
    bool thumbnail_pending(const std::string& key) const { return thumbs_.is_pending(key); }

    int jobs_started() const { return jobs_started_; }
    int pictures_released() const { return released_; }

signals:
    void answered();  // a thumbnail came back: tiles ask again
    void released();  // retired pictures were let go

private:
    explicit PictureHost(QQuickWindow& window);
    void start_jobs();
    void release_retired();

    picture_cache::TileImageCache thumbs_;
    // The skin each queued drawing is made on, by key.
    std::map<std::string, std::pair<std::shared_ptr<const wardrobe_page::SkinPicture>, std::uint8_t>> skins_;
    float scale_ = 1;
    bool jobs_queued_ = false;
    int jobs_started_ = 0;
    int released_ = 0;
    std::vector<wardrobe_page::Picture> releasing_;  // retired before the last frame
    // The drawings' own threads: Qt's global pool is kept small for its painting.
    QThreadPool drawings_;
};

// One picture of a cache shown at its device size with nearest filtering.
class CosmeticPictureItem : public QQuickItem {
    Q_OBJECT
    // How many different pictures the item has shown, and how many the window has let go.
    Q_PROPERTY(int pictures READ pictures NOTIFY shown_changed)
    Q_PROPERTY(int released READ released NOTIFY released_changed)

public:
    explicit CosmeticPictureItem(QQuickItem* parent = nullptr);
    int pictures() const { return pictures_; }
    int released() const { return host_ ? host_->pictures_released() : 0; }

signals:
    void shown_changed();
    void released_changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void show(const wardrobe_page::Picture& picture);
    float scale() const;
    virtual void host_changed() {}

    QPointer<PictureHost> host_;
    wardrobe_page::Picture shown_;
    bool new_picture_ = false;

private:
    int pictures_ = 0;
    QMetaObject::Connection screen_, release_;
};

class MarkItem : public CosmeticPictureItem {
    Q_OBJECT
    // The name tag item whose mark is shown (a file of the test build's
    // TORVANE_TEST_COSMETICS folder); none: the game's own mark.
    Q_PROPERTY(QString testItem READ test_item WRITE set_test_item)
    // Which drawing of the item is wanted: its catalogue hash.
    Q_PROPERTY(QString version READ version WRITE set_version)

public:
    using CosmeticPictureItem::CosmeticPictureItem;
    QString test_item() const { return test_item_; }
    void set_test_item(const QString& name);
    QString version() const { return version_; }
    void set_version(const QString& version);
    void set_item(wardrobe_page::Model item);

protected:
    void updatePolish() override;
    void host_changed() override { polish(); }

private:
    QString test_item_, version_;
    wardrobe_page::Model item_;
};

class ThumbnailItem : public CosmeticPictureItem {
    Q_OBJECT
    Q_PROPERTY(QString offer READ offer WRITE set_offer)
    // 0 the first item alone, 1 all on one body, 2 one body each.
    Q_PROPERTY(int kind READ kind WRITE set_kind)
    // Item files of the test build's TORVANE_TEST_COSMETICS folder.
    Q_PROPERTY(QStringList testItems READ test_items WRITE set_test_items)
    // The picture of the current stamp is shown.
    Q_PROPERTY(bool ready READ ready NOTIFY ready_changed)
    Q_PROPERTY(int jobs READ jobs NOTIFY ready_changed)

public:
    using CosmeticPictureItem::CosmeticPictureItem;
    QString offer() const { return offer_; }
    void set_offer(const QString& offer);
    int kind() const { return kind_; }
    void set_kind(int kind);
    QStringList test_items() const { return test_items_; }
    void set_test_items(const QStringList& names);
    void set_items(std::vector<wardrobe_page::Model> items, std::string stamp);
    bool ready() const { return ready_; }
    int jobs() const { return host_ ? host_->jobs_started() : 0; }

signals:
    void ready_changed();

protected:
    void updatePolish() override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void host_changed() override;

private:
    QString offer_;
    int kind_ = 0;
    QStringList test_items_;
    std::vector<wardrobe_page::Model> items_;
    std::string stamp_;
    bool ready_ = false;
    QMetaObject::Connection answered_;
};

void register_cosmetic_picture_types();

}  // namespace window
