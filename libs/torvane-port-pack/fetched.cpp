/*
 * Moves a port's fetch outcomes between memory and fetch.json by way of the JSON codec.
 * write_fetched turns the record into text and hands it to the atomic writer; read_fetched goes
 * the other way and reports what went wrong. load_fetch_outcomes builds on read_fetched and drops
 * the error.
 */
#include "torvane-port-pack/fetched.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"

namespace torvane_port_pack::fetch {

json::Decoded<Fetched> parse_fetch_json(std::string_view text) { return json::decode_text<Fetched>(text); }

std::string fetch_json(const Fetched& fetched) { return json::to_string_pretty(fetched); }

// Atomically: a crash mid-write would leave a fetch.json that reads as no outcomes.
base::Result<void> write_fetched(const std::filesystem::path& path, const Fetched& fetched) {
    return platform::write_atomically(path, fetch_json(fetched));
}

base::Result<Fetched> read_fetched(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(path));
    auto fetched = parse_fetch_json(text);
    // A decoding error gets the path put in front here, since the decoder sees the text alone.
    if (!fetched) return base::fail(fmt::format("{}: {}", base::display(path), fetched.error().text()));
    return std::move(*fetched);
}

std::vector<Outcome> load_fetch_outcomes(const std::filesystem::path& port_folder) {
    // A missing file and a malformed one end alike, as an empty list; call read_fetched where the
    // difference matters.
    auto fetched = read_fetched(port_folder / "fetch.json");
    return fetched ? std::move(fetched->files) : std::vector<Outcome>{};
}

std::size_t count_outcomes(const std::vector<Outcome>& outcomes, How how) {
    return static_cast<std::size_t>(
        std::count_if(outcomes.begin(), outcomes.end(), [&](const Outcome& o) { return o.how == how; }));
}

}  // namespace torvane_port_pack::fetch
