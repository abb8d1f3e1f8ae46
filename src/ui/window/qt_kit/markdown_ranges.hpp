// A Markdown block's highlights as QTextLayout format ranges, in the order the
// spans closed, with byte offsets turned into the layout's UTF-16 positions.
#pragma once

#include <QList>
#include <QTextLayout>

#include "appearance/appearance.hpp"
#include "markdown/markdown.hpp"

namespace qt_kit {

QColor role_colour(markdown::Role role, const appearance::Palette& palette);
QList<QTextLayout::FormatRange> format_ranges(const markdown::TextView& view, const appearance::Palette& palette);

}  // namespace qt_kit
