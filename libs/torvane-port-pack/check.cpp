#include "torvane-port-pack/check.hpp"

namespace json {

using torvane_port_pack::FeatureCounts;
using torvane_port_pack::FeatureKind;

bool Codec<FeatureCounts>::read(Reader& r, FeatureCounts& out) {
    if (!detail::open(r, '{', "a map")) return false;
    bool first = true, ok = true;
    for (;;) {
        int more = r.next_key(first);
        if (more <= 0) { ok = more == 0; break; }
        std::string_view key;
        if (!r.string(key)) { ok = false; break; }
        std::string problem;
        int kind = detail::match_enum(key, detail::enum_info<FeatureKind>(), &problem);
        if (kind < 0) { r.custom(std::move(problem)); ok = r.fix(); break; }
        std::uint64_t count = 0;
        if (!r.colon() || !Codec<std::uint64_t>::read(r, count)) { ok = false; break; }
        out.insert_or_assign(static_cast<FeatureKind>(kind), count);
    }
    return detail::close_map(r, ok);
}

bool Codec<FeatureCounts>::from_value(Value&& v, FeatureCounts& out, std::string& error) {
    auto* object = v.as_object();
    if (!object) { error = detail::invalid_type(v, "a map"); return false; }
    for (auto& [key, member] : *object) {
        int kind = detail::match_enum(key, detail::enum_info<FeatureKind>(), &error);
        if (kind < 0) return false;
        std::uint64_t count = 0;
        if (!Codec<std::uint64_t>::from_value(std::move(member), count, error)) return false;
        out.insert_or_assign(static_cast<FeatureKind>(kind), count);
    }
    return true;
}

void Codec<FeatureCounts>::write(Writer& w, const FeatureCounts& v) {
    w.begin_object();
    for (const auto& [kind, count] : v) {
        w.key(name_of(kind));
        w.u64(count);
    }
    w.end_object();
}

}  // namespace json

namespace torvane_port_pack {

json::Decoded<Check> parse_check_json(std::string_view bytes) { return json::decode_bytes<Check>(bytes); }

}  // namespace torvane_port_pack
