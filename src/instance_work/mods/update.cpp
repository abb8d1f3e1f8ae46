// `mods update`: what the browser installed checked against its sources, and
// replaced by the newer versions unless only a check is asked.
#include <fmt/format.h>

#include "content/installed.hpp"
#include "content/registry_source.hpp"
#include "instances/mod_target.hpp"
#include "list_steps/selections.hpp"
#include "mods/entries.hpp"

namespace mods {

// Works in two passes: the first asks the sources for newer versions, the second walks the entries
// in installed order and reports or installs. An error in the second pass returns at once, so
// entries before it are already replaced and told to `each`, while later ones stay as they were.
base::Result<void> update(Content& content, const Place& place, const UpdateRequest& request,
                          const std::function<void(const EntryUpdate&)>& each) {
    const auto entries = content::read_installed_entries(place.folder);
    std::vector<installed::Entry> kept;
    for (const auto* e : list_steps::installed_matching(entries, request.project)) kept.push_back(*e);
    if (kept.empty()) {
        if (!request.project) return base::fail("Nothing installed from the browser yet.");
        return base::fail(fmt::format("{} wasn't installed by the browser.", *request.project));
    }
    std::optional<content::JavaTarget> java;
    if (place.java()) java = instances::mod_target(*place.instance->java);
    // Each source's entries are checked together; the answers come in entry order.
    std::vector<std::shared_ptr<const content::ModSource>> sources(kept.size());
    // Three layers to tell apart: an empty outer optional means no source was found to ask, a
    // failed result means the lookup broke, and an empty inner optional means nothing newer
    // exists.
    std::vector<std::optional<base::Result<std::optional<content::ModrinthVersion>>>> checks(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (checks[i] || sources[i]) continue;
        std::shared_ptr<const content::ModSource> source = content::source_backend(kept[i].source, content.registry());
        if (!source) continue;
        std::vector<std::size_t> same;
        std::vector<installed::Entry> group;
        // With sources A, B, A, the pass at i = 0 gathers indexes 0 and 2, i = 1 gathers 1, and i
        // = 2 is skipped as already answered.
        for (std::size_t j = i; j < kept.size(); ++j)
            if (kept[j].source == kept[i].source) {
                same.push_back(j);
                group.push_back(kept[j]);
            }
        auto answers = content::check_entry_updates(*source, java, group);
        for (std::size_t k = 0; k < same.size(); ++k) {
            sources[same[k]] = source;
            // `answers` follows `group`, so `same[k]` leads answer k back to its place in `kept`.
            checks[same[k]] = std::move(answers[k]);
        }
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EntryUpdate told{kept[i]};
        const auto& source = sources[i];
        if (!source) {
            told.state = EntryUpdate::State::SourceMissing;
            each(told);
            continue;
        }
        auto& newer = *checks[i];
        // A skipped entry is not told to `each`, so the caller gets no sign of it.
        if (!newer && request.skip_failed_lookups) continue;
        TORVANE_TRY(newer);
        if (!*newer) {
            told.state = EntryUpdate::State::UpToDate;
        } else if (request.check) {
            told.state = EntryUpdate::State::Available;
            told.available = (*newer)->version_number;
        } else {
            TORVANE_TRY_ASSIGN(auto project, source->project(told.entry.project));
            TORVANE_TRY_ASSIGN(told.updated, install_entries(content, place, *source, project, true));
            told.state = EntryUpdate::State::Updated;
        }
        each(told);
    }
    return {};
}

}  // namespace mods
