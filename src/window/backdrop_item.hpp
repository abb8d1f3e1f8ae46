// The painted backdrop behind every page: the baked dusk landscape. Bakes
// that would stall a frame run on the program's threads and come back here.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <array>
#include <memory>

#include "scene/backdrop.hpp"
#include "window/window.hpp"

namespace window {

class BakePoster;

class BackdropItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit BackdropItem(QQuickItem* parent = nullptr);
    ~BackdropItem() override;
    void paint(QPainter* painter) override;

    // The program's thread starter; without one, every bake runs in the frame.
    static void set_thread_starter(decltype(Start::start_thread) starter);

private:
    void start_background_bake(scene::BakeArgs args, std::weak_ptr<scene::Backdrop> handle);
    void refresh_images();

    std::shared_ptr<BakePoster> poster_;
    std::shared_ptr<scene::Backdrop> scene_;
    std::uint64_t images_of_ = 0;
    QImage sky_, sun_;
    std::array<QImage, 3> layers_;
};

}  // namespace window
