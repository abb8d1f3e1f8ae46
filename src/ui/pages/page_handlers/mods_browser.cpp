/*
 * Passes the mod browser's install and update clicks to the page operations, then asks for one
 * redraw.
 */
#include "page_handlers/page_handlers.hpp"

namespace page_handlers {

void install_shown_project(PageOperations& ops, const content::ModrinthHit& project, installed::Kind kind) {
    ops.install_project(kind, project.id, project);
    ops.redraw();
}

void update_row(PageOperations& ops, installed::Kind kind, std::string project_id) {
    // With no project given, the window's install ask keeps its default title and source.
    ops.install_project(kind, std::move(project_id), std::nullopt);
    ops.redraw();
}

void update_all(PageOperations& ops) {
    ops.update_all_content();
    ops.redraw();
}

}  // namespace page_handlers
