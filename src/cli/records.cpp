/*
 * Turns a check from the port pack into its JSON value and gives verdicts their display text.
 */
#include "cli/records.hpp"

#include <algorithm>

namespace cli {

platform::Result<json::Value> check_json(const torvane_port_pack::Check& check) {
    auto value = to_json(check);
    TORVANE_TRY(value);
    // The stored form keeps features in the scan's own order.
    json::Value* code = value->find("code");
    json::Value* features = code ? code->find("features") : nullptr;
    // Sorts by key with plain string comparison, so "b" ahead of "a" becomes "a", "b"; a missing
    // or non-object `features` is left alone.
    if (json::Object* members = features ? features->as_object() : nullptr)
        std::sort(members->begin(), members->end(),
                  [](const json::Member& a, const json::Member& b) { return a.first < b.first; });
    return value;
}

std::string_view verdict_label(Verdict verdict) {
    switch (verdict) {
        case Verdict::works: return "Works";
        case Verdict::partly: return "Partly";
        // Shares the fallback below.
        case Verdict::no: break;
    }
    return "Doesn't run";
}

}  // namespace cli
