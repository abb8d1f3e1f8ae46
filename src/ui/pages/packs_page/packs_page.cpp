#include "packs_page/packs_page.hpp"

#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace packs_page {
namespace {

using page_kit::Button;
using page_kit::ButtonKind;
using page_kit::translate_with;

std::string kind_id(packs::PackKind kind) { return kind == packs::PackKind::Resource ? "resource" : "shader"; }

std::string card_id(std::string_view word, packs::PackKind kind, std::size_t at) {
    return fmt::format("pack-{}-{}-{}", word, kind_id(kind), at);
}

}  // namespace

void PacksTab::refresh_pack_lists(const std::filesystem::path& instance) {
    if (instance_ && *instance_ == instance && loaded_) return;
    if (!instance_ || *instance_ != instance) {
        notice_.reset();
        resource_packs_.clear();
        shader_packs_.clear();
        instance_ = instance;
        armed_.reset();
        loaded_ = false;
    }
    resource_packs_ = packs::list_packs(instance, packs::PackKind::Resource);
    shader_packs_ = packs::list_packs(instance, packs::PackKind::Shader);
    loaded_ = true;
}

const packs::PackRow* PacksTab::row_of(std::string_view id, std::string_view word) const {
    for (auto kind : {packs::PackKind::Resource, packs::PackKind::Shader}) {
        const std::string prefix = fmt::format("pack-{}-{}-", word, kind_id(kind));
        if (!id.starts_with(prefix)) continue;
        const std::string_view digits = id.substr(prefix.size());
        std::size_t at = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), at);
        const auto& list = kind == packs::PackKind::Resource ? resource_packs_ : shader_packs_;
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || at >= list.size())
            return nullptr;
        return &list[at];
    }
    return nullptr;
}

void PacksTab::toggle_pack(const packs::PackRow& row) {
    if (!instance_) return;
    if (auto done = packs::set_pack_enabled(*instance_, row, !row.enabled))
        notice_ = Notice{false, translate_with(row.enabled ? "{name} is off." : "{name} is on.", {{"name", row.title}})};
    else
        notice_ = Notice{true, done.error().message()};
    armed_.reset();
    loaded_ = false;
}

void PacksTab::trash_instance_pack(const packs::PackRow& row) {
    if (!instance_) return;
    if (auto done = packs::trash_pack(*instance_, row))
        notice_ = Notice{false, translate_with("{name} moved to the trash.", {{"name", row.title}})};
    else
        notice_ = Notice{true, done.error().message()};
    armed_.reset();
    loaded_ = false;
}

void PacksTab::click(std::string_view id, bool game_running) {
    if (id == "packs-add") {
        dialog_requested_ = true;
        return;
    }
    if (const auto* row = row_of(id, "toggle")) {
        if (!game_running) toggle_pack(packs::PackRow(*row));
    } else if (const auto* row = row_of(id, "remove")) {
        if (!game_running) armed_ = std::pair{row->kind, row->name};
    } else if (row_of(id, "keep")) {
        armed_.reset();
    } else if (const auto* row = row_of(id, "trash")) {
        trash_instance_pack(packs::PackRow(*row));
    }
}

void PacksTab::add_instance_packs(const std::vector<std::filesystem::path>& files) {
    if (!instance_) return;
    std::vector<std::string> titles;
    std::optional<Notice> failed;
    for (const auto& file : files) {
        auto added = packs::add_pack(*instance_, file);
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

View PacksTab::view(bool game_running) const {
    View view;
    view.notice = notice_;
    for (auto kind : {packs::PackKind::Resource, packs::PackKind::Shader}) {
        const auto& list = kind == packs::PackKind::Resource ? resource_packs_ : shader_packs_;
        auto& cards = kind == packs::PackKind::Resource ? view.resource : view.shader;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& row = list[i];
            PackCard card;
            card.title = row.title;
            card.title_on = row.enabled;
            card.subtitle = row.description.empty()   ? row.name
                            : row.title != row.name ? fmt::format("{} · {}", row.description, row.name)
                                                    : row.description;
            card.has_image = kind == packs::PackKind::Resource && row.icon.has_value();
            if (!card.has_image) card.icon_file = kind == packs::PackKind::Resource ? "icons/package.svg" : "icons/zap.svg";
            card.switch_on = row.enabled;
            if (armed_ && armed_->first == kind && armed_->second == row.name) {
                card.caption = translate_with("Move it to the trash?");
                card.controls = {Button{card_id("keep", kind, i), translate_with("Keep"), ButtonKind::TextOnly, false},
                                 Button{card_id("trash", kind, i), translate_with("Move to trash"),
                                        ButtonKind::Secondary, false}};
            } else {
                card.controls = {Button{card_id("toggle", kind, i), "", ButtonKind::TextOnly, game_running},
                                 Button{card_id("remove", kind, i), translate_with("Remove"), ButtonKind::TextOnly,
                                        game_running}};
            }
            cards.push_back(std::move(card));
        }
    }
    return view;
}

}  // namespace packs_page
