/*
 * Checks how invite codes are read: short codes of two groups, and full invites that pack a
 * version, an id, a port and a run of records into symbols. The helpers build a full invite as
 * bytes, append two check bytes and encode the whole, so a test can spoil one part and leave the
 * rest valid. parse_invite_code answers with a ShortInvite, a FullInvite or an InviteError, and
 * which error comes out depends on the order of its checks.
 */
#include <gtest/gtest.h>

#include "platform/digest.hpp"
#include "torvane-friends/invite.hpp"

namespace friends {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A full invite's bytes with its check value appended.
Bytes signed_invite(Bytes body) {
    // The view points into body's own storage, so the digest has to be taken before the push_back
    // calls, which may move that storage.
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    auto digest = platform::digest::of(platform::digest::Algorithm::sha256, text);
    body.push_back(digest[0]);
    body.push_back(digest[1]);
    return body;
}

// Thirteen bytes: the version, the ten id bytes 1 to 10, and the port with its high byte first, so
// 25565 becomes 0x63 0xDD. With the two check bytes that makes 15 bytes, or exactly 24 symbols of
// five bits, with no bits left over.
Bytes header(std::uint8_t version = 2, std::uint16_t port = 25565) {
    Bytes out{version, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    out.push_back(static_cast<std::uint8_t>(port >> 8));
    out.push_back(static_cast<std::uint8_t>(port));
    return out;
}

Bytes with(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The check bytes are computed over whatever body is given, so a code made here passes the check
// and a refusal comes from the contents.
std::string code_of(Bytes body) { return encode_invite_symbols(signed_invite(std::move(body))); }

TEST(InviteCode, ShortCodesAreCanonicalGroups) {
    // The expected groups are upper case, with i and l read as 1 and o as 0, so "ilo0" becomes
    // "1100". Blanks and dashes are dropped wherever they stand, and the eight symbols left are
    // split four and four.
    struct Case {
        std::string text;
        CodeGroups groups;
    } cases[] = {
        {"abcd-efgh", {"ABCD", "EFGH"}},
        {"ABCD EFGH", {"ABCD", "EFGH"}},
        {"ilo0-1234", {"1100", "1234"}},
        {" \t9zZ9\xE3\x80\x80-xyXY\n", {"9ZZ9", "XYXY"}},  // ideographic space counts as blank
    };
    for (const auto& c : cases) {
        auto parsed = parse_invite_code(c.text);
        ASSERT_TRUE(parsed) << c.text;
        ASSERT_TRUE(std::holds_alternative<ShortInvite>(*parsed)) << c.text;
        EXPECT_EQ(std::get<ShortInvite>(*parsed).code, c.groups) << c.text;
    }
}

// Bad symbols are judged first, then leftover bits, length, check value, version and records.
// "00000000Z" shows the second step: nine symbols are 45 bits, five bytes and five bits over, and
// as the Z sets some of those it is a typo, although five bytes would also be too few.
TEST(InviteCode, RefusalsComeInTheOrderOfTheChecks) {
    const std::string full = code_of(header());
    std::string changed_check = full;
    // Choosing between two symbols makes sure that the new one differs from the old, whatever the
    // digest gave.
    changed_check.back() = changed_check.back() == '0' ? '1' : '0';
    std::string changed_middle = full;
    changed_middle[full.size() - 3] = changed_middle[full.size() - 3] == 'A' ? 'B' : 'A';
    // Some literals are split in two because a hex escape takes in the hex digits after it:
    // "\xA9d" would be read as one escape. The record cases carry a valid check value, so they are
    // put down to another version and not to a typo.
    struct Case {
        std::string text;
        InviteError error;
    } cases[] = {
        {"", InviteError::not_a_code},
        {" - - ", InviteError::not_a_code},
        {"abcu-efgh", InviteError::not_a_code},
        {"abc*-efgh", InviteError::not_a_code},
        {"ab\xC3\xA9" "d-efgh", InviteError::not_a_code},     // a non-ASCII letter
        {full + "U", InviteError::not_a_code},                  // a bad symbol wins over everything after
        {"\xFF" "bcd-efgh", InviteError::not_a_code},            // not UTF-8
        {"0000000000000000", InviteError::not_a_code},          // 16 symbols: 10 whole bytes, too few
        {"00000000Z", InviteError::typo},                       // leftover bits set
        {changed_check, InviteError::typo},
        {changed_middle, InviteError::typo},
        {code_of(header(3)), InviteError::other_version},
        {code_of(with(header(), {9, 1, 2})), InviteError::other_version},            // unknown record
        {code_of(with(header(), {5, 127, 0, 0, 1, 0x63})), InviteError::other_version},  // cut short
        {code_of(with(header(), {16, 3, 'a', 'b'})), InviteError::other_version},
        {code_of(with(header(), {16, 1, 0xFF, 1, 2, 3, 4, 5})), InviteError::other_version},  // label not UTF-8
    };
    for (const auto& c : cases) {
        auto parsed = parse_invite_code(c.text);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error(), c.error) << c.text;
        // decode_invite_code has to refuse the same texts, though here only the refusal is checked
        // and not its reason.
        EXPECT_FALSE(decode_invite_code(c.text)) << c.text;
    }
    EXPECT_EQ(invite_error_message(InviteError::typo), "The code has a typo: copy it again from your friend's message.");
    EXPECT_EQ(invite_error_message(InviteError::other_version),
              "This invite comes from another version of Torvane. Update both games.");
    EXPECT_EQ(invite_error_message(InviteError::not_a_code),
              "That isn't an invite code: codes are letters and digits in groups.");
}

TEST(InviteCode, FullInviteReadsItsRecords) {
    // A header with no records is a complete invite. The port differs from the helper's default,
    // so the test sees that it is read from the bytes.
    auto empty = parse_invite_code(code_of(header(2, 25570)));
    ASSERT_TRUE(empty);
    const auto& bare = std::get<FullInvite>(*empty);
    EXPECT_TRUE(bare.addresses.empty());
    EXPECT_FALSE(bare.labelled_code);
    EXPECT_EQ(bare.port, 25570);
    EXPECT_EQ(bare.id, (std::array<std::uint8_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    Bytes six(16, 0);
    six[0] = 0xFD;
    six[15] = 1;
    // Kind 4 is a four-byte address that takes the header's port, and kind 5 adds a port of its
    // own, here 0x63DE or 25566. Kinds 6 and 7 do the same for sixteen-byte addresses, the last
    // with 0x0050, port 80.
    Bytes records{4, 192, 0, 2, 1, 5, 10, 0, 0, 7, 0x63, 0xDE};
    records.push_back(6);
    records.insert(records.end(), six.begin(), six.end());
    records.push_back(7);
    records.insert(records.end(), six.begin(), six.end());
    records.insert(records.end(), {0x00, 0x50});
    records.insert(records.end(), {16, 1, 'x', 0, 0, 0, 0, 0});                      // replaced below
    // Kind 16 holds the label's length, the label and five bytes of code. Read five bits at a
    // time, 0x08 0x86 0x42 begins 00001 00010 00011 00100, which gives the symbols 1234. As the
    // second record of this kind it replaces the first.
    records.insert(records.end(), {16, 2, 'h', 'i', 0x08, 0x86, 0x42, 0x98, 0xE8});  // 0x088642_98E8
    std::string code = code_of(with(header(), records));
    // Written in groups, lower case, the way a friend might paste it.
    std::string grouped;
    // The test on i keeps a dash from being put before the first symbol.
    for (std::size_t i = 0; i < code.size(); ++i) grouped += (i && i % 4 == 0 ? "-" : "") + std::string(1, static_cast<char>(std::tolower(code[i])));
    auto parsed = parse_invite_code(grouped);
    ASSERT_TRUE(parsed) << invite_error_message(parsed.error());
    const auto& full = std::get<FullInvite>(*parsed);
    ASSERT_EQ(full.addresses.size(), 4u);
    EXPECT_EQ(full.addresses[0], (InviteAddress{{192, 0, 2, 1}, 25565}));
    EXPECT_EQ(full.addresses[1], (InviteAddress{{10, 0, 0, 7}, 0x63DE}));
    EXPECT_EQ(full.addresses[2], (InviteAddress{six, 25565}));
    EXPECT_EQ(full.addresses[3], (InviteAddress{six, 80}));
    ASSERT_TRUE(full.labelled_code);
    EXPECT_EQ(full.labelled_code->label, "hi");
    EXPECT_EQ(full.labelled_code->code, (CodeGroups{"1234", "5678"}));
}

}  // namespace
}  // namespace friends
