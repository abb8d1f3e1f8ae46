/*
 * Turns the Launcher's data-collection question into cached text for QML, and turns button ids
 * back into Launcher calls. Both attach and each followed redraw lead to refresh, which rebuilds
 * the cache and emits `changed`. The getters read only that cache, so a new state reaches QML only
 * through another refresh.
 */
#include "window/overlays/consent_view.hpp"

namespace window {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void ConsentView::attach(std::weak_ptr<launcher_view::Launcher> launcher) {
    launcher_ = std::move(launcher);
    refresh();
}

void ConsentView::refresh() {
    auto live = launcher_.lock();
    shown_ = live && live->consent_question_shown();
    // With the Launcher gone, only `shown_` falls to false; the question and its lines stay as
    // last built.
    if (live) {
        question_ = collection::consent_question(live->ping_explanation, live->consent_preview);
        lines_.clear();
        for (const auto& line : question_.preview_lines) lines_.append(q(line));
    }
    emit changed();
}

QString ConsentView::label() const { return q(question_.label); }
QString ConsentView::heading() const { return q(question_.heading); }
QString ConsentView::lead() const { return q(question_.lead); }
QString ConsentView::ping_title() const { return q(question_.ping_title); }
QString ConsentView::ping_text() const { return q(question_.ping_text); }
QString ConsentView::always_on() const { return q(question_.always_on); }
QString ConsentView::note() const { return q(question_.note); }
QString ConsentView::view_link() const { return q(question_.view_link); }
QString ConsentView::send_nothing() const { return q(question_.send_nothing); }
QString ConsentView::save() const { return q(question_.save); }
QString ConsentView::preview_header() const { return q(question_.preview_header.value_or(std::string())); }

void ConsentView::click(const QString& id) {
    auto live = launcher_.lock();
    // A click that arrives after the question was hidden must not record a choice.
    if (!live || !shown_) return;
    // Declining saves an empty choice whatever the switches say; only "ask-save" hands over
    // `consent_choices`. An unknown id leaves before the refresh and redraw.
    if (id == QLatin1String("ask-none")) live->save_collection_choice({});
    else if (id == QLatin1String("ask-save")) live->save_collection_choice(live->consent_choices);
    else if (id == QLatin1String("ask-view")) live->toggle_consent_preview();
    else return;
    refresh();
    live->redraw();
}

}  // namespace window
