/*
 * Tracks the listing and the world job as flags that the caller acts on. A true answer from
 * load_worlds_async or run_world_action obliges the caller to start the work and report back
 * through apply_worlds_list or finish_world_action.
 */
#include "worlds_page/worlds_page.hpp"

namespace worlds_page {

bool WorldsPage::load_worlds_async(const std::filesystem::path& instance) {
    if (worlds_for_ && *worlds_for_ == instance) {
        if (loaded_ || loading_) return false;
        loading_ = true;
        return true;
    }
    // Rows, a waiting deletion and a notice belong to the previous instance, so they go before the
    // new listing starts.
    worlds_.clear();
    worlds_for_ = instance;
    busy_.reset();
    armed_.reset();
    notice_.reset();
    loaded_ = false;
    loading_ = true;
    return true;
}

void WorldsPage::apply_worlds_list(const std::filesystem::path& instance, std::vector<worlds::WorldRow> rows) {
    if (!worlds_for_ || *worlds_for_ != instance) return;
    worlds_ = std::move(rows);
    loaded_ = true;
    loading_ = false;
}

bool WorldsPage::run_world_action(const worlds::WorldRow& world) {
    if (!worlds_for_ || busy_) return false;  // one world job at a time
    busy_ = world.folder;
    armed_.reset();
    notice_.reset();
    return true;
}

void WorldsPage::finish_world_action(WorldNotice notice) {
    busy_.reset();
    notice_ = std::move(notice);
    // The old rows stay visible until the new listing replaces them.
    loaded_ = false;
}

void WorldsPage::arm(const std::string& folder) {
    if (!busy_) armed_ = folder;
}

}  // namespace worlds_page
