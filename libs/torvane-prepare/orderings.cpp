/*
 * Sorts paths, texts and tallies, and turns tallies and sets into JSON in the order they already
 * have. Paths are compared by component through the helpers in paths, so a doubled or trailing
 * slash makes no difference. Because `dedup_paths` compares neighbours only, a list has to be
 * sorted first if every duplicate is to go.
 */
#include "torvane-prepare/orderings.hpp"

#include <algorithm>

#include "torvane-prepare/paths.hpp"

namespace torvane_prepare {

bool mentions_number(const std::filesystem::path& path, std::int64_t number) {
    // Digit runs are compared as text with this decimal form, which is why leading zeros do not
    // match. A negative number never matches, since its minus sign is not part of a run.
    const std::string wanted = std::to_string(number);
    for (const auto& component : component_texts(path)) {
        std::size_t at = 0;
        while (at < component.size()) {
            if (component[at] < '0' || component[at] > '9') {
                ++at;
                continue;
            }
            // The run is taken to its end before comparing, so 21 is not found inside 121 or 210.
            std::size_t end = at;
            while (end < component.size() && component[end] >= '0' && component[end] <= '9') ++end;
            if (std::string_view(component).substr(at, end - at) == wanted) return true;
            at = end;
        }
    }
    return false;
}

void sort_jdk_candidates(std::vector<std::filesystem::path>& homes, std::int64_t major) {
    std::vector<std::pair<bool, std::filesystem::path>> keyed;
    keyed.reserve(homes.size());
    for (auto& home : homes) {
        // Worked out once per home and before the move below, which leaves `home` unspecified; the
        // sort then compares the stored flag.
        const bool mentions = mentions_number(home, major);
        keyed.emplace_back(mentions, std::move(home));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first;
        // The swapped arguments give the descending order. It is an order of text, not of version
        // numbers: jdk-21.0.9 comes before jdk-21.0.10 because '9' is greater than '1'.
        return compare_paths(b.second, a.second) < 0;
    });
    // The elements were moved from, so the list is emptied and refilled in sorted order.
    homes.clear();
    for (auto& [mentions, home] : keyed) homes.push_back(std::move(home));
}

void dedup_paths(std::vector<std::filesystem::path>& paths) {
    auto end = std::unique(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return paths_equal(a, b); });
    paths.erase(end, paths.end());
}

void sort_texts(std::vector<std::string>& texts) { std::stable_sort(texts.begin(), texts.end()); }

void sort_by_count(std::vector<std::pair<std::string, std::uint64_t>>& tally) {
    std::stable_sort(tally.begin(), tally.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
}

pyjson::Object collect_counts(const std::vector<std::pair<std::string, std::uint64_t>>& tally) {
    std::vector<pyjson::Entry> entries;
    entries.reserve(tally.size());
    for (const auto& [name, count] : tally) entries.push_back({name, pyjson::Value::integer(count)});
    return pyjson::Object(std::move(entries));
}

pyjson::Array collect_texts(const std::set<std::string>& texts) {
    pyjson::Array out;
    out.reserve(texts.size());
    for (const auto& text : texts) out.emplace_back(text);
    return out;
}

std::vector<std::string> javac_jvm_flags() { return {"-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC"}; }

}  // namespace torvane_prepare
