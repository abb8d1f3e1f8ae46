/*
 * Decodes raw inventory bytes into records, driven by the field table of Record.
 */
#include "json/reader.hpp"
#include "torvane-port-pack/inventory.hpp"

namespace torvane_port_pack {

json::Decoded<std::vector<Record>> parse_records_json(std::string_view bytes) {
    return json::decode_bytes<std::vector<Record>>(bytes);
}

}  // namespace torvane_port_pack
