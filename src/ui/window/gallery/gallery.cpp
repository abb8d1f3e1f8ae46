/*
 * Turns the environment's gallery request into values QML can read. `run_gallery` takes the
 * section and look from `gallery_request`, has `gallery_settings` turn the look into settings,
 * computes a palette from those and hands it to `GalleryLook`. That object copies everything when
 * it is built, so it keeps no reference to the palette, and its constant properties never notify.
 */
#include "window/gallery/gallery.hpp"
#include "window/test_hooks/test_env.hpp"

#include <QColor>

#include "colour/colour.hpp"
#include "icons/icons.hpp"

namespace window {

std::optional<GalleryRequest> gallery_request() {
    const QString section = test_env::text("TORVANE_TEST_GALLERY");
    if (section.isEmpty()) return std::nullopt;
    QString look = test_env::text("TORVANE_TEST_GALLERY_LOOK");
    // Only an empty look gets the default; a misspelt one passes through and is turned down by
    // `gallery_settings`.
    if (look.isEmpty()) look = QStringLiteral("dark-glass");
    return GalleryRequest{section, look};
}

std::optional<settings::Settings> gallery_settings(const QString& look) {
    struct Look {
        const char* name;
        shared_enums::Appearance appearance;
        const char* theme;
    };
    static constexpr Look looks[] = {
        {"dark-glass", shared_enums::Appearance::Dark, nullptr},
        {"light-glass", shared_enums::Appearance::Light, nullptr},
        {"nord-dark", shared_enums::Appearance::Dark, "nord"},
        {"nord-light", shared_enums::Appearance::Light, "nord"},
    };
    for (const auto& known : looks) {
        // The match is exact and case-sensitive, so "Nord-Dark" finds nothing.
        if (look != QLatin1String(known.name)) continue;
        settings::Settings chosen;
        chosen.appearance = known.appearance;
        // A null theme marks the glass looks, which keep the theme a fresh `Settings` starts with.
        if (known.theme) chosen.theme = known.theme;
        return chosen;
    }
    return std::nullopt;
}

namespace {

QColor qml_colour(colour::Hsla c) {
    const colour::Colour rgb = colour::rgb_from_hsla(c);
    // Red is the high byte: 0x2e3440 gives 46, 52, 64. The packed value supplies no alpha here, so
    // that comes from the HSLA colour.
    return QColor(static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff),
                  colour::alpha_byte(c));
}

}  // namespace

QVariantMap palette_colours(const appearance::Palette& p) {
    // Each name is the key QML looks up, so a palette colour missing from this table reads as
    // undefined there.
    const std::pair<const char*, const colour::Hsla*> fields[] = {
        {"background", &p.background},
        {"surface", &p.surface},
        {"surface_raised", &p.surface_raised},
        {"surface_sunken", &p.surface_sunken},
        {"divider", &p.divider},
        {"text", &p.text},
        {"text_secondary", &p.text_secondary},
        {"text_muted", &p.text_muted},
        {"accent_text", &p.accent_text},
        {"on_accent_text", &p.on_accent_text},
        {"danger", &p.danger},
        {"success", &p.success},
        {"warning", &p.warning},
        {"chrome", &p.chrome},
        {"card", &p.card},
        {"hover", &p.hover},
        {"control", &p.control},
        {"control_edge_top", &p.control_edge_top},
        {"field", &p.field},
        {"control_hover", &p.control_hover},
        {"control_edge_bottom", &p.control_edge_bottom},
        {"border", &p.border},
        {"accent_fill", &p.accent_fill},
        {"accent_edge_top", &p.accent_edge_top},
        {"accent_edge_bottom", &p.accent_edge_bottom},
        {"on_accent", &p.on_accent},
    };
    QVariantMap colours;
    for (const auto& [name, value] : fields) colours.insert(QString::fromLatin1(name), qml_colour(*value));
    return colours;
}

// The section goes into the page's path as it stands ("icons" gives
// qrc:/window/gallery/icons.qml); `run_gallery` has by then limited it to lowercase letters,
// digits and hyphens.
GalleryLook::GalleryLook(const GalleryRequest& request, const appearance::Palette& palette, QObject* parent)
    : QObject(parent),
      look_(request.look),
      section_(request.section),
      dark_(palette.dark),
      glass_(palette.glass),
      palette_(palette_colours(palette)),
      page_(QStringLiteral("qrc:/window/gallery/%1.qml").arg(request.section)) {
    for (const auto& path : icons::IconAssets::list()) icon_paths_.append(QString::fromStdString(path));
}

}  // namespace window
