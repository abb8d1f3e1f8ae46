/*
 * Turns the desktop portal's color-scheme setting into a light or dark choice. At the start the
 * portal is asked with a blocking call, and the palette decides when it gives no preference;
 * afterwards PortalWatcher follows the SettingChanged signal. Both ways unwrap and map the value
 * with the same helpers, so a change to "no preference" leaves the last appearance standing.
 */
#include "window/start/portal.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <filesystem>
#include <system_error>

#include "platform/environment.hpp"

namespace window {
namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString name_space = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");
constexpr int answer_wait_ms = 500;

// Read wraps the value in one more variant than ReadOne.
std::optional<unsigned> unwrap(QVariant value) {
    // Each pass peels one variant, so a 1 wrapped twice is reached in two; the bound ends the loop
    // on deeper nesting, which then fails as a number.
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    bool ok = false;
    const unsigned number = value.toUInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<unsigned> read_scheme(const QString& method) {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    auto call = QDBusMessage::createMethodCall(service, path, interface, method);
    call << name_space << key;
    // The wait counts for each call: a portal silent to both ReadOne and Read can hold the caller
    // for twice 500 ms.
    const auto reply = bus.call(call, QDBus::Block, answer_wait_ms);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return unwrap(reply.arguments().first());
}

}  // namespace

bool session_bus_present() {
    if (platform::env::bytes("DBUS_SESSION_BUS_ADDRESS")) return true;
    const auto runtime = platform::env::path("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The error code keeps an unreadable directory from throwing; it counts as no bus.
    return runtime && std::filesystem::exists(*runtime / "bus", ec);
}

std::optional<appearance::WindowAppearance> appearance_of_scheme(unsigned value) {
    if (value == 1) return appearance::WindowAppearance::Dark;
    if (value == 2) return appearance::WindowAppearance::Light;
    return std::nullopt;
}

std::optional<appearance::WindowAppearance> portal_appearance() {
    if (!session_bus_present()) return std::nullopt;
    // ReadOne is the current form; older portals only have Read.
    auto value = read_scheme(QStringLiteral("ReadOne"));
    if (!value) value = read_scheme(QStringLiteral("Read"));
    return value ? appearance_of_scheme(*value) : std::nullopt;
}

appearance::WindowAppearance window_appearance() {
    if (auto answered = portal_appearance()) return *answered;
    const auto window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so 127 is dark and 128 is light.
    return window.lightness() < 128 ? appearance::WindowAppearance::Dark : appearance::WindowAppearance::Light;
}

PortalWatcher::PortalWatcher(std::function<void(appearance::WindowAppearance)> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
    if (!session_bus_present()) return;
    // The slot is found by this text at run time, so its name and parameter types must change
    // together with the declaration.
    QDBusConnection::sessionBus().connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                                          SLOT(setting_changed(QString, QString, QDBusVariant)));
}

void PortalWatcher::setting_changed(const QString& changed_space, const QString& changed_key,
                                    const QDBusVariant& value) {
    // The portal sends this signal for other settings as well, so both the namespace and the key
    // have to match.
    if (changed_space != name_space || changed_key != key) return;
    if (auto scheme = unwrap(value.variant()))
        if (auto appearance = appearance_of_scheme(*scheme)) changed_(*appearance);
}

}  // namespace window
