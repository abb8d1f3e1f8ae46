/*
 * Stores an instance icon as an object with one key, the kind's name, whose value is the text, and
 * turns a whole store into JSON. Both readers, one streaming and one working on a parsed value,
 * refuse a kind given as a bare name, so they take in just the form `write` gives out.
 */
#include "instances/store.hpp"

#include "base/path_text.hpp"
#include "json/reader.hpp"

namespace {
constexpr std::string_view bare_name = "invalid type: unit variant, expected newtype variant";
}  // namespace

bool json::Codec<instances::InstanceIcon>::read(Reader& r, instances::InstanceIcon& out) {
    int index = 0;
    bool object_form = false;
    if (!detail::begin_variant(r, detail::enum_info<instances::InstanceIcon::Kind>(), index, object_form)) return false;
    if (!object_form) {
        r.custom(std::string(bare_name));
        return r.fix();
    }
    // The index is a place in `EnumNames`, so the cast holds only while that list and `Kind` share
    // one order.
    out.kind = static_cast<instances::InstanceIcon::Kind>(index);
    if (!Codec<std::string>::read(r, out.text)) return false;
    return detail::finish_variant(r);
}

bool json::Codec<instances::InstanceIcon>::from_value(Value&& v, instances::InstanceIcon& out, std::string& error) {
    int index = 0;
    Value* data = nullptr;
    if (!detail::variant_from_value(v, detail::enum_info<instances::InstanceIcon::Kind>(), index, data, error)) return false;
    if (!data) {
        error = bare_name;
        return false;
    }
    out.kind = static_cast<instances::InstanceIcon::Kind>(index);
    return Codec<std::string>::from_value(std::move(*data), out.text, error);
}

void json::Codec<instances::InstanceIcon>::write(Writer& w, const instances::InstanceIcon& v) {
    w.begin_object();
    w.key(name_of(v.kind));
    w.string(v.text);
    w.end_object();
}

namespace instances {

base::Result<std::string> store_to_json(const Store& store) {
    // Parked settings are written out too, so a bad home in `java_kept` fails the store as one in
    // `java` does.
    for (const auto& [id, meta] : store.instances)
        for (const auto* java : {&meta.java, &meta.java_kept})
            if (*java)
                TORVANE_TRY(base::check_path_text((*java)->home));
    return json::to_string_pretty(store);
}

}  // namespace instances
