// The back end's enums that QML passes back to us, exported by name so the
// QML reads `kind: ButtonKind.Secondary` instead of a bare number. Each value
// is taken from the back end's own enum, so the two cannot drift apart.
#pragma once

#include <QObject>

#include "launcher_view/flat_server_create.hpp"
#include "launcher_view/flat_widgets.hpp"
#include "launcher_view/look_pages.hpp"
#include "shell/shell.hpp"

namespace window {

// The themed button's kinds (`ThemedButton.kind`, `Themed.button`).
class ButtonKind {
    Q_GADGET

public:
    enum Value {
        Primary = static_cast<int>(launcher_view::ButtonKind::Primary),
        Secondary = static_cast<int>(launcher_view::ButtonKind::Secondary),
        Quiet = static_cast<int>(launcher_view::ButtonKind::Quiet),
    };
    Q_ENUM(Value)
};

// The frame's large button's kinds (`Widgets.largeButton`).
class LargeButtonKind {
    Q_GADGET

public:
    enum Value {
        Primary = static_cast<int>(shell::LargeButtonKind::Primary),
        Secondary = static_cast<int>(shell::LargeButtonKind::Secondary),
        Quiet = static_cast<int>(shell::LargeButtonKind::Quiet),
    };
    Q_ENUM(Value)
};

// The look's sliders and the accent's hue strip (`LookPages.slider`, `track`).
class LookSlider {
    Q_GADGET

public:
    enum Value {
        Glass = static_cast<int>(launcher_view::LookSliderKind::Glass),
        Blur = static_cast<int>(launcher_view::LookSliderKind::Blur),
        Hue = static_cast<int>(launcher_view::LookSliderKind::Hue),
    };
    Q_ENUM(Value)
};

// The create-server dialog's typed fields (`FlatPagesView.serversCreateField`).
class CreateField {
    Q_GADGET

public:
    enum Value {
        Name = static_cast<int>(launcher_view::CreateField::Name),
        Seed = static_cast<int>(launcher_view::CreateField::Seed),
        Friends = static_cast<int>(launcher_view::CreateField::Friends),
    };
    Q_ENUM(Value)
};

// Registers the enums above in Torvane.Window.
void register_qml_enums();

}  // namespace window
