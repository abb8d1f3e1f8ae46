// The shared text fields as the pages draw them: each field's frame by id and
// look as plain data, and what Enter in a field does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/appearance.hpp"
#include "colour/colour.hpp"
#include "line_edit/text_fields.hpp"

namespace launcher_view {

struct FieldFrame {
    std::string element_id;  // "field-{Name}"
    double width = 0;
    std::optional<double> height;  // none: the parent's full height
    double padding = 0;            // left and right
    double radius = 0;
    std::string font_family = "Geist";
    double font_size = 14;
    int font_weight = 400;
    colour::Hsla fill;
    double border_width = 0;
    colour::Hsla border;
    // The glass look's focus ring over the whole frame.
    std::optional<double> ring_radius;
    double ring_width = 2;
    colour::Colour ring = 0;
    bool masked = false;
    std::string placeholder;  // translated
    bool focused = false;
    bool error = false;
    bool all_selected = false;

    bool operator==(const FieldFrame&) const = default;
};

// A field's frame in the palette's look.
FieldFrame field_frame(std::uint8_t id, const appearance::Palette& palette, bool focused, bool error);

// The pages' work that Enter in a field starts. Each page fills in its own; an
// action nobody filled does nothing.
class FieldActions {
public:
    virtual ~FieldActions() = default;
    virtual void create_hosted_server() {}
    virtual void let_player_in(const std::string& /*name*/) {}
    virtual void save_tailscale_token(const std::string& /*token*/) {}
    virtual void add_saved_server() {}
    virtual void save_launch_hooks() {}
    // The launch settings' instance, if they show one.
    virtual std::optional<std::string> launch_settings_instance() { return std::nullopt; }
    // False when the memory reader refuses the text.
    virtual bool save_memory_limit(const std::string& /*instance*/, const std::string& /*text*/) { return true; }
    virtual void submit_offline_name() {}
    virtual void confirm_instance_dialog() {}
    // Escape in a field: the dialogs it may close.
    virtual void close_server_delete_confirm() {}
    virtual void close_create_server_dialog() {}
    virtual void close_instance_dialog() {}
};

// A key in a shared field: whether the field took it (else it travels on to the
// window), and whether Escape gave the keyboard focus away.
struct FieldKeyOutcome {
    bool handled = false;
    bool submitted = false;
    bool drop_focus = false;
};

// The field drawn this frame: its frame in the palette's look, its state fitted to the width.
FieldFrame shared_text_field(line_edit::TextFields& fields, const appearance::Palette& palette, std::uint8_t id,
                             std::string_view placeholder, double width);

// A Minecraft name: 3 to 16 of A-Z, a-z, 0-9 and "_".
bool minecraft_name(std::string_view name);
// "+" then decimal digits, at most 65535; a lone sign, another character or a
// larger value give none.
std::optional<std::uint16_t> read_port(std::string_view text);
// The console line a typed command sends: trimmed, every leading "/" removed.
std::string console_command(std::string_view typed);
// A name added to the create-server dialog's players, once: false when it is no name or listed.
bool add_friend_name(std::vector<std::string>& players, std::string_view typed);

inline constexpr std::string_view port_message = "Use a number from 1024 to 65535 (25565 is Minecraft's own).";
inline constexpr std::string_view motd_message = "Type the line players see under the name.";
inline constexpr std::string_view player_name_message = "A Minecraft name has 3 to 16 letters, digits or underscores.";
inline constexpr std::string_view email_message = "That isn't an email address.";

}  // namespace launcher_view
