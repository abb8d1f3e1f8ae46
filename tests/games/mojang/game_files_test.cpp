/*
 * Runs the full download of a Minecraft version through the real HTTP session against a local fake
 * of Mojang's servers. The fixture points the endpoints at the fake, and each test sets up a fault
 * or a Cancel there, calls download(), and then looks at the files, the requests counted and the
 * progress lines. A fault in the game or its libraries fails the run, while missing sounds are
 * reported as progress and the install still succeeds. The last test checks on its own how an
 * asset index becomes download items.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "content/utilities.hpp"
#include "http_agent/http_agent.hpp"
#include "mojang/mojang.hpp"
#include "platform/files.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

// The Minecraft folder's files, their contents and inodes (a file written
// again by rename gets a new one).
std::map<std::string, std::pair<std::string, ino_t>> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::pair<std::string, ino_t>> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        struct stat info {};
        ::stat(entry.path().c_str(), &info);
        // Keys are relative to the root, and equal contents with a new inode still make two
        // snapshots differ, which exposes a needless rewrite.
        out[entry.path().lexically_relative(root).native()] = {*platform::read_bytes(entry.path(), 1 << 30),
                                                                info.st_ino};
    }
    return out;
}

class GameFiles : public ::testing::Test {
protected:
    // The members are built in the order they are declared, so the environment, folders and fake
    // exist when the body runs. The overrides file goes into a folder of its own, which keeps it
    // out of snapshots of the Minecraft folder.
    explicit GameFiles(support::MojangWorld world = {}) : fake(std::move(world)) {
        env.set("TORVANE_ENDPOINT_OVERRIDES", fake.overrides_file(config.path()).native());
    }
    base::Result<void> download() {
        mojang::DownloadInputs in;
        // The pin is the digest of the version file the fake serves, so the version file itself
        // passes its check.
        in.pins = {fake.world().version, "", {fake.version_file_sha1()}};
        in.root = mc.path();
        in.fetch = content::fetch_bytes_of(session);
        in.progress = [this](const base::ProgressReport& r) {
            // Progress lines may come from another thread, so the list is guarded here and in
            // said().
            std::lock_guard lock(mutex);
            progress.emplace_back(r.text);
            // An empty cancel_at equals no text, so nothing is cancelled unless a test names a
            // line. The match is on the whole line.
            if (r.text == cancel_at) mojang::cancel_mojang_download();
        };
        return mojang::download_minecraft_version(in);
    }
    bool said(std::string_view text) {
        std::lock_guard lock(mutex);
        return std::find(progress.begin(), progress.end(), text) != progress.end();
    }

    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir config;
    support::TempDir mc;
    support::FakeMojang fake;
    http_agent::Session session;
    std::mutex mutex;
    std::vector<std::string> progress;
    // The line on which the player presses Cancel.
    std::optional<std::string> cancel_at;
};

TEST_F(GameFiles, FillsAFreshFolderAndASecondRunSendsNothing) {
    auto done = download();
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_TRUE(said("Downloading the 1.21.4 version file from Mojang"));
    EXPECT_TRUE(said("Downloading Minecraft 1.21.4 from Mojang: the game and 3 libraries"));
    EXPECT_TRUE(said("Downloading the sounds (10 files)"));
    const auto m = mc.path();
    EXPECT_EQ(*platform::read_bytes(m / "versions/1.21.4/1.21.4.jar"), fake.world().client_jar);
    EXPECT_EQ(*platform::read_bytes(m / "versions/1.21.4/1.21.4.json"), fake.version_file());
    for (auto path : {"libraries/com/mojang/brigadier/1.2.9/brigadier-1.2.9.jar",
                      "libraries/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar", "assets/log_configs/client-1.12.xml",
                      "assets/indexes/19.json"})
        EXPECT_TRUE(std::filesystem::is_regular_file(m / path)) << path;
    // The library meant for macOS is left out, in line with the 3 libraries announced.
    EXPECT_FALSE(std::filesystem::exists(m / "libraries/osx.jar"));
    for (const auto& url : fake.object_urls()) {
        // Below assets/objects the files follow the same path as in the URL, so removing the host
        // gives the place on disk.
        auto relative = url.substr(std::string_view("https://resources.download.minecraft.net/").size());
        EXPECT_TRUE(std::filesystem::is_regular_file(m / "assets/objects" / relative)) << relative;
    }

    auto before = snapshot(m);
    auto requests = fake.requests();
    progress.clear();
    ASSERT_TRUE(download());
    // The files on disk are checked by themselves; not even the version file or the asset index is
    // asked for again.
    EXPECT_EQ(fake.requests(), requests);
    EXPECT_EQ(snapshot(m), before);
}

// Cancel pressed between two batches (the asset index in, the sounds not yet
// started) ends the download, and every later one until a start clears it.
TEST_F(GameFiles, ACancelBetweenBatchesEndsTheRunUntilTheNextStart) {
    // Starts from a cleared flag, as it could still be set from earlier in the same process.
    mojang::clear_mojang_download_cancel();
    cancel_at = "Downloading the sounds (10 files)";
    const auto sounds_asked = [&] {
        std::size_t asked = 0;
        for (const auto& url : fake.object_urls()) asked += fake.requests_for(url);
        return asked;
    };
    // The first run is cancelled at the sounds line. The second starts with the flag still set,
    // since download() does not clear it.
    for (const char* run : {"cancelled", "not started again"}) {
        SCOPED_TRACE(run);
        auto done = download();
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().kind(), base::ErrorKind::Cancelled);
        EXPECT_EQ(done.error().message(), mojang::cancelled_text);
        EXPECT_EQ(sounds_asked(), 0u);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(mc / "assets/indexes/19.json")) << "the batch before the Cancel";

    // Clearing the flag alone would not do: the third run reaches the same progress line and would
    // cancel itself again.
    cancel_at.reset();
    mojang::clear_mojang_download_cancel();
    auto done = download();
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_EQ(sounds_asked(), fake.object_urls().size());
}

TEST_F(GameFiles, TamperedAndShortLibrariesWriteNothing) {
    const auto url = fake.library_url(0);
    const auto dest = mc / "libraries/com/mojang/brigadier/1.2.9/brigadier-1.2.9.jar";
    fake.tamper(url);
    auto tampered = download();
    ASSERT_FALSE(tampered);
    std::string body = "jar of com.mojang:brigadier:1.2.9";
    // Flipping one bit turns the leading j into k and keeps the length at 33 bytes, so the size
    // check passes and the digest check has to catch it.
    body[0] ^= 1;
    EXPECT_EQ(tampered.error().message(),
              fmt::format("{} is not the one Torvane pins (sha1 {})", url, support::sha1_hex(body)));
    EXPECT_FALSE(std::filesystem::exists(dest));

    fake.cut(url);
    auto cut = download();
    ASSERT_FALSE(cut);
    // The cut answer holds 16 of the 33 bytes and is refused for its size before a digest is
    // compared.
    EXPECT_EQ(cut.error().message(), fmt::format("{} is 16 bytes, not the 33 Mojang lists", url));
    EXPECT_FALSE(std::filesystem::exists(dest));
}

TEST_F(GameFiles, FailedSoundsStillInstallTheGame) {
    auto objects = fake.object_urls();
    // Sorting gives a fixed choice of the three sounds that will fail.
    std::sort(objects.begin(), objects.end());
    for (int i = 0; i < 3; ++i) fake.fail(objects[i], 503);
    auto done = download();
    // The run succeeds although sounds are missing; the failure shows up as the last progress line
    // instead of an error.
    ASSERT_TRUE(done) << done.error().message();
    std::lock_guard lock(mutex);
    auto last = progress.back();
    EXPECT_TRUE(last.starts_with("The sounds could not all be downloaded: 3 of 10 files failed, the first: "))
        << last;
    // The first failure in time, in the HTTP client's words behind the batch's URL.
    EXPECT_TRUE(std::any_of(objects.begin(), objects.begin() + 3, [&last](const std::string& url) {
        // Several sounds may be fetched at once, so any of the three can be the first to fail. The
        // URL stands twice because the batch and the HTTP client each put it in front.
        return last.ends_with(fmt::format("the first: {} {} answered 503", url, url));
    })) << last;
    // Tried three times each.
    EXPECT_EQ(fake.requests_for(objects[0]), 3u);
}

class OneSound : public GameFiles {
protected:
    OneSound() : GameFiles(support::MojangWorld{.objects = 1}) {}
};

// A count of one is written as every other count.
TEST_F(OneSound, CountsItAsFiles) {
    fake.fail(fake.object_urls().front(), 503);
    ASSERT_TRUE(download());
    EXPECT_TRUE(said("Downloading the sounds (1 files)"));
    std::lock_guard lock(mutex);
    EXPECT_TRUE(progress.back().starts_with("The sounds could not all be downloaded: 1 of 1 files failed, the first: "))
        << progress.back();
}

class NoAssetIndex : public GameFiles {
protected:
    NoAssetIndex() : GameFiles(support::MojangWorld{.with_asset_index = false}) {}
};

TEST_F(NoAssetIndex, InstallsAndReportsTheMissingUrl) {
    ASSERT_TRUE(download());
    EXPECT_TRUE(std::filesystem::exists(mc / "versions/1.21.4/1.21.4.jar"));
    // With no asset index in the version file the lookup of its url fails, and that too is only
    // reported, not returned as an error.
    EXPECT_TRUE(said("The sounds could not all be downloaded: The version file has no url in null"));
}

TEST(AssetObjects, SortedUniqueAndHexChecked) {
    support::TempDir dir;
    // The index lists the hash of b's first, so the expected order, a's before b's, can only come
    // from sorting.
    auto a = std::string(40, 'b'), b = std::string(40, 'a');
    ASSERT_TRUE(mojang::write_via_partial(
        dir / "i.json", fmt::format(R"({{"objects":{{"x":{{"hash":"{0}","size":1}},"y":{{"hash":"{1}","size":12.5}},)"
                                    R"("z":{{"hash":"{0}","size":2}},"n":{{"size":3}}}}}})",
                                    a, b)));
    auto items = mojang::asset_object_items(dir / "i.json", "/mc");
    ASSERT_TRUE(items) << items.error().message();
    // Four entries give two items: x and z share a hash, and n has none and is passed over.
    ASSERT_EQ(items->size(), 2u);
    // A size of 12.5 is not a whole number of bytes, so it is dropped and the digest alone
    // decides.
    EXPECT_EQ((*items)[0], (mojang::DownloadItem{std::nullopt, "https://resources.download.minecraft.net/aa/" + b, b,
                                                 "/mc/assets/objects/aa/" + b}));
    EXPECT_EQ((*items)[1].size, 2u);  // the later size of a repeated hash
    // The hash becomes part of a path on disk, so one that is not hex is refused before it can
    // lead out of the objects folder.
    ASSERT_TRUE(mojang::write_via_partial(dir / "i.json", R"({"objects":{"x":{"hash":"../../etc"}}})"));
    EXPECT_EQ(mojang::asset_object_items(dir / "i.json", "/mc").error().message(),
              "Bad asset hash ../../etc in the asset index");
    ASSERT_TRUE(mojang::write_via_partial(dir / "i.json", R"({"objects":[]})"));
    EXPECT_EQ(mojang::asset_object_items(dir / "i.json", "/mc").error().message(), "The asset index has no objects");
}

}  // namespace
