// The writer: one pass into one growing buffer, each field checked against the
// byte allowance before it is written.
#include <bit>
#include <cstring>

#include "torvane-world/nbt.hpp"

namespace nbt {
namespace {

// Zero falls outside the one-byte range and takes two bytes, C0 80, so an encoded text holds no
// raw zero byte. Surrogates are not paired up: each half takes three bytes, so a pair takes six.
std::uint64_t unit_width(char16_t u) { return u >= 0x01 && u <= 0x7F ? 1 : u <= 0x7FF ? 2 : 3; }

constexpr std::string_view byte_limit_exceeded = "byte limit exceeded";
constexpr std::string_view node_limit_exceeded = "node limit exceeded";
constexpr std::string_view depth_limit_exceeded = "depth limit exceeded";
constexpr std::string_view too_long = "collection too long";
constexpr std::string_view text_too_long = "text longer than 65535 bytes";
constexpr std::string_view end_in_list = "End cannot be a list element";
constexpr std::string_view end_named = "End cannot be a named value";

// payload() writes one tag and calls itself again through list() and compound(). A helper that
// fails has stored its reason through set() and returns false, the callers pass that false up, and
// root() turns it into the returned error. The size of out_ serves as both the bytes used and the
// offset in errors.
class Writer {
public:
    explicit Writer(const NbtLimits& limits) : limits_(limits) {}

    // An End root is a single zero byte without a name, which is also how the reader takes it.
    // Success moves the buffer away, so a Writer serves one call.
    base::expected<std::string, NbtError> root(const NamedTag& root) {
        if (limits_.byte_limit == 0) return base::unexpected(NbtError{byte_limit_exceeded, 0});
        const auto kind = static_cast<std::uint8_t>(root.tag.kind());
        if (!number(kind, 1)) return base::unexpected(error_);
        if (kind != 0 && !text(root.name)) return base::unexpected(error_);
        if (!payload(root.tag, 0)) return base::unexpected(error_);
        return std::move(out_);
    }

private:
    bool set(std::string_view message) {
        error_ = NbtError{message, out_.size()};
        return false;
    }
    // The comparison comes first because the difference is unsigned and would wrap to a huge
    // allowance.
    std::uint64_t free_room() const { return limits_.byte_limit > out_.size() ? limits_.byte_limit - out_.size() : 0; }

    // Big-endian, from the low `width` bytes of v, at most eight: number(0x0102, 2) appends 01,
    // then 02. The room is checked first, so no field is left half written.
    bool number(std::uint64_t v, unsigned width) {
        if (free_room() < width) return set(byte_limit_exceeded);
        char bytes[8];
        for (unsigned i = 0; i < width; ++i) bytes[i] = static_cast<char>(v >> (8 * (width - 1 - i)));
        out_.append(bytes, width);
        return true;
    }

    // The reader takes counts as signed 32-bit and refuses negative ones, so the largest count is
    // 0x7FFFFFFF.
    bool count(std::size_t c) {
        if (c > 0x7FFFFFFF) return set(too_long);
        return number(c, 4);
    }

    // The prefix holds encoded bytes, not units, so the text has to be measured before its first
    // byte goes out.
    bool text(std::u16string_view s) {
        const std::uint64_t length = encoded_text_size(s);
        if (length > max_text_bytes) return set(text_too_long);
        if (!number(length, 2)) return false;
        // No unit is narrower than one byte, so equal sizes mean that each unit is plain ASCII and
        // can be copied as it stands. A text too long for the room takes the loop below instead,
        // which fails at the first unit that does not fit.
        if (length == s.size() && length <= free_room()) {
            const std::size_t at = out_.size();
            out_.resize(at + s.size());
            for (std::size_t i = 0; i < s.size(); ++i) out_[at + i] = static_cast<char>(s[i]);
            return true;
        }
        for (char16_t u : s) {
            const auto w = unit_width(u);
            if (free_room() < w) return set(byte_limit_exceeded);
            if (w == 1) {
                out_ += static_cast<char>(u);
            } else if (w == 2) {
                // U+00E9 becomes C3 A9.
                out_ += static_cast<char>(0xC0 | (u >> 6));
                out_ += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                // U+20AC becomes E2 82 AC.
                out_ += static_cast<char>(0xE0 | (u >> 12));
                out_ += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                out_ += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        return true;
    }

    // Called once for each tag and once for each wrapper list() adds, since the reader counts
    // those wrappers as nodes too.
    bool node() {
        if (nodes_ >= limits_.node_limit) return set(node_limit_exceeded);
        ++nodes_;
        return true;
    }

    template <class T>
    bool array(const std::vector<T>& items, unsigned width) {
        if (!count(items.size())) return false;
        // Negative items are sign-extended to 64 bits, and number() keeps the low bytes: -1 in an
        // IntArray gives FF FF FF FF.
        for (T item : items)
            if (!number(static_cast<std::uint64_t>(item), width)) return false;
        return true;
    }

    bool payload(const Tag& v, std::uint64_t depth) {
        if (!node()) return false;
        const Kind kind = v.kind();
        // The root has depth 0, so a limit of 1 admits a root Compound but no List or Compound
        // inside it. Plain values have no depth check.
        if ((kind == Kind::List || kind == Kind::Compound) && depth >= limits_.depth_limit)
            return set(depth_limit_exceeded);
        switch (kind) {
        case Kind::End: return true;
        case Kind::Byte: return number(static_cast<std::uint8_t>(*v.get<std::int8_t>()), 1);
        case Kind::Short: return number(static_cast<std::uint16_t>(*v.get<std::int16_t>()), 2);
        case Kind::Int: return number(static_cast<std::uint32_t>(*v.get<std::int32_t>()), 4);
        case Kind::Long: return number(static_cast<std::uint64_t>(*v.get<std::int64_t>()), 8);
        case Kind::Float: {
            const float f = *v.get<float>();
            // Only a NaN differs from itself. All NaNs are written with one bit pattern, so their
            // payload bits do not reach the output.
            return number(f != f ? 0x7FC00000u : std::bit_cast<std::uint32_t>(f), 4);
        }
        case Kind::Double: {
            const double d = *v.get<double>();
            return number(d != d ? 0x7FF8000000000000ull : std::bit_cast<std::uint64_t>(d), 8);
        }
        case Kind::ByteArray: {
            const auto& bytes = *v.get<ByteArray>();
            if (!count(bytes.size())) return false;
            if (free_room() < bytes.size()) return set(byte_limit_exceeded);
            out_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return true;
        }
        case Kind::IntArray: return array(*v.get<IntArray>(), 4);
        case Kind::LongArray: return array(*v.get<LongArray>(), 8);
        case Kind::String: return text(*v.get<JavaString>());
        case Kind::List: return list(*v.get<List>(), depth);
        case Kind::Compound: return compound(*v.get<Compound>(), depth);
        }
        return true;
    }

    // Asked only for Lists written as Compounds. A Compound whose single entry is unnamed needs a
    // wrapper as well: written bare, {"": 5} would be read back as just 5.
    static bool needs_wrapper(const Tag& item) {
        const auto* map = item.get<Compound>();
        return !map || (map->size() == 1 && map->begin()->first.empty());
    }

    // The format stores one element kind for a whole List. Items of one kind keep it, so [1, 2] is
    // a List of Int; one item of another kind turns it into Compound, so in [1, "a"] both get
    // wrapped. An empty List keeps End with count 0, the only count the reader accepts with End.
    bool list(const List& items, std::uint64_t depth) {
        Kind element = Kind::End;
        for (const auto& item : items) {
            if (item.kind() == Kind::End) return set(end_in_list);
            if (&item == &items.front()) element = item.kind();
            else if (item.kind() != element) element = Kind::Compound;
        }
        if (!number(static_cast<std::uint8_t>(element), 1) || !count(items.size())) return false;
        for (const auto& item : items) {
            if (element == Kind::Compound && needs_wrapper(item)) {
                // A Compound with one unnamed value, which the reader takes apart again.
                if (depth + 1 >= limits_.depth_limit) return set(depth_limit_exceeded);
                // The wrapper is written by hand, not through payload(), hence the depth check
                // above and the node() here. It sits at depth + 1 and its value at depth + 2. An
                // Int 7 becomes 03, 00 00, 00 00 00 07, 00: kind, empty name, value, end.
                if (!node() || !number(static_cast<std::uint8_t>(item.kind()), 1) || !number(0, 2) ||
                    !payload(item, depth + 2) || !number(0, 1))
                    return false;
            } else if (!payload(item, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    bool compound(const Compound& map, std::uint64_t depth) {
        for (const auto& [name, value] : map) {
            // The kind byte of End is the zero that closes a Compound, so a reader would stop at
            // this entry.
            if (value.kind() == Kind::End) return set(end_named);
            if (!number(static_cast<std::uint8_t>(value.kind()), 1) || !text(name) || !payload(value, depth + 1))
                return false;
        }
        return number(0, 1);
    }

    NbtLimits limits_;
    std::string out_;
    std::uint64_t nodes_ = 0;
    NbtError error_;
};

}  // namespace

// Counts encoded bytes without the two-byte prefix and applies no limit; text() does that.
std::uint64_t encoded_text_size(std::u16string_view units) {
    std::uint64_t length = 0;
    for (char16_t u : units) length += unit_width(u);
    return length;
}

base::expected<std::string, NbtError> nbt_write(const NamedTag& root, const NbtLimits& limits) {
    return Writer(limits).root(root);
}

}  // namespace nbt
