/*
 * Saves records by turning them into JSON text and passing that to the plain function pointers of
 * the start record. A refusal comes back through a reply callback into a local string, and one
 * shared helper turns the outcome into a result.
 */
#include "window/program.hpp"

#include <string>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "torvane-telemetry/choices.hpp"

namespace window {
namespace {

// `assign` copies the bytes, and a second reply would replace the first.
void keep_reply(void* sink, const char* text, std::size_t size) {
    static_cast<std::string*>(sink)->assign(text, size);
}

using Call = bool (*)(void*, const char*, std::size_t, Reply, void*);

platform::Result<void> call(const Start& start, Call with, std::string_view json, std::string_view what) {
    if (!with) return platform::fail(fmt::format("this launcher cannot save {} from the window", what));
    std::string refusal;
    // The return value alone decides success: text replied along with true is dropped.
    if (with(start.program, json.data(), json.size(), keep_reply, &refusal)) return {};
    return platform::fail(refusal.empty() ? fmt::format("{} could not be saved", what) : refusal);
}

}  // namespace

platform::Result<void> saved_through(const Start& start, const settings::Settings& record) {
    auto json = record.to_pretty_json();
    if (!json) return platform::fail(json.error());
    return call(start, start.save_settings, *json, "the settings");
}

platform::Result<void> consent_saved_through(const Start& start, const std::array<bool, 4>& choices) {
    const telemetry::Choices record{choices[0], choices[1], choices[2], choices[3]};
    return call(start, start.save_consent, json::to_string(record), "the consent choices");
}

}  // namespace window
