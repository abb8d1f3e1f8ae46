/*
 * Turns the viewer's state into the values that are drawn, and picks picture sizes and a clipboard
 * form. viewer_view reads the state without changing it, so a change shows only when it is called
 * again. show_picture changes that state, moving to another index and clearing what belonged to
 * the picture before.
 */
#include "screenshots_page/viewer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "i18n/i18n.hpp"

namespace screenshots_page {
namespace {

std::uint32_t device_size(double logical, double scale) {
    const double px = std::ceil(logical * scale);
    const double rounded = std::max(1.0, std::ceil(px / 256) * 256);
    // The cap comes before the cast, so a huge extent cannot overflow the integer. For example,
    // 360 at scale 1.5 is 540, which rounds up to 768.
    return static_cast<std::uint32_t>(std::min(rounded, 16384.0));
}

ViewerButton text_button(std::string id, std::string_view label, bool enabled = true) {
    return {std::move(id), std::string(i18n::translate(label)), enabled, false};
}

}  // namespace

PictureSizes viewer_picture_sizes(double viewport_extent, double scale_factor) {
    const double scale = std::max(scale_factor, 1.0);
    const double extent = std::max(viewport_extent, 1.0);
    return {device_size(extent, scale), device_size(360, scale)};
}

std::optional<ViewerView> viewer_view(const ViewerState& state) {
    // An empty list fails here too, as index 0 is not below size 0, so the indexing below stays in
    // range.
    if (!state.open || *state.open >= state.pictures.size()) return std::nullopt;
    const std::size_t at = *state.open;
    const auto& picture = state.pictures[at];
    ViewerView view;
    view.path = picture.path;
    view.title = picture.taken;
    const auto index = std::to_string(at + 1), count = std::to_string(state.pictures.size());
    view.subtitle = i18n::translate_with("{name} · {index} of {count}",
                                         {{"name", picture.name}, {"index", index}, {"count", count}});
    // Newest comes first, so newer means a lower index: at 0 of 5 pictures the subtitle counts 1
    // of 5 and only older is enabled.
    view.newer = text_button("screenshot-newer", "← Newer", at > 0);
    view.older = text_button("screenshot-older", "Older →", at + 1 < state.pictures.size());
    view.close = {"screenshot-close", std::string(i18n::translate("Close")), true, true};
    view.status = state.status;
    view.status_failed = state.status_failed;
    if (state.confirm_delete) {
        view.confirm_text = std::string(i18n::translate("Move it to the trash?"));
        view.actions = {text_button("screenshot-keep", "Keep"),
                        {"screenshot-trash", std::string(i18n::translate("Move to trash")), true, true}};
    } else {
        view.actions = {text_button("screenshot-copy", "Copy"), text_button("screenshot-open", "Open"),
                        text_button("screenshot-show", "Show in folder"), text_button("screenshot-delete", "Delete")};
    }
    return view;
}

void show_picture(ViewerState& state, std::size_t index) {
    // An index past the end changes nothing, so a pending delete question and the status stay.
    if (index >= state.pictures.size()) return;
    state.open = index;
    state.confirm_delete = false;
    state.status.reset();
    state.status_failed = false;
}

ClipForm clip_form(std::span<const std::uint8_t> head) {
    static constexpr std::array<std::uint8_t, 8> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first because the comparison reads eight bytes; a shorter or empty head
    // falls through.
    if (head.size() >= png.size() && std::equal(png.begin(), png.end(), head.begin())) return ClipForm::PngBytes;
    if (head.size() >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) return ClipForm::JpegBytes;
    return ClipForm::DecodedAsPng;
}

}  // namespace screenshots_page
