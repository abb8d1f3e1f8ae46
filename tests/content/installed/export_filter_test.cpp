// The export filter of installed entries: digests compared exactly.
#include <gtest/gtest.h>

#include "installed/export_filter.hpp"

namespace {

// Both fields are optional so that a case can leave out the digest or the download separately. An
// absent record is a different situation, which Case expresses with its own outer optional.
struct Record {
    std::optional<std::string> sha512;
    std::optional<std::string> download;
};

}  // namespace

TEST(ExportFilter, TheRecordMustAgreeWithTheEntrysChecksum) {
    const std::string digest(128, 'a');
    struct Case {
        const char* what;
        std::string checksum;
        std::optional<Record> record;
        bool kept;
    };
    // The digest is 128 characters long. substr(1) plus "b" keeps that length and changes only the
    // last digit, while substr(2) leaves 126 characters that are a true prefix of the digest, so a
    // prefix comparison would wrongly keep that row. An entry with a SHA-256 checksum is kept just
    // when its record carries no SHA-512.
    const Case cases[] = {
        {"same digest", "SHA-512:" + digest, Record{digest, "url"}, true},
        {"one digit differs", "SHA-512:" + digest.substr(1) + "b", Record{digest, "url"}, false},
        {"upper case against lower case", "SHA-512:" + std::string(128, 'A'), Record{digest, "url"}, false},
        {"record without digest", "SHA-512:" + digest, Record{std::nullopt, "url"}, false},
        {"shorter digest", "SHA-512:" + digest.substr(2), Record{digest, "url"}, false},
        {"SHA-256 entry, record without SHA-512", "SHA-256:abcd", Record{std::nullopt, "url"}, true},
        {"SHA-256 entry, record with SHA-512", "SHA-256:abcd", Record{digest, "url"}, false},
        {"lower-case prefix is another checksum", "sha-512:" + digest, Record{digest, "url"}, false},
        {"no download", "SHA-512:" + digest, Record{digest, std::nullopt}, false},
        {"no record", "SHA-512:" + digest, std::nullopt, false},
    };
    for (const auto& c : cases) {
        installed::Entry entry;
        entry.file = "mods/a.jar";
        entry.checksum = c.checksum;
        auto kept = installed::keep_matching_export_entry(
            [&](const installed::Entry& e) {
                EXPECT_EQ(e.file, "mods/a.jar");
                return c.record;
            },
            entry);
        EXPECT_EQ(kept.has_value(), c.kept) << c.what;
        // A dropped entry has no value to dereference, and EXPECT above does not end the loop.
        if (kept) {
            EXPECT_EQ(kept->file, "mods/a.jar");
        }
    }
}
