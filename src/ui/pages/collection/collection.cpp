#include "collection/collection.hpp"

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "launcher_view/type_scale.hpp"

namespace collection {

std::span<const TelemetryKind> telemetry_kinds() {
    static const std::array<TelemetryKind, 4> kinds = {
        TelemetryKind{0, "Performance statistics",
                      "After each session: frame-time percentiles and a 14-bucket histogram, tick times, peak memory "
                      "and startup times, with your machine (OS, CPU and its cores and clocks, memory size, GPU, its "
                      "memory and driver, drive type, screen size and refresh rate, laptop or desktop, on battery or "
                      "not) and the settings that change performance.",
                      "ask-perf"},
        TelemetryKind{1, "Crash reports",
                      "When the game crashes: the error, where in Torvane's code it happened, your graphics adapter "
                      "and settings. No log, no world or server, no user name in paths.",
                      "ask-crash"},
        TelemetryKind{2, "Bug reports",
                      "Only the reports you write and send yourself, with the game's log if you add it after reading it.",
                      "ask-bug"},
        TelemetryKind{3, "Benchmark uploads",
                      fmt::format("The results of benchmarks you run, for the community results on {}.", community_host),
                      "ask-benchmark"},
    };
    return kinds;
}

ConsentRow consent_ask_row(const TelemetryKind& kind, const std::array<bool, 4>& choices,
                           const appearance::Palette& palette, std::weak_ptr<ConsentTarget> view) {
    ConsentRow row;
    row.bottom_border = palette.divider;
    row.title = launcher_view::apply_type_style(launcher_view::type::ui, std::string(i18n::translate(kind.title)));
    row.title.colour = palette.text;
    row.description = launcher_view::apply_type_style(launcher_view::type::caption, std::string(i18n::translate(kind.description)));
    row.description.colour = palette.text_muted;
    row.switch_id = std::string(kind.switch_id);
    row.on = choices[kind.kind & 3];
    // The new value is fixed when the row is built, so two clicks before the
    // next frame change the choice once.
    row.click = [view, k = kind.kind, next = !row.on] {
        if (auto target = view.lock()) {
            target->set_consent_choice(k, next);
            target->redraw();
        }
    };
    return row;
}

CollectionPaneState::CollectionPaneState(const std::filesystem::path& game_data_root)
    : consent(telemetry::load_telemetry_consent(game_data_root)) {}

}  // namespace collection
