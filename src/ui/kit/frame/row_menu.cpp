/*
 * Builds the row menu in one pass: it first settles whether there is anything to show, then fills
 * the items, measures their labels for the width and places the menu inside the viewport. The
 * width must be known before the left edge can be limited.
 */
#include "frame/row_menu.hpp"

#include <algorithm>
#include <cmath>

#include "i18n/i18n.hpp"

namespace frame {
namespace {

std::string tr(std::string_view source) { return std::string(i18n::translate(source)); }

// min(a, b) where a NaN b leaves a, as the placement rules read.
double at_most(double a, double b) { return std::isnan(b) ? a : std::min(a, b); }

}  // namespace

RowMenuState row_menu(const RowMenuRequest& request, RowMenu& menu) {
    // Gone is tested first, so a missing instance closes the menu even if its row has no bounds.
    // Both early returns leave the menu untouched.
    if (!request.kind) return RowMenuState::Gone;
    if (!request.row) return RowMenuState::NotYet;
    const RowRect& row = *request.row;
    const double x = row.x + row.width;
    const double y = (row.height - 32) / 2 + row.y;

    menu.items = {
        {"row-menu-edit", "pencil-edit-02", tr("Edit…"), true, false},
        {"row-menu-duplicate", "copy-01", tr("Duplicate…"), true, false},
        {"row-menu-folder", "folder-01", tr("Open folder"), true, false},
        {"row-menu-export", "upload-04", tr("Export…"), true, false},
        {"row-menu-launch", "sliders-horizontal", tr("Launch…"), true, false},
        {"row-menu-shortcut", "link-01",
         tr(request.has_shortcut ? "Remove the desktop shortcut" : "Create a desktop shortcut"), true, false},
        {"row-menu-delete", "delete-02", tr(request.armed ? "Click again to delete" : "Delete…"),
         *request.kind != 0 && !request.game_running, true},
    };
    std::vector<std::string> labels;
    for (const auto& item : menu.items) labels.push_back(item.label);
    // The icon (17), its gap (12) and the side padding (36) beside the widest label.
    double width = (request.widest_label ? std::ceil(request.widest_label(labels)) : 0) + 65;
    width = std::max(width, 250.0);
    // The viewport limit comes after the 250 minimum and wins over it: a 200 px viewport gives
    // 184.
    width = std::min(width, std::max(request.viewport_width - 16, 0.0));
    menu.width = width;

    double left = at_most(x + 6, request.viewport_width - width - 8);
    // The lower limit is applied last, so a small window keeps the left or top edge at 8. The
    // negated test also turns NaN into 8.
    if (!(left > 8)) left = 8;
    double top = at_most(y - 8, request.viewport_height - 330);
    if (!(top > 8)) top = 8;
    menu.left = left;
    menu.top = top;
    return RowMenuState::Shown;
}

}  // namespace frame
