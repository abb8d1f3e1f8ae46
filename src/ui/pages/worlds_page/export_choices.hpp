// The worlds offered by an instance's export panel, none ticked at first.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "worlds/world_rows.hpp"

namespace worlds_page {

struct ExportWorldChoice {
    std::string folder;
    std::string name;
    bool selected = false;
    bool operator==(const ExportWorldChoice&) const = default;
};

struct ExportPanel {
    std::string instance;
    std::vector<ExportWorldChoice> worlds;
    std::optional<std::string> notice;
    bool exporting = false;
    bool done = false;
};

struct InstanceChoice {
    std::string name;
    std::filesystem::path folder;
};

std::vector<ExportWorldChoice> export_world_choices(const std::vector<worlds::WorldRow>& rows);

// Closes an open panel; else opens it for the selected instance ("torvane"
// meaning none; the first when no name matches), listing its worlds anew.
void toggle_export_panel(std::optional<ExportPanel>& panel, const std::vector<InstanceChoice>& instances,
                         std::string_view selected);

}  // namespace worlds_page
