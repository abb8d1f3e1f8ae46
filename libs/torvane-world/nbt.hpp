// The game's named binary tags: values, reading and writing under fixed limits.
// Bytes go in and out uncompressed; gzip.hpp handles level.dat's compression.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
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

struct Tag;
struct End {
    bool operator==(const End&) const = default;
};
using ByteArray = std::vector<std::int8_t>;
using IntArray = std::vector<std::int32_t>;
using LongArray = std::vector<std::int64_t>;
using List = std::vector<Tag>;
// One value per name, in UTF-16 code-unit order of the names (the writer's order).
using Compound = std::map<JavaString, Tag, std::less<>>;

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
