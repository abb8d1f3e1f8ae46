// The cosmetics viewer in the window ("wardrobe-viewer"): the plain viewer's
// frames shown as a texture with nearest filtering, a left drag turning it
// (the press grabs the mouse, so moves and a release outside the item still
// arrive), the wheel zooming it, and one single-shot timer asking for the
// next frame while something animates.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMetaObject>
#include <QQuickItem>
#include <QRect>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>

#include "art/art.hpp"
#include "wardrobe_page/viewer.hpp"

namespace window {

class ViewerItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragging_changed)
    Q_PROPERTY(int framesDrawn READ frames_drawn NOTIFY frame_drawn)
    // Test builds: the outfit named by TORVANE_TEST_VIEWER_OUTFIT is worn.
    Q_PROPERTY(bool testOutfit READ test_outfit WRITE set_test_outfit)
    // What the page under the viewer has scrolled, for the test log only.
    Q_PROPERTY(qreal pageScroll READ page_scroll WRITE set_page_scroll)

public:
    explicit ViewerItem(QQuickItem* parent = nullptr);
    ~ViewerItem() override;

    bool dragging() const { return viewer_ && viewer_->tracking(); }
    int frames_drawn() const { return viewer_ ? static_cast<int>(viewer_->frames_drawn()) : 0; }
    bool test_outfit() const { return test_outfit_; }
    void set_test_outfit(bool on);
    qreal page_scroll() const { return page_scroll_; }
    void set_page_scroll(qreal scroll);

    // The page hands over what is worn; an unchanged outfit costs nothing.
    void set_outfit(wardrobe_page::Outfit outfit);
    void play_emote(std::shared_ptr<const torvane_cosmetics::PoseSource> emote);
    Q_INVOKABLE void resetView();

signals:
    void dragging_changed();
    void frame_drawn();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    void schedule_draw();
    void end_drag();
    void load_test_outfit();
    // Test builds: one line of the viewer's state ("outfit", "frame", "drag", "scroll").
    void log_event(const char* kind);
    // Test builds: TORVANE_TEST_VIEWER_FRAMES=N,FILE times N frames from the
    // polish that makes them to their swap; with TORVANE_TEST_VIEWER_EMPTY=1
    // the item only asks for a frame every 50 ms and draws nothing (the peer).
    void arm_frame_timing(QQuickWindow* window);
    bool timing_empty_ = false;
    std::atomic<qint64> polish_started_ns_{-1};  // read where the frame swaps

    std::unique_ptr<wardrobe_page::Viewer> viewer_;
    std::optional<wardrobe_page::Outfit> waiting_outfit_;  // handed over before the size is known
    wardrobe_page::Picture shown_;
    torvane_cosmetics::PixelBox shown_content_;
    wardrobe_page::FrameTiles shown_cover_;
    bool new_picture_ = false;
    QTimer redraw_;
    QMetaObject::Connection activation_;
    bool test_outfit_ = false;
    qreal page_scroll_ = 0;
    QElapsedTimer started_;
};

// A picture as a read-only image that keeps the picture alive as long as the
// image (or a texture waiting to upload it) needs its bytes.
QImage shared_image(const wardrobe_page::Picture& picture);
// The same for a part of the picture, sharing its rows.
QImage shared_image(const wardrobe_page::Picture& picture, const QRect& part);

void register_viewer_type();

}  // namespace window
