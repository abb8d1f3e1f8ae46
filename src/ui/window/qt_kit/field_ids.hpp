// The shared text fields' ids by name, so a QML line field reads
// `fieldId: FieldId.Port` instead of a bare byte. The values are the back
// end's own ids.
#pragma once

#include <QObject>

#include "line_edit/text_fields.hpp"

namespace qt_kit {

class FieldId {
    Q_GADGET

public:
    enum Value {
        Name = line_edit::id_of(line_edit::TextField::Name),
        Seed = line_edit::id_of(line_edit::TextField::Seed),
        Players = line_edit::id_of(line_edit::TextField::Players),
        Command = line_edit::id_of(line_edit::TextField::Command),
        AddPlayer = line_edit::id_of(line_edit::TextField::AddPlayer),
        Motd = line_edit::id_of(line_edit::TextField::Motd),
        Port = line_edit::id_of(line_edit::TextField::Port),
        Token = line_edit::id_of(line_edit::TextField::Token),
        Email = line_edit::id_of(line_edit::TextField::Email),
        InstanceName = line_edit::id_of(line_edit::TextField::InstanceName),
        InstanceGroup = line_edit::id_of(line_edit::TextField::InstanceGroup),
        InstanceVersion = line_edit::id_of(line_edit::TextField::InstanceVersion),
        InstanceModsFilter = line_edit::id_of(line_edit::TextField::InstanceModsFilter),
        ServerName = line_edit::id_of(line_edit::TextField::ServerName),
        ServerAddress = line_edit::id_of(line_edit::TextField::ServerAddress),
        ConsoleSearch = line_edit::id_of(line_edit::TextField::ConsoleSearch),
        PreLaunch = line_edit::id_of(line_edit::TextField::PreLaunch),
        Wrapper = line_edit::id_of(line_edit::TextField::Wrapper),
        LaunchEnv = line_edit::id_of(line_edit::TextField::LaunchEnv),
        PostExit = line_edit::id_of(line_edit::TextField::PostExit),
        MemoryLimit = line_edit::id_of(line_edit::TextField::MemoryLimit),
        OfflineName = line_edit::id_of(line_edit::TextField::OfflineName),
        DeleteServer = line_edit::id_of(line_edit::TextField::DeleteServer),
        AccentHex = line_edit::id_of(line_edit::TextField::AccentHex),
        ShopGift = line_edit::id_of(line_edit::TextField::ShopGift),
        FriendCode = line_edit::id_of(line_edit::TextField::FriendCode),
    };
    Q_ENUM(Value)
};
// A new field needs its name here too.
static_assert(line_edit::FIELD_COUNT == 26);

// Registers FieldId in Torvane.Kit.
void register_field_ids();

}  // namespace qt_kit
