// The game's named binary tags: values, reading and writing under fixed limits.
// Bytes go in and out uncompressed; gzip.hpp handles level.dat's compression.
#pragma once

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstdint>
#include <new>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "base/expected.hpp"

namespace nbt {

// Texts as the UTF-16 code units the format carries, unpaired surrogates
// included, so whatever the game wrote survives a read and a write.
using JavaString = std::u16string;

JavaString java_string_from_text(std::string_view utf8);
// Lossy: an unpaired surrogate becomes U+FFFD.
std::string java_string_to_text(std::u16string_view units);

enum class Kind : std::uint8_t {
    End = 0, Byte, Short, Int, Long, Float, Double, ByteArray, String, List, Compound, IntArray, LongArray,
};

namespace detail {
struct NameAccess;
}

// A Compound's member name: the same UTF-16 units as a JavaString, held in one
// shared, unchangeable block (or none when empty), so a name takes 8 bytes
// in its entry and a read gives every member of one name the same block.
// Copies share the block; it is freed with its last holder.
class Name {
public:
    Name() noexcept = default;
    Name(std::u16string_view units) : block_(make(units)) {}
    Name(const char16_t* units) : Name(std::u16string_view(units)) {}
    Name(const JavaString& units) : Name(std::u16string_view(units)) {}
    Name(const Name& other) noexcept : block_(other.block_) {
        if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Name(Name&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    Name& operator=(const Name& other) noexcept {
        Name copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    Name& operator=(Name&& other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~Name() { release(block_); }

    std::u16string_view view() const noexcept {
        return block_ ? std::u16string_view(units(block_), block_->size) : std::u16string_view();
    }
    operator std::u16string_view() const noexcept { return view(); }
    operator JavaString() const { return JavaString(view()); }
    JavaString str() const { return JavaString(view()); }

    bool empty() const noexcept { return block_ == nullptr; }
    std::size_t size() const noexcept { return block_ ? block_->size : 0; }
    std::size_t length() const noexcept { return size(); }
    const char16_t* data() const noexcept { return view().data(); }
    std::u16string_view::const_iterator begin() const noexcept { return view().begin(); }
    std::u16string_view::const_iterator end() const noexcept { return view().end(); }
    char16_t operator[](std::size_t i) const noexcept { return view()[i]; }

    friend bool operator==(const Name& a, const Name& b) noexcept { return a.block_ == b.block_ || a.view() == b.view(); }
    friend bool operator==(const Name& a, std::u16string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const Name& a, const JavaString& b) noexcept { return a.view() == std::u16string_view(b); }
    friend bool operator==(const Name& a, const char16_t* b) noexcept { return a.view() == std::u16string_view(b); }
    friend std::strong_ordering operator<=>(const Name& a, const Name& b) noexcept {
        if (a.block_ == b.block_) return std::strong_ordering::equal;
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const Name& a, std::u16string_view b) noexcept { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(const Name& a, const JavaString& b) noexcept {
        return a.view() <=> std::u16string_view(b);
    }
    friend std::strong_ordering operator<=>(const Name& a, const char16_t* b) noexcept {
        return a.view() <=> std::u16string_view(b);
    }

private:
    friend struct detail::NameAccess;
    struct Block {
        std::atomic<std::uint64_t> refs;
        std::uint32_t size;
    };
    static char16_t* units(Block* b) noexcept { return reinterpret_cast<char16_t*>(b + 1); }
    static Block* make(std::u16string_view units, std::uint64_t refs = 1) {
        if (units.empty()) return nullptr;
        if (units.size() > 0xFFFFFFFFu) throw std::length_error("name too long");
        auto* b = static_cast<Block*>(::operator new(sizeof(Block) + units.size() * sizeof(char16_t)));
        new (b) Block{{refs}, static_cast<std::uint32_t>(units.size())};
        std::copy(units.begin(), units.end(), Name::units(b));
        return b;
    }
    static void release(Block* b) noexcept {
        if (b && b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            b->~Block();
            ::operator delete(b);
        }
    }
    Block* block_ = nullptr;
};

struct Tag;
struct End {
    bool operator==(const End&) const = default;
};
using ByteArray = std::vector<std::int8_t>;
using IntArray = std::vector<std::int32_t>;
using LongArray = std::vector<std::int64_t>;
using List = std::vector<Tag>;

// A map from names to values kept as one array sorted by name (UTF-16 code-unit
// order). A tree took an allocation per entry; here a Compound read is one
// allocation, writing walks one array, and a lookup is a binary search.
// Inserting in the middle moves the later entries, which the game's small
// Compounds never notice. Insertions invalidate iterators and references.
template <class Value>
class SortedNames {
public:
    using key_type = Name;
    using mapped_type = Value;
    using value_type = std::pair<Name, Value>;
    using Entries = std::vector<value_type>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;
    using size_type = std::size_t;

    SortedNames() = default;
    // As with a map, the first of two equal names wins.
    SortedNames(std::initializer_list<value_type> items) {
        for (const auto& item : items) try_emplace(item.first, item.second);
    }
    // `entries` must be sorted by name without repeats.
    static SortedNames from_sorted(Entries entries) {
        SortedNames out;
        out.entries_ = std::move(entries);
        return out;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const_iterator cbegin() const { return entries_.begin(); }
    const_iterator cend() const { return entries_.end(); }
    bool empty() const { return entries_.empty(); }
    size_type size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    iterator lower_bound(std::u16string_view name) {
        return begin() + (std::as_const(*this).lower_bound(name) - cbegin());
    }
    const_iterator lower_bound(std::u16string_view name) const {
        return std::lower_bound(entries_.begin(), entries_.end(), name,
                                [](const value_type& e, std::u16string_view n) { return e.first.view() < n; });
    }
    iterator find(std::u16string_view name) {
        auto at = lower_bound(name);
        return at != end() && at->first == name ? at : end();
    }
    const_iterator find(std::u16string_view name) const {
        auto at = lower_bound(name);
        return at != end() && at->first == name ? at : end();
    }
    bool contains(std::u16string_view name) const { return find(name) != end(); }
    size_type count(std::u16string_view name) const { return contains(name) ? 1 : 0; }
    Value& at(std::u16string_view name) {
        auto found = find(name);
        if (found == end()) throw std::out_of_range("no such name in the Compound");
        return found->second;
    }
    const Value& at(std::u16string_view name) const { return const_cast<SortedNames&>(*this).at(name); }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(Name name, Args&&... args) {
        // Names mostly come in order, so the end is tried first.
        iterator at = entries_.empty() || entries_.back().first < name ? end() : lower_bound(name);
        if (at != end() && at->first == name) return {at, false};
        at = entries_.emplace(at, std::piecewise_construct, std::forward_as_tuple(std::move(name)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        return {at, true};
    }
    template <class... Args>
    std::pair<iterator, bool> emplace(Name name, Args&&... args) {
        return try_emplace(std::move(name), std::forward<Args>(args)...);
    }
    std::pair<iterator, bool> insert(value_type item) { return try_emplace(std::move(item.first), std::move(item.second)); }
    template <class M>
    std::pair<iterator, bool> insert_or_assign(Name name, M&& value) {
        auto placed = try_emplace(std::move(name));
        placed.first->second = std::forward<M>(value);
        return placed;
    }
    template <class M>
    iterator insert_or_assign(const_iterator, Name name, M&& value) {
        return insert_or_assign(std::move(name), std::forward<M>(value)).first;
    }
    Value& operator[](Name name) { return try_emplace(std::move(name)).first->second; }

    iterator erase(const_iterator at) { return entries_.erase(at); }
    iterator erase(iterator at) { return entries_.erase(at); }
    size_type erase(std::u16string_view name) {
        auto found = find(name);
        if (found == end()) return 0;
        entries_.erase(found);
        return 1;
    }

    friend bool operator==(const SortedNames& a, const SortedNames& b) { return a.entries_ == b.entries_; }

private:
    Entries entries_;
};

// One value per name, in UTF-16 code-unit order of the names (the writer's order).
using Compound = SortedNames<Tag>;

struct Tag {
    // The alternatives stand in the order of the kind ids, so index() is the id.
    std::variant<End, std::int8_t, std::int16_t, std::int32_t, std::int64_t, float, double, ByteArray,
                 JavaString, List, Compound, IntArray, LongArray>
        value;

    Tag() = default;
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Tag>)
    Tag(T&& v) : value(std::forward<T>(v)) {}

    Kind kind() const { return static_cast<Kind>(value.index()); }
    template <class T>
    const T* get() const { return std::get_if<T>(&value); }
    template <class T>
    T* get() { return std::get_if<T>(&value); }

    // Floats compare by their bits, so a NaN equals itself and -0 differs from +0.
    friend bool operator==(const Tag& a, const Tag& b);
};

struct NamedTag {
    JavaString name;
    Tag tag;
};

struct NbtLimits {
    std::uint64_t byte_limit = 67'108'864;
    std::uint64_t node_limit = 1'000'000;
    std::uint64_t depth_limit = 512;
};

struct NbtError {
    std::string_view message;  // one of the fixed texts
    std::uint64_t offset = 0;
    // "NBT at byte {offset}: {message}".
    std::string display() const;
    bool operator==(const NbtError&) const = default;
};

struct ReadNbt {
    NamedTag root;
    std::uint64_t consumed = 0;  // where the root ended; later bytes are not looked at
};

base::expected<ReadNbt, NbtError> nbt_read(std::string_view bytes, const NbtLimits& limits = {});
// A text longer than `max_text_bytes` encoded fails ("text longer than 65535
// bytes"): the format's two-byte length cannot hold it, and writing it empty
// would lose it without a word.
base::expected<std::string, NbtError> nbt_write(const NamedTag& root, const NbtLimits& limits = {});

// The most bytes one text may take in the format, and a text's encoded size
// (modified UTF-8: a zero unit and each surrogate on its own take their own bytes).
inline constexpr std::uint64_t max_text_bytes = 65535;
std::uint64_t encoded_text_size(std::u16string_view units);

// The value under `name` (case matters), or null when `tag` is no Compound or lacks it.
// The name is encoded into a per-thread buffer, so lookups do not allocate.
const Tag* nbt_compound_get(const Tag& tag, std::string_view name);
Tag* nbt_compound_get(Tag& tag, std::string_view name);

}  // namespace nbt
