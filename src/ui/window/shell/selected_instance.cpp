#include "window/shell/selected_instance.hpp"

#include <algorithm>
#include <string>

#include "page_handlers/page_state.hpp"

namespace window {

const instances::ListedInstance* selected_instance(launcher_view::Launcher& live) {
    if (!live.page_back_end) return nullptr;
    live.reload_lists();
    const auto& listed = live.page().instances;
    if (listed.empty()) return nullptr;
    const std::string wanted = live.settings.instance.value_or(std::string(instances::home_id));
    const auto named = std::ranges::find_if(listed, [&](const auto& entry) { return entry.id == wanted; });
    return named != listed.end() ? &*named : &listed.front();
}

}  // namespace window
