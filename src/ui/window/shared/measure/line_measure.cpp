#include "line_measure.hpp"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextLine>
#include <cmath>

namespace window {
namespace {

QFont font_of(const line_edit::LineLayout& layout) {
    QStringList families{QString::fromStdString(layout.font_family)};
    for (const std::string& fallback : layout.font_fallbacks) families << QString::fromStdString(fallback);
    QFont font;
    font.setFamilies(families);
    // Qt takes whole pixels; the field's sizes are whole.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(layout.font_size))));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(layout.font_weight, 1, 1000)));
    font.setItalic(layout.italic);
    return font;
}

}  // namespace

line_edit::LineMetrics QtLineMeasurer::measure(std::string_view line, const line_edit::LineLayout& layout) const {
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    QTextLayout laid(text, font_of(layout));
    laid.beginLayout();
    QTextLine row = laid.createLine();
    if (row.isValid()) row.setLineWidth(1e9);
    laid.endLayout();

    line_edit::LineMetrics metrics;
    if (!row.isValid()) return metrics;
    metrics.width = row.naturalTextWidth();
    // One edge per code point: a surrogate pair is one character of the field,
    // and the tie rules need every edge, not xToCursor's nearest one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        metrics.left_edges.push_back(row.cursorToX(static_cast<int>(i)));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    }
    return metrics;
}

}  // namespace window
