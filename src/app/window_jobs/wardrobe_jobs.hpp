// The wardrobe's jobs and calls on the program's side: its load, outfit sync
// and founder-set claim against the cosmetics service, the claim refresh, the
// Shop's checkout and player look-up with its payment page, and
// the small file work of the page (its saved state, the game's cosmetics files
// and switches). The service's tokens stay here and never reach the window.
#pragma once

#include <map>
#include <mutex>
#include <span>
#include <string>

#include "wardrobe/service.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

// The run's cosmetics sessions by player uuid, shared by the wardrobe's jobs.
class WardrobeSessions {
public:
    wardrobe::SessionHandle get(const std::string& uuid) const;
    // None forgets the player's session.
    void set(const std::string& uuid, wardrobe::SessionHandle session);

private:
    mutable std::mutex mutex_;
    std::map<std::string, wardrobe::SessionHandle> sessions_;
};

std::span<const Job> wardrobe_jobs();
// "wardrobe-open", "wardrobe-change", "wardrobe-game-files", "wardrobe-switches", "wardrobe-save-switches",
// "shop-open-payment".
std::span<const Call> wardrobe_calls();

}  // namespace window_jobs
