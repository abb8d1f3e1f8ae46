#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "line_measure.hpp"
#include "qt_application.hpp"

// Fontconfig keeps its process-long caches until exit; never ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libfreetype.so\n"; }

namespace {

using line_measure_test::application;

line_edit::LineLayout layout_of(double size) {
    line_edit::LineLayout layout;
    layout.font_family = "DejaVu Sans Mono";
    layout.font_size = size;
    return layout;
}

}  // namespace

TEST(QtLineMeasurer, EdgesOfEveryCharacter) {
    application();
    const window::QtLineMeasurer measurer;
    // A fixed-pitch face: every edge is a multiple of one advance.
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(14);
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('m'));
    const line_edit::LineMetrics plain = measurer.measure("mmmm", layout_of(14));
    ASSERT_EQ(plain.left_edges.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(plain.left_edges[i], advance * static_cast<double>(i), 0.01);
    EXPECT_NEAR(plain.width, advance * 4, 0.01);

    // A character outside the basic plane is one character (two UTF-16 units), é is one too.
    const line_edit::LineMetrics wide = measurer.measure("a\xF0\x9F\x98\x80" "b\xC3\xA9", layout_of(14));
    ASSERT_EQ(wide.left_edges.size(), 4U);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(wide.left_edges[i], wide.left_edges[i - 1]);
    EXPECT_GT(wide.width, wide.left_edges[3]);

    EXPECT_TRUE(measurer.measure("", layout_of(14)).left_edges.empty());
}

TEST(QtLineMeasurer, PointsFindCharactersThroughTheRealEngine) {
    application();
    const window::QtLineMeasurer measurer;
    line_edit::LineEdit edit("mmmmmm", 256, 6);
    line_edit::LineLayout laid = layout_of(14);
    laid.bounds.x = 100;
    line_edit::record_line_layout(edit.layout, laid);
    const double advance = measurer.measure("m", layout_of(14)).width;
    // Just right of the third edge lands on it; left of the text gives the scroll.
    EXPECT_EQ(edit.index_for_point(100 + advance * 2 + 1, 0, measurer), 2U);
    EXPECT_EQ(edit.index_for_point(50, 0, measurer), 0U);
    EXPECT_EQ(edit.index_for_point(100 + advance * 20, 0, measurer), 6U);
}
