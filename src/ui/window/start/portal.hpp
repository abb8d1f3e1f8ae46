// The desktop's light or dark preference, from the desktop portal's
// `color-scheme` setting over the session bus; without an answer, the
// lightness of the toolkit's window palette.
#pragma once

#include <QDBusVariant>
#include <QObject>
#include <functional>
#include <optional>

#include "appearance/appearance.hpp"

namespace window {

// Only a bus that is there: asking for one that is not would have libdbus
// start its own daemon for this process.
bool session_bus_present();

// The portal's value: 1 prefers dark, 2 prefers light, 0 (no preference) and
// anything else say nothing.
std::optional<appearance::WindowAppearance> appearance_of_scheme(unsigned value);

// Asks the portal once (a short wait, so a stuck bus never holds the window back).
std::optional<appearance::WindowAppearance> portal_appearance();
appearance::WindowAppearance window_appearance();

// Calls `changed` on the GUI thread when the portal announces a new colour scheme.
class PortalWatcher : public QObject {
    Q_OBJECT
public:
    explicit PortalWatcher(std::function<void(appearance::WindowAppearance)> changed, QObject* parent = nullptr);

private slots:
    void setting_changed(const QString& name_space, const QString& key, const QDBusVariant& value);

private:
    std::function<void(appearance::WindowAppearance)> changed_;
};

}  // namespace window
