/*
 * Turns a player's skin into an 8 by 8 head picture, falling back to a default skin chosen from
 * the uuid. player_head leads: it finds the skin's URL from the account, a cached note or the
 * session server, checks it, then takes the PNG from the cache or the web. The heads folder holds
 * two kinds of file, a URL note per uuid that goes stale after a day and a PNG per URL that does
 * not expire.
 */
#include "heads/heads.hpp"

#include <chrono>
#include <system_error>

#include <fmt/format.h>

#include "http_agent/one_off.hpp"
#include "json/reader.hpp"
#include "platform/base64.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "skins/png.hpp"

namespace heads {
namespace fs = std::filesystem;
namespace {

// The order is part of the result, since default_skin_index picks by position: 0 to 8 are slim, 9
// to 17 wide. Moving an entry gives players another default face.
constexpr std::string_view entries[18] = {
    "slim/alex", "slim/ari", "slim/efe", "slim/kai", "slim/makena", "slim/noor", "slim/steve", "slim/sunny", "slim/zuri",
    "wide/alex", "wide/ari", "wide/efe", "wide/kai", "wide/makena", "wide/noor", "wide/steve", "wide/sunny", "wide/zuri",
};

constexpr std::int64_t fresh_seconds = 86'400;

// Empty text passes, so callers check the length or emptiness themselves.
bool is_hex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Stricter than head_from_skin, which takes larger pictures too: downloaded and cached skins must
// be exactly 64 by 64 or 64 by 32.
bool skin_sized(std::string_view bytes) {
    auto size = skins::png_size(bytes);
    return size && size->width == 64 && (size->height == 64 || size->height == 32);
}

// Hashing the URL gives a plain file name whatever characters the URL holds. A changed skin has a
// new URL and so a new file, which is why the PNGs need no age check.
fs::path skin_png_path(std::string_view url, const fs::path& folder) {
    return folder / fmt::format("{}.png", platform::digest::hex_of(platform::digest::Algorithm::sha1, url));
}

// Cache writes are best effort: a failure leaves the answer as it is.
void write_cache(const fs::path& folder, const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) (void)platform::write_atomically(file, bytes);
}

// The cached skin URL while it is less than a day old and not dated ahead.
std::optional<std::string> fresh_cached_url(const fs::path& file) {
    auto info = platform::entry_info(file);
    if (!info || info->kind != platform::EntryKind::File) return std::nullopt;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Both times are in nanoseconds since the epoch. A negative age means a file dated in the
    // future, which would otherwise stay fresh until that date.
    const auto age = now - info->modified_ns;
    if (age < 0 || age >= fresh_seconds * 1'000'000'000) return std::nullopt;
    auto text = platform::read_text(file);
    if (!text) return std::nullopt;
    // Empty text is a real answer: the profile was read and has no skin.
    return *text;
}

}  // namespace

// Copies the face at x 8 to 15, y 8 to 15, with the hat layer from x 40 to 47 over it. The minimum
// size of 64 by 32 keeps these reads inside the picture. Pixels are stored row by row, four bytes
// each: row 1, column 2 reads the hat at (42, 9) or the face at (10, 9) and fills bytes 40 to 43.
std::optional<Head> head_from_skin(std::string_view bytes) {
    auto picture = skins::read_png_rgba(bytes);
    if (!picture || picture->width < 64 || picture->height < 32) return std::nullopt;
    Head head{};
    for (std::uint32_t r = 0; r < 8; ++r)
        for (std::uint32_t c = 0; c < 8; ++c) {
            const auto* hat = picture->at(40 + c, 8 + r);
            const auto* face = picture->at(8 + c, 8 + r);
            // Any hat pixel that is not fully transparent replaces the face pixel whole, its alpha
            // included; nothing is blended.
            const auto* from = hat[3] != 0 ? hat : face;
            std::copy(from, from + 4, head.begin() + (r * 8 + c) * 4);
        }
    return head;
}

// Follows Java's UUID.hashCode and a floor modulo: the two 64-bit halves are XORed, then the two
// 32-bit halves of that. Dashes are skipped, and the check for 32 hex digits means stoull can
// neither throw nor overflow.
std::optional<int> default_skin_index(std::string_view uuid) {
    std::string digits;
    for (char c : uuid)
        if (c != '-') digits += c;
    if (digits.size() != 32 || !is_hex(digits)) return std::nullopt;
    const std::uint64_t hi = std::stoull(digits.substr(0, 16), nullptr, 16);
    const std::uint64_t lo = std::stoull(digits.substr(16), nullptr, 16);
    const std::uint64_t x = hi ^ lo;
    const auto h = static_cast<std::int32_t>(static_cast<std::uint32_t>(x >> 32) ^ static_cast<std::uint32_t>(x));
    // The hash is signed, and C++ keeps the sign in a remainder, so a negative one is moved up
    // into 0 to 17. A hash of -1 gives -1, then 17, which is wide/zuri.
    int index = h % 18;
    if (index < 0) index += 18;
    return index;
}

// `index` must be 0 to 17, the range default_skin_index returns.
std::string_view default_skin_entry(int index) { return entries[index]; }

std::optional<Head> default_skin_for_uuid(const fs::path& game_files, std::string_view uuid) {
    auto index = default_skin_index(uuid);
    if (!index) return std::nullopt;
    const auto file = game_files / "assets/minecraft/textures/entity/player" /
                      fmt::format("{}.png", default_skin_entry(*index));
    auto bytes = platform::read_bytes(file);
    if (!bytes) return std::nullopt;
    return head_from_skin(*bytes);
}

// Accepts http as well as https, but just this host, the /texture/ path and hex digits to the very
// end. So ".../texture/ab12" passes, while ".../texture/", a further slash or a query does not.
bool is_texture_url(std::string_view url) {
    const std::string_view host = http_agent::url_host(endpoints::mojang_textures);
    for (std::string_view scheme : {"https", "http"}) {
        const std::string prefix = fmt::format("{}://{}/texture/", scheme, host);
        if (url.starts_with(prefix)) {
            const auto digits = url.substr(prefix.size());
            return !digits.empty() && is_hex(digits);
        }
    }
    return false;
}

std::optional<std::string> cached_skin_png(std::string_view url, const fs::path& heads_folder) {
    auto bytes = platform::read_bytes(skin_png_path(url, heads_folder));
    if (!bytes) return std::nullopt;
    return *bytes;
}

// Has three answers: a URL, an empty string for a profile that reads well but names no skin, and
// none for one that cannot be read. player_head caches the first two, so keep them apart from
// none.
std::optional<std::string> skin_url_of_profile(std::string_view body) {
    auto profile = json::parse_bytes(body);
    if (!profile) return std::nullopt;
    const auto* properties = profile->find("properties");
    const auto* list = properties ? properties->as_array() : nullptr;
    if (!list || list->empty()) return std::nullopt;
    for (const auto& property : *list) {
        const auto* name = property.find("name");
        if (!name || !name->as_string() || *name->as_string() != "textures") continue;
        // The first "textures" property decides; later ones are not tried.
        const auto* value = property.find("value");
        if (!value || !value->as_string()) return std::nullopt;
        auto decoded = platform::decode_base64(*value->as_string());
        if (!decoded) return std::nullopt;
        auto textures = json::parse_bytes(*decoded);
        if (!textures) return std::nullopt;
        const auto* all = textures->find("textures");
        const auto* skin = all ? all->find("SKIN") : nullptr;
        const auto* url = skin ? skin->find("url") : nullptr;
        return url && url->as_string() ? *url->as_string() : std::string();
    }
    return std::nullopt;
}

PlayerHead player_head(http_agent::Session& session, const account::Account& account, const fs::path& heads_folder,
                       const fs::path& game_files) {
    PlayerHead result;
    // Returns the shared `result`, so an `unreachable` set by a failed fetch reaches the caller
    // along with the default head.
    auto fallback = [&] {
        result.head = default_skin_for_uuid(game_files, account.uuid);
        return result;
    };
    std::string url;
    // A skin saved with the account spares the profile request and the URL note.
    if (account.skin) {
        url = account.skin->first;
    } else {
        // The uuid becomes part of a file name and a request URL below, so it must be 32 bare hex
        // digits. One with dashes gets its default skin without a request.
        if (account.uuid.size() != 32 || !is_hex(account.uuid)) return fallback();
        const auto url_file = heads_folder / fmt::format("{}.skin-url", account.uuid);
        if (auto cached = fresh_cached_url(url_file)) {
            url = *cached;
        } else {
            auto body = http_agent::fetch_small_body(
                session, fmt::format("{}/session/minecraft/profile/{}", endpoints::mojang_session, account.uuid),
                result.unreachable);
            if (!body) return fallback();
            auto found = skin_url_of_profile(*body);
            if (!found) return fallback();
            // Written before the empty check, so a player without a skin is also remembered for a
            // day and not asked about on each call.
            write_cache(heads_folder, url_file, *found);
            url = *found;
        }
        if (url.empty()) return fallback();
    }
    // Checked on the URL as the profile gives it, before any override rewrites it.
    if (!is_texture_url(url)) return fallback();
    const auto png = skin_png_path(url, heads_folder);
    // A cached file that has the wrong size or does not decode falls through to the download,
    // which then overwrites it.
    if (auto cached = platform::read_bytes(png); cached && skin_sized(*cached))
        if (auto head = head_from_skin(*cached)) {
            result.head = head;
            return result;
        }
    auto bytes = http_agent::fetch_small_body(session, url, result.unreachable);
    if (!bytes || !skin_sized(*bytes)) return fallback();
    auto head = head_from_skin(*bytes);
    if (!head) return fallback();
    // Stored after the size check and the decoding, so a reply that gives no head does not enter
    // the cache.
    write_cache(heads_folder, png, *bytes);
    result.head = head;
    return result;
}

}  // namespace heads
