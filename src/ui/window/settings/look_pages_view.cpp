/*
 * Builds plain maps and lists from the launcher's settings and palette for QML to draw the
 * language, theme, slider, accent and background picture controls, and passes the user's input
 * back to the functions that change those settings. The launcher is held weakly, so each map
 * builder locks it per call and returns an empty result once it is gone. Handlers that change
 * something go through touched(), which notifies QML and asks the launcher to redraw. attach()
 * must run first, since it supplies the launcher, the window and the mouse events. Picking a
 * picture is asynchronous: a promise carries the dialog's answer and a timer polls for the import.
 */
#include "window/settings/look_pages_view.hpp"

#include <QColor>
#include <QMouseEvent>
#include <QQuickWindow>
#include <algorithm>
#include <chrono>

#include "appearance/appearance.hpp"
#include "frame/frame.hpp"
#include "glass_ui/glass_ui.hpp"
#include "i18n/i18n.hpp"
#include "language_page/language_page.hpp"
#include "platform/environment.hpp"
#include "qt_kit/named_item.hpp"
#include "qt_kit/qt_colour.hpp"
#include "settings/accent.hpp"
#include "themes/themes.hpp"
#include "window/shared/kit_views.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {
namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor qcolour(colour::Hsla c) { return qt_kit::qt_colour(c); }

// Packs opaque alpha above the 24-bit colour: 0x6b4bff becomes 0xff6b4bff.
QColor qrgb(colour::Colour rgb) { return QColor::fromRgb(static_cast<QRgb>(0xff000000u | rgb)); }

QVariantMap text_map(const glass_ui::TextBlock& t) {
    QVariantMap m{{"text", qs(t.text)}, {"size", t.size}, {"lineHeight", t.line_height}};
    // Unset optionals leave their key out altogether, so QML reads undefined and can tell "not
    // given" from a real value. The other map builders treat their optional parts the same way.
    if (t.family) m.insert("family", qs(*t.family));
    if (t.weight) m.insert("weight", *t.weight);
    if (t.colour) m.insert("colour", qcolour(*t.colour));
    return m;
}

QVariantList strips_list(const std::vector<blocks::Strip>& strips) {
    QVariantList out;
    for (const blocks::Strip& s : strips)
        out.append(QVariantMap{{"top", s.top}, {"height", s.height}, {"colour", qcolour(s.fill)}});
    return out;
}

QVariantMap row_map(const launcher_view::SettingRow& row) {
    QVariantMap m{{"title", text_map(row.title)},
                  {"minHeight", row.min_height},
                  {"gap", row.gap},
                  {"paddingX", row.padding_x},
                  {"paddingY", row.padding_y},
                  {"marginBottom", row.margin_bottom},
                  {"glass", row.card.glass},
                  {"radius", row.card.radius},
                  {"fill", qcolour(row.card.fill)},
                  {"border", qcolour(row.card.border)},
                  {"borderWidth", row.card.border_width},
                  {"strips", strips_list(row.card.strips)}};
    if (row.description) m.insert("description", text_map(*row.description));
    return m;
}

QVariantMap button_map(const launcher_view::ThemedButton& b) {
    QVariantMap m{{"id", qs(b.id)},
                  {"label", qs(b.label)},
                  {"height", b.height},
                  {"paddingX", b.padding_x},
                  {"radius", b.radius},
                  {"family", qs(b.family)},
                  {"fontSize", b.font_size},
                  {"weight", b.weight},
                  {"fill", qcolour(b.fill)},
                  {"text", qcolour(b.text)},
                  {"hoverText", qcolour(b.hover_text)},
                  {"borderWidth", b.border_width},
                  {"border", qcolour(b.border)},
                  {"strips", strips_list(b.strips)},
                  {"pressedOpacity", b.pressed_opacity}};
    if (b.wash) m.insert("wash", qcolour(*b.wash));
    if (b.hover_fill) m.insert("hoverFill", qcolour(*b.hover_fill));
    return m;
}

// The theme options in the picker's order: the default, then the built-in themes.
std::vector<std::optional<std::string>> theme_options() {
    // Entry 0 is the empty option that stands for the default, so built-in theme n sits at
    // position n + 1. chooseTheme() indexes this list with the position QML sends, so the order
    // here must match the order in which the picker shows its options.
    std::vector<std::optional<std::string>> out{std::nullopt};
    for (const themes::LauncherTheme& t : themes::all_themes()) out.emplace_back(std::string(t.id));
    return out;
}

}  // namespace

// The system's open-file dialog through QML's FileDialog: the view asks QML to
// open it and the answer keeps the promise.
class LookPagesView::QmlFileDialog final : public themes_page::FileDialog {
public:
    explicit QmlFileDialog(LookPagesView& view) : view_(view) {}

    std::future<std::optional<std::vector<std::filesystem::path>>> open_one_file(std::string prompt) override {
        // A fresh promise for each request. Replacing one that is still unanswered would break it
        // and make its future throw, which is why chooseBackground() refuses to start while an
        // import is under way.
        pending_ = std::promise<std::optional<std::vector<std::filesystem::path>>>();
        // The future has to be taken before any answer, because answer_with() destroys the
        // promise. The shared state lives on in the future, so a value set before the return still
        // reaches the caller.
        auto answer = pending_->get_future();
        // A test can supply the answer, and then QML is never asked. An empty list plays the part
        // of a cancelled dialog; otherwise the first URL is the chosen file.
        if (const auto test = test_env::file_dialog_answer()) {
            if (test->isEmpty()) answer_with(std::nullopt);
            else answer_with(std::vector<std::filesystem::path>{test->front().toLocalFile().toStdString()});
            return answer;
        }
        emit view_.fileDialogRequested(qs(prompt));
        return answer;
    }

    // Fulfils the waiting promise; nullopt means that no file was chosen.
    void answer_with(std::optional<std::vector<std::filesystem::path>> files) {
        // An answer with no request waiting is dropped. Together with the reset below, this keeps
        // a second answer from setting the same promise twice, which would throw.
        if (!pending_) return;
        pending_->set_value(std::move(files));
        pending_.reset();
    }

private:
    LookPagesView& view_;
    // Holds a value only between a request and its answer.
    std::optional<std::promise<std::optional<std::vector<std::filesystem::path>>>> pending_;
};

LookPagesView::LookPagesView(QObject* parent) : QObject(parent), dialog_(std::make_unique<QmlFileDialog>(*this)) {
    // Only sets the pace, in milliseconds. The timer is started by chooseBackground() and stopped
    // by poll_import(), so nothing polls while no import is running.
    import_poll_.setInterval(20);
    connect(&import_poll_, &QTimer::timeout, this, [this] { poll_import(); });
}

// Defined here rather than in the header because destroying dialog_ needs the complete
// QmlFileDialog type, which exists only in this file.
LookPagesView::~LookPagesView() = default;

// Ties the view to its launcher and window. Each call adds another connection to the window, so a
// repeated call would measure the tracks more than once per frame.
void LookPagesView::attach(std::weak_ptr<launcher_view::Launcher> launcher, std::filesystem::path launcher_root,
                           QQuickWindow& window) {
    launcher_ = std::move(launcher);
    launcher_root_ = std::move(launcher_root);
    window_ = &window;
    window.installEventFilter(this);
    // After the frame's polish every item sits where this frame shows it.
    connect(&window, &QQuickWindow::beforeSynchronizing, this, [this] { record_tracks(); }, Qt::DirectConnection);
    // The language is set before touched() so that the texts QML reads in response are already
    // translated into it.
    if (auto l = launcher_.lock()) i18n::set_language(static_cast<i18n::Language>(l->settings.interface_language()));
    touched();
}

// The revision goes up before the signal, so whoever handles changed() already sees the new
// number.
void LookPagesView::refresh() {
    ++revision_;
    emit changed();
}

// Use this after changing launcher state; refresh() alone tells QML but does not ask the launcher
// to redraw. With the launcher gone, QML is still notified.
void LookPagesView::touched() {
    refresh();
    if (auto l = launcher_.lock()) l->redraw();
}

// Gathers what the themes_page functions need to change and save a setting. Empty when the
// launcher is gone, which callers must check.
std::optional<themes_page::LookContext> LookPagesView::context() const {
    auto l = launcher_.lock();
    if (!l) return std::nullopt;
    // The callback keeps a plain pointer, so it does not keep the launcher alive. Build a context
    // for one call and do not store it.
    launcher_view::Launcher* raw = l.get();
    return themes_page::LookContext{l->settings,       l->save_settings, launcher_root_, l->shell.settings_save_error,
                                    l->look_pages.picture_error, l->palette_dirty,
                                    [raw] { raw->choice_context().services.recompute_palette(); }};
}

// ---- language

QVariantMap LookPagesView::language() const {
    auto l = launcher_.lock();
    if (!l) return {};
    const appearance::Palette& p = l->palette;
    const language_page::Picker picker = language_page::language_picker(
        l->settings.language, l->look_pages.language_menu, p,
        [](const char* name) { return platform::env::text(name); });
    QVariantMap m{{"row", row_map(picker.row)},
                  {"label", qs(picker.button_label)},
                  {"control", qcolour(p.control)},
                  {"border", qcolour(p.border)},
                  {"text", qcolour(p.text)},
                  {"muted", qcolour(p.text_muted)},
                  {"hover", qcolour(p.hover)},
                  {"edgeTop", qcolour(p.control_edge_top)},
                  {"edgeBottom", qcolour(p.control_edge_bottom)},
                  {"focusOuter", qcolour(p.accent_text)},
                  {"focusInner", qcolour(p.background)}};
    // The "menu" key exists only when the picker supplies a menu, so its presence tells QML
    // whether to show one.
    if (picker.menu) {
        const language_page::Menu& menu = *picker.menu;
        QVariantList entries;
        for (const language_page::Entry& e : menu.entries)
            entries.append(QVariantMap{{"id", qs(e.id)}, {"label", qs(e.label)}, {"selected", e.selected}});
        m.insert("menu", QVariantMap{{"glass", menu.glass},
                                     {"width", menu.width},
                                     {"top", menu.top},
                                     {"maxHeight", menu.list_max_height ? *menu.list_max_height : -1.0F},
                                     {"background", qcolour(menu.background)},
                                     {"border", qcolour(p.border)},
                                     {"entryText", qcolour(p.text)},
                                     {"entryHover", qcolour(p.surface)},
                                     {"mark", qcolour(p.accent_text)},
                                     {"entries", entries}});
    }
    return m;
}

// Uses the point eventFilter() stored at the last mouse release. A click that did not come from
// the pointer leaves an older point there, so fromPointer is handed over along with it.
void LookPagesView::clickPicker(bool fromPointer) {
    auto l = launcher_.lock();
    if (!l) return;
    const auto at = release_at_;
    if (language_page::click_picker(l->look_pages.language_menu, fromPointer, static_cast<float>(at.x()),
                                    static_cast<float>(at.y())))
        touched();
}

void LookPagesView::chooseLanguage(const QString& id) {
    auto l = launcher_.lock();
    if (!l) return;
    // Cuts the fixed prefix off the entry's id: "language-pick-system" leaves "system".
    const QString code = id.mid(QStringLiteral("language-pick-").size());
    // Stays empty for "system", so no particular language is stored as the choice.
    std::optional<shared_enums::Language> choice;
    if (code != QLatin1String("system")) {
        const auto language = i18n::language_from_code(code.toStdString());
        // Exact codes only: the ids are the list's own.
        if (!language || qs(i18n::language_code(*language)) != code) return;
        // The cast goes by number, so i18n::Language and shared_enums::Language must keep the same
        // values for the same languages.
        choice = static_cast<shared_enums::Language>(*language);
    }
    const auto error = language_page::choose_language(l->settings, l->save_settings, l->look_pages.language_menu, choice);
    // The settings-save banner shows a failure and offers the retry.
    l->shell.settings_save_error = error;
    touched();
}

// Watches the window's mouse presses and releases ahead of their normal delivery. Each path
// returns false, so no event is swallowed here.
bool LookPagesView::eventFilter(QObject* watched, QEvent* event) {
    // The kind first: the window's own teardown sends events while it is no
    // longer a QQuickWindow, and reading the guarded pointer then is a bad cast.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
    if (watched != window_ || !window_) return false;
    // Scene coordinates, the same space as the menu box computed below, so the two can be compared
    // directly.
    const QPointF at = static_cast<QMouseEvent*>(event)->scenePosition();
    if (event->type() == QEvent::MouseButtonRelease) {
        // Stored before the release is delivered to the items, so clickPicker() finds the current
        // point when that release produces a click.
        release_at_ = at;
        return false;
    }
    auto l = launcher_.lock();
    // With the menu closed there is nothing to dismiss, so the item lookup is skipped for ordinary
    // presses.
    if (!l || !l->look_pages.language_menu.open) return false;
    // A press inside the open menu is the menu's own.
    if (const QQuickItem* menu = qt_kit::named_item(*window_->contentItem(), u"language-menu")) {
        const QRectF box = menu->mapRectToScene(QRectF(0, 0, menu->width(), menu->height()));
        if (box.contains(at)) return false;
    }
    // Redraws only when the press changed something, as reported by the return value.
    if (language_page::press_outside(l->look_pages.language_menu, l->palette.glass, static_cast<float>(at.x()),
                                     static_cast<float>(at.y())))
        touched();
    // The press goes on to whatever is under it.
    return false;
}

// ---- theme

QVariantMap LookPagesView::theme() const {
    auto l = launcher_.lock();
    if (!l) return {};
    const themes_page::ThemePicker picker = themes_page::theme_picker(l->settings, l->palette);
    return {{"row", row_map(picker.row)}, {"strip", tray_map(picker.strip)}};
}

void LookPagesView::chooseTheme(int position) {
    const auto options = theme_options();
    // The position comes from QML and is checked before it indexes the list. With three built-in
    // themes there are four options, so 0 to 3 pass while -1 and 4 are ignored.
    if (position < 0 || static_cast<std::size_t>(position) >= options.size()) return;
    auto c = context();
    if (!c) return;
    const auto& option = options[static_cast<std::size_t>(position)];
    // The string_view points into the local options list, which outlives this call.
    themes_page::choose_theme(*c, option ? std::optional<std::string_view>(*option) : std::nullopt);
    touched();
}

// ---- tracks

QVariantMap LookPagesView::slider(int which) const {
    auto l = launcher_.lock();
    // Only 0 and 1 name a slider; the check must precede the cast, which would accept any number.
    if (!l || which < 0 || which > 1) return {};
    const auto kind = static_cast<themes_page::Slider>(which);
    const themes_page::LookSlider s = themes_page::look_slider(l->settings, kind);
    return {{"id", qs(s.id)},
            {"value", s.value},
            {"maximum", s.maximum},
            {"fraction", s.fraction},
            {"label", qs(s.label)},
            {"row", row_map(launcher_view::themed_setting_row(s.title, s.description, l->palette))},
            {"bar", qcolour(glass_ui::ink(0.12F))},
            {"fill", qrgb(l->palette.look.accent_fg)},
            {"thumb", qcolour(glass_ui::ink(1))},
            {"labelColour", qcolour(glass_ui::ink(0.6F))}};
}

// Starts a drag. The sliders state passed along also holds the track bounds that record_tracks()
// measured in scene coordinates for the last frame.
void LookPagesView::sliderPress(int which, qreal x) {
    auto c = context();
    auto l = launcher_.lock();
    if (!c || !l || which < 0 || which > 1) return;
    themes_page::look_slider_press(*c, l->look_pages.sliders, static_cast<themes_page::Slider>(which),
                                   static_cast<float>(x));
    touched();
}

void LookPagesView::sliderMove(qreal x) {
    auto c = context();
    auto l = launcher_.lock();
    // Moves count only while a slider is being dragged. The slider is known from the drag state,
    // which is why no index is passed, and other moves cause no redraw.
    if (!c || !l || !l->look_pages.sliders.dragged) return;
    themes_page::look_slider_drag(*c, l->look_pages.sliders, static_cast<float>(x));
    touched();
}

void LookPagesView::sliderRelease() {
    auto c = context();
    auto l = launcher_.lock();
    if (!c || !l) return;
    themes_page::look_slider_release(*c, l->look_pages.sliders);
    touched();
}

QVariantMap LookPagesView::hue() const {
    auto l = launcher_.lock();
    if (!l) return {};
    QVariantList bands;
    // Sixty bands of 6 degrees cover the hue circle: band 0 is 0, band 30 is 180 and band 59 is
    // 354. 360 is left out because it is the same hue as 0.
    for (int i = 0; i < 60; ++i) bands.append(qrgb(frame::hue_colour(static_cast<float>(6 * i))));
    // The glass look also takes a typed colour; a flat theme keeps to the swatches and the strip.
    const std::string description(i18n::translate(
        l->palette.glass ? "Colours the buttons, the switches and the sky. Pick one, or type any hex colour."
                         : "Torvane's violet by default. Every colour keeps text as easy to read."));
    QVariantMap m{{"row", row_map(launcher_view::themed_setting_row(std::string(i18n::translate("Accent colour")),
                                                                description, l->palette))},
                  {"bands", bands},
                  {"hex", qs(themes_page::accent_hex(l->settings.accent))},
                  {"hexPlaceholder", QStringLiteral("#6b4bff")},
                  {"border", qcolour(l->palette.border)},
                  {"markerColour", qcolour(l->palette.text)},
                  {"open", l->look_pages.custom_colour_open}};
    // The marker's place as a fraction of the strip: a hue of 90 gives 0.25. An accent without a
    // hue gets no "marker" key.
    if (l->settings.accent.hue) m.insert("marker", *l->settings.accent.hue / 360.0F);
    return m;
}

void LookPagesView::huePress(qreal x) {
    auto c = context();
    auto l = launcher_.lock();
    if (!c || !l) return;
    themes_page::hue_slider_press(*c, l->look_pages.sliders, static_cast<float>(x));
    touched();
}

void LookPagesView::hueMove(qreal x) {
    auto c = context();
    auto l = launcher_.lock();
    // As with the sliders, a move without a drag in progress is ignored and costs no redraw.
    if (!c || !l || !l->look_pages.sliders.hue_dragging) return;
    themes_page::hue_slider_drag(*c, l->look_pages.sliders, static_cast<float>(x));
    touched();
}

void LookPagesView::hueRelease() {
    auto c = context();
    auto l = launcher_.lock();
    if (!c || !l) return;
    themes_page::hue_slider_release(*c, l->look_pages.sliders);
    touched();
}

// QML registers the item that draws each track here. The index must agree with the order of
// sliders.bounds, because record_tracks() copies slot i to bounds i. Indexes outside 0 to 2 are
// ignored.
void LookPagesView::track(int which, QQuickItem* item) {
    if (which >= 0 && which < 3) tracks_[static_cast<std::size_t>(which)] = item;
}

// Runs through a direct connection just before the scene graph synchronizes, at which point item
// positions are settled; a queued call would come too late for this frame. It writes the bounds
// without touched(), which would ask for another redraw from within every frame.
void LookPagesView::record_tracks() {
    auto l = launcher_.lock();
    if (!l) return;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        launcher_view::TrackBounds& cell = l->look_pages.sliders.bounds[i];
        const QQuickItem* item = tracks_[i];
        if (!item || !item->isVisible()) {
            // Clears the old bounds so that a hidden or missing track does not keep a stale
            // position.
            cell = {};
            continue;
        }
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // A visible track 200 wide at scene x 40 is stored as true, 40, 200.
        cell = {true, static_cast<float>(box.x()), static_cast<float>(box.width())};
    }
}

// ---- accent swatches

QVariantList LookPagesView::swatches(bool settings) const {
    // The settings flag selects the Settings page's variant of the swatches, with other chip sizes
    // and icon colour. Only that variant has a flat form, used when the palette is not glass.
    auto l = launcher_.lock();
    if (!l) return {};
    QVariantList out;
    const bool flat = settings && !l->palette.glass;
    // Some preset counts as in use whenever the custom colour swatch is not the selected one.
    const bool preset_in_use = !themes_page::accent_swatch_selected(l->settings, "accent-any");
    for (const std::string& id : themes_page::accent_swatch_ids()) {
        // The flat look offers the presets alone; any other colour comes from the strip.
        if (flat && id == "accent-any") continue;
        const bool selected = themes_page::accent_swatch_selected(l->settings, id);
        const themes_page::AccentSwatch s = themes_page::accent_swatch(l->palette, id, selected);
        // Drops the seven characters of "accent-", so "accent-any" is parsed as "any". Each id
        // must be at least that long, as substr throws when the start lies past the end. An id
        // that does not parse leaves preset empty.
        const auto preset = settings::Accent::parse(std::string_view(id).substr(7));
        QVariantMap m{{"id", qs(s.id)},
                      {"size", s.size},
                      {"radius", s.radius},
                      {"selected", s.selected},
                      {"focusOuter", qcolour(s.focus.outer)},
                      {"focusInner", qcolour(s.focus.inner)},
                      {"icon", qcolour(settings ? glass_ui::ink(0.7F) : l->palette.text)},
                      {"chip", settings ? 24 : 18},
                      {"chipRadius", settings ? 7 : 9}};
        if (flat && preset) {
            // The preset's own accent in this appearance, framed 2 px, a dot on the one in use.
            const auto base = appearance::resolve_appearance(
                l->palette.dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light, *preset,
                l->window_appearance,
                l->start.appearance ? std::optional<std::string_view>(*l->start.appearance) : std::nullopt);
            // Inserting an existing key replaces its value, so these override the size and radius
            // put in the map above.
            m.insert("size", 26);
            m.insert("radius", 0);
            m.insert("fill", qcolour(base.accent_fill));
            m.insert("borderWidth", 2);
            m.insert("borderColour", qcolour(selected ? l->palette.text : l->palette.border));
            if (selected) m.insert("dot", qcolour(l->palette.text));
        } else {
            if (s.fill) m.insert("fill", qcolour(*s.fill));
            if (preset) m.insert("colour", qrgb(preset->rgb()));
            // In the Settings page the custom colour swatch shows the colour in use when no preset is.
            else if (settings && !preset_in_use) m.insert("colour", qrgb(l->settings.accent.rgb()));
        }
        out.append(m);
    }
    return out;
}

// The custom colour id is not handled by the toggle alone: it goes on to choose_accent() like the
// presets.
void LookPagesView::chooseAccent(const QString& id) {
    auto c = context();
    if (!c) return;
    // The custom colour swatch opens and closes the strip under the glass swatches.
    if (id == QLatin1String("accent-any"))
        if (auto l = launcher_.lock()) l->look_pages.custom_colour_open = !l->look_pages.custom_colour_open;
    themes_page::choose_accent(*c, id.toStdString());
    touched();
}

void LookPagesView::typeAccent(const QString& text) {
    auto c = context();
    if (!c) return;
    // A copy, taken before the call so that the accent can be compared afterwards.
    const auto before = c->settings.accent;
    themes_page::type_accent(*c, text.toStdString());
    // Text that leaves the accent as it was, such as the same colour typed again, causes no
    // refresh or redraw.
    if (!(c->settings.accent == before)) touched();
}

// ---- background picture

QVariantMap LookPagesView::background() const {
    auto l = launcher_.lock();
    if (!l) return {};
    const themes_page::BackgroundChooser b =
        themes_page::background_chooser(l->settings, launcher_root_, l->look_pages.picture_error, l->palette);
    QVariantMap m{{"row", row_map(b.row)}, {"choose", button_map(b.choose)}, {"danger", qcolour(l->palette.danger)}};
    // The reset button and the error text appear only when the chooser supplies them; QML goes by
    // whether the key is present.
    if (b.reset) m.insert("reset", button_map(*b.reset));
    if (b.error) m.insert("error", qs(*b.error));
    return m;
}

void LookPagesView::chooseBackground() {
    // One dialog at a time.
    if (import_ || launcher_.expired()) return;
    // Returns a future straight away, so the window stays responsive while the user chooses.
    import_ = themes_page::pick_background(*dialog_, import_picture_);
    import_poll_.start();
    touched();
}

// QML must call this for a cancelled dialog too, with an empty list, because the promise gets its
// value only here or from a test answer.
void LookPagesView::answerFileDialog(const QList<QUrl>& files) {
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : files)
        if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toStdString());
    dialog_->answer_with(paths.empty() ? std::nullopt : std::optional(std::move(paths)));
}

// The import runs on its worker; its result is applied here, on the window's thread.
void LookPagesView::poll_import() {
    // A zero wait only asks whether the result is there, so a slow import never holds up the
    // window's thread.
    if (!import_ || import_->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    import_poll_.stop();
    // A future's value can be taken only once, so import_ is cleared right after. That also lets
    // chooseBackground() start again.
    const themes_page::PictureImport result = import_->get();
    import_.reset();
    // If the launcher has gone in the meantime, the result is dropped.
    if (auto c = context()) themes_page::apply_picture(*c, result);
    touched();
}

void LookPagesView::resetBackground() {
    auto c = context();
    if (!c) return;
    themes_page::reset_background(*c);
    touched();
}

}  // namespace window
