/*
 * Checks how one element of the version manifest becomes a ManifestVersion or is dropped, how the
 * day is cut from its release time, and how its kind is written back as JSON.
 */
#include <gtest/gtest.h>

#include <utility>

#include "json/reader.hpp"
#include "minecraft_versions/minecraft_versions.hpp"

namespace {

using minecraft_versions::ManifestVersion;
using minecraft_versions::VersionKind;

// The id, type, url and sha1 must all be strings, though url and sha1 may be empty and the id
// keeps its spaces. A releaseTime that is missing or not a string becomes empty text instead of
// costing the entry. The type must match a known kind by exact case, so "Release" is dropped.
TEST(ManifestVersion, KeepsUsableEntriesOnly) {
    const struct {
        std::string_view element;
        std::optional<ManifestVersion> expect;
    } cases[] = {
        {R"({"id":"1.21","type":"release","url":"https://m/1.21.json","sha1":"ab","releaseTime":"2024-06-13T08:24:03+00:00","time":"x"})",
         ManifestVersion{"1.21", VersionKind::release, "https://m/1.21.json", "ab", "2024-06-13T08:24:03+00:00"}},
        {R"({"id":"a1","type":"old_alpha","url":"u","sha1":"s"})", ManifestVersion{"a1", VersionKind::old_alpha, "u", "s", ""}},
        {R"({"id":"b1","type":"old_beta","url":"u","sha1":"s","releaseTime":5})",
         ManifestVersion{"b1", VersionKind::old_beta, "u", "s", ""}},
        {R"({"id":" 24w14a ","type":"snapshot","url":"","sha1":""})",
         ManifestVersion{" 24w14a ", VersionKind::snapshot, "", "", ""}},
        {R"({"id":"x","type":"pending","url":"u","sha1":"s"})", std::nullopt},
        {R"({"id":"x","type":"Release","url":"u","sha1":"s"})", std::nullopt},
        {R"({"id":"x","type":1,"url":"u","sha1":"s"})", std::nullopt},
        {R"({"id":"x","url":"u","sha1":"s"})", std::nullopt},
        {R"({"id":"x","type":"release","url":"u"})", std::nullopt},
        {R"({"id":1,"type":"release","url":"u","sha1":"s"})", std::nullopt},
        {R"({"id":"x","type":"release","url":null,"sha1":"s"})", std::nullopt},
        {R"(["x","release","u","s"])", std::nullopt},
        {R"("release")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        auto element = json::parse(c.element);
        // Each element is valid JSON, so a nullopt below comes from from_value and not from the
        // parser.
        ASSERT_TRUE(element.has_value());
        EXPECT_EQ(ManifestVersion::from_value(*element), c.expect);
    }
}

// The day the pickers and `instance versions` show.
TEST(ManifestVersion, ReleaseDayIsTheFirstTenBytesWhenWhole) {
    // Text shorter than ten bytes gives an empty day, not a partial one: "2010" is not shown as it
    // is.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2024-04-03T12:00:00+00:00", "2024-04-03"},
        {"2024-04-03", "2024-04-03"},
        {"2011-07-01Ã©", "2011-07-01"},  // a character after the tenth byte
        {"2011-07-0Ã©", ""},             // the tenth byte starts a character the cut would split
        {"2010", ""},
        {"", ""},
    };
    for (const auto& [released, day] : cases) EXPECT_EQ(minecraft_versions::release_day(released), day) << released;
}

TEST(ManifestVersion, KindIsWrittenAsTheManifestText) {
    // This is the same underscore spelling that from_value accepts as a type, so a written kind
    // can be read back.
    EXPECT_EQ(json::to_string(VersionKind::old_beta), R"("old_beta")");
}

}  // namespace
