#include "window/shared/qml_enums.hpp"

#include <QQmlEngine>

namespace window {

void register_qml_enums() {
    const auto reason = QStringLiteral("an enum's names only");
    qmlRegisterUncreatableMetaObject(ButtonKind::staticMetaObject, "Torvane.Window", 1, 0, "ButtonKind", reason);
    qmlRegisterUncreatableMetaObject(LargeButtonKind::staticMetaObject, "Torvane.Window", 1, 0, "LargeButtonKind",
                                     reason);
    qmlRegisterUncreatableMetaObject(LookSlider::staticMetaObject, "Torvane.Window", 1, 0, "LookSlider", reason);
    qmlRegisterUncreatableMetaObject(CreateField::staticMetaObject, "Torvane.Window", 1, 0, "CreateField", reason);
}

}  // namespace window
