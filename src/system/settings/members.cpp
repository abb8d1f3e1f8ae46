// The window sends only the choices it changed, and the program applies them
// to the record as the file holds it then: a whole record from the window
// would put back every choice another run changed since the window read it.
#include <algorithm>

#include "json/reader.hpp"
#include "settings/record.hpp"

namespace settings {
namespace {

base::Result<json::Value> as_value(const Settings& record) {
    TORVANE_TRY_ASSIGN(auto text, record.to_pretty_json());
    auto value = json::parse(text);
    if (!value) return base::fail(value.error().text());
    return std::move(*value);
}

}  // namespace

base::Result<json::Value> changed_members(const Settings& before, const Settings& after) {
    TORVANE_TRY_ASSIGN(const auto old, as_value(before));
    TORVANE_TRY_ASSIGN(const auto now, as_value(after));
    json::Object changed;
    for (const auto& [name, value] : *now.as_object()) {
        const auto* was = old.find(name);
        if (!was || !(*was == value)) changed.emplace_back(name, value);
    }
    for (const auto& [name, value] : *old.as_object())
        if (!now.find(name)) changed.emplace_back(name, json::Value());
    return json::Value(std::move(changed));
}

base::Result<void> apply_changed_members(Settings& record, const json::Value& changes) {
    const auto* members = changes.as_object();
    if (!members) return base::fail("the change is not an object");
    TORVANE_TRY_ASSIGN(auto value, as_value(record));
    for (const auto& entry : *members) {
        const auto& [name, member] = entry;
        if (member.is_null())
            json::erase_if(*value.as_object(), [&](const json::Member& m) { return m.first == entry.first; });
        else value.set(name, member);
    }
    auto changed = Settings::from_value(std::move(value));
    if (!changed) return base::fail(changed.error().text());
    record = std::move(*changed);
    return {};
}

}  // namespace settings
