/*
 * Turns widget descriptions worked out for the current palette into maps that QML reads by key.
 * `button` and `toggle` also read the animation store, and each then asks `schedule` for another
 * tick in case something still moves. A tick opens a new store frame, raises `revision` and emits
 * `changed`; bindings on `revision` then call back in, which reads the store again. A new palette
 * or a hover report raises `revision` the same way. The other map builders are const and arm no
 * tick. The singleton is registered at application start, but built by its factory with the
 * `Widgets` kit it borrows from.
 */
#include "window/shared/themed_views.hpp"

#include <QColor>
#include <QQmlEngine>
#include <QtQml>
#include <chrono>
#include <optional>
#include <vector>

#include "glass_ui/glass_ui.hpp"
#include "glass_ui/switches.hpp"
#include "launcher_view/shared/flat_widgets.hpp"
#include "launcher_view/shared/hover.hpp"
#include "launcher_view/shared/motion.hpp"
#include "page_handlers/page_pieces.hpp"
#include "qt_kit/qt_colour.hpp"
#include "window/shared/kit_views.hpp"

namespace window {
namespace {

QColor qcolour(colour::Hsla c) { return qt_kit::qt_colour(c); }

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string ss(const QString& text) { return text.toStdString(); }

// Returned as a map of its own so that callers can merge the two keys into a widget's map with
// `insert`.
QVariantMap focus_map(const blocks::FocusRing& ring) {
    return {{"focusOuter", qcolour(ring.outer)}, {"focusInner", qcolour(ring.inner)}};
}

QVariantList strips_map(const std::vector<blocks::Strip>& strips) {
    QVariantList out;
    for (const blocks::Strip& s : strips)
        out.push_back(QVariantMap{{"top", s.top}, {"height", s.height}, {"fill", qcolour(s.fill)}});
    return out;
}

// The strips carry the same three keys as those of `strips_map`, so QML can draw both alike.
QVariantMap card_map(const blocks::Card& c) {
    QVariantList strips;
    for (const blocks::Strip& s : c.strips)
        strips.push_back(QVariantMap{{"top", s.top}, {"height", s.height}, {"fill", qcolour(s.fill)}});
    return {{"glass", c.glass},       {"radius", c.radius},           {"fill", qcolour(c.fill)},
            {"border", qcolour(c.border)}, {"borderWidth", c.border_width}, {"strips", strips}};
}

// Going through `text_of` first gives a text block the same keys as the texts handed straight to
// `text_map`.
QVariantMap block_map(const glass_ui::TextBlock& block) { return text_map(glass_ui::text_of(block)); }

// QML passes plain numbers, so 0 and 1 here are a contract with the callers: renumbering them
// changes the look of existing buttons without any error.
launcher_view::ButtonKind button_kind(int kind) {
    if (kind == 0) return launcher_view::ButtonKind::Primary;
    if (kind == 1) return launcher_view::ButtonKind::Secondary;
    return launcher_view::ButtonKind::Quiet;
}

}  // namespace

// The store's clock calls `now()` on this object, which reads `held_` and `clock_`; both are
// declared before `store_`, so they exist by the time it is built. Without a kit the palette comes
// from `kit_palette()`.
ThemedViews::ThemedViews(KitViews* kit, launcher_view::Clock clock, QObject* parent)
    : QObject(parent),
      kit_(kit),
      palette_(kit ? kit->palette() : kit_palette()),
      clock_(std::move(clock)),
      store_([this] { return now(); }) {
    // About one frame: while something moves, its values are read again this often.
    ticker_.setInterval(16);
    // Each tick has to be asked for again by `schedule`, so the timer falls silent by itself once
    // the store wants no more frames.
    ticker_.setSingleShot(true);
    QObject::connect(&ticker_, &QTimer::timeout, this, [this] { tick(); });
    // Without a kit nothing replaces the palette taken at construction.
    if (kit_)
        QObject::connect(kit_, &KitViews::palette_changed, this, [this] {
            // The copy is renewed before the signal goes out, since bindings may read again while
            // `changed` is being emitted and would otherwise get the old colours.
            palette_ = kit_->palette();
            ++revision_;
            emit changed();
        });
}

// The store reads its time here, so holding the clock stops its animations without touching the
// store itself.
launcher_view::Instant ThemedViews::now() const { return held_ ? *held_ : clock_(); }

// The order matters: the store's frame begins first, so that the reads set off by `changed` count
// for the new frame, and only after them is it asked whether another tick is wanted.
void ThemedViews::tick() {
    store_.begin_frame();
    ++revision_;
    emit changed();
    schedule();
}

// May be called any number of times in a frame: a timer already running is left alone, so ten
// buttons read in one pass still share one tick, and none pushes it further off.
void ThemedViews::schedule() {
    // A held clock moves only when the test advances it.
    if (!held_ && store_.wants_frame() && !ticker_.isActive()) ticker_.start();
}

// Not const because reading the hover wash goes through the animation store. `id` is also the
// hover key, so it must be the same text that `recordHover` is given for this button.
QVariantMap ThemedViews::button(const QString& id, const QString& label, int kind) {
    const auto hover = launcher_view::hover_context(launcher_view::hover_tracker(), store_);
    const std::string key = ss(id);
    const launcher_view::ThemedButton b = launcher_view::themed_button(key, ss(label), button_kind(kind), palette_, &hover);
    schedule();
    const bool hovered = launcher_view::hover_tracker().is_hovered(key);
    // Fill, text and opacity are already chosen for the hover state here, so QML applies them as
    // they are. A button without a hover fill keeps its normal fill while hovered.
    QVariantMap map{{"id", qs(b.id)},
                    {"label", qs(b.label)},
                    {"glass", b.glass},
                    {"hovered", hovered},
                    {"height", b.height},
                    {"paddingX", b.padding_x},
                    {"radius", b.radius},
                    {"family", qs(b.family)},
                    {"size", b.font_size},
                    {"lineHeight", b.line_height},
                    {"weight", b.weight},
                    {"fill", qcolour(hovered && b.hover_fill ? *b.hover_fill : b.fill)},
                    {"text", qcolour(hovered ? b.hover_text : b.text)},
                    {"opacity", hovered ? b.hover_opacity : 1.0F},
                    {"borderWidth", b.border_width},
                    {"border", qcolour(b.border)},
                    {"strips", strips_map(b.strips)},
                    {"labelBottomPadding", b.label_bottom_padding},
                    {"pressedOpacity", b.pressed_opacity},
                    {"pressedSink", b.pressed_sink}};
    // An empty layer still gets its three keys, with `visible` false and opacity 0, so bindings on
    // the wash find a value in either case.
    const bool wash = b.wash_layer.kind != launcher_view::HoverLayer::Kind::Empty;
    map.insert("wash", QVariantMap{{"visible", wash},
                                   {"colour", qcolour(b.wash_layer.background)},
                                   {"opacity", wash ? b.wash_layer.opacity : 0.0F}});
    map.insert(focus_map(b.focus));
    return map;
}

QVariantMap ThemedViews::toggle(const QString& id, bool on) {
    // A change of state slides afresh even when that state's slide is still
    // remembered from before.
    auto [seen, fresh] = switch_states_.try_emplace(id, on);
    // The first sight of an id only records its state. Later, a switch going from on to off finds
    // true stored, stores false and forgets slide 0; going back on forgets slide 1. A repeated
    // read with the same state leaves the running slide alone.
    if (!fresh && seen->second != on) {
        seen->second = on;
        store_.forget(launcher_view::AnimationId{ss(id), on ? 1U : 0U});
    }
    // Read only after the forgetting above, or a remembered slide would be used for the new state.
    const launcher_view::ThemedSwitch s = launcher_view::themed_switch(ss(id), on, palette_, store_);
    schedule();
    QVariantMap map{{"id", qs(s.id)},
                    {"on", s.on},
                    {"glass", s.glass},
                    {"width", s.width},
                    {"height", s.height},
                    {"borderWidth", s.border_width},
                    {"border", qcolour(s.border)},
                    {"track", qcolour(s.track)},
                    {"thumb", qcolour(s.thumb)},
                    {"thumbStrip", qcolour(s.thumb_strip)},
                    {"thumbSize", s.thumb_size},
                    {"thumbTop", s.thumb_top},
                    {"stripHeight", s.strip_height},
                    {"thumbLeft", s.thumb_left}};
    map.insert(focus_map(s.focus));
    return map;
}

QVariantMap ThemedViews::strip(const QString& prefix, const QVariantList& options, const QString& selected) const {
    // The views below borrow from these.
    std::vector<std::string> texts;
    texts.reserve(2 * static_cast<std::size_t>(options.size()));
    for (const QVariant& o : options) {
        const QVariantMap m = o.toMap();
        texts.push_back(ss(m.value("value").toString()));
        texts.push_back(ss(m.value("label").toString()));
    }
    std::vector<launcher_view::OptionLabel> labels;
    // Values sit at even places and labels at odd ones: three options give six texts, paired from
    // 0, 2 and 4. The pairs are made only once `texts` has stopped growing, because a reallocation
    // would leave the borrowed views dangling.
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2) labels.push_back({texts[i], texts[i + 1]});
    const std::string chosen = ss(selected);
    return tray_map(launcher_view::themed_segmented_text(ss(prefix), labels, chosen, palette_));
}

// Shared end of the three setting builders. Keys for optional parts are left out when the part is
// absent, so QML must test for them before reading inside.
QVariantMap ThemedViews::rowMap(const launcher_view::SettingRow& r, const QString& title, bool has_control) const {
    QVariantMap map{{"glassSettingsRow", r.glass_settings_row},
                    {"card", card_map(r.card)},
                    {"minHeight", r.min_height},
                    {"gap", r.gap},
                    {"marginBottom", r.margin_bottom},
                    {"paddingX", r.padding_x},
                    {"paddingY", r.padding_y},
                    {"title", block_map(r.title)},
                    {"titleElement", r.title_element}};
    if (r.description) map.insert("description", block_map(*r.description));
    if (r.leading) map.insert("leading", QVariantMap{{"radius", r.leading->radius}, {"clip", r.leading->clip}});
    if (r.cards_row)
        map.insert("cardsRow", QVariantMap{{"gap", r.cards_row->gap},
                                           {"paddingX", r.cards_row->padding_x},
                                           {"paddingY", r.cards_row->padding_y},
                                           {"glassRowPadding", r.cards_row->glass_row_padding}});
    // `kit_` is a QPointer and reads null once the kit is gone; the row then has no `glassRow` key
    // although `glassSettingsRow` is true.
    if (r.glass_settings_row && kit_)
        map.insert("glassRow", kit_->settingRow(title, r.description.has_value(), has_control));
    return map;
}

QVariantMap ThemedViews::settingRow(const QString& title, const QString& description, bool has_control,
                                    bool settings_cards, bool description_element) const {
    // The settings page's sections build their rows with the card flag on.
    std::optional<page_handlers::SettingsCardsOn> cards;
    // Held in an optional of the whole function, so the flag object outlives the `if` and is still
    // there while the return line builds the row.
    if (settings_cards) cards.emplace();
    std::optional<std::string> detail;
    // An empty description with `description_element` set gives a present but empty text, which is
    // not the same as none: it keeps the description's place for the caller's element.
    if (!description.isEmpty() || description_element) detail = ss(description);
    return rowMap(launcher_view::themed_setting_row(ss(title), detail, palette_), title, has_control);
}

QVariantMap ThemedViews::settingCard(const QString& title, const QString& description, bool has_control,
                                     bool has_leading, bool settings_cards) const {
    // The settings page's sections build their rows with the card flag on.
    std::optional<page_handlers::SettingsCardsOn> cards;
    if (settings_cards) cards.emplace();
    std::optional<std::string> detail;
    // Here an empty description can only mean none, as there is no element to stand in for it.
    if (!description.isEmpty()) detail = ss(description);
    return rowMap(launcher_view::themed_setting_card(ss(title), detail, has_leading, palette_), title, has_control);
}

QVariantMap ThemedViews::settingRowElement(const QString& description, bool has_control, bool settings_cards) const {
    // The settings page's sections build their rows with the card flag on.
    std::optional<page_handlers::SettingsCardsOn> cards;
    if (settings_cards) cards.emplace();
    std::optional<std::string> detail;
    if (!description.isEmpty()) detail = ss(description);
    // There is no title text to pass on, so the kit's glass row, if one is added, gets an empty
    // title.
    return rowMap(launcher_view::themed_setting_row_element(detail, palette_), QString(), has_control);
}

QVariantMap ThemedViews::pageHeading(const QString& title, const QString& subtitle) const {
    const launcher_view::PageHeading h = launcher_view::page_heading_themed(ss(title), ss(subtitle), palette_);
    // The flat texts are dereferenced only past this branch; a glass heading must return before
    // them.
    if (h.glass) {
        // The glass heading alone, from the translated texts.
        return {{"glass", true}, {"glassHeading", kit_ ? kit_->pageHeading(qs(h.title), qs(h.subtitle)) : QVariantMap{}}};
    }
    return {{"glass", false},
            {"gap", h.gap},
            {"subtitleMaxWidth", h.subtitle_max_width},
            {"title", block_map(*h.flat_title)},
            {"subtitle", block_map(*h.flat_subtitle)}};
}

QVariantMap ThemedViews::card() const { return card_map(blocks::card(palette_)); }

QVariantMap ThemedViews::captionChip(const QString& text) const {
    const launcher_view::CaptionChip c = launcher_view::caption_chip(ss(text), palette_);
    return {{"card", card_map(c.card)},
            {"paddingX", c.padding_x},
            {"paddingY", c.padding_y},
            {"caption", block_map(c.caption)}};
}

QVariantMap ThemedViews::countPill(const QString& id, const QString& icon, const QString& label, qint64 count,
                                   bool selected) const {
    std::optional<std::string> icon_name;
    if (!icon.isEmpty()) icon_name = ss(icon);
    std::optional<std::uint64_t> shown;
    // The sign is tested before the cast, as -1 would turn into 18446744073709551615. A count of 0
    // is a real count and is passed on.
    if (count >= 0) shown = static_cast<std::uint64_t>(count);
    const glass_ui::CountPill p = glass_ui::count_pill(ss(id), icon_name, ss(label), shown, selected, palette_);
    QVariantMap map{{"id", qs(p.pill.id)},
                    {"selected", p.pill.selected},
                    {"height", p.pill.height},
                    {"padding", p.pill.padding},
                    {"gap", p.pill.gap},
                    {"radius", p.pill.radius},
                    {"label", text_map(p.label)}};
    // Absent colours add no key, so QML can tell "no fill" from a colour.
    if (p.pill.fill) map.insert("fill", qcolour(*p.pill.fill));
    if (p.pill.hover_text) map.insert("hoverText", qcolour(*p.pill.hover_text));
    map.insert(focus_map(p.pill.ring));
    if (p.icon) map.insert("icon", icon_map(*p.icon));
    if (p.count) map.insert("count", text_map(*p.count));
    return map;
}

QVariantMap ThemedViews::glassActionRow(const QString& id, const QString& icon, const QString& label) const {
    const launcher_view::GlassActionRow r = launcher_view::glass_action_row(palette_, ss(id), ss(icon), ss(label));
    QVariantMap map{{"id", qs(r.base.id)},
                    {"gap", r.base.gap},
                    {"paddingX", r.base.padding_x},
                    {"paddingY", r.base.padding_y},
                    {"radius", r.base.radius},
                    {"icon", icon_map(r.icon)},
                    {"label", block_map(r.label)}};
    if (r.base.background) map.insert("fill", qcolour(*r.base.background));
    if (r.base.hover_fill) map.insert("hoverFill", qcolour(*r.base.hover_fill));
    map.insert(focus_map(r.focus));
    return map;
}

// The tracker belongs to the process, not to this object. Raising `revision` makes the buttons
// read again, and it is that read in `button` that starts the ticker for the fading wash.
void ThemedViews::recordHover(const QString& key, bool hovered) {
    launcher_view::hover_tracker().record_hover(ss(key), hovered);
    ++revision_;
    emit changed();
}

void ThemedViews::holdClock() {
#if defined(TORVANE_TEST_HOOKS)
    // A second call while held keeps the first instant, so time already advanced is not lost.
    if (!held_) held_ = clock_();
#endif
}

void ThemedViews::advanceClock(int milliseconds) {
#if defined(TORVANE_TEST_HOOKS)
    // Without a hold there is no instant to move, so the call does nothing.
    if (!held_) return;
    *held_ += std::chrono::milliseconds(milliseconds);
    // One tick whatever the step: advancing by 160 ms is one store frame, not ten of 16 ms.
    tick();
#else
    (void)milliseconds;
#endif
}

void register_themed_types() {
    qmlRegisterSingletonType<ThemedViews>("Torvane.Window", 1, 0, "Themed", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
        // Asking the engine for `Widgets` makes it exist before this object, which connects to it
        // when built. That type must be registered by the time `Themed` is first used.
        auto* kit = engine->singletonInstance<KitViews*>(qmlTypeId("Torvane.Window", 1, 0, "Widgets"));
        // Made without a parent because the engine takes ownership of what a singleton factory
        // returns.
        return new ThemedViews(kit, launcher_view::steady_clock());
    });
}

}  // namespace window

namespace {
void register_window_themed() { window::register_themed_types(); }
}  // namespace
// Runs while the application object is being constructed, so the type is known before any QML
// loaded after that imports it.
Q_COREAPP_STARTUP_FUNCTION(register_window_themed)
