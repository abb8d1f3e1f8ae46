/*
 * Puts cosmetic marks and thumbnails on screen as textures. An item polishes, asks its window's
 * one PictureHost for a picture and shows what it gets; a thumbnail still to be drawn goes to a
 * thread pool, its answer returns through the application's event loop, and the host's answered
 * signal makes the thumbnails ask again. show() keeps the picture and updatePaintNode() uploads
 * it. Drawing jobs never touch the host's caches themselves. Pictures the caches retire are held
 * until one more frame has swapped.
 */
#include "window/wardrobe/cosmetic_pictures_item.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSGSimpleTextureNode>
#include <QThreadPool>
#include <any>
#include <cmath>
#include <exception>

#include "torvane-cosmetics/item.hpp"
#include "wardrobe_page/default_skins.hpp"
#include "window/wardrobe/viewer_item.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

#ifdef TORVANE_TEST_HOOKS
wardrobe_page::Model read_test_item(const QString& name) {
    const QString folder = test_env::text("TORVANE_TEST_COSMETICS");
    if (folder.isEmpty() || name.isEmpty()) return nullptr;
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray bytes = file.readAll();
    auto loaded =
        torvane_cosmetics::load_item(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!loaded) return nullptr;
    return std::make_shared<const torvane_cosmetics::Item>(std::move(*loaded));
}
#else
wardrobe_page::Model read_test_item(const QString&) { return nullptr; }
#endif

}  // namespace

// The host is the window's child, which is both how a later call finds it and how it is freed. The
// items of a window thus share one set of caches.
PictureHost& PictureHost::of(QQuickWindow& window) {
    if (auto* found = window.findChild<PictureHost*>(QString(), Qt::FindDirectChildrenOnly)) return *found;
    return *new PictureHost(window);
}

PictureHost::PictureHost(QQuickWindow& window) : QObject(&window) {
    // Queued to this thread when the frame swaps on the render thread.
    connect(&window, &QQuickWindow::frameSwapped, this, &PictureHost::release_retired);
    // Once every item of the frame has asked and before the frame is drawn:
    // waiting for the drawn frame would hold every picture back by that frame.
    connect(&window, &QQuickWindow::afterAnimating, this, [this] {
        if (jobs_queued_) start_jobs();
    });
}

// Drops the drawings not yet begun. One already running has its answer thrown away, as weak is
// empty by the time it arrives.
PictureHost::~PictureHost() { drawings_.clear(); }

wardrobe_page::Picture PictureHost::request_thumbnail(
    const wardrobe_page::ThumbRequest& request, float scale, std::shared_ptr<const wardrobe_page::SkinPicture> skin,
    std::uint8_t model) {
    scale_ = scale;
    auto answer = thumbs_.request({request.key, request.stamp, request}, scale);
    if (skin) skins_[request.key] = {std::move(skin), model};
    // Twenty tiles asking in one frame queue a single start_jobs.
    if (!jobs_queued_) {
        jobs_queued_ = true;
        // After the items asking for them, never during one; a request made
        // outside a frame starts with the next event.
        QMetaObject::invokeMethod(this, &PictureHost::start_jobs, Qt::QueuedConnection);
    }
    return answer;
}

void PictureHost::start_jobs() {
    jobs_queued_ = false;
    const float scale = scale_;
    for (auto& queued : thumbs_.take_requests()) {
        auto* described = std::any_cast<wardrobe_page::ThumbRequest>(&queued.detail);
        if (!described) continue;
        wardrobe_page::ThumbRequest request = std::move(*described);
        ++jobs_started_;
        auto skin = wardrobe_page::default_character_skin();
        std::uint8_t model = 0;
        if (auto own = skins_.find(request.key); own != skins_.end()) {
            std::tie(skin, model) = std::move(own->second);
            skins_.erase(own);
        }
        drawings_.start([weak = QPointer<PictureHost>(this), request = std::move(request), skin, model, scale] {
            wardrobe_page::Picture picture;
            try {
                picture = std::make_shared<const art::RenderImage>(
                    wardrobe_page::draw_thumbnail(request, *skin, model, scale));
            } catch (const std::exception&) {
                // Answered without a picture: the tile stops waiting instead of waiting for good.
                picture.reset();
            }
            auto* app = QCoreApplication::instance();
            if (!app) return;
            // Posted to the application and not to the host, which may be destroyed while the
            // drawing runs. weak is then tested on the application's thread, not on the pool's.
            QMetaObject::invokeMethod(
                app,
                [weak, key = request.key, stamp = request.stamp, scale, picture = std::move(picture)]() mutable {
                    if (!weak) return;
                    weak->thumbs_.complete(key, stamp, scale, std::move(picture));
                    emit weak->answered();
                },
                Qt::QueuedConnection);
        });
    }
}

void PictureHost::release_retired() {
    // What was retired before the frame that just swapped is shown by no frame now.
    const auto let_go = releasing_.size();
    // Assigning drops the batch kept at the last swap, so the count has to be read before it. If
    // three pictures retire before swap 1, that swap stores them with let_go at 0 and asks for a
    // frame; swap 2 lets them go, adds 3 to released_ and emits.
    releasing_ = marks.take_retired();
    for (auto& picture : thumbs_.take_retired()) releasing_.push_back(std::move(picture));
    // A still window draws no next frame of its own: ask for one, so what waits is let go.
    if (!releasing_.empty())
        if (auto* window = qobject_cast<QQuickWindow*>(parent())) window->update();
    if (let_go == 0) return;
    released_ += static_cast<int>(let_go);
    emit released();
}

CosmeticPictureItem::CosmeticPictureItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

float CosmeticPictureItem::scale() const {
    return window() ? static_cast<float>(window()->effectiveDevicePixelRatio()) : 1.0f;
}

void CosmeticPictureItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange) return;
    // These belong to the window being left; if kept, the item would go on following that window's
    // screen and host.
    disconnect(screen_);
    disconnect(release_);
    host_ = data.window ? &PictureHost::of(*data.window) : nullptr;
    if (data.window) {
        // Another screen may have another scale: every picture is drawn again for it.
        screen_ = connect(data.window, &QWindow::screenChanged, this, [this] { polish(); });
        release_ = connect(host_, &PictureHost::released, this, &CosmeticPictureItem::released_changed);
        // Called once host_ is set, since ThumbnailItem connects to it there. With no window host_
        // is null and updatePolish() does nothing.
        host_changed();
    }
}

void CosmeticPictureItem::show(const wardrobe_page::Picture& picture) {
    // Compares the pointers, so polishing again with the same picture costs no upload and no
    // signal.
    if (picture == shown_) return;
    shown_ = picture;
    new_picture_ = true;
    if (picture) ++pictures_;
    const float s = scale();
    // A picture 128 px wide at scale 2 takes 64 logical px. With no picture the last implicit size
    // stays, so the layout around the item does not jump.
    if (picture) {
        setImplicitWidth(picture->width / s);
        setImplicitHeight(picture->height / s);
    }
    emit shown_changed();
    update();
}

// Qt calls this while the GUI thread is blocked, so the item's fields can be read and new_picture_
// cleared without a lock.
QSGNode* CosmeticPictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGSimpleTextureNode*>(old);
    // When null is returned Qt leaves the old node to this method, so it is deleted here, and the
    // texture it owns goes with it.
    if (!shown_ || shown_->width == 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(true);
    }
    if (new_picture_ || !node->texture()) {
        node->setTexture(window()->createTextureFromImage(shared_image(shown_)));
        node->setFiltering(QSGTexture::Nearest);
        new_picture_ = false;
    }
    // One picture pixel to one device pixel.
    const float s = scale();
    node->setRect(QRectF(0, 0, shown_->width / s, shown_->height / s));
    return node;
}

void MarkItem::set_test_item(const QString& name) {
    test_item_ = name;
    set_item(read_test_item(name));
}

void MarkItem::set_version(const QString& version) {
    if (version == version_) return;
    version_ = version;
    polish();
}

void MarkItem::set_item(wardrobe_page::Model item) {
    item_ = std::move(item);
    polish();
}

void MarkItem::updatePolish() {
    if (!host_) return;
    // An item without a name tag shows the game's mark, as does having no item at all.
    if (item_ && item_->name_tag)
        show(host_->marks.item_mark("item:" + item_->id, version_.toStdString(), scale(), *item_));
    else
        show(host_->marks.game_mark("torvane", "mark", scale()));
}

void ThumbnailItem::set_offer(const QString& offer) {
    // polish() just schedules updatePolish(), so setting the offer, the kind and the items in a
    // row before a frame makes one request.
    offer_ = offer;
    polish();
}

void ThumbnailItem::set_kind(int kind) {
    kind_ = kind;
    polish();
}

void ThumbnailItem::set_test_items(const QStringList& names) {
    test_items_ = names;
    std::vector<wardrobe_page::Model> items;
    for (const auto& name : names)
        if (auto item = read_test_item(name)) items.push_back(std::move(item));
    set_items(std::move(items), names.join(QLatin1Char(',')).toStdString() + "|character");
}

// The tile's key is made of the offer and the size, not the items, so the stamp has to change
// whenever the items do for the cache to tell them apart.
void ThumbnailItem::set_items(std::vector<wardrobe_page::Model> items, std::string stamp) {
    items_ = std::move(items);
    stamp_ = std::move(stamp);
    polish();
}

void ThumbnailItem::geometryChange(const QRectF& now_box, const QRectF& before) {
    QQuickItem::geometryChange(now_box, before);
    if (now_box.size() != before.size()) polish();
}

void ThumbnailItem::host_changed() {
    disconnect(answered_);
    // The signal names no tile, so each one asks again; where the picture is unchanged show()
    // returns at once.
    answered_ = connect(host_, &PictureHost::answered, this, [this] { polish(); });
    polish();
}

void ThumbnailItem::updatePolish() {
    if (!host_ || items_.empty() || width() <= 0 || height() <= 0) return;
    wardrobe_page::ThumbRequest request;
    request.kind = kind_;
    // With three items, kind 0 sends the first alone, kind 1 all three in models, and other kinds
    // three groups of one item each.
    if (kind_ == 0) request.models = {items_.front()};
    else if (kind_ == 1) request.models = items_;
    else
        for (const auto& item : items_) request.groups.push_back({item});
    request.width = static_cast<float>(width());
    request.height = static_cast<float>(height());
    // Rounded to whole logical pixels, so 63.6 and 64.2 share a key, while the request keeps the
    // exact size.
    request.key = picture_cache::tile_key(offer_.toStdString(), static_cast<std::uint32_t>(std::lround(width())),
                                          static_cast<std::uint32_t>(std::lround(height())));
    request.stamp = stamp_;
    const auto picture = host_->request_thumbnail(request, scale());
    show(picture);
    // Having a picture is not enough: it counts as ready once no drawing for this key is pending.
    const bool now_ready = picture && !host_->thumbnail_pending(request.key);
    if (now_ready != ready_) {
        ready_ = now_ready;
        emit ready_changed();
    }
}

// Has to run before QML that imports Torvane.Window is loaded, or these two type names are unknown
// to it.
void register_cosmetic_picture_types() {
    qmlRegisterType<MarkItem>("Torvane.Window", 1, 0, "CosmeticsMark");
    qmlRegisterType<ThumbnailItem>("Torvane.Window", 1, 0, "CosmeticsThumbnail");
}

}  // namespace window
