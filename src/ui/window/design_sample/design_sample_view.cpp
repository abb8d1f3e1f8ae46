/*
 * Turns the design sample's plain page record into nested maps and lists that QML can read by key.
 * Small converters for text, colours and surfaces are combined by page_map, with list_of carrying
 * each of them over a sequence. The view keeps just the finished map: a palette comes in, the
 * whole page is built anew from it, and the change signal tells bindings to read it again. The
 * keys written here are the contract with the QML side, so renaming one must be done in both
 * places.
 */
#include "window/design_sample/design_sample_view.hpp"

#include <QColor>
#include <QString>
#include <QVariantList>

#include "design_sample/design_sample.hpp"

namespace window {
namespace {

using design_sample::Rgba;

// The size is passed along because a string_view need not end in a zero byte.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The shift binds tighter than the mask, so each channel is moved down first and then cut to eight
// bits: 0x3366cc gives 51, 102 and 204.
QColor qcolour(colour::Colour rgb, std::uint8_t alpha = 255) {
    return QColor(static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff),
                  alpha);
}
QColor qcolour(const Rgba& c) { return qcolour(c.rgb, c.alpha); }
// Absent fills and borders paint nothing.
QColor qcolour(const std::optional<Rgba>& c) { return c ? qcolour(*c) : QColor(Qt::transparent); }

QVariantMap text_map(const design_sample::Text& t) {
    return {{"text", qs(t.text)},
            {"family", qs(t.style.family)},
            {"weight", t.style.weight},
            {"size", t.style.size},
            {"lineHeight", t.style.line_height},
            {"colour", qcolour(t.colour)}};
}

// An absent width crosses as -1, so the key always holds a number. For the border, a plain box
// given 1.5 gets 1 and one given 3 gets 2, while a cut plate given 1.5 keeps it; without a border
// colour the width is 0 whatever the record says.
QVariantMap surface_map(const design_sample::Surface& s) {
    return {{"cut", s.cut},
            {"height", s.height},
            {"radius", s.radius},
            {"paddingX", s.padding_x},
            {"width", s.width ? *s.width : -1.0F},
            {"fill", qcolour(s.fill)},
            {"border", qcolour(s.border)},
            // A plate takes the width as given; a plain box's border is 2 px from 2 up, else 1 px.
            {"borderWidth", !s.border ? 0.0F : s.cut ? s.border_width : (s.border_width >= 2 ? 2.0F : 1.0F)},
            {"label", text_map(s.label)},
            {"playIcon", s.play_icon}};
}

// Keeps the order of `items`; an empty sequence gives an empty list.
template <typename List, typename Map>
QVariantList list_of(const List& items, Map map) {
    QVariantList out;
    for (const auto& item : items) out.push_back(map(item));
    return out;
}

QVariantMap page_map(const design_sample::Page& p) {
    QVariantList sky;
    // Colour and share are paired by index, so band_shares must have an entry for each sky colour.
    for (std::size_t i = 0; i < p.sky.size(); ++i)
        sky.push_back(QVariantMap{{"colour", qcolour(p.sky[i])}, {"share", p.band_shares[i]}});
    const QVariantList swatches = list_of(p.swatches, [](const design_sample::Swatch& s) {
        return QVariantMap{{"name", qs(s.name)},
                           {"colour", qcolour(s.colour)},
                           {"label", text_map(s.label)},
                           {"hex", text_map(s.hex)},
                           {"ratio", text_map(s.ratio)}};
    });
    const QVariantList rows = list_of(p.control_rows, [](const design_sample::ControlRow& r) {
        return QVariantMap{{"caption", text_map(r.caption)}, {"surfaces", list_of(r.surfaces, surface_map)}};
    });
    const QVariantList legend = list_of(p.legend, [](const design_sample::LegendItem& l) {
        return QVariantMap{{"label", text_map(l.label)}, {"dot", qcolour(l.dot)}};
    });
    return {{"sky", sky},
            {"texts", list_of(p.texts, text_map)},
            {"swatches", swatches},
            {"skyCaptions", list_of(p.sky_captions, text_map)},
            {"controlsCaption", text_map(p.controls_caption)},
            {"controlRows", rows},
            {"coloursTitle", text_map(p.colours_title)},
            {"coloursNote", text_map(p.colours_note)},
            {"sampleRow", list_of(p.sample_row, surface_map)},
            {"legend", legend},
            {"card", QVariantMap{{"glass", p.card.glass_panel},
                                 {"radius", p.card.radius},
                                 {"fill", qcolour(p.card.fill)},
                                 {"border", qcolour(p.card.border)},
                                 {"borderWidth", p.card.border_width}}}};
}

}  // namespace

DesignSampleView::DesignSampleView(const appearance::Palette& palette, QObject* parent) : QObject(parent) {
    // Nothing can be connected to the new object yet, so here the signal reaches no one and only
    // the stored map matters.
    set_palette(palette);
}

void DesignSampleView::set_palette(const appearance::Palette& palette) {
    // Stored before the signal, so a binding that reads `page` at once gets the new map. There is
    // no comparison with the old one: setting an equal palette still signals.
    page_ = page_map(design_sample::specimen_page(palette.colours, palette.glass));
    emit page_changed();
}

}  // namespace window
