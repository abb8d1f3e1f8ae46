// The widget kit's descriptions handed to QML: each builder's plain struct as
// a map of the values the kit's components lay out and paint, for the palette
// the window draws with. Also the keyboard-navigation flag the focus rings
// read and the hover reports the hover layers of the frame read.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "appearance/appearance.hpp"
#include "glass_ui/choices.hpp"
#include "glass_ui/segmented.hpp"
#include "glass_ui/switches.hpp"
#include "glass_ui/widgets.hpp"
#include "launcher_view/shared/choices.hpp"
#include "launcher_view/shared/flat_widgets.hpp"
#include "qt_kit/hover_frames.hpp"
#include "shell/shell.hpp"

class QQmlEngine;
class QJSEngine;
class QQuickItem;
class QQuickWindow;

namespace window {

// The palette the kit starts with: the gallery's look in test builds, else the defaults'.
appearance::Palette kit_palette();

QVariantMap box_map(const glass_ui::Box& box);
QVariantMap text_map(const glass_ui::Text& text);
QVariantMap icon_map(const glass_ui::Icon& icon);
QVariantMap tray_map(const glass_ui::Tray& tray);

class KitViews : public QObject {
    Q_OBJECT
    // On after Tab, off after any mouse press: focus rings show only while on.
    Q_PROPERTY(bool keyboardNavigation READ keyboard_navigation NOTIFY keyboard_navigation_changed)
    Q_PROPERTY(bool motionOff READ motion_off CONSTANT)
    Q_PROPERTY(bool glass READ glass NOTIFY palette_changed)
    // Bumped with every new palette. The builders below read the palette where
    // QML cannot see it: a binding that calls one reads this too, or it keeps
    // the look of its first run ({ Widgets.revision; return Widgets.x(...) }).
    Q_PROPERTY(int revision READ revision NOTIFY palette_changed)
    // The hover layers of the frame: `hover.frame` changes once a frame while a
    // fade moves, `hover.layer(key, layer)` is what the layer shows then.
    Q_PROPERTY(QObject* hover READ hover_object CONSTANT)

public:
    explicit KitViews(const appearance::Palette& palette, QObject* parent = nullptr);

    void set_palette(const appearance::Palette& palette);
    const appearance::Palette& palette() const { return palette_; }
    bool keyboard_navigation() const { return keyboard_navigation_; }
    void set_keyboard_navigation(bool on);
    bool motion_off() const;
    bool glass() const { return palette_.glass; }
    int revision() const { return revision_; }
    qt_kit::HoverFrames& hover() { return hover_; }
    QObject* hover_object() { return &hover_; }
    // Watches the window's keys and presses for the keyboard-navigation flag.
    void watch(QQuickWindow* window);
    // The switch knob's clock; tests of the window pass their own.
    void set_clock(std::function<std::chrono::steady_clock::time_point()> clock) { clock_ = std::move(clock); }

    Q_INVOKABLE QVariantMap button(const QString& id, const QString& icon, const QString& label, qreal height) const;
    Q_INVOKABLE QVariantMap iconButton(const QString& id, const QString& icon, qreal box, qreal iconSize, qreal radius,
                                       bool active) const;
    Q_INVOKABLE QVariantMap primaryButton(const QString& id, const QString& label, qreal height, qreal fontSize) const;
    Q_INVOKABLE QVariantMap menuItem(const QString& id, const QString& label, const QString& icon, bool danger) const;
    Q_INVOKABLE QVariantMap tickItem(const QString& id, const QString& label, bool checked) const;
    Q_INVOKABLE QVariantMap popoverOption(const QString& id, const QString& title, const QString& description,
                                          bool disabled) const;
    Q_INVOKABLE QVariantMap iconTile(const QString& id, const QString& icon) const;
    // The instance dialogs' choices: a card, a list row and a 52 px tile, and
    // a row's tick slot in `colour`.
    Q_INVOKABLE QVariantMap choiceCard(const QString& id, bool selected) const;
    Q_INVOKABLE QVariantMap choiceRow(const QString& id, bool selected) const;
    Q_INVOKABLE QVariantMap choiceTile(const QString& id, bool selected) const;
    Q_INVOKABLE QVariantMap checkSlot(bool checked, const QColor& colour) const;
    Q_INVOKABLE QVariantMap listRow(const QString& id, bool selected, bool hovered) const;
    Q_INVOKABLE QVariantMap rowTitleDetail(const QString& title, const QString& detail) const;
    Q_INVOKABLE QVariantMap rowTitleStatus(const QString& title, int tone, int rgb, const QString& status) const;
    Q_INVOKABLE QVariantMap mutedText(const QString& text) const;
    Q_INVOKABLE QVariantMap faintText(const QString& text) const;
    // The small label of the current look (micro_label): callers may set its colour.
    Q_INVOKABLE QVariantMap microLabel(const QString& text) const;
    Q_INVOKABLE QVariantMap noteBox(const QString& message) const;
    Q_INVOKABLE QVariantMap pageHeading(const QString& title, const QString& subtitle) const;
    Q_INVOKABLE QVariantMap toggleSwitch(const QString& id, bool on);
    // The logo's five rectangles at `size` px, in drawing order.
    Q_INVOKABLE QVariantList logoMark(qreal size) const;
    Q_INVOKABLE QVariantMap settingRow(const QString& label, bool hasDescription, bool hasControl) const;
    Q_INVOKABLE QVariantMap settingRowWide(const QString& label, bool hasDescription) const;
    Q_INVOKABLE QVariantMap largeButton(const QString& id, int kind) const;
    // The Secondary large button with its label translated; `label` is its text block.
    Q_INVOKABLE QVariantMap labelledSecondaryButton(const QString& id, const QString& label) const;
    Q_INVOKABLE QVariantMap selectableItem(const QString& id, bool selected) const;
    Q_INVOKABLE QVariantMap tabButton(const QString& id, const QString& label, bool selected) const;
    Q_INVOKABLE QVariantMap chipButton(const QString& id) const;
    Q_INVOKABLE QVariantMap sectionHeader(const QString& label) const;
    Q_INVOKABLE QVariantMap sidebarItemText(const QString& name, const QString& status, const QVariant& swatch) const;
    // The mods page's dimmed "CurseForge (coming soon)" entry.
    Q_INVOKABLE QVariantMap comingSoon() const;

    // Watches the window of `item` (the page calls it once it is shown).
    Q_INVOKABLE void attach(QQuickItem* item);
    // The window's tab order from `item` on: the names of the focusable items
    // Tab visits, once round.
    Q_INVOKABLE QStringList tabOrder(QQuickItem* item) const;
    // Moves `item` before `sibling` among their parent's children: the order
    // Tab visits them in (and draws them in). A list's delegates made as it
    // scrolls join it last, whatever their row.
    Q_INVOKABLE void stackBefore(QQuickItem* item, QQuickItem* sibling) const;

    // A hover listener's report, kept by the process's hover tracker.
    Q_INVOKABLE void recordHover(const QString& key, bool hovered);

    // A drawn segmented choice: its tray, and the clicks its options run.
    void show_choice(const QString& id, glass_ui::Tray tray, std::vector<std::function<void()>> clicks);
    Q_INVOKABLE QVariantMap choice(const QString& id) const;
    Q_INVOKABLE void choose(const QString& id, int position);
    // Test builds: a few places drawn over a state of the gallery's own.
    Q_INVOKABLE void showGalleryChoices();

signals:
    void keyboard_navigation_changed();
    void palette_changed();
    void choices_changed();
    // After the first frame of an attached window, once test keys have played.
    void frameShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run_test_keys(QQuickWindow* window);
    appearance::Palette palette_;
    int revision_ = 0;
    qt_kit::HoverFrames hover_;
    bool keyboard_navigation_ = false;
    glass_ui::KnobFlips knob_flips_;
    std::function<std::chrono::steady_clock::time_point()> clock_;
    std::optional<std::chrono::steady_clock::time_point> knob_reference_;
    struct Drawn {
        glass_ui::Tray tray;
        std::vector<std::function<void()>> clicks;
    };
    std::map<QString, Drawn> choices_;
    std::shared_ptr<launcher_view::ChoiceView> gallery_view_;
};

// The `Widgets` singleton of "Torvane.Window", made for each engine with the
// defaults' palette (the gallery's look in test builds).
void register_kit_types();

// Gives the engine's `Widgets` and `Kit` the look the window starts in, before
// its page loads: a binding whose inputs never change keeps the colours of its
// first run, so a light look's texts would keep the dark defaults' white ink.
void start_kit_look(QQmlEngine& engine, const appearance::Palette& palette);

}  // namespace window
