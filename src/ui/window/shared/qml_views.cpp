/*
 * Builds WindowStart under its parent; its CONSTANT properties must be filled before QML reads
 * them.
 */
#include "window/shared/qml_views.hpp"

namespace window {

WindowStart::WindowStart(QObject* parent) : QObject(parent) {}

}  // namespace window
