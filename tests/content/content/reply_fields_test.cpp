/*
 * Feeds small JSON replies and tag strings to the content functions that pick names out of them,
 * and compares the exact result. The replies mix good entries with ones whose field is missing, of
 * another type or spelt in another case, so a passing list shows that an odd entry drops out
 * without spoiling its neighbours. Lists are compared element by element, so the order of the
 * reply counts too.
 */
#include <gtest/gtest.h>

#include "content/content.hpp"
#include "json/reader.hpp"

namespace {

using Texts = std::vector<std::string>;

// A parse failure is recorded with its text but does not stop the test: the caller goes on with a
// default Value.
json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? std::move(*value) : json::Value();
}

TEST(ReplyFields, LoadersForAProjectType) {
    const auto loaders = parsed(R"([
        {"name":"fabric","supported_project_types":["mod","modpack"]},
        {"name":"iris","supported_project_types":["shader"]},
        {"name":"odd","supported_project_types":"mod"},
        {"name":5,"supported_project_types":["mod"]},
        {"name":"quilt","supported_project_types":[1,"modpack ","Mod","mod"]},
        {"supported_project_types":["mod"]}
    ])");
    // Types match exactly, with no trimming or case folding: "modpack " and "Mod" find only quilt,
    // which lists them so. The 1 in quilt's list is passed over, while a plain text in place of a
    // list, as for "odd", matches nothing.
    const std::pair<std::string_view, Texts> cases[] = {
        {"mod", {"fabric", "quilt"}},
        {"modpack", {"fabric"}},
        {"modpack ", {"quilt"}},
        {"Mod", {"quilt"}},
        {"shader", {"iris"}},
        {"resourcepack", {}},
    };
    for (const auto& [type, expect] : cases) EXPECT_EQ(content::loaders_for_project_type(loaders, type), expect) << type;
    EXPECT_EQ(content::loaders_for_project_type(parsed("{}"), "mod"), Texts{});
}

TEST(ReplyFields, ReleaseVersionsAndRequiredDependencies) {
    EXPECT_EQ(content::release_game_versions(parsed(R"([
        {"version":"1.21","version_type":"release"},
        {"version":"24w14a","version_type":"snapshot"},
        {"version":"1.20"},
        {"version":1.19,"version_type":"release"},
        {"version":"1.18","version_type":"Release"},
        {"version":"1.17","version_type":"release"}
    ])")),
              (Texts{"1.21", "1.17"}));
    // Repeats are kept, so "a" comes out twice, and a caller that needs unique ids must see to
    // that itself.
    EXPECT_EQ(content::required_dependencies(parsed(R"([
        {"project_id":"a","dependency_type":"required"},
        {"project_id":"b","dependency_type":"optional"},
        {"project_id":"c","dependency_type":"incompatible"},
        {"project_id":"d","dependency_type":"embedded"},
        {"project_id":"e","dependency_type":"Required"},
        {"project_id":null,"dependency_type":"required"},
        {"project_id":"a","dependency_type":"required"}
    ])")),
              (Texts{"a", "a"}));
}

TEST(ReplyFields, TagsWithoutTheV2SignatureList) {
    // Only an exact asset name inside a list takes a tag out, as for v1. The longer name under v2
    // does not count, nor does v0's object in place of a list.
    EXPECT_EQ(content::tags_without_v2_signature(parsed(R"([
        {"tag_name":"v3"},
        {"tag_name":"v2","assets":[{"name":"SHA256SUMS.v2.sig.old"},{"name":"SHA256SUMS"}]},
        {"tag_name":"v1","assets":[{"name":"game.zip"},{"name":"SHA256SUMS.v2.sig"}]},
        {"tag_name":"v0","assets":{"name":"SHA256SUMS.v2.sig"}},
        {"tag_name":7},
        {"assets":[]}
    ])")),
              (Texts{"v3", "v2", "v0"}));
}

TEST(ReplyFields, GameBuildTagTest) {
    // v1.0.0 and v1.0.1 are refused although v1.0.2 passes, so the shape of a tag alone does not
    // decide.
    const std::pair<std::string_view, bool> cases[] = {
        {"v2.3.1", true},   {"v9", true},           {"v1.0.2", true},  {"v2026.10.14.5", true},
        {"nightly", true},  {"nightly-2026-01-02", true},              {"nightly-x", true},
        {"v1.0.0", false},  {"v1.0.1", false},      {"vX", false},     {"v", false},
        {"V2", false},      {"Nightly", false},     {"nightly_2026", false},
        {"nightly-", false},  // a bare dash names no build
        {"", false},
    };
    for (const auto& [tag, expect] : cases) EXPECT_EQ(content::is_game_build_tag(tag), expect) << tag;
}

}  // namespace
