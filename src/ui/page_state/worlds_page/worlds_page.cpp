/*
 * Turns the page's state into cards and buttons, and a clicked button's id back into an action and
 * a list index. A listing starts when load_worlds_async returns true and ends in
 * apply_worlds_list; a job starts when run_world_action returns true and ends in
 * finish_world_action, which marks the list as not loaded. The caller does the work in between.
 * Row ids carry positions, so a click has to be read against the same list its view was built
 * from.
 */
#include "worlds_page/worlds_page.hpp"

#include <array>
#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "i18n/i18n.hpp"

namespace worlds_page {
namespace {

using page_kit::Button;
using page_kit::ButtonKind;

// The row buttons by their id's prefix.
constexpr std::array<std::pair<std::string_view, Click>, 8> prefixes{{{"world-play-", Click::Play},
                                                                      {"world-backup-", Click::BackUp},
                                                                      {"world-copy-", Click::Copy},
                                                                      {"world-delete-", Click::Delete},
                                                                      {"world-packs-", Click::Packs},
                                                                      {"world-folder-", Click::Folder},
                                                                      {"world-keep-", Click::Keep},
                                                                      {"world-trash-", Click::Trash}}};

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// The prefix comes without its final dash, which the format adds: "world-play" and 0 make
// "world-play-0", the form row_click reads back.
Button button(std::string_view prefix, std::size_t i, std::string_view label, ButtonKind kind, bool dimmed) {
    return {fmt::format("{}-{}", prefix, i), tr(label), kind, dimmed};
}

}  // namespace

std::string world_details(const worlds::WorldRow& world, time_labels::Moment now, const time_labels::LocalZone& zone) {
    std::string details = tr(world.mode);
    if (world.version) details += " \u00b7 " + *world.version;
    details += " \u00b7 " + time_labels::relative_day_label(world.last_played, now, zone);
    // Rounded to whole megabytes, so a world of 400,000 bytes shows as "0 MB".
    details += fmt::format(" \u00b7 {:.0f} MB", static_cast<double>(world.size) / 1'000'000.0);
    return details;
}

// "world-copy-12" gives Copy and 12. The index is not compared with any list here, so the caller
// must check it before using it.
std::optional<RowClick> row_click(std::string_view id) {
    for (const auto& [prefix, click] : prefixes) {
        if (!id.starts_with(prefix)) continue;
        const auto digits = id.substr(prefix.size());
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // from_chars stops at the first non-digit without an error, so the end check is what
        // rejects "world-copy-1x"; a number too large for the index fails through the error code.
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        return RowClick{click, index};
    }
    return std::nullopt;
}

View WorldsPage::view(const ViewFacts& facts) const {
    View view;
    if (notice_) {
        view.notice = notice_;
        if (!notice_->failed && notice_->backup)
            view.backups = Button{"world-backups", tr("Open backups"), ButtonKind::TextOnly, false};
    }
    // The notice is filled in before this return, so the outcome of trashing the last world still
    // shows above an empty list.
    if (worlds_.empty()) {
        view.empty_text = tr("No worlds yet: they appear here once you play one.");
        view.folder = Button{"worlds-folder", tr("Open folder"), ButtonKind::TextOnly, false};
        return view;
    }
    // While a job runs every row button is dimmed; Play also while the instance can't start.
    const bool busy = busy_.has_value();
    for (std::size_t i = 0; i < worlds_.size(); ++i) {
        const auto& world = worlds_[i];
        WorldCard card{world.folder, world.name, world_details(world, facts.now, facts.zone), world.icon, {}, {}};
        // A world is not both armed and busy: run_world_action disarms, and arm does nothing
        // during a job.
        if (armed_ == world.folder) {
            card.caption = tr("Move it to the trash?");
            card.buttons = {button("world-keep", i, "Keep", ButtonKind::TextOnly, busy),
                            button("world-trash", i, "Move to trash", ButtonKind::Secondary, busy)};
        } else if (busy_ == world.folder) {
            card.caption = tr("Working\u2026");
        } else {
            // The callback may be left unset, and calling an empty std::function throws, so it is
            // tested first.
            const bool open = facts.packs_open && facts.packs_open(world);
            card.buttons = {button("world-play", i, "Play", ButtonKind::Secondary, busy || !facts.can_play),
                            button("world-backup", i, "Back up", ButtonKind::TextOnly, busy),
                            button("world-copy", i, "Copy", ButtonKind::TextOnly, busy),
                            button("world-delete", i, "Delete", ButtonKind::TextOnly, busy),
                            button("world-packs", i, open ? "Hide data packs" : "Data packs", ButtonKind::TextOnly, busy),
                            button("world-folder", i, "Open folder", ButtonKind::TextOnly, busy)};
        }
        view.cards.push_back(std::move(card));
    }
    return view;
}

bool WorldsPage::load_worlds_async(const std::filesystem::path& instance) {
    if (worlds_for_ && *worlds_for_ == instance) {
        if (loaded_ || loading_) return false;
        // Set before the caller starts its work, so the next draw does not start a second listing.
        loading_ = true;
        return true;
    }
    // These all belong to the instance shown before. loading_ becomes true even if that one's
    // listing still runs, because its rows will fail the path check in apply_worlds_list.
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
    // The old rows stay in worlds_ until the new listing replaces them, so the cards do not vanish
    // meanwhile.
    loaded_ = false;
}

// Holds one folder, so arming a second world replaces the first; a name, unlike an index, still
// fits after a new listing changes the order.
void WorldsPage::arm(const std::string& folder) {
    if (!busy_) armed_ = folder;
}

}  // namespace worlds_page
