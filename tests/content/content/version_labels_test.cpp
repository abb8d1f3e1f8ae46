/*
 * Checks what is read out of version names and version files: nightly labels, the facts a native
 * build records about itself, the Java a version needs, and the pin made from a manifest entry.
 * Input that does not fit has a fixed outcome in each case: a label comes back unchanged, a native
 * record gives nothing, and a Java entry falls back to a default. The native test writes its
 * records into a temporary launcher folder and reads them back through the same Folders object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "content/version_labels.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using namespace content;

json::Value parsed(std::string_view text) { return json::parse(text).value(); }

}  // namespace

TEST(VersionLabels, NightlyLabels) {
    struct Case {
        const char* tag;
        const char* short_label;
        const char* full_label;
    };
    // The date must have two-digit months and dashes in their places. "2025-4-17" and "2025x04-17"
    // miss that and come back whole, while whatever follows a good date is dropped from both
    // labels.
    const Case cases[] = {
        {"nightly-2025-04-17-abc1234", "Nightly 04-17", "Nightly 2025-04-17"},
        {"nightly-2025-04-17", "Nightly 04-17", "Nightly 2025-04-17"},
        {"nightly-2025-4-17", "nightly-2025-4-17", "nightly-2025-4-17"},
        {"nightly-2025x04-17", "nightly-2025x04-17", "nightly-2025x04-17"},
        {"1.2.0", "1.2.0", "1.2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(nightly_short_label(c.tag), c.short_label);
        EXPECT_EQ(nightly_full_label(c.tag), c.full_label);
    }
}

TEST(VersionLabels, NativeBuildFactsFromTheRecord) {
    support::TempDir dir;
    run_context::Folders folders(nullptr, {dir / "launcher", dir / "game"});
    // Seven characters and 33 zeros make 40, the length of a full commit hash; shorter ones are
    // refused further down.
    const std::string commit_abc = "abc1234" + std::string(33, '0');
    const std::string commit_def = "def5678" + std::string(33, '0');
    auto write = [&](std::string_view tag, std::string_view text) {
        fs::create_directories(folders.version(tag));
        ASSERT_TRUE(platform::write_atomically(folders.version(tag) / "native-mods.json", text));
    };

    struct Case {
        const char* name;
        std::string base;
        std::string torvane;
        std::optional<std::string> base_torvane;
        bool differs;
    };
    // A difference is reported only where a nightly base has a commit suffix that the commit does
    // not start with. In the third row only base_torvane starts with the suffix, and that is
    // enough for no difference. Without a suffix, or on a release base, there is nothing to
    // compare, so the answer is false.
    const Case cases[] = {
        {"commit starts with the suffix", "nightly-2025-04-17-abc1234", commit_abc, std::nullopt, false},
        {"another commit", "nightly-2025-04-17-abc1234", commit_def, std::nullopt, true},
        {"base commit recorded", "nightly-2025-04-17-abc1234", commit_def, commit_abc, false},
        {"no suffix", "nightly-2025-04-17", commit_def, std::nullopt, false},
        {"a release base", "v2026.1.1-abc1234", commit_def, std::nullopt, false},
        // The suffix would begin inside "é" (two bytes at 18 and 19).
        {"suffix inside a character", "nightly-2025-04-17\xC3\xA9x", commit_def, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are filled by position, so a field added in the middle of NativeModsInfo
        // would shift the values here.
        NativeModsInfo info{c.base, c.torvane, c.base_torvane, false, false, {}, {}};
        EXPECT_EQ(native_build_info_of(info).commit_differs_from_base, c.differs);
    }

    write("native-a", R"({"base":"nightly-2025-04-17-abc1234","torvane":")" + commit_def +
                          R"(","pinned_by":["x",3,"y"],"left_out":[{"id":"m","version":"1","why":"clash","with":"n"},)"
                          R"({"id":"k"},{"id":"p","version":"2","why":"broken"},{"id":"q","version":"3","why":"other-version","with":null}]})");
    auto info = native_build_info(folders, "native-a");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->base, "nightly-2025-04-17-abc1234");
    EXPECT_EQ(info->torvane, commit_def);
    EXPECT_TRUE(info->commit_differs_from_base);
    // The 3 in the list is passed over and the texts around it stay.
    EXPECT_EQ(info->pinned_by, (std::vector<std::string>{"x", "y"}));
    // Entries that do not read as left-out records are skipped; a reason this
    // build does not write is kept as a reason without another mod.
    using native_mods::LeftOut;
    // "k" is skipped for want of a version and a reason. The unfamiliar reason "broken" turns into
    // OtherVersion, and a null "with" reads the same as a missing one.
    EXPECT_EQ(info->left_out, (std::vector<LeftOut>{{"m", "1", LeftOut::Kind::Clash, "n"},
                                                    {"p", "2", LeftOut::Kind::OtherVersion, std::nullopt},
                                                    {"q", "3", LeftOut::Kind::OtherVersion, std::nullopt}}));

    // Not a native build, no file, no full commit: nothing.
    write("v2026.1.1", R"({"base":"b","torvane":")" + commit_def + R"("})");
    // Forty characters is the right length, but a commit in capitals is not accepted.
    write("native-upper", R"({"base":"b","torvane":")" + std::string(40, 'A') + R"("})");
    write("native-short", R"({"base":"b","torvane":"abc1234"})");
    // The object is complete, yet the stray x after it makes the whole file unreadable.
    write("native-trailing", R"({"base":"b","torvane":")" + commit_def + R"("} x)");
    for (const char* tag : {"v2026.1.1", "native-missing", "native-upper", "native-short", "native-trailing"}) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(native_build_info(folders, tag));
    }
}

TEST(VersionLabels, JavaComponentOfAVersionFile) {
    struct Case {
        const char* json;
        const char* component;
        std::uint32_t major;
    };
    // Both fields must be good, or both fall back together: a valid component is not kept beside a
    // bad major version. 17.0 does not count as a whole number, and 4294967296 is one more than 32
    // bits hold, so it must be refused and not wrap round to 0.
    const Case cases[] = {
        {R"({"javaVersion":{"component":"java-runtime-gamma","majorVersion":17}})", "java-runtime-gamma", 17},
        {R"({"javaVersion":{"component":"java-runtime-delta","majorVersion":21}})", "java-runtime-delta", 21},
        {R"({"javaVersion":{"component":"java-runtime-gamma","majorVersion":17.0}})", "jre-legacy", 8},
        {R"({"javaVersion":{"majorVersion":17}})", "jre-legacy", 8},
        {R"({"javaVersion":{"component":"c","majorVersion":-1}})", "jre-legacy", 8},
        {R"({"javaVersion":{"component":"c","majorVersion":"17"}})", "jre-legacy", 8},
        {R"({"javaVersion":{"component":"c","majorVersion":4294967296}})", "jre-legacy", 8},
        {R"({"javaVersion":17})", "jre-legacy", 8},
        {R"({})", "jre-legacy", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto java = java_component(parsed(c.json));
        EXPECT_EQ(java.component, c.component);
        EXPECT_EQ(java.major, c.major);
    }
}

TEST(VersionLabels, PinForAManifestEntry) {
    // The hash of a manifest entry belongs to the version file, so it goes into version_file_sha1s
    // and client_sha1 stays empty.
    auto pin = pin_for_manifest_entry("1.21.4", "abc");
    EXPECT_EQ(pin.version, "1.21.4");
    EXPECT_EQ(pin.client_sha1, "");
    EXPECT_EQ(pin.version_file_sha1s, (std::vector<std::string>{"abc"}));
}
