/*
 * Turns the packs of an instance folder into cards or rows, and clicks on them back into changes
 * of those packs. The two directions meet in the control ids, which hold an action word, a kind
 * and a position in that kind's list, so an id fits only the lists it was drawn from. Actions
 * don't edit the lists: they leave a notice and clear the loaded flag, and the next refresh reads
 * the folder again. A refresh has to come first, because clicks and added files do nothing until
 * it has set the instance.
 */
#include "packs_page/packs_page.hpp"

#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "list_steps/selections.hpp"

namespace packs_page {
namespace {

using page_kit::Button;
using page_kit::ButtonKind;
using page_kit::translate_with;

std::string kind_id(packs::PackKind kind) { return kind == packs::PackKind::Resource ? "resource" : "shader"; }

// The toggle of the third resource pack is "pack-toggle-resource-2". row_of takes the id apart
// again, so the two formats must change together.
std::string card_id(std::string_view word, packs::PackKind kind, std::size_t at) {
    return fmt::format("pack-{}-{}-{}", word, kind_id(kind), at);
}

}  // namespace

Operations file_operations() {
    return {.list =
                [](const std::filesystem::path& instance) {
                    return list_steps::packs_by_kinds(instance, list_steps::every_pack_kind);
                },
            .set_enabled = [](const std::filesystem::path& instance, const packs::PackRow& pack,
                              bool on) { return packs::set_pack_enabled(instance, pack, on); },
            .trash = [](const std::filesystem::path& instance,
                        const packs::PackRow& pack) { return packs::trash_pack(instance, pack); },
            .add = [](const std::filesystem::path& instance,
                      const std::filesystem::path& file) { return packs::add_pack(instance, file); }};
}

void PacksTab::refresh_pack_lists(const std::filesystem::path& instance) {
    // Runs at each drawing, so an unchanged, loaded instance must cost no reading of the folder.
    if (instance_ && *instance_ == instance && loaded_) return;
    if (!instance_ || *instance_ != instance) {
        // The notice and the open question belong to the old instance's packs. When the same
        // instance is read again they stay, which is how the result of an action is still on
        // screen after its refresh.
        notice_.reset();
        resource_packs_.clear();
        shader_packs_.clear();
        instance_ = instance;
        armed_.reset();
        loaded_ = false;
    }
    resource_packs_.clear();
    shader_packs_.clear();
    // `rows` has to outlive both loops: packs_of_kind gives pointers, and the packs are copied
    // through them into the two lists.
    const auto rows = operations_.list(instance);
    for (const auto* row : list_steps::packs_of_kind(rows, packs::PackKind::Resource)) resource_packs_.push_back(*row);
    for (const auto* row : list_steps::packs_of_kind(rows, packs::PackKind::Shader)) shader_packs_.push_back(*row);
    // Set even if the listing came back empty, so a folder without packs is not read again at each
    // drawing.
    loaded_ = true;
}

// Finds the pack a control id stands for, or null if the word, the kind or the position doesn't
// fit. The pointer goes into the tab's own lists and is good only until they are next filled.
const packs::PackRow* PacksTab::row_of(std::string_view id, std::string_view word) const {
    for (auto kind : {packs::PackKind::Resource, packs::PackKind::Shader}) {
        const std::string prefix = fmt::format("pack-{}-{}-", word, kind_id(kind));
        if (!id.starts_with(prefix)) continue;
        const std::string_view digits = id.substr(prefix.size());
        std::size_t at = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), at);
        const auto& list = kind == packs::PackKind::Resource ? resource_packs_ : shader_packs_;
        // The whole rest of the id must be a number within the list. With the word "trash",
        // "pack-trash-shader-1" leaves "1" and gives the second shader pack, while
        // "pack-trash-shader-1x", an id without digits, or a position past the end gives null.
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || at >= list.size())
            return nullptr;
        return &list[at];
    }
    return nullptr;
}

void PacksTab::toggle_pack(const packs::PackRow& row) {
    if (!instance_) return;
    // The new state is the opposite of the one last read, and the notice tests that old state: a
    // pack that was enabled now "is off".
    if (auto done = operations_.set_enabled(*instance_, row, !row.enabled))
        notice_ = Notice{false, translate_with(row.enabled ? "{name} is off." : "{name} is on.", {{"name", row.title}})};
    else
        notice_ = Notice{true, done.error().message()};
    // Done after a failure too: the question closes and the next refresh shows what the folder
    // really holds.
    armed_.reset();
    loaded_ = false;
}

void PacksTab::trash_instance_pack(const packs::PackRow& row) {
    if (!instance_) return;
    if (auto done = operations_.trash(*instance_, row))
        notice_ = Notice{false, translate_with("{name} moved to the trash.", {{"name", row.title}})};
    else
        notice_ = Notice{true, done.error().message()};
    armed_.reset();
    loaded_ = false;
}

void PacksTab::click(std::string_view id, bool game_running) {
    // These two work while the game runs as well. They only queue an intent, which the window
    // collects through take_intents.
    if (id == "packs-add" || id == "packs-folder") {
        if (instance_)
            intents_.push_back(id == "packs-add" ? Intent{Intent::Kind::PickFiles, *instance_}
                                                 : Intent{Intent::Kind::OpenFolderCreating, *instance_ / "resourcepacks"});
        return;
    }
    // The row is copied: the action reads the lists again.
    if (const auto* row = row_of(id, "toggle")) {
        if (!game_running) toggle_pack(packs::PackRow(*row));
    } else if (const auto* row = row_of(id, "remove")) {
        // Remembered by kind and name, not by position, so the question stays with its pack if the
        // lists are read again in another order.
        if (!game_running) armed_ = std::pair{row->kind, row->name};
    } else if (row_of(id, "keep")) {
        armed_.reset();
    } else if (const auto* row = row_of(id, "trash")) {
        // Only an armed card carries this control, so the click is the confirmation. It goes
        // through even if the game was started after the question opened.
        trash_instance_pack(packs::PackRow(*row));
    }
}

void PacksTab::add_instance_packs(const std::vector<std::filesystem::path>& files) {
    if (!instance_) return;
    std::vector<std::string> titles;
    std::optional<Notice> failed;
    // Stops at the first file that fails. With three files and the second failing, the first stays
    // added, the third is not tried, and the notice gives the second one's error.
    for (const auto& file : files) {
        auto added = operations_.add(*instance_, file);
        if (!added) {
            failed = Notice{true, added.error().message()};
            break;
        }
        titles.push_back(added->title);
    }
    notice_ = failed ? *failed
                     : Notice{false, translate_with("Added {names}: turn it on below.",
                                                    {{"names", fmt::format("{}", fmt::join(titles, ", "))}})};
    armed_.reset();
    loaded_ = false;
}

// Gives "Shader pack · on · Warm light", or just "Shader pack · on" for an empty description,
// without a trailing dot.
std::string pack_detail(bool shader, bool on, std::string_view description) {
    std::string detail = translate_with(shader ? (on ? "Shader pack \u00b7 on" : "Shader pack \u00b7 off")
                                               : (on ? "Resource pack \u00b7 on" : "Resource pack \u00b7 off"));
    if (!description.empty()) detail += " \u00b7 " + std::string(description);
    return detail;
}

std::string packs_header(std::size_t count, std::string_view instance) {
    if (count == 1) return translate_with("1 pack in {name}", {{"name", std::string(instance)}});
    return translate_with("{count} packs in {name}", {{"count", std::to_string(count)}, {"name", std::string(instance)}});
}

// Puts both kinds in one section, resource packs first. The positions in the control ids still
// start from 0 for each kind, as row_of expects.
Section PacksTab::rows(bool game_running, std::string_view instance_name) const {
    const auto count = resource_packs_.size() + shader_packs_.size();
    Section all{"packs", packs_header(count, instance_name), {}, {}};
    if (count == 0) all.empty_text = translate_with("No resource packs. Find them on the Mods page under Modrinth.");
    for (auto kind : {packs::PackKind::Resource, packs::PackKind::Shader}) {
        const auto& list = kind == packs::PackKind::Resource ? resource_packs_ : shader_packs_;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& row = list[i];
            PackCard card;
            // Keyed by the pack's own name, so a row keeps its key when packs above it come or go.
            // The controls below go by position instead.
            card.key = fmt::format("pack-{}-{}", kind_id(kind), row.name);
            card.title = row.title;
            card.title_on = row.enabled;
            card.subtitle = pack_detail(kind == packs::PackKind::Shader, row.enabled, row.description);
            // Any kind's own picture, else the package icon.
            card.image = row.icon;
            if (!card.image) card.icon_file = "icons/glass/package-01.svg";
            card.switch_on = row.enabled;
            // The kind is compared too, since a resource pack and a shader pack can have the same
            // name.
            card.armed = armed_ && armed_->first == kind && armed_->second == row.name;
            // The second button changes in place from Remove to the confirmation. Its last value
            // makes a button inert: the confirmation stays live while the game runs, the switch
            // and Remove do not.
            card.controls = {Button{card_id("toggle", kind, i), "", ButtonKind::TextOnly, game_running},
                             card.armed ? Button{card_id("trash", kind, i), translate_with("Click again to remove"),
                                                 ButtonKind::TextOnly, false}
                                        : Button{card_id("remove", kind, i), translate_with("Remove"),
                                                 ButtonKind::TextOnly, game_running}};
            all.cards.push_back(std::move(card));
        }
    }
    return all;
}

View PacksTab::view(bool game_running, Layout layout, std::string_view instance_name) const {
    View view;
    view.header = {Button{"packs-add", translate_with("Add pack\u2026"), ButtonKind::Secondary, false},
                   Button{"packs-folder", translate_with("Open folder"), ButtonKind::Secondary, false}};
    // A notice is shown at each drawing until another action replaces it or the instance changes.
    view.notice = notice_;
    if (game_running)
        view.running_note =
            translate_with("The game is running: change packs in its own menus, or here once it is closed.");
    if (layout == Layout::Rows) {
        view.sections.push_back(rows(game_running, instance_name));
        return view;
    }
    // An empty kind gets its section too, as that is where its hint for adding packs is shown.
    for (auto kind : {packs::PackKind::Resource, packs::PackKind::Shader}) {
        const bool resource = kind == packs::PackKind::Resource;
        const auto& list = resource ? resource_packs_ : shader_packs_;
        Section section{"packs-" + kind_id(kind), translate_with(resource ? "Resource packs" : "Shader packs"), {}, {}};
        if (list.empty())
            section.empty_text = translate_with(resource ? "None yet: drop a .zip here, or find some on the Mods page."
                                                         : "None yet: drop a .tvshader or a shader pack .zip here.");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& row = list[i];
            PackCard card;
            card.key = fmt::format("pack-{}-{}", kind_id(kind), i);
            card.title = row.title;
            card.title_on = row.enabled;
            // The file name fills in for a missing description. Otherwise title "Soft" with file
            // "Soft.zip" and description "Warm" gives "Warm · Soft.zip", and a title equal to the
            // file name leaves just "Warm", so the name is not shown twice.
            card.subtitle = row.description.empty()   ? row.name
                            : row.title != row.name ? fmt::format("{} \u00B7 {}", row.description, row.name)
                                                    : row.description;
            // Here a shader pack gets the fixed icon even if its row has a picture, unlike in the
            // rows layout.
            if (resource && row.icon) card.image = row.icon;
            else card.icon_file = resource ? "icons/package.svg" : "icons/zap.svg";
            card.switch_on = row.enabled;
            card.armed = armed_ && armed_->first == kind && armed_->second == row.name;
            // While armed, the card has no switch, only the two answers, and both stay live when
            // the game runs so the question can still be closed.
            if (card.armed) {
                card.caption = translate_with("Move it to the trash?");
                card.controls = {Button{card_id("keep", kind, i), translate_with("Keep"), ButtonKind::TextOnly, false},
                                 Button{card_id("trash", kind, i), translate_with("Move to trash"),
                                        ButtonKind::Secondary, false}};
            } else {
                card.controls = {Button{card_id("toggle", kind, i), "", ButtonKind::TextOnly, game_running},
                                 Button{card_id("remove", kind, i), translate_with("Remove"), ButtonKind::TextOnly,
                                        game_running}};
            }
            section.cards.push_back(std::move(card));
        }
        view.sections.push_back(std::move(section));
    }
    return view;
}

}  // namespace packs_page
