// The private names of a log, and masking them.
#include <algorithm>

#include "account/account.hpp"
#include "base/lines.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "list_steps/list_steps.hpp"
#include "game_log/game_log.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/folder_lists.hpp"
#include "platform/folders.hpp"
#include "run_context/folders.hpp"
#include "server_list/server_list.hpp"
#include "torvane-telemetry/scrub.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"

namespace game_log {
namespace fs = std::filesystem;

// The first line that starts with "name:" once trimmed decides the result: "  name: Alex " gives
// "Alex". If nothing follows the colon the search ends there with no name, even when a later line
// has one.
std::optional<std::string> player_name_in(std::string_view text) {
    // The game trims by Unicode white space, so a name of only wide or no-break spaces is none.
    for (const auto raw : base::split_lines(text)) {
        const auto line = base::unicode::trim(raw);
        if (!line.starts_with("name:")) continue;
        auto name = base::unicode::trim(line.substr(5));
        if (name.empty()) return std::nullopt;
        return std::string(name);
    }
    return std::nullopt;
}

namespace {

// Counts code points, not bytes, so a three-letter name in a two-byte script counts as 3 and not
// 6. The loop ends because each call takes one code point off the front of the local view.
std::size_t scalar_count(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty()) {
        (void)base::take_code_point(text);
        ++n;
    }
    return n;
}

}  // namespace

// Names under three code points are dropped, since masking something like "Al" would hit ordinary
// words all over a log. Sorting comes before unique, which removes only neighbouring duplicates.
std::vector<std::string> private_names_from(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& name) { return scalar_count(name) < 3; });
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Collects names from the saved accounts, the offline accounts, the torvane-player.txt of each
// given folder and the home folder, then lets private_names_from drop the short and repeated ones.
// A folder without a readable player file adds nothing.
std::vector<std::string> log_private_names(const run_context::Folders& folders,
                                           const std::vector<fs::path>& player_folders) {
    const auto accounts = account::load_accounts(folders);
    auto names = list_steps::account_names(accounts.accounts);
    for (const auto& saved : accounts.accounts) {
        // The id as the game prints it (no dashes) and as accounts.json keeps it.
        std::string bare = saved.uuid;
        std::erase(bare, '-');
        names.push_back(saved.uuid);
        names.push_back(std::move(bare));
    }
    for (const auto& offline : accounts.offline) names.push_back(offline);
    for (const auto& folder : player_folders)
        if (auto text = platform::read_text(folder / "torvane-player.txt"))
            if (auto name = player_name_in(*text)) names.push_back(*name);
    // The last part of the home path is usually the login name: "/home/alex" adds "alex". A home
    // of "/" has an empty last part and is skipped.
    if (auto home = platform::home_folder(); home && !home->filename().empty())
        names.push_back(base::lossy_text(home->filename().native()));
    return private_names_from(std::move(names));
}

// Gathers the token from the environment and both saved tokens of every account that has secrets
// stored. The result holds live credentials: it is meant for masking and must not be printed
// itself.
std::vector<std::string> log_known_tokens(const run_context::Folders& folders) {
    std::vector<std::string> tokens;
    if (auto github = platform::env::text("TORVANE_GITHUB_TOKEN")) tokens.push_back(std::move(*github));
    auto& store = account::secret_store(folders);
    for (const auto& saved : account::load_accounts(folders).accounts)
        if (auto secrets = account::saved_secrets(store, saved.uuid)) {
            tokens.push_back(std::move(secrets->refresh_token));
            tokens.push_back(std::move(secrets->minecraft_token));
        }
    // A short value would mask ordinary words of the log.
    std::erase_if(tokens, [](const std::string& token) { return token.size() < 8; });
    // Longest first, so a token that contains another one comes before it. Equal lengths are
    // ordered by content, which puts identical tokens side by side as unique needs.
    std::sort(tokens.begin(), tokens.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    return tokens;
}

// Addresses are returned as the server lists hold them, in list order and with duplicates kept.
std::vector<std::string> log_server_addresses(const std::vector<fs::path>& player_folders) {
    std::vector<std::string> addresses;
    for (const auto& folder : player_folders)
        for (const auto& entry : server_list::copy_server_list(server_list::load_server_list(folder)))
            addresses.push_back(entry.ip);
    return addresses;
}

namespace {

// A world's LevelName, which logs print beside its folder's name.
std::optional<std::string> level_name(const fs::path& world) {
    // Each lookup runs only if the one before it succeeded, so an unreadable level.dat, a missing
    // "Data" or a LevelName that isn't a string all end in no name. The text is stored as a Java
    // string and has to be converted before it can be compared with a log.
    const auto root = world::read_level_dat(world / "level.dat");
    const nbt::Tag* data = root ? nbt::nbt_compound_get(*root, "Data") : nullptr;
    const nbt::Tag* name = data ? nbt::nbt_compound_get(*data, "LevelName") : nullptr;
    const auto* text = name ? name->get<nbt::JavaString>() : nullptr;
    if (!text) return std::nullopt;
    return nbt::java_string_to_text(*text);
}

// With the error code passed, a folder that can't be opened gives an end iterator instead of an
// exception, so a game home without "instances" or "saves" doesn't stop the scrubbing.
std::vector<fs::path> entries_of(const fs::path& folder) {
    std::error_code error;
    return platform::list_dir_entries(fs::directory_iterator(folder, error));
}

}  // namespace

// Builds the scrubber from what this computer knows: home paths, names, tokens, server addresses
// and worlds. It reads accounts, server lists and world files each time it is called, so build it
// once and reuse it when several texts go out together.
telemetry::Scrubber outgoing_scrubber(const run_context::Folders& folders, const std::vector<fs::path>& player_folders) {
    telemetry::Scrubber scrubber = telemetry::Scrubber::from_env();
    if (auto home = platform::home_folder()) {
        scrubber.with_home(base::lossy_text(home->native()));
        // The game and the tools it runs print the real path.
        std::error_code error;
        // Where /home is a link to /var/home, both "/home/alex" and "/var/home/alex" get masked.
        // If the path can't be resolved, the first form alone is used.
        if (const auto real = fs::canonical(*home, error); !error) scrubber.with_home(base::lossy_text(real.native()));
    }
    // The game home counts as a player folder too, followed by everything under "instances" and
    // then the caller's folders, which may lie elsewhere. A folder listed twice does no harm to
    // the names, which lose their duplicates later.
    std::vector<fs::path> players{folders.game_home()};
    for (auto& instance : entries_of(folders.game_home() / "instances")) players.push_back(std::move(instance));
    players.insert(players.end(), player_folders.begin(), player_folders.end());
    for (auto& name : log_private_names(folders, players)) scrubber.with_private(std::move(name));
    for (auto& token : log_known_tokens(folders)) scrubber.with_secret(std::move(token));
    for (auto& server : log_server_addresses(players)) scrubber.with_server(std::move(server));
    for (const auto& world : entries_of(folders.game_home() / "saves")) {
        scrubber.with_private(base::lossy_text(world.filename().native()));
        if (auto name = level_name(world)) scrubber.with_private(std::move(*name));
    }
    return scrubber;
}

std::string scrub_outgoing(const run_context::Folders& folders, std::string_view text) {
    const auto scrubber = outgoing_scrubber(folders);
    auto read = json::parse(text);
    // Only an object or an array is treated as JSON; a text that is just 42 or one quoted string
    // is scrubbed as plain text. Parsed strings have their escapes undone, so a path whose
    // backslashes are doubled in the raw JSON is compared in its real form. The JSON is then
    // written anew, so its original spacing isn't kept.
    if (!read || !(read->is_object() || read->is_array())) return scrubber.scrub(text);
    telemetry::scrub_json(scrubber, *read);
    json::Writer writer(true);
    writer.value(*read);
    return writer.take();
}

// Works from the lists it is given and applies no minimum length of its own, so pass names and
// tokens already filtered by log_private_names and log_known_tokens.
std::string scrub_game_log(std::string_view text, const std::optional<fs::path>& home, const std::vector<std::string>& names,
                           const std::vector<std::string>& tokens, const std::vector<std::string>& servers) {
    // The telemetry's scrubber, the one every text that leaves goes through.
    telemetry::Scrubber scrubber = telemetry::Scrubber::from_env();
    for (const auto& token : tokens) scrubber.with_secret(token);
    if (home) scrubber.with_home(base::lossy_text(home->native()));
    for (const auto& name : names) scrubber.with_private(name);
    for (const auto& server : servers) scrubber.with_server(server);
    return scrubber.scrub(text);
}

// Keeps the end of the log, where the latest lines are, within both a line limit and a byte limit.
// Cuts fall just after a newline, so no line or multi-byte character is split. The result is a
// view into the caller's text and lives no longer than it does.
std::string_view log_tail_for_upload(std::string_view text) {
    constexpr std::size_t max_lines = 25'000;
    constexpr std::size_t max_bytes = 10 * 1024 * 1024;
    const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::string_view tail = text;
    // With 25,003 newlines, three lines are dropped from the front. The count guarantees that each
    // find succeeds, so the npos case can't arise here.
    for (std::size_t skip = newlines > max_lines ? newlines - max_lines : 0; skip > 0; --skip)
        tail.remove_prefix(tail.find('\n') + 1);
    while (tail.size() > max_bytes) {
        const auto line = tail.find('\n');
        // What is left is a single unfinished line over 10 MiB; with no place to cut it, nothing
        // is returned.
        if (line == std::string_view::npos) return {};
        tail.remove_prefix(line + 1);
    }
    return tail;
}

// Every word of the query has to occur somewhere in the line, in any order, as part of a word and
// in any case: "error net" matches "Network ERROR". A blank query has no words and matches every
// line.
bool log_line_matches(std::string_view line, std::string_view query) {
    const std::string lowered = base::unicode::to_lower(line);
    for (auto word : base::unicode::split_whitespace(query))
        if (lowered.find(base::unicode::to_lower(word)) == std::string::npos) return false;
    return true;
}

}  // namespace game_log
