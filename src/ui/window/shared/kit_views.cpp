/*
 * Makes the shared widget looks available to QML as the singleton "Widgets". Each widget call
 * passes its arguments to a builder in glass_ui, shell or launcher_view and flattens the returned
 * structure into a QVariantMap through the small *_map helpers. The object also keeps the state
 * those looks depend on: the palette with its revision, keyboard navigation, the switch knobs'
 * timing and the choice trays with their click actions. The type is registered at application
 * start, an engine creates its instance on first use, and start_kit_look() then gives it the real
 * palette. Test builds can also play keys into the window and show gallery trays.
 */
#include "window/shared/kit_views.hpp"

#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml>

#include "launcher_view/shared/hover.hpp"
#include "launcher_view/shared/choices.hpp"
#include "launcher_view/shared/motion.hpp"
#include "type_scale/type_scale.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "qt_kit/named_item.hpp"
#include "window/shared/page_style_view.hpp"

#if defined(TORVANE_TEST_HOOKS)
#include "window/gallery/gallery.hpp"
#include "window/test_hooks/test_env.hpp"
#endif

namespace window {
namespace {

// The clamps matter because fromHslF returns an invalid colour when a component lies outside 0 to
// 1, which a small rounding error is enough to cause.
QColor qcolour(colour::Hsla c) {
    return QColor::fromHslF(std::clamp(c.h, 0.0F, 1.0F), std::clamp(c.s, 0.0F, 1.0F), std::clamp(c.l, 0.0F, 1.0F),
                            std::clamp(c.a, 0.0F, 1.0F));
}

QVariantMap insets(const glass_ui::Insets& i) {
    return {{"top", i.top}, {"right", i.right}, {"bottom", i.bottom}, {"left", i.left}};
}

// An absent colour leaves its key out altogether, so QML sees undefined and can tell it from a
// transparent colour.
void put(QVariantMap& map, const char* key, const std::optional<colour::Hsla>& c) {
    if (c) map.insert(key, qcolour(*c));
}

// The text is copied, so the result does not depend on the string the view points into.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string ss(const QString& text) { return text.toStdString(); }

QVariantMap fade_map(const glass_ui::FadeLayer& fade) {
    QVariantMap map{{"radius", fade.radius}, {"colour", qcolour(fade.colour)}};
    if (fade.plate_depth) map.insert("plateDepth", *fade.plate_depth);
    using Fade = glass_ui::FadeLayer::Fade;
    // Indexed by the Fade value, so the order must follow the enum: value 3 gives "wash". The
    // assert below catches a changed count as long as Row stays last, but not two entries that
    // swapped places.
    static constexpr std::array<const char*, 7> names{"colour", "ink", "icon", "wash", "washScaled", "plate", "row"};
    static_assert(names.size() == static_cast<std::size_t>(Fade::Row) + 1);
    map.insert("fade", QString::fromLatin1(names[static_cast<std::size_t>(fade.fade)]));
    // A factor of 0 means none was set, and the key is left out.
    if (fade.factor != 0) map.insert("factor", fade.factor);
    return map;
}

QVariantMap plate_map(const glass_ui::Plate& plate) {
    QVariantMap map{{"depth", plate.depth}, {"fill", qcolour(plate.fill)}};
    if (plate.edge) map.insert("edge", QVariantMap{{"width", plate.edge->width}, {"colour", qcolour(plate.edge->colour)}});
    return map;
}

QVariantMap with_box(const glass_ui::Box& box) { return {{"box", box_map(box)}}; }

}  // namespace

// The palette the singleton starts with, from default settings and a dark window. In test builds a
// gallery request with a known look replaces it. start_kit_look() puts the caller's palette in its
// place later.
appearance::Palette kit_palette() {
#if defined(TORVANE_TEST_HOOKS)
    if (auto request = gallery_request())
        if (auto chosen = gallery_settings(request->look))
            return appearance::compute_palette(*chosen, appearance::WindowAppearance::Dark, std::nullopt);
#endif
    return appearance::compute_palette(settings::Settings{}, appearance::WindowAppearance::Dark);
}

// The keys in the initial list are always there, while those added below exist only when the box
// sets them. QML must therefore test width, height, fill, border and the hover, pressed and focus
// keys before use.
QVariantMap box_map(const glass_ui::Box& box) {
    QVariantMap map{{"id", qs(box.id)},
                    {"fillWidth", box.fill_width},
                    {"minWidth", box.min_width},
                    {"grows", box.grows},
                    {"padding", insets(box.padding)},
                    {"margin", insets(box.margin)},
                    {"gap", box.gap},
                    {"rowGap", box.row_gap},
                    {"radius", box.radius},
                    {"opacity", box.opacity},
                    {"pointingHand", box.pointing_hand},
                    {"tabStop", box.tab_stop},
                    {"tracksHover", box.tracks_hover},
                    {"hoverGroup", qs(box.hover_group)}};
    if (box.width) map.insert("width", *box.width);
    if (box.height) map.insert("height", *box.height);
    put(map, "fill", box.fill);
    put(map, "hoverFill", box.hover_fill);
    if (box.border) map.insert("border", QVariantMap{{"width", box.border->width}, {"colour", qcolour(box.border->colour)}});
    if (box.hover_opacity) map.insert("hoverOpacity", *box.hover_opacity);
    // Both pressed keys come together, as do both focus keys, so testing one of each pair is
    // enough.
    if (box.pressed) {
        map.insert("pressedOpacity", box.pressed->opacity);
        map.insert("pressedSink", box.pressed->sink);
    }
    if (box.focus) {
        map.insert("focusOuter", qcolour(box.focus->outer));
        map.insert("focusInner", qcolour(box.focus->inner));
    }
    return map;
}

QVariantMap text_map(const glass_ui::Text& text) {
    QVariantMap map{{"text", qs(text.text)}, {"family", qs(text.family)}, {"size", text.size},
                    {"lineHeight", text.line_height}, {"oneLine", text.one_line}, {"maxWidth", text.max_width},
                    {"margin", insets(text.margin)}};
    if (text.weight) map.insert("weight", *text.weight);
    put(map, "colour", text.colour);
    put(map, "hoverColour", text.hover_colour);
    return map;
}

// The source is a relative path built from the name: an icon called "x" is looked up at
// "icons/glass/x.svg".
QVariantMap icon_map(const glass_ui::Icon& icon) {
    QVariantMap map{{"name", qs(icon.name)}, {"source", "icons/glass/" + qs(icon.name) + ".svg"}, {"size", icon.size},
                    {"colour", qcolour(icon.colour)}};
    put(map, "groupHoverColour", icon.group_hover_colour);
    return map;
}

// Options keep their order, so an option's index here is the position that choose() expects,
// provided the tray and its clicks were built in the same order. The "position" key is something
// else: the option's own enum value as a number.
QVariantMap tray_map(const glass_ui::Tray& tray) {
    QVariantList options;
    for (const auto& o : tray.options) {
        QVariantList strips;
        for (const auto& s : o.strips)
            strips.push_back(QVariantMap{{"height", s.height}, {"colour", qcolour(s.colour)}, {"bottom", s.bottom}});
        options.push_back(QVariantMap{{"box", box_map(o.box)}, {"label", text_map(o.label)}, {"selected", o.selected},
                                      {"strips", strips}, {"position", static_cast<int>(o.position)}});
    }
    return {{"box", box_map(tray.box)}, {"options", options}, {"glass", tray.glass}};
}

// The frame look is set here as well as in set_palette(), so that it matches the palette before
// the first widget is asked for.
KitViews::KitViews(const appearance::Palette& palette, QObject* parent)
    : QObject(parent),
      palette_(palette),
      hover_(launcher_view::hover_tracker(), launcher_view::steady_clock()),
      clock_([] { return std::chrono::steady_clock::now(); }) {
    glass_ui::set_frame_look(palette_);
}

void KitViews::set_palette(const appearance::Palette& palette) {
    // Done before the comparison, because this look is kept outside this object and is set even
    // when the palette here stays the same.
    glass_ui::set_frame_look(palette);
    // The same palette again changes nothing: every binding that reads the look would run again for nothing.
    if (palette == palette_) return;
    palette_ = palette;
    // The palette and the revision are both updated before the signal, so a binding that runs
    // again because of it already reads the new values.
    ++revision_;
    emit palette_changed();
}

void KitViews::set_keyboard_navigation(bool on) {
    // The signal goes out on a real change only; otherwise each Tab press would run the bindings
    // again.
    if (on == keyboard_navigation_) return;
    keyboard_navigation_ = on;
    emit keyboard_navigation_changed();
}

bool KitViews::motion_off() const { return launcher_view::motion_mode() == launcher_view::MotionMode::Reduced; }

// Installing the same filter twice on a window does not double it: Qt moves the existing one to
// the front. That lets attach() be called more than once for the same window.
void KitViews::watch(QQuickWindow* window) {
    if (window) window->installEventFilter(this);
}

// Watches without taking anything: the base class returns false, so the event goes on to its
// target. A Tab press turns keyboard navigation on and a mouse press turns it off; other keys
// leave it as it is.
bool KitViews::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Shift+Tab arrives as Key_Backtab, not as Key_Tab with a modifier.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) set_keyboard_navigation(true);
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Cleared before the press reaches its target, which goes on as usual.
        set_keyboard_navigation(false);
    }
    return QObject::eventFilter(watched, event);
}

// An empty icon name means no icon. The returned map then has no "icon" key, which is what QML has
// to test.
QVariantMap KitViews::button(const QString& id, const QString& icon, const QString& label, qreal height) const {
    const auto b = glass_ui::button(ss(id), icon.isEmpty() ? std::nullopt : std::optional(ss(icon)), ss(label),
                                    static_cast<float>(height), palette_);
    QVariantMap map = with_box(b.box);
    map.insert("label", text_map(b.label));
    if (b.icon) map.insert("icon", icon_map(*b.icon));
    return map;
}

QVariantMap KitViews::iconButton(const QString& id, const QString& icon, qreal box, qreal icon_size, qreal radius,
                                 bool active) const {
    const auto b = glass_ui::icon_button(ss(id), ss(icon), static_cast<float>(box), static_cast<float>(icon_size),
                                         static_cast<float>(radius), active, palette_);
    QVariantMap map = with_box(b.box);
    map.insert("icon", icon_map(b.icon));
    if (b.layer) map.insert("layer", fade_map(*b.layer));
    return map;
}

QVariantMap KitViews::primaryButton(const QString& id, const QString& label, qreal height, qreal font_size) const {
    const auto b = glass_ui::primary_button(ss(id), ss(label), static_cast<float>(height), static_cast<float>(font_size),
                                            palette_);
    QVariantMap map = with_box(b.box);
    map.insert("label", text_map(b.label));
    return map;
}

QVariantMap KitViews::menuItem(const QString& id, const QString& label, const QString& icon, bool danger) const {
    const auto m = glass_ui::menu_item(ss(id), ss(label), ss(icon), danger, palette_);
    QVariantMap map = with_box(m.box);
    map.insert("layer", fade_map(m.layer));
    map.insert("icon", icon_map(m.icon));
    map.insert("label", text_map(m.label));
    return map;
}

QVariantMap KitViews::tickItem(const QString& id, const QString& label, bool checked) const {
    const auto t = glass_ui::tick_item(ss(id), ss(label), checked, palette_);
    QVariantMap map = with_box(t.box);
    map.insert("layer", fade_map(t.layer));
    map.insert("label", text_map(t.label));
    if (t.tick) map.insert("tick", icon_map(*t.tick));
    return map;
}

QVariantMap KitViews::popoverOption(const QString& id, const QString& title, const QString& description,
                                    bool disabled) const {
    const auto p = glass_ui::popover_option(ss(id), ss(title), ss(description), disabled, palette_);
    QVariantMap map = with_box(p.box);
    if (p.layer) map.insert("layer", fade_map(*p.layer));
    map.insert("title", text_map(p.title));
    map.insert("description", text_map(p.description));
    return map;
}

QVariantMap KitViews::iconTile(const QString& id, const QString& icon) const {
    const auto t = glass_ui::icon_tile(ss(id), ss(icon), palette_);
    QVariantMap map = with_box(t.box);
    map.insert("icon", icon_map(t.icon));
    return map;
}

QVariantMap KitViews::choiceCard(const QString& id, bool selected) const {
    return with_box(glass_ui::choice_card(ss(id), selected, palette_));
}

QVariantMap KitViews::choiceRow(const QString& id, bool selected) const {
    return with_box(glass_ui::choice_row(ss(id), selected, palette_));
}

QVariantMap KitViews::choiceTile(const QString& id, bool selected) const {
    return with_box(glass_ui::choice_tile(ss(id), selected, palette_));
}

QVariantMap KitViews::checkSlot(bool checked, const QColor& colour) const {
    // The mask drops the alpha byte that rgb() includes: opaque red 0xffff0000 is passed on as
    // 0xff0000.
    const auto slot = glass_ui::check_slot(checked, colour.rgb() & 0xffffffu);
    QVariantMap map = with_box(slot.box);
    if (slot.tick) map.insert("icon", icon_map(*slot.tick));
    return map;
}

// "stillFill" and "layer" are separate optional parts and either can be missing, depending on the
// selected and hovered state passed in.
QVariantMap KitViews::listRow(const QString& id, bool selected, bool hovered) const {
    const auto r = glass_ui::list_row(ss(id), selected, hovered, palette_);
    QVariantMap map = with_box(r.box);
    if (r.still_fill) map.insert("stillFill", qcolour(*r.still_fill));
    if (r.layer) map.insert("layer", fade_map(*r.layer));
    return map;
}

namespace {
QVariantMap title_block_map(const glass_ui::TitleBlock& b) {
    QVariantMap map = with_box(b.box);
    map.insert("title", text_map(b.title));
    map.insert("detail", text_map(b.detail));
    if (b.dot) map.insert("dot", qcolour(*b.dot));
    return map;
}
}  // namespace

QVariantMap KitViews::rowTitleDetail(const QString& title, const QString& detail) const {
    return title_block_map(glass_ui::row_title_detail(ss(title), ss(detail)));
}

// A negative tone becomes 0 before the cast; unsigned, -1 would turn into 4294967295.
QVariantMap KitViews::rowTitleStatus(const QString& title, int tone, int rgb, const QString& status) const {
    return title_block_map(glass_ui::row_title_status(
        ss(title), {static_cast<std::uint32_t>(std::max(tone, 0)), static_cast<colour::Colour>(rgb), ss(status)}));
}

QVariantMap KitViews::mutedText(const QString& text) const { return text_map(glass_ui::muted_text(ss(text))); }
QVariantMap KitViews::faintText(const QString& text) const { return text_map(glass_ui::faint_text(ss(text))); }
QVariantMap KitViews::microLabel(const QString& text) const {
    return text_map(glass_ui::text_of(type_scale::micro_label_owned(ss(text))));
}

QVariantMap KitViews::noteBox(const QString& message) const {
    const auto n = glass_ui::note_box(ss(message));
    QVariantMap map = with_box(n.box);
    map.insert("message", text_map(n.message));
    return map;
}

QVariantMap KitViews::pageHeading(const QString& title, const QString& subtitle) const {
    const auto h = glass_ui::page_heading(ss(title), ss(subtitle));
    QVariantMap map = with_box(h.box);
    map.insert("title", text_map(h.title));
    if (h.subtitle) map.insert("subtitle", text_map(*h.subtitle));
    return map;
}

// Not const like the other widget calls, since it keeps state between them: the first call fixes
// the reference time, and knob_flips_ is handed to the builder each time. The colours come from
// the current glass look and the palette, and reduced motion is passed along as a flag.
QVariantMap KitViews::toggleSwitch(const QString& id, bool on) {
    const auto now = clock_();
    // Set once and kept. The first call passes the same instant as now and as reference, and later
    // calls are measured from that fixed point.
    if (!knob_reference_) knob_reference_ = now;
    const colour::GlassLook& shade = glass_ui::look_copy();
    const auto s = glass_ui::toggle_switch(knob_flips_, ss(id), on, shade.accent, shade.on_accent, palette_, now,
                                           *knob_reference_, motion_off());
    QVariantMap map = with_box(s.track);
    map.insert("knobFill", qcolour(s.knob_fill));
    // The key joins the animation's name and number, for example "a/2", so it changes when either
    // of them does. Without a name it starts with the slash.
    map.insert("knob", QVariantMap{{"left", s.knob.left},
                                   {"from", s.knob.from},
                                   {"to", s.knob.to},
                                   {"sliding", s.knob.sliding},
                                   {"key", qs(s.knob.animation_name.value_or("")) + "/" +
                                               QString::number(s.knob.animation_number)}});
    return map;
}

QVariantList KitViews::logoMark(qreal size) const {
    QVariantList rects;
    // The loop binds to a member of the returned mark, which keeps the whole mark alive while it
    // runs. Putting a function call on that temporary in between could lose this.
    for (const launcher_view::LogoRect& r : launcher_view::logo_mark(static_cast<float>(size), palette_).rects)
        rects.append(QVariantMap{
            {"x", r.left}, {"y", r.top}, {"width", r.width}, {"height", r.height}, {"color", qcolour(r.fill)}});
    return rects;
}

namespace {
// "description" is filled in every case, but "descriptionBox" exists only when the row has one, so
// its presence tells QML whether to draw the description.
QVariantMap setting_row_map(const glass_ui::SettingRow& r) {
    QVariantMap map = with_box(r.box);
    map.insert("labelColumn", box_map(r.label_column));
    map.insert("title", text_map(r.title));
    if (r.description_box) map.insert("descriptionBox", box_map(*r.description_box));
    map.insert("description", text_map(r.description));
    map.insert("controlBox", box_map(r.control_box));
    map.insert("hasControl", r.has_control);
    map.insert("wide", r.wide);
    return map;
}
}  // namespace

QVariantMap KitViews::settingRow(const QString& label, bool has_description, bool has_control) const {
    return setting_row_map(glass_ui::setting_row(ss(label), has_description, has_control));
}

QVariantMap KitViews::settingRowWide(const QString& label, bool has_description) const {
    return setting_row_map(glass_ui::setting_row_wide(ss(label), has_description));
}

QVariantMap KitViews::largeButton(const QString& id, int kind) const {
    // Clamped before it is narrowed to a byte; without that, 256 would wrap round to kind 0.
    const auto b = shell::large_button(ss(id), shell::large_button_kind(static_cast<std::uint8_t>(std::clamp(kind, 0, 255))),
                                       palette_);
    QVariantMap map = with_box(b.box);
    map.insert("textStyle", text_map(b.text_style));
    if (b.plate) map.insert("plate", plate_map(*b.plate));
    map.insert("layer", fade_map(b.layer));
    return map;
}

// The button's box, text style and layer are laid out as in largeButton(), with the label added,
// so QML can draw both from the same keys.
QVariantMap KitViews::labelledSecondaryButton(const QString& id, const QString& label) const {
    const auto b = shell::labelled_secondary_button(ss(id), ss(label), palette_);
    QVariantMap map = with_box(b.button.box);
    map.insert("textStyle", text_map(b.button.text_style));
    map.insert("layer", fade_map(b.button.layer));
    map.insert("label", text_map(b.label));
    return map;
}

namespace {
// Shared by selectable items, tabs and chips. Only the box is certain; plate, layer and label
// appear when the entry has them.
QVariantMap entry_map(const shell::Entry& e) {
    QVariantMap map = with_box(e.box);
    if (e.plate) map.insert("plate", plate_map(*e.plate));
    if (e.layer) map.insert("layer", fade_map(*e.layer));
    if (e.label) map.insert("label", text_map(*e.label));
    return map;
}
}  // namespace

QVariantMap KitViews::selectableItem(const QString& id, bool selected) const {
    return entry_map(shell::selectable_item(ss(id), selected, palette_));
}

QVariantMap KitViews::tabButton(const QString& id, const QString& label, bool selected) const {
    return entry_map(shell::tab_button(ss(id), ss(label), selected, palette_));
}

QVariantMap KitViews::chipButton(const QString& id) const { return entry_map(shell::chip_button(ss(id), palette_)); }

QVariantMap KitViews::sectionHeader(const QString& label) const {
    const auto h = shell::section_header(ss(label), palette_);
    QVariantMap map = with_box(h.box);
    map.insert("label", text_map(h.label));
    return map;
}

QVariantMap KitViews::sidebarItemText(const QString& name, const QString& status, const QVariant& swatch) const {
    std::optional<colour::Hsla> colour;
    // QML may pass undefined or null for no swatch: the first arrives as an invalid variant, the
    // second as a null one.
    if (swatch.isValid() && !swatch.isNull()) {
        const QColor c = swatch.value<QColor>();
        // Greys have no hue and Qt reports -1 for them, so the hue is raised to 0 to stay in
        // range.
        colour = colour::Hsla{static_cast<float>(std::max(c.hslHueF(), 0.0F)), static_cast<float>(c.hslSaturationF()),
                              static_cast<float>(c.lightnessF()), static_cast<float>(c.alphaF())};
    }
    const auto s = shell::sidebar_item_text(ss(name), ss(status), colour, palette_);
    QVariantMap map = with_box(s.box);
    map.insert("name", text_map(s.name));
    map.insert("status", text_map(s.status));
    put(map, "swatch", s.swatch);
    return map;
}

QVariantMap KitViews::comingSoon() const {
    const auto o = glass_ui::coming_soon_entry(palette_);
    QVariantMap map = with_box(o.box);
    map.insert("label", text_map(o.label));
    return map;
}

void KitViews::recordHover(const QString& key, bool hovered) { hover_.record(key, hovered); }

// Showing an id again replaces its tray and its clicks together, so the two cannot get out of
// step. The signal follows the change, and a binding that then calls choice() gets the new tray.
void KitViews::show_choice(const QString& id, glass_ui::Tray tray, std::vector<std::function<void()>> clicks) {
    choices_[id] = Drawn{std::move(tray), std::move(clicks)};
    emit choices_changed();
}

// An id that has not been shown gives an empty map, so QML can ask before the tray is drawn.
QVariantMap KitViews::choice(const QString& id) const {
    const auto it = choices_.find(id);
    return it == choices_.end() ? QVariantMap{} : tray_map(it->second.tray);
}

void KitViews::choose(const QString& id, int position) {
    const auto it = choices_.find(id);
    // The negative test must come before the cast to an unsigned type. With three clicks,
    // positions 0 to 2 run and anything else is ignored.
    if (it == choices_.end() || position < 0 || static_cast<std::size_t>(position) >= it->second.clicks.size()) return;
    // A copy: the click may redraw and replace this very choice.
    const std::function<void()> click = it->second.clicks[static_cast<std::size_t>(position)];
    click();
}

// Works in two stages: an item without a window waits for one and calls this again, then the
// window is watched, activated and given a handler for its next frame. That handler plays the test
// keys before it emits frameShown(), so listeners see the state the keys left.
void KitViews::attach(QQuickItem* item) {
    if (!item) return;
    if (!item->window()) {
        // Not on a window yet: attach once it is.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(item, &QQuickItem::windowChanged, this, [this, item, once](QQuickWindow* window) {
            // windowChanged also fires with null when an item leaves a window; the handler then
            // stays connected and keeps waiting.
            if (!window) return;
            QObject::disconnect(*once);
            attach(item);
        });
        return;
    }
    QQuickWindow* window = item->window();
    watch(window);
    window->requestActivate();
    // The signal can come from the render thread. With this object as the context, the lambda runs
    // on this object's thread, where events may be sent to the window.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(window, &QQuickWindow::frameSwapped, this, [this, window, once] {
        QObject::disconnect(*once);
        run_test_keys(window);
        emit frameShown();
    });
}

// Walks the focus chain forward from the item and lists object names. The walk ends on returning
// to the item, at a chain that stands still, on meeting the first name again, or after 1000 steps.
// The name test is needed when the starting item is not itself in the chain: a, b, c, a gives a,
// b, c.
QStringList KitViews::tabOrder(QQuickItem* item) const {
    QStringList names;
    if (!item) return names;
    QQuickItem* at = item->nextItemInFocusChain(true);
    for (int guard = 0; at && at != item && guard < 1000; ++guard) {
        names << at->objectName();
        QQuickItem* next = at->nextItemInFocusChain(true);
        // With a single name collected the comparison is skipped, so a second item that shares the
        // first one's name, such as two unnamed ones, does not end the walk at once.
        if (next == at || (names.size() > 1 && next && next->objectName() == names.first())) break;
        at = next;
    }
    return names;
}

// QQuickItem::stackBefore works between siblings only, so anything else is left alone: null items,
// an item paired with itself, items without a parent or with different parents.
void KitViews::stackBefore(QQuickItem* item, QQuickItem* sibling) const {
    if (item && sibling && item != sibling && item->parentItem() && item->parentItem() == sibling->parentItem())
        item->stackBefore(sibling);
}

#if defined(TORVANE_TEST_HOOKS)
namespace {

// sendEvent delivers at once, so the effect of the press is in place before the release and before
// the next key. The events pass through eventFilter() like real ones, so a Tab sent here also
// turns keyboard navigation on.
void send_key(QQuickWindow* window, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(window, &release);
}

// "key:Shift+Left" as one key event, with the text such a key produces.
void send_key_sequence(QQuickWindow* window, const QString& written) {
    const QKeySequence sequence = QKeySequence::fromString(written, QKeySequence::PortableText);
    if (sequence.isEmpty()) return;
    // Only the first combination of a sequence is sent; "Ctrl+K, Ctrl+C" would send Ctrl+K.
    const QKeyCombination combo = sequence[0];
    const int key = combo.key();
    QString text;
    // Shortcuts with Ctrl or Meta carry no text, so a text field does not insert a character for
    // them.
    if (!(combo.keyboardModifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        if (key == Qt::Key_Tab) text = QStringLiteral("\t");
        else if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
        else if (key == Qt::Key_Backspace) text = QStringLiteral("\b");
        else if (key == Qt::Key_Escape) text = QStringLiteral("\x1b");
        else if (key == Qt::Key_Space) text = QStringLiteral(" ");
    }
    send_key(window, key, combo.keyboardModifiers(), text);
}

// "type:abc" as one key event per character, each with its text.
void send_typed(QQuickWindow* window, const QString& typed) {
    for (const QChar c : typed) {
        const QChar lower = c.toLower();
        int key = c.unicode();
        // Qt has one key code for both cases of a letter: "c" and "C" both give Key_A + 2, and the
        // Shift modifier below tells them apart. Other characters use their own code, which for
        // digits equals Qt's key code.
        if (lower >= QLatin1Char('a') && lower <= QLatin1Char('z')) key = Qt::Key_A + (lower.unicode() - 'a');
        else if (c == QLatin1Char(' ')) key = Qt::Key_Space;
        send_key(window, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

}  // namespace
#endif

// Test builds: TORVANE_TEST_KIT_KEYS ("tab,tab,press", also "type:abc",
// "key:Shift+Left" and "hover:owner-copy") is played into the window after its
// first frame, so a grab shows what the keys left.
void KitViews::run_test_keys(QQuickWindow* window) {
#if defined(TORVANE_TEST_HOOKS)
    // The comma separates entries, so it cannot itself be typed through "type:". Empty entries are
    // skipped and unknown words do nothing.
    const QStringList keys = test_env::text("TORVANE_TEST_KIT_KEYS").split(',', Qt::SkipEmptyParts);
    for (const QString& key : keys) {
        if (key.startsWith(QLatin1String("type:"))) {
            send_typed(window, key.mid(5));
        } else if (key.startsWith(QLatin1String("key:"))) {
            send_key_sequence(window, key.mid(4));
        } else if (key == QLatin1String("tab")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &release);
        } else if (key.startsWith(QLatin1String("hover:"))) {
            // The pointer moves onto the middle of the named element.
            const QString name = key.mid(6);
            const QQuickItem* target = qt_kit::named_item(*window->contentItem(), name);
            if (!target) continue;
            // The item's middle in window coordinates: for a 100 x 40 item that is its point 50,
            // 20 mapped to the scene.
            const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            // The frames after re-check hovers at the cursor, so it moves there too.
            QCursor::setPos(window->mapToGlobal(at).toPoint());
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(window, &move);
        } else if (key == QLatin1String("press")) {
            // In the window's bottom-right corner, where nothing takes the press.
            const QPointF at(window->width() - 2, window->height() - 2);
            // The last button argument is the state after the event, so it holds the left button
            // on the press and none on the release. This press also clears keyboard navigation
            // through eventFilter().
            QMouseEvent down(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(window, &down);
            QMouseEvent up(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
            QCoreApplication::sendEvent(window, &up);
        }
    }
#else
    (void)window;
#endif
}

namespace {

// The gallery's state behind its trays; it writes nothing.
class GalleryChoices final : public launcher_view::ChoiceView, public launcher_view::ChoiceServices {
public:
    // Acts as both the view and the services of the choice code. Most services do nothing, and a
    // server setting always reads "creative". A redraw draws all the trays again from the settings
    // and pages held here, so a change made by a click shows up.
    explicit GalleryChoices(KitViews& kit) : kit_(kit) {
        settings_.while_playing = shared_enums::WhilePlaying::Hide;
        pages_.server_tab = 1;
    }
    launcher_view::ChoiceContext choice_context() override {
        // The gallery keeps its settings in memory only.
        return {settings_, [](const settings::Settings&) -> base::Result<void> { return {}; }, pages_, *this,
                palette_dirty_, message_};
    }
    void redraw() override { draw(); }
    void draw();
    std::weak_ptr<launcher_view::ChoiceView> self;

    void reset_pack_list() override {}
    void refetch_releases() override {}
    void start_mod_search() override {}
    std::string server_setting_text(std::string_view, std::string_view) override { return "creative"; }
    void set_server_setting(std::string_view, std::string_view) override {}
    base::Result<void> store_skin_model(bool) override { return {}; }
    void recompute_palette() override {}

private:
    KitViews& kit_;
    settings::Settings settings_;
    launcher_view::ChoicePages pages_;
    bool palette_dirty_ = false;
    std::optional<std::string> message_;
};

// Draws one choice and hands its tray and clicks to the kit under the place's id, the same id QML
// passes to choice() and choose().
template <class T>
void show(KitViews& kit, const launcher_view::Place<T>& place, const appearance::Palette& palette,
          std::weak_ptr<launcher_view::ChoiceView> view) {
    launcher_view::DrawnChoice drawn = launcher_view::draw_choice(place, palette, std::move(view));
    kit.show_choice(qs(place.id), std::move(drawn.tray), std::move(drawn.clicks));
}

// Draws every tray afresh and not only the changed one. The palette is read from the kit each
// time, so a redraw after set_palette() uses the new colours.
void GalleryChoices::draw() {
    const appearance::Palette& palette = kit_.palette();
    show(kit_, launcher_view::appearance_choice(settings_), palette, self);
    show(kit_, launcher_view::while_playing_choice(settings_), palette, self);
    show(kit_, launcher_view::pack_filter_choice(pages_), palette, self);
    show(kit_, launcher_view::server_tab_choice(pages_), palette, self);
    show(kit_, launcher_view::mods_source_choice(pages_), palette, self);
    show(kit_, launcher_view::Place<int>{"empty-tray", {}, 0, {}}, palette, self);
}

}  // namespace

// Does nothing outside test builds. Calling it again replaces the gallery's state with a fresh
// one.
void KitViews::showGalleryChoices() {
#if defined(TORVANE_TEST_HOOKS)
    auto view = std::make_shared<GalleryChoices>(*this);
    // Must be set before draw(), which passes it on with every tray. It is weak, so the view does
    // not keep itself alive; gallery_view_ is the owner that does.
    view->self = view;
    gallery_view_ = view;
    view->draw();
#endif
}

// Asking for a singleton creates it if the engine has none yet, so both get their palette here
// even before a page uses them. A type that is not registered gives null and is passed over. Page
// styles start last, when both palettes are in place.
void start_kit_look(QQmlEngine& engine, const appearance::Palette& palette) {
    if (auto* widgets = engine.singletonInstance<KitViews*>(qmlTypeId("Torvane.Window", 1, 0, "Widgets")))
        widgets->set_palette(palette);
    if (auto* kit = engine.singletonInstance<qt_kit::Kit*>(qmlTypeId("Torvane.Kit", 1, 0, "Kit")))
        kit->set_palette(palette);
    start_page_styles(engine);
}

void register_kit_types() {
    // The callback runs once per engine, when the singleton is first needed, and the engine then
    // owns the object. Each engine therefore has its own trays, palette and keyboard state.
    qmlRegisterSingletonType<KitViews>("Torvane.Window", 1, 0, "Widgets", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return new KitViews(kit_palette());
    });
}

}  // namespace window

// Before any engine loads a page, whichever run (window or gallery) starts it.
namespace {
void register_window_kit() { window::register_kit_types(); }
}  // namespace
// Runs while the QCoreApplication is being constructed. The macro works through a static object in
// this file, so the registration depends on this file being linked into the program.
Q_COREAPP_STARTUP_FUNCTION(register_window_kit)
