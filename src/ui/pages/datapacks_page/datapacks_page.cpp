/*
 * Keeps the data-pack list of one world open at a time and turns button clicks into file
 * operations, intents or a change of state. The ids that `view` puts on its buttons come back
 * through `click`; picking files and opening the folder become intents that the window collects
 * with `take_intents`, and picked files return through `add_world_datapacks`. Adding and trashing
 * both end by listing the folder again, so the cards follow what is on disk. Card ids carry a
 * position in `packs_`, while an armed removal is remembered by pack name.
 */
#include "datapacks_page/datapacks_page.hpp"

#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace datapacks_page {
namespace {

using page_kit::Button;
using page_kit::ButtonKind;
using page_kit::translate_with;

// Reads the position off the end of a button id. It accepts nothing but a whole decimal number
// below `count`: with three packs, "world-pack-keep-2" gives 2, while endings of "3", "2x" or no
// digits give none, as does a number too large to hold.
std::optional<std::size_t> index_of(std::string_view id, std::string_view prefix, std::size_t count) {
    if (!id.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = id.substr(prefix.size());
    std::size_t at = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), at);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || at >= count)
        return std::nullopt;
    return at;
}

}  // namespace

Operations file_operations() {
    return {.list = [](const std::filesystem::path& world) { return datapacks::list_datapacks(world); },
            .add = [](const std::filesystem::path& world,
                      const std::filesystem::path& file) { return datapacks::add_datapack(world, file); },
            .trash = [](const std::filesystem::path& world,
                        const datapacks::DatapackRow& pack) { return datapacks::trash_datapack(world, pack); }};
}

void DatapacksPanel::close() {
    world_.reset();
    packs_.clear();
    notice_.reset();
    armed_.reset();
    // Intents not yet taken are lost on closing; switching straight to another world keeps them,
    // each with its own path.
    intents_.clear();
}

void DatapacksPanel::toggle_world_datapacks(const worlds::WorldRow& world) {
    if (world_ && *world_ == world.path) {
        close();
        return;
    }
    // Listed before `world_` changes, so a listing that throws leaves the earlier world with its
    // own list.
    packs_ = operations_.list(world.path);
    world_ = world.path;
    notice_.reset();
    armed_.reset();
}

void DatapacksPanel::relist() {
    // If the armed pack has gone from the new list, its name stays in `armed_` but matches no
    // card.
    if (world_) packs_ = operations_.list(*world_);
}

void DatapacksPanel::add_world_datapacks(const std::filesystem::path& world,
                                         const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> names;
    notice_.reset();
    for (const auto& file : files) {
        auto added = operations_.add(world, file);
        if (!added) {
            notice_ = Notice{true, added.error().message()};
            // The first failure ends the run. With three files and a bad second one, the first
            // stays added, the third is not tried and the notice shows the error alone.
            break;
        }
        names.push_back(added->name);
    }
    if (!notice_)
        notice_ = Notice{false, translate_with("Added {names}: the game turns it on when the world opens.",
                                               {{"names", fmt::format("{}", fmt::join(names, ", "))}})};
    // Listed after a failure too, since earlier files may already be in the folder. The panel then
    // moves to this world, whichever one was open.
    packs_ = operations_.list(world);
    world_ = world;
    armed_.reset();
}

// `world` has to be the open world: `packs_` is replaced with its list, but `world_` is not
// changed.
void DatapacksPanel::trash_world_datapack(const std::filesystem::path& world, const datapacks::DatapackRow& pack) {
    if (auto done = operations_.trash(world, pack))
        notice_ = Notice{false, translate_with("{name} moved to the trash.", {{"name", pack.name}})};
    else
        notice_ = Notice{true, done.error().message()};
    packs_ = operations_.list(world);
    armed_.reset();
}

void DatapacksPanel::click(std::string_view id) {
    if (!world_) return;
    if (id == "world-packs-add") {
        intents_.push_back({Intent::Kind::PickFiles, *world_});
    } else if (id == "world-packs-folder") {
        intents_.push_back({Intent::Kind::OpenFolderCreating, *world_ / "datapacks"});
    } else if (auto at = index_of(id, "world-pack-remove-", packs_.size())) {
        // Only one name is held, so arming a second pack disarms the first.
        armed_ = packs_[*at].name;
    } else if (index_of(id, "world-pack-keep-", packs_.size())) {
        // The position is checked but not used: keeping any listed pack clears whichever one is
        // armed.
        armed_.reset();
    } else if (auto at = index_of(id, "world-pack-trash-", packs_.size())) {
        // Passes a copy, because the call replaces `packs_` and a reference into it would dangle.
        // The two-click order comes from `view`, which offers this id on the armed card alone.
        trash_world_datapack(*world_, datapacks::DatapackRow(packs_[*at]));
    }
}

std::optional<View> DatapacksPanel::view(const worlds::WorldRow& world) const {
    if (!world_ || *world_ != world.path) return std::nullopt;
    View view;
    view.header = {Button{"world-packs-add", translate_with("Add data pack…"), ButtonKind::TextOnly, false},
                   Button{"world-packs-folder", translate_with("Open folder"), ButtonKind::TextOnly, false}};
    view.notice = notice_;
    if (packs_.empty())
        view.empty_text = translate_with("None yet: drop a data pack .zip on the world, or use Add data pack…");
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        const auto& pack = packs_[i];
        PackCard card{pack.name, pack.description, std::nullopt, {}};
        // Matching by name lets the question follow its pack when positions shift: if "b" is armed
        // and "a" before it disappears, "b" moves from 1 to 0 and still asks.
        if (armed_ == pack.name) {
            card.caption = translate_with("Move it to the trash?");
            card.buttons = {Button{fmt::format("world-pack-keep-{}", i), translate_with("Keep"), ButtonKind::TextOnly, false},
                            Button{fmt::format("world-pack-trash-{}", i), translate_with("Move to trash"),
                                   ButtonKind::Secondary, false}};
        } else {
            if (!pack.enabled) card.caption = translate_with("Off in the game");
            // The position holds only for the current `packs_`, so buttons have to be taken from a
            // new view after every listing.
            card.buttons = {Button{fmt::format("world-pack-remove-{}", i), translate_with("Remove"), ButtonKind::TextOnly, false}};
        }
        view.cards.push_back(std::move(card));
    }
    return view;
}

}  // namespace datapacks_page
