// The data-collection question's rows and the start-up states of the
// data-collection pane and of the page that adds a native mod from GitHub.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "appearance/appearance.hpp"
#include "glass_ui/glass_ui.hpp"
#include "line_edit/line_edit.hpp"
#include "launcher_view/shell/consent_target.hpp"
#include "scrollbar/scrollbar.hpp"
#include "torvane-telemetry/consent.hpp"

namespace collection {

// The host of the game's web site that benchmark results are shared on.
inline constexpr std::string_view community_host = "torvane.dev";

struct TelemetryKind {
    std::uint8_t kind = 0;
    std::string_view title;
    std::string_view description;  // English; "{host}" stands for the community host
    std::string_view switch_id;
};
std::span<const TelemetryKind> telemetry_kinds();
// The description in the interface language, the community host filled in after the lookup.
std::string kind_description(const TelemetryKind& kind);

using launcher_view::ConsentTarget;

struct ConsentRow {
    float gap = 16;
    float padding = 10;  // above and below
    colour::Hsla bottom_border;
    glass_ui::TextBlock title;        // "ui" in text
    glass_ui::TextBlock description;  // "caption" in text_muted
    std::string switch_id;
    bool on = false;
    std::function<void()> click;
};
ConsentRow consent_ask_row(const TelemetryKind& kind, const std::array<bool, 4>& choices,
                           const appearance::Palette& palette, std::weak_ptr<ConsentTarget> view);

// The first-start data-collection question's texts, translated; the rows
// come from `consent_ask_row`.
struct ConsentQuestion {
    std::string label;    // "Data collection"
    std::string heading;  // "Help make Torvane faster and steadier?"
    std::string lead;
    std::string ping_title;  // the always-on ping's row ends the list
    std::string ping_text;
    std::string always_on;
    std::string note;       // what is never sent
    std::string view_link;  // "View what would be sent" / "Hide what would be sent"
    std::string send_nothing;
    std::string save;
    // While the preview is open: its header and the JSON, one row per line.
    std::optional<std::string> preview_header;
    std::vector<std::string> preview_lines;
};
ConsentQuestion consent_question(std::string_view ping_explanation,
                                 const std::optional<std::pair<std::string, std::string>>& preview);

struct CollectionPaneState {
    telemetry::Consent consent;
    std::optional<std::pair<std::string, std::string>> preview;
    std::optional<std::string> status;
    scrollbar::ScrollbarState question_scroll;
    scrollbar::ScrollbarState view_scroll;
    std::array<bool, 4> pending{};
    bool delete_armed = false;

    explicit CollectionPaneState(const std::filesystem::path& game_data_root);
};

// A queue the page's background lookups post their outcomes on.
template <class T>
class Channel {
public:
    void send(T value) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }
    std::optional<T> try_receive() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T value = std::move(items_.front());
        items_.pop_front();
        return value;
    }

private:
    std::mutex mutex_;
    std::deque<T> items_;
};

struct GithubPageState {
    struct Outcome {
        bool ok = false;
        std::string text;
    };
    std::optional<Outcome> result;
    std::shared_ptr<Channel<Outcome>> results = std::make_shared<Channel<Outcome>>();
    std::optional<std::string> busy;  // the progress text while a lookup runs
    line_edit::LineEdit link{"", 300, 40};
    std::optional<std::string> first;
    std::optional<std::string> second;
    bool link_tab_stop = true;  // tab index 0
    std::unordered_map<std::string, std::string> map;
    bool flag = false;
};

}  // namespace collection
