// The Forge installer against the loader fakes, with real processor jars on JDK 17.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "forge_install/forge_install.hpp"
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/fake_maven.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using loaders::LoaderKind;

// The directory name is the Debian package layout for JDK 17, which carries the architecture. Any
// target other than arm64 gets the amd64 path, and that JDK has to be present on the machine,
// because install() hands this path over to run the processor jars.
const fs::path java =
#if defined(__aarch64__)
    "/usr/lib/jvm/java-17-openjdk-arm64/bin/java";
#else
    "/usr/lib/jvm/java-17-openjdk-amd64/bin/java";
#endif

// Runs whole Forge installs into a temporary Minecraft folder, with the loader's hosts replaced by
// a fake. A test sets fields of forge, publishes the result with forge.serve(maven), calls
// install() and then looks at the returned id or error, the progress lines and the files on disk.
// GoogleTest builds a new fixture for each test, so nothing carries over between tests, but
// several installs inside one test share the same folder.
class Forge : public ::testing::Test {
protected:
    Forge() : env(support::no_proxy_environment()) {
        // The variable points to a file in the temporary folder that covers the prefixes of the
        // fake, so real-looking https addresses in the tests end up at it. This has to be in place
        // before the first install().
        env.set("TORVANE_ENDPOINT_OVERRIDES", support::write_endpoint_overrides(dir.path(), maven.prefixes()).native());
        // The same text serves twice: as the jar on disk and as the source of the digest the
        // installer expects from its processors. A test that changes just one of the two gets a
        // digest mismatch.
        forge.vanilla_jar = "vanilla client jar";
        // EXPECT is needed here, since the fatal ASSERT macros return from the function and can't
        // be used in a constructor.
        EXPECT_TRUE(mojang::write_via_partial(mc / "versions/1.20.1/1.20.1.jar", forge.vanilla_jar));
    }
    // Clears the progress lines first, so after each call they describe that run alone. Forge
    // version, game version and Java path are fixed; what differs between runs is what the fake
    // serves and what is already on disk.
    base::Result<std::string> install() {
        lines.clear();
        return forge_install::install_forge(LoaderKind::Forge, "47.2.0", "1.20.1", mc, java,
                                            mojang::session_fetch(session),
                                            [this](const base::ProgressReport& r) { lines.emplace_back(r.text); });
    }
    // Order matters: mc is built from dir, so dir must be declared before it. Members are
    // destroyed in reverse, which also makes the temporary folder outlive the others.
    support::TempDir dir;
    fs::path mc = dir / "minecraft";
    support::FakeMaven maven;
    support::ForgeInstaller forge;
    support::ScopedEnv env;
    http_agent::Session session;
    std::vector<std::string> lines;
};

// Three installs in one folder: a fresh one, a repeat that finds everything intact, and one whose
// last copy is blocked.
TEST_F(Forge, InstallsOnceAndRepeatsOnlyTheDigestCheck) {
    forge.serve(maven);
    auto id = install();
    ASSERT_TRUE(id) << id.error().message();
    EXPECT_EQ(*id, "1.20.1-forge-47.2.0");
    // The 4 counted here is more than the 3 libraries of the version file below, as libraries
    // needed just for the processors are counted too. Both processors go by the name tool, so the
    // counter tells them apart.
    EXPECT_EQ(lines, (std::vector<std::string>{"Downloading the Forge 47.2.0 installer",
                                               "Downloading Forge 47.2.0 (4 libraries)",
                                               "Patching Minecraft (1/2: tool)", "Patching Minecraft (2/2: tool)"}));
    auto version = json::parse(*platform::read_bytes(mc / "versions" / *id / (*id + ".json")));
    ASSERT_TRUE(version);
    EXPECT_EQ(*version->find("id")->as_string(), *id);
    // The version names its own jar instead of the vanilla one, which is why a copy must lie in
    // its folder under the same id.
    EXPECT_EQ(*version->find("jar")->as_string(), *id);
    EXPECT_EQ(*platform::read_bytes(mc / "versions" / *id / (*id + ".jar")), forge.vanilla_jar);
    const auto& libs = *version->find("libraries")->as_array();
    ASSERT_EQ(libs.size(), 3u) << "the profile's own libraries serve the processors only";
    // This jar is made on the spot by a processor, so it has a digest but no address. The test
    // tool copies its input, hence the digest is that of the vanilla jar.
    EXPECT_EQ(json::to_string(*libs[0].find("downloads")),
              fmt::format(R"({{"artifact":{{"path":"net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-client.jar",)"
                          R"("url":null,"sha1":"{}"}}}})",
                          support::sha1_hex(forge.vanilla_jar)));
    EXPECT_EQ(json::to_string(*libs[2].find("downloads")),
              R"({"artifact":{"path":"net/test/bare/1.0/bare-1.0.jar","url":null,"sha1":null}})");
    EXPECT_EQ(*platform::read_bytes(mc / "libraries/net/test/bare/1.0/bare-1.0.jar"), "bare");
    // The work folder is gone after a successful install, as it is after a failed processor in the
    // next test.
    EXPECT_FALSE(fs::exists(mc / ".torvane-install/forge-47.2.0"));

    maven.http().clear_log();
    auto again = install();
    ASSERT_TRUE(again) << again.error().message();
    // The single request is the installer's digest. The installer and the libraries were taken
    // from disk, since a download of either would raise this count.
    EXPECT_EQ(maven.requests(), 1u);
    EXPECT_EQ(maven.requests_for(forge.installer_url() + ".sha1"), 1u);
    EXPECT_EQ(lines, (std::vector<std::string>{"Downloading Forge 47.2.0 (4 libraries)"})) << "no processor ran";

    // The loader's jar is a copy of the vanilla one: a failed copy names the vanilla jar.
    fs::remove_all(mc / "versions" / *id);
    // A directory now stands where the jar should go, so the copy can't succeed. The version
    // folder is removed first because the old jar would be in the way of creating it.
    fs::create_directories(mc / "versions" / *id / (*id + ".jar"));
    auto blocked = install();
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().message().starts_with((mc / "versions/1.20.1/1.20.1.jar").native() + ": "))
        << blocked.error().message();
}

// The cases run in one folder and build on each other: the replaced vanilla jar stays until the
// end, and installers written by earlier cases stay until they are removed.
TEST_F(Forge, FailuresNameWhatWentWrong) {
    forge.failing = true;
    forge.serve(maven);
    auto failed = install();
    ASSERT_FALSE(failed);
    // Standard error first, then standard output: the last 12 lines are 4..15 of the output.
    std::string want = "tool failed (exit code: 1):\n";
    // From 4 to 15 makes exactly 12 lines, and the last one has no newline, so the message doesn't
    // end in a line break.
    for (int i = 4; i <= 15; ++i) want += fmt::format("out {}{}", i, i < 15 ? "\n" : "");
    EXPECT_EQ(failed.error().message(), want);
    EXPECT_FALSE(fs::exists(mc / "versions/1.20.1-forge-47.2.0"));
    EXPECT_FALSE(fs::exists(mc / ".torvane-install/forge-47.2.0"));

    // A tool that makes the wrong file: the file is deleted and named.
    forge.failing = false;
    forge.serve(maven);
    // Just the jar on disk changes. The installer still expects the digest of forge.vanilla_jar,
    // so the tool's copy comes out with another one.
    EXPECT_TRUE(mojang::write_via_partial(mc / "versions/1.20.1/1.20.1.jar", "another vanilla jar"));
    auto wrong = install();
    ASSERT_FALSE(wrong);
    auto made = mc / "libraries/net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-client.jar";
    EXPECT_EQ(wrong.error().message(), fmt::format("tool made {} with sha1 {}, not {}", made.native(),
                                                   support::sha1_hex("another vanilla jar"),
                                                   support::sha1_hex(forge.vanilla_jar)));
    EXPECT_FALSE(fs::exists(made));

    // The message prints the value as JSON: null here, a quoted string in the next case. The
    // vanilla jar on disk is still the wrong one, so getting this message rather than the digest
    // one shows that the game version is checked before a processor runs.
    forge.profile_minecraft = "-";
    forge.serve(maven);
    EXPECT_EQ(install().error().message(), "Forge 47.2.0 is for Minecraft null, not 1.20.1");
    forge.profile_minecraft = "1.19.2";
    forge.serve(maven);
    EXPECT_EQ(install().error().message(), "Forge 47.2.0 is for Minecraft \"1.19.2\", not 1.20.1");

    // An entry that can't be read is one the installer does not have.
    forge.profile_minecraft.clear();
    forge.damaged_version = true;
    forge.serve(maven);
    // With the earlier installer removed, the damaged one has to be fetched, and the message names
    // its path on disk.
    fs::remove(mc / "libraries/net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-installer.jar");
    EXPECT_EQ(install().error().message(),
              fmt::format("{}: no /version.json",
                          (mc / "libraries/net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-installer.jar").native()));
    forge.damaged_version = false;

    // A changed installer is refused before it is written.
    fs::remove(mc / "libraries/net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-installer.jar");
    // Just the jar's body is replaced. The digest published by the last forge.serve() stays, so
    // the two no longer agree. The digest in the message is that of the body received, not the
    // expected one.
    maven.serve(forge.installer_url(), "changed installer");
    EXPECT_EQ(install().error().message(), fmt::format("{} is not the one Torvane pins (sha1 {})", forge.installer_url(),
                                                       support::sha1_hex("changed installer")));
}

// Code that no digest vouches for runs only from where the loader publishes:
// a jar already present under a path listed on another loader's host is refused.
TEST_F(Forge, AnUnpinnedProcessorFromAnotherHostNeverRuns) {
    forge.unpinned_tool_url = "https://maven.fabricmc.net/net/test/tool/1.0/tool-1.0.jar";
    forge.serve(maven);
    const auto jar = mc / "libraries/net/test/tool/1.0/tool-1.0.jar";
    // The real tool jar is put in place, so the refusal can't come from a missing or broken file,
    // just from the listing without a sha1.
    EXPECT_TRUE(mojang::write_via_partial(jar, support::processor_tool_jar()));
    auto refused = install();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), fmt::format("tool runs {}, which the installer lists without a sha1", jar.native()));
    EXPECT_FALSE(fs::exists(mc / "versions/1.20.1-forge-47.2.0"));
}

// A library listed without a sha1 on another host is checked against the
// digest its repository publishes, and still never runs as a processor.
TEST_F(Forge, AnUnpinnedLibraryFromAnotherHostIsCheckedButNeverRuns) {
    const std::string url = "https://maven.fabricmc.net/net/test/tool/1.0/tool-1.0.jar";
    forge.unpinned_tool_url = url;
    forge.serve(maven);
    const auto jar = mc / "libraries/net/test/tool/1.0/tool-1.0.jar";
    // The message carries the digest of the jar that arrived, so an unreadable digest file and one
    // for another jar both lead to this same text.
    const auto mismatch =
        fmt::format("{} is not the one Torvane pins (sha1 {})", url, support::sha1_hex(support::processor_tool_jar()));
    // This comes after forge.serve(), because the later reply for an address replaces the earlier
    // one.
    maven.serve(url + ".sha1", "not a digest\n");
    EXPECT_EQ(install().error().message(), mismatch);
    maven.serve(url + ".sha1", support::sha1_hex("another jar") + "  tool-1.0.jar\n");
    EXPECT_EQ(install().error().message(), mismatch);
    EXPECT_FALSE(fs::exists(jar));

    // Publishes the matching digest again. The library now passes the check and is written, and
    // the install gets as far as the processor before it stops.
    forge.serve(maven);
    auto refused = install();
    ASSERT_FALSE(refused);
    EXPECT_EQ(mojang::file_sha1(jar), support::sha1_hex(support::processor_tool_jar()));
    EXPECT_EQ(refused.error().message(), fmt::format("tool runs {}, which the installer lists without a sha1", jar.native()));
    EXPECT_FALSE(fs::exists(mc / "versions/1.20.1-forge-47.2.0"));
}

// Checks the helper functions directly, with no fake server, files or Java.
TEST(ForgeParts, SourcesValuesAndOutputTails) {
    using forge_install::installer_source;
    // For Minecraft 1.20.1 NeoForge uses the artifact forge and puts the game version in front, so
    // 47.1.106 becomes 1.20.1-47.1.106. For 1.20.4 the artifact is neoforge and the version stays
    // as given.
    auto neo_legacy = installer_source(LoaderKind::Neoforge, "47.1.106", "1.20.1");
    EXPECT_EQ(neo_legacy.artifact, "forge");
    EXPECT_EQ(neo_legacy.maven_version, "1.20.1-47.1.106");
    auto neo = installer_source(LoaderKind::Neoforge, "20.4.80", "1.20.4");
    EXPECT_EQ(neo.artifact, "neoforge");
    EXPECT_EQ(neo.maven_version, "20.4.80");
    EXPECT_EQ(neo.repository, "https://maven.neoforged.net/releases");
    EXPECT_EQ(installer_source(LoaderKind::Forge, "47.2.0", "1.20.1").maven_version, "1.20.1-47.2.0");

    const forge_install::ProcessorData table = {{"MINECRAFT_JAR", "/mc/v.jar"}, {"K", "v"}};
    // The forms an argument can take: a key in braces is replaced, alone or inside other text;
    // coordinates in square brackets become a path below the library folder; single quotes are
    // dropped and protect braces inside them; other text stays as it is.
    const std::pair<const char*, const char*> values[] = {
        {"{MINECRAFT_JAR}", "/mc/v.jar"},
        {"[group:name:1.0:extra]", "/lib/group/name/1.0/name-1.0-extra.jar"},
        {"'{not a key}'", "{not a key}"},
        {"plain", "plain"},
        {"a{K}b", "avb"},
    };
    for (const auto& [text, want] : values)
        EXPECT_EQ(*forge_install::resolve_processor_value(text, table, "/lib"), want) << text;
    // An unclosed brace is an error that quotes the whole argument, while an unknown key is named
    // by itself.
    EXPECT_EQ(forge_install::resolve_processor_value("a{K", table, "/lib").error().message(), "Bad processor argument a{K");
    EXPECT_EQ(forge_install::resolve_processor_value("{X}", table, "/lib").error().message(),
              "A processor needs {X}, which the installer lacks");

    EXPECT_EQ(forge_install::processor_failure("tool", "exit code: 1", "e1\ne2\n", "o1\n"),
              "tool failed (exit code: 1):\ne1\ne2\no1");
    // The artifact gives no path, so it is derived from the name: a:b:1 becomes a/b/1/b-1.jar.
    auto location = forge_install::library_location(*json::parse(R"({"name":"a:b:1","downloads":{"artifact":{"url":"","sha1":""}}})"));
    ASSERT_TRUE(location);
    EXPECT_EQ(location->path, "a/b/1/b-1.jar");
    EXPECT_FALSE(location->url);
    EXPECT_FALSE(location->sha1);
    EXPECT_EQ(forge_install::library_location(*json::parse("{}")).error().message(), "A library has no name");
}

}  // namespace
