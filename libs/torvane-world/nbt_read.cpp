// The reader: every count is checked against the input and the limits before
// storage is reserved, so forged counts never cause a large allocation.
#include <algorithm>
#include <bit>
#include <iterator>
#include <cstring>
#include <limits>

#include "torvane-world/nbt.hpp"

namespace nbt {
namespace {

constexpr std::string_view truncated_input = "truncated input";
constexpr std::string_view byte_limit_exceeded = "byte limit exceeded";
constexpr std::string_view length_overflow = "length overflow";
constexpr std::string_view negative_length = "negative collection length";
constexpr std::string_view exceeds_bytes = "collection exceeds available bytes";
constexpr std::string_view invalid_text = "invalid Java modified UTF-8";
constexpr std::string_view node_limit_exceeded = "node limit exceeded";
constexpr std::string_view depth_limit_exceeded = "depth limit exceeded";
constexpr std::string_view unknown_kind = "unknown tag type";
constexpr std::string_view invalid_element = "invalid list element type";
constexpr std::string_view truncated_list = "truncated list";

constexpr std::uint64_t max_u64 = std::numeric_limits<std::uint64_t>::max();

std::uint64_t less_or_zero(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

// Java's modified UTF-8: one unit per sequence of one to three bytes; overlong
// forms, raw zero bytes and lone surrogates are all accepted.
bool decode_modified_utf8(const unsigned char* p, std::size_t n, JavaString& out) {
    bool ok = true;
    std::size_t ascii = 0;
    while (n - ascii >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p + ascii, 8);
        if (word & 0x8080808080808080ULL) break;
        ascii += 8;
    }
    while (ascii < n && p[ascii] < 0x80) ++ascii;
    // Each unit written takes one byte that is no continuation byte, so their
    // count is room enough (and exact for a valid text, so a text with accents
    // holds no spare capacity); units are written in place, without the zero
    // fill of a resize first.
    std::size_t room = ascii;
    for (std::size_t i = ascii; i < n; ++i) room += (p[i] & 0xC0) != 0x80;
    out.resize_and_overwrite(room, [&](char16_t* to, std::size_t) {
        for (std::size_t i = 0; i < ascii; ++i) to[i] = p[i];
        std::size_t i = ascii, k = ascii;
        while (i < n) {
            const unsigned b1 = p[i];
            if (b1 < 0x80) {
                to[k++] = static_cast<char16_t>(b1);
                i += 1;
            } else if (b1 >= 0xC0 && b1 <= 0xDF) {
                if (n - i < 2 || (p[i + 1] & 0xC0) != 0x80) return ok = false, std::size_t{0};
                to[k++] = static_cast<char16_t>(((b1 & 0x1F) << 6) | (p[i + 1] & 0x3F));
                i += 2;
            } else if (b1 >= 0xE0 && b1 <= 0xEF) {
                if (n - i < 3 || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80)
                    return ok = false, std::size_t{0};
                to[k++] = static_cast<char16_t>(((b1 & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
                i += 3;
            } else {
                return ok = false, std::size_t{0};
            }
        }
        return k;
    });
    return ok;
}

}  // namespace

// The reader's side of a Name's block: blocks it makes start with a count far
// above any number of members, so the members it hands the block to need no
// atomic step each; settle() then brings the count down to the real holders.
struct detail::NameAccess {
    using Block = Name::Block;
    static constexpr std::uint64_t bias = std::uint64_t{1} << 62;
    static Block* make(std::u16string_view units) { return Name::make(units, bias); }
    static Name borrow(Block* b) noexcept {
        Name out;
        out.block_ = b;
        return out;
    }
    static void settle(Block* b, std::uint64_t handed_out) noexcept {
        const std::uint64_t drop = bias - handed_out;
        if (b->refs.fetch_sub(drop, std::memory_order_acq_rel) == drop) {
            b->~Block();
            ::operator delete(b);
        }
    }
};

namespace {

// The names met in one read, by their encoded bytes, so each name is decoded
// and stored once however many Compounds carry it.
class NameTable {
public:
    NameTable() = default;
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;
    ~NameTable() {
        for (const auto& slot : slots_)
            if (slot.block) detail::NameAccess::settle(slot.block, slot.handed_out);
    }

    // Gives `out` the name of those bytes; false when they are no valid modified UTF-8.
    bool get(const unsigned char* bytes, std::size_t n, Name& out) {
        if (n == 0) {
            out = Name();
            return true;
        }
        if (used_ * 2 >= slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(bytes, n) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.block) {
                if (!decode_modified_utf8(bytes, n, scratch_)) return false;
                slot = Slot{bytes, n, detail::NameAccess::make(scratch_), 0};
                ++used_;
                return hand_out(slot, out);
            }
            if (slot.size == n && std::memcmp(slot.bytes, bytes, n) == 0) return hand_out(slot, out);
        }
    }

private:
    struct Slot {
        const unsigned char* bytes = nullptr;  // in the input, which outlives the read
        std::size_t size = 0;
        detail::NameAccess::Block* block = nullptr;
        std::uint64_t handed_out = 0;
    };

    static bool hand_out(Slot& slot, Name& out) {
        ++slot.handed_out;
        out = detail::NameAccess::borrow(slot.block);
        return true;
    }
    static std::size_t hash(const unsigned char* p, std::size_t n) {
        std::uint64_t h = 0xcbf29ce484222325ull ^ n;
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const auto& slot : old) {
            if (!slot.block) continue;
            std::size_t i = hash(slot.bytes, slot.size) & mask;
            while (slots_[i].block) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    JavaString scratch_;
};

class Reader {
public:
    Reader(std::string_view bytes, const NbtLimits& limits)
        : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()), limits_(limits),
          end_(std::min<std::uint64_t>(size_, limits.byte_limit)) {}

    base::expected<ReadNbt, NbtError> root() {
        ReadNbt out;
        if (limits_.byte_limit == 0) return fail(byte_limit_exceeded, 0);
        if (size_ == 0) return fail(truncated_input, 0);
        const unsigned kind = data_[0];
        pos_ = 1;
        if (kind != 0) {
            if (limits_.byte_limit < 3) return fail(byte_limit_exceeded, 1);
            if (size_ < 3) return fail(truncated_input, 1);
            const std::uint64_t n = (std::uint64_t(data_[1]) << 8) | data_[2];
            if (3 + n > limits_.byte_limit) return fail(byte_limit_exceeded, 3);
            if (3 + n > size_) return fail(truncated_input, 3);
            pos_ = 3 + n;
            // A damaged root name is no failure: the root's name is rarely used.
            if (!decode_modified_utf8(data_ + 3, n, out.root.name)) out.root.name.clear();
        }
        if (!payload(kind, 0, out.root.tag)) return base::unexpected(error_);
        out.consumed = pos_;
        return out;
    }

private:
    base::unexpected<NbtError> fail(std::string_view message, std::uint64_t offset) {
        return base::unexpected(NbtError{message, offset});
    }
    bool set(std::string_view message, std::uint64_t offset) {
        error_ = NbtError{message, offset};
        return false;
    }

    // A field of w bytes at the cursor; `value` gets it big-endian. The cursor
    // never passes the input's end, so one comparison with `end_` clears
    // every field that lies wholly within the input and the byte limit.
    bool field(unsigned w, std::uint64_t& value) {
        if (pos_ + w > end_) [[unlikely]] {
            if (pos_ > max_u64 - w) return set(length_overflow, pos_);
            if (pos_ + w > limits_.byte_limit) return set(byte_limit_exceeded, pos_);
            return set(truncated_input, pos_);
        }
        value = big_endian(data_ + pos_, w);
        pos_ += w;
        return true;
    }

    static std::uint64_t big_endian(const unsigned char* p, unsigned w) {
        switch (w) {
        case 1: return p[0];
        case 2: return (std::uint64_t(p[0]) << 8) | p[1];
        case 4: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return std::byteswap(v);
        }
        default: {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            return std::byteswap(v);
        }
        }
    }

    bool count(std::uint64_t element_size, std::uint64_t& out) {
        std::uint64_t raw;
        if (!field(4, raw)) return false;
        const auto c = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        if (c < 0) return set(negative_length, pos_);
        const std::uint64_t need = element_size * static_cast<std::uint64_t>(c);
        if (need > less_or_zero(size_, pos_) || need > less_or_zero(limits_.byte_limit, pos_))
            return set(exceeds_bytes, pos_);
        out = static_cast<std::uint64_t>(c);
        return true;
    }

    // A text's encoded bytes: its two-byte length, then that many bytes,
    // checked against the limits and the input and stepped over.
    bool text_bytes(const unsigned char*& start, std::uint64_t& n) {
        if (!field(2, n)) return false;
        if (pos_ > max_u64 - n) return set(length_overflow, pos_);
        const std::uint64_t end = pos_ + n;
        if (end > limits_.byte_limit) return set(byte_limit_exceeded, pos_);
        if (end > size_) return set(truncated_input, pos_);
        start = data_ + pos_;
        pos_ = end;
        return true;
    }

    bool text(JavaString& out) {
        const unsigned char* start = nullptr;
        std::uint64_t n = 0;
        if (!text_bytes(start, n)) return false;
        if (!decode_modified_utf8(start, n, out)) return set(invalid_text, pos_);
        return true;
    }

    // A member's name: as text(), but each name is stored once per read.
    bool name(Name& out) {
        const unsigned char* start = nullptr;
        std::uint64_t n = 0;
        if (!text_bytes(start, n)) return false;
        if (!names_.get(start, n, out)) return set(invalid_text, pos_);
        return true;
    }

    // The count was checked against the input and the limit, so the elements
    // are read without a check each.
    template <class T>
    bool array(unsigned width, std::vector<T>& out) {
        std::uint64_t c;
        if (!count(width, c)) return false;
        out.resize(c);
        const unsigned char* p = data_ + pos_;
        for (auto& item : out) {
            item = static_cast<T>(big_endian(p, width));
            p += width;
        }
        pos_ += c * width;
        return true;
    }

    bool payload(unsigned kind, std::uint64_t depth, Tag& out) {
        if (nodes_ >= limits_.node_limit) return set(node_limit_exceeded, pos_);
        ++nodes_;
        if ((kind == 9 || kind == 10) && depth >= limits_.depth_limit) return set(depth_limit_exceeded, pos_);
        if (kind > 12) return set(unknown_kind, pos_);
        std::uint64_t v;
        switch (static_cast<Kind>(kind)) {
        case Kind::End: out.value = End{}; return true;
        case Kind::Byte:
            if (!field(1, v)) return false;
            out.value = static_cast<std::int8_t>(v);
            return true;
        case Kind::Short:
            if (!field(2, v)) return false;
            out.value = static_cast<std::int16_t>(v);
            return true;
        case Kind::Int:
            if (!field(4, v)) return false;
            out.value = static_cast<std::int32_t>(v);
            return true;
        case Kind::Long:
            if (!field(8, v)) return false;
            out.value = static_cast<std::int64_t>(v);
            return true;
        case Kind::Float:
            if (!field(4, v)) return false;
            if ((v & 0x7FFFFFFFu) == 0) v = 0;  // -0 is kept as +0
            out.value = std::bit_cast<float>(static_cast<std::uint32_t>(v));
            return true;
        case Kind::Double:
            if (!field(8, v)) return false;
            if ((v & 0x7FFFFFFFFFFFFFFFull) == 0) v = 0;
            out.value = std::bit_cast<double>(v);
            return true;
        case Kind::ByteArray: {
            std::uint64_t c;
            if (!count(1, c)) return false;
            auto& bytes = out.value.emplace<ByteArray>(c);
            if (c) std::memcpy(bytes.data(), data_ + pos_, c);
            pos_ += c;
            return true;
        }
        case Kind::IntArray: return array(4, out.value.emplace<IntArray>());
        case Kind::LongArray: return array(8, out.value.emplace<LongArray>());
        case Kind::String: return text(out.value.emplace<JavaString>());
        case Kind::List: return list(depth, out.value.emplace<List>());
        case Kind::Compound: return compound(depth, out.value.emplace<Compound>());
        }
        return true;
    }

    bool list(std::uint64_t depth, List& out) {
        std::uint64_t element;
        std::uint64_t c;
        if (!field(1, element) || !count(0, c)) return false;
        if (c != 0 && (element == 0 || element > 12)) return set(invalid_element, pos_);
        if (c > less_or_zero(limits_.node_limit, nodes_)) return set(node_limit_exceeded, pos_);
        if (c > less_or_zero(size_, pos_)) return set(truncated_list, pos_);
        out.resize(c);
        for (auto& item : out) {
            if (!payload(static_cast<unsigned>(element), depth + 1, item)) return false;
            // The writer wraps the elements of mixed Lists as Compounds with one unnamed value.
            if (auto* map = item.get<Compound>(); map && map->size() == 1 && map->begin()->first.empty()) {
                Tag inner = std::move(map->begin()->second);
                item = std::move(inner);
            }
        }
        return true;
    }

    // The entries gather on a stack shared by all Compounds being read, so each
    // Compound gets one allocation of its final size.
    bool compound(std::uint64_t depth, Compound& out) {
        const std::size_t first = pending_.size();
        bool sorted = true;
        for (;;) {
            std::uint64_t kind;
            if (!field(1, kind)) return false;
            if (kind == 0) break;
            const std::size_t at = pending_.size();
            pending_.emplace_back();
            if (!name(pending_[at].first)) return false;
            if (kind == 9 || kind == 10) {
                // Nested Compounds grow the stack, so the entry is found again by index.
                Tag value;
                if (!payload(static_cast<unsigned>(kind), depth + 1, value)) return false;
                pending_[at].second = std::move(value);
            } else if (!payload(static_cast<unsigned>(kind), depth + 1, pending_[at].second)) {
                return false;
            }
            if (at > first && !(pending_[at - 1].first < pending_[at].first)) sorted = false;
        }
        Compound::Entries entries(std::make_move_iterator(pending_.begin() + first),
                                  std::make_move_iterator(pending_.end()));
        pending_.erase(pending_.begin() + first, pending_.end());
        if (!sorted) {
            // The game writes its names in hash order; a repeated name keeps its last value.
            std::stable_sort(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::size_t kept = 0;
            for (auto& entry : entries) {
                if (kept > 0 && entries[kept - 1].first == entry.first) entries[kept - 1].second = std::move(entry.second);
                else if (&entries[kept] != &entry) entries[kept++] = std::move(entry);
                else ++kept;
            }
            entries.erase(entries.begin() + kept, entries.end());
        }
        out = Compound::from_sorted(std::move(entries));
        return true;
    }

    const unsigned char* data_;
    std::uint64_t size_;
    NbtLimits limits_;
    std::uint64_t end_;  // the input's end or the byte limit, the nearer
    std::uint64_t pos_ = 0;
    std::uint64_t nodes_ = 0;
    NbtError error_;
    // Declared before the entries so that it settles its names' counts after
    // every partly read entry is gone.
    NameTable names_;
    Compound::Entries pending_;
};

}  // namespace

base::expected<ReadNbt, NbtError> nbt_read(std::string_view bytes, const NbtLimits& limits) {
    return Reader(bytes, limits).root();
}

}  // namespace nbt
