// The QML types of the look: icons, glass layers and shadows, and the `Glass`
// singleton giving QML the panels' colours and shadows.
#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace window {

// Registers them under "Torvane.Window" before the first page loads, and
// points the glass state's releases at the window's image store.
void register_look_types();

class GlassApi : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The two washes of a dialog surface, as colours, in the thread's look.
    Q_INVOKABLE QVariantList dialogWashes() const;
    // The shadowed card's shadows as [x, y, blur, spread, colour] lists.
    Q_INVOKABLE QVariantList cardShadows() const;
    // The focus ring of an input: its colour (the look copy's accent_fg) and width.
    Q_INVOKABLE QColor accentOutlineColour() const;
    Q_INVOKABLE qreal accentOutlineWidth() const;
    // The side list's width for its labels, shaped by the window's text system.
    Q_INVOKABLE qreal widestLabelWidth(const QStringList& labels) const;
};

}  // namespace window
