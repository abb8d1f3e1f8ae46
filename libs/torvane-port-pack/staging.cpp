#include "json/reader.hpp"
#include "torvane-port-pack/staging.hpp"

namespace torvane_port_pack {

void write_report(json::Writer& writer, const Report& report) { json::Codec<Report>::write(writer, report); }

json::Decoded<Report> parse_report_json(std::string_view bytes) { return json::decode_bytes<Report>(bytes); }

}  // namespace torvane_port_pack
