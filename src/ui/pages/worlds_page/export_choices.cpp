/*
 * Prepares the export panel: it picks the instance, then lists that instance's worlds from its
 * folder each time the panel opens, so ticks from an earlier opening are not kept.
 */
#include "worlds_page/export_choices.hpp"

namespace worlds_page {

std::vector<ExportWorldChoice> export_world_choices(const std::vector<worlds::WorldRow>& rows) {
    std::vector<ExportWorldChoice> choices;
    for (const auto& row : rows) choices.push_back({row.folder, row.name, false});
    return choices;
}

void toggle_export_panel(std::optional<ExportPanel>& panel, const std::vector<InstanceChoice>& instances,
                         std::string_view selected) {
    if (panel) {
        panel.reset();
        return;
    }
    // Without an instance the panel stays closed, and front() below needs at least one.
    if (instances.empty()) return;
    const InstanceChoice* chosen = &instances.front();
    for (const auto& instance : instances)
        if (instance.name == selected) {
            chosen = &instance;
            break;
        }
    panel = ExportPanel{chosen->name, export_world_choices(worlds::list_worlds(chosen->folder)), std::nullopt, false, false};
}

}  // namespace worlds_page
