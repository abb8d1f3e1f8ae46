// Any servers.dat either decodes or is refused; a decoded list writes back
// to bytes that decode to as many entries, and the list's own operations
// (view, find, add, remove) keep their counts on whatever it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "server_list/server_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto entries = server_list::decode_server_list(bytes);
    if (!entries) return 0;
    for (const auto& entry : *entries)
        if (entry.kind() != nbt::Kind::Compound) std::abort();
    const auto shown = server_list::copy_server_list(*entries);
    if (auto found = server_list::find_server_in_list(*entries, "1")) {
        if (shown.empty() || found->position != 0 || !(found->entry == shown[0])) std::abort();
    }
    if (auto encoded = server_list::encode_server_list(*entries)) {
        auto again = server_list::decode_server_list(*encoded);
        if (!again || again->size() != entries->size()) std::abort();
    }
    auto edited = *entries;
    if (!server_list::add_server_to_list(edited, "n", "a.example")) std::abort();
    if (server_list::copy_server_list(edited).size() != shown.size() + 1) std::abort();
    if (!server_list::remove_server_from_list(edited, shown.size())) std::abort();
    if (edited.size() != entries->size()) std::abort();
    return 0;
}
