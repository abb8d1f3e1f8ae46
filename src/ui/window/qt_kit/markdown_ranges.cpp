/*
 * Turns the highlights of a Markdown text view into format ranges that a QTextLayout can apply.
 * Highlights are taken in their given order, their byte offsets converted by utf16_position and
 * their colour roles resolved by role_colour. The palette passed in supplies the colours, except
 * for Ink40, which glass_ui::ink supplies.
 */
#include "qt_kit/markdown_ranges.hpp"

#include "glass_ui/glass_ui.hpp"
#include "qt_colour.hpp"

namespace qt_kit {
namespace {

// Decodes the text up to the offset and counts its UTF-16 units; an offset past the end counts as
// the end. In "é!" byte 2 gives position 1, while after a four-byte emoji byte 4 gives position 2,
// a surrogate pair.
int utf16_position(const std::string& text, std::size_t byte) {
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(byte, text.size()))).size());
}

}  // namespace

QColor role_colour(markdown::Role role, const appearance::Palette& palette) {
    switch (role) {
        case markdown::Role::Text: return qt_colour(palette.text);
        case markdown::Role::TextSecondary: return qt_colour(palette.text_secondary);
        case markdown::Role::TextMuted: return qt_colour(palette.text_muted);
        case markdown::Role::Surface: return qt_colour(palette.surface);
        case markdown::Role::Divider: return qt_colour(palette.divider);
        case markdown::Role::Ink40: return qt_colour(glass_ui::ink(0.4F));
    }
    return {};
}

QList<QTextLayout::FormatRange> format_ranges(const markdown::TextView& view, const appearance::Palette& palette) {
    QList<QTextLayout::FormatRange> ranges;
    const std::string& text = view.content.text;
    for (const markdown::Highlight& h : view.highlights) {
        QTextLayout::FormatRange range;
        range.start = utf16_position(text, h.span.start);
        range.length = utf16_position(text, h.span.end) - range.start;
        // Properties the highlight lacks stay unset in the format, so the layout's own font and
        // pen show through there.
        if (h.colour) range.format.setForeground(role_colour(*h.colour, palette));
        if (h.background) range.format.setBackground(role_colour(*h.background, palette));
        if (h.weight) range.format.setFontWeight(*h.weight);
        if (h.italic) range.format.setFontItalic(true);
        ranges.push_back(range);
    }
    return ranges;
}

}  // namespace qt_kit
