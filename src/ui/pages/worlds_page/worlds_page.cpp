#include "worlds_page/worlds_page.hpp"

#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "time_labels/time_labels.hpp"

namespace worlds_page {
namespace {

using page_kit::Button;
using page_kit::ButtonKind;
using page_kit::translate_with;

}  // namespace

WorldsPage::WorldsPage(page_kit::Executor executor, std::function<void()> redraw, Now now)
    : executor_(std::move(executor)), redraw_(std::move(redraw)), now_(std::move(now)),
      alive_(std::make_shared<WorldsPage*>(this)) {}

WorldsPage::~WorldsPage() { *alive_ = nullptr; }

void WorldsPage::start_listing() {
    std::weak_ptr<WorldsPage*> page = alive_;
    auto folder = *worlds_for_;
    auto ui = executor_.ui;
    executor_.background([page, folder, ui] {
        auto rows = worlds::list_worlds(folder);
        ui([page, folder, rows = std::move(rows)]() mutable {
            if (auto alive = page.lock(); alive && *alive) (*alive)->apply_worlds_list(folder, std::move(rows));
        });
    });
}

void WorldsPage::load_worlds_async(const std::filesystem::path& instance) {
    if (worlds_for_ && *worlds_for_ == instance) {
        if (loaded_ || loading_) return;
        loading_ = true;
        start_listing();
        return;
    }
    worlds_.clear();
    worlds_for_ = instance;
    busy_.reset();
    armed_.reset();
    notice_.reset();
    loaded_ = false;
    loading_ = true;
    start_listing();
}

void WorldsPage::apply_worlds_list(const std::filesystem::path& instance, std::vector<worlds::WorldRow> rows) {
    // A listing of an instance no longer shown is dropped.
    if (worlds_for_ && *worlds_for_ == instance) {
        worlds_ = std::move(rows);
        loaded_ = true;
        loading_ = false;
    }
    if (redraw_) redraw_();
}

void WorldsPage::run_world_action(WorldAction action, const worlds::WorldRow& world) {
    if (!worlds_for_ || busy_) return;  // one world job at a time
    busy_ = world.folder;
    armed_.reset();
    notice_.reset();
    std::weak_ptr<WorldsPage*> page = alive_;
    auto instance = *worlds_for_;
    auto ui = executor_.ui;
    executor_.background([page, instance, world, action, ui] {
        WorldNotice notice;
        auto failed = [&](const base::Error& error) { notice = {true, error.message(), std::nullopt}; };
        switch (action) {
            case WorldAction::BackUp:
                if (auto archive = worlds::backup_world(instance, world))
                    notice = {false, translate_with("{name} backed up.", {{"name", world.name}}), *archive};
                else failed(archive.error());
                break;
            case WorldAction::Copy:
                if (auto copy = worlds::copy_world(world))
                    notice = {false, translate_with("Copied to {name}.", {{"name", copy->name}}), std::nullopt};
                else failed(copy.error());
                break;
            case WorldAction::Trash:
                if (auto trashed = worlds::trash_world(world); trashed)
                    notice = {false, translate_with("{name} moved to the trash.", {{"name", world.name}}), std::nullopt};
                else failed(trashed.error());
                break;
        }
        ui([page, notice = std::move(notice)]() mutable {
            if (auto alive = page.lock(); alive && *alive) (*alive)->finish_world_action(std::move(notice));
        });
    });
}

void WorldsPage::finish_world_action(WorldNotice notice) {
    busy_.reset();
    notice_ = std::move(notice);
    loaded_ = false;
    if (redraw_) redraw_();
}

std::optional<worlds::WorldRow> WorldsPage::row_of(std::string_view id, std::string_view prefix) const {
    if (!id.starts_with(prefix) || id.size() <= prefix.size() || id[prefix.size()] != '-') return std::nullopt;
    const std::string_view digits = id.substr(prefix.size() + 1);
    std::size_t at = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), at);
    if (error != std::errc() || end != digits.data() + digits.size() || at >= worlds_.size()) return std::nullopt;
    return worlds_[at];
}

void WorldsPage::click(std::string_view id) {
    if (id == "world-backups") {
        if (notice_ && notice_->backup) {
            const auto parent = notice_->backup->parent_path();
            intents_.push_back({Intent::Kind::OpenPath, parent.empty() ? *notice_->backup : parent, {}});
        }
    } else if (id == "worlds-folder") {
        if (worlds_for_) intents_.push_back({Intent::Kind::OpenFolderCreating, worlds::saves_folder(*worlds_for_), {}});
    } else if (auto row = row_of(id, "world-play")) {
        intents_.push_back({Intent::Kind::PlayWorld, row->path, row->folder});
    } else if (auto row = row_of(id, "world-backup")) {
        run_world_action(WorldAction::BackUp, *row);
    } else if (auto row = row_of(id, "world-copy")) {
        run_world_action(WorldAction::Copy, *row);
    } else if (auto row = row_of(id, "world-delete")) {
        if (!busy_) armed_ = row->folder;
    } else if (auto row = row_of(id, "world-packs")) {
        intents_.push_back({Intent::Kind::ToggleDatapacks, row->path, row->folder});
    } else if (auto row = row_of(id, "world-folder")) {
        intents_.push_back({Intent::Kind::OpenPath, row->path, {}});
    } else if (row_of(id, "world-keep")) {
        armed_.reset();
    } else if (auto row = row_of(id, "world-trash")) {
        run_world_action(WorldAction::Trash, *row);
    } else {
        return;
    }
    if (redraw_) redraw_();
}

View WorldsPage::view(bool can_play, const std::optional<std::filesystem::path>& packs_open_for) const {
    View view;
    view.notice = notice_;
    if (notice_ && !notice_->failed && notice_->backup)
        view.open_backups = Button{"world-backups", translate_with("Open backups"), ButtonKind::TextOnly, false};
    if (worlds_.empty()) {
        view.empty_text = translate_with("No worlds yet: they appear here once you play one.");
        view.open_saves = Button{"worlds-folder", translate_with("Open folder"), ButtonKind::TextOnly, false};
        return view;
    }
    const bool busy = busy_.has_value();
    const auto now = now_();
    for (std::size_t i = 0; i < worlds_.size(); ++i) {
        const auto& world = worlds_[i];
        WorldCard card;
        card.drop_id = fmt::format("world-drop-{}", i);
        card.icon = world.icon;
        card.name = world.name;
        std::vector<std::string> parts{translate_with(world.mode)};
        if (world.version) parts.push_back(*world.version);
        parts.push_back(time_labels::relative_day_label(world.last_played, now));
        parts.push_back(fmt::format("{:.0f} MB", static_cast<double>(world.size) / 1'000'000.0));
        card.details = fmt::format("{}", fmt::join(parts, " · "));
        auto button = [&](std::string_view prefix, std::string_view label, ButtonKind kind, bool dimmed) {
            card.buttons.push_back(Button{fmt::format("{}-{}", prefix, i), translate_with(label), kind, dimmed});
        };
        if (armed_ == world.folder) {
            card.caption = translate_with("Move it to the trash?");
            button("world-keep", "Keep", ButtonKind::TextOnly, busy);
            button("world-trash", "Move to trash", ButtonKind::Secondary, busy);
        } else if (busy_ == world.folder) {
            card.caption = translate_with("Working…");
        } else {
            button("world-play", "Play", ButtonKind::Secondary, busy || !can_play);
            button("world-backup", "Back up", ButtonKind::TextOnly, busy);
            button("world-copy", "Copy", ButtonKind::TextOnly, busy);
            button("world-delete", "Delete", ButtonKind::TextOnly, busy);
            button("world-packs", packs_open_for == world.path ? "Hide data packs" : "Data packs", ButtonKind::TextOnly,
                   busy);
            button("world-folder", "Open folder", ButtonKind::TextOnly, busy);
        }
        view.cards.push_back(std::move(card));
    }
    return view;
}

}  // namespace worlds_page
