/*
 * Makes FieldId's enum values readable by name in QML, which cannot create a FieldId.
 */
#include "qt_kit/field_ids.hpp"

#include <QQmlEngine>

namespace qt_kit {

void register_field_ids() {
    qmlRegisterUncreatableMetaObject(FieldId::staticMetaObject, "Torvane.Kit", 1, 0, "FieldId",
                                     QStringLiteral("an enum's names only"));
}

}  // namespace qt_kit
