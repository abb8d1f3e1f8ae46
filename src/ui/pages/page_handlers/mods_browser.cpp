#include <algorithm>

#include "page_handlers/page_handlers.hpp"

namespace page_handlers {
namespace {

// Filter changes keep the shown results until the new answer arrives.
void search_again(PageOperations& ops) {
    ops.search_mods(0, true);
    ops.redraw();
}

void toggle_in(std::vector<std::string>& list, const std::string& name) {
    if (auto it = std::ranges::find(list, name); it != list.end()) list.erase(it);
    else list.push_back(name);
}

void reset_filters(Filters& f) {
    f.categories.clear();
    f.tags.clear();
    f.loader.reset();
    f.game_version.reset();
    f.side = 2;
}

}  // namespace

void toggle_show_everything(PageState& s, PageOperations& ops) {
    s.mods.show_everything = !s.mods.show_everything;
    ops.search_mods(0, false);
    ops.redraw();
}

void toggle_filters_panel(PageState& s, PageOperations& ops) {
    s.mods.filters_open = !s.mods.filters_open;
    ops.redraw();
}

void pick_environment(PageState& s, PageOperations& ops, std::uint8_t side) {
    s.mods.filters.side = s.mods.filters.side == side ? 2 : side;
    search_again(ops);
}

void toggle_category(PageState& s, PageOperations& ops, const std::string& name) {
    toggle_in(s.mods.filters.categories, name);
    search_again(ops);
}

void toggle_tag(PageState& s, PageOperations& ops, const std::string& name) {
    toggle_in(s.mods.filters.tags, name);
    search_again(ops);
}

void clear_filters_panel(PageState& s, PageOperations& ops) {
    reset_filters(s.mods.filters);
    s.mods.filters.sort.reset();
    search_again(ops);
}

void clear_picked_filter(PageState& s, PageOperations& ops, const PickedFilter& chip) {
    if (chip.clear) chip.clear(s.mods.filters);
    search_again(ops);
}

void clear_picked_strip(PageState& s, PageOperations& ops) {
    reset_filters(s.mods.filters);
    search_again(ops);
}

void toggle_sort_menu(PageState& s, PageOperations& ops) {
    s.mods.sort_menu_open = !s.mods.sort_menu_open;
    ops.redraw();
}

void pick_sort(PageState& s, PageOperations& ops, content::SearchSort order) {
    s.mods.sort_menu_open = false;
    s.mods.filters.sort = order;
    search_again(ops);
}

void back_to_results(PageState& s, PageOperations& ops) {
    s.mods.open_project.reset();
    ops.redraw();
}

void install_shown_project(PageOperations& ops, const content::ContentHit& project, installed::Kind kind) {
    ops.install_project(kind, project.id, project);
    ops.redraw();
}

void update_row(PageOperations& ops, installed::Kind kind, std::string project_id) {
    ops.install_project(kind, std::move(project_id), std::nullopt);
    ops.redraw();
}

void update_all(PageOperations& ops) {
    ops.update_all_content();
    ops.redraw();
}

}  // namespace page_handlers
