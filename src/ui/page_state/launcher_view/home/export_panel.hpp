// The export panel of an instance: its worlds to switch on, the file's kind,
// the export running on a job and its outcome; and what the panel draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell_messages/job_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

enum class ExportFormat : std::uint8_t { Mrpack = 0, Zip = 1 };

struct ExportWorld {
    std::string folder;  // under saves, as the export takes it
    std::string name;    // as shown
    bool chosen = false;
};

struct ExportPanel {
    std::string instance;  // the listed id of the instance it was opened for
    std::vector<ExportWorld> worlds;
    ExportFormat format = ExportFormat::Mrpack;
    bool running = false;
    // The last run's sentence; the file it wrote, or its failure.
    struct Outcome {
        std::string text;
        std::optional<std::string> path = {};
        bool failed = false;
    };
    std::optional<Outcome> outcome;
    // Which opening of the panel a run belongs to: a run of a closed panel
    // still writes its file, but its answer is not shown by a later one.
    std::uint64_t opening = 0;
};

// Closes an open panel; else opens it for the instance with its worlds (read
// now through the program), none chosen, .mrpack, no outcome.
void toggle_export_panel(Shell& shell, const ShellHooks& hooks, const std::string& instance);
// The way in of the instance menus: the Overview shows and the panel opens
// for the instance, unless it is already open for it.
void open_export_panel(Shell& shell, const ShellHooks& hooks, const std::string& instance);
// The panel of another instance than the shown one closes.
void keep_export_panel_for(Shell& shell, std::string_view instance);
void choose_export_format(Shell& shell, ExportFormat format);
void flip_export_world(Shell& shell, std::size_t index);
// One run at a time: while one runs, or with no panel, nothing happens.
void start_export(Shell& shell, const ShellHooks& hooks);
// The job's answer, shown only by the opening that started it.
void export_done(Shell& shell, shell_messages::InstanceExported done);

// What the panel draws, in both looks.
struct ExportPanelView {
    struct Button {
        std::string id;
        std::string label;
        int kind = 2;
        bool chosen = false;
    };
    std::string heading;  // "Export to share"
    std::vector<Button> formats;
    std::string description;
    std::string worlds_heading;
    std::optional<std::string> no_worlds;
    std::vector<ExportWorld> worlds;  // the row of index i is "export-world-{i}"
    std::string carried;
    std::string run_label;
    bool running = false;
    std::optional<std::string> running_text;
    std::optional<ExportPanel::Outcome> outcome;
    std::string show_label;
};
ExportPanelView export_panel_view(const ExportPanel& panel);

}  // namespace launcher_view
