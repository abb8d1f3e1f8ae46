// An item found by its name through the items' own tree: a QML item need not
// be a QObject child of the item it lies in, so QObject::findChild misses it.
#pragma once

#include <QQuickItem>
#include <QStringView>

namespace qt_kit {

// The first item of that name under `root` (not `root` itself); with
// `shown_only`, hidden items and everything under them are passed over.
QQuickItem* named_item(const QQuickItem& root, QStringView name, bool shown_only = false);

}  // namespace qt_kit
