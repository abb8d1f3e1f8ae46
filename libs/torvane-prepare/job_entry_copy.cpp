#include <unordered_map>

#include "base/text.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/jobs.hpp"

namespace torvane_prepare {

std::vector<EntryGroup> group_by_lower_name(std::vector<EntryCopy> entries) {
    std::vector<EntryGroup> groups;
    std::unordered_map<std::string, std::size_t> by_key;
    for (auto& entry : entries) {
        auto [at, added] = by_key.try_emplace(base::lower_text(entry.name), groups.size());
        if (added) groups.emplace_back();
        groups[at->second].push_back(std::move(entry));
    }
    return groups;
}

base::Result<Done> copy_entry_group(const Archive& client_jar, const EntryGroup& group) {
    for (const auto& entry : group) TORVANE_TRY(extract_if_changed(client_jar, entry.name, entry.destination));
    return Done{};
}

base::Result<std::vector<StagedCopy>> stage_entry_group(const Archive& client_jar, const EntryGroup& group) {
    std::vector<StagedCopy> staged;
    for (const auto& entry : group) {
        TORVANE_TRY_ASSIGN(auto copy, stage_if_changed(client_jar, entry.name, entry.destination, Flush::by_caller));
        if (copy) staged.push_back(std::move(*copy));
    }
    return staged;
}

}  // namespace torvane_prepare
