// The lists a page shows, read once and again only after something marked them stale (the
// load time cleared), so the first draw after a change shows fresh lists and the others read
// nothing. The readers are passed in: this module knows no records.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace cull {

struct ReloadSteps {
    std::function<void()> clear_row_heights;
    std::function<void()> read_ports, read_home_packs, read_instances;
    std::function<void(std::string_view prefix)> forget_pictures;
    // Selects the first imported pack when none is selected and there is one.
    std::function<void()> select_first_pack;
};

inline void reload_lists(std::optional<std::chrono::steady_clock::time_point>& loaded, const ReloadSteps& steps,
                         std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
    if (loaded) return;
    steps.clear_row_heights();
    steps.read_ports();
    steps.read_home_packs();
    steps.read_instances();
    steps.forget_pictures("picture:");
    steps.select_first_pack();
    loaded = now;
}

}  // namespace cull
