/*
 * Converts text between UTF-8 and the UTF-16 units NBT uses, compares tags, and looks up Compound
 * members by name. A lookup encodes its UTF-8 name into a per-thread buffer and searches the
 * Compound's sorted array with it. Tag comparison goes down through nested Lists and Compounds.
 */
#include <bit>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "torvane-world/nbt.hpp"

namespace nbt {

JavaString java_string_from_text(std::string_view utf8) {
    JavaString out;
    // Enough for valid UTF-8: a code point takes one unit for one to three bytes, and two units
    // for four.
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const char32_t c = base::take_code_point(utf8);
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits
            // 0x200 give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string java_string_to_text(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end counts as unpaired.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            base::append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            base::append_utf8(out, 0xFFFD);
        } else {
            base::append_utf8(out, u);
        }
    }
    return out;
}

std::string NbtError::display() const { return fmt::format("NBT at byte {}: {}", offset, message); }

namespace {
struct SameVisitor {
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        // Tags of different kinds are unequal even when their numbers match, such as an Int 1 and
        // a Long 1.
        if constexpr (!std::is_same_v<A, B>) {
            return false;
        } else if constexpr (std::is_same_v<A, float>) {
            return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        } else if constexpr (std::is_same_v<A, double>) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        } else {
            return a == b;
        }
    }
};
}  // namespace

bool operator==(const Tag& a, const Tag& b) { return std::visit(SameVisitor{}, a.value, b.value); }

namespace {
// Reused per thread so that a lookup by name does not allocate a key each time.
std::u16string& scratch_name(std::string_view name) {
    // The returned reference is overwritten by the next call on the same thread, so it must be
    // used up before then.
    thread_local std::u16string scratch;
    scratch.clear();
    while (!name.empty()) {
        const char32_t c = base::take_code_point(name);
        if (c >= 0x10000) {
            scratch += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            scratch += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            scratch += static_cast<char16_t>(c);
        }
    }
    return scratch;
}
}  // namespace

const Tag* nbt_compound_get(const Tag& tag, std::string_view name) {
    const auto* map = tag.get<Compound>();
    if (!map) return nullptr;
    auto found = map->find(std::u16string_view(scratch_name(name)));
    // Points into the Compound's array, so inserting or erasing members can leave it dangling.
    return found == map->end() ? nullptr : &found->second;
}

Tag* nbt_compound_get(Tag& tag, std::string_view name) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is valid because the caller's tag is not const.
    return const_cast<Tag*>(nbt_compound_get(std::as_const(tag), name));
}

}  // namespace nbt
