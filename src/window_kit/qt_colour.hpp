// Palette colours as Qt's.
#pragma once

#include <QColor>

#include "colour/colour.hpp"

namespace window_kit {

inline QColor qt_colour(const colour::Hsla& c) {
    return QColor::fromHslF(c.h, c.s, c.l, c.a);
}

}  // namespace window_kit
