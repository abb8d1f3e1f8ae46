/*
 * Fills the two hooks that follow an install: staging drops its result, and the repair hook
 * captures the folders by value to outlive this call.
 */
#include "preparation/preparation.hpp"

namespace preparation {

game_builds::InstallSeams install_seams(const run_context::Folders& folders) {
    game_builds::InstallSeams seams;
    seams.stage_client_resources = [](const std::filesystem::path& versions, std::string_view tag) {
        (void)stage_client_resources(versions, tag);
    };
    seams.add_missing_resource_parts = [folders](std::string_view tag) { add_missing_resource_parts(folders, tag); };
    return seams;
}

}  // namespace preparation
