/*
 * Checks how a modpack's resource packs reach a port folder in two steps: first the ones bundled
 * in the archive are staged, then the ones only listed in its index are downloaded. Both steps
 * return a report that maps a path to a state and a detail text. Archives are written to a
 * temporary folder, and `Files` answers web requests from a map, so no network is used. The tests
 * look at the files on disk as well as at the report, because a failed or refused pack must leave
 * nothing behind and must not replace a file of the player's.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/modpack.hpp"
#include "torvane-port-pack/pack_resources.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;

// Creates the parent folders first, as a stream does not. The temporary stream closes at the end
// of the statement, so the file is complete when this returns.
void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StagePackResourcePacks, ClientOverridesWinAndTheIndexIsNotYetObtained) {
    support::TempDir dir;
    const fs::path source = dir / "cozy.mrpack";
    // example.zip is in both override folders with different contents, so the file found on disk
    // shows which one won.
    write(source, support::write_zip({{"overrides/resourcepacks/example.zip", "plain"},
                                      {"client-overrides/resourcepacks/example.zip", "client"},
                                      {"overrides/resourcepacks/sub/example.zip", "nested"},
                                      {"overrides/shaderpacks/s.zip", "shader"}}));
    Pack pack;
    pack.format = "mrpack";
    PackFile indexed, other, unsupported;
    indexed.path = "resourcepacks/example.zip";
    other.path = "resourcepacks/later.zip";
    unsupported.path = "resourcepacks/server.zip";
    unsupported.client = "unsupported";
    // The index repeats example.zip, which the archive already contains, adds later.zip, which it
    // does not, and lists one file marked as unsupported on the client.
    pack.files = {indexed, other, unsupported};
    auto report = stage_pack_resource_packs(source, dir / "port", pack);
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(read_file(dir / "port/resourcepacks/example.zip"), "client");
    EXPECT_EQ(read_file(dir / "port/resourcepacks/sub/example.zip"), "nested");
    const auto& files = report->files;
    // The bundled copy settles the entry, so the index does not turn it into "not obtained yet".
    EXPECT_EQ(files.at("resourcepacks/example.zip").detail, "staged; enable in Resource Packs (rendering not checked)");
    // A nested file is reported under its folder directly below resourcepacks, not under its own
    // path.
    EXPECT_EQ(files.at("resourcepacks/sub").state, StagingState::available);
    EXPECT_EQ(files.at("resourcepacks/later.zip"), (Outcome{StagingState::missing, "not obtained yet; run port"}));
    EXPECT_EQ(files.at("resourcepacks/server.zip"), (Outcome{StagingState::unsupported, "not supported on the client"}));
    // Shader packs are reported as one entry for the whole folder instead of one per file.
    EXPECT_EQ(files.at("shaderpacks/").detail, "shader-pack conversion is pending");
}

TEST(StagePackResourcePacks, UnsafeEntriesEndTheStaging) {
    support::TempDir dir;
    Pack mrpack;
    mrpack.format = "mrpack";
    struct Case {
        std::string what;
        std::vector<support::ZipEntry> entries;
        std::string format = "mrpack";
    } cases[] = {
        {"a stored backslash", {{"overrides/resourcepacks\\x\\a.zip", "x"}}},
        {"a repeated name", {{"overrides/resourcepacks/a.zip", "1"}, {"overrides/resourcepacks/a.zip", "2"}}},
        {"overrides that climb", {{"manifest.json", R"({"overrides": "../x"})"}, {"../x/resourcepacks/a.zip", "1"}}, "curseforge"},
    };
    for (const Case& c : cases) {
        const fs::path source = dir / (c.what + ".zip");
        // Each case gets its own archive, but they share one port folder, so the single check
        // after the loop covers them all.
        write(source, support::write_zip(c.entries));
        Pack pack;
        pack.format = c.format;
        EXPECT_FALSE(stage_pack_resource_packs(source, dir / "port", pack)) << c.what;
    }
    // In the repeated-name case the first a.zip is harmless by itself, yet it must not be left on
    // disk once the staging has failed.
    EXPECT_FALSE(fs::exists(dir / "port/resourcepacks/a.zip"));
}

// Serves `bodies` by exact URL, answers 404 for anything else and records each request in `asked`.
struct Files {
    std::map<std::string, std::string> bodies;
    std::vector<std::string> asked;
    Web web() {
        Web web;
        web.repository = "o/n";
        // The callback captures `this`, so the Files object must outlive the Web made from it and
        // must not be moved in the meantime.
        web.send = [this](const WebRequest& request) -> base::Result<WebAnswer> {
            asked.push_back(request.url);
            const auto found = bodies.find(request.url);
            if (found == bodies.end()) return WebAnswer{404, ""};
            return WebAnswer{200, found->second};
        };
        return web;
    }
};

TEST(FetchIndexedResourcePacks, DownloadsCheckedPacksAndKeepsWhatIsThere) {
    support::TempDir port;
    const std::string body = "PK pack";
    const std::string digest = sha1_hex(body);
    Files files;
    files.bodies["https://cdn.modrinth.com/data/a.zip"] = body;
    files.bodies["https://cdn.modrinth.com/data/bad.zip"] = "tampered";
    Pack pack;
    pack.format = "mrpack";
    auto indexed = [](std::string path, std::optional<std::string> sha1, std::vector<std::string> downloads) {
        PackFile f;
        f.path = std::move(path);
        f.sha1 = std::move(sha1);
        f.downloads = std::move(downloads);
        return f;
    };
    // Each entry exercises one rule: a link outside the allowed list followed by a permitted one,
    // an upper-case extension, a subfolder, a digest one character short, a body that does not
    // match its digest, a file already in place, and no permitted link.
    pack.files = {
        indexed("resourcepacks/a.zip", digest, {"https://evil.example/a.zip", "https://cdn.modrinth.com/data/a.zip"}),
        indexed("resourcepacks/example.ZIP", digest, {}),
        indexed("resourcepacks/sub/b.zip", digest, {}),
        indexed("resourcepacks/short.zip", digest.substr(1), {}),
        indexed("resourcepacks/bad.zip", digest, {"https://cdn.modrinth.com/data/bad.zip"}),
        indexed("resourcepacks/mine.zip", digest, {"https://cdn.modrinth.com/data/a.zip"}),
        indexed("resourcepacks/nolink.zip", digest, {"https://evil.example/x.zip"}),
    };
    // The fetch gets only the port folder and reads the pack from its pack.json, so this has to be
    // written first.
    ASSERT_TRUE(write_json_or_error(port / "pack.json", pack));
    // The link for mine.zip would deliver matching bytes, so keeping this file is a decision and
    // not the result of a failed download.
    write(port / "resourcepacks/mine.zip", "the player's own");
    std::vector<std::string> said;
    const std::vector<std::string> allowed = {"https://cdn.modrinth.com/"};
    auto report = fetch_indexed_resource_packs(port.path(), files.web(), allowed, [&](std::string_view l) { said.emplace_back(l); });
    ASSERT_TRUE(report) << report.error().message();
    const auto& got = report->files;
    EXPECT_EQ(got.at("resourcepacks/a.zip"),
              (Outcome{StagingState::available, "downloaded and hash checked; enable in Resource Packs (rendering not checked)"}));
    EXPECT_EQ(read_file(port / "resourcepacks/a.zip"), body);
    const Outcome must_name{StagingState::failed, "indexed resource packs must name resourcepacks/<name>.zip"};
    EXPECT_EQ(got.at("resourcepacks/example.ZIP"), must_name);
    EXPECT_EQ(got.at("resourcepacks/sub/b.zip"), must_name);
    EXPECT_EQ(got.at("resourcepacks/short.zip"), (Outcome{StagingState::failed, "resource-pack download has no valid SHA-1"}));
    EXPECT_EQ(got.at("resourcepacks/bad.zip").state, StagingState::failed);
    // The detail names the link and both digests, the one computed from the body and the one
    // expected.
    EXPECT_EQ(got.at("resourcepacks/bad.zip").detail,
              fmt::format("https://cdn.modrinth.com/data/bad.zip: SHA-1 {}, the pack says {}", sha1_hex("tampered"), digest));
    EXPECT_FALSE(fs::exists(port / "resourcepacks/bad.zip"));
    EXPECT_EQ(got.at("resourcepacks/mine.zip"), (Outcome{StagingState::conflict, "existing resource pack preserved"}));
    EXPECT_EQ(read_file(port / "resourcepacks/mine.zip"), "the player's own");
    EXPECT_EQ(got.at("resourcepacks/nolink.zip"), (Outcome{StagingState::missing, "no permitted download link in the pack"}));
    // The progress callback receives one line per file, with the path, the state and the detail,
    // beginning with the pack's first entry.
    EXPECT_EQ(said.front(), "resourcepacks/a.zip: Available: downloaded and hash checked; enable in Resource Packs (rendering not checked)");
    // Being listed in the pack is not enough: a link outside the allowed prefix is never even
    // requested.
    for (const std::string& url : files.asked) EXPECT_TRUE(url.starts_with("https://cdn.modrinth.com/")) << url;

    // A second run finds the download in place and checks it again.
    files.asked.clear();
    auto again = fetch_indexed_resource_packs(port.path(), files.web(), allowed, {});
    ASSERT_TRUE(again);
    // The wording matches that for mine.zip, but the state is available rather than conflict,
    // because this file's digest agrees with the pack.
    EXPECT_EQ(again->files.at("resourcepacks/a.zip"), (Outcome{StagingState::available, "existing resource pack preserved"}));
    // mine.zip carries the same link, so a count of zero also shows that a conflict does not lead
    // to a request. The call above passes an empty callback, which is accepted.
    EXPECT_EQ(std::count(files.asked.begin(), files.asked.end(), "https://cdn.modrinth.com/data/a.zip"), 0);
    // The report is also stored in the port folder, and after the second run it holds as many
    // entries as the first run returned.
    EXPECT_EQ(read_resource_pack_list(port.path()).size(), got.size());
}

}  // namespace
