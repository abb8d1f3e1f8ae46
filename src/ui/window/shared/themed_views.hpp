// The themed widgets handed to QML: the labelled button, the on/off switch,
// the option strip, the setting row, the page heading, the caption chip, the
// count pill and the glass action row, each in the look of the palette the
// kit draws with (`Widgets`' palette).
//
// The switch's slide and the button's hover wash are read from an animation
// store on every tick while one of them moves: `revision` changes, bindings
// read again, and the store forgets what no binding read since the tick
// before (items that are gone), so a switch shown again slides again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <map>
#include <optional>

#include "appearance/appearance.hpp"
#include "launcher_view/shared/animations.hpp"
#include "launcher_view/shared/flat_widgets.hpp"

class QQmlEngine;
class QJSEngine;

namespace window {

class KitViews;

class ThemedViews : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    ThemedViews(KitViews* kit, launcher_view::Clock clock, QObject* parent = nullptr);

    int revision() const { return revision_; }

    // kind: a ButtonKind (any other value is Quiet).
    Q_INVOKABLE QVariantMap button(const QString& id, const QString& label, int kind);
    Q_INVOKABLE QVariantMap toggle(const QString& id, bool on);
    // options: [{value, label}], the English labels.
    Q_INVOKABLE QVariantMap strip(const QString& prefix, const QVariantList& options, const QString& selected) const;
    // An empty description means none, but for `descriptionElement`: the caller's element stands
    // where the description's text would, in its style. `settingsCards`: built as the settings page's
    // sections build their rows (the glass settings row, and the card form around a leading item).
    Q_INVOKABLE QVariantMap settingRow(const QString& title, const QString& description, bool hasControl,
                                       bool settingsCards = false, bool descriptionElement = false) const;
    Q_INVOKABLE QVariantMap settingCard(const QString& title, const QString& description, bool hasControl,
                                        bool hasLeading, bool settingsCards = false) const;
    Q_INVOKABLE QVariantMap settingRowElement(const QString& description, bool hasControl,
                                              bool settingsCards = false) const;
    Q_INVOKABLE QVariantMap pageHeading(const QString& title, const QString& subtitle) const;
    Q_INVOKABLE QVariantMap captionChip(const QString& text) const;
    // The kit's card of the current look (blocks::card), for CardFace.
    Q_INVOKABLE QVariantMap card() const;
    // A negative count means none; an empty icon means none.
    Q_INVOKABLE QVariantMap countPill(const QString& id, const QString& icon, const QString& label, qint64 count,
                                      bool selected) const;
    Q_INVOKABLE QVariantMap glassActionRow(const QString& id, const QString& icon, const QString& label) const;

    // A hover listener's report: kept by the process's hover tracker, and the
    // wash of that key starts to fade.
    Q_INVOKABLE void recordHover(const QString& key, bool hovered);

    // Test builds: the store's clock stands still until advanced, and every
    // advance is one tick.
    Q_INVOKABLE void holdClock();
    Q_INVOKABLE void advanceClock(int milliseconds);

signals:
    void changed();

private:
    QVariantMap rowMap(const launcher_view::SettingRow& r, const QString& title, bool has_control) const;
    launcher_view::Instant now() const;
    void tick();
    void schedule();
    // The engine owns both singletons; the glass forms borrow the kit's maps.
    QPointer<KitViews> kit_;
    appearance::Palette palette_;
    launcher_view::Clock clock_;
    std::optional<launcher_view::Instant> held_;
    launcher_view::AnimationStore store_;
    std::map<QString, bool> switch_states_;
    QTimer ticker_;
    int revision_ = 0;
};

// The `Themed` singleton of "Torvane.Window", beside `Widgets`.
void register_themed_types();

}  // namespace window
