/*
 * Plays the mod loaders' web services for tests: documents are registered under their real URLs,
 * and a table of hosts turns each URL into a path on one local server. Registrations and request
 * counts go through the same mapping, so a URL of an unlisted host throws instead of passing
 * unnoticed. The Forge part compiles a small Java tool once per process and builds an installer
 * around it. Set a ForgeInstaller's fields before calling its serve, because the documents are
 * made from them at that moment.
 */
#include "support/fake_maven.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "support/fake_mojang.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"

namespace support {
namespace {

// Each real host has a prefix of its own, so equal paths on two hosts stay apart: /maven2/a.jar on
// Maven Central becomes /central/maven2/a.jar.
const std::pair<std::string_view, std::string_view> hosts[] = {
    {"https://meta.fabricmc.net", "/fabric-meta"},       {"https://meta.quiltmc.org", "/quilt-meta"},
    {"https://maven.fabricmc.net", "/fabric-maven"},     {"https://maven.quiltmc.org", "/quilt-maven"},
    {"https://repo1.maven.org", "/central"},             {"https://maven.minecraftforge.net", "/forge-maven"},
    {"https://files.minecraftforge.net", "/forge-files"}, {"https://maven.neoforged.net", "/neoforge"},
};

}  // namespace

FakeMaven::FakeMaven() = default;

std::vector<std::pair<std::string, std::string>> FakeMaven::prefixes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [real, local] : hosts) out.emplace_back(std::string(real), http_.url(local));
    return out;
}

std::string FakeMaven::local_path(const std::string& url) const {
    for (const auto& [real, local] : hosts)
        if (url.starts_with(real)) return std::string(local) + url.substr(real.size());
    throw std::invalid_argument("not a loader service URL: " + url);
}

void FakeMaven::serve(const std::string& url, std::string body) {
    http_.route("GET", local_path(url), Reply{.body = std::move(body)});
}

// The digest is taken from this body, so the two agree. A later plain serve of the same URL leaves
// the old digest in place, which gives a mismatch.
void FakeMaven::serve_with_sha1(const std::string& url, const std::string& body) {
    serve(url, body);
    serve(url + ".sha1", sha1_hex(body) + "  " + url.substr(url.rfind('/') + 1) + "\n");
}

// Touches this URL alone; a ".sha1" beside it keeps its own reply.
void FakeMaven::fail(const std::string& url, int status) {
    http_.route("GET", local_path(url), Reply{.status = status, .body = "failed"});
}

std::size_t FakeMaven::requests_for(const std::string& url) const { return http_.count(local_path(url)); }

// The bool prints as true or false, just as JSON writes it, and an empty list gives "[]".
std::string fabric_loader_list(const std::vector<std::pair<std::string, bool>>& versions) {
    std::vector<std::string> items;
    for (const auto& [version, stable] : versions)
        items.push_back(fmt::format(R"({{"loader":{{"separator":".","build":1,"maven":"net.fabricmc:fabric-loader:{0}",)"
                                    R"("version":"{0}","stable":{1}}},"intermediary":{{}}}})",
                                    version, stable));
    return fmt::format("[{}]", fmt::join(items, ","));
}

// Versions go in unescaped and in the caller's order, so they must hold no XML markup characters.
std::string maven_metadata(const std::vector<std::string>& versions) {
    std::string out = "<?xml version=\"1.0\"?>\n<metadata>\n  <versioning>\n    <versions>\n";
    for (const auto& v : versions) out += fmt::format("      <version>{}</version>\n", v);
    return out + "    </versions>\n  </versioning>\n</metadata>\n";
}

namespace {

// Both javac and jar are run from here, so the tests need this JDK installed at exactly this path.
const std::filesystem::path jdk =
#if defined(__aarch64__)
    "/usr/lib/jvm/java-17-openjdk-arm64";
#else
    "/usr/lib/jvm/java-17-openjdk-amd64";
#endif

// Tool: copies args[0] to args[1] when args[2] exists. Fail: 30 lines, exit 1.
const char* tool_source = R"(
import java.nio.file.*;
public class Tool {
    public static void main(String[] args) throws Exception {
        if (args.length > 0 && args[0].equals("--fail")) {
            for (int i = 1; i <= 15; i++) { System.out.println("out " + i); System.err.println("err " + i); }
            System.exit(1);
        }
        if (!Files.exists(Path.of(args[2]))) System.exit(4);
        Files.createDirectories(Path.of(args[1]).getParent());
        Files.copy(Path.of(args[0]), Path.of(args[1]), StandardCopyOption.REPLACE_EXISTING);
    }
})";

}  // namespace

// The static string's initialiser runs once even when several threads call together. A failed
// build throws, and the next call then tries again.
const std::string& processor_tool_jar() {
    static support::TempDir dir;
    static const std::string jar = [] {
        std::filesystem::create_directories(dir / "src");
        // The stream is a temporary, closed at the end of this statement, so the source is
        // complete on disk before javac reads it.
        std::ofstream(dir / "src/Tool.java") << tool_source;
        auto javac = run_program((jdk / "bin/javac").native(), {"-d", (dir / "classes").native(), (dir / "src/Tool.java").native()});
        if (javac.exit_code != 0) throw std::runtime_error(javac.err);
        // -C with "." packs what is inside classes, not the folder itself, which puts Tool.class
        // at the jar's root where the main class is looked up.
        auto made = run_program((jdk / "bin/jar").native(), {"--create", "--file", (dir / "tool.jar").native(),
                                                              "--main-class", "Tool", "-C", (dir / "classes").native(), "."});
        if (made.exit_code != 0) throw std::runtime_error(made.err);
        return *platform::read_bytes(dir / "tool.jar");
    }();
    return jar;
}

std::string ForgeInstaller::installer_url() const {
    return fmt::format("https://maven.minecraftforge.net/net/minecraftforge/forge/{0}-{1}/forge-{0}-{1}-installer.jar",
                       minecraft, loader);
}

void ForgeInstaller::serve(FakeMaven& maven) {
    const std::string& tool = processor_tool_jar();
    const std::string lib = "library bytes";
    const std::string lib_url = "https://maven.minecraftforge.net/net/test/lib/1.0/lib-1.0.jar";
    const std::string client = fmt::format("net/minecraftforge/forge/{0}-{1}/forge-{0}-{1}-client.jar", minecraft, loader);
    // The tool only copies the vanilla jar, so the hash expected of each output is the vanilla
    // jar's own.
    const std::string patched = sha1_hex(vanilla_jar);
    // With minecraft "1.20.1", an empty profile_minecraft writes "1.20.1", "-" writes no key, and
    // any other text is written as it stands.
    std::string minecraft_key = profile_minecraft == "-" ? ""
                                : fmt::format(R"("minecraft":"{}",)", profile_minecraft.empty() ? minecraft : profile_minecraft);
    // These strings are arguments of the format call below, not format strings, so their braces
    // are single.
    std::string first_args = failing ? R"(["--fail"])" : R"(["{MINECRAFT_JAR}","{PATCHED}","{BIN}"])";
    // The server processor names a jar that is neither packed nor served, so a client that failed
    // to skip it could not run it. The expected hash is given in two ways: through the quoted
    // PATCHED_SHA entry and as a bare value for SECOND. MINECRAFT_JAR is not among the data, so
    // whoever runs the processors has to supply it.
    std::string profile = fmt::format(
        R"({{{0}"json":"/version.json",)"
        R"("data":{{"PATCHED":{{"client":"[net.minecraftforge:forge:{1}-{2}:client]","server":"x"}},)"
        R"("PATCHED_SHA":{{"client":"'{3}'"}},"BIN":{{"client":"/data/file.bin"}},"SECOND":{{"client":"[net.test:second:1.0]"}}}},)"
        R"("processors":[{{"sides":["server"],"jar":"net.test:server:1.0"}},)"
        R"({{"jar":"net.test:tool:1.0","classpath":["net.test:lib:1.0"],"args":{4},"outputs":{{"{{PATCHED}}":"{{PATCHED_SHA}}"}}}},)"
        R"({{"sides":["client"],"jar":"net.test:tool:1.0","args":["{{MINECRAFT_JAR}}","{{SECOND}}","{{BIN}}"],)"
        R"("outputs":{{"{{SECOND}}":"{3}"}}}}],)"
        R"("libraries":[{{"name":"net.test:tool:1.0","downloads":{{"artifact":{{"path":"net/test/tool/1.0/tool-1.0.jar",{5}}}}}}}]}})",
        minecraft_key, minecraft, loader, patched, first_args,
        !unpinned_tool_url.empty() ? fmt::format(R"("url":"{}")", unpinned_tool_url) : fmt::format(R"("url":"","sha1":"{}")", sha1_hex(tool)));
    // Three kinds of library: one with an empty URL that the first processor produces, one to
    // download, and one known by name alone, whose jar lies in the installer's maven folder.
    std::string version = fmt::format(
        R"({{"id":"{0}-forge-{1}","inheritsFrom":"{0}","mainClass":"Main","arguments":{{"game":[],"jvm":["-Dforge=yes"]}},)"
        R"("libraries":[)"
        R"({{"name":"net.minecraftforge:forge:{0}-{1}:client","downloads":{{"artifact":{{"path":"{2}","url":"","sha1":"{3}","size":1}},"classifiers":{{"x":{{}}}}}}}},)"
        R"({{"name":"net.test:lib:1.0","downloads":{{"artifact":{{"path":"net/test/lib/1.0/lib-1.0.jar","url":"{4}","sha1":"{5}"}}}}}},)"
        R"({{"name":"net.test:bare:1.0"}}]}})",
        minecraft, loader, client, patched, lib_url, sha1_hex(lib));
    // Keep version.json second: the damaged case below picks it by index.
    std::vector<std::pair<std::string, std::string>> entries = {{"install_profile.json", profile},
                                                                {"version.json", version},
                                                                {"data/", ""},
                                                                {"data/file.bin", "binary patch"},
                                                                {"maven/net/test/bare/1.0/bare-1.0.jar", "bare"}};
    // This URL must belong to a listed host, or serving it throws.
    if (!unpinned_tool_url.empty()) maven.serve_with_sha1(unpinned_tool_url, tool);
    else entries.emplace_back("maven/net/test/tool/1.0/tool-1.0.jar", tool);
    if (damaged_version) {
        std::vector<ZipEntry> stored;
        for (const auto& [name, data] : entries) stored.push_back({name, data});
        // Only version.json is spoiled; the install profile still reads normally.
        stored[1].claimed_crc = 0;
        installer = write_zip(stored);
    } else {
        installer = make_zip(entries);
    }
    // The digest is computed over the finished bytes, so even a damaged installer passes its
    // ".sha1" check and fails only when version.json is read.
    maven.serve_with_sha1(installer_url(), installer);
    maven.serve(lib_url, lib);
    // Both catalogues name this one version, and their URLs do not depend on it, so a second
    // installer on the same fake takes them over.
    maven.serve("https://maven.minecraftforge.net/net/minecraftforge/forge/maven-metadata.xml",
                maven_metadata({fmt::format("{}-{}", minecraft, loader)}));
    maven.serve("https://files.minecraftforge.net/net/minecraftforge/forge/promotions_slim.json",
                fmt::format(R"({{"promos":{{"{}-recommended":"{}"}}}})", minecraft, loader));
}

}  // namespace support
