/*
 * Gives the window its callbacks for saving settings and consent choices. fill_window_backend
 * stores the backend's address, which each callback gets back as `program`; a callback decodes the
 * JSON, saves it, and reports a failure through `reply`.
 */
#include "startup/window_backend.hpp"

#include <chrono>
#include <string_view>

#include "json/reader.hpp"
#include "settings/settings.hpp"
#include "torvane-telemetry/consent.hpp"

namespace startup {
namespace {

// Returns false so a callback can refuse in one statement. The sentence is often a temporary that
// ends with that statement, and it is passed with its length, so `reply` must copy what it wants
// to keep.
bool refuse(window::Reply reply, void* sink, std::string_view sentence) {
    if (reply) reply(sink, sentence.data(), sentence.size());
    return false;
}

bool save_settings(void* program, const char* json, std::size_t size, window::Reply reply, void* sink) {
    const auto& backend = *static_cast<WindowBackend*>(program);
    // Strict: a record the module wrote is never half taken.
    auto value = json::parse(std::string_view(json, size));
    if (!value) return refuse(reply, sink, "the window sent settings that are not JSON: " + value.error().text());
    // Nothing is saved until the whole record has been read, so a refused one leaves the stored
    // settings as they were.
    auto record = settings::Settings::from_value(std::move(*value));
    if (!record) return refuse(reply, sink, "the window sent settings that do not read: " + record.error().text());
    auto saved = settings::save_settings(backend.folders, *record);
    if (!saved) return refuse(reply, sink, saved.error().message());
    return true;
}

std::uint64_t seconds_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // A clock set before 1970 answers at 0.
    return since.count() < 0 ? 0 : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

bool save_consent(void* program, const char* json, std::size_t size, window::Reply reply, void* sink) {
    const auto& backend = *static_cast<WindowBackend*>(program);
    auto choices = json::decode_text<telemetry::Choices>(std::string_view(json, size));
    if (!choices) return refuse(reply, sink, "the window sent consent choices that do not read: " + choices.error().text());
    auto saved = telemetry::save_consent_choices(backend.folders.game_home(), *choices, seconds_now());
    if (!saved) return refuse(reply, sink, saved.error().message());
    return true;
}

}  // namespace

// Only a pointer is kept, so `backend` must outlive every use of the callbacks. It must stay a
// WindowBackend pointer, as they cast it back unchecked.
void fill_window_backend(window::Start& start, WindowBackend& backend) {
    start.program = &backend;
    start.save_settings = save_settings;
    start.save_consent = save_consent;
}

}  // namespace startup
