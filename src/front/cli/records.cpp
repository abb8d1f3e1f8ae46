#include "cli/records.hpp"


namespace cli {

base::Result<json::Value> check_json(const torvane_port_pack::Check& check) { return to_json(check); }

json::Value installed_entries_json(const std::vector<installed::Entry>& entries) {
    json::Array out;
    out.reserve(entries.size());
    for (const auto& entry : entries) {
        auto value = to_json(entry);
        out.push_back(value ? std::move(*value) : json::Value(nullptr));
    }
    return json::Value(std::move(out));
}

std::string_view verdict_label(Verdict verdict) {
    switch (verdict) {
        case Verdict::works: return "Works";
        case Verdict::partly: return "Partly";
        case Verdict::no: break;
    }
    return "Doesn't run";
}

}  // namespace cli
