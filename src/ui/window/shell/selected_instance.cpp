/*
 * Without a back end it returns before touching the lists; otherwise it reloads them first, then
 * looks the instance up.
 */
#include "window/shell/selected_instance.hpp"

#include "page_handlers/page_handlers.hpp"

namespace window {

const instances::ListedInstance* selected_instance(launcher_view::Launcher& live) {
    if (!live.page_back_end) return nullptr;
    live.reload_lists();
    return page_handlers::target_instance(live.page().instances, live.settings.instance);
}

}  // namespace window
