// A shell-link (.lnk) writer of our own: header, a LinkInfo with the local
// path, then the Unicode strings.
#include "shortcut/shortcut.hpp"
#include "base/text.hpp"

#include <fmt/format.h>

namespace shortcut {
namespace {

// A reader learns from these bits alone which parts follow the header, so each bit set in
// lnk_bytes must match a part written there.
constexpr std::uint32_t has_link_info = 0x02, has_name = 0x04, has_working_dir = 0x10, has_arguments = 0x20,
                        has_icon_location = 0x40, is_unicode = 0x80;

// Low byte first, whatever the machine's own order: u32 of 0x00021401 appends 01 14 02 00.
void u16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void u32(std::string& out, std::uint32_t v) {
    u16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    u16(out, static_cast<std::uint16_t>(v >> 16));
}

// UTF-16 code units; invalid UTF-8 becomes U+FFFD.
std::u16string utf16(std::string_view text) {
    std::u16string out;
    auto lossy = base::lossy_text(text);
    std::string_view s = lossy;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The text has been through lossy_text, so a lead byte that fits no shorter form is taken
        // to start four bytes. The mask below keeps its payload bits: 0x1F, 0x0F or 0x07 for
        // lengths 2, 3 and 4.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (std::size_t k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        if (cp >= 0x10000) {
            // Beyond 16 bits a character takes two units: U+1F600 leaves 0xF600, whose upper bits
            // give 0xD83D and lower ten bits 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

void utf16_bytes(std::string& out, std::u16string_view text) {
    for (char16_t c : text) u16(out, static_cast<std::uint16_t>(c));
}

// LinkInfo with a VolumeID (fixed drive, no label) and the local base path,
// in ANSI ('?' for what ASCII lacks) and in Unicode.
std::string link_info(std::string_view target) {
    constexpr std::uint32_t header_size = 0x24, volume_size = 0x11;
    std::string ansi;
    for (char16_t c : utf16(target)) ansi += c < 0x80 ? static_cast<char>(c) : '?';
    // Offsets count from the start of LinkInfo and must follow the order of the writes below. For
    // the 8 characters of C:\a.exe, base is 53, suffix 62, base_unicode 63, suffix_unicode 81 and
    // size 83, each string's terminator included.
    const std::uint32_t base = header_size + volume_size;
    const std::uint32_t suffix = base + static_cast<std::uint32_t>(ansi.size()) + 1;
    const std::uint32_t base_unicode = suffix + 1;
    const std::u16string wide = utf16(target);
    const std::uint32_t suffix_unicode = base_unicode + static_cast<std::uint32_t>(wide.size() + 1) * 2;
    const std::uint32_t size = suffix_unicode + 2;

    std::string out;
    u32(out, size);
    u32(out, header_size);
    u32(out, 1);  // VolumeIDAndLocalBasePath
    // The VolumeID's offset: it comes straight after the header, so the header's size serves
    // again.
    u32(out, header_size);
    u32(out, base);
    u32(out, 0);
    u32(out, suffix);
    u32(out, base_unicode);
    u32(out, suffix_unicode);
    u32(out, volume_size);
    u32(out, 3);     // DRIVE_FIXED
    u32(out, 0);     // serial number
    u32(out, 0x10);  // label offset
    out += '\0';     // empty label
    out += ansi;
    out += '\0';
    out += '\0';  // empty common path suffix
    utf16_bytes(out, wide);
    u16(out, 0);
    u16(out, 0);
    return out;
}

}  // namespace

// Builds the whole file in memory, so a text that is too long fails before anything is written to
// disk.
base::Result<std::string> lnk_bytes(const LinkFields& fields) {
    std::uint32_t flags = has_link_info | has_name | has_arguments | has_icon_location | is_unicode;
    if (!fields.working_dir.empty()) flags |= has_working_dir;

    std::string out;
    // The header's own size, 76 bytes, which the fixed fields down to the reserved bytes add up
    // to. Changing a field's width would shift all that follows.
    u32(out, 0x4C);
    // CLSID 00021401-0000-0000-C000-000000000046
    out += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    u32(out, flags);
    u32(out, 0);                                // file attributes
    out.append(24, '\0');                       // creation, access and write times
    u32(out, 0);                                // file size
    u32(out, 0);                                // icon index
    u32(out, 1);                                // SW_SHOWNORMAL
    u16(out, 0);                                // hot key
    out.append(10, '\0');                       // reserved
    out += link_info(fields.target);

    // The strings carry no tags; a reader tells them apart by the flags and this fixed order. An
    // empty working directory must therefore be left out here and in the flags alike, or the
    // arguments would be read in its place.
    std::vector<std::string_view> strings = {fields.description};
    if (!fields.working_dir.empty()) strings.push_back(fields.working_dir);
    strings.push_back(fields.arguments);
    strings.push_back(fields.icon);
    for (std::string_view text : strings) {
        auto wide = utf16(text);
        // The length prefix is 16 bits wide and counts UTF-16 units, not bytes, with no terminator
        // after the text. So 65535 units is the longest that fits.
        if (wide.size() > 0xFFFF) return base::fail(fmt::format("{}: too long for a shell link", text.substr(0, 40)));
        u16(out, static_cast<std::uint16_t>(wide.size()));
        utf16_bytes(out, wide);
    }
    u32(out, 0);  // terminal block
    return out;
}

base::Result<void> write_lnk_shortcut(const std::filesystem::path& link, const std::filesystem::path& program,
                                          std::string_view arguments, std::string_view description) {
    LinkFields fields;
    fields.target = program.string();
    fields.arguments = arguments;
    // A bare file name has no parent, which leaves the field empty and the link without a working
    // directory.
    if (program.has_parent_path()) fields.working_dir = program.parent_path().string();
    fields.icon = program.string();
    fields.description = description;
    auto bytes = lnk_bytes(fields);
    if (!bytes) return base::fail(fmt::format("{}: {}", base::display(link), bytes.error().message()));
    return write_file_replacing(link, *bytes);
}

std::string utf16le(std::string_view text) {
    std::string out;
    utf16_bytes(out, utf16(text));
    return out;
}

// The quoting keeps a name with spaces as one argument: My World becomes play --instance "My
// World".
std::string lnk_arguments(std::string_view instance_name) {
    return "play --instance " + windows_quote(instance_name);
}

}  // namespace shortcut
