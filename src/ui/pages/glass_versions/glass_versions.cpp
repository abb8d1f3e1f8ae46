/*
 * Makes the text of version rows and picks the controls a build's state allows. release_actions
 * and flat_release_actions test the state in the same order, where the first match wins, and part
 * ways only for an installed build, which each hands to its own helper. The functions keep no
 * state: the arming of a removal and the progress figures come in with BuildState.
 */
#include "glass_versions/glass_versions.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game_builds/tags.hpp"
#include "i18n/i18n.hpp"
#include "time_labels/time_labels.hpp"

namespace glass_versions {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// Skips empty parts and puts the separator only after existing text, so callers need not know
// which part comes first.
void append(std::string& to, std::string_view part) {
    if (part.empty()) return;
    if (!to.empty()) to += " · ";
    to += part;
}

// Carries no id. A negative `fraction` asks for the moving shuttle in place of a measured bar.
Action progress(float fraction, float previous, std::string label) {
    return {Action::Kind::Progress, {}, std::move(label), true, fraction, previous};
}

}  // namespace

// Integer division drops the remainder, so 999,999 bytes give "0 MB".
std::string size_text(std::uint64_t bytes) { return fmt::format("{} MB", bytes / 1'000'000); }

// Only the first ": " splits, so "1.4: Caves: part two" gives "Caves: part two". A title that ends
// at its ": " leaves nothing, and the tag is used.
std::string release_title(std::string_view title, std::string_view tag) {
    if (const auto colon = title.find(": "); colon != std::string_view::npos) title = title.substr(colon + 2);
    return std::string(title.empty() ? tag : title);
}

std::optional<std::pair<std::string, std::string>> nightly_release_title(std::string_view tag, std::string_view date) {
    if (!game_builds::is_nightly_tag(tag)) return std::nullopt;
    std::string title = tr("Nightly") + " · " + time_labels::short_date(date);
    std::string commit;
    if (const auto label = game_builds::nightly_label(tag)) {
        constexpr std::string_view separator = " · ";
        if (const auto at = label->find(separator); at != std::string::npos) {
            commit = label->substr(at + separator.size());
            // Seven characters of a commit, cut on a character boundary.
            std::size_t end = 0;
            // Each round takes one lead byte and then its UTF-8 continuation bytes (10xxxxxx), so
            // the cut never splits a character. A shorter commit ends the loop early and stays
            // whole.
            for (int count = 0; end < commit.size() && count < 7; ++count) {
                ++end;
                while (end < commit.size() && (static_cast<unsigned char>(commit[end]) & 0xC0) == 0x80) ++end;
            }
            commit.resize(end);
        }
    }
    return std::pair(std::move(title), std::move(commit));
}

// Player names take the place of "installed", as they already imply it. In English, "1.4" with
// players A and B and 512,300,000 bytes gives "1.4 · played by A, B · 512 MB on disk".
std::string version_detail(std::string_view detail, const std::vector<std::string>& players, bool installed,
                           std::optional<std::uint64_t> size) {
    std::string text(detail);
    if (!players.empty()) {
        std::string names;
        for (const auto& name : players) names += (names.empty() ? "" : ", ") + name;
        append(text, i18n::translate_with("played by {names}", {{"names", names}}));
    } else if (installed) {
        append(text, tr("installed"));
    }
    if (size) append(text, i18n::translate_with("{size} on disk", {{"size", size_text(*size)}}));
    return text;
}

// The clamp keeps out-of-range input within 0% to 100%: -1 gives "0%". Rounding is to the nearest,
// so 0.996 already reads "100%".
std::string percent_label(float fraction) {
    return fmt::format("{}%", std::lround(std::clamp(fraction, 0.0F, 1.0F) * 100));
}

namespace {

// The installed build is for another architecture: its place is taken by
// the release's build for the one the settings select.
Action selected_architecture_install(const BuildState& s) {
    return {Action::Kind::Button, "install-selected-architecture-" + s.tag, tr("Install selected build"),
            !s.install_running};
}

Action install(const BuildState& s) {
    return {Action::Kind::Button, "install-" + s.tag, tr("Install"), !s.install_running};
}

}  // namespace

// `armed` is tested first, so the confirmation pair replaces both other controls, even for the
// build in use. That build loses only "Use"; its bin stays.
std::vector<Action> installed_build_actions(const BuildState& s) {
    if (s.armed)
        return {{Action::Kind::Text, "remove-cancel-" + s.tag, tr("Cancel")},
                {Action::Kind::Danger, "remove-" + s.tag, tr("Remove for good")}};
    std::vector<Action> actions;
    if (!s.in_use) actions.push_back({Action::Kind::Button, "use-" + s.tag, tr("Use")});
    actions.push_back({Action::Kind::Bin, "bin-" + s.tag, {}});
    return actions;
}

// The order matters. A running install or removal hides the other controls, even when `installed`
// is set too. `has_download` is read only for a build that isn't installed, so an installed one
// keeps its controls when its release offers no download.
std::vector<Action> release_actions(const BuildState& s) {
    if (s.installing) return {progress(s.fraction, s.previous, percent_label(s.fraction))};
    // A removal has no measured progress, so -1 selects the shuttle.
    if (s.removing) return {progress(-1, -1, tr("Removing…"))};
    if (s.installed && s.needs_selected_architecture) return {selected_architecture_install(s)};
    if (s.installed) return installed_build_actions(s);
    if (!s.has_download) return {{Action::Kind::Note, {}, tr("No build for this platform")}};
    return {install(s)};
}

// Both clicks of a removal use the id "remove-" plus the tag; only kind and label change once
// armed. The glass actions start from "bin-" instead. "Use" goes away while armed.
std::vector<Action> flat_build_card_actions(const BuildState& s) {
    std::vector<Action> actions;
    if (!s.armed && !s.in_use) actions.push_back({Action::Kind::Text, "use-" + s.tag, tr("Use")});
    if (s.armed)
        actions.push_back({Action::Kind::Danger, "remove-" + s.tag, tr("Remove for good")});
    else
        actions.push_back({Action::Kind::Text, "remove-" + s.tag, tr("Remove")});
    return actions;
}

std::vector<Action> flat_release_actions(const BuildState& s) {
    if (s.installing) return {progress(s.fraction, s.previous, percent_label(s.fraction))};
    if (s.removing) return {progress(-1, -1, tr("Removing…"))};
    if (s.installed && s.needs_selected_architecture) return {selected_architecture_install(s)};
    if (s.installed) return flat_build_card_actions(s);
    if (!s.has_download) return {{Action::Kind::Note, {}, tr("No build for this platform")}};
    return {install(s)};
}

}  // namespace glass_versions
