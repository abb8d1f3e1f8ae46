// Any message read as a DNS answer gives one outcome without reading past
// its end; every name read ends with "." and leaves an offset inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "server_address/server_address.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const auto id = static_cast<std::uint16_t>(size >= 2 ? data[0] << 8 | data[1] : 0);
    auto answer = server_address::parse_srv_response(id, message);
    if (auto* found = std::get_if<server_address::Found>(&answer))
        if (!found->target.host.ends_with('.')) std::abort();
    for (std::size_t offset = 0; offset < size && offset < 64; ++offset) {
        auto name = server_address::read_dns_name(message, offset);
        if (!name) continue;
        if (!name->name.ends_with('.') || name->after > size || name->after <= offset) std::abort();
    }
    return 0;
}
