/*
 * Decodes JSON bytes into rows, driven entirely by the field table rows.hpp declares.
 */
#include "json/reader.hpp"
#include "torvane-port-pack/rows.hpp"

namespace torvane_port_pack {

json::Decoded<std::vector<Row>> parse_rows_json(std::string_view bytes) {
    return json::decode_bytes<std::vector<Row>>(bytes);
}

}  // namespace torvane_port_pack
