/*
 * Decodes the bytes of check.json through the tables in check.hpp.
 */
#include "json/reader.hpp"
#include "torvane-port-pack/check.hpp"

namespace torvane_port_pack {

json::Decoded<Check> parse_check_json(std::string_view bytes) { return json::decode_bytes<Check>(bytes); }

}  // namespace torvane_port_pack
