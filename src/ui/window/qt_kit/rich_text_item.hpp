// One block of rich text drawn through QTextLayout with its format ranges,
// wrapped to the item's width; its implicit height follows the lines.
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QTextLayout>
#include <QVariantList>

namespace qt_kit {

class RichTextItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text_ NOTIFY changed)
    Q_PROPERTY(QVariantList ranges MEMBER ranges_ NOTIFY changed)
    Q_PROPERTY(QString family MEMBER family_ NOTIFY changed)
    Q_PROPERTY(qreal size MEMBER size_ NOTIFY changed)
    Q_PROPERTY(qreal lineHeight MEMBER line_height_ NOTIFY changed)
    Q_PROPERTY(int weight MEMBER weight_ NOTIFY changed)
    Q_PROPERTY(QColor colour MEMBER colour_ NOTIFY changed)

public:
    explicit RichTextItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    QList<QTextLayout::FormatRange> format_ranges() const;

signals:
    void changed();

private:
    void relayout();

    QString text_;
    QVariantList ranges_;
    QString family_;
    qreal size_ = 14;
    qreal line_height_ = 21;
    int weight_ = 400;
    QColor colour_ = Qt::white;
    QTextLayout layout_;
};

}  // namespace qt_kit
