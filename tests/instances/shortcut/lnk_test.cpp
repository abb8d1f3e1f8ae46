/*
 * Pins the exact bytes that shortcut::lnk_bytes makes from a LinkFields. The first test compares a
 * whole link with a hand-written hex dump, then sets the working folder and looks at what moved.
 * The second covers text beyond ASCII and a text too long to store.
 */
#include <gtest/gtest.h>

#include "shortcut/shortcut.hpp"

namespace {

// Turns pairs of hex digits into bytes. Spaces and newlines may stand between pairs but not inside
// one, since two characters are taken at a time.
std::string from_hex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ' || hex[i] == '\n') {
            ++i;
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

TEST(ShellLink, WritesTheFormatByteForByte) {
    shortcut::LinkFields fields{"/t", "a", "", "/t", "d"};
    // The LinkInfo offsets add up: 0x24 header bytes plus a 0x11-byte VolumeID put the ANSI path
    // at 0x35. Its three bytes lead to 0x38, the one-byte suffix to 0x39, the six-byte Unicode
    // path to 0x3F, and the last two bytes give the size 0x41.
    const std::string expected = from_hex(
        // header: size, CLSID, flags (link info, name, arguments, icon, unicode)
        "4C000000 0114020000000000C000000000000046 E6000000 00000000"
        "000000000000000000000000000000000000000000000000 00000000 00000000 01000000 0000"
        "00000000000000000000"
        // LinkInfo: sizes and offsets, VolumeID, ANSI path, suffix, Unicode path, suffix
        "41000000 24000000 01000000 24000000 35000000 00000000 38000000 39000000 3F000000"
        "11000000 03000000 00000000 10000000 00 2F7400 00 2F0074000000 0000"
        // description, arguments, icon location, terminal block
        "01006400 01006100 02002F007400 00000000");
    auto bytes = shortcut::lnk_bytes(fields);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, expected);

    fields.working_dir = "/";
    auto with_dir = shortcut::lnk_bytes(fields);
    ASSERT_TRUE(with_dir);
    // Offset 20 follows the 4-byte size and the 16-byte CLSID. 0xE6 with bit 0x10 added is 0xF6.
    EXPECT_EQ(static_cast<unsigned char>((*with_dir)[20]), 0xF6u);  // HasWorkingDir joins the flags
    // The working folder goes between the description and the arguments.
    EXPECT_NE(with_dir->find(from_hex("01006400 01002F00 01006100")), std::string::npos);
}

TEST(ShellLink, StoresNonAsciiAsUtf16AndRefusesOverlongTexts) {
    shortcut::LinkFields fields{"/caf\xC3\xA9", "\xF0\x9F\x98\x80", "", "", ""};
    auto bytes = shortcut::lnk_bytes(fields);
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find(std::string("/caf?\0", 6)), std::string::npos);
    EXPECT_NE(bytes->find(from_hex("0200 3DD8 00DE")), std::string::npos);  // a surrogate pair, 2 units
    // Text lengths are stored in two bytes, so 70000 units cannot be expressed (65535 is the
    // most).
    fields.arguments.assign(70000, 'x');
    EXPECT_FALSE(shortcut::lnk_bytes(fields));
}

}  // namespace
