/*
 * Decodes pack manifest bytes into a Pack through its json::Describe field table.
 */
#include "json/reader.hpp"
#include "torvane-port-pack/pack.hpp"

namespace torvane_port_pack {

json::Decoded<Pack> parse_pack_json(std::string_view bytes) { return json::decode_bytes<Pack>(bytes); }

}  // namespace torvane_port_pack
