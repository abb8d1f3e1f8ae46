// The list in memory: the visible entries' view, finding, adding, removing.
// Positions count visible entries only; hidden ones keep their place.
#include <charconv>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "server_list/server_list.hpp"

namespace server_list {
namespace {

// Standard Base64 with canonical "=" padding; trailing bits must be zero.
std::optional<std::string> decode_base64(std::string_view text) {
    // Every group is four characters, padding included, so the loop below can read text[at + 3]
    // without a further check.
    if (text.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        int pad = 0;
        // Padding counts only at the end of the last group. Any other "=" reaches value(), gets -1
        // and fails the whole text.
        if (last && text[at + 3] == '=') pad = text[at + 2] == '=' ? 2 : 1;
        std::uint32_t group = 0;
        for (int i = 0; i < 4; ++i) {
            if (i >= 4 - pad) {
                group <<= 6;
                continue;
            }
            const int v = value(text[at + static_cast<std::size_t>(i)]);
            if (v < 0) return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(v);
        }
        // The bits that padding leaves over must be zero, so each byte string has one spelling.
        // "QQ==" makes the group 0x410000 and gives "A"; "QR==" makes 0x411000 and is refused.
        if (pad == 2 && (group & 0xFFFF) != 0) return std::nullopt;
        if (pad == 1 && (group & 0xFF) != 0) return std::nullopt;
        out += static_cast<char>(group >> 16);
        if (pad < 2) out += static_cast<char>(group >> 8 & 0xFF);
        if (pad < 1) out += static_cast<char>(group & 0xFF);
    }
    return out;
}

// A missing icon and one that does not decode both leave `icon` unset; the entry itself is still
// listed.
ServerListEntry view_of(const nbt::Tag& entry) {
    ServerListEntry out{entry_text(entry, "name"), entry_text(entry, "ip"), std::nullopt};
    if (auto icon = entry_text(entry, "icon"); !icon.empty()) out.icon = decode_base64(icon);
    return out;
}

// Where the visible entry `position` stands in the whole list.
std::optional<std::size_t> index_of_visible(const Entries& entries, std::size_t position) {
    // Counts `position` down over visible entries only. With hidden, A, hidden, B, position 1
    // passes A and returns index 3.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (is_hidden_server(entries[i])) continue;
        if (position == 0) return i;
        --position;
    }
    return std::nullopt;
}

// Digits after at most one "+"; none for anything else or a value past 64 bits.
std::optional<std::uint64_t> list_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "3a" is not a number and can still match a
    // server's name.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Letters outside ASCII compare byte for byte. Their UTF-8 bytes lie above the A to Z range, so
// lowering never alters them.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Measures the text as NBT encodes it, since that size can differ from text.size().
bool fits_server_list(std::string_view text) {
    return nbt::encoded_text_size(nbt::java_string_from_text(text)) <= nbt::max_text_bytes;
}

}  // namespace

// Only a byte tag other than zero hides an entry; a missing tag or one of another type leaves it
// visible.
bool is_hidden_server(const nbt::Tag& entry) {
    const nbt::Tag* hidden = nbt::nbt_compound_get(entry, "hidden");
    const std::int8_t* flag = hidden ? hidden->get<std::int8_t>() : nullptr;
    return flag && *flag != 0;
}

// A missing tag and one that is not a string both read as empty text, so callers cannot tell these
// from a stored empty string.
std::string entry_text(const nbt::Tag& entry, std::string_view name) {
    const nbt::Tag* tag = nbt::nbt_compound_get(entry, name);
    const nbt::JavaString* text = tag ? tag->get<nbt::JavaString>() : nullptr;
    return text ? nbt::java_string_to_text(*text) : std::string();
}

nbt::Tag new_server_compound(std::string_view name, std::string_view address) {
    nbt::Compound entry;
    entry.emplace(u"name", nbt::java_string_from_text(name));
    entry.emplace(u"ip", nbt::java_string_from_text(address));
    entry.emplace(u"hidden", std::int8_t{0});
    return entry;
}

// An entry's index in this result is the position that find_server_in_list returns and
// remove_server_from_list takes.
std::vector<ServerListEntry> read_server_entries(const Entries& entries) {
    std::vector<ServerListEntry> out;
    for (const auto& entry : entries)
        if (!is_hidden_server(entry)) out.push_back(view_of(entry));
    return out;
}

std::vector<ServerListEntry> copy_server_list(const Entries& entries) { return read_server_entries(entries); }

base::Result<FoundServer> find_server_in_list(const Entries& entries, std::string_view query) {
    const std::string_view text = base::unicode::trim(query);
    const auto shown = read_server_entries(entries);
    // A number in range wins over names: with three visible servers "2" is the second, even if
    // another is called "2". A number out of range, such as "7" here, goes on to the name and
    // address searches.
    if (auto n = list_number(text); n && *n >= 1 && *n <= shown.size())
        return FoundServer{static_cast<std::size_t>(*n - 1), shown[*n - 1]};
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (equal_ignoring_ascii_case(shown[i].name, text)) return FoundServer{i, shown[i]};
    // Runs only after no name in the whole list matched, so a later server's name beats an earlier
    // one's address. Here ":25565" is not dropped, unlike in same_server_address.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (equal_ignoring_ascii_case(shown[i].ip, text)) return FoundServer{i, shown[i]};
    return base::fail(fmt::format("No server {} in the list", text));
}

base::Result<ServerListEntry> add_server_to_list(Entries& entries, std::string_view name, std::string_view address) {
    const std::string_view ip = base::unicode::trim(address);
    std::string_view shown_name = base::unicode::trim(name);
    if (ip.empty()) return base::fail("A server needs an address.");
    if (shown_name.empty()) shown_name = "Minecraft Server";
    // servers.dat holds a text of at most so many bytes; refused here, before anything is written.
    if (!fits_server_list(ip))
        return base::fail(fmt::format("A server's address can't be longer than {} bytes.", nbt::max_text_bytes));
    if (!fits_server_list(shown_name))
        return base::fail(fmt::format("A server's name can't be longer than {} bytes.", nbt::max_text_bytes));
    // Ends one past the last visible entry: A, hidden, B, hidden gives 3, so the new server
    // becomes the last visible one. With none visible it stays 0, ahead of the hidden ones.
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!is_hidden_server(entries[i])) at = i + 1;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), new_server_compound(shown_name, ip));
    return ServerListEntry{std::string(shown_name), std::string(ip), std::nullopt};
}

base::Result<ServerListEntry> remove_server_from_list(Entries& entries, std::size_t position) {
    // The views are taken before the erase, as the removed entry's view is what the caller gets
    // back.
    auto shown = read_server_entries(entries);
    if (position >= shown.size()) return base::fail(fmt::format("There is no server {}.", position + 1));
    // The position check above guarantees a value here, because index_of_visible and
    // read_server_entries use the same test for hidden entries. Change that test in
    // is_hidden_server, not in one of them.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*index_of_visible(entries, position)));
    return std::move(shown[position]);
}

std::string normalize_server_address(std::string_view address) {
    std::string out(base::unicode::trim(address));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The lowered, trimmed " Play.Example.net:25565 " becomes "play.example.net", equal to the
    // address without a port. Other ports stay and keep addresses apart.
    if (out.ends_with(":25565")) out.resize(out.size() - 6);
    return out;
}

bool same_server_address(std::string_view a, std::string_view b) {
    return normalize_server_address(a) == normalize_server_address(b);
}

}  // namespace server_list
