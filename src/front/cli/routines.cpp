/*
 * Answers three small lookups for command handlers: an instance's folder, a prepared version's
 * name, and whether a JSON list holds a given name.
 */
#include "cli/routines.hpp"

#include "game_builds/prepared.hpp"
#include "instance_service/instance_service.hpp"

namespace cli {

base::Result<std::filesystem::path> instance_folder_for(const run_context::Folders& folders,
                                                            std::optional<std::string_view> name) {
    return instance_service::instance_folder(folders, name ? std::optional<std::string>(*name) : std::nullopt);
}

// Without a name the preparation check is skipped, so none can mean either not given or not
// prepared.
std::optional<std::string> prepared_version_or_none(const run_context::Folders& folders,
                                                    std::optional<std::string_view> name) {
    if (!name || !game_builds::version_is_prepared(folders, *name)) return std::nullopt;
    return std::string(*name);
}

// An element that is no object, or whose `name` is absent or not a string, is passed over without
// an error.
bool has_entry_named(std::span<const json::Value> list, std::string_view name) {
    for (const auto& element : list) {
        const json::Value* member = element.is_object() ? element.find("name") : nullptr;
        const json::String* text = member ? member->as_string() : nullptr;
        if (text && *text == name) return true;
    }
    return false;
}

}  // namespace cli
