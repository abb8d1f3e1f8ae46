/*
 * Lays out a block of rich text ahead of painting. A change of a property or of the width runs
 * relayout, which rebuilds the QTextLayout, sets the implicit size and asks for a repaint; paint
 * then only draws the finished lines. The ranges arrive from QML as maps, which format_ranges
 * converts.
 */
#include "rich_text_item.hpp"

#include <QFont>
#include <QPainter>

namespace qt_kit {

RichTextItem::RichTextItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(this, &RichTextItem::changed, this, &RichTextItem::relayout);
    connect(this, &QQuickItem::widthChanged, this, &RichTextItem::relayout);
}

QList<QTextLayout::FormatRange> RichTextItem::format_ranges() const {
    QList<QTextLayout::FormatRange> out;
    for (const QVariant& v : ranges_) {
        const QVariantMap m = v.toMap();
        QTextLayout::FormatRange r;
        r.start = m.value("start").toInt();
        r.length = m.value("length").toInt();
        // A key missing from the map leaves its property unset, so the layout's font and the pen
        // set in paint apply.
        if (m.contains("colour")) r.format.setForeground(m.value("colour").value<QColor>());
        if (m.contains("background")) r.format.setBackground(m.value("background").value<QColor>());
        if (m.contains("weight")) r.format.setFontWeight(m.value("weight").toInt());
        if (m.value("italic").toBool()) r.format.setFontItalic(true);
        out.push_back(r);
    }
    return out;
}

void RichTextItem::relayout() {
    QFont font;
    if (!family_.isEmpty()) font.setFamily(family_);
    // Qt needs a pixel size above zero: 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size_))));
    font.setWeight(static_cast<QFont::Weight>(weight_));
    layout_.clearLayout();
    layout_.setText(text_);
    layout_.setFont(font);
    // Later ranges win where they overlap, so the closing order is kept.
    layout_.setFormats(format_ranges());
    // Without a width, lines get one so large that text practically never wraps, and the natural
    // width can be measured afterwards.
    const qreal w = width() > 0 ? width() : 1e6;
    qreal y = 0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(w);
        // Centres the line in its slot: a 17 px line in a 21 px slot starts 2 px down, and a line
        // taller than the slot starts above it. Slots stay line_height_ apart whatever fonts the
        // ranges use.
        line.setPosition(QPointF(0, y + (line_height_ - line.height()) / 2));
        y += line_height_;
    }
    layout_.endLayout();
    setImplicitHeight(y);
    if (width() <= 0) setImplicitWidth(layout_.maximumWidth());
    update();
}

void RichTextItem::paint(QPainter* painter) {
    painter->setPen(colour_);
    layout_.draw(painter, QPointF(0, 0));
}

}  // namespace qt_kit
