// The line edit's text measured by Qt's text engine: the shown string laid out
// as one QTextLayout line, and the left edge of every character read from it.
#pragma once

#include "line_edit/line_edit.hpp"

namespace window {

class QtLineMeasurer final : public line_edit::TextMeasurer {
public:
    // Needs a QGuiApplication (fonts); any thread that may use fonts.
    line_edit::LineMetrics measure(std::string_view line, const line_edit::LineLayout& layout) const override;
};

}  // namespace window
