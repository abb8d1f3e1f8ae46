// The wardrobe page's saved state and its pending outfit changes.
#include <array>
#include <string_view>

#include "wardrobe/readers.hpp"
#include "wardrobe/wardrobe.hpp"

namespace wardrobe {

json::Decoded<Saved> Saved::read_json(json::Reader& reader) { return detail::read<Saved>(reader); }

}  // namespace wardrobe

namespace json {
namespace {

constexpr std::array<std::string_view, 2> change_names = {"equip", "visible"};
constexpr int equip = 0;
constexpr EnumInfo change_info{change_names};

// A variant that carries data, given by its bare name.
std::string unit_variant(int index) {
    return index == equip ? "invalid type: unit variant, expected struct variant"
                          : "invalid type: unit variant, expected newtype variant";
}

}  // namespace

bool Codec<wardrobe::Change>::read(Reader& r, wardrobe::Change& out) {
    int index = 0;
    bool object_form = false;
    if (!detail::begin_variant(r, change_info, index, object_form)) return false;
    if (!object_form) {
        r.custom(unit_variant(index));
        return r.fix();
    }
    if (index == equip) {
        wardrobe::Change::Equip change;
        if (!Codec<wardrobe::Change::Equip>::read(r, change)) return false;
        out.what = std::move(change);
    } else {
        bool visible = true;
        if (!Codec<bool>::read(r, visible)) return false;
        out.what = wardrobe::Change::Visible{visible};
    }
    return detail::finish_variant(r);
}

bool Codec<wardrobe::Change>::from_value(Value&& v, wardrobe::Change& out, std::string& error) {
    int index = 0;
    Value* data = nullptr;
    if (!detail::variant_from_value(v, change_info, index, data, error)) return false;
    if (!data) {
        error = unit_variant(index);
        return false;
    }
    if (index == equip) {
        wardrobe::Change::Equip change;
        if (!Codec<wardrobe::Change::Equip>::from_value(std::move(*data), change, error)) return false;
        out.what = std::move(change);
        return true;
    }
    bool visible = true;
    if (!Codec<bool>::from_value(std::move(*data), visible, error)) return false;
    out.what = wardrobe::Change::Visible{visible};
    return true;
}

void Codec<wardrobe::Change>::write(Writer& w, const wardrobe::Change& v) {
    w.begin_object();
    if (auto* change = std::get_if<wardrobe::Change::Equip>(&v.what)) {
        w.key(change_names[equip]);
        Codec<wardrobe::Change::Equip>::write(w, *change);
    } else {
        w.key(change_names[1]);
        w.boolean(std::get<wardrobe::Change::Visible>(v.what).visible);
    }
    w.end_object();
}

}  // namespace json
