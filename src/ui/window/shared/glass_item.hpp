// The glass look's painted items: the frosted layer under every glass panel,
// and the soft box shadows of a shadowed glass card.
#pragma once

#include <QColor>
#include <QImage>
#include <QVariantList>
#include <cstdint>
#include <optional>

#include "glass/glass.hpp"
#include "window/shared/shown_painted_item.hpp"

namespace window {

// The frosted layer: fills its parent's box and shows the backdrop behind it
// through the UI thread's glass state, or the look's opaque tint under
// `performance`.
class GlassLayerItem : public ShownPaintedItem {
    Q_OBJECT
    // A `Kind`: Strong for the root frame and the wardrobe.
    Q_PROPERTY(int kind READ kind WRITE set_kind NOTIFY kind_changed)
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY radius_changed)
    // Whether its last paint, while shown, filled its whole box with opaque
    // pixels (square corners, dark glass or the opaque tint): nothing beneath
    // that box then shows.
    Q_PROPERTY(bool covers READ covers NOTIFY covers_changed)

public:
    // By name in QML: `kind: GlassLayer.Strong`.
    enum Kind { Regular = 0, Strong = 1 };
    Q_ENUM(Kind)

    explicit GlassLayerItem(QQuickItem* parent = nullptr);
    ~GlassLayerItem() override;

    int kind() const { return kind_; }
    void set_kind(int kind);
    qreal radius() const { return radius_; }
    void set_radius(qreal radius);
    bool covers() const { return covers_; }
    // Whether its last paint, of the glass state's current generation, filled
    // its rounded box with opaque pixels, so nothing of the backdrop beneath
    // its straight-edged core shows.
    bool paints_opaque() const;

    void paint(QPainter* painter) override;

signals:
    void kind_changed();
    void radius_changed();
    void covers_changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    // What a paint now draws: the look's opaque tint, or a glass image onto
    // `target` (item px); none without a window or a still.
    struct Frost {
        std::optional<glass::Fill> fill;
        std::optional<glass::Paint> glass;
        QRectF target;
        bool covers = false;
    };
    Frost frost();
    // Paints `frost` (from `frost()`) and says what it covers.
    void paint_frost(QPainter* painter, const Frost& frost);

private:
    void report_covers(bool covers);

    int kind_ = 0;
    qreal radius_ = 0;
    bool covers_ = false;
    bool painted_covers_ = false;
    bool painted_opaque_ = false;
    std::uint32_t painted_generation_ = 0;
};

// A frosted layer with washes filled over it in the same picture (an
// overlay's frost and dim, a dialog's glass and tints): the window draws one
// layer instead of several, and when the frost hides everything beneath its
// box the picture is drawn opaque, with no blending, in every frame it shows.
class ScrimLayerItem : public GlassLayerItem {
    Q_OBJECT
    // Colours filled over the frost, in order.
    Q_PROPERTY(QVariantList washes READ washes WRITE set_washes NOTIFY washes_changed)

public:
    explicit ScrimLayerItem(QQuickItem* parent = nullptr);

    QVariantList washes() const { return washes_; }
    void set_washes(const QVariantList& washes);

    void paint(QPainter* painter) override;

signals:
    void washes_changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    QVariantList washes_;
};

// A small glass piece painted where two frosted areas meet (a concave rounded
// corner): the glass state's shape image for this box, cut by a circle of
// `cornerRadius` centred on each corner named in `corners` (1 top-left,
// 2 top-right, 4 bottom-right, 8 bottom-left).
class GlassShapeItem : public ShownPaintedItem {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind WRITE set_kind NOTIFY changed)
    Q_PROPERTY(int corners READ corners WRITE set_corners NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ corner_radius WRITE set_corner_radius NOTIFY changed)

public:
    explicit GlassShapeItem(QQuickItem* parent = nullptr);
    ~GlassShapeItem() override;

    int kind() const { return kind_; }
    void set_kind(int kind);
    int corners() const { return corners_; }
    void set_corners(int corners);
    qreal corner_radius() const { return corner_radius_; }
    void set_corner_radius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    int kind_ = 0;
    int corners_ = 0;
    qreal corner_radius_ = 0;
};

// Box shadows drawn around (never under) a rounded box of the item's size
// inset by `margin`: each is a blurred, offset, spread copy of the box, as a
// web page draws them. Cached per size, radius and shadow list.
class BoxShadowItem : public ShownPaintedItem {
    Q_OBJECT
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY changed)
    // The room around the box the shadows may reach into.
    Q_PROPERTY(qreal margin READ margin WRITE set_margin NOTIFY changed)
    // Shadows as a list of [x, y, blur, spread, colour].
    Q_PROPERTY(QVariantList shadows READ shadows WRITE set_shadows NOTIFY changed)

public:
    explicit BoxShadowItem(QQuickItem* parent = nullptr);

    qreal radius() const { return radius_; }
    void set_radius(qreal radius);
    qreal margin() const { return margin_; }
    void set_margin(qreal margin);
    QVariantList shadows() const { return shadows_; }
    void set_shadows(const QVariantList& shadows);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    qreal radius_ = 0;
    qreal margin_ = 0;
    QVariantList shadows_;
};

// The window's image store of the glass images, by their id: made at the
// first paint of an image, dropped when the glass state retires it (the
// state's release is pointed here before the first frame).
const QImage& glass_texture(const glass::Image& image);
// Repaints every glass item once the glass state's generation differs from
// the one they were last told of, and in the dark look each one that moved
// since it painted; called at the start of each frame.
void repaint_glass_on_change(const glass::GlassState& state);
void release_glass_texture(std::uint64_t id);

}  // namespace window
