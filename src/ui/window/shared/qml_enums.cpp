/*
 * Makes the wrapped enums' names readable from QML under version 1.0 of Torvane.Window. Each call
 * hands over a gadget's meta-object, from which QML takes the values declared with Q_ENUM. Run it
 * before loading QML that reads these names, and give a new enum class its own call here, since
 * declaring it in the header registers nothing.
 */
#include "window/shared/qml_enums.hpp"

#include <QQmlEngine>

namespace window {

void register_qml_enums() {
    // QML reports this text when a file tries to create one of the types as an object; reading a
    // value such as `StepState.Done` is unaffected.
    const auto reason = QStringLiteral("an enum's names only");
    qmlRegisterUncreatableMetaObject(ButtonKind::staticMetaObject, "Torvane.Window", 1, 0, "ButtonKind", reason);
    qmlRegisterUncreatableMetaObject(LargeButtonKind::staticMetaObject, "Torvane.Window", 1, 0, "LargeButtonKind",
                                     reason);
    qmlRegisterUncreatableMetaObject(LookSlider::staticMetaObject, "Torvane.Window", 1, 0, "LookSlider", reason);
    qmlRegisterUncreatableMetaObject(CreateField::staticMetaObject, "Torvane.Window", 1, 0, "CreateField", reason);
    qmlRegisterUncreatableMetaObject(PlayState::staticMetaObject, "Torvane.Window", 1, 0, "PlayState", reason);
    qmlRegisterUncreatableMetaObject(StepState::staticMetaObject, "Torvane.Window", 1, 0, "StepState", reason);
    qmlRegisterUncreatableMetaObject(InstanceKind::staticMetaObject, "Torvane.Window", 1, 0, "InstanceKind", reason);
    qmlRegisterUncreatableMetaObject(LineKind::staticMetaObject, "Torvane.Window", 1, 0, "LineKind", reason);
    qmlRegisterUncreatableMetaObject(StatusTone::staticMetaObject, "Torvane.Window", 1, 0, "StatusTone", reason);
    qmlRegisterUncreatableMetaObject(GameTextTone::staticMetaObject, "Torvane.Window", 1, 0, "GameTextTone", reason);
    qmlRegisterUncreatableMetaObject(SettingControl::staticMetaObject, "Torvane.Window", 1, 0, "SettingControl",
                                     reason);
}

}  // namespace window
