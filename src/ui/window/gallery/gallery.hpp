// Test builds only: the gallery, one page of components shown in the real
// window module instead of the home page, so tests check sizes, ids and
// colours of what the player would see.
//
//   TORVANE_TEST_GALLERY=<section>      shows gallery/<section>.qml
//   TORVANE_TEST_GALLERY_LOOK=<look>    dark-glass (default), light-glass,
//                                       nord-dark or nord-light
//   TORVANE_TEST_GALLERY_PERFORMANCE=on the performance setting on
//   TORVANE_TEST_GALLERY_STILL=none     no backdrop still (else a fixed
//                                       dusk gradient stands in for it)
//   TORVANE_TEST_WINDOW_GRAB=<folder>   receives gallery.png and gallery.json
//                                       (every item with an objectName: id, x,
//                                       y, width, height in window px and the
//                                       colour at its centre), then the window
//                                       closes
//
// A section is a QML Item; its implicit size, when set, is the window's.
// The `GalleryLook` singleton gives the look's name, its dark and glass
// flags, the palette's colours by field name (`GalleryLook.palette.text`) and
// every icon path (`GalleryLook.iconPaths`).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>

#include "appearance/appearance.hpp"

class QQmlEngine;

namespace window {

struct GalleryRequest {
    QString section;
    QString look;
};

// The request of the environment, or none when no gallery is asked for.
std::optional<GalleryRequest> gallery_request();

// The settings whose palette is the named look; none for an unknown name.
std::optional<settings::Settings> gallery_settings(const QString& look);

// What QML reads of the look a gallery page is shown in.
class GalleryLook : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString look MEMBER look_ CONSTANT)
    Q_PROPERTY(QString section MEMBER section_ CONSTANT)
    Q_PROPERTY(bool dark MEMBER dark_ CONSTANT)
    Q_PROPERTY(bool glass MEMBER glass_ CONSTANT)
    Q_PROPERTY(QVariantMap palette MEMBER palette_ CONSTANT)
    Q_PROPERTY(QUrl page MEMBER page_ CONSTANT)
    // Every icon asset path, for the icons section.
    Q_PROPERTY(QStringList iconPaths MEMBER icon_paths_ CONSTANT)

public:
    GalleryLook(const GalleryRequest& request, const appearance::Palette& palette, QObject* parent = nullptr);

private:
    QString look_;
    QString section_;
    bool dark_ = false;
    bool glass_ = false;
    QVariantMap palette_;
    QUrl page_;
    QStringList icon_paths_;
};

// The palette's colours as QML colours, by the palette's field names.
QVariantMap palette_colours(const appearance::Palette& palette);

}  // namespace window
