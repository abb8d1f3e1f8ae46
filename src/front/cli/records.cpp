/*
 * Converts a class-scan record, a list of installed entries and a verdict into the forms that get
 * printed.
 */
#include "cli/records.hpp"

#include "installed/entries_json.hpp"


namespace cli {

base::Result<json::Value> check_json(const torvane_port_pack::Check& check) { return to_json(check); }

json::Value installed_entries_json(const std::vector<installed::Entry>& entries) {
    json::Array out;
    auto values = installed::installed_entries_to_json(entries);
    out.reserve(values.size());
    for (auto& value : values) out.push_back(std::move(value));
    return json::Value(std::move(out));
}

// `no` leaves the switch, so the final return also covers a value that matches no enumerator.
std::string_view verdict_label(Verdict verdict) {
    switch (verdict) {
        case Verdict::works: return "Works";
        case Verdict::partly: return "Partly";
        case Verdict::no: break;
    }
    return "Doesn't run";
}

}  // namespace cli
