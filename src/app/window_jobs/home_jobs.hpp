// The home page's lists on the program's side: the saved servers of an
// instance with their status pings, the console log shared on the paste
// service and deleted again, and a world's data packs.
#pragma once

#include <span>

#include "shell_messages/call_message.hpp"
#include "shell_messages/instance_calls.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

std::span<const Job> home_jobs();
// The calls "home-servers", "add-server" and "home-mods".
base::Result<shell_messages::HomeServersReply> home_servers(const Context& context,
                                                           const shell_messages::HomeServers& request);
base::Result<shell_messages::SavedServerRow> add_saved_server(const Context& context,
                                                              const shell_messages::AddServer& request);
base::Result<shell_messages::HomeModsReply> home_mods(const Context& context, const shell_messages::HomeMods& request);
// The calls "instance-mods" (the Mods tab's rows; the job of that name
// reads them again off the window's thread) and "switch-mod-file" (a Java
// Edition instance's jar turned on or off by its name).
base::Result<shell_messages::InstanceModsReply> instance_mods(const Context& context,
                                                              const shell_messages::InstanceMods& request);
base::Result<shell_messages::Done> switch_mod_file(const Context& context, const shell_messages::SwitchModFile& request);
// The calls "world-datapacks", "add-datapack" and "trash-datapack" of a world's data-pack panel.
base::Result<shell_messages::WorldDatapacksReply> world_datapacks(const Context& context,
                                                                  const shell_messages::WorldDatapacks& request);
base::Result<shell_messages::DatapackRow> add_world_datapack(const Context& context,
                                                             const shell_messages::AddDatapack& request);
base::Result<shell_messages::DatapackRow> trash_world_datapack(const Context& context,
                                                               const shell_messages::TrashDatapack& request);
// The call "launch-hooks": the launch panel's read, Save and switches.
base::Result<shell_messages::LaunchHooksReply> launch_hooks(const Context& context,
                                                           const shell_messages::LaunchHooks& request);
// The call "crash-report-text": the crash card's Copy report.
base::Result<shell_messages::CrashReportText> crash_report_text(const Context& context,
                                                               const shell_messages::CrashReport& request);

}  // namespace window_jobs
