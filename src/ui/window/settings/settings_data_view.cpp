// The settings' data collection part: the consent's switches and the sending's facts.
#include "window/settings/settings_view.hpp"

#include "launcher_view/versions/versions.hpp"
#include "settings_page/settings_page.hpp"
#include "shell_messages/settings_requests.hpp"
#include "shell_messages/startup_calls.hpp"

namespace window {
namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Builds the new facts apart and swaps them in as a whole at the end, so a failed call leaves the
// previous ones untouched rather than half replaced.
void SettingsView::read_pane_facts() const {
    auto live = launcher_.lock();
    if (!live || !live->shell_hooks.call) return;
    auto answer = shell_messages::call(live->shell_hooks.call, shell_messages::CollectionFacts{});
    if (!answer) return;  // the line keeps what it last showed
    collection::PaneFacts facts;
    facts.consent.version = static_cast<std::uint32_t>(answer->version);
    facts.consent.install_id = std::move(answer->install_id);
    // The position is the meaning: these four follow the same order as the switch ids in
    // collection_click, so a change to one order needs the same change in the other.
    const auto& on = answer->choices;
    facts.consent.choices = {on[0], on[1], on[2], on[3]};
    facts.sending_off = answer->off;
    // Counted as the frame began, not here.
    facts.waiting = live->outbox_waiting;
    pane_facts_ = std::move(facts);
}

// Makes no call of its own; it draws from pane_facts_, which read_pane_facts fills, and pane_,
// which the clicks and job answers change.
QVariantMap SettingsView::collection() const {
    auto live = launcher_.lock();
    if (!live) return {};
    // As the page's last refresh asked them.
    const auto pane = collection::collection_pane(pane_facts_, pane_, live->ping_explanation);
    QVariantList rows;
    for (const auto& row : pane.rows)
        rows.append(QVariantMap{{"id", q(row.switch_id)}, {"title", q(row.title)}, {"description", q(row.description)},
                                {"on", row.on}});
    QVariantList preview;
    for (const auto& line : pane.preview_lines) preview.append(q(line));
    return {{"heading", q(pane.heading)},
            {"intro", q(pane.intro)},
            {"rows", rows},
            {"pingTitle", q(pane.ping_title)},
            {"pingText", q(pane.ping_text)},
            {"alwaysOn", q(pane.always_on)},
            {"dataTitle", q(pane.data_title)},
            {"dataLine", q(pane.data_line)},
            {"viewLabel", q(pane.view_label)},
            {"deleteLabel", q(pane.delete_label)},
            {"note", q(pane.note)},
            {"message", pane.message ? q(*pane.message) : QString()},
            {"previewHeader", pane.preview_header ? q(*pane.preview_header) : QString()},
            {"preview", preview}};
}

// The result says whether the id belongs to this part, not whether something changed. A click
// refused because the pane is busy still returns true, so SettingsView::click stops looking for
// another owner and has the page read again.
bool SettingsView::collection_click(const std::string& id) {
    auto live = launcher_.lock();
    if (!live) return false;
    // The index is the kind handed on: "data-bug" is found at 2, so the shown choice at 2 is read
    // and kind 2 is toggled.
    static constexpr std::string_view switches[] = {"data-perf", "data-crash", "data-bug", "data-benchmark"};
    for (std::uint8_t kind = 0; kind < 4; ++kind) {
        if (id != switches[kind]) continue;
        if (!collection::switches_free(pane_)) return true;
        // The toggle starts from the choice as the page shows it, so a click turns over what the
        // player sees.
        const auto shown = collection::shown_choices(pane_facts_.consent)[kind];
        // The Launcher's save also marks the ping notice seen the first time.
        live->consent_error.reset();
        live->save_collection_choice(collection::toggled_kind(pane_facts_.consent, kind, shown));
        collection::choice_saved(pane_, live->consent_error);
        return true;
    }
    // The view and the deletion run as jobs; their answer comes through the pump.
    const bool view = id == "data-view";
    // From here on the id is one of two, so view being false means the deletion.
    if (!view && id != "data-delete") return false;
    // The pane decides whether the click needs a job; when it does not, the click is still
    // handled.
    if (!(view ? collection::view_click(pane_) : collection::delete_click(pane_))) return true;
    const auto& hooks = live->shell_hooks;
    // A missing hook is turned into the same kind of failure as a job that would not start, so one
    // line below reports both to the pane.
    auto started = !hooks.start_job ? base::Result<void>(base::fail("the window starts no jobs"))
                   : view           ? shell_messages::start_job(hooks.start_job, shell_messages::CollectionView{})
                                    : shell_messages::start_job(hooks.start_job, shell_messages::CollectionDelete{});
    if (!started) collection::work_not_started(pane_, started.error().message());
    return true;
}

// Ends the round begun by a view or delete click: the pane takes over the answer, and the signal
// makes the page read collection() again.
void SettingsView::collection_answered(shell_messages::CollectionAnswered answer) {
    collection::collection_answered(pane_, std::move(answer));
    emit changed();
}

}  // namespace window
