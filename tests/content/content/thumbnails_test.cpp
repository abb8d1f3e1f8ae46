/*
 * Follows a mod's icon from the manifest that names it, through decoding and shrinking within
 * limits, to the picture cache that serves it again. Sizes are measured by decoding the resulting
 * PNG once more, with scratch files in a temporary folder. The cache test depends on the order of
 * its steps, since later calls meet the files left by earlier ones. The last test covers a
 * separate store, one JSON object that maps projects to icon addresses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/image_cache.hpp"
#include "content/thumbnails.hpp"
#include "jpeg_fixture.hpp"
#include "json/reader.hpp"
#include "pictures/pictures.hpp"
#include "platform/files.hpp"
#include "support/fake_mojang.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// The bytes go to a scratch file first because decode_picture_fitted takes a path. The bound of
// 100000 is far above the sizes used here, so it does not shrink what is measured. A picture that
// fails to decode gives a default Size, which then fails the caller's comparison.
pictures::Size size_of(const std::string& png, const fs::path& scratch) {
    EXPECT_TRUE(platform::write_atomically(scratch, png));
    auto picture = pictures::decode_picture_fitted(scratch, 100000);
    return picture ? pictures::Size{picture->width, picture->height} : pictures::Size{};
}

pictures::Size file_size_of(const fs::path& png) {
    auto picture = pictures::decode_picture_fitted(png, 100000);
    return picture ? pictures::Size{picture->width, picture->height} : pictures::Size{};
}

}  // namespace

TEST(Thumbnails, IconPathsFromManifests) {
    using O = std::optional<std::string>;
    // The three manifests are optional texts, and an unset path means that no icon is named.
    struct Case {
        O fabric, quilt, toml;
        O path;
    };
    // Icon sizes compare as numbers: 128 beats 16, though "16" sorts later as text, and "+64"
    // counts as 64, while "small" is no size at all. A manifest that does not parse hands over to
    // the next one, but a path with ".." ends the search: quilt's good.png is not used in its
    // place.
    const Case cases[] = {
        {R"({"icon": {"16": "a16.png", "128": "a128.png"}})", {}, {}, "a128.png"},
        {R"({"icon": {"small": "s.png"}})", {}, {}, {}},
        {R"({"icon": {"+64": "p.png", "32": "q.png"}})", {}, {}, "p.png"},
        {R"({"icon": "/assets/x/icon.png"})", {}, {}, "assets/x/icon.png"},
        {R"({"icon": "assets/../icon.png"})", R"({"quilt_loader": {"metadata": {"icon": "good.png"}}})", {}, {}},
        {"not json", R"({"quilt_loader": {"metadata": {"icon": "q.png"}}})", {}, "q.png"},
        {"not json", "{}", "modId=\"x\"\nlogoFile = \"logo.png\"\n", "logo.png"},
        {{}, {}, "logoFile='logo.png'", "logo.png"},
        {{}, {}, "logoFileBlur=true\nlogoFile=\"l.png\"", "l.png"},
        {{}, {}, "logoFile=\"l.png\" # icon", "l.png\" # icon"},
        {{}, {}, "no logo here", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(content::icon_path_from_manifests(c.fabric, c.quilt, c.toml), c.path) << c.fabric.value_or("-");
}

TEST(Thumbnails, PicturesAndJarIcons) {
    support::TempDir dir;
    auto thumb = content::decode_image_thumbnail(support::png_bytes(512, 512), 80, 4096, 67'108'864);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(size_of(*thumb, dir / "a.png"), (pictures::Size{80, 80}));
    // A picture already smaller than 80 on both sides keeps its size; it is not enlarged.
    thumb = content::decode_image_thumbnail(support::png_bytes(40, 20), 80, 4096, 67'108'864);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(size_of(*thumb, dir / "b.png"), (pictures::Size{40, 20}));
    // 4097 is one over the side limit of 4096, and a single side over it is enough to refuse,
    // however small the other.
    EXPECT_FALSE(content::decode_image_thumbnail(support::png_bytes(4097, 10), 80, 4096, 67'108'864));
    EXPECT_FALSE(content::decode_image_thumbnail("not a picture", 80, 4096, 67'108'864));
    // The allocation limit bounds the decoder itself, not only the pixels it gives: a progressive
    // JPEG keeps six bytes a pixel of coefficients while decoding, more than its four of pixels.
    const std::uint64_t pixels = 512 * 512 * 4;
    // At 512 by 512 the pixels take 1,048,576 bytes, so the baseline file just fits and fails with
    // one byte less. The progressive file's coefficients alone take 1,572,864 bytes, which is over
    // that limit but within twice as much.
    const auto baseline = content_test::jpeg_bytes(512, 512, dir / "flat.jpg");
    const auto progressive = content_test::jpeg_bytes(512, 512, dir / "steps.jpg", true);
    EXPECT_TRUE(content::decode_image_thumbnail(baseline, 80, 4096, pixels));
    EXPECT_TRUE(content::decode_image_thumbnail(progressive, 80, 4096, pixels * 2));
    EXPECT_FALSE(content::decode_image_thumbnail(progressive, 80, 4096, pixels));
    EXPECT_FALSE(content::decode_image_thumbnail(baseline, 80, 4096, pixels - 1));

    // The write is checked with EXPECT because ASSERT returns without a value, which a lambda that
    // gives back a path cannot do.
    auto jar = [&](const char* name, std::vector<std::pair<std::string, std::string>> entries) {
        auto path = dir / name;
        EXPECT_TRUE(platform::write_atomically(path, support::make_zip(entries)));
        return path;
    };
    // The leading slash in the manifest is dropped to find the zip entry, and 200 by 100 shrinks
    // to 80 by 40, keeping its proportions.
    auto good = jar("good.jar", {{"fabric.mod.json", R"({"icon": "/assets/m/icon.png"})"},
                                 {"assets/m/icon.png", support::png_bytes(200, 100)}});
    auto icon = content::read_jar_icon(good, 80);
    ASSERT_TRUE(icon);
    EXPECT_EQ(size_of(*icon, dir / "c.png"), (pictures::Size{80, 40}));
    // The jar does hold icon.png, where the ".." would lead, so no icon here means that the path
    // was refused and not that the picture was absent.
    auto climbing = jar("climb.jar", {{"fabric.mod.json", R"({"icon": "assets/../icon.png"})"},
                                      {"icon.png", support::png_bytes(10, 10)}});
    EXPECT_FALSE(content::read_jar_icon(climbing, 80));
    // old.png is present and named by the older manifest, so a search that fell through to
    // mods.toml would find it.
    auto neoforge = jar("neo.jar", {{"META-INF/neoforge.mods.toml", "modId=\"n\""},
                                    {"META-INF/mods.toml", "logoFile=\"old.png\""},
                                    {"old.png", support::png_bytes(10, 10)}});
    EXPECT_FALSE(content::read_jar_icon(neoforge, 80));  // the newer manifest names none
    auto big = jar("big.jar", {{"fabric.mod.json", R"({"icon": "i.png"})"}, {"i.png", std::string(2'097'153, 'x')}});
    EXPECT_FALSE(content::read_jar_icon(big, 80));
    EXPECT_FALSE(content::read_jar_icon(dir / "missing.jar", 80));
}

// A thumbnail keeps the colour type its picture is stored in, and its pixels.
TEST(Thumbnails, KeepThePicturesColourType) {
    using pictures::Channels;
    using Pixel = std::vector<std::uint8_t>;
    support::TempDir dir;
    struct Case {
        std::string bytes;
        int colour_type;  // of the PNG header
        Channels channels;
        std::optional<Pixel> first;  // none for a lossy source
    };
    // The last argument of png_bytes_stored is the number of channels, 1 to 4, which the PNG
    // header writes as colour types 0, 4, 2 and 6. The 40 by 20 row needs no shrinking, so the
    // rule is checked on that path as well. Rows without an alpha channel read back as 255.
    const Case cases[] = {
        {support::png_bytes_stored(200, 100, 1), 0, Channels::Grey, Pixel{128, 128, 128, 255}},
        {support::png_bytes_stored(200, 100, 2), 4, Channels::GreyAlpha, Pixel{128, 128, 128, 200}},
        {support::png_bytes_stored(200, 100, 3), 2, Channels::Rgb, Pixel{128, 128, 128, 255}},
        {support::png_bytes_stored(200, 100, 4), 6, Channels::Rgba, Pixel{128, 128, 128, 200}},
        {support::png_bytes_stored(40, 20, 1), 0, Channels::Grey, Pixel{128, 128, 128, 255}},
        {content_test::jpeg_bytes(200, 100, dir / "a.jpg"), 2, Channels::Rgb, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto thumb = content::decode_image_thumbnail(c.bytes, 80, 4096, 67'108'864);
        // A PNG starts with an 8-byte signature, then 8 bytes of chunk length and name, then width
        // and height of 4 bytes each. That puts the bit depth at byte 24 and the colour type at
        // byte 25, so the size must be over 25 before either is read.
        ASSERT_TRUE(thumb && thumb->size() > 25) << c.colour_type;
        EXPECT_EQ(int(static_cast<std::uint8_t>((*thumb)[25])), c.colour_type);
        EXPECT_EQ(int(static_cast<std::uint8_t>((*thumb)[24])), 8) << "bit depth";
        const auto picture = pictures::decode_picture_bytes_within(*thumb, {});
        ASSERT_TRUE(picture) << c.colour_type;
        EXPECT_EQ(picture->channels, c.channels) << c.colour_type;
        // The decoded picture is read as four bytes a pixel whatever its channels, so the first
        // four bytes are the first pixel, even for a grey one.
        if (c.first) {
            EXPECT_EQ(Pixel(picture->picture.rgba.begin(), picture->picture.rgba.begin() + 4), *c.first);
        }
    }
}

// A jar's icon is read once into the picture cache and served from there;
// a jar changed since gets its new icon; a jar naming none is not opened
// again (an empty entry says so) and gives none.
TEST(Thumbnails, AJarsIconIsKeptUntilTheJarChanges) {
    support::TempDir dir;
    const auto root = dir / "launcher";
    const auto jar = dir / "mods" / "a.jar";
    fs::create_directories(jar.parent_path());
    // The height stays at 100 so that the thumbnail's size tells which jar it came from: width 200
    // gives 80 by 40, width 100 gives 80 by 80. A failed ASSERT in here leaves only the lambda,
    // not the test.
    const auto write_jar = [&](std::uint32_t width) {
        ASSERT_TRUE(platform::write_atomically(jar, support::make_zip({{"fabric.mod.json", R"({"icon": "i.png"})"},
                                                                        {"i.png", support::png_bytes(width, 100)}})));
    };
    write_jar(200);
    const auto icon = content::cached_jar_icon(root, jar, 80);
    ASSERT_TRUE(icon);
    EXPECT_EQ(content::cached_jar_icon(root, jar, 80), icon) << "the same picture, of the same version";
    const auto first = std::optional(icon->file);
    EXPECT_EQ(first->parent_path(), root / "mod-browser" / "images");
    EXPECT_EQ(file_size_of(*first), (pictures::Size{80, 40}));
    // The cached file is overwritten with text that is no picture. Reading the jar again would put
    // a PNG back, so finding "kept" afterwards proves that the cache answered.
    ASSERT_TRUE(platform::write_atomically(*first, "kept"));
    EXPECT_EQ(content::cached_jar_icon(root, jar, 80)->file, first);
    EXPECT_EQ(platform::read_text(*first).value_or(""), "kept") << "served from the cache, not read again";

    write_jar(100);
    // The time is pushed five seconds on so that the change shows even where both writes fall
    // within one tick of the file system's clock.
    fs::last_write_time(jar, fs::last_write_time(jar) + std::chrono::seconds(5));
    const auto changed = content::cached_jar_icon(root, jar, 80);
    ASSERT_TRUE(changed);
    // The changed jar gets a file of its own instead of overwriting the earlier one.
    EXPECT_NE(changed->file, first);
    EXPECT_EQ(file_size_of(changed->file), (pictures::Size{80, 80}));

    const auto plain = dir / "mods" / "plain.jar";
    ASSERT_TRUE(platform::write_atomically(plain, support::make_zip({{"fabric.mod.json", R"({"id": "p"})"}})));
    // Entries are counted before and after: two calls for the same plain jar may add only one
    // file.
    const auto before = std::distance(fs::directory_iterator(root / "mod-browser" / "images"), fs::directory_iterator());
    EXPECT_FALSE(content::cached_jar_icon(root, plain, 80));
    EXPECT_FALSE(content::cached_jar_icon(root, plain, 80));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "mod-browser" / "images"), fs::directory_iterator()), before + 1);
    EXPECT_FALSE(content::cached_jar_icon(root, dir / "mods" / "missing.jar", 80));

    // A link to a jar shows the jar's icon; a link to nothing shows none.
    fs::create_symlink(jar, dir / "mods" / "linked.jar");
    // 80 by 80 is the size of the second icon, so the link leads to the jar as it is now.
    const auto linked = content::cached_jar_icon(root, dir / "mods" / "linked.jar", 80);
    ASSERT_TRUE(linked);
    EXPECT_EQ(file_size_of(linked->file), (pictures::Size{80, 80}));
    // The target comes first, and a link may be made to a target that does not exist.
    fs::create_symlink(dir / "gone.jar", dir / "mods" / "dead.jar");
    EXPECT_FALSE(content::cached_jar_icon(root, dir / "mods" / "dead.jar", 80));
}

// The kept icon addresses: anything but an object of texts reads as none and
// is replaced whole by the next answer; a later address replaces an earlier.
TEST(Thumbnails, ProjectIconAddressesAreKeptInOneFile) {
    support::TempDir home;
    const auto file = home / "mod-browser" / "project-icons.json";
    EXPECT_TRUE(content::read_project_icons(home.path()).empty()) << "no file";
    fs::create_directories(file.parent_path());
    // In the last text one address is good, but the number beside it makes the whole object read
    // as none: entries are not rescued one by one.
    for (const char* text : {"[1, 2]", "7", "not json", R"({"a": "https://cdn.modrinth.com/a.png", "n": 3})"}) {
        ASSERT_TRUE(platform::write_atomically(file, text));
        EXPECT_TRUE(content::read_project_icons(home.path()).empty()) << text;
    }
    ASSERT_TRUE(platform::write_atomically(file, R"({"a": "https://cdn.modrinth.com/a.png"})"));
    EXPECT_EQ(content::read_project_icons(home.path()),
              (std::map<std::string, std::string>{{"a", "https://cdn.modrinth.com/a.png"}}));
    content::ProjectIcons kept(home.path());
    // "a" is already in the file, and the second "b" is dropped; the rest keep the order in which
    // they were asked for.
    EXPECT_EQ(kept.unknown({"b", "a", "b", "c"}), (std::vector<std::string>{"b", "c"}));
    // The result is checked by reading the file again, so keep must have written it by the time it
    // returns, merging "b" in and replacing the address of "a".
    ASSERT_TRUE(kept.keep({{"b", "https://cdn.modrinth.com/b.png"}, {"a", "https://cdn.modrinth.com/a2.png"}}));
    EXPECT_EQ(content::read_project_icons(home.path()),
              (std::map<std::string, std::string>{{"a", "https://cdn.modrinth.com/a2.png"},
                                                  {"b", "https://cdn.modrinth.com/b.png"}}));
    const auto text = platform::read_text(file);
    ASSERT_TRUE(text);
    const auto document = json::parse(*text);
    EXPECT_TRUE(document && document->as_object()) << *text;
}
