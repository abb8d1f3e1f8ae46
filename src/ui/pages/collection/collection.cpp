/*
 * Turns the four kinds of collected data and the first-start question into translated, styled
 * values for a view to show. `consent_ask_row` makes one switch row from a table entry, and its
 * click closure is the way back: it hands the flipped value to the view and asks for a redraw.
 * `consent_question` makes the texts around those rows and, given a preview, splits its JSON into
 * lines. The results are snapshots, so a change of language, palette or choice shows only once
 * they are built again.
 */
#include "collection/collection.hpp"

#include "i18n/i18n.hpp"
#include "type_scale/type_scale.hpp"

namespace collection {

std::span<const TelemetryKind> telemetry_kinds() {
    // Titles and descriptions are the English sources that translation is looked up by, so
    // rewording one here also changes its lookup. Each `kind` equals its position, 0 to 3, because
    // the choice arrays are indexed by it.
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
                      "The results of benchmarks you run, for the community results on {host}.",
                      "ask-benchmark"},
    };
    // The span points into the static array, so callers may keep it after the call.
    return kinds;
}

std::string kind_description(const TelemetryKind& kind) {
    return i18n::translate_with(kind.description, {{"host", community_host}});
}

ConsentRow consent_ask_row(const TelemetryKind& kind, const std::array<bool, 4>& choices,
                           const appearance::Palette& palette, std::weak_ptr<ConsentTarget> view) {
    ConsentRow row;
    row.bottom_border = palette.divider;
    row.title = type_scale::apply_type_style(type_scale::ui, std::string(i18n::translate(kind.title)));
    row.title.colour = palette.text;
    row.description = type_scale::apply_type_style(type_scale::caption, kind_description(kind));
    row.description.colour = palette.text_muted;
    row.switch_id = std::string(kind.switch_id);
    // The mask keeps the index inside the four choices: 3 reads the last one, and 5 would read
    // index 1 instead of running past the end.
    row.on = choices[kind.kind & 3];
    // The new value is fixed when the row is built, so two clicks before the
    // next frame change the choice once.
    row.click = [view, k = kind.kind, next = !row.on] {
        // The row holds the view weakly: a click on a row that outlived its view does nothing, and
        // a view that stores its rows is not kept alive by them.
        if (auto target = view.lock()) {
            target->set_consent_choice(k, next);
            target->redraw();
        }
    };
    return row;
}

ConsentQuestion consent_question(std::string_view ping_explanation,
                                 const std::optional<std::pair<std::string, std::string>>& preview) {
    const auto text = [](std::string_view source) { return std::string(i18n::translate(source)); };
    ConsentQuestion q;
    q.label = text("Data collection");
    q.heading = text("Help make Torvane faster and steadier?");
    q.lead = text("Torvane can send a few things to its developers. Each switch is off until you turn it on, and "
                  "Settings can change it any time.");
    q.ping_title = text("\"I'm playing\" ping");
    // The caller passes the English source; it is translated here along with the rest.
    q.ping_text = text(ping_explanation);
    q.always_on = text("Always on");
    q.note = text("Never sent: your account name or UUID, world names, server addresses, chat, or your IP address. "
                  "Each report is dated to the day, under a random install ID you can delete.");
    q.view_link = text(preview ? "Hide what would be sent" : "View what would be sent");
    q.send_nothing = text("Send nothing");
    q.save = text("Save choices");
    if (preview) {
        q.preview_header = preview->first;
        std::string_view json = preview->second;
        // Every "\n" starts a row of its own, an empty last one included.
        for (std::size_t start = 0;;) {
            const auto end = json.find('\n', start);
            // "{\n}\n" gives "{", "}" and "". After the last break `start` equals the size, where
            // `substr` still returns an empty string, so empty JSON gives one empty row too.
            q.preview_lines.emplace_back(json.substr(start, end == std::string_view::npos ? json.npos : end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    return q;
}

// The stored consent is read once, here. `pending` starts all off whatever that record says.
CollectionPaneState::CollectionPaneState(const std::filesystem::path& game_data_root)
    : consent(telemetry::load_telemetry_consent(game_data_root)) {}

}  // namespace collection
