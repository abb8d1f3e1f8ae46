// What the preparer reads out of a jar: entry names, whole entries, the
// JSON resources under a folder, and entries written out only when the file
// in place differs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/archive.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/staged_copy.hpp"

namespace torvane_prepare {

// `Archive::open`: "{path}: {error}".
base::Result<SharedArchive> open_archive(const std::filesystem::path& path);
// Every entry's name, in the archive's order.
std::vector<std::string> entry_names(const Archive& archive);
// The named entry's whole content; "{name}: {error}" when it is missing or unreadable.
base::Result<std::string> read_entry(const Archive& archive, std::string_view name);
// `read_entry` as UTF-8 text; "{name}: {error}" with the decoder's message.
base::Result<std::string> read_entry_text(const Archive& archive, std::string_view name);
// The ".json" entries under `prefix`, in ascending byte order of their
// names: key "minecraft:" and the name between the prefix and ".json",
// value the entry's text as a JSON string, unparsed.
base::Result<pyjson::Value> read_jar_resources(const Archive& archive, std::string_view prefix);
// Writes the entry to `destination` unless a file there has the entry's
// size and CRC-32 already (read in 16 KiB pieces to tell). Failures: the
// reader's message alone for a missing entry, the system's alone for the
// file in place, else those of the folder, the read and the write.
base::Result<void> extract_if_changed(const Archive& archive, std::string_view name,
                                          const std::filesystem::path& destination);
// The same, staged in a temporary sibling for the caller to flush and commit;
// none when the file in place already holds it.
base::Result<std::optional<StagedCopy>> stage_if_changed(const Archive& archive, std::string_view name,
                                                             const std::filesystem::path& destination, Flush flush);

}  // namespace torvane_prepare
