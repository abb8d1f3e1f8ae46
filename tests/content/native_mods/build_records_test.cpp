// The cargo profile a build compiles with and built.json's record of what
// each profile folder was last built from.
#include <gtest/gtest.h>

#include <filesystem>

#include "native_mods/build_records.hpp"
#include "native_mods/build_steps.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::Record;
using shared_enums::Profile;

// effective_profile looks for a [profile.fast] table in the Cargo.toml of the given folder.
// Without one, Performance and Dev both fall back to Release, while a request for Release is never
// changed.
TEST(ProfileRecords, DevAndPerformanceNeedTheGamesFastProfile) {
    support::TempDir dir;
    // The third manifest is valid TOML, but its profile is a string and not a table. The fourth
    // has an unclosed header and does not parse. Both count the same as having no fast profile,
    // and so does a missing file.
    const struct {
        const char* manifest;  // none: no Cargo.toml
        Profile performance, dev;
    } cases[] = {
        {"[workspace]\n[profile.fast]\ninherits = \"release\"\n", Profile::Performance, Profile::Dev},
        {"[workspace]\n[profile.release]\nlto = true\n", Profile::Release, Profile::Release},
        {"profile = \"fast\"\n", Profile::Release, Profile::Release},
        {"[profile.fast\n", Profile::Release, Profile::Release},
        {nullptr, Profile::Release, Profile::Release},
    };
    for (const auto& c : cases) {
        // Clears the manifest of the previous case, which the case without a file would otherwise
        // read. Removing a file that is not there is no error, so the first round passes too.
        fs::remove(dir / "Cargo.toml");
        if (c.manifest) platform::write_atomically(dir / "Cargo.toml", c.manifest).value();
        const std::string label = c.manifest ? c.manifest : "(none)";
        EXPECT_EQ(native_mods::effective_profile(dir.path(), Profile::Performance), c.performance) << label;
        EXPECT_EQ(native_mods::effective_profile(dir.path(), Profile::Dev), c.dev) << label;
        EXPECT_EQ(native_mods::effective_profile(dir.path(), Profile::Release), Profile::Release) << label;
    }
}

// A record is found by its key, made from the target triple, the server flag and the profile
// folder. It is given back only while that folder is still under target: a record without compiled
// output would promise an incremental build that has nothing to build on.
TEST(ProfileRecords, EachKeyKeepsItsRecordWhileItsCompiledOutputIsThere) {
    EXPECT_EQ(native_mods::build_record_key(false, Profile::Performance, std::nullopt), "fast");
    EXPECT_EQ(native_mods::build_record_key(false, Profile::Dev, std::nullopt), "fast");
    EXPECT_EQ(native_mods::build_record_key(false, Profile::Release, std::nullopt), "release");
    EXPECT_EQ(native_mods::build_record_key(true, Profile::Release, "aarch64-unknown-linux-gnu"),
              "aarch64-unknown-linux-gnu-server-release");

    support::TempDir dir;
    const auto native = dir.path();
    const Record fast{"g1", "m1", {{"fancy", "d1"}}};
    const Record release{"g2", "m2", {}};
    native_mods::store_build_record(native, false, Profile::Dev, std::nullopt, fast);
    // The second store keeps the first record, since each call replaces only the entry of its own
    // key.
    native_mods::store_build_record(native, false, Profile::Release, std::nullopt, release);
    EXPECT_EQ(native_mods::read_built_record(native / "built.json"),
              (std::map<std::string, Record>{{"fast", fast}, {"release", release}}));
    // No profile folder: cargo never built it here, or the cleanup removed it.
    EXPECT_EQ(native_mods::previous_build_record(native, false, Profile::Performance, std::nullopt), std::nullopt);
    fs::create_directories(native / "target" / "fast");
    // Stored for Dev and read for Performance: both compile into the fast folder, so they share
    // one record.
    EXPECT_EQ(native_mods::previous_build_record(native, false, Profile::Performance, std::nullopt), fast);
    // The fast folder is there, but a server build has a key of its own, and nothing was stored
    // under it.
    EXPECT_EQ(native_mods::previous_build_record(native, true, Profile::Performance, std::nullopt), std::nullopt);
    // With the target's folder present, only the missing record can explain the empty answer. The
    // release record stored without a target is not used in its place.
    fs::create_directories(native / "target" / "aarch64-unknown-linux-gnu" / "release");
    EXPECT_EQ(native_mods::previous_build_record(native, false, Profile::Release, "aarch64-unknown-linux-gnu"),
              std::nullopt);

    // Cut-off JSON counts as having no record, so the next build is planned as a first one and
    // does not fail. The store that follows starts afresh, which is why the earlier fast entry is
    // gone.
    platform::write_atomically(native / "built.json", "{\"fast\": ").value();
    EXPECT_EQ(native_mods::previous_build_record(native, false, Profile::Dev, std::nullopt), std::nullopt);
    native_mods::store_build_record(native, false, Profile::Release, std::nullopt, release);
    EXPECT_EQ(native_mods::read_built_record(native / "built.json"), (std::map<std::string, Record>{{"release", release}}));
}

// A built.json that does not read is kept beside it before the next build's
// record replaces it; the program says so once.
TEST(ProfileRecords, AnUnreadableRecordIsKeptBeforeItIsWrittenOver) {
    support::TempDir dir;
    const Record release{"t", "m", {{"a", "1"}}};
    platform::write_atomically(dir.path() / "built.json", "{\"fast\": ").value();
    native_mods::store_build_record(dir.path(), false, Profile::Release, std::nullopt, release);
    EXPECT_EQ(native_mods::read_built_record(dir.path() / "built.json"),
              (std::map<std::string, Record>{{"release", release}}));
    // The broken text is kept byte for byte under the added ending, beside the new built.json that
    // took its place.
    EXPECT_EQ(platform::read_text(dir.path() / "built.json.broken").value(), "{\"fast\": ");
}

TEST(ProfileRecords, ThePlanSaysWhatChangedSinceTheLastBuild) {
    // The commit is longer than seven characters on purpose: the plan's text shortens it to
    // 1111111, while the "22" it is compared with is shown whole.
    const Record last{"1111111aaaa", "mixins-1", {{"a", "x"}, {"b", "y"}}};
    const struct {
        Record next;
        std::string plan;
    } cases[] = {
        {last, "Incremental rebuild: the build settings"},
        // Changed or new ids first, in id order, then the ones gone.
        {{last.torvane, last.mixins, {{"b", "z"}, {"c", "w"}}}, "Incremental rebuild: mods b, c, a"},
        {{"22", "mixins-2", last.mods}, "Incremental rebuild: Torvane commit 1111111 to 22; torvane-mixins"},
    };
    // In the first case both records are equal and yet the build is not up to date, so the only
    // cause left to name is the build settings.
    for (const auto& c : cases) EXPECT_EQ(native_mods::plan_build(false, last, c.next).text(), c.plan);
    // The flag decides on its own: even without a previous record, true gives "up to date". Only
    // with false does a missing record mean a first build.
    EXPECT_EQ(native_mods::plan_build(true, std::nullopt, last).word(), "up to date");
    EXPECT_EQ(native_mods::plan_build(false, std::nullopt, last).word(), "first build");
}

TEST(ChangedMods, NewOrChangedInIdOrderThenThoseGone) {
    const native_mods::Record previous{"t", "m", {{"a", "1"}, {"b", "2"}}};
    const native_mods::Record next{"t", "m", {{"b", "3"}, {"c", "1"}}};
    // b went from 2 to 3 and c is new, so they lead in id order; a is only in the old record and
    // comes last. The ids are views and not copies, and here both records outlive the comparison.
    EXPECT_EQ(native_mods::changed_mod_ids(previous, next), (std::vector<std::string_view>{"b", "c", "a"}));
    EXPECT_TRUE(native_mods::changed_mod_ids(next, next).empty());
    // Against an empty record every mod counts as new.
    EXPECT_EQ(native_mods::changed_mod_ids({}, next), (std::vector<std::string_view>{"b", "c"}));
}

// The order of storing does not show in the file: release is stored first but fast is written
// first, and mods given as b, a come out as a, b. Quotes and backslashes are escaped, an empty
// mods object stays on one line, and no line break follows the last brace.
TEST(ProfileRecords, BuiltJsonIsWrittenIndentedWithModsInKeyOrder) {
    support::TempDir dir;
    native_mods::store_build_record(dir.path(), false, Profile::Release, std::nullopt,
                                    Record{"g\"1", "m\\1", {{"b", "2"}, {"a", "1"}}});
    native_mods::store_build_record(dir.path(), false, Profile::Dev, std::nullopt, Record{"g2", "m2", {}});
    EXPECT_EQ(platform::read_text(dir.path() / "built.json").value(),
              "{\n"
              "  \"fast\": {\n"
              "    \"torvane\": \"g2\",\n"
              "    \"mixins\": \"m2\",\n"
              "    \"mods\": {}\n"
              "  },\n"
              "  \"release\": {\n"
              "    \"torvane\": \"g\\\"1\",\n"
              "    \"mixins\": \"m\\\\1\",\n"
              "    \"mods\": {\n"
              "      \"a\": \"1\",\n"
              "      \"b\": \"2\"\n"
              "    }\n"
              "  }\n"
              "}");
}

}  // namespace
