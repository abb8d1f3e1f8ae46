/*
 * Registers FieldId with QML as Torvane.Kit 1.0, for its enum names only, never as an instance.
 */
#include "window_kit/field_ids.hpp"

#include <QQmlEngine>

namespace window_kit {

void register_field_ids() {
    qmlRegisterUncreatableMetaObject(FieldId::staticMetaObject, "Torvane.Kit", 1, 0, "FieldId",
                                     QStringLiteral("an enum's names only"));
}

}  // namespace window_kit
