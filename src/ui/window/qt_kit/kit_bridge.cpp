/*
 * Gives QML the launcher's look and state as plain maps and lists. The builder methods pass the
 * current palette, and launcher state where needed, to the view functions and copy the resulting
 * structs into QVariantMaps; lists with actions also store each item's callback in clicks_, which
 * click() later runs by id. A new palette is announced by paletteChanged, a redrawn or replaced
 * launcher by stateChanged, so bindings know when to build again. Copy and open actions go through
 * Desk, which ties the clipboard, the opener and the toast pump to the launcher's toast slot. The
 * QML types are registered as the application starts.
 */
#include "qt_kit/kit_bridge.hpp"

#include <algorithm>

#include <QCoreApplication>
#include <QQmlEngine>

#include "animation_steps/animation_steps.hpp"
#include "base/unicode.hpp"
#include "blocks/blocks.hpp"
#include "collection/collection.hpp"
#include "frame/frame.hpp"
#include "glass_server_dialog/glass_server_dialog.hpp"
#include "glass_ui/links.hpp"
#include "home/home.hpp"
#include "qt_colour.hpp"
#include "rich_text_item.hpp"
#include "qt_kit/culled_model.hpp"
#include "qt_kit/field_ids.hpp"
#include "qt_kit/file_picture_item.hpp"
#include "qt_kit/markdown_ranges.hpp"
#include "qt_kit/plate_item.hpp"
#include "qt_kit/qt_desktop.hpp"
#include "qt_kit/recorder_item.hpp"
#include "qt_kit/toast_pump.hpp"
#include "qt_kit/text_field_item.hpp"
#include "qt_kit/scrollbar_item.hpp"

namespace qt_kit {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A missing colour becomes an invalid QVariant, which QML reads as undefined, so a binding can
// tell "no colour" from a transparent one.
QVariant colour_or_null(const std::optional<colour::Hsla>& c) { return c ? QVariant(qt_colour(*c)) : QVariant(); }

QVariantMap text_map(const glass_ui::TextBlock& t) {
    QVariantMap m;
    m["text"] = q(t.text);
    m["size"] = t.size;
    m["lineHeight"] = t.line_height;
    // The keys are present even when the block sets no family or weight: an empty string and 0
    // then stand for "not set".
    m["family"] = t.family ? q(*t.family) : QString();
    m["weight"] = t.weight ? static_cast<int>(*t.weight) : 0;
    m["colour"] = colour_or_null(t.colour);
    return m;
}

QVariantMap ring_map(const glass_ui::FocusRing& r) {
    return {{"outer", qt_colour(r.outer)}, {"inner", qt_colour(r.inner)}};
}

QVariantMap strip_map(const blocks::Strip& s) {
    return {{"top", s.top}, {"height", s.height}, {"fill", qt_colour(s.fill)}};
}

QVariantMap card_map(const blocks::Card& c) {
    QVariantList strips;
    for (const auto& s : c.strips) strips.push_back(strip_map(s));
    return {{"glass", c.glass},
            {"radius", c.radius},
            {"fill", qt_colour(c.fill)},
            {"border", qt_colour(c.border)},
            {"borderWidth", c.border_width},
            {"strips", strips}};
}

QVariantMap plate_map(const plate::Plate& p) {
    // The plate item rebuilds the rectangles; QML passes these colours on.
    QVariantMap m;
    // The first rectangle carries the fill and the last one the edge. A plate with three
    // rectangles or fewer gets no edge key, and one with none gives an empty map.
    if (!p.rects.empty()) m["fill"] = qt_colour(p.rects.front().colour);
    if (p.rects.size() > 3) m["edge"] = qt_colour(p.rects.back().colour);
    return m;
}

QVariantMap text_view_map(const markdown::TextView& v, const appearance::Palette& palette) {
    QVariantList ranges;
    for (const auto& r : format_ranges(v, palette)) {
        QVariantMap m{{"start", r.start}, {"length", r.length}};
        // Only properties the format really sets get a key. Reading an unset brush or weight would
        // give a default value, which QML could not tell from a chosen one.
        if (r.format.hasProperty(QTextFormat::ForegroundBrush)) m["colour"] = r.format.foreground().color();
        if (r.format.hasProperty(QTextFormat::BackgroundBrush)) m["background"] = r.format.background().color();
        if (r.format.hasProperty(QTextFormat::FontWeight)) m["weight"] = r.format.fontWeight();
        if (r.format.fontItalic()) m["italic"] = true;
        ranges.push_back(m);
    }
    return {{"text", q(v.content.text)}, {"ranges", ranges}};
}

}  // namespace

// The desktop behind the toasts; the slot is the Launcher's.
struct Kit::Desk {
    // The pump is tied to one launcher's slot, so set_slot must be called whenever the kit changes
    // launchers.
    explicit Desk(glass_toast::ToastSlot& slot) : pump(slot) {}
    ToastPump pump;
    QtClipboard clipboard;
    QtOpener opener;
    std::optional<std::filesystem::path> clipboard_file = glass_toast::clipboard_file_from_environment();
    // The launcher's start variables', once the kit follows a launcher.
    std::optional<std::string> home;
    glass_toast::Desktop desktop(glass_toast::ToastSlot& slot) {
        // Put together anew for each action, from the slot the caller passes, so an action after
        // use_launcher reaches the new launcher's toasts and home.
        return {slot, clipboard, opener, clipboard_file, home};
    }
};

namespace {

// Called while the Kit is still being constructed, so it may only take the kit's address here; the
// kit's other members are not ready to be read.
std::shared_ptr<launcher_view::Launcher> own_launcher(Kit& kit) {
    auto launcher = std::make_shared<launcher_view::Launcher>(launcher_view::steady_clock());
    // As if the create-a-server dialog were open, so its difficulty choice answers.
    launcher->pages.create_server = launcher_view::CreateServerChoices{};
    // The launcher is shared and can outlive the kit. The QPointer turns null when the kit is
    // destroyed, and a later redraw then does nothing.
    launcher->on_redraw = [at = QPointer<Kit>(&kit)] {
        if (at) at->launcher_redrawn();
    };
    return launcher;
}

}  // namespace

Kit::Kit(QObject* parent) : QObject(parent), colours_(new KitColours(this)), launcher_(own_launcher(*this)) {
    // desk_ comes after launcher_ because its pump needs the launcher's toast slot from the start.
    desk_ = std::make_unique<Desk>(*launcher_->toasts);
    settings::Settings defaults;
    // Gives the bindings real colours before anyone sets a palette: the default settings under a
    // dark window.
    set_palette(appearance::compute_palette(defaults, appearance::WindowAppearance::Dark, std::nullopt));
}

Kit::~Kit() = default;

void Kit::launcher_redrawn() {
    // A toast the redrawn change showed reaches QML in this redraw, not after
    // the frame it asked for (the toast pump's own wake comes after that frame).
    desk_->pump.tick();
    emit stateChanged();
}

// Replaces the launcher the kit reads from. The home and the pump's slot are moved over before
// stateChanged, because bindings that run inside the signal must already find the new launcher
// everywhere. Callbacks stored in clicks_ by earlier list calls still aim at the former launcher
// until those lists are built again.
void Kit::use_launcher(std::shared_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    desk_->home = launcher_->start.home;
    desk_->pump.set_slot(*launcher_->toasts);
    emit stateChanged();
}

// The same palette again changes nothing: every binding that builds with it would run again for nothing.
void Kit::set_palette(const appearance::Palette& palette) {
    // The revision test lets the very first palette through even if it equals the member's initial
    // value, so the colours are filled in and announced once in any case.
    if (revision_ > 0 && palette == palette_) return;
    palette_ = palette;
    colours_->show(KitColours::of(palette_));
    ++revision_;
    emit paletteChanged();
}

int Kit::mods_kind() const { return launcher_->shell.mods.content_kind; }
int Kit::server_tab() const { return launcher_->pages.server_tab; }
QString Kit::difficulty() const {
    const auto& open = launcher_->pages.create_server;
    // With no create-a-server choices open, the answer is the difficulty a fresh set of choices
    // starts with, so QML gets a value either way.
    return q(open ? open->difficulty : launcher_view::CreateServerChoices{}.difficulty);
}
QVariantList Kit::consent() const {
    QVariantList out;
    // Keeps the order of consent_choices, so QML finds a choice by its index.
    for (bool on : launcher_->consent_choices) out.push_back(on);
    return out;
}

bool Kit::useLook(const QString& look) {
    settings::Settings s;
    // "dark" counts at either end of the name, so "nord-dark" and "dark-glass" are both dark,
    // while "light-glass" and "nord-light" are light.
    const bool dark = look.endsWith(QLatin1String("dark")) || look.startsWith(QLatin1String("dark"));
    s.appearance = dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light;
    if (look.startsWith(QLatin1String("nord"))) {
        s.theme = "nord";
    } else if (!look.endsWith(QLatin1String("glass"))) {
        // An unknown look is refused before any palette is computed, so the one in use stays as it
        // was.
        return false;
    }
    const appearance::Palette palette = appearance::compute_palette(s, appearance::WindowAppearance::Dark, std::nullopt);
    // The gallery has no frame step: the look's thread state follows here.
    glass_ui::set_frame_look(palette);
    set_palette(palette);
    return true;
}

const std::array<QString, KitColours::count>& KitColours::names() {
    // Paired by position with the fields array in of(): "scrollbar_track" is at index 14 here and
    // so is bar.track there. A new colour needs count raised and an entry at the same place in
    // both lists. A name left out would be an empty string, and a field left out a null pointer
    // that of() dereferences.
    static const std::array<QString, count> names = {
        "background", "text",    "text_muted", "text_secondary", "accent_text", "danger",
        "success",    "warning", "divider",    "border",         "card",        "surface",
        "field",      "hover",   "scrollbar_track", "scrollbar_thumb", "accent_fill", "on_accent",
        "control",    "card_surface"};
    return names;
}

KitColours::Colours KitColours::of(const appearance::Palette& p) {
    const frame::ScrollbarColours bar = frame::scrollbar_colours(p);
    // Not a palette field of its own but worked out from the card's tint and mix, as the scrollbar
    // colours are from the whole palette.
    const colour::Hsla card_surface = colour::hsla_from_rgb(p.colours.card_tint, p.colours.card_mix);
    // Some of these pointers lead to the locals above, so the colours are copied into out before
    // the function returns.
    const colour::Hsla* fields[count] = {&p.background, &p.text,    &p.text_muted, &p.text_secondary, &p.accent_text,
                                         &p.danger,     &p.success, &p.warning,    &p.divider,        &p.border,
                                         &p.card,       &p.surface, &p.field,      &p.hover,          &bar.track,
                                         &bar.thumb,    &p.accent_fill, &p.on_accent,  &p.control,
                                         &card_surface};
    Colours out;
    for (std::size_t i = 0; i < count; ++i) out[i] = qt_colour(*fields[i]);
    return out;
}

void KitColours::show(const Colours& colours) {
    // Equal colours send no signal, so a palette that differs only in things outside this list
    // does not wake the bindings on colours.
    if (colours == colours_) return;
    colours_ = colours;
    emit changed();
}

QColor Kit::colour(const QString& field) const {
    const auto& names = KitColours::names();
    const auto found = std::find(names.begin(), names.end(), field);
    // The position of the name is also the position of the colour. An unknown name gives an
    // invalid QColor rather than an error.
    return found == names.end() ? QColor() : colours_->colours()[static_cast<std::size_t>(found - names.begin())];
}

QVariantMap Kit::card() const { return card_map(blocks::card(palette_)); }

QVariantMap Kit::badge(const QString& name, qreal size, bool hasPicture) const {
    const blocks::Badge b = blocks::initial_badge(hasPicture, name.toStdString(), static_cast<float>(size), palette_);
    return {{"size", b.size},
            {"border", qt_colour(b.border)},
            {"borderWidth", b.border_width},
            {"fill", qt_colour(b.fill)},
            {"pictureSide", b.picture_side ? QVariant(*b.picture_side) : QVariant()},
            {"initial", b.initial ? QVariant(text_map(*b.initial)) : QVariant()}};
}

QVariantMap Kit::tag(const QString& label, const QColor& colour) const {
    float h = 0, s = 0, l = 0, a = 0;
    // Greys come back with a hue of -1, which is turned into 0 before the tag mixes its own
    // colours.
    colour.getHslF(&h, &s, &l, &a);
    const blocks::Tag t = blocks::tag(label.toStdString(), {h < 0 ? 0 : h, s, l, a}, palette_);
    return {{"height", t.height},     {"padding", t.padding},       {"gap", t.gap},
            {"border", qt_colour(t.border)}, {"borderWidth", t.border_width}, {"fill", qt_colour(t.fill)},
            {"dot", t.dot},           {"dotColour", qt_colour(t.dot_colour)}, {"label", text_map(t.label)}};
}

QVariantMap Kit::sectionTitle(const QString& title, const QString& icon) const {
    const std::string t = title.toStdString();
    const blocks::SectionTitle s = blocks::section_title(t, icon.toStdString(), palette_);
    return {{"caption", s.caption},
            {"paddingTop", s.padding.top},
            {"paddingSide", s.padding.left},
            {"icon", s.icon ? q(*s.icon) : QString()},
            {"iconColour", qt_colour(s.icon_colour)},
            {"gap", s.gap},
            {"title", text_map(s.title)}};
}

// Builds the tabs and, as a side effect, stores what each one does when clicked, which is why the
// method is not const. click() knows an id only once its list has been built; building it again
// replaces the callback under the same id.
QVariantList Kit::kindTabs(const QString& prefix) {
    QVariantList out;
    blocks::KindStrip strip =
        blocks::kind_tabs(prefix.toStdString(), blocks::mods_kind_tabs(), launcher_->shell.mods.content_kind, palette_,
                          std::weak_ptr<blocks::ModsKindTarget>(launcher_));
    for (auto& t : strip.tabs) {
        out.push_back(QVariantMap{{"id", q(t.id)},
                                  {"selected", t.selected},
                                  {"height", t.height},
                                  {"padding", t.padding},
                                  {"gap", t.gap},
                                  {"border", qt_colour(t.border)},
                                  {"fill", qt_colour(t.fill)},
                                  {"hoverFill", colour_or_null(t.hover_fill)},
                                  {"bottomMargin", t.bottom_margin},
                                  {"strip", strip_map(t.top_strip)},
                                  {"icon", q(t.icon)},
                                  {"iconColour", qt_colour(t.icon_colour)},
                                  {"label", text_map(t.label)},
                                  {"ring", ring_map(t.ring)}});
        // Moved out last, once the map has copied the tab's other fields.
        clicks_[q(t.id)] = std::move(t.click);
    }
    return out;
}

// Stores no callback, unlike the tab lists: an id given here is not known to click() unless
// another list has stored it.
QVariantMap Kit::iconButton(const QString& id, const QString& icon, qreal size, bool active) const {
    const blocks::IconButton b =
        blocks::square_icon_button(id.toStdString(), icon.toStdString(), static_cast<float>(size), active, palette_);
    return {{"id", q(b.id)},
            {"size", b.size},
            {"plate", b.plate ? QVariant(plate_map(*b.plate)) : QVariant()},
            {"hoverPlate", colour_or_null(b.hover_plate)},
            {"icon", q(b.icon)},
            {"iconSize", b.icon_size},
            {"iconColour", qt_colour(b.icon_colour)},
            {"ring", ring_map(b.ring)}};
}

QVariantList Kit::stars(qreal rating) const {
    QVariantList out;
    for (const auto& s : blocks::rating_stars(0, 5, blocks::filled_stars(rating), palette_))
        out.push_back(QVariantMap{{"icon", q(s.icon)}, {"size", s.size}, {"colour", qt_colour(s.colour)}});
    return out;
}

QVariantMap Kit::progress(bool known, qreal from, qreal to) const {
    const blocks::ProgressBar b =
        blocks::progress_bar({known, static_cast<float>(from), static_cast<float>(to)}, palette_);
    return {{"height", b.height}, {"radius", b.radius}, {"track", qt_colour(b.track)}, {"fill", qt_colour(b.fill)},
            {"known", b.known},   {"from", b.from},     {"to", b.to},                  {"animation", q(b.animation)}};
}

qreal Kit::progressWidthAt(qreal from, qreal to, qreal elapsedMs) const {
    // Only the two ends are filled in, since the width over time is asked of a bar that is never
    // drawn; known keeps its default.
    blocks::ProgressBar b;
    b.from = static_cast<float>(from);
    b.to = static_cast<float>(to);
    // Milliseconds become whole nanoseconds: 16.5 ms is 16,500,000 ns, and a fraction of a
    // nanosecond is cut off.
    return b.width_at(std::chrono::nanoseconds(static_cast<std::int64_t>(elapsedMs * 1e6)));
}

qreal Kit::shuttleLeftAt(qreal elapsedMs) const {
    return blocks::ProgressBar::shuttle_left_at(std::chrono::nanoseconds(static_cast<std::int64_t>(elapsedMs * 1e6)));
}

QVariantMap Kit::pageEnter(qreal progress) const {
    const auto step = animation_steps::page_enter_step(static_cast<float>(progress));
    return {{"opacity", static_cast<double>(step.opacity)}, {"top", static_cast<double>(step.top)}};
}

QVariantList Kit::preparationSteps(int phase) const {
    QVariantList out;
    // Clamped before narrowing, because a plain cast would wrap: 256 would turn into 0 and -1 into
    // 255, whereas here they become 255 and 0.
    const auto steps = home::preparation_steps(static_cast<std::uint8_t>(std::clamp(phase, 0, 255)), palette_.colours);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        // The steps carry no name, so it is taken from preparation_labels by position; that table
        // must have an entry for each step, in the same order.
        out.push_back(QVariantMap{{"name", q(home::preparation_labels[i])},
                                  {"state", static_cast<int>(s.state)},
                                  {"icon", s.check_icon ? q(*s.check_icon) : QString()},
                                  {"dot", s.dot},
                                  {"marker", qt_colour(s.marker)},
                                  {"gap", s.gap},
                                  {"label", text_map(s.label)}});
    }
    return out;
}

QVariantMap Kit::infoBox(const QString& message) const {
    const blocks::InfoBox b = blocks::info_box(message.toStdString(), palette_);
    return {{"card", card_map(b.card)},   {"gap", b.gap},   {"padding", b.padding}, {"leftBorder", b.left_border},
            {"strip", qt_colour(b.strip)}, {"icon", q(b.icon)}, {"iconColour", qt_colour(b.icon_colour)},
            {"message", text_map(b.message)}};
}

QVariantMap Kit::rowSurface(const QString& id, bool selected, qreal rightPadding) const {
    const auto r = glass_ui::row_surface(id.toStdString(), selected, static_cast<float>(rightPadding), palette_);
    return {{"id", q(r.id)},
            {"selected", r.selected},
            {"paddingRight", r.padding.right},
            {"padding", r.padding.left},
            {"gap", r.gap},
            {"radius", r.radius},
            {"fill", colour_or_null(r.fill)},
            {"hoverAlpha", r.hover ? QVariant(r.hover->hover_alpha) : QVariant()},
            {"ring", ring_map(r.ring)}};
}

QVariantMap Kit::navPill(const QString& id, const QString& label, bool selected) const {
    const auto p = glass_ui::nav_pill(id.toStdString(), label.toStdString(), selected, palette_);
    return {{"id", q(p.id)},          {"selected", p.selected}, {"height", p.height},
            {"padding", p.padding},   {"gap", p.gap},           {"radius", p.radius},
            {"fill", colour_or_null(p.fill)}, {"label", text_map(p.label)}, {"hasLabel", p.has_label},
            {"hoverText", colour_or_null(p.hover_text)}, {"ring", ring_map(p.ring)}};
}

QVariantMap Kit::textLink(const QString& id, const QString& label) const {
    const auto l = glass_ui::text_link(id.toStdString(), label.toStdString());
    return {{"id", q(l.id)}, {"label", text_map(l.label)}, {"underline", l.underline}};
}

void Kit::set_link_hover(const QVariantMap& style) {
    // The style is compared first so that setting the same one again does not rerun the bindings
    // that read it.
    if (style == link_hover_) return;
    link_hover_ = style;
    emit linkHoverChanged();
}

QVariantList Kit::consentRows() {
    QVariantList out;
    for (const auto& kind : collection::telemetry_kinds()) {
        // The row shows the choice as it stands now, so the list must be built again after a
        // switch is clicked for "on" to follow.
        auto row = collection::consent_ask_row(kind, launcher_->consent_choices, palette_,
                                               std::weak_ptr<collection::ConsentTarget>(launcher_));
        out.push_back(QVariantMap{{"gap", row.gap},
                                  {"padding", row.padding},
                                  {"border", qt_colour(row.bottom_border)},
                                  {"title", text_map(row.title)},
                                  {"description", text_map(row.description)},
                                  {"switchId", q(row.switch_id)},
                                  {"on", row.on}});
        // Stored under the switch's id, so click() must be given that id and not one for the row.
        clicks_[q(row.switch_id)] = std::move(row.click);
    }
    return out;
}

QVariantList Kit::serverTabs() {
    QVariantList out;
    for (const auto& entry : glass_server_dialog::server_tabs) {
        auto pill = glass_server_dialog::server_tab_pill(entry, launcher_->pages.server_tab, palette_,
                                                         std::weak_ptr<launcher_view::ServersView>(launcher_));
        const QString id = q(pill.pill.id);
        // Goes through navPill again with the tab's id, label and selection, so server tabs have
        // the same map keys as other pills. Only the callback is taken from the tab's own struct.
        out.push_back(navPill(id, q(pill.pill.label.text), pill.pill.selected));
        clicks_[id] = std::move(pill.click);
    }
    return out;
}

QVariantList Kit::difficulties() {
    QVariantList out;
    // Read through difficulty(), so with no dialog choices open the default option is the one
    // marked as selected.
    const std::string chosen = difficulty().toStdString();
    for (const auto& d : glass_server_dialog::difficulties) {
        auto o = glass_server_dialog::difficulty_option(d, chosen, palette_,
                                                        std::weak_ptr<launcher_view::ServersView>(launcher_));
        out.push_back(QVariantMap{{"id", q(o.id)},
                                  {"selected", o.selected},
                                  {"height", o.height},
                                  {"padding", o.padding},
                                  {"radius", o.radius},
                                  {"fill", colour_or_null(o.fill)},
                                  {"label", text_map(o.label)},
                                  {"hoverText", colour_or_null(o.hover_text)},
                                  {"ring", ring_map(o.ring)}});
        // The same store as the tabs and switches use, so ids must differ across all these lists
        // or a later one takes over the click.
        clicks_[q(o.id)] = std::move(o.click);
    }
    return out;
}

QString Kit::upper(const QString& text) const {
    return QString::fromStdString(base::unicode::to_upper_initial(text.toStdString()));
}

QVariantMap Kit::markdown(const QString& text) const {
    // The view names most colours by role, and role_colour turns them into real ones from palette_
    // during this call. The map therefore does not follow a later palette; the text has to be
    // rendered again.
    const markdown::MarkdownView view = markdown::render_markdown(text.toStdString(), palette_.glass);
    QVariantList blocks;
    for (const auto& b : view.blocks) {
        QVariantMap m{{"kind", static_cast<int>(b.kind)},
                      {"text", text_view_map(b.text, palette_)},
                      {"paddingTop", b.padding_top},
                      {"textSize", b.text_size ? QVariant(*b.text_size) : QVariant()},
                      {"weight", b.weight ? QVariant(*b.weight) : QVariant()},
                      {"colour", b.colour ? QVariant(role_colour(*b.colour, palette_)) : QVariant()},
                      {"paddingLeft", b.padding_left},
                      {"markerGap", b.marker_gap},
                      {"markerDot", b.marker.dot},
                      {"markerLabel", q(b.marker.label)},
                      {"markerWidth", b.marker.width},
                      {"markerHeight", b.marker.height},
                      {"markerTop", b.marker.margin_top},
                      {"markerColour", role_colour(b.marker.colour, palette_)},
                      {"padding", b.padding},
                      {"radius", b.radius},
                      {"background", b.background ? QVariant(role_colour(*b.background, palette_)) : QVariant()},
                      {"fontFamily", q(b.font_family)},
                      {"lineHeight", b.line_height},
                      {"height", b.height},
                      {"marginTop", b.margin_top},
                      {"marginBottom", b.margin_bottom}};
        // A block without rows still gets an empty list, so QML can loop over it without a test.
        QVariantList rows;
        for (const auto& r : b.rows) {
            QVariantList cells;
            for (const auto& c : r.cells)
                cells.push_back(QVariantMap{{"fixedWidth", c.fixed_width ? QVariant(*c.fixed_width) : QVariant()},
                                            {"header", c.header},
                                            {"textSize", c.text_size ? QVariant(*c.text_size) : QVariant()},
                                            {"weight", c.weight ? QVariant(*c.weight) : QVariant()},
                                            {"colour", c.colour ? QVariant(role_colour(*c.colour, palette_)) : QVariant()},
                                            {"text", text_view_map(c.text, palette_)}});
            rows.push_back(QVariantMap{{"gap", r.gap}, {"padding", r.padding_top}, {"cells", cells},
                                       {"border", role_colour(r.border, palette_)}});
        }
        m["rows"] = rows;
        blocks.push_back(m);
    }
    return {{"gap", view.gap},
            {"textSize", view.text_size},
            {"lineHeight", view.line_height},
            {"colour", role_colour(view.colour, palette_)},
            {"blocks", blocks}};
}

void Kit::click(const QString& id) {
    auto found = clicks_.find(id);
    // An id that was never stored, or one stored with an empty callback, is ignored.
    if (found != clicks_.end() && found->second) found->second();
}

// The toast of the window's own action shows with the next frame, not the pump's next tick.
void Kit::copyText(const QString& text) {
    auto desktop = desk_->desktop(*launcher_->toasts);
    glass_toast::copy_to_clipboard_with_toast(desktop, text.toStdString());
    // Ticked after the action, since the action is what puts the toast in the slot.
    desk_->pump.tick();
}

void Kit::openPath(const QString& path) {
    auto desktop = desk_->desktop(*launcher_->toasts);
    glass_toast::open_path_with_toast(desktop, path.toStdString());
    desk_->pump.tick();
}

QObject* Kit::toast() const { return &desk_->pump; }
glass_toast::ToastSlot& Kit::toasts() { return *launcher_->toasts; }

void register_kit_types() {
    // The factory runs when an engine first needs the singleton, and the engine then owns the Kit
    // and deletes it. A second engine would get its own Kit, with its own launcher until
    // use_launcher is called.
    qmlRegisterSingletonType<Kit>("Torvane.Kit", 1, 0, "Kit", [](QQmlEngine*, QJSEngine*) -> QObject* {
        return new Kit;
    });
    qmlRegisterType<PlateItem>("Torvane.Kit", 1, 0, "Plate");
    qmlRegisterType<ScrollBarItem>("Torvane.Kit", 1, 0, "ScrollBar");
    qmlRegisterType<CulledList>("Torvane.Kit", 1, 0, "CulledList");
    qmlRegisterType<RichTextItem>("Torvane.Kit", 1, 0, "RichText");
    qmlRegisterType<RecorderCells>("Torvane.Kit", 1, 0, "RecorderCells");
    qmlRegisterType<RowBoundsRecorder>("Torvane.Kit", 1, 0, "RowBoundsRecorder");
    qmlRegisterType<TabSizeRecorder>("Torvane.Kit", 1, 0, "TabSizeRecorder");
    qmlRegisterType<TextFieldItem>("Torvane.Kit", 1, 0, "TextFieldItem");
    qmlRegisterType<LineLayoutRecorder>("Torvane.Kit", 1, 0, "LineLayoutRecorder");
    // These two register their types themselves, so they take no module name or version here.
    register_file_picture_type();
    register_field_ids();
}

}  // namespace qt_kit

// The window module links this library whole, so the types register with any
// application that loads it, without the entry knowing them.
namespace {
// The macro below builds new identifiers from the function's name, so it needs a plain name
// without "::"; this wrapper provides one.
void start_qt_kit() { qt_kit::register_kit_types(); }
}  // namespace
// Runs the registration while the QCoreApplication is being constructed, so the types exist before
// the application can load any QML that imports them.
Q_COREAPP_STARTUP_FUNCTION(start_qt_kit)
