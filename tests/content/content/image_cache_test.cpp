/*
 * Checks the cache that fetches icons from the image servers, scales them to fit a given size and
 * stores them as PNG files. A fake server stands behind the real address through an endpoint
 * override, so the requests can be counted and their headers read. The age of a stored file
 * decides whether it is used as it is or asked about again, and the tests set that age by moving
 * the file's write time. Refusals and the pruning of the folder by total size are checked apart
 * from this.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "content/image_cache.hpp"
#include "jpeg_fixture.hpp"
#include "http_agent/http_agent.hpp"
#include "pictures/pictures.hpp"
#include "platform/files.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

using content_test::jpeg_bytes;

// The order of the members matters: they go in reverse, so the session ends before the server it
// talks to, and the folder with the overrides file goes last.
struct Hosted {
    support::TempDir dir;
    support::FakeHttp fake;
    // Starts out unset, so a value from the developer's own shell can't leak in. The real value
    // needs the fake server's address and is therefore set in the constructor's body.
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", std::nullopt}};
    http_agent::Session session;
    Hosted() {
        env.set("TORVANE_ENDPOINT_OVERRIDES",
                support::write_endpoint_overrides(dir.path(), {{"https://cdn.modrinth.com/", fake.url("/")}}).string());
    }
    // A subfolder, so the overrides file and the sample pictures beside it don't mix with the
    // cache.
    fs::path root() const { return dir / "launcher"; }
};

// Counts back from the present, so a larger value makes the file older.
void age(const fs::path& path, std::chrono::nanoseconds by) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

}  // namespace

TEST(ImageCache, StoredScaledAsPngAndRevalidatedAfterAWeek) {
    Hosted h;
    const std::string url = "https://cdn.modrinth.com/data/icon.jpg";
    h.fake.route("GET", "/data/icon.jpg",
                 support::Reply{.headers = {{"Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT"}},
                                .body = jpeg_bytes(300, 100, h.dir / "x.jpg"),
                                .etag = "\"v1\""});
    auto fetched = content::fetch_cached_image(h.session, h.root(), url, 128);
    ASSERT_TRUE(fetched) << fetched.error().message();
    // Points into fetched, which must stay alive and unassigned to the end of the test.
    const auto path = &fetched->file;
    EXPECT_EQ(path->extension(), ".png");
    EXPECT_EQ(*path, content::cached_image_path(h.root(), url, 128));
    // The limit of 1000 is well above the stored size, so the decoder shows the picture as it was
    // saved.
    auto stored = pictures::decode_picture_fitted(*path, 1000);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, 128u);
    // 300 x 100 fitted into 128 gives 100 * 128 / 300 = 42.67, rounded up to 43.
    EXPECT_EQ(stored->height, 43u);
    // The tag file beside the picture holds the ETag on its first line and the Last-Modified date
    // on its second. Both are sent back when the picture is checked again.
    EXPECT_EQ(platform::read_text(fs::path(*path).replace_extension("tag")).value(),
              "\"v1\"\nTue, 01 Dec 2026 10:00:00 GMT\n");
    // The size is part of the name, so two sizes of one picture don't overwrite each other.
    EXPECT_NE(content::cached_image_path(h.root(), url, 64), *path);

    // Fresh: no request, and the same picture as the cache says. Exactly a
    // week is still fresh; a week and a bit is revalidated.
    EXPECT_FALSE(fetched->version.empty());
    const auto again = content::fetch_cached_image(h.session, h.root(), url, 128);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *fetched);
    EXPECT_EQ(content::find_cached_image(h.root(), url, 128), *fetched);
    EXPECT_EQ(h.fake.count("/data/icon.jpg"), 1u);
    // Two seconds short of the week, because the clock runs on between setting the time and
    // checking it. The other side of the limit needs no such room: one nanosecond over is already
    // stale.
    age(*path, std::chrono::hours(24 * 7) - std::chrono::seconds(2));
    EXPECT_FALSE(content::cached_image_is_stale(h.root(), url, 128));
    age(*path, std::chrono::hours(24 * 7) + std::chrono::nanoseconds(1));
    EXPECT_TRUE(content::cached_image_is_stale(h.root(), url, 128));
    // Kept to show that a 304, which carries no picture, leaves the stored bytes alone.
    const auto png = platform::read_bytes(*path).value();
    ASSERT_TRUE(content::fetch_cached_image(h.session, h.root(), url, 128));
    auto requests = h.fake.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("If-None-Match"), "\"v1\"");
    EXPECT_EQ(requests[1].header("If-Modified-Since"), "Tue, 01 Dec 2026 10:00:00 GMT");
    EXPECT_FALSE(content::cached_image_is_stale(h.root(), url, 128));  // the 304 refreshed it
    EXPECT_EQ(platform::read_bytes(*path).value(), png);

    // A new picture at the address is written over the stale one under the
    // same name: the file's version tells it from the picture shown before.
    h.fake.route("GET", "/data/icon.jpg", support::Reply{.body = support::png_bytes(50, 50), .etag = "\"v2\""});
    // Taken before the file is aged and replaced, as the path alone can't tell the two pictures
    // apart.
    const auto before = content::find_cached_image(h.root(), url, 128);
    ASSERT_TRUE(before);
    age(*path, std::chrono::hours(24 * 8));
    const auto replaced = content::fetch_cached_image(h.session, h.root(), url, 128);
    ASSERT_TRUE(replaced) << replaced.error().message();
    EXPECT_EQ(replaced->file, *path);
    EXPECT_NE(replaced->version, before->version);
    EXPECT_EQ(content::find_cached_image(h.root(), url, 128), *replaced);
    // 50 pixels are under the limit of 128: pictures are scaled down to fit, not up.
    EXPECT_EQ(pictures::decode_picture_fitted(*path, 1000)->width, 50u);

    const std::string small = "https://cdn.modrinth.com/data/small.png";
    h.fake.route("GET", "/data/small.png", support::Reply{.body = support::png_bytes(100, 100)});
    auto unscaled = content::fetch_cached_image(h.session, h.root(), small, 128);
    ASSERT_TRUE(unscaled) << unscaled.error().message();
    EXPECT_EQ(pictures::decode_picture_fitted(unscaled->file, 1000)->width, 100u);
}

// Errors begin with the address asked for, so the message alone says which picture failed. The
// limits are tested on both sides: 8 MiB is 8 * 1024 * 1024 = 8,388,608 bytes, and one byte more
// is refused.
TEST(ImageCache, Refusals) {
    Hosted h;
    h.fake.route("GET", "/big", support::Reply{.generated_size = 8'388'609});
    h.fake.route("GET", "/exact", support::Reply{.generated_size = 8'388'608});
    h.fake.route("GET", "/gone", support::Reply{.status = 404});
    // A side over 8192 pixels is refused, not scaled down to the size asked for.
    h.fake.route("GET", "/wide", support::Reply{.body = support::png_bytes(8193, 1)});
    // The tall picture is a JPEG and the wide one a PNG, so the side limit is checked for both
    // formats and both directions.
    h.fake.route("GET", "/tall", support::Reply{.body = jpeg_bytes(1, 8193, h.dir / "tall.jpg")});
    struct Case {
        std::string url;
        std::string message;
    };
    // The plain http address has no route on the fake server: its message comes from the address
    // rule, not from an answer.
    const Case cases[] = {
        {"https://cdn.modrinth.com/big", "https://cdn.modrinth.com/big: larger than 8 MB"},
        {"https://cdn.modrinth.com/wide", "https://cdn.modrinth.com/wide: image is 8193 x 1, over 8192 pixels a side"},
        {"https://cdn.modrinth.com/tall", "https://cdn.modrinth.com/tall: image is 1 x 8193, over 8192 pixels a side"},
        {"http://cdn.modrinth.com/x.png",
         "http://cdn.modrinth.com/x.png: not on Modrinth's or CurseForge's image servers over HTTPS"},
    };
    for (const auto& c : cases) {
        auto got = content::fetch_cached_image(h.session, h.root(), c.url, 64);
        ASSERT_FALSE(got) << c.url;
        EXPECT_EQ(got.error().message(), c.message);
    }
    // 8 MiB exactly is read, and then fails only as a picture.
    auto exact = content::fetch_cached_image(h.session, h.root(), "https://cdn.modrinth.com/exact", 64);
    ASSERT_FALSE(exact);
    EXPECT_TRUE(exact.error().message().starts_with("https://cdn.modrinth.com/exact: ")) << exact.error().message();
    EXPECT_EQ(exact.error().message().find("larger"), std::string::npos);
    auto gone = content::fetch_cached_image(h.session, h.root(), "https://cdn.modrinth.com/gone", 64);
    ASSERT_FALSE(gone);
    EXPECT_TRUE(gone.error().message().starts_with("https://cdn.modrinth.com/gone: "));
    // Nothing half-written stays in the folder.
    if (fs::exists(h.root() / "mod-browser/images")) {
        EXPECT_TRUE(fs::is_empty(h.root() / "mod-browser/images"));
    }
}

TEST(ImageCache, PruningKeepsTheFolderUnderItsCap) {
    support::TempDir dir;
    const auto images = dir / "images";
    fs::create_directories(images);
    // 128 MiB. The two pictures below take half each, which fills the cap to the byte.
    const std::uint64_t cap = 134'217'728;
    auto sized = [&](const char* name, std::uint64_t size, int hours_old) {
        FILE* f = std::fopen((images / name).c_str(), "wb");
        // Seeks to the last byte and writes just that one, which gives the full length without
        // writing 64 MiB. A size of 0 would seek before the start, so sizes begin at 1.
        std::fseek(f, static_cast<long>(size) - 1, SEEK_SET);
        std::fputc(0, f);
        std::fclose(f);
        age(images / name, std::chrono::hours(hours_old));
    };
    sized("old.png", cap / 2, 3);
    sized("new.png", cap / 2, 1);
    content::prune_image_cache(images);
    EXPECT_TRUE(fs::exists(images / "old.png"));  // exactly the cap: nothing goes
    // One byte over the cap. The oldest file, old.png at three hours, goes, and that brings the
    // total far enough down to stop: "tag" is older than new.png and still stays.
    sized("tag", 1, 2);
    content::prune_image_cache(images);
    EXPECT_FALSE(fs::exists(images / "old.png"));
    EXPECT_TRUE(fs::exists(images / "new.png"));
    EXPECT_TRUE(fs::exists(images / "tag"));
}
