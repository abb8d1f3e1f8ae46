// The sub-lists the Mods page takes of the program's rows, one rule each: in
// the rows' order, pointing into them (which must outlive the result), or
// as new records where a job takes them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shell_messages/call_message.hpp"
#include "shell_messages/content_requests.hpp"
#include "shell_messages/modpack_calls.hpp"

namespace launcher_view {

// A port's mods of the chip's status; every one under All (none).
std::vector<const shell_messages::ListedPortRow*> packs_for_filter(std::span<const shell_messages::ListedPortRow> rows,
                                                                   std::optional<shared_enums::PortStatus> status);

// The rows of the page's content kind; a row that names no kind is a mod.
std::vector<const shell_messages::ModRow*> installed_of_kind(std::span<const shell_messages::ModRow> rows,
                                                             std::uint8_t kind);

// What "Update all" updates: the rows whose (source, project) the update
// check found newer.
using KnownUpdates = std::map<std::pair<content::SourceId, std::string>, std::string>;
std::vector<shell_messages::UpdateItem> entries_to_update(std::span<const shell_messages::ModRow> rows,
                                                          const KnownUpdates& updates);

}  // namespace launcher_view
