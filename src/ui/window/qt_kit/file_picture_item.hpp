// A picture file drawn as a cover of its box (cropped to the box's shape,
// never stretched) from the window's picture cache: decoded in the background
// at the size bucket it is given, and, while that decode runs, drawn from the
// same file decoded at the bucket it showed before, so a resize never blanks it.
#pragma once

#include <QQuickPaintedItem>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "picture_cache/picture_cache.hpp"

namespace qt_kit {

struct ShownPicture {
    picture_cache::Picture picture;
    std::uint32_t size = 0;  // the bucket it was decoded at
};
// What to draw of `path` at `size` in `mode`: the cache's picture at that size
// (its decode starts when missing), else the one of that mode already decoded
// at `before`, else nothing.
ShownPicture picture_to_show(picture_cache::PictureCache& cache, const std::filesystem::path& path, std::uint32_t size,
                             std::uint32_t before, picture_cache::Clock::time_point now,
                             std::uint32_t mode = pictures::sharp_mode);

// The window's picture cache; it belongs to the window's thread.
picture_cache::PictureCache& window_pictures();

class FilePictureItem : public QQuickPaintedItem {
    Q_OBJECT
    // A file: picture; empty draws nothing.
    Q_PROPERTY(QUrl source READ source WRITE set_source NOTIFY changed)
    // The longer side, in pixels, the file is decoded to fit (the caller's size bucket).
    Q_PROPERTY(int side READ side WRITE set_side NOTIFY changed)
    // 0 the sharp picture, 1 its blurred form (screenshot privacy).
    Q_PROPERTY(int mode READ mode WRITE set_mode NOTIFY changed)
    // A picture is drawn (false while the first decode runs, and when the file cannot be decoded).
    Q_PROPERTY(bool ready READ ready NOTIFY changed)

public:
    explicit FilePictureItem(QQuickItem* parent = nullptr);
    ~FilePictureItem() override;

    QUrl source() const { return source_; }
    void set_source(const QUrl& source);
    int side() const { return static_cast<int>(side_); }
    void set_side(int side);
    int mode() const { return static_cast<int>(mode_); }
    void set_mode(int mode);
    bool ready() const { return shown_ != nullptr; }

    void paint(QPainter* painter) override;
    // Asks the cache again: after a change, and when a decode has ended.
    void refresh();
    // What it draws counts as drawn at `now`, while it is on screen.
    void mark_drawn(picture_cache::PictureCache& cache, picture_cache::Clock::time_point now) const;

signals:
    void changed();

private:
    QUrl source_;
    std::uint32_t side_ = 0;
    std::uint32_t mode_ = pictures::sharp_mode;
    picture_cache::Picture shown_;
    std::uint32_t shown_side_ = 0;  // the bucket `shown_` was decoded at
};

void register_file_picture_type();

}  // namespace qt_kit
