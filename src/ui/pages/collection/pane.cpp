/*
 * Runs the settings pane for data collection: clicks and job answers change a `PaneState`, and
 * `collection_pane` turns that state and the current facts into texts and rows. When `view_click`
 * or `delete_click` returns true, the work is already marked as running, so the caller has to
 * start it and later report through `collection_answered` or `work_not_started`; until then both
 * buttons ignore clicks. A choice saved while a view is being read goes through `choice_saved`,
 * which marks that view to be dropped when it arrives.
 */
#include "collection/pane.hpp"

#include "collection/collection.hpp"
#include "i18n/i18n.hpp"

namespace collection {
namespace {

// Indexed by kind number, so the order has to match `telemetry_kinds()`.
constexpr std::array<std::string_view, 4> switch_ids = {"data-perf", "data-crash", "data-bug", "data-benchmark"};

// True for the second and later bytes of a UTF-8 character: "ü" is C3 BC, and only BC matches
// 10xxxxxx.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string text(std::string_view source) { return std::string(i18n::translate(source)); }

}  // namespace

std::string identifier_text(std::string_view id) {
    if (id.empty()) return text("No install ID: nothing has been collected");
    // A hand-edited record may hold anything: the cuts move to character boundaries.
    std::size_t head = std::min<std::size_t>(4, id.size());
    while (head < id.size() && continuation(id[head])) ++head;
    // The head cut moves forward and the tail cut back, so a character on a cut is shown whole.
    // "abcd12345678" gives "abcd" and "5678"; with fewer than eight bytes the parts overlap,
    // "abcdef" giving "abcd" and "cdef".
    std::size_t tail = id.size() - std::min<std::size_t>(4, id.size());
    while (tail > 0 && continuation(id[tail])) --tail;
    return i18n::translate_with("Install ID {prefix}\u2026{suffix}",
                                {{"prefix", std::string(id.substr(0, head))}, {"suffix", std::string(id.substr(tail))}});
}

std::array<bool, 4> shown_choices(const telemetry::Consent& consent) {
    // A record below version 2 counts as unanswered, so its choices are ignored even if some are
    // on.
    if (consent.version < 2) return {};
    const auto& c = consent.choices;
    return {c.performance, c.crashes, c.bugs, c.benchmarks};
}

std::array<bool, 4> toggled_kind(const telemetry::Consent& consent, std::uint8_t kind, bool shown) {
    auto choices = shown_choices(consent);
    // The flip starts from what the switch showed, not from the record, so two clicks on the same
    // frame both ask for the same value.
    choices[kind & 3] = !shown;
    return choices;
}

bool view_click(PaneState& state) {
    if (state.running != PaneState::Work::none) return false;
    if (state.view) {
        state.view.reset();
        return false;
    }
    state.running = PaneState::Work::view;
    // `work_not_started` leaves this mark as it is, so one from an earlier attempt is cleared
    // here; otherwise the new view would be thrown away on arrival.
    state.drop_view = false;
    return true;
}

bool delete_click(PaneState& state) {
    if (state.running != PaneState::Work::none) return false;
    if (!state.delete_armed) {
        state.delete_armed = true;
        return false;
    }
    // Disarmed as the deletion starts, so trying again after a failure takes two clicks again.
    state.delete_armed = false;
    state.running = PaneState::Work::deletion;
    return true;
}

bool switches_free(const PaneState& state) { return state.running != PaneState::Work::deletion; }

void work_not_started(PaneState& state, std::string sentence) {
    // Takes back the mark the click set, so the buttons respond again.
    state.running = PaneState::Work::none;
    state.message = std::move(sentence);
}

void collection_answered(PaneState& state, shell_messages::CollectionAnswered answer) {
    // Read before the reset below, since the view branch still needs it.
    const bool dropped = state.drop_view;
    state.running = PaneState::Work::none;
    state.drop_view = false;
    if (answer.deleted) {
        state.message = std::move(answer.text);
        state.view.reset();
    } else if (answer.header && answer.json) {
        // A dropped view leaves no message either; the pane stays shut until the next click reads
        // a fresh one.
        if (!dropped) state.view = std::pair(std::move(*answer.header), std::move(*answer.json));
    } else {
        state.message = std::move(answer.text);
    }
}

void choice_saved(PaneState& state, const std::optional<std::string>& failure) {
    if (failure) state.message = *failure;
    state.view.reset();
    // Only a view still being read needs the mark; an open one was shut on the line above.
    if (state.running == PaneState::Work::view) state.drop_view = true;
}

std::vector<std::string> preview_rows(std::string_view json) {
    std::vector<std::string> rows;
    for (std::size_t start = 0;;) {
        const auto end = json.find('\n', start);
        // Blank lines keep their rows: "a\n\nb" gives "a", "" and "b".
        rows.emplace_back(json.substr(start, end == std::string_view::npos ? json.npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return rows;
}

// Changes nothing in `state`, so it can be called for every frame.
Pane collection_pane(const PaneFacts& facts, const PaneState& state, std::string_view ping_explanation) {
    Pane pane;
    pane.heading = text("Data collection");
    pane.intro = i18n::translate_with("Each switch is off unless you turn it on. What it sends is below it; the "
                                      "privacy page on {host} says how long it is kept.",
                                      {{"host", community_host}});
    const auto shown = shown_choices(facts.consent);
    for (const auto& kind : telemetry_kinds())
        pane.rows.push_back({kind.kind, text(kind.title), kind_description(kind), std::string(switch_ids[kind.kind & 3]),
                             shown[kind.kind & 3]});
    pane.ping_title = text("\"I'm playing\" ping");
    pane.ping_text = text(ping_explanation);
    pane.always_on = text("Always on");
    pane.data_title = text("Your data");
    // With sending off, this sentence replaces the count, even when items are waiting.
    const std::string sending =
        facts.sending_off ? text("Sending is turned off here (TORVANE_TELEMETRY_URL=off)")
                          : i18n::translate_with("{count} waiting to be sent", {{"count", std::to_string(facts.waiting)}});
    pane.data_line = identifier_text(facts.consent.install_id) + "  \u00b7  " + sending;
    pane.view_label = text(state.view ? "Hide" : "View what would be sent");
    pane.delete_label = text(state.delete_armed ? "Delete everything?" : "Delete my data");
    pane.note = text("Never sent: your account name or UUID, world names, server addresses, chat, or your IP address. "
                     "Each report is dated to the day, under a random install ID you can delete.");
    pane.message = state.message;
    if (state.view) {
        pane.preview_header = state.view->first;
        pane.preview_lines = preview_rows(state.view->second);
    }
    return pane;
}

}  // namespace collection
