// The class file format (The Java Virtual Machine Specification, chapter 4)
// only as far as the inventory needs: the constant pool's texts, the method
// count and the SourceFile attribute. Every read is bounded by the bytes.
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "torvane-prepare/inventory.hpp"

namespace torvane_prepare {
namespace {

constexpr std::string_view truncated = "Truncated class file";

// A forward cursor over bytes it does not own, reading big-endian numbers. The position never
// passes the end, which keeps the unsigned "size minus position" in each check from wrapping. A
// read that fails leaves the position where it was.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t position() const { return at_; }
    // Unchecked: the caller must already know that the target lies within the bytes.
    void move_to(std::size_t at) { at_ = at; }

    base::Result<void> skip(std::size_t n) {
        // Compares with what is left instead of adding n to the position, so a huge n cannot
        // overflow the check.
        if (bytes_.size() - at_ < n) return base::fail(std::string(truncated));
        at_ += n;
        return {};
    }
    base::Result<std::uint32_t> u1() {
        if (bytes_.size() - at_ < 1) return base::fail(std::string(truncated));
        return static_cast<unsigned char>(bytes_[at_++]);
    }
    // The high byte comes first: 0x01 0x02 reads as 258.
    base::Result<std::uint32_t> u2() {
        if (bytes_.size() - at_ < 2) return base::fail(std::string(truncated));
        const auto value = (byte(at_) << 8) | byte(at_ + 1);
        at_ += 2;
        return value;
    }
    base::Result<std::uint32_t> u4() {
        if (bytes_.size() - at_ < 4) return base::fail(std::string(truncated));
        const auto value = (byte(at_) << 24) | (byte(at_ + 1) << 16) | (byte(at_ + 2) << 8) | byte(at_ + 3);
        at_ += 4;
        return value;
    }
    base::Result<std::string_view> take(std::size_t n) {
        if (bytes_.size() - at_ < n) return base::fail(std::string(truncated));
        const auto out = bytes_.substr(at_, n);
        at_ += n;
        return out;
    }

private:
    // The cast matters where char is signed: 0xCA would otherwise widen to 0xFFFFFFCA and spoil
    // the bits it is combined with.
    std::uint32_t byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The name is still an index into the constant pool, and the bytes are a view into the class file,
// valid only as long as the caller's buffer.
struct Attribute {
    std::uint32_t name_index;
    std::string_view bytes;
};

// Reads one attribute table and leaves the cursor just behind it. An attribute with two bytes of
// content takes eight in all: two for the name, four for the length, two for the content. A length
// beyond the end fails in take.
base::Result<std::vector<Attribute>> read_attributes(Reader& in) {
    TORVANE_TRY_ASSIGN(const auto count, in.u2());
    std::vector<Attribute> attributes;
    for (std::uint32_t i = 0; i < count; ++i) {
        TORVANE_TRY_ASSIGN(const auto name, in.u2());
        TORVANE_TRY_ASSIGN(const auto length, in.u4());
        TORVANE_TRY_ASSIGN(const auto bytes, in.take(length));
        attributes.push_back({name, bytes});
    }
    return attributes;
}

// The bytes after each constant pool tag; 0 for Utf8 (a length follows), -1 for an unknown tag.
int constant_size(std::uint32_t tag) {
    switch (tag) {
        case 1: return 0;
        case 3: case 4: return 4;
        case 5: case 6: return 8;
        case 7: case 8: return 2;
        case 9: case 10: case 11: case 12: return 4;
        case 15: return 3;
        case 16: return 2;
        case 17: case 18: return 4;
        case 19: case 20: return 2;
        default: return -1;
    }
}

// Parses the pool; each Utf8 slot holds its text.
base::Result<std::vector<std::optional<std::string>>> read_constant_pool(Reader& in) {
    TORVANE_TRY_ASSIGN(const auto count, in.u2());
    // The stored count is one more than the highest index, and slot 0 is never filled. A count of
    // 0 gives an empty pool and no loop.
    std::vector<std::optional<std::string>> pool(count);
    for (std::uint32_t index = 1; index < count;) {
        TORVANE_TRY_ASSIGN(const auto tag, in.u1());
        const int size = constant_size(tag);
        // Entries carry no size of their own, so after an unknown tag there is no telling where
        // the next one starts.
        if (size < 0) return base::fail(fmt::format("Unknown constant pool tag: {}", tag));
        if (tag == 1) {
            TORVANE_TRY_ASSIGN(const auto length, in.u2());
            TORVANE_TRY_ASSIGN(const auto text, in.take(length));
            // Java stores these texts in a modified UTF-8 that is not always valid UTF-8, hence
            // the lossy conversion.
            pool[index] = base::lossy_text(text);
        } else {
            TORVANE_TRY(in.skip(static_cast<std::size_t>(size)));
        }
        // Long and double entries occupy two indexes: one at 5 leaves slot 6 empty and the next
        // entry is 7. Stepping by one here would shift every later index.
        index += (tag == 5 || tag == 6) ? 2 : 1;
    }
    return pool;
}

}  // namespace

// The class attributes come last and no offset leads to them, so the pool, interfaces, fields and
// methods must be walked in exactly this order to reach them.
base::Result<ClassFacts> read_class_file(std::string_view bytes) {
    if (bytes.size() < 4) return base::fail(std::string(truncated));
    if (bytes.substr(0, 4) != std::string_view("\xCA\xFE\xBA\xBE", 4)) return base::fail("Invalid class file magic");
    // Ten bytes are the eight of magic and version, which the jump below passes over, and the two
    // of the pool count. Checking the magic first lets a short file of another kind be reported as
    // such.
    if (bytes.size() < 10) return base::fail(std::string(truncated));
    Reader in(bytes);
    in.move_to(8);
    TORVANE_TRY_ASSIGN(const auto pool, read_constant_pool(in));
    TORVANE_TRY(in.skip(6));  // access flags, this class, super class
    TORVANE_TRY_ASSIGN(const auto interfaces, in.u2());
    TORVANE_TRY(in.skip(2 * std::size_t{interfaces}));
    TORVANE_TRY_ASSIGN(const auto fields, in.u2());
    for (std::uint32_t i = 0; i < fields; ++i) {
        TORVANE_TRY(in.skip(6));
        // The result is dropped; the call is made to move past the attributes and to fail if they
        // are cut short.
        TORVANE_TRY(read_attributes(in));
    }
    ClassFacts facts;
    // Counts every entry of the method table, so constructors and static initialisers are
    // included.
    TORVANE_TRY_ASSIGN(facts.methods, in.u2());
    for (std::uint32_t i = 0; i < facts.methods; ++i) {
        TORVANE_TRY(in.skip(6));
        TORVANE_TRY(read_attributes(in));
    }
    TORVANE_TRY_ASSIGN(const auto attributes, read_attributes(in));
    // Null both for an index outside the pool and for a slot that holds no text, such as a number
    // or the second half of a long.
    auto utf8_at = [&](std::uint32_t index) -> const std::optional<std::string>* {
        return index < pool.size() && pool[index] ? &pool[index] : nullptr;
    };
    for (const auto& attribute : attributes) {
        const auto* name = utf8_at(attribute.name_index);
        // An attribute whose name does not resolve is passed over, not treated as an error.
        if (!name || **name != "SourceFile") continue;
        if (attribute.bytes.size() != 2) return base::fail("Malformed SourceFile attribute");
        const auto index = (static_cast<std::uint32_t>(static_cast<unsigned char>(attribute.bytes[0])) << 8) |
                           static_cast<unsigned char>(attribute.bytes[1]);
        const auto* text = utf8_at(index);
        if (!text) return base::fail("SourceFile points outside the constant pool");
        // Without the attribute source_file keeps its default; if it appears twice, the last one
        // stands.
        facts.source_file = **text;
    }
    return facts;
}

}  // namespace torvane_prepare
