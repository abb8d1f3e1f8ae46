/*
 * Runs the registry update over each eligible instance in turn and gathers the notices and the
 * names of those whose native mods changed. Each record already carries its build facts, including
 * native_ok, the kind of answer native_mods_replaceable gives.
 */
#include "mods_page/update_sweep.hpp"

#include "auto_replace/auto_replace.hpp"

namespace mods_page {
namespace {

// Packs and ports keep the versions their author chose.
bool is_pack_or_port(std::string_view name) {
    return name.size() > 4 && (name.starts_with("pack:") || name.starts_with("port:"));
}

bool is_nightly(std::string_view tag) { return tag.starts_with("nightly-"); }

}  // namespace

bool native_mods_replaceable(std::string_view tag, const std::optional<std::string>& native_base, bool before_play) {
    if (before_play || is_nightly(tag)) return false;
    // Without a recorded base the tag alone decides; a release tag over a "nightly-" base is still
    // refused.
    return !native_base || !is_nightly(*native_base);
}

SweepResult auto_update_instances(content::Registry& registry, const std::filesystem::path& launcher_home,
                                  std::span<const SweepRecord> records, const base::Progress& progress) {
    SweepResult result;
    for (const auto& record : records) {
        const auto& instance = record.instance;
        // By its own name: the lists show a pack or port by its title.
        if (is_pack_or_port(instance.id)) continue;
        // Java instances and those without an installed build are skipped silently, with no
        // notice.
        if (instance.java || !record.build_present) continue;
        const auto_replace::InstanceFacts facts{
            .api_level = record.build_number,
            .home_pack = auto_replace::is_home_pack_folder(instance.folder),
            .native_ok = record.native_ok,
        };
        auto report = auto_replace::auto_update(registry, launcher_home, instance.folder, facts, progress);
        // An instance without a report adds nothing, and the sweep goes on to the next one.
        if (!report) continue;
        if (report->native_changed) result.updated.push_back(instance.name);
        for (auto& notice : auto_replace::auto_notices(*report)) result.notices.push_back(std::move(notice));
    }
    return result;
}

}  // namespace mods_page
