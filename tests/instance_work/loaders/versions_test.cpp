/*
 * These tests pin down how loader versions are ordered, read from each service's answer and
 * chosen, and how a library name becomes a path. The helper sorted() feeds plain version texts
 * through sort_newest_first, so the ordering cases can be written as lists of text. The later
 * tests call the parsers on inline answers and compare whole results, including the exact error
 * messages.
 */
#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "loaders/loaders.hpp"

namespace {

// Marks every version stable, so the order that comes out can't be owed to that flag, only to the
// version text.
std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::vector<loaders::LoaderVersion> list;
    for (auto& t : texts) list.push_back({t, true});
    loaders::sort_newest_first(list);
    std::vector<std::string> out;
    for (auto& v : list) out.push_back(v.version);
    return out;
}

TEST(VersionKeys, NewestFirst) {
    using V = std::vector<std::string>;
    const std::pair<V, V> cases[] = {
        {{"0.16.9-beta.1", "0.16.9", "0.16.10"}, {"0.16.10", "0.16.9", "0.16.9-beta.1"}},
        {{"0.15.0", "0.14.21", "0.15.0-beta.2", "0.15.0-beta.10"}, {"0.15.0", "0.15.0-beta.10", "0.15.0-beta.2", "0.14.21"}},
        {{"1.2", "1.2.0"}, {"1.2.0", "1.2"}},
        {{"1.0+build.5", "1.0", "1.0+build.9"}, {"1.0+build.5", "1.0", "1.0+build.9"}},  // equal keys keep their order
        {{"47.9.0", "47.10.0", "47.2.20"}, {"47.10.0", "47.9.0", "47.2.20"}},
        {{"1.0-beta", "1.0-1"}, {"1.0-1", "1.0-beta"}},
        {{"99999999999999999999.1", "1.1"}, {"1.1", "99999999999999999999.1"}},  // beyond 64 bits reads as 0
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(sorted(in), want) << in.front();
    // After a hyphen, both the dot and the plus part identifiers. An identifier that is no number
    // carries 0 beside its text, a number carries its value: "rc+5" gives {0, "rc"} and {5, "5"}.
    auto key = loaders::version_sort_key("1.0-rc+5");
    EXPECT_EQ(key.identifiers, (std::vector<std::pair<std::uint64_t, std::string>>{{0, "rc"}, {5, "5"}}));
    EXPECT_FALSE(key.is_release);
    // Without a hyphen, what follows the plus leaves no trace in the key.
    EXPECT_EQ(loaders::version_sort_key("1.0.0+build.5"), loaders::version_sort_key("1.0.0"));
    // The trailing dot leaves an empty last piece, which counts as 0 and is not dropped.
    EXPECT_EQ(loaders::version_sort_key("1.20.").release, (std::vector<std::uint64_t>{1, 20, 0}));
}

TEST(LoaderLists, ServiceAnswers) {
    // The entry without a version and the bare 7 are passed over. Where "stable" is absent it
    // follows from the version, so 0.16.9 is stable and its beta is not; a given false is kept for
    // 0.16.10.
    auto fabric = loaders::parse_loader_version_list(
        R"([{"loader":{"version":"0.16.9-beta.1"}},{"loader":{"version":"0.16.9"}},{"loader":{"stable":true}},)"
        R"({"loader":{"version":"0.16.10","stable":false}},7])");
    ASSERT_TRUE(fabric);
    EXPECT_EQ(*fabric, (std::vector<loaders::LoaderVersion>{
                           {"0.16.10", false}, {"0.16.9", true}, {"0.16.9-beta.1", false}}));
    EXPECT_EQ(loaders::parse_loader_version_list("{}").error().message(), "The loader's version list is not a list");
    EXPECT_TRUE(loaders::parse_loader_version_list("[").error().message().starts_with("The loader's version list: "));

    // The prefix for 1.21.1 is "21.1." with its closing dot, which keeps 21.10.1 out. The matches
    // stay in the order of the answer: 21.1.5 comes before 21.1.10-beta.
    auto neo = json::parse(R"(["21.1.5","21.1.10-beta","21.10.1","20.4.237",5,"1.20.1-47.1.106"])");
    EXPECT_EQ(loaders::versions_with_prefix(*neo->as_array(), *loaders::neoforge_prefix("1.21.1")),
              (std::vector<std::string>{"21.1.5", "21.1.10-beta"}));
    // Only the entry led by "1.20.1-" counts here, and it loses that lead.
    EXPECT_EQ(loaders::neoforge_legacy_versions(*neo->as_array()), (std::vector<std::string>{"47.1.106"}));
    const std::pair<const char*, std::optional<std::string>> prefixes[] = {
        {"1.21.1", "21.1."}, {"1.21", "21.0."}, {"26.1.2", "26.1.2."}, {"26.1", "26.1.0."},
        {"1.21-pre1", std::nullopt}, {"1", std::nullopt}, {"1.2.3.4", std::nullopt}, {"+1.+21", "+1.+21.0."},
    };
    // A leading "1." is dropped and a missing patch becomes 0, so 1.21 gives "21.0.". Another
    // first number stays, as in 26.1. The text "+1" is not "1", so it stays too.
    for (const auto& [mc, want] : prefixes) EXPECT_EQ(loaders::neoforge_prefix(mc), want) << mc;

    auto pieces = loaders::maven_metadata_versions("<a><version> 1.20.1-47.2.0 </version><version>x</version><version>y");
    EXPECT_EQ(pieces, (std::vector<std::string_view>{"1.20.1-47.2.0", "x"})) << "an unclosed piece gives none";

    using loaders::LoaderVersion;
    // With nothing stable, the first entry of the list is taken.
    const std::vector<LoaderVersion> none_stable = {{"2-beta", false}, {"1-beta", false}};
    EXPECT_EQ(*loaders::pick_loader_version(loaders::LoaderKind::Fabric, none_stable, std::nullopt), "2-beta");
    const std::vector<LoaderVersion> list = {{"0.16.10-beta", false}, {"0.16.9", true}};
    // Spaces around the wish are ignored, and "latest" passes over the beta at the head of the
    // list for the first stable entry.
    EXPECT_EQ(*loaders::pick_loader_version(loaders::LoaderKind::Fabric, list, " latest "), "0.16.9");
    EXPECT_EQ(*loaders::pick_loader_version(loaders::LoaderKind::Fabric, list, " 0.16.10-beta\t"), "0.16.10-beta");
    // The message quotes the wish untrimmed, hence its double spaces.
    EXPECT_EQ(loaders::pick_loader_version(loaders::LoaderKind::Quilt, list, " 9.9.9 ").error().message(),
              "Quilt has no loader  9.9.9  for this Minecraft version.");
    EXPECT_EQ(loaders::pick_loader_version(loaders::LoaderKind::Forge, {}, std::nullopt).error().message(),
              "Forge has no loader latest for this Minecraft version.");
}

TEST(LibraryPaths, MavenNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"org.example:loader:0.16.9", "org/example/loader/0.16.9/loader-0.16.9.jar"},
        {"org.example:loader:0.16.9:natives@zip", "org/example/loader/0.16.9/loader-0.16.9-natives.zip"},
        {"a:b:c@txt", "a/b/c/b-c.txt"},
    };
    // Dots become folders in the group alone; a fourth part joins the file name after a hyphen,
    // and the text after "@" replaces the jar ending.
    for (const auto& [name, path] : cases) EXPECT_EQ(*loaders::library_path(name), path) << name;
    EXPECT_EQ(loaders::library_path("org.example:loader").error().message(),
              R"(Bad library name "org.example:loader")");
    // Quotes and backslashes in the name are escaped in the message.
    EXPECT_EQ(loaders::library_path(R"(a"b\c)").error().message(), R"(Bad library name "a\"b\\c")");
    EXPECT_EQ(loaders::library_path("a:b:c:d:e").error().message(), R"(Bad library name "a:b:c:d:e")");
}

}  // namespace
