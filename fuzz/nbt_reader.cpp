// Any input either reads or gives one error; whatever reads writes back to
// bytes that read to the same value, and writing that value again gives the
// same bytes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "torvane-world/nbt.hpp"

namespace {

bool too_long(const nbt::JavaString& text) {
    std::size_t length = 0;
    for (char16_t u : text) length += u >= 1 && u <= 0x7F ? 1 : u <= 0x7FF ? 2 : 3;
    return length > 65535;
}

// The value as a write and a read give it back: NaNs quiet, over-long texts empty.
void normalise(nbt::Tag& tag) {
    if (auto* f = tag.get<float>(); f && *f != *f) *f = std::bit_cast<float>(0x7FC00000u);
    if (auto* d = tag.get<double>(); d && *d != *d) *d = std::bit_cast<double>(0x7FF8000000000000ull);
    if (auto* s = tag.get<nbt::JavaString>(); s && too_long(*s)) s->clear();
    if (auto* list = tag.get<nbt::List>())
        for (auto& item : *list) normalise(item);
    if (auto* map = tag.get<nbt::Compound>())
        for (auto& [name, value] : *map) {
            if (too_long(name)) std::abort();  // cannot come from a bounded input
            normalise(value);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto read = nbt::nbt_read(input);
    if (!read) {
        if (read.error().message.empty() || read.error().offset > size) std::abort();
        return 0;
    }
    if (read->consumed > size) std::abort();
    auto written = nbt::nbt_write(read->root);
    if (!written) std::abort();
    auto again = nbt::nbt_read(*written);
    if (!again || again->consumed != written->size()) std::abort();
    normalise(read->root.tag);
    if (!(again->root.tag == read->root.tag)) std::abort();
    if (read->root.tag.kind() != nbt::Kind::End && again->root.name != read->root.name &&
        !too_long(read->root.name))
        std::abort();
    auto rewritten = nbt::nbt_write(again->root);
    if (!rewritten || *rewritten != *written) std::abort();
    return 0;
}
