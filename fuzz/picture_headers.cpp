// The picture header readers behind background imports: any bytes give a size
// or nothing, and a size they give is never zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "themes/picture_header.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto header = themes::read_picture_header(bytes); header && (header->width == 0 || header->height == 0))
        std::abort();
    return 0;
}
