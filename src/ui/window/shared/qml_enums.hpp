// The back end's enums that QML passes back to us, exported by name so the
// QML reads `kind: ButtonKind.Secondary` instead of a bare number. Each value
// is taken from the back end's own enum, so the two cannot drift apart.
#pragma once

#include <QObject>

#include "home/console.hpp"
#include "home/home.hpp"
#include "home/play_button.hpp"
#include "launcher_view/servers/flat_server_create.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/settings/look_pages.hpp"
#include "launcher_view/shared/flat_widgets.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "new_instance/new_instance.hpp"
#include "settings_page/settings_page.hpp"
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

// The Play button's looks (`HomeView.play.state`).
class PlayState {
    Q_GADGET

public:
    enum Value {
        Updating = static_cast<int>(home::PlayState::Updating),
        Installing = static_cast<int>(home::PlayState::Installing),
        Preparing = static_cast<int>(home::PlayState::Preparing),
        Starting = static_cast<int>(home::PlayState::Starting),
        Stop = static_cast<int>(home::PlayState::Stop),
        Update = static_cast<int>(home::PlayState::Update),
        Play = static_cast<int>(home::PlayState::Play),
    };
    Q_ENUM(Value)
};

// A preparation step against the running phase (`HomeView.preparation.steps`).
class StepState {
    Q_GADGET

public:
    enum Value {
        Done = static_cast<int>(home::StepState::Done),
        Current = static_cast<int>(home::StepState::Current),
        Ahead = static_cast<int>(home::StepState::Ahead),
    };
    Q_ENUM(Value)
};

// What the instance dialog makes (`InstanceDialogView.kind`).
class InstanceKind {
    Q_GADGET

public:
    enum Value {
        Torvane = static_cast<int>(new_instance::Kind::Torvane),
        Vanilla = static_cast<int>(new_instance::Kind::Vanilla),
        Modded = static_cast<int>(new_instance::Kind::Modded),
    };
    Q_ENUM(Value)
};

// A server setting row's control (`row.control` of the servers' settings).
class SettingControl {
    Q_GADGET
    using Control = launcher_view::FlatServerDetail::Row::Control;

public:
    enum Value {
        Field = static_cast<int>(Control::Field),
        Choice = static_cast<int>(Control::Choice),
        Stepper = static_cast<int>(Control::Stepper),
        Switch = static_cast<int>(Control::Switch),
    };
    Q_ENUM(Value)
};

// A console line's kind (`lines[].kind` of the Console tab).
class LineKind {
    Q_GADGET

public:
    enum Value {
        Plain = static_cast<int>(home::LineKind::Plain),
        Warning = static_cast<int>(home::LineKind::Warning),
        Error = static_cast<int>(home::LineKind::Error),
    };
    Q_ENUM(Value)
};

// The side list's status dot tones (`rows[].tone` of the side list).
class StatusTone {
    Q_GADGET

public:
    enum Value {
        Ready = static_cast<int>(launcher_view::StatusTone::Ready),
        Starting = static_cast<int>(launcher_view::StatusTone::Starting),
        Missing = static_cast<int>(launcher_view::StatusTone::Missing),
        Offer = static_cast<int>(launcher_view::StatusTone::Offer),
        Faint = static_cast<int>(launcher_view::StatusTone::Faint),
    };
    Q_ENUM(Value)
};

// The Settings game status text's colour (`updates.gameTextTone`).
class GameTextTone {
    Q_GADGET

public:
    enum Value {
        Ink = static_cast<int>(settings_page::GameTextTone::Ink),
        Warning = static_cast<int>(settings_page::GameTextTone::Warning),
        Success = static_cast<int>(settings_page::GameTextTone::Success),
    };
    Q_ENUM(Value)
};

// Registers the enums above in Torvane.Window.
void register_qml_enums();

}  // namespace window
