/*
 * Feeds the version-file functions of mojang with tables of JSON text and compares exact results,
 * from path checks and rule evaluation up to merging a version with its parent. Most rows go
 * through parse and are compared as plain values or, through compact, as JSON text, where the
 * order of keys and elements counts. The inheritance tests first lay out version files in a
 * temporary folder with write_version, then pass that folder to resolve_inherited_version as the
 * Minecraft folder. A scoped trace or a streamed message tells which row failed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "mojang/mojang.hpp"
#include "support/scoped.hpp"

namespace {

// Text that doesn't parse fails the running test but doesn't end it: the caller goes on with a
// default value, so one bad literal can cause further failures after the first.
json::Value parse(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : json::Value();
}

std::string compact(const json::Value& value) {
    json::Writer w;
    w.value(value);
    return w.take();
}

// The folder 1.21 becomes versions/1.21/1.21.json, the place where a parent named by inheritsFrom
// is looked up. The id inside the body is independent of the folder, so a test can make the two
// differ. The stream is a temporary, closed when the statement ends, so the file is complete on
// return.
void write_version(const std::filesystem::path& minecraft, const std::string& folder, std::string_view body) {
    std::filesystem::create_directories(minecraft / "versions" / folder);
    std::ofstream(minecraft / "versions" / folder / (folder + ".json")) << body;
}

// A ".." is refused wherever it stands, even in a/../b, which would end up inside again. An inner
// "." and a doubled slash pass, and the accepted path comes back exactly as written: a/./b stays
// a/./b.
TEST(CheckedVersionPath, RefusesWhatLeavesItsFolder) {
    const struct {
        std::string_view text;
        bool safe;
    } cases[] = {
        {"org/lwjgl/lwjgl.jar", true}, {"a//b/", true}, {"", true}, {"a/./b", true}, {"1.21.4", true},
        {"a/C:/b", true},  // only a leading drive is a prefix
        {"../x", false},   {"a/../b", false}, {"/etc/passwd", false}, {"C:/x", false}, {"c:", false},
        {"a\\b", false},   {"./a", false},    {".", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto checked = mojang::checked_version_path(c.text);
        // Ends the test on a mismatch, since the checks below read either the value or the error
        // and need the right one to be there.
        ASSERT_EQ(checked.has_value(), c.safe);
        if (c.safe) EXPECT_EQ(checked->native(), c.text);
        else EXPECT_EQ(checked.error().message(), fmt::format("Unsafe path {} in the version file", c.text));
    }
}

// The key leaves the version out, so 3.3.1 and 3.2.2 of one library share it: a:b:c:d:e gives
// a:b:d, without the third and fifth parts. A name that is missing or no string counts as empty,
// and the separator is still written.
TEST(LibraryIdentity, KeepsGroupArtifactAndClassifier) {
    const struct {
        std::string_view library;
        std::string_view key;
    } cases[] = {
        {R"({"name":"org.lwjgl:lwjgl:3.3.1"})", "org.lwjgl:lwjgl"},
        {R"({"name":"org.lwjgl:lwjgl:3.3.1:natives-linux"})", "org.lwjgl:lwjgl:natives-linux"},
        {R"({"name":"a:b:c:d:e"})", "a:b:d"},
        {R"({"name":"plain"})", "plain:"},
        {R"({})", ":"},
        {R"({"name":5})", ":"},
    };
    for (const auto& c : cases) EXPECT_EQ(mojang::library_merge_key(parse(c.library)), c.key) << c.library;
}

// An allow followed by a disallow for linux refuses linux, but windows stays allowed because the
// second rule doesn't apply there. JSON null allows, whereas an empty array allows nothing. A
// feature required to be false matches when it is not offered, and a required value that is no
// boolean doesn't match even when the feature is on.
TEST(RulesAllow, LastApplyingRuleDecides) {
    const std::string_view resolution[] = {"has_custom_resolution"};
    const struct {
        std::string_view rules;
        std::string_view os;
        bool with_feature;
        bool allowed;
    } cases[] = {
        {"null", "linux", false, true},
        {"[]", "linux", false, false},
        {R"([{"action":"allow"}])", "linux", false, true},
        {R"([{"action":"allow"},{"action":"disallow","os":{"name":"linux"}}])", "linux", false, false},
        {R"([{"action":"allow"},{"action":"disallow","os":{"name":"linux"}}])", "windows", false, true},
        {R"([{"action":"allow","os":{"name":"osx"}}])", "linux", false, false},
        {R"([{"action":"allow","os":{"name":"Linux"}}])", "linux", false, false},
        {R"([{"action":"allow","os":{"name":"linux","version":"^10"}}])", "linux", false, true},
        {R"([{"action":"allow","os":{"arch":"arm64"}}])", "linux", false, false},
        {R"([{"action":"allow","os":{"arch":"x86"}}])", "linux", false, false},
        {R"([{"action":"allow","os":{"arch":"x86_64"}}])", "linux", false, true},
        {R"([{"action":"allow","os":{"arch":"amd64"}}])", "linux", false, true},
        {R"([{"action":"allow","features":{"has_custom_resolution":true}}])", "linux", false, false},
        {R"([{"action":"allow","features":{"has_custom_resolution":true}}])", "linux", true, true},
        {R"([{"action":"allow","features":{"has_custom_resolution":false}}])", "linux", false, true},
        {R"([{"action":"allow","features":{"has_custom_resolution":"yes"}}])", "linux", true, false},
        {R"([{"action":"allow","features":{}}])", "linux", false, true},
        {R"([{"action":"maybe"}])", "linux", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        auto rules = parse(c.rules);
        // Covers the single feature name or nothing, depending on the row, so both cases share one
        // array.
        std::span<const std::string_view> features(resolution, c.with_feature ? 1 : 0);
        EXPECT_EQ(mojang::rules_allow(&rules, c.os, features), c.allowed);
    }
    // A null pointer means the same as JSON null: no rules, therefore allowed.
    EXPECT_TRUE(mojang::rules_allow(nullptr, "linux", {}));
}

// Both placeholders in the one string become 64, not just the first. A system without an entry
// gives nullopt, so callers can tell it from a key.
TEST(NativesKey, ReplacesEveryArch) {
    EXPECT_EQ(mojang::natives_key(parse(R"({"natives":{"linux":"natives-${arch}-x${arch}"}})"), "linux"),
              "natives-64-x64");
    EXPECT_EQ(mojang::natives_key(parse(R"({"natives":{"windows":"natives-windows"}})"), "linux"), std::nullopt);
}

// A field of the wrong type is reported like an absent one. The message quotes the whole object as
// compact JSON, and a null pointer is printed as null.
TEST(RequiredStringField, NamesTheObject) {
    auto entry = parse(R"({"url":5})");
    EXPECT_EQ(mojang::required_string_field(&entry, "url").error().message(),
              R"(The version file has no url in {"url":5})");
    EXPECT_EQ(mojang::required_string_field(nullptr, "sha1").error().message(),
              "The version file has no sha1 in null");
}

// The message names the version whose inheritsFrom leads back to one already visited. From A the
// walk reaches B, which asks for A again, so B is named. From Y it reaches the file X, whose id is
// C, so C is named: the id counts here, not the folder.
TEST(InheritedVersion, LoopsEndWithTheVersionThatCloses) {
    support::TempDir mc;
    write_version(mc.path(), "B", R"({"id":"B","inheritsFrom":"A"})");
    write_version(mc.path(), "A", R"({"id":"A","inheritsFrom":"B"})");
    // B's file carries the id C and inherits from B again.
    write_version(mc.path(), "X", R"({"id":"C","inheritsFrom":"X"})");
    const struct {
        std::string_view version;
        std::string_view error;
    } cases[] = {
        {R"({"id":"A","inheritsFrom":"B"})", "B: inheritsFrom loops"},
        {R"({"id":"S","inheritsFrom":"S"})", "S: inheritsFrom loops"},
        {R"({"inheritsFrom":""})", ": inheritsFrom loops"},
        {R"({"id":"Y","inheritsFrom":"X"})", "C: inheritsFrom loops"},
        {R"({"id":"Z","inheritsFrom":"../up"})", "Unsafe path ../up in the version file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto merged = mojang::resolve_inherited_version(parse(c.version), mc.path());
        ASSERT_FALSE(merged);
        EXPECT_EQ(merged.error().message(), c.error);
    }
    // Only the start of the message is compared, the full path of the file that was sought; the
    // reason after it is left open.
    auto missing = mojang::resolve_inherited_version(parse(R"({"id":"Q","inheritsFrom":"nothing"})"), mc.path());
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with((mc.path() / "versions/nothing/nothing.json").native() + ": "));
}

TEST(InheritedVersion, MergesLibrariesArgumentsAndKeys) {
    support::TempDir mc;
    write_version(mc.path(), "1.21",
                  R"({"id":"1.21","type":"release","mainClass":"net.minecraft.client.main.Main",
                      "minecraftArguments":"--old","assetIndex":{"id":"17","url":"u"},
                      "arguments":{"game":["--parent-game"],"jvm":["-Dparent"],"default-user-jvm":["x"]},
                      "libraries":[{"name":"org.ow2.asm:asm:9.3"},{"name":"com.mojang:brigadier:1.0"},
                                   {"name":"com.mojang:brigadier:2.0"},
                                   {"name":"org.lwjgl:lwjgl:3.3.1:natives-linux"}]})");
    auto child = parse(R"({"id":"fabric-1.21","inheritsFrom":"1.21","mainClass":"net.fabricmc.Knot",
                           "arguments":{"jvm":["-Dchild"],"other":["dropped"]},
                           "libraries":[{"name":"org.ow2.asm:asm:9.6"},{"name":"org.lwjgl:lwjgl:3.2.2"}],
                           "assetIndex":{"id":"18"}})");
    auto merged = mojang::resolve_inherited_version(child, mc.path());
    ASSERT_TRUE(merged) << merged.error().message();
    // The child's libraries come first, then those of the parent whose merge key the child doesn't
    // use, so asm 9.3 gives way to 9.6. Duplicates within the parent both stay, as brigadier
    // shows, and the natives entry survives because its classifier makes its key differ from that
    // of plain lwjgl.
    EXPECT_EQ(compact(*merged->find("libraries")),
              R"([{"name":"org.ow2.asm:asm:9.6"},{"name":"org.lwjgl:lwjgl:3.2.2"},)"
              R"({"name":"com.mojang:brigadier:1.0"},{"name":"com.mojang:brigadier:2.0"},)"
              R"({"name":"org.lwjgl:lwjgl:3.3.1:natives-linux"}])");
    // Lists under the same key are joined with the parent's entries first, so -Dparent precedes
    // -Dchild. The child's unknown key "other" is dropped, while the parent's default-user-jvm is
    // kept.
    EXPECT_EQ(compact(*merged->find("arguments")),
              R"({"game":["--parent-game"],"jvm":["-Dparent","-Dchild"],"default-user-jvm":["x"]})");
    EXPECT_EQ(*merged->find("mainClass")->as_string(), "net.fabricmc.Knot");
    EXPECT_EQ(*merged->find("id")->as_string(), "fabric-1.21");
    EXPECT_EQ(*merged->find("minecraftArguments")->as_string(), "--old");
    EXPECT_EQ(compact(*merged->find("assetIndex")), R"({"id":"18"})");  // replaced whole
    // Neither file has a jar, so the parent's id is filled in. Removing inheritsFrom makes the
    // result count as a version without a parent.
    EXPECT_EQ(*merged->find("jar")->as_string(), "1.21");
    EXPECT_EQ(merged->find("inheritsFrom"), nullptr);
}

// The order is the child's jar, the parent's jar, then the parent's name. p3 has no id in its
// file, so there the name can come only from the child's inheritsFrom.
TEST(InheritedVersion, JarNameComesFromTheFirstThatHasOne) {
    support::TempDir mc;
    write_version(mc.path(), "p1", R"({"id":"p1"})");
    write_version(mc.path(), "p2", R"({"jar":"parent-jar"})");
    write_version(mc.path(), "p3", R"({"libraries":5})");
    const struct {
        std::string_view child;
        std::string_view jar;
    } cases[] = {
        {R"({"id":"c","inheritsFrom":"p1","jar":"own"})", "own"},
        {R"({"id":"c","inheritsFrom":"p1"})", "p1"},
        {R"({"id":"c","inheritsFrom":"p2"})", "parent-jar"},
        {R"({"id":"c","inheritsFrom":"p3"})", "p3"},
    };
    for (const auto& c : cases) {
        auto merged = mojang::resolve_inherited_version(parse(c.child), mc.path());
        ASSERT_TRUE(merged) << merged.error().message();
        EXPECT_EQ(*merged->find("jar")->as_string(), c.jar) << c.child;
        // Holds for p3 too, whose libraries is the number 5: the merged version still has an
        // array.
        EXPECT_TRUE(merged->find("libraries")->is_array());
    }
    // Without inheritsFrom, the version comes back as it is.
    auto alone = parse(R"({"mainClass":"M","inheritsFrom":7})");
    // An inheritsFrom that is no string counts as none. Full equality also shows that no jar or
    // libraries key was added.
    EXPECT_EQ(*mojang::resolve_inherited_version(alone, mc.path()), alone);
}

}  // namespace
