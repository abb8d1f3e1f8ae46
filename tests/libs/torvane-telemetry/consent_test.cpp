/*
 * Drives the consent record through its life on disk, each scenario in its own temporary folder.
 * Answers are saved one after another into the same folder, so each save builds on the record the
 * last one left, and the load must give back what was saved. Hand-written records then probe the
 * reader, and the renewal of an identifier is tried in memory alone. The last test covers the
 * helpers underneath: identifier check, day number, random hex and atomic write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scoped.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/files.hpp"

namespace fs = std::filesystem;
using telemetry::Choices;

namespace {

// The identifier is made by the first answer with a switch on and kept after;
// the file is the pretty record, without the identifier while there is none.
TEST(ConsentSave, AnswersKeepTheFirstIdentifierAndTheFileReadsBack) {
    support::TempDir root;
    auto none = telemetry::save_consent_choices(root.path(), Choices{}, 7);
    ASSERT_TRUE(none) << none.error().message();
    // The comparison is byte for byte, so indentation, key order and the absent final newline are
    // all part of the stored form.
    EXPECT_EQ(support::read_file(telemetry::consent_path(root.path())),
              "{\n  \"version\": 2,\n  \"answered\": 7,\n  \"choices\": {\n    \"performance\": false,\n"
              "    \"crashes\": false,\n    \"bugs\": false,\n    \"benchmarks\": false\n  }\n}");

    auto on = telemetry::save_consent_choices(root.path(), Choices{false, true, false, false}, 8);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->install_id.size(), 32u);
    // Switching everything off by a save keeps the identifier, whereas renew_install_id on such a
    // record clears it.
    auto off = telemetry::save_consent_choices(root.path(), Choices{}, 9);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->install_id, on->install_id);
    EXPECT_EQ(telemetry::load_telemetry_consent(root.path()), *off);
    EXPECT_EQ(off->version, 2u);
    // Only consent.json is left in the folder: the temporary was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "telemetry"), fs::directory_iterator()), 1);
}

TEST(ConsentSave, AFailedWriteIsItsFileErrorAndLeavesNoTemporary) {
    support::TempDir root;
    // A directory standing at the record's own path makes the write fail whatever rights the test
    // runs with, since a file cannot be renamed over a directory.
    fs::create_directories(telemetry::consent_path(root.path()));
    auto refused = telemetry::save_consent_choices(root.path(), Choices{true, false, false, false}, 1);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with(telemetry::consent_path(root.path()).string() + ": "))
        << refused.error().message();
    // The one entry is the directory made above; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "telemetry"), fs::directory_iterator()), 1);
}

constexpr const char* id = "0123456789abcdef0123456789abcdef";

// The parent folders are created first because a new TempDir has no telemetry folder. The stream
// is a temporary object, so it is flushed and closed when the statement ends, before a test reads
// the file.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// What a hand-written consent.json allows: only version 2 with an identifier
// counts, and anything malformed reads as the record that allows nothing.
TEST(ConsentLoad, StoredFormsAndWhatTheyAllow) {
    // The permission and the identifier are expected separately because they can differ: a version
    // 1 record allows nothing, yet its identifier is still read.
    struct Case {
        const char* name;
        std::string text;
        bool crashes_allowed;
        std::string install_id;
    };
    const std::string on = R"({"performance":true,"crashes":true,"bugs":true,"benchmarks":true})";
    // The array form gives version, answer time, choices and identifier by position. Its choices
    // stop after two values, which is enough to switch crashes on. A fifth value at the top level
    // spoils the whole record, identifier included.
    const Case cases[] = {
        {"current", R"({"version":2,"choices":)" + on + R"(,"install_id":")" + id + "\"}", true, id},
        {"older version", R"({"version":1,"choices":)" + on + R"(,"install_id":")" + id + "\"}", false, id},
        {"no identifier", R"({"version":2,"choices":)" + on + "}", false, ""},
        {"empty object", "{}", false, ""},
        {"version twice", R"({"version":2,"version":2,"choices":)" + on + R"(,"install_id":")" + id + "\"}", false, ""},
        {"array form", std::string(R"([2,5,[false,true],")") + id + "\"]", true, id},
        {"unknown key", R"({"x":[1],"version":2,"choices":{"crashes":true},"install_id":")" + std::string(id) + "\"}",
         true, id},
        {"path as identifier", R"({"version":2,"choices":)" + on + R"(,"install_id":"../../x"})", false, ""},
        {"upper-case identifier", R"({"version":2,"choices":)" + on + R"(,"install_id":"0123456789ABCDEF0123456789ABCDEF"})",
         false, ""},
        {"byte order mark", "\xEF\xBB\xBF" R"({"version":2,"choices":)" + on + R"(,"install_id":")" + id + "\"}", false,
         ""},
        {"surplus array value", std::string(R"([2,5,[],")") + id + "\",1]", false, ""},
    };
    for (const auto& c : cases) {
        support::TempDir root;
        const std::string& text = c.text;
        write(telemetry::consent_path(root.path()), text);
        const auto consent = telemetry::load_telemetry_consent(root.path());
        EXPECT_EQ(consent.allows(telemetry::Kind::Crash), c.crashes_allowed) << c.name;
        EXPECT_EQ(consent.install_id, c.install_id) << c.name;
    }
}

TEST(ConsentRenew, ANewIdentifierWhileASwitchIsOnNoneWhenAllAreOff) {
    // Only the third switch is on, which shows that any single switch can be enough for a new
    // identifier.
    telemetry::Consent consent{2, 1, {false, false, true, false}, id};
    ASSERT_TRUE(telemetry::renew_install_id(consent));
    EXPECT_TRUE(telemetry::is_install_id(consent.install_id));
    EXPECT_NE(consent.install_id, id);
    consent.choices = {};
    // Having nothing to identify is a success, not an error, and the old identifier is emptied.
    ASSERT_TRUE(telemetry::renew_install_id(consent));
    EXPECT_EQ(consent.install_id, "");
}

TEST(TelemetryFiles, IdentifiersDaysAndTemporaryNames) {
    EXPECT_TRUE(telemetry::is_install_id(id));
    // The bad ones are empty, one digit short, one digit long, and of the right length but with a
    // g in it.
    for (const char* bad : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
                            "0123456789abcdeg0123456789abcdef"})
        EXPECT_FALSE(telemetry::is_install_id(bad)) << bad;
    // Days are whole multiples of 86,400 seconds, rounded down, so the last second of day 0 still
    // gives 0.
    EXPECT_EQ(telemetry::telemetry_day(86'399), 0u);
    EXPECT_EQ(telemetry::telemetry_day(86'400), 1u);
    // The argument counts bytes, each written as two digits: 6 bytes give 12 characters and 0
    // bytes give an empty string.
    auto hex = telemetry::random_hex(6);
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->size(), 12u);
    EXPECT_EQ(telemetry::random_hex(0).value(), "");

    // A leftover temporary of a write that died stays out of the way of the
    // next one, and the target ends whole.
    support::TempDir root;
    const auto target = root / "a" / "kept.json";
    write(root / "a" / "kept.tmp-00000000", "half");
    ASSERT_TRUE(telemetry::write_atomically(target, "{}"));
    EXPECT_EQ(support::read_file(target), "{}");
}

}  // namespace
