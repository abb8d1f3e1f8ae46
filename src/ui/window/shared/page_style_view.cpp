#include "window/shared/page_style_view.hpp"

#include <QColor>
#include <QQmlEngine>
#include <QtQml>
#include <algorithm>

#include "glass_ui/widget.hpp"
#include "page_style/page_style.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "window/shared/kit_views.hpp"

namespace window {
namespace {

struct Element {
    page_style::States states;
};

QColor qcolour(colour::Hsla c) {
    return QColor::fromHslF(std::clamp(c.h, 0.0F, 1.0F), std::clamp(c.s, 0.0F, 1.0F), std::clamp(c.l, 0.0F, 1.0F),
                            std::clamp(c.a, 0.0F, 1.0F));
}

// Every property the style sets, by its QML name; the others are absent.
QVariantMap style_map(const page_style::PartialStyle& style) {
    QVariantMap map;
    if (style.background) map.insert("background", qcolour(*style.background));
    if (style.text_colour) map.insert("text", qcolour(*style.text_colour));
    if (style.border_colour) map.insert("border", qcolour(*style.border_colour));
    if (style.opacity) map.insert("opacity", static_cast<double>(*style.opacity));
    if (style.underline) {
        QVariantMap underline{{"thickness", static_cast<double>(style.underline->thickness)},
                              {"wavy", style.underline->wavy}};
        if (style.underline->colour) underline.insert("colour", qcolour(*style.underline->colour));
        map.insert("underline", underline);
    }
    if (style.top) map.insert("top", static_cast<double>(*style.top));
    if (style.width) map.insert("width", static_cast<double>(*style.width));
    if (style.margin_right) map.insert("marginRight", static_cast<double>(*style.margin_right));
    return map;
}

QVariantMap slots_of(const Element& element) {
    QVariantMap map;
    if (element.states.hover) map.insert("hover", style_map(*element.states.hover));
    if (element.states.group_hover) {
        auto group = style_map(element.states.group_hover->style);
        group.insert("group", QString::fromStdString(element.states.group_hover->group));
        map.insert("groupHover", group);
    }
    if (element.states.file_drag_over) map.insert("fileDragOver", style_map(*element.states.file_drag_over));
    return map;
}

// The helpers read the look of the frame being drawn: the kit has just set it.
// The flat tabs' drop targets light up in the focus ring's outer colour.
QVariantMap home_tabs_styles(const appearance::Palette& palette) {
    using namespace page_style;
    const auto ring = glass_ui::focus_ring(palette).outer;
    return {
        {"flatPacksZone", slots_of(drag_over_fill_and_border(Element{}, ring, palette.hover))},
        {"flatWorldRow", slots_of(drag_over_border(Element{}, ring))},
        {"worldRow", slots_of(drag_over_tint_10(hover_tint_6(Element{})))},
        {"tabPill", slots_of(hover_tint_6(Element{}))},
        {"packRow", slots_of(hover_tint_6(Element{}))},
        {"iconButton", slots_of(hover_tint_8(Element{}))},
        {"armedRemove", slots_of(hover_danger_tint(Element{}))},
        {"menuItem", slots_of(hover_tint_8(Element{}))},
        {"moreButton", slots_of(hover_tint_10(Element{}))},
        {"packsArea", slots_of(drag_over_tint_6(Element{}))},
        {"link", slots_of(hover_full_ink(Element{}))},
        // The instance mods list's update chip: its warning colour, stronger under the pointer.
        {"modUpdate", slots_of(hover_tint_rgb(Element{}, colour::rgb_from_hsla(palette.warning)))},
    };
}

// The glass create-a-server dialog, a hosted server's detail tabs and its
// settings' step buttons; the flat create dialog's links.
QVariantMap servers_styles(const appearance::Palette& palette) {
    using namespace page_style;
    return {
        {"flatCreateLink", slots_of(hover_opacity_80(Element{}))},
        {"detailTab", slots_of(hover_text_colour(Element{}, palette.text))},
        {"stepButton", slots_of(hover_tint_8(Element{}))},
        {"option", slots_of(hover_tint_7(Element{}))},
        {"worldRow", slots_of(hover_tint_5(Element{}))},
        {"iconButton", slots_of(hover_tint_8(Element{}))},
        {"button", slots_of(hover_tint_14(Element{}))},
        {"cancelButton", slots_of(hover_tint_6(Element{}))},
        {"link", slots_of(hover_full_ink(Element{}))},
    };
}

// The glass Mods page.
QVariantMap mods_styles() {
    using namespace page_style;
    return {
        {"sort", slots_of(hover_tint_11(Element{}))},
        {"row", slots_of(hover_tint_7(Element{}))},
        {"pick", slots_of(hover_tint_8(Element{}))},
        {"button", slots_of(hover_tint_14(Element{}))},
        {"pill", slots_of(hover_full_ink(Element{}))},
    };
}

// The wardrobe's slot rows and item cards.
QVariantMap wardrobe_styles() {
    using namespace page_style;
    return {{"slot", slots_of(hover_tint_5(Element{}))}, {"card", slots_of(hover_tint_8(Element{}))}};
}

// The glass side list's Discord button darkens to indigo under the pointer.
QVariantMap side_list_styles() {
    using namespace page_style;
    return {{"discord", slots_of(hover_fill_indigo(Element{}))}};
}

// The glass bar's account and buttons, and a flat theme's "Manage accounts" row.
QVariantMap top_bar_styles(const appearance::Palette& palette) {
    using namespace page_style;
    return {
        {"account", slots_of(hover_tint_9(Element{}))},
        {"button", slots_of(hover_tint_14(Element{}))},
        {"manage", slots_of(hover_fill_and_text(Element{}, palette.hover, palette.text))},
    };
}

// The Home page's hero: its links, its buttons, the folder's "more" and
// its reveal over the folder group, the edition chips, the Play button and
// its "more".
QVariantMap home_styles() {
    using namespace page_style;
    return {
        {"link", slots_of(hover_full_ink(Element{}))},
        {"button", slots_of(hover_tint_12(Element{}))},
        {"moreButton", slots_of(group_hover_reveal(hover_tint_10(Element{}), "folder-group"))},
        {"instanceIcon", slots_of(hover_opacity_85(Element{}))},
        {"editionChip", slots_of(hover_tint_6_full_ink(Element{}))},
        {"play", slots_of(hover_opacity_92(Element{}))},
        {"playMore", slots_of(hover_shade_20(Element{}))},
    };
}

// The flat look's edition and play cards: their links, the version picker's
// border, its version rows and its "Manage versions" row.
QVariantMap flat_home_styles(const appearance::Palette& palette) {
    using namespace page_style;
    return {
        {"statusLink", slots_of(hover_text_colour(Element{}, palette.text))},
        {"action", slots_of(hover_opacity_80(Element{}))},
        {"picker", slots_of(hover_border_triple(Element{}, colour::rgb_from_hsla(palette.border), palette.border.a))},
        {"pick", slots_of(hover_fill(Element{}, palette.hover))},
        {"manage", slots_of(hover_fill_and_text(Element{}, palette.hover, palette.text))},
    };
}

// The settings cards (the accounts' and the names' rows), the account
// panel's buttons and name chips, the sign-in buttons, and the agents
// section's documentation link.
QVariantMap settings_styles() {
    using namespace page_style;
    return {
        {"card", slots_of(hover_tint_5_full_ink(Element{}))},
        {"smallButton", slots_of(hover_tint_8(Element{}))},
        {"accountChip", slots_of(hover_tint_8(Element{}))},
        {"signIn", slots_of(hover_opacity_90(Element{}))},
        {"agentsLink", slots_of(hover_opacity_80(Element{}))},
    };
}

// The instance dialog (the flat icon tiles' border takes the secondary text
// colour under the pointer; the glass choices, a selected one aside, take an
// ink tint) and the row menu's confirmation.
QVariantMap dialogs_styles(const appearance::Palette& palette) {
    using namespace page_style;
    return {
        {"iconTile", slots_of(hover_border_colour(Element{}, palette.text_secondary))},
        {"quiet", slots_of(hover_tint_6(Element{}))},
        {"choiceCard", slots_of(hover_tint_7(Element{}))},
        {"choiceTile", slots_of(hover_tint_7(Element{}))},
        {"choiceRow", slots_of(hover_tint_5(Element{}))},
        {"importButton", slots_of(hover_tint_6_full_ink(Element{}))},
        {"chip", slots_of(hover_full_ink(Element{}))},
        {"picture", slots_of(hover_tint_12(Element{}))},
        {"cancelButton", slots_of(hover_tint_6_full_ink(Element{}))},
        {"button", slots_of(hover_tint_14(Element{}))},
    };
}

// The title bar's window buttons: minimise and maximise take the look's
// hover fill, close the danger fill under its glyph in the opaque surface.
QVariantMap title_bar_styles(const appearance::Palette& palette) {
    using namespace page_style;
    colour::Hsla close_text = palette.surface;
    close_text.a = 1;  // the glass surface is a faint layer that would vanish on the danger fill
    const WindowButtonColours colours{palette.hover, palette.danger, close_text};
    return {
        {"minimize", slots_of(hover_window_button(Element{}, colours, 0))},
        {"maximize", slots_of(hover_window_button(Element{}, colours, 1))},
        {"close", slots_of(hover_window_button(Element{}, colours, 2))},
    };
}

// The accent swatches of the themes page and the appearance settings.
QVariantMap themes_styles() {
    using namespace page_style;
    return {{"accentSwatch", slots_of(hover_tint_8(Element{}))}};
}

// The flat look's screenshot tiles: the border takes the look's hover colour.
QVariantMap screenshots_styles(const appearance::Palette& palette) {
    using namespace page_style;
    return {{"tile", slots_of(hover_border_colour(Element{}, palette.hover))}};
}

// The partner's cards: while the card is hovered its label takes the text
// colour, its body rises 2 px and its button turns sky; the hide pill's text
// takes the text colour under the pointer.
QVariantMap partner_styles(const appearance::Palette& palette) {
    using namespace page_style;
    return {
        {"label", slots_of(group_hover_text_colour(Element{}, "partner", palette.text))},
        {"body", slots_of(group_hover_lift(Element{}, "partner"))},
        {"button", slots_of(group_hover_fill_sky(Element{}, "partner"))},
        {"hide", slots_of(hover_text_colour(Element{}, palette.text))},
    };
}

// The kit's text links: underlined under the pointer.
QVariantMap links_styles() {
    using namespace page_style;
    return {{"textLink", slots_of(hover_underline(Element{}))}};
}

// The root frame's data-collection question: its preview link dims under the pointer.
QVariantMap frame_styles() {
    using namespace page_style;
    return {{"consentView", slots_of(hover_opacity_80(Element{}))}};
}

QVariantMap all_styles(const appearance::Palette& palette) {
    return {
        {"frame", frame_styles()},
        {"links", links_styles()},
        {"partner", partner_styles(palette)},
        {"titleBar", title_bar_styles(palette)}, {"themes", themes_styles()},
        {"screenshots", screenshots_styles(palette)},
        {"home", home_styles()},         {"flatHome", flat_home_styles(palette)},
        {"homeTabs", home_tabs_styles(palette)}, {"servers", servers_styles(palette)},
        {"mods", mods_styles()},         {"wardrobe", wardrobe_styles()},  {"topBar", top_bar_styles(palette)},
        {"sideList", side_list_styles()},
        {"settings", settings_styles()}, {"dialogs", dialogs_styles(palette)},
    };
}

}  // namespace

PageStyleView::PageStyleView(KitViews* kit, qt_kit::Kit* widgets, QObject* parent)
    : QObject(parent), kit_(kit), widgets_(widgets) {
    styles_ = all_styles(kit_ ? kit_->palette() : kit_palette());
    hand_over();
    if (kit_) QObject::connect(kit_, &KitViews::palette_changed, this, [this] { rebuild(); });
}

void PageStyleView::rebuild() {
    auto next = all_styles(kit_ ? kit_->palette() : kit_palette());
    if (next == styles_) return;
    styles_ = std::move(next);
    hand_over();
    emit changed();
}

// The kit's own components do not import the window: the styles they draw
// are handed to the kit.
void PageStyleView::hand_over() {
    if (widgets_) widgets_->set_link_hover(links().value("textLink").toMap().value("hover").toMap());
}

void register_page_style_types() {
    qmlRegisterSingletonType<PageStyleView>("Torvane.Window", 1, 0, "PageStyle", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
        auto* kit = engine->singletonInstance<KitViews*>(qmlTypeId("Torvane.Window", 1, 0, "Widgets"));
        auto* widgets = engine->singletonInstance<qt_kit::Kit*>(qmlTypeId("Torvane.Kit", 1, 0, "Kit"));
        return new PageStyleView(kit, widgets);
    });
}

void start_page_styles(QQmlEngine& engine) {
    engine.singletonInstance<PageStyleView*>(qmlTypeId("Torvane.Window", 1, 0, "PageStyle"));
}

}  // namespace window

namespace {
void register_window_page_style() { window::register_page_style_types(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(register_window_page_style)
