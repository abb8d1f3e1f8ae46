/*
 * Describes how a text field looks and decides what its keys do. For drawing, text_field takes the
 * focus and error state from the shared fields, and field_frame turns it into sizes and colours
 * for the flat or the glass look. For input, field_key lets the line editor handle the key first
 * and then acts on the outcome: Submit goes to an instance dialog or to submit_field, Cancel
 * closes dialogs and drops focus. submit_field validates the text by field and passes it to the
 * field actions, the server settings or the shell state, where most refusals are reported as well.
 */
#include "launcher_view/shared/text_field.hpp"

#include <algorithm>

#include "base/unicode.hpp"
#include "line_edit/line_edit.hpp"
#include "glass_ui/glass_ui.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "launcher_view/servers/sharing.hpp"
#include "line_edit/text_fields.hpp"

namespace launcher_view {
namespace {

using line_edit::TextField;

bool one_of(std::uint8_t id, std::initializer_list<TextField> fields) {
    return std::ranges::any_of(fields, [id](TextField f) { return line_edit::id_of(f) == id; });
}

// Membership here sets both the 36 px glass size and the 10 px focus ring radius, so a field moved
// between these lists changes both.
bool small_glass_field(std::uint8_t id) {
    return one_of(id, {TextField::AddPlayer, TextField::Motd, TextField::Port, TextField::Token,
                       TextField::InstanceModsFilter, TextField::ConsoleSearch, TextField::DeleteServer});
}

bool large_glass_field(std::uint8_t id) {
    return one_of(id, {TextField::Name, TextField::Seed, TextField::InstanceName, TextField::InstanceGroup,
                       TextField::InstanceVersion});
}

// Fields inside a frame their page draws: no tint of their own and no ring.
bool framed_by_page(std::uint8_t id) {
    return one_of(id, {TextField::Players, TextField::Command, TextField::OfflineName, TextField::FriendCode});
}

// The ring is the default accent's edge shade whatever the player's accent; made once per thread.
colour::Colour ring_colour() {
    thread_local const colour::Colour shade = colour::derive_accent_shade(colour::default_accent, 0.06F, 24.0F).accent_fg;
    return shade;
}

colour::Hsla transparent() { return colour::Hsla{0, 0, 0, 0}; }

}  // namespace

// Builds the frame from its arguments alone; width, placeholder and selection are filled in by
// shared_text_field. The flat look returns early, so everything after that block is glass.
FieldFrame field_frame(std::uint8_t id, const appearance::Palette& palette, bool focused, bool error) {
    FieldFrame f;
    f.element_id = line_edit::field_element_id(id);
    f.focused = focused;
    f.error = error;
    f.masked = line_edit::TextFields::masked(id);
    if (!palette.glass) {
        f.height = 36;
        f.padding = 12;
        f.radius = 0;
        f.fill = palette.field;
        f.border_width = 1;
        // An error outranks focus: a focused field in error keeps the danger border.
        f.border = error ? palette.danger : focused ? palette.accent_text : palette.border;
        // An invite code is read character by character.
        if (id == line_edit::id_of(TextField::FriendCode)) {
            f.height = 34;
            f.font_family = "Geist Mono";
            f.font_size = 12;
            // A see-through box whose resting border is drawn twice as strong.
            f.fill.a = 153.0F / 255.0F;
            // In error the danger border set above stays as it is, so neither the focus nor the
            // resting strength touches it.
            if (!error) {
                if (focused) f.border.a = 1;
                else f.border = palette.border.faded(2);
            }
        }
        return f;
    }
    // The base glass look, which the chain below adjusts by field. Fields it does not name, such
    // as Email or Token's neighbours in the settings, keep these values.
    f.height = 44;
    f.padding = 16;
    f.radius = 12;
    f.fill = glass_ui::text_input_fill(focused, error);
    if (small_glass_field(id)) {
        f.height = 36;
        f.padding = 12;
        f.radius = 10;
    } else if (large_glass_field(id) && !error) {
        // A large field in error skips this branch and keeps the base 44 px look, because the ink
        // fill set here would replace the fill chosen for the error.
        f.height = 48;
        f.font_size = 15;
        f.fill = glass_ui::ink(focused ? 0.10F : 0.06F);
    } else if (id == line_edit::id_of(TextField::Players) || id == line_edit::id_of(TextField::OfflineName)) {
        // An unset height leaves the frame without a fixed one; the page's own frame surrounds the
        // field.
        f.height.reset();
        f.padding = 14;
        f.fill = transparent();
    } else if (id == line_edit::id_of(TextField::FriendCode)) {
        // The hero's join field is the tinted box itself; the text sits in its room.
        f.height.reset();
        f.padding = 0;
        f.radius = 0;
        f.fill = transparent();
    } else if (id == line_edit::id_of(TextField::Command)) {
        f.height.reset();
        f.padding = 0;
        f.radius = 0;
        f.fill = transparent();
        f.font_family = "Geist Mono";
        f.font_size = 13;
    } else if (id == line_edit::id_of(TextField::AccentHex)) {
        f.height = 36;
        f.padding = 12;
        f.radius = 10;
        f.font_size = 13;
        f.font_weight = 500;
    }
    // An error suppresses the ring, and so does a frame drawn by the page, which would otherwise
    // get a second outline inside it.
    if (focused && !error && !framed_by_page(id)) {
        const bool small = small_glass_field(id) || id == line_edit::id_of(TextField::AccentHex);
        // Matches the corner radius set above: 10 for the 36 px fields, 12 for the others that can
        // get a ring.
        f.ring_radius = small ? 10 : 12;
        f.ring = ring_colour();
    }
    return f;
}

// Accepts 3 to 16 ASCII letters, digits or underscores. Counting bytes is enough, since a
// multi-byte character fails the second test anyway: "ab" and "Zoë" are refused, "Al_3" passes.
bool minecraft_name(std::string_view name) {
    if (name.size() < 3 || name.size() > 16) return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Takes decimal digits after at most one plus sign: "+25565" gives 25565, while "", "+", "++1" and
// "-1" give nothing. Zero is accepted here; a caller that needs a lower bound checks it itself.
std::optional<std::uint16_t> read_port(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checked after each digit, so the value is at most 65535 before the next multiplication
        // and cannot overflow, however long the text is.
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// Strips outer whitespace first so that the slashes are at the front: " //say hi " becomes "say
// hi". A lone "/" becomes empty, which submit_field does not send.
std::string console_command(std::string_view typed) {
    std::string_view text = base::unicode::trim(typed);
    while (text.starts_with('/')) text.remove_prefix(1);
    return std::string(text);
}

// Returns false and leaves the list alone for an invalid or already listed name, which lets the
// caller keep the typed text. Names are compared byte for byte, so case matters.
bool add_friend_name(std::vector<std::string>& players, std::string_view typed) {
    const std::string_view name = base::unicode::trim(typed);
    if (!minecraft_name(name) || std::ranges::find(players, name) != players.end()) return false;
    players.emplace_back(name);
    return true;
}

FieldFrame shared_text_field(line_edit::TextFields& fields, const appearance::Palette& palette, std::uint8_t id,
                             std::string_view placeholder, double width) {
    FieldFrame frame = field_frame(id, palette, fields.is_focused(id), fields.in_error(id));
    frame.width = width;
    frame.all_selected = fields.shows_all_selected(id);
    frame.placeholder = std::string(i18n::translate(placeholder));
    // The estimate until the row is laid out; the window measures after that.
    fields.field(id)->set_width(width);
    return frame;
}

FieldFrame Launcher::text_field(std::uint8_t id, std::string_view placeholder, double width) {
    return shared_text_field(text_fields, palette, id, placeholder, width);
}

// The outcome is translated for the caller: `handled` is true for anything but Ignored, and
// `drop_focus` is set on Cancel alone.
FieldKeyOutcome Launcher::field_key(std::uint8_t id, std::string_view key, std::optional<std::string_view> key_text,
                                    line_edit::Modifiers mods, line_edit::Clipboard& clipboard) {
    const auto outcome = line_edit::shared_field_key(text_fields, id, key, key_text, mods, clipboard);
    FieldKeyOutcome result;
    result.handled = outcome != line_edit::KeyOutcome::Ignored;
    result.submitted = outcome == line_edit::KeyOutcome::Submit;
    if (outcome == line_edit::KeyOutcome::Submit) {
        // These two belong to a dialog whose confirmation covers the whole dialog, so they bypass
        // submit_field.
        if (one_of(id, {TextField::InstanceName, TextField::InstanceGroup})) {
            if (field_actions) field_actions->confirm_instance_dialog();
        } else {
            submit_field(id);
        }
    } else if (outcome == line_edit::KeyOutcome::Cancel) {
        // All three are closed without asking which one is open.
        if (field_actions) {
            field_actions->close_server_delete_confirm();
            field_actions->close_create_server_dialog();
            field_actions->close_instance_dialog();
        }
        result.drop_focus = true;
    }
    // Comes after the actions above, so the redraw is requested once their changes are made.
    if (result.handled) redraw();
    return result;
}

void Launcher::submit_field(std::uint8_t id) {
    auto& fields = text_fields;
    FieldActions idle;
    // The idle object stands in when no actions are attached, so the cases below can call
    // `actions` without a null check. It lives for this call only.
    FieldActions& actions = field_actions ? *field_actions : idle;
    // Returns a copy, so the text remains valid after a case empties the field.
    const auto text = [&] { return fields.field(id)->text; };
    // Motd and Port are read without making a field that was never drawn.
    const auto looked_up = [&] {
        const auto state = fields.find(id);
        return state ? state->text : std::string();
    };
    switch (static_cast<TextField>(id)) {
    case TextField::Name:
    case TextField::Seed: actions.create_hosted_server(); return;
    case TextField::Players:
        // In the flat look Enter submits the whole form; in the glass look it adds one name to the
        // list.
        if (!palette.glass) {
            actions.create_hosted_server();
            return;
        }
        // The field is emptied only when the name was added, so a refused one stays for
        // correction.
        if (pages.create_server && add_friend_name(pages.create_server->players, text())) fields.empty(id);
        return;
    case TextField::Command: {
        const std::string typed = text();
        fields.empty(id);
        const std::string command = console_command(typed);
        // The field is already empty at this point, so a blank command or a closed server still
        // clears what was typed.
        if (command.empty() || !shell.servers.open) return;
        if (auto sent = send_server_command(shell, shell_hooks, command); !sent)
            shell.servers.page_error = sent.error().message();
        return;
    }
    case TextField::AddPlayer: {
        const std::string name(base::unicode::trim(text()));
        // On refusal the text stays in the field beside the error; it is emptied only once the
        // name is valid.
        if (!minecraft_name(name)) {
            fields.set_error(id, std::string(i18n::translate(player_name_message)));
            return;
        }
        fields.empty(id);
        actions.let_player_in(name);
        return;
    }
    case TextField::Motd: {
        const std::string motd(base::unicode::trim(looked_up()));
        if (motd.empty()) {
            shell.servers.page_error = std::string(i18n::translate(motd_message));
            shell.servers.problem.reset();
            return;
        }
        choice_context().services.set_server_setting("server.motd", motd);
        return;
    }
    case TextField::Port: {
        const auto port = read_port(base::unicode::trim(looked_up()));
        // Unreadable text and low numbers get the same message: "abc" and "1023" are refused,
        // "1024" is accepted.
        if (!port || *port < 1024) {
            fields.set_error(id, std::string(i18n::translate(port_message)));
            return;
        }
        choice_context().services.set_server_setting("server.port", std::to_string(*port));
        // Writes the parsed number rather than the typed text, so "+025565" is stored as "25565".
        return;
    }
    case TextField::Token: {
        const std::string token(base::unicode::trim(text()));
        // Text without the prefix stays in the field and nothing is saved.
        if (token.size() < 6 || !token.starts_with("tskey-")) return;
        actions.save_tailscale_token(token);
        fields.empty(id);
        return;
    }
    case TextField::Email: {
        const std::string address(base::unicode::trim(text()));
        // An empty address passes this test and goes on to invite_friend; only non-empty text
        // without an "@" stops here.
        if (!address.empty() && address.find('@') == std::string::npos) {
            shell.sharing.invitation_result = SharingState::Outcome{true, std::string(i18n::translate(email_message))};
            return;
        }
        if (auto made = invite_friend(shell, shell_hooks, address); !made)
            shell.sharing.invitation_result = SharingState::Outcome{true, made.error().message()};
        return;
    }
    case TextField::ServerName:
    case TextField::ServerAddress: actions.add_saved_server(); return;
    case TextField::PreLaunch:
    case TextField::Wrapper:
    case TextField::LaunchEnv:
    case TextField::PostExit: actions.save_launch_hooks(); return;
    case TextField::MemoryLimit: {
        const auto instance = actions.launch_settings_instance();
        if (!instance) return;
        if (actions.save_memory_limit(*instance, text())) {
            // clear_error takes no field id, so it is called only when the error belongs to this
            // field; otherwise it could remove another field's.
            if (fields.in_error(id)) fields.clear_error();
        } else {
            // The empty message marks the field as wrong without giving it a text.
            fields.set_error(id, {});
        }
        return;
    }
    case TextField::OfflineName: actions.submit_offline_name(); return;
    // Only raises a flag in the shop state; no lookup happens in this call.
    case TextField::ShopGift: shell.shop.find_recipient = true; return;
    // The home page joins on the field's own Enter.
    case TextField::FriendCode: return;
    // field_key has already sent the first two to the dialog's confirmation; for the rest Enter
    // has no action here.
    case TextField::InstanceName:
    case TextField::InstanceGroup:
    case TextField::InstanceVersion:
    case TextField::InstanceModsFilter:
    case TextField::ConsoleSearch:
    case TextField::DeleteServer:
    case TextField::AccentHex: return;
    }
}

}  // namespace launcher_view
