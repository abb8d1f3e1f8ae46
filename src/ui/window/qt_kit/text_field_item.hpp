// The window's one-line text field: an item holding the field's LineEdit that
// turns Qt's key, input-method and pointer events into the field's keys and
// presses, and hands its content row (runs, caret, placeholder) to QML. The
// row's measuring layer is a LineLayoutRecorder, so presses map back through
// the same font the row was drawn in.
#pragma once

#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <memory>
#include <optional>

#include "line_edit/line_edit.hpp"
#include "line_edit/text_fields.hpp"
#include "line_edit/text_input.hpp"
#include "launcher_view/shared/text_field.hpp"

namespace qt_kit {

class Kit;

// Qt's key, as the field's lower-case key name ("a", "left", "backspace", "enter"...);
// empty for a key the field has no name for.
std::string field_key_name(int key, const QString& text);
// Command is Control or the platform key; Alt is not looked at.
line_edit::Modifiers field_modifiers(Qt::KeyboardModifiers mods);

class TextFieldItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY viewChanged)
    Q_PROPERTY(int maxChars READ max_chars WRITE setMaxChars NOTIFY viewChanged)
    Q_PROPERTY(bool masked READ masked WRITE setMasked NOTIFY viewChanged)
    Q_PROPERTY(bool glass READ glass WRITE setGlass NOTIFY viewChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY viewChanged)
    // Padding on each side of the content row; (width - 24) / 7.5 characters are
    // shown until the row is laid out, then as many as the measured line holds.
    // A field of its own state may set it; a shared field's frame decides.
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY viewChanged)
    // The padding before the content row where it differs (an icon lies there); -1: `padding`.
    Q_PROPERTY(qreal leadPadding READ lead_padding WRITE setLeadPadding NOTIFY viewChanged)
    // A shared field's frame in the look (fieldId set): height (-1: the parent's
    // full height), corners, fill, border, focus ring, font and error look.
    Q_PROPERTY(bool framed READ framed NOTIFY viewChanged)
    Q_PROPERTY(qreal frameHeight READ frame_height NOTIFY viewChanged)
    Q_PROPERTY(qreal frameRadius READ frame_radius NOTIFY viewChanged)
    Q_PROPERTY(QColor frameFill READ frame_fill NOTIFY viewChanged)
    Q_PROPERTY(qreal frameBorderWidth READ frame_border_width NOTIFY viewChanged)
    Q_PROPERTY(QColor frameBorder READ frame_border NOTIFY viewChanged)
    Q_PROPERTY(bool ringShown READ ring_shown NOTIFY viewChanged)
    Q_PROPERTY(qreal ringRadius READ ring_radius NOTIFY viewChanged)
    Q_PROPERTY(QColor ringColour READ ring_colour NOTIFY viewChanged)
    Q_PROPERTY(QString fontFamily READ font_family NOTIFY viewChanged)
    Q_PROPERTY(qreal fontSize READ font_size NOTIFY viewChanged)
    Q_PROPERTY(int fontWeight READ font_weight NOTIFY viewChanged)
    Q_PROPERTY(bool inError READ in_error NOTIFY viewChanged)
    Q_PROPERTY(QString errorMessage READ error_message NOTIFY viewChanged)
    // The content row, as text_input draws it.
    Q_PROPERTY(QString before READ before NOTIFY viewChanged)
    Q_PROPERTY(QString selected READ selected NOTIFY viewChanged)
    Q_PROPERTY(QString after READ after NOTIFY viewChanged)
    Q_PROPERTY(bool placeholderOnly READ placeholder_only NOTIFY viewChanged)
    Q_PROPERTY(bool caretThenPlaceholder READ caret_then_placeholder NOTIFY viewChanged)
    // 0 no caret, 1 before the selected run, 2 after it.
    Q_PROPERTY(int caretAt READ caret_at NOTIFY viewChanged)
    Q_PROPERTY(qreal selectionRadius READ selection_radius NOTIFY viewChanged)
    // 0 text, 1 text_muted, 2 the glass hint (ink at 0.4).
    Q_PROPERTY(int placeholderInk READ placeholder_ink NOTIFY viewChanged)
    Q_PROPERTY(QColor hintColour READ hint_colour NOTIFY viewChanged)
    // The glass look's fill of the field, lighter while focused.
    Q_PROPERTY(QColor glassFill READ glass_fill NOTIFY viewChanged)
    Q_PROPERTY(int cursorPosition READ cursor NOTIFY viewChanged)
    Q_PROPERTY(int scrollPosition READ scroll NOTIFY viewChanged)
    Q_PROPERTY(int visibleChars READ visible_chars NOTIFY viewChanged)
    // The count of characters a field of its own state shows at once, where its
    // owner sets one (fewer where wide glyphs fill the row first); -1, the
    // default, fits the count to the width.
    Q_PROPERTY(int visibleCount READ visible_count WRITE setVisibleCount NOTIFY viewChanged)
    // The next key selects the whole text first (the field is drawn all selected until then).
    Q_PROPERTY(bool selectAllPending READ select_all_pending WRITE setSelectAllPending NOTIFY viewChanged)
    // One of the Launcher's shared fields by id (its state, mask, focus and select-all live
    // there); -1, the default, keeps a state of the item's own.
    Q_PROPERTY(int fieldId READ field_id WRITE setFieldId NOTIFY viewChanged)

public:
    explicit TextFieldItem(QQuickItem* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    int max_chars() const { return static_cast<int>(edit_->max_chars); }
    void setMaxChars(int chars);
    bool masked() const { return edit_->masked; }
    void setMasked(bool masked);
    bool glass() const { return glass_; }
    void setGlass(bool glass);
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    void setSelectAllPending(bool pending);
    int field_id() const { return field_id_; }
    void setFieldId(int id);
    qreal padding() const { return frame_ ? frame_->padding : own_padding_; }
    void setPadding(qreal padding);
    qreal lead_padding() const { return own_lead_padding_ < 0 ? padding() : own_lead_padding_; }
    void setLeadPadding(qreal padding);
    bool framed() const { return frame_.has_value(); }
    qreal frame_height() const { return frame_ && frame_->height ? *frame_->height : -1; }
    qreal frame_radius() const { return frame_ ? frame_->radius : 0; }
    QColor frame_fill() const;
    qreal frame_border_width() const { return frame_ ? frame_->border_width : 0; }
    QColor frame_border() const;
    bool ring_shown() const { return frame_ && frame_->ring_radius; }
    qreal ring_radius() const { return frame_ && frame_->ring_radius ? *frame_->ring_radius : 0; }
    QColor ring_colour() const;
    QString font_family() const { return QString::fromStdString(frame_ ? frame_->font_family : "Geist"); }
    qreal font_size() const { return frame_ ? frame_->font_size : 14; }
    int font_weight() const { return frame_ ? frame_->font_weight : 400; }
    bool in_error() const { return frame_ && frame_->error; }
    QString error_message() const;

    QString before() const { return QString::fromStdString(view_.before); }
    QString selected() const { return QString::fromStdString(view_.selected); }
    QString after() const { return QString::fromStdString(view_.after); }
    bool placeholder_only() const { return view_.placeholder_only; }
    bool caret_then_placeholder() const { return view_.caret_then_placeholder; }
    int caret_at() const { return static_cast<int>(view_.caret); }
    qreal selection_radius() const { return view_.selection_radius; }
    int placeholder_ink() const { return static_cast<int>(view_.placeholder_ink); }
    QColor hint_colour() const;
    QColor glass_fill() const;
    int cursor() const { return static_cast<int>(edit_->cursor); }
    int scroll() const { return static_cast<int>(edit_->scroll); }
    int visible_chars() const { return static_cast<int>(edit_->visible); }
    int visible_count() const { return own_visible_; }
    void setVisibleCount(int count);
    bool select_all_pending() const { return select_all_pending_; }

    const line_edit::LineEdit& edit() const { return *edit_; }
    line_edit::LineEdit& edit() { return *edit_; }
    // Edits a state kept elsewhere (the window's fields by id) from now on.
    void use_state(std::shared_ptr<line_edit::LineEdit> state);

signals:
    void viewChanged();
    // Enter: the field's own action.
    void submitted();
    // Escape: the field has given the keyboard focus away.
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;

private:
    void redraw();
    // The Launcher's fields when the item shows one of them, else null.
    line_edit::TextFields* shared_fields() const;
    void bind_field();
    // Before a key or commit: the Launcher's pending select-all becomes the item's.
    void take_select_all();
    // A page asked this field to take the keyboard focus.
    void take_focus_request();
    int click_count(const QMouseEvent& event);

    std::shared_ptr<line_edit::LineEdit> edit_ = std::make_shared<line_edit::LineEdit>("", 256, 60);
    line_edit::TextInputView view_;
    std::optional<launcher_view::FieldFrame> frame_;
    qreal own_padding_ = 12;
    qreal own_lead_padding_ = -1;
    int own_visible_ = -1;
    QString placeholder_;
    bool glass_ = false;
    bool select_all_pending_ = false;
    int field_id_ = -1;
    QPointer<Kit> kit_;
    // The press before, for counting double and triple clicks.
    quint64 last_press_ms_ = 0;
    QPointF last_press_at_;
    int clicks_ = 0;
};

// The measuring layer of a field's content row: after each frame's polish it
// stores the row's scene bounds, its font and the mask flag in the field's
// layout cell. It draws nothing.
class LineLayoutRecorder : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(qt_kit::TextFieldItem* field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(QFont font MEMBER font_ NOTIFY fieldChanged)

public:
    explicit LineLayoutRecorder(QQuickItem* parent = nullptr);
    // What a frame's hook does; public so a test records without a render loop.
    void record_now();
    TextFieldItem* field() const { return field_; }
    void setField(TextFieldItem* field);

signals:
    void fieldChanged();

private:
    QPointer<TextFieldItem> field_;
    QFont font_;
    QMetaObject::Connection frame_;
};

// The field's clipboard: a copy goes to the clipboard override file when one is
// set (tests read it), else to the system clipboard; a paste reads the system's.
class FieldClipboard final : public line_edit::Clipboard {
public:
    void put_text(const std::string& text) override;
    std::optional<std::string> text() override;
};

}  // namespace qt_kit
