// Palette colours as Qt's.
#pragma once

#include <QColor>


#include "colour/colour.hpp"

namespace qt_kit {

// Qt refuses components outside 0..1 (an invalid, black colour), and the
// conversion from bytes can land a hair above 1.
inline QColor qt_colour(const colour::Hsla& c) {
    const auto unit = [](float v) { return v < 0 ? 0.0F : (v > 1 ? 1.0F : v); };
    return QColor::fromHslF(unit(c.h), unit(c.s), unit(c.l), unit(c.a));
}

}  // namespace qt_kit
