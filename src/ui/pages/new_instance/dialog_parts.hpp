// What the instance dialog's parts share: the instance list it reads, its
// text fields, the overlay's flags, the name that follows a pick, and the
// game a dialog's choice plays.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "line_edit/text_fields.hpp"
#include "new_instance/new_instance.hpp"
#include "shell_messages/instance_requests.hpp"

namespace new_instance {

using launcher_view::Launcher;
using line_edit::TextField;
using line_edit::id_of;

constexpr std::string_view home_id = instances::home_id;

const std::vector<instances::ListedInstance>& listed(Launcher& launcher);
const instances::ListedInstance* find_id(const std::vector<instances::ListedInstance>& list,
                                         const std::optional<std::string>& id);
std::string field_text(Launcher& launcher, TextField field);
std::string trimmed_field(Launcher& launcher, TextField field);
void set_field(Launcher& launcher, TextField field, std::string text);
void sync_overlay(Launcher& launcher);

// Before a pick: the default name, so the name follows the choice only while
// the player has not typed their own, and the (version, loader) pair a picked
// loader version belongs to.
struct BeforePick {
    std::optional<std::string> default_name;
    std::optional<std::string> minecraft;
    Loader loader = Loader::Fabric;
};
BeforePick before_pick(Launcher& launcher);
void after_pick(Launcher& launcher, const BeforePick& before);

std::string_view loader_word(Loader loader);

// What a dialog's kind plays now; none for the game itself, or nothing known.
struct Picked {
    bool known = false;
    std::optional<instances::JavaChoice> choice;  // none: the game itself
};
Picked picked_version(const InstanceDialog& dialog, const MinecraftVersions& minecraft,
                      const instances::ListedInstance* entry);
std::optional<std::string> highlight_version(const InstanceDialog& dialog, const MinecraftVersions& minecraft);
shell_messages::JavaChoiceRow choice_row(const instances::JavaChoice& choice);
std::string game_version_of(Launcher& launcher, const InstanceDialog& dialog);

void sync_memory_field(Launcher& launcher);
std::vector<std::string> downloadable_releases(const launcher_view::Shell& shell);

}  // namespace new_instance
