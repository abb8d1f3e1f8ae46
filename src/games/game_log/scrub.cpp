// The private names of a log, and masking them.
#include <algorithm>

#include "account/account.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "game_log/game_log.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace game_log {
namespace fs = std::filesystem;

// The first line that starts with "name:" decides: if nothing follows it, the result is none, even
// when a later line has a name.
std::optional<std::string> player_name_in(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = base::unicode::trim(line);
        if (!line.starts_with("name:")) continue;
        auto name = base::unicode::trim(line.substr(5));
        if (name.empty()) return std::nullopt;
        return std::string(name);
    }
    return std::nullopt;
}

namespace {

// Counts code points rather than bytes, so a three-letter name with accents is not taken for a
// longer one and a two-letter one does not pass the limit by its byte length.
std::size_t scalar_count(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty()) {
        (void)base::take_code_point(text);
        ++n;
    }
    return n;
}

}  // namespace

std::vector<std::string> private_names_from(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& name) { return scalar_count(name) < 3; });
    // unique only drops neighbours, so the sort has to come first. Names that differ in letter
    // case both stay.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> log_private_names(const run_context::Folders& folders,
                                           const std::vector<fs::path>& player_folders) {
    std::vector<std::string> names;
    const auto accounts = account::load_accounts(folders);
    for (const auto& saved : accounts.accounts) {
        names.push_back(saved.name);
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
    for (const char* variable : {"USER", "USERNAME"})
        if (auto value = platform::env::text(variable)) names.push_back(*value);
    // A home path that ends in a slash has an empty filename and adds no name.
    if (auto home = platform::home_folder(); home && !home->filename().empty())
        names.push_back(base::lossy_text(home->filename().native()));
    return private_names_from(std::move(names));
}

namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at the same place forever.
    if (from.empty()) return;
    std::string out;
    std::size_t at = 0;
    for (auto found = text.find(from); found != std::string::npos; found = text.find(from, at)) {
        out.append(text, at, found - at);
        out.append(to);
        at = found + from.size();
    }
    // A match moves `at` past at least one byte, so zero means nothing was found and `text` can
    // stay as it is.
    if (at == 0) return;
    out.append(text, at);
    text = std::move(out);
}

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Lower-casing keeps every character's byte length, so positions found in
// the lowered text are positions in the text itself.
bool lowering_keeps_positions(std::string_view text) {
    while (!text.empty()) {
        const auto before = text.size();
        const char32_t c = base::take_code_point(text);
        const std::size_t length = before - text.size();
        // A real U+FFFD takes three bytes in the text; a shorter length means the decoder put it
        // in place of bad bytes.
        if (c == 0xFFFD && length != 3) return false;  // a bad byte lowers to three
        // U+0130 is named separately because its full lowering is two characters, which
        // simple_lower cannot show. The Kelvin sign is caught by length: three bytes become the
        // one-byte "k".
        if (c == 0x130 || utf8_length(base::unicode::simple_lower(c)) != length) return false;
    }
    return true;
}

// The underscore counts as part of a word, so "Alex" is left alone in "Alex_2" but masked in
// "Alex-2".
bool word_character(char32_t c) { return c == U'_' || base::unicode::is_alphanumeric(c); }

// The character that ends just before `at`.
std::optional<char32_t> before(std::string_view text, std::size_t at) {
    if (at == 0) return std::nullopt;
    // Steps back over continuation bytes to the lead byte, four bytes at most, so that a whole
    // character is decoded and not its last byte.
    std::size_t start = at - 1;
    while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::string_view rest = text.substr(start, at - start);
    return base::take_code_point(rest);
}

std::optional<char32_t> after(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::nullopt;
    std::string_view rest = text.substr(at);
    return base::take_code_point(rest);
}

constexpr std::string_view player_mask = "<player>";

}  // namespace

namespace {

// Masks `needle` (lowered) where it stands as a whole word of `text`, whose
// lowered form `lowered` has the same byte positions; both are rewritten, so
// the next name needs no fresh lowering.
void mask_lowered(std::string& text, std::string& lowered, std::string_view needle) {
    if (needle.empty()) return;
    std::string out, lowered_out;
    std::size_t copied = 0;
    for (auto found = lowered.find(needle); found != std::string::npos; found = lowered.find(needle, found + needle.size())) {
        const auto end = found + needle.size();
        auto left = before(text, found);
        auto right = after(text, end);
        // With the needle "alex", "Hi Alex, Alexa" becomes "Hi <player>, Alexa": the second match
        // has a letter after it. A skipped match leaves `copied` where it was, so its text goes
        // out with the next piece.
        if ((left && word_character(*left)) || (right && word_character(*right))) continue;
        out.append(text, copied, found - copied);
        // Both outputs take the same ranges and the same mask, which is already lower case, so
        // their positions still agree for the next name.
        lowered_out.append(lowered, copied, found - copied);
        out.append(player_mask);
        lowered_out.append(player_mask);
        copied = end;
    }
    if (copied == 0) return;
    out.append(text, copied);
    lowered_out.append(lowered, copied);
    text = std::move(out);
    lowered = std::move(lowered_out);
}

bool positions_kept(std::string_view text, std::string_view lowered) {
    // Equal sizes alone prove little: a Kelvin sign loses two bytes and two U+023A gain one each,
    // which cancels out while everything between them has shifted.
    return lowered.size() == text.size() && lowering_keeps_positions(text);
}

}  // namespace

std::string mask_name(std::string_view text, std::string_view name) {
    std::string out(text);
    std::string lowered = base::unicode::to_lower(text);
    if (!positions_kept(text, lowered)) {
        // Positions in the lowered text cannot be carried back here, so the name is replaced byte
        // for byte: in the given letter case only, and inside longer words too.
        replace_all(out, name, player_mask);
        return out;
    }
    mask_lowered(out, lowered, base::unicode::to_lower(name));
    return out;
}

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
    // Longest first, because a token that begins another would otherwise cut it up and leave the
    // rest readable: "abcdefgh" before "abcdefgh1234" would give "<token>1234". Equal tokens still
    // end up side by side, as unique needs.
    std::sort(tokens.begin(), tokens.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    return tokens;
}

// The order of the steps matters. Tokens go first, while no other mask can have split them. The
// home folder goes before the names: masking "alex" first would turn "/home/alex" into
// "/home/<player>", and the path would no longer be found.
std::string scrub_game_log(std::string_view text, const std::optional<fs::path>& home, const std::vector<std::string>& names,
                           const std::vector<std::string>& tokens) {
    // Owns the bytes `text` views after the replacement, so it must live until scrub_secrets has
    // read them.
    std::string known;
    if (!tokens.empty()) {
        known = text;
        for (const auto& token : tokens) replace_all(known, token, "<token>");
        text = known;
    }
    std::string out = scrub_secrets(text);
    if (home) {
        const std::string path = base::lossy_text(home->native());
        // A home of "/" would turn every slash of the log into "~".
        if (path.size() >= 2) {
            std::string forward = path, backward = path;
            std::replace(forward.begin(), forward.end(), '\\', '/');
            std::replace(backward.begin(), backward.end(), '/', '\\');
            for (const auto& form : {path, forward, backward}) replace_all(out, form, "~");
        }
    }
    if (names.empty()) return out;
    // A mask is plain ASCII, so the lowered text can follow the masking along
    // instead of being made again for every name, except where a capital
    // sigma's lowering hangs on what follows it.
    std::string lowered = base::unicode::to_lower(out);
    // Both lower-case forms of sigma take two bytes, so positions_kept cannot notice them and the
    // letter is searched for by its bytes. mask_name then lowers the current text afresh for each
    // name.
    if (!positions_kept(out, lowered) || out.find("\xCE\xA3") != std::string::npos) {
        for (const auto& name : names) out = mask_name(out, name);
        return out;
    }
    for (const auto& name : names) mask_lowered(out, lowered, base::unicode::to_lower(name));
    return out;
}

std::string_view log_tail_for_upload(std::string_view text) {
    constexpr std::size_t max_lines = 25'000;
    constexpr std::size_t max_bytes = 10 * 1024 * 1024;
    // With 25,003 newlines three lines are skipped. The skip is never more than the newlines
    // counted, so each find in the loop succeeds. The result is a view into `text`.
    const auto newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::string_view tail = text;
    for (std::size_t skip = newlines > max_lines ? newlines - max_lines : 0; skip > 0; --skip)
        tail.remove_prefix(tail.find('\n') + 1);
    // Whole lines are dropped from the front until the rest fits; a last line that is itself over
    // the limit leaves an empty result.
    while (tail.size() > max_bytes) {
        const auto line = tail.find('\n');
        if (line == std::string_view::npos) return {};
        tail.remove_prefix(line + 1);
    }
    return tail;
}

// Words match anywhere, in any order and inside longer words: "chunk warn" finds "[WARN] Chunks
// late". A query without words matches every line.
bool log_line_matches(std::string_view line, std::string_view query) {
    const std::string lowered = base::unicode::to_lower(line);
    for (auto word : base::unicode::split_whitespace(query))
        if (lowered.find(base::unicode::to_lower(word)) == std::string::npos) return false;
    return true;
}

}  // namespace game_log
