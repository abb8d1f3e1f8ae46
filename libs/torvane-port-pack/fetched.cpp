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

base::Result<void> write_fetched(const std::filesystem::path& path, const Fetched& fetched) {
    std::string text = fetch_json(fetched);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return base::fail(base::file_error(path, errno));
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    int code = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        code = errno;
    }
    if (!written) return base::fail(base::file_error(path, code));
    return {};
}

base::Result<Fetched> read_fetched(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(path));
    auto fetched = parse_fetch_json(text);
    if (!fetched) return base::fail(fmt::format("{}: {}", base::display(path), fetched.error().text()));
    return std::move(*fetched);
}

std::vector<Outcome> load_fetch_outcomes(const std::filesystem::path& port_folder) {
    auto fetched = read_fetched(port_folder / "fetch.json");
    return fetched ? std::move(fetched->files) : std::vector<Outcome>{};
}

std::size_t count_outcomes(const std::vector<Outcome>& outcomes, How how) {
    return static_cast<std::size_t>(
        std::count_if(outcomes.begin(), outcomes.end(), [&](const Outcome& o) { return o.how == how; }));
}

}  // namespace torvane_port_pack::fetch
