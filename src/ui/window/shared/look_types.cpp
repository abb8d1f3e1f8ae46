/*
 * Turns the colours, shadows and outline that the glass code computes into values QML can read,
 * and registers the look's types under one module. The getters cache nothing: each call asks the
 * glass code again and converts the answer. They have no change signal either, so a QML binding
 * that calls one runs again only when something else it reads changes.
 */
#include "window/shared/look_types.hpp"

#include <QColor>
#include <QFont>
#include <QTextLayout>
#include <string>
#include <vector>
#include <QtQml>

#include "glass/glass.hpp"
#include "glass_ui/surfaces.hpp"
#include "window/shared/glass_item.hpp"
#include "window/shared/head_item.hpp"
#include "window/shared/qml_enums.hpp"
#include "window/shared/pixel_art_item.hpp"
#include "window/shared/icon_item.hpp"
#include "window/home/tab_glass_item.hpp"
#include "window/wardrobe/cosmetic_pictures_item.hpp"
#include "window/shared/rounded_clip_item.hpp"
#include "window/shared/rounded_picture_item.hpp"
#include "window/shop/shop_pictures_item.hpp"
#include "window/wardrobe/viewer_item.hpp"

namespace window {
namespace {

// The packed colour holds red in its top byte, so 0x3366CC gives 51, 102 and 204. Alpha is not in
// it and is taken from the HSLA value.
QColor qml_colour(colour::Hsla c) {
    const colour::Colour rgb = colour::rgb_from_hsla(c);
    return QColor(static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff),
                  colour::alpha_byte(c));
}

}  // namespace

QVariantList GlassApi::dialogWashes() const {
    QVariantList washes;
    for (const auto& wash : glass::dialog_surface(0).washes) washes.append(qml_colour(wash.colour));
    return washes;
}

QVariantList GlassApi::cardShadows() const {
    QVariantList shadows;
    // The QVariant wrapper keeps each shadow as one nested entry. Appending a bare QVariantList
    // would splice its five values in, so two shadows would give ten loose entries.
    for (const auto& s : glass::glass_card_shadowed(0).shadows)
        shadows.append(QVariant(QVariantList{s.x, s.y, s.blur, s.spread, qml_colour(s.colour)}));
    return shadows;
}

QColor GlassApi::accentOutlineColour() const {
    return qml_colour(colour::hsla_from_rgb(glass_ui::accent_outline(0).colour));
}

qreal GlassApi::accentOutlineWidth() const {
    return glass_ui::accent_outline(0).border;
}

qreal GlassApi::widestLabelWidth(const QStringList& labels) const {
    QFont font(QStringLiteral("Geist"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    std::vector<std::string> texts;
    for (const auto& label : labels) texts.push_back(label.toStdString());
    // The views point into the strings of `texts`, which must be complete by now and outlive the
    // measuring below.
    std::vector<std::string_view> views(texts.begin(), texts.end());
    return glass_ui::widest_label_width(views, [&](std::string_view text) {
        QTextLayout layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // No line width is set, so endLayout is what lays the label out on its single line; the
        // width is read after it.
        layout.endLayout();
        return line.isValid() ? line.naturalTextWidth() : 0.0;
    });
}

void register_look_types() {
    glass::glass_state().set_release(&release_glass_texture);
    qmlRegisterType<IconItem>("Torvane.Window", 1, 0, "Icon");
    qmlRegisterType<PlayerHeadItem>("Torvane.Window", 1, 0, "PlayerHead");
    register_pixel_art_type();
    qmlRegisterType<GlassLayerItem>("Torvane.Window", 1, 0, "GlassLayer");
    qmlRegisterType<ScrimLayerItem>("Torvane.Window", 1, 0, "ScrimLayer");
    qmlRegisterType<GlassShapeItem>("Torvane.Window", 1, 0, "GlassShape");
    qmlRegisterType<BoxShadowItem>("Torvane.Window", 1, 0, "BoxShadow");
    qmlRegisterType<TabGlassItem>("Torvane.Window", 1, 0, "TabGlass");
    register_viewer_type();
    register_cosmetic_picture_types();
    register_shop_picture_types();
    register_rounded_picture_type();
    register_rounded_clip_type();
    register_qml_enums();
    // The engine calls this once, on first use, and owns the object it returns.
    qmlRegisterSingletonType<GlassApi>("Torvane.Window", 1, 0, "Glass",
                                       [](QQmlEngine*, QJSEngine*) -> QObject* { return new GlassApi; });
}

}  // namespace window
