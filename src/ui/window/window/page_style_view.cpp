/*
 * Builds the hover and drop styles QML reads by passing an empty element through the page style
 * helpers and copying out the states they set. The map is made once at construction and again
 * whenever the kit reports a new palette, and a change is signalled only when the result differs.
 * The singleton type is registered at application startup, and its factory fetches the kit's
 * singleton to listen to.
 */
#include "window/page_style_view.hpp"

#include <QColor>
#include <QQmlEngine>
#include <QtQml>
#include <algorithm>

#include "page_style/page_style.hpp"
#include "window/kit_views.hpp"

namespace window {
namespace {

// The helpers receive this with no state set, so whatever `slots_of` finds afterwards came from
// them.
struct Element {
    page_style::States states;
};

// QColor::fromHslF takes parts from 0 to 1 and gives an invalid colour outside that, so a
// lightness of 1.02 is drawn as 1.
QColor qcolour(colour::Hsla c) {
    return QColor::fromHslF(std::clamp(c.h, 0.0F, 1.0F), std::clamp(c.s, 0.0F, 1.0F), std::clamp(c.l, 0.0F, 1.0F),
                            std::clamp(c.a, 0.0F, 1.0F));
}

// A colour that is not set leaves its key out, so QML can tell it from a set one.
QVariantMap style_map(const page_style::PartialStyle& style) {
    QVariantMap map;
    if (style.background) map.insert("background", qcolour(*style.background));
    if (style.text_colour) map.insert("text", qcolour(*style.text_colour));
    return map;
}

QVariantMap slots_of(const Element& element) {
    QVariantMap map;
    if (element.states.hover) map.insert("hover", style_map(*element.states.hover));
    if (element.states.file_drag_over) map.insert("fileDragOver", style_map(*element.states.file_drag_over));
    return map;
}

// The helpers read the look of the frame being drawn: the kit has just set it.
QVariantMap home_tabs_styles() {
    using namespace page_style;
    return {
        {"worldRow", slots_of(drag_over_tint_10(hover_tint_6(Element{})))},
        {"tabPill", slots_of(hover_tint_6(Element{}))},
        {"packRow", slots_of(hover_tint_6(Element{}))},
        {"iconButton", slots_of(hover_tint_8(Element{}))},
        {"menuItem", slots_of(hover_tint_8(Element{}))},
        {"moreButton", slots_of(hover_tint_10(Element{}))},
        {"packsArea", slots_of(drag_over_tint_6(Element{}))},
        {"link", slots_of(hover_full_ink(Element{}))},
    };
}

}  // namespace

PageStyleView::PageStyleView(KitViews* kit, QObject* parent) : QObject(parent), kit_(kit) {
    home_tabs_ = home_tabs_styles();
    // With `this` as context the connection ends with this object. Without a kit the map stays as
    // first built.
    if (kit_) QObject::connect(kit_, &KitViews::palette_changed, this, [this] { rebuild(); });
}

void PageStyleView::rebuild() {
    auto next = home_tabs_styles();
    if (next == home_tabs_) return;
    home_tabs_ = std::move(next);
    emit changed();
}

void register_page_style_types() {
    qmlRegisterSingletonType<PageStyleView>("Torvane.Window", 1, 0, "PageStyle", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
        // Asking the engine creates the kit's singleton if no QML has used it yet.
        auto* kit = engine->singletonInstance<KitViews*>(qmlTypeId("Torvane.Window", 1, 0, "Widgets"));
        return new PageStyleView(kit);
    });
}

}  // namespace window

namespace {
void register_window_page_style() { window::register_page_style_types(); }
}  // namespace
// Runs when the application object is constructed, so the type is known before QML is loaded after
// it.
Q_COREAPP_STARTUP_FUNCTION(register_window_page_style)
