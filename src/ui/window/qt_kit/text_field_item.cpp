/*
 * Turns key, input-method and pointer events into edits of one LineEdit, then rebuilds the row
 * that QML draws. Changes end in redraw(), which fits the shown window to the width, builds the
 * view and emits viewChanged. The state is the item's own or, with a field id, one of the
 * Launcher's, reached through the Kit singleton; the focus, select-all and error marks are then
 * shared with the other fields. A LineLayoutRecorder stores the drawn row's scene bounds and font
 * in the state's layout, and presses are passed on in the same scene coordinates.
 */
#include "qt_kit/text_field_item.hpp"

#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStyleHints>

#include "desktop_seams/desktop_seams.hpp"
#include "glass_ui/glass_ui.hpp"
#include "line_edit/field_handlers.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "line_measure.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "qt_kit/qt_colour.hpp"

namespace qt_kit {
namespace {

// The length is passed along, so a null character inside the text does not cut it short.
std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

// Tries the fixed names first, then the letters, then Qt's own name for the key, and last the
// typed text. Keypad Enter shares "enter", and Backtab, which Qt sends for Shift+Tab, shares
// "tab"; the Shift is told apart by field_modifiers.
std::string field_key_name(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Left: return "left";
    case Qt::Key_Right: return "right";
    case Qt::Key_Home: return "home";
    case Qt::Key_End: return "end";
    case Qt::Key_Return:
    case Qt::Key_Enter: return "enter";
    case Qt::Key_Escape: return "escape";
    case Qt::Key_Backspace: return "backspace";
    case Qt::Key_Delete: return "delete";
    case Qt::Key_Space: return "space";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "tab";
    default: break;
    }
    // Qt's letter codes run without gaps, so Key_C is Key_A + 2 and gives "c", with or without
    // Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::string(1, static_cast<char>('a' + (key - Qt::Key_A)));
    // PortableText is not translated, so a name such as "f5" is the same in every locale.
    const QString named = QKeySequence(key).toString(QKeySequence::PortableText).toLower();
    if (!named.isEmpty()) return utf8(named);
    return utf8(text.toLower());
}

line_edit::Modifiers field_modifiers(Qt::KeyboardModifiers mods) {
    return {.shift = mods.testFlag(Qt::ShiftModifier),
            .command = mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::MetaModifier)};
}

TextFieldItem::TextFieldItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemAcceptsInputMethod, true);
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::IBeamCursor);
    // redraw() does nothing until the component is complete, so the first view is built here for
    // getters that QML reads before then.
    view_ = line_edit::text_input(*edit_, glass_, false, false, edit_->masked, {});
}

QString TextFieldItem::text() const { return QString::fromStdString(edit_->text); }

void TextFieldItem::setText(const QString& text) {
    std::string wanted = utf8(text);
    // Writing back the text already held must not replace the state, or the caret and selection
    // would be lost.
    if (wanted == edit_->text) return;
    // A new content is a new state with the old limits; the row's layout stays.
    line_edit::LineEdit next(std::move(wanted), edit_->max_chars, edit_->visible);
    // The constructor takes only the text and the limits, so mask and layout are carried over by
    // hand. The assignment then goes into the same object, and other holders of a shared state see
    // the new text.
    next.masked = edit_->masked;
    next.layout = edit_->layout;
    *edit_ = std::move(next);
    redraw();
}

void TextFieldItem::use_state(std::shared_ptr<line_edit::LineEdit> state) {
    // Null is refused because the getters dereference edit_ without a test.
    if (!state || state == edit_) return;
    edit_ = std::move(state);
    redraw();
}

void TextFieldItem::setMaxChars(int chars) {
    // Clamped before the cast: -1 as a size_t would be a huge limit.
    const auto wanted = static_cast<std::size_t>(std::max(chars, 0));
    if (wanted == edit_->max_chars) return;
    edit_->max_chars = wanted;
    redraw();
}

void TextFieldItem::setVisibleCount(int count) {
    // Every negative count means "fit to the width" and is stored as -1, so going from -1 to -5 is
    // no change.
    const int wanted = std::max(count, -1);
    if (wanted == own_visible_) return;
    own_visible_ = wanted;
    redraw();
}

void TextFieldItem::setMasked(bool masked) {
    if (masked == edit_->masked) return;
    edit_->masked = masked;
    redraw();
}

void TextFieldItem::setGlass(bool glass) {
    if (glass == glass_) return;
    glass_ = glass;
    redraw();
}

void TextFieldItem::setPadding(qreal padding) {
    if (padding == own_padding_) return;
    own_padding_ = padding;
    redraw();
}

void TextFieldItem::setLeadPadding(qreal padding) {
    if (padding == own_lead_padding_) return;
    own_lead_padding_ = padding;
    redraw();
}

void TextFieldItem::setPlaceholder(const QString& placeholder) {
    if (placeholder == placeholder_) return;
    placeholder_ = placeholder;
    redraw();
}

void TextFieldItem::setSelectAllPending(bool pending) {
    // The Launcher holds one mark for all its fields, so clearing it here must spare another
    // field's: with field 3 marked, a false on field 5 leaves 3 as it is. This runs before the
    // early return, since the item's copy may already be equal while the Launcher's mark is not.
    if (auto* fields = shared_fields()) {
        if (pending) fields->select_all_pending = static_cast<std::uint8_t>(field_id_);
        else if (fields->select_all_pending == field_id_) fields->select_all_pending.reset();
    }
    if (pending == select_all_pending_) return;
    select_all_pending_ = pending;
    redraw();
}

void TextFieldItem::setFieldId(int id) {
    // Ids are cast to uint8_t further on, so one outside -1 to 255 is ignored and the old id
    // stays.
    if (id < -1 || id > 255 || id == field_id_) return;
    field_id_ = id;
    bind_field();
}

// Call this at each use and do not keep the pointer, as the Kit may hand out another Launcher
// later.
line_edit::TextFields* TextFieldItem::shared_fields() const {
    if (field_id_ < 0 || !kit_) return nullptr;
    return &kit_->launcher().text_fields;
}

// The kit's Launcher is its own until the window hands over the real one; each
// change of state looks the field up again, so the item follows the hand-over.
void TextFieldItem::bind_field() {
    if (field_id_ < 0) return;
    if (!kit_) {
        QQmlEngine* engine = qmlEngine(this);
        if (!engine) return;  // again once the component is complete
        kit_ = engine->singletonInstance<Kit*>(qmlTypeId("Torvane.Kit", 1, 0, "Kit"));
        if (!kit_) return;
        // Reached only while kit_ is null, so later calls through this signal do not connect
        // again.
        connect(kit_, &Kit::stateChanged, this, [this] { bind_field(); });
    }
    auto& fields = kit_->launcher().text_fields;
    use_state(fields.field(static_cast<std::uint8_t>(field_id_)));
    select_all_pending_ = fields.select_all_pending == field_id_;
    // Needed even when use_state found the same state and returned early: the palette, error or
    // marks may have changed with the Kit's state.
    redraw();
    // Comes last, since taking the focus runs itemChange, which writes to the shared fields and
    // draws the state bound above.
    take_focus_request();
}

void TextFieldItem::take_select_all() {
    auto* fields = shared_fields();
    if (!fields) return;
    select_all_pending_ = fields->select_all_pending == field_id_;
    // This key or commit uses it up, whatever it does.
    if (select_all_pending_) fields->select_all_pending.reset();
}

void TextFieldItem::componentComplete() {
    // The base call marks the component complete; before it, redraw() would return at once.
    QQuickItem::componentComplete();
    if (field_id_ < 0) redraw();
    bind_field();
}

QColor TextFieldItem::frame_fill() const { return frame_ ? qt_colour(frame_->fill) : QColor(); }

QColor TextFieldItem::frame_border() const { return frame_ ? qt_colour(frame_->border) : QColor(); }

QColor TextFieldItem::ring_colour() const {
    return frame_ ? qt_colour(colour::hsla_from_rgb(frame_->ring)) : QColor();
}

QString TextFieldItem::error_message() const {
    auto* fields = shared_fields();
    // The message is one string for all the shared fields, so only the field whose frame is in
    // error may show it.
    if (!fields || !in_error()) return {};
    return QString::fromStdString(fields->field_error_message);
}

QColor TextFieldItem::hint_colour() const { return qt_colour(glass_ui::ink(0.4F)); }

QColor TextFieldItem::glass_fill() const { return qt_colour(glass_ui::text_input_fill(hasActiveFocus(), false)); }

void TextFieldItem::redraw() {
    // While the item is made, QML reads a property whose binding has not run
    // yet by running it first; a redraw then would tell the binding reading it
    // that its inputs changed under it. One draw follows at completion.
    if (!isComponentComplete()) return;
    std::string placeholder = utf8(placeholder_);
    // Every draw fits the shown window to the field's width first.
    if (auto* fields = shared_fields()) {
        const auto id = static_cast<std::uint8_t>(field_id_);
        // The frame must be set before the caret is measured below, because padding() reads it.
        // The placeholder may come back changed, so the frame's is the one drawn.
        frame_ = launcher_view::shared_text_field(*fields, kit_->palette(), id, placeholder, width());
        select_all_pending_ = fields->select_all_pending == id;
        placeholder = frame_->placeholder;
    } else {
        // Dropping the frame makes padding, font and the other frame getters fall back to the
        // item's own values.
        frame_.reset();
        if (own_visible_ < 0) edit_->set_width(width());
        else edit_->set_visible(static_cast<std::size_t>(own_visible_));
    }
    // Only the content row's width counts: a field 300 wide with padding 12 and no lead padding
    // measures 276; with a lead padding of 36 it measures 252.
    edit_->keep_caret_measured(width() - padding() - lead_padding(), window::QtLineMeasurer());
    const bool focused = hasActiveFocus();
    // The whole text is drawn selected only while the field has the focus; the mark itself stays
    // until it is used.
    view_ = line_edit::text_input(*edit_, glass_, focused, focused && select_all_pending_, edit_->masked,
                                  std::move(placeholder));
    // All the view properties share this one signal, so their bindings run again at each draw.
    emit viewChanged();
}

// Only a shown field takes the request: both looks hold an item for the same
// field, and a form that opens shows its fields only after the request is made.
void TextFieldItem::take_focus_request() {
    auto* fields = shared_fields();
    // The order of the tests matters: a hidden item stops before it takes the request, leaving it
    // for the one on show, while a field already focused still uses it up.
    if (fields && isVisible() && fields->take_focus_request(static_cast<std::uint8_t>(field_id_)) && !hasActiveFocus())
        forceActiveFocus(Qt::OtherFocusReason);
}

void TextFieldItem::keyPressEvent(QKeyEvent* event) {
    const std::string name = field_key_name(event->key(), event->text());
    const std::string typed = utf8(event->text());
    std::optional<std::string_view> key_text;
    // key_text is a view into `typed`, which has to outlive the calls below. It stays unset for
    // keys that type nothing.
    if (!typed.empty()) key_text = typed;
    if (shared_fields()) {
        // The Launcher's field: Enter and Escape do the field's own work there.
        FieldClipboard clipboard;
        // The Launcher's handling may destroy this item, so the guard is tested before any member
        // is touched again. The event is not the item's, so it is marked first.
        const QPointer<TextFieldItem> self(this);
        const auto outcome = kit_->launcher().field_key(static_cast<std::uint8_t>(field_id_), name, key_text,
                                                        field_modifiers(event->modifiers()), clipboard);
        event->setAccepted(outcome.handled);
        if (!self) return;
        if (outcome.drop_focus) {
            // Focus goes before the signal, so a handler of cancelled() finds the field already
            // without it.
            setFocus(false);
            emit cancelled();
        }
        if (outcome.submitted) emit submitted();
        if (outcome.handled) redraw();
        return;
    }
    take_select_all();
    FieldClipboard clipboard;
    const line_edit::KeyActions actions{
        .submit = [this] { emit submitted(); },
        .drop_focus =
            [this] {
                setFocus(false);
                emit cancelled();
            },
        .redraw = [this] { redraw(); },
    };
    const bool ours = line_edit::text_field_key(*edit_, name, key_text, field_modifiers(event->modifiers()), clipboard,
                                                select_all_pending_, actions);
    // An ignored key (Tab among them) travels on, so focus moves as usual.
    event->setAccepted(ours);
}

void TextFieldItem::inputMethodEvent(QInputMethodEvent* event) {
    const std::string committed = utf8(event->commitString());
    if (!committed.empty()) {
        // Moves a mark held by the Launcher into the item, so the test below serves both kinds of
        // field.
        take_select_all();
        if (select_all_pending_) {
            // Selects everything, so that the committed text replaces it as a typed key would. The
            // cursor counts characters, not the bytes of the UTF-8 text.
            edit_->anchor = 0;
            edit_->cursor = line_edit::char_count(edit_->text);
            select_all_pending_ = false;
        }
        if (edit_->commit_text(committed) != line_edit::KeyOutcome::Ignored) redraw();
    }
    event->accept();
}

QVariant TextFieldItem::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImHints:
        // A secret must not reach the input method's dictionaries.
        return edit_->masked ? static_cast<int>(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText)
                            : static_cast<int>(Qt::ImhNone);
    case Qt::ImCursorRectangle: return QRectF(lead_padding(), (height() - 14) / 2, 1, 14);
    case Qt::ImCursorPosition: return static_cast<int>(edit_->cursor);
    case Qt::ImSurroundingText: return edit_->masked ? QString() : text();
    default: return QQuickItem::inputMethodQuery(query);
    }
}

// Each press is compared with the one before it, not with the first of the series. With an
// interval of 400 ms, presses at 1000, 1300 and 1600 on one spot count 1, 2, 3; one at 2100 starts
// again at 1.
int TextFieldItem::click_count(const QMouseEvent& event) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const quint64 at = event.timestamp();
    // The times are unsigned, so `at >= last_press_ms_` must come before the subtraction, which
    // would wrap for an earlier timestamp.
    const bool soon = clicks_ > 0 && at >= last_press_ms_ &&
                      at - last_press_ms_ <= static_cast<quint64>(hints->mouseDoubleClickInterval());
    const bool near = QLineF(event.scenePosition(), last_press_at_).length() <= hints->mouseDoubleClickDistance();
    clicks_ = soon && near ? clicks_ + 1 : 1;
    last_press_ms_ = at;
    last_press_at_ = event.scenePosition();
    return clicks_;
}

void TextFieldItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The player's press picks the field: a request still waiting for another one is void.
    if (auto* fields = shared_fields(); fields && fields->focus_request && *fields->focus_request != field_id_)
        fields->focus_request.reset();
    // Taking the focus runs itemChange first, which ends another field's select-all mark before
    // this press is handled.
    if (!hasActiveFocus()) forceActiveFocus(Qt::MouseFocusReason);
    const int clicks = click_count(*event);
    // A single press puts the caret at the press: the prefilled text is no longer all selected.
    if (auto* fields = shared_fields(); fields && clicks < 2 && fields->select_all_pending == field_id_) {
        fields->select_all_pending.reset();
        select_all_pending_ = false;
    }
    const window::QtLineMeasurer measurer;
    // Scene coordinates, because the recorder stores the row's bounds in the scene too; item
    // coordinates would land on the wrong character.
    line_edit::text_field_press(*edit_, event->scenePosition().x(), event->scenePosition().y(), clicks,
                                event->modifiers().testFlag(Qt::ShiftModifier), measurer, [this] { redraw(); });
    event->accept();
}

void TextFieldItem::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // The press grabs the pointer, but moves outside the field do not reach it.
    if (!contains(event->position())) return;
    const window::QtLineMeasurer measurer;
    line_edit::text_field_move(*edit_, event->scenePosition().x(), event->scenePosition().y(),
                               event->buttons().testFlag(Qt::LeftButton), measurer, [this] { redraw(); });
}

void TextFieldItem::hoverMoveEvent(QHoverEvent* event) {
    event->ignore();
    // Hover moves also come while a drag holds the button; only one without it ends the drag.
    if (QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) return;
    const window::QtLineMeasurer measurer;
    line_edit::text_field_move(*edit_, 0, 0, false, measurer, {});
}

void TextFieldItem::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// The press that came with it has counted the click already.
void TextFieldItem::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TextFieldItem::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    // The height plays no part in how many characters fit, so only a new width needs a draw.
    if (now.width() != before.width()) redraw();
}

void TextFieldItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // A request made while the field was hidden is picked up here, when it is shown.
    if (change == ItemVisibleHasChanged && value.boolValue) take_focus_request();
    if (change == ItemActiveFocusHasChanged) {
        if (auto* fields = shared_fields()) {
            const auto id = static_cast<std::uint8_t>(field_id_);
            if (hasActiveFocus()) {
                fields->focused = id;
                // Another field's whole-text mark ends when this one takes the focus.
                if (fields->select_all_pending && *fields->select_all_pending != id) fields->select_all_pending.reset();
            } else {
                fields->blur(id);
            }
        }
        // Caret, selection and glass fill depend on the focus, so both gaining and losing it draw
        // anew.
        redraw();
    }
}

LineLayoutRecorder::LineLayoutRecorder(QQuickItem* parent) : QQuickItem(parent) {
    // After the frame's polish the row's scene position is final; the GUI thread
    // is held while the scene synchronises, so the cell has one writer.
    connect(this, &QQuickItem::windowChanged, this, [this](QQuickWindow* w) {
        // An item moved to another window must stop recording on the old one's frames.
        QObject::disconnect(frame_);
        // With the threaded render loop this signal comes from the render thread. A direct
        // connection runs the slot there, while the GUI thread waits; a queued one would run only
        // after the frame had synchronised.
        if (w) frame_ = connect(w, &QQuickWindow::beforeSynchronizing, this, [this] { record_now(); },
                                Qt::DirectConnection);
    });
}

void LineLayoutRecorder::setField(TextFieldItem* field) {
    if (field == field_) return;
    field_ = field;
    emit fieldChanged();
}

void LineLayoutRecorder::record_now() {
    // A hidden recorder leaves the layout alone, so it does not overwrite what a visible one
    // stored.
    if (!field_ || !isVisible()) return;
    const QRectF r = mapRectToScene(QRectF(0, 0, width(), height()));
    line_edit::LineLayout layout;
    QStringList families = font_.families();
    // A font without a family list still has its single family, so first() below never meets an
    // empty list. Families A, B, C give A as the font and B, C as fallbacks.
    if (families.isEmpty()) families << font_.family();
    layout.font_family = utf8(families.first());
    for (qsizetype i = 1; i < families.size(); ++i) layout.font_fallbacks.push_back(utf8(families.at(i)));
    layout.font_weight = static_cast<int>(font_.weight());
    layout.italic = font_.italic();
    // pixelSize() is -1 for a font sized in points; QFontInfo then gives the size in pixels.
    layout.font_size = font_.pixelSize() > 0 ? font_.pixelSize() : QFontInfo(font_).pixelSize();
    layout.bounds = {r.x(), r.y(), r.width(), r.height()};
    layout.masked = field_->masked();
    line_edit::record_line_layout(field_->edit().layout, std::move(layout));
}

void FieldClipboard::put_text(const std::string& text) {
    if (desktop_seams::copy_to_clipboard_override(text)) return;
    if (QClipboard* board = QGuiApplication::clipboard()) board->setText(QString::fromStdString(text));
}

// No clipboard, nothing held or no text in it gives nullopt, which stays distinct from an empty
// string.
std::optional<std::string> FieldClipboard::text() {
    QClipboard* board = QGuiApplication::clipboard();
    const QMimeData* held = board ? board->mimeData() : nullptr;
    if (!held || !held->hasText()) return std::nullopt;
    return utf8(held->text());
}

}  // namespace qt_kit
