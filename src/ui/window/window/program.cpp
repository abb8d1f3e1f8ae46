/*
 * Wraps the start record's plain function pointers in calls that return a base::Result. Each sends
 * the program JSON or nothing, and the program answers through a callback that copies its text
 * into a string owned by the caller. `call` serves the requests that only succeed or fail, where
 * the text is a refusal; reading the lists makes its own call, because there the text of a success
 * is the result itself.
 */
#include "window/program.hpp"

#include <string>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "torvane-telemetry/choices.hpp"

namespace window {
namespace {

// `sink` must point to a std::string. The text is copied, and a second reply replaces the first.
void keep_reply(void* sink, const char* text, std::size_t size) {
    static_cast<std::string*>(sink)->assign(text, size);
}

using Call = bool (*)(void*, const char*, std::size_t, Reply, void*);

// A reply to a successful call is dropped. A refusal without words gets one built here: "the
// modpack" with "removed" reads "the modpack could not be removed".
base::Result<void> call(const Start& start, Call with, std::string_view json, std::string_view what,
                            std::string_view verb = "save", std::string_view done = "saved") {
    if (!with) return base::fail(fmt::format("this launcher cannot {} {} from the window", verb, what));
    std::string refusal;
    if (with(start.program, json.data(), json.size(), keep_reply, &refusal)) return {};
    return base::fail(refusal.empty() ? fmt::format("{} could not be {}", what, done) : refusal);
}

}  // namespace

base::Result<void> saved_through(const Start& start, const settings::Settings& record) {
    auto json = record.to_pretty_json();
    if (!json) return base::fail(json.error());
    return call(start, start.save_settings, *json, "the settings");
}

base::Result<json::Value> lists_read_through(const Start& start) {
    // The pointer may be null, when the program does not offer this call.
    if (!start.read_lists) return base::fail("this launcher cannot read its lists from the window");
    std::string text;
    if (!start.read_lists(start.program, keep_reply, &text))
        return base::fail(text.empty() ? std::string("the lists could not be read") : text);
    auto value = json::parse(text);
    if (!value) return base::fail("the program sent lists that are not JSON: " + value.error().text());
    return std::move(*value);
}

base::Result<void> pack_removed_through(const Start& start, std::string_view kind, const std::filesystem::path& folder) {
    json::Object o;
    o.emplace_back("kind", std::string(kind));
    o.emplace_back("folder", folder.string());
    json::Writer w;
    w.value(json::Value(std::move(o)));
    return call(start, start.remove_pack, w.str(), "the modpack", "remove", "removed");
}

base::Result<void> consent_saved_through(const Start& start, const std::array<bool, 4>& choices) {
    // Filled by position, so the array must keep the order of the record's fields.
    const telemetry::Choices record{choices[0], choices[1], choices[2], choices[3]};
    return call(start, start.save_consent, json::to_string(record), "the consent choices");
}

}  // namespace window
