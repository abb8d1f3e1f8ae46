/*
 * Decodes the JSON texts of this feature into records: the saved list of servers, the list of
 * backups and the answer to a settings change.
 */
#include "servers/servers.hpp"

#include "json/reader.hpp"

namespace servers {

json::Decoded<std::vector<Entry>> parse_server_entries_json(std::string_view bytes) {
    return json::decode_bytes<std::vector<Entry>>(bytes);
}

json::Decoded<std::vector<Backup>> parse_backups_json(std::string_view output) {
    return json::decode_bytes<std::vector<Backup>>(output);
}

json::Decoded<Applied> parse_applied_json(std::string_view output) { return json::decode_bytes<Applied>(output); }

}  // namespace servers
