/*
 * Asks the display server through the toolkit's X11 connection whether the primary button is down,
 * and takes no answer as held.
 */
#include "window/start/pointer_state.hpp"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include "platform/display_pointer.hpp"

namespace window {

bool primary_button_held() {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return platform::primary_button_held(x11 ? x11->connection() : nullptr).value_or(true);
#else
    return true;
#endif
}

}  // namespace window
