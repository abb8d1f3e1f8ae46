// The settings page's data collection pane as plain data: one switch per
// kind, the always-on ping, the install ID and what waits to be sent, the
// view of what would be sent and deleting everything.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell_messages/job_message.hpp"
#include "torvane-telemetry/consent.hpp"

namespace collection {

// What the program reads for the pane at each frame.
struct PaneFacts {
    telemetry::Consent consent;
    bool sending_off = false;  // TORVANE_TELEMETRY_URL=off
    std::uint64_t waiting = 0;  // readable queued items
};

// The pane's own state in the window.
struct PaneState {
    // The open view of what would be sent: its header and JSON.
    std::optional<std::pair<std::string, std::string>> view;
    // A failed save, or the last deletion's text; a later good save keeps it.
    std::optional<std::string> message;
    bool delete_armed = false;
    // The view or the deletion running in the background; the pane starts
    // one at a time, and no switch saves while a deletion rewrites the consent.
    enum class Work : std::uint8_t { none, view, deletion };
    Work running = Work::none;
    // A choice was saved while the view was read: that view is of before it.
    bool drop_view = false;
};

struct PaneRow {
    std::uint8_t kind = 0;
    std::string title;
    std::string description;
    std::string switch_id;  // "data-perf", "data-crash", "data-bug", "data-benchmark"
    bool on = false;
};

struct Pane {
    std::string heading;
    std::string intro;
    std::vector<PaneRow> rows;
    std::string ping_title;
    std::string ping_text;
    std::string always_on;
    std::string data_title;
    std::string data_line;  // "{identifier}  ·  {sending}", in the mono font
    std::string view_label;
    std::string delete_label;
    std::string note;
    std::optional<std::string> message;
    std::optional<std::string> preview_header;
    std::vector<std::string> preview_lines;
};

Pane collection_pane(const PaneFacts& facts, const PaneState& state, std::string_view ping_explanation);

// "Install ID {first 4}…{last 4}", or "No install ID: nothing has been collected".
std::string identifier_text(std::string_view install_id);
// The switches as they show: the stored choices of an answered record, else all off.
std::array<bool, 4> shown_choices(const telemetry::Consent& consent);
// A switch's click: the kind flipped from what it showed, the others as shown.
std::array<bool, 4> toggled_kind(const telemetry::Consent& consent, std::uint8_t kind, bool shown);

// The view button's click: shuts an open view; true when the view is to be read.
bool view_click(PaneState& state);
// The delete button's click: the first only arms it; true when this one deletes.
bool delete_click(PaneState& state);
// Whether a switch may save now (not while a deletion runs).
bool switches_free(const PaneState& state);
// A job that could not start: its sentence under the pane.
void work_not_started(PaneState& state, std::string sentence);
// The view's or the deletion's answer: a deletion's text, success or failure
// alike, under the pane and the view shut; a view opened unless a choice was
// saved meanwhile; a view that could not be read says why.
void collection_answered(PaneState& state, shell_messages::CollectionAnswered answer);
// After every save, so an open view never shows a state from before it;
// `failure` is the save's line as the Launcher worded it
// ("Could not save your choice: {error}").
void choice_saved(PaneState& state, const std::optional<std::string>& failure);

// "\n" splits the JSON into rows, an empty last one included.
std::vector<std::string> preview_rows(std::string_view json);

}  // namespace collection
