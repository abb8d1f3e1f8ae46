/*
 * Checks how theme ids are looked up, how a picture's format and size are read from its first
 * bytes, and how a background picture is imported into the launcher's home folder and found again.
 * The header tests work on byte strings built by the helpers below, while the background tests
 * write real files into a temporary directory. An import checks the source, stores it under a name
 * derived from its content and removes earlier backgrounds. The refusal test changes the language
 * and a catalogue, and must restore both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "i18n/i18n.hpp"
#include "platform/files.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"
#include "themes/background.hpp"
#include "themes/picture_header.hpp"
#include "themes/themes.hpp"

namespace fs = std::filesystem;
using themes::PictureFormat;
using themes::PictureHeader;

namespace {

// Takes ints so that values such as 0xff need no cast at each use, and appends them one by one so
// that zero bytes stay in the string.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A JPEG start with an APP0 segment, then a frame header of the given marker.
std::string jpeg(int frame_marker, int width, int height) {
    // The APP0 length of 4 counts its own two bytes, leaving `JF` as the content. The doubled 0xff
    // after it is a fill byte that the reader has to skip before the marker. Height comes before
    // width, high byte first: 480 is 01 e0 and 640 is 02 80. The whole is 19 bytes, so a cut at 17
    // loses the width's low byte.
    return bytes({0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 'J', 'F', 0xff, 0xff, frame_marker, 0x00, 0x11, 0x08,
                  height >> 8, height & 0xff, width >> 8, width & 0xff, 0x03});
}

std::string riff(std::string_view chunk, std::string payload) {
    // Short payloads are padded to 10 bytes, the length the lossy and extended forms need. The
    // RIFF and chunk sizes stay zero, so the good cases pass only if the reader doesn't rely on
    // them.
    payload.resize(std::max<std::size_t>(payload.size(), 10), '\0');
    return "RIFF" + bytes({0, 0, 0, 0}) + "WEBP" + std::string(chunk) + bytes({0, 0, 0, 0}) + payload;
}

}  // namespace

TEST(PictureHeaders, KnownFormsAndBrokenOnes) {
    struct Case {
        const char* what;
        std::string data;
        std::optional<PictureHeader> header;
    };
    const std::string png = support::png_bytes(300, 70);
    std::string zero_png = png;
    // A PNG's width is at bytes 16 to 19, after the signature, the chunk length and `IHDR`; the
    // height ends at byte 23, so the cut to 23 bytes below loses its last one.
    zero_png[16] = zero_png[17] = zero_png[18] = zero_png[19] = 0;
    // WebP sizes are little-endian. Lossy: e0 41 is 0x41e0, whose low 14 bits give 480, and an odd
    // first byte (0x11) means no key frame. Lossless: after the 0x2f signature come two 14-bit
    // fields holding size minus one, here 63 and 127 for 64×128. Extended: two 24-bit fields, also
    // minus one, so c7 01 00 is 455 and means 456.
    const Case cases[] = {
        {"png", png, PictureHeader{PictureFormat::Png, 300, 70}},
        {"png cut in its header", png.substr(0, 23), std::nullopt},
        {"png of zero width", zero_png, std::nullopt},
        {"baseline jpeg", jpeg(0xc0, 640, 480), PictureHeader{PictureFormat::Jpeg, 640, 480}},
        {"progressive jpeg", jpeg(0xc2, 63, 500), PictureHeader{PictureFormat::Jpeg, 63, 500}},
        {"huffman table is no frame", jpeg(0xc4, 640, 480), std::nullopt},
        {"jpeg cut in its frame", jpeg(0xc0, 640, 480).substr(0, 17), std::nullopt},
        {"jpeg without a frame", bytes({0xff, 0xd8, 0xff, 0xda, 0x00, 0x02}), std::nullopt},
        {"jpeg with a segment length below two", bytes({0xff, 0xd8, 0xff, 0xe0, 0x00, 0x01, 0, 0}), std::nullopt},
        {"lossy webp", riff("VP8 ", bytes({0x10, 0, 0, 0x9d, 0x01, 0x2a, 0x80, 0x02, 0xe0, 0x41})),
         PictureHeader{PictureFormat::WebP, 640, 480}},  // scale bits above the 14 size bits
        {"lossy webp that is no key frame", riff("VP8 ", bytes({0x11, 0, 0, 0x9d, 0x01, 0x2a, 0x80, 0x02, 0xe0, 0x01})),
         std::nullopt},
        {"lossless webp", riff("VP8L", bytes({0x2f, 0x3f, 0xc0, 0x1f, 0x00})), PictureHeader{PictureFormat::WebP, 64, 128}},
        {"extended webp", riff("VP8X", bytes({0x10, 0, 0, 0, 0xc7, 0x01, 0x00, 0x6c, 0x01, 0x00})),
         PictureHeader{PictureFormat::WebP, 456, 365}},
        {"webp with an unknown chunk", riff("ALPH", ""), std::nullopt},
        {"text", "hello, world", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(themes::read_picture_header(c.data), c.header) << c.what;
    // Every prefix of every good form is read safely.
    for (const auto& c : cases)
        for (std::size_t n = 0; n < c.data.size(); ++n) (void)themes::read_picture_header(c.data.substr(0, n));
}

TEST(Themes, FoundByTheirExactId) {
    ASSERT_TRUE(themes::find_theme("nord"));
    EXPECT_TRUE(themes::find_theme("nord")->dark_set);
    EXPECT_EQ(themes::find_theme("nord")->light_set->background, 0xeceff4U);
    EXPECT_FALSE(themes::find_theme("first_light")->dark_set);
    for (auto id : {"Nord", "first-light", ""}) EXPECT_FALSE(themes::find_theme(std::string_view(id))) << id;
    EXPECT_FALSE(themes::find_theme(std::nullopt));
}

TEST(Backgrounds, PathOfTheSetting) {
    support::TempDir dir;
    platform::write_atomically(dir.path() / "background-0123456789ab.png", "x").value();
    fs::create_directories(dir.path() / "background-folder.png");
    // A link to a regular file counts as a picture, while a folder with a fitting name doesn't.
    fs::create_symlink(dir.path() / "background-0123456789ab.png", dir.path() / "background-link.png");
    EXPECT_EQ(themes::background_picture_path(dir.path(), "background-0123456789ab.png"),
              dir.path() / "background-0123456789ab.png");
    EXPECT_TRUE(themes::background_picture_path(dir.path(), "background-link.png"));
    // Besides the folder, these cover both path separators, the bare prefix, a name shorter than
    // the prefix, one without it, and a file that doesn't exist.
    for (const char* name : {"background-folder.png", "background-\\x.png", "background-/x.png", "background-",
                             "backgroun", "picture.png", "background-gone.png"})
        EXPECT_FALSE(themes::background_picture_path(dir.path(), std::string_view(name))) << name;
    EXPECT_FALSE(themes::background_picture_path(dir.path(), std::nullopt));
}

TEST(Backgrounds, SizeLimitIsInclusive) {
    support::TempDir dir;
    // A real PNG header padded to exactly the limit, then one byte more.
    std::string data = support::png_bytes(64, 64);
    data.resize(themes::background_size_limit, '\0');
    const fs::path source = dir.path() / "big.png";
    platform::write_atomically(source, data).value();
    // The home folder doesn't exist yet, so the import also has to create it.
    auto imported = themes::import_background_picture(dir.path() / "home", source);
    ASSERT_TRUE(imported) << imported.error().message();
    data.push_back('\0');
    platform::write_atomically(source, data).value();
    auto refused = themes::import_background_picture(dir.path() / "home", source);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), source.string() + " is over 40 MB.");
}

TEST(Backgrounds, SameBytesSameNameAndOldOnesGo) {
    support::TempDir dir;
    const fs::path home = dir.path() / "home";
    fs::create_directories(home);
    platform::write_atomically(home / "background-aaaaaaaaaaaa.webp", "old").value();
    platform::write_atomically(home / "background.txt", "not ours: ten bytes or more but no hyphen").value();
    const std::string png = support::png_bytes(64, 64);
    platform::write_atomically(dir.path() / "a.png", png).value();
    platform::write_atomically(dir.path() / "a.jpeg", png).value();
    const std::string first = themes::import_background_picture(home, dir.path() / "a.png").value();
    EXPECT_EQ(themes::import_background_picture(home, dir.path() / "a.png").value(), first);
    const std::string jpeg = themes::import_background_picture(home, dir.path() / "a.jpeg").value();
    // 23 characters are `background-` (11) and the 12 that come from the content. Equal bytes give
    // an equal stem, and the extension follows the source's name, even for PNG bytes called
    // `.jpeg`.
    EXPECT_EQ(jpeg.substr(0, 23), first.substr(0, 23));
    EXPECT_TRUE(jpeg.ends_with(".jpeg"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(home)) left.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted; `-` sorts before `.`, which puts
    // the picture first. The copy made from `a.png` is gone as well, since each import leaves just
    // its own file.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{jpeg, "background.txt"}));
}

// The window shows a refused picture in the player's language, the path and
// sizes placed where the translation puts them; the command line stays English.
TEST(Backgrounds, RefusalsSpeakTheInterfaceLanguage) {
    constexpr i18n::Language french = 1;
    i18n::testing::replace_catalogue(french, R"({
      "{path}: a PNG, JPEG or WebP picture, please.": "{path} : une image PNG, JPEG ou WebP, s'il vous plaît.",
      "{path} is {width}×{height}: too small to fill Home.": "{width}×{height} ({path}) : trop petite pour l'Accueil.",
      "{path} isn't a picture the launcher can read.": "Le lanceur ne sait pas lire {path}."
    })");
    support::TempDir dir;
    const fs::path small = dir.path() / "small.jpg", notes = dir.path() / "notes.txt", junk = dir.path() / "junk.png";
    // The three sources fail at different points. `small.jpg` holds a readable PNG that is one
    // pixel too narrow, as 64×64 is accepted above. `junk.png` has a fitting name but no picture
    // header. `notes.txt` is never written, so its refusal has to come from the extension, before
    // the file is read.
    platform::write_atomically(small, support::png_bytes(63, 500)).value();
    platform::write_atomically(junk, "not a picture").value();
    // An unexpected success becomes the text `imported`, so it shows up as a plain mismatch.
    const auto refusal = [&](const fs::path& source) {
        auto imported = themes::import_background_picture(dir.path() / "home", source);
        return imported ? std::string("imported") : imported.error().message();
    };
    EXPECT_EQ(refusal(small), small.string() + " is 63×500: too small to fill Home.");
    i18n::set_language(french);
    EXPECT_EQ(refusal(small), "63×500 (" + small.string() + ") : trop petite pour l'Accueil.");
    EXPECT_EQ(refusal(notes), notes.string() + " : une image PNG, JPEG ou WebP, s'il vous plaît.");
    EXPECT_EQ(refusal(junk), "Le lanceur ne sait pas lire " + junk.string() + ".");
    i18n::set_language(i18n::english);
    // The shipped French text goes back in as the replacement; otherwise later tests in this
    // process would see the three entries above.
    i18n::testing::replace_catalogue(french, std::string(i18n::catalogue(french)));
}
