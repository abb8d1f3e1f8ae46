#include "qt_kit/file_picture_item.hpp"

#include "qt_kit/picture_item.hpp"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QtQml>
#include <algorithm>
#include <set>

namespace qt_kit {
namespace {

// The items drawn from the cache, told when a decode ends (all on the window's thread).
std::set<FilePictureItem*>& shown_items() {
    static std::set<FilePictureItem*> items;
    return items;
}

}  // namespace

ShownPicture picture_to_show(picture_cache::PictureCache& cache, const std::filesystem::path& path, std::uint32_t size,
                             std::uint32_t before, picture_cache::Clock::time_point now, std::uint32_t mode) {
    if (auto wanted = cache.thumbnail(path, mode, size, now)) return {std::move(wanted), size};
    if (before == 0 || before == size) return {};
    if (auto earlier = cache.cached(path, mode, before)) return {std::move(earlier), before};
    return {};
}

picture_cache::PictureCache& window_pictures() {
    static picture_cache::PictureCache cache(
        [](const picture_cache::Key& key, std::function<void(picture_cache::Picture)> done) {
            QThreadPool::globalInstance()->start([key, done = std::move(done)]() mutable {
                auto picture = picture_cache::picture_load_job(key);
                QObject* app = QCoreApplication::instance();
                if (!app) return;
                QMetaObject::invokeMethod(app, [done = std::move(done), picture = std::move(picture)] { done(picture); },
                                          Qt::QueuedConnection);
            });
        },
        [] {
            const auto items = shown_items();
            for (auto* item : items) item->refresh();
        });
    // An item asks only when what it shows changes: before an eviction, what
    // the items on screen draw counts as drawn, so none of it blanks and loads again.
    [[maybe_unused]] static const bool drawn_marked = [] {
        cache.set_drawn([](picture_cache::Clock::time_point now) {
            for (const auto* item : shown_items()) item->mark_drawn(cache, now);
        });
        return true;
    }();
    return cache;
}

FilePictureItem::FilePictureItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setOpaquePainting(false);
    shown_items().insert(this);
}

FilePictureItem::~FilePictureItem() { shown_items().erase(this); }

void FilePictureItem::set_source(const QUrl& source) {
    if (source == source_) return;
    source_ = source;
    // Another file: nothing of the old one is drawn while it decodes.
    shown_.reset();
    shown_side_ = 0;
    refresh();
}

void FilePictureItem::set_side(int side) {
    const auto wanted = static_cast<std::uint32_t>(std::clamp(side, 0, 16384));
    if (wanted == side_) return;
    side_ = wanted;
    refresh();
}

void FilePictureItem::set_mode(int mode) {
    const auto wanted = mode == static_cast<int>(pictures::blurred_mode) ? pictures::blurred_mode : pictures::sharp_mode;
    if (wanted == mode_) return;
    mode_ = wanted;
    // The other form is never drawn while this one decodes: a veiled picture
    // must not show sharp for a moment.
    shown_.reset();
    shown_side_ = 0;
    emit changed();
    update();
    refresh();
}

void FilePictureItem::refresh() {
    auto& cache = window_pictures();
    // Pictures the cache let go are dropped here; those an item still draws live on in it.
    cache.take_release();
    ShownPicture next;
    if (source_.isLocalFile() && side_ > 0)
        next = picture_to_show(cache, std::filesystem::path(source_.toLocalFile().toStdString()), side_, shown_side_,
                               picture_cache::Clock::now(), mode_);
    if (next.picture == shown_) return;
    shown_ = std::move(next.picture);
    shown_side_ = next.size;
    emit changed();
    update();
}

void FilePictureItem::mark_drawn(picture_cache::PictureCache& cache, picture_cache::Clock::time_point now) const {
    if (!shown_ || !isVisible() || !window() || !source_.isLocalFile()) return;
    cache.touch({std::filesystem::path(source_.toLocalFile().toStdString()), mode_, shown_side_}, now);
}

void FilePictureItem::paint(QPainter* painter) {
    if (!shown_ || shown_->width == 0 || shown_->height == 0 || width() <= 0 || height() <= 0) return;
    const QImage picture(shown_->bgra.data(), static_cast<int>(shown_->width), static_cast<int>(shown_->height),
                         static_cast<qsizetype>(shown_->width) * 4, QImage::Format_ARGB32);
    const QRectF box(0, 0, width(), height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(box, picture, cover(picture.size(), box.size()));
}

void register_file_picture_type() { qmlRegisterType<FilePictureItem>("Torvane.Kit", 1, 0, "FilePicture"); }

}  // namespace qt_kit
