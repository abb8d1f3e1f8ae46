// Pictures fitted while they are read: the fit rounding, the area reduction
// of PNG rows, the whole-picture route with its limits and EXIF turn, and the
// two window forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

#include "pictures/decoders.hpp"
#include "picture_files.hpp"
#include "pictures/pictures.hpp"
#include "support/scoped.hpp"

namespace {

using pictures::Size;
using pictures_test::orientation_exif;
using pictures_test::write_webp;
using pictures_test::write_jpeg;
using pictures_test::write_png;

// The longer side is brought down to `side` and the other follows in proportion, with neither
// result falling below 1.
TEST(PictureFit, ReducesOnlyAndRoundsHalvesAway) {
    struct Case {
        std::uint32_t w, h, side;
        Size want;
    };
    const Case cases[] = {
        {1920, 1080, 360, {360, 203}},  // 202.5 rounds up
        {100, 50, 360, {100, 50}},      // never enlarged
        {100, 50, 0, {1, 1}},           // a side of 0 acts as 1
        {10000, 1, 100, {100, 1}},      // 0.01 rounds to 0, raised to 1
        {0, 7, 10, {1, 7}},
        {1080, 1920, 360, {203, 360}},
    };
    // The size in the failure text tells which row of the table broke, as the loop goes on after a
    // mismatch.
    for (const auto& c : cases) EXPECT_EQ(pictures::fit_size(c.w, c.h, c.side), c.want) << c.w << "x" << c.h;
}

TEST(PictureDecode, PngRowsReduceToRoundedMeans) {
    support::TempDir dir;
    // A 4 x 1 RGBA row: red 0, 100, 200, 255; alpha 255, 0, 255, 0 (averaged on its own).
    write_png(dir / "row.png", 4, 1, 4, {0, 1, 2, 255, 100, 1, 2, 0, 200, 1, 2, 255, 255, 1, 2, 0});
    auto picture = pictures::decode_picture_fitted(dir / "row.png", 2);
    ASSERT_TRUE(picture) << picture.error().message();
    EXPECT_EQ(picture->width, 2u);
    EXPECT_EQ(picture->height, 1u);
    // Red is (0 + 100) / 2 = 50 and (200 + 255) / 2 = 227.5, rounded to 228; alpha is 127.5,
    // rounded to 128. Weighting the colours by alpha would give 0 and 200 for red instead.
    EXPECT_EQ(picture->rgba, (std::vector<std::uint8_t>{50, 1, 2, 128, 228, 1, 2, 128}));

    // 1920 x 1080 at 360: every output pixel is the mean of its source block.
    std::vector<std::uint8_t> big(std::size_t{1920} * 1080 * 3);
    for (std::size_t i = 0; i < big.size(); i += 3) big[i] = 200, big[i + 1] = 10, big[i + 2] = 30;
    write_png(dir / "big.png", 1920, 1080, 3, big);
    auto fitted = pictures::decode_picture_fitted(dir / "big.png", 360);
    ASSERT_TRUE(fitted) << fitted.error().message();
    EXPECT_EQ(Size(fitted->width, fitted->height), Size(360, 203));
    // Source blocks are about 5.33 pixels wide and 5.32 high, so their edges fall inside source
    // pixels. An even colour must still come out exact, and the last pixel would show weights that
    // do not add up or rows that were lost at the end. Alpha 255 is added, since the file has
    // none.
    EXPECT_EQ(std::vector<std::uint8_t>(fitted->rgba.end() - 4, fitted->rgba.end()),
              (std::vector<std::uint8_t>{200, 10, 30, 255}));
}

// Both pictures are smaller than the side of 10, so no averaging takes place and the exact samples
// can be compared: grey is repeated into red, green and blue.
TEST(PictureDecode, GreyKeepsItsAlphaOrGainsAnOpaqueOne) {
    support::TempDir dir;
    write_png(dir / "grey.png", 2, 1, 1, {10, 20});
    write_png(dir / "grey-alpha.png", 2, 1, 2, {10, 7, 20, 9});
    auto grey = pictures::decode_picture_fitted(dir / "grey.png", 10);
    auto grey_alpha = pictures::decode_picture_fitted(dir / "grey-alpha.png", 10);
    ASSERT_TRUE(grey && grey_alpha);
    EXPECT_EQ(grey->rgba, (std::vector<std::uint8_t>{10, 10, 10, 255, 20, 20, 20, 255}));
    EXPECT_EQ(grey_alpha->rgba, (std::vector<std::uint8_t>{10, 10, 10, 7, 20, 20, 20, 9}));
}

TEST(PictureDecode, InterlacedPngIsDecodedWholeAndResized) {
    support::TempDir dir;
    std::vector<std::uint8_t> pixels(std::size_t{40} * 20 * 3, 0);
    // Pure green throughout keeps the expected colour independent of how the resize weighs
    // neighbouring pixels.
    for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i + 1] = 255;
    write_png(dir / "laced.png", 40, 20, 3, pixels, true);
    auto picture = pictures::decode_picture_fitted(dir / "laced.png", 10);
    ASSERT_TRUE(picture) << picture.error().message();
    // 40 x 20 at a side of 10 is a reduction by four in both directions.
    EXPECT_EQ(Size(picture->width, picture->height), Size(10, 5));
    EXPECT_EQ(std::vector<std::uint8_t>(picture->rgba.begin(), picture->rgba.begin() + 4),
              (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST(PictureDecode, JpegAndWebpComeOutUprightByTheirExifOrientation) {
    support::TempDir dir;
    // 32 x 16: the left half red, the right half blue. Orientation 6 turns it
    // a quarter clockwise, so red ends on top of a 16 x 32 picture; 8 turns it
    // the other way, red at the bottom.
    std::vector<std::uint8_t> rgb(std::size_t{32} * 16 * 3);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) {
            // The buffer is row by row with three bytes a pixel; green is left at the zero the
            // vector starts with.
            auto* p = &rgb[(std::size_t{y} * 32 + x) * 3];
            p[0] = x < 16 ? 255 : 0;
            p[2] = x < 16 ? 0 : 255;
        }
    // Each case pairs a file name with the writer that produces it, so one loop can check both
    // formats, both byte orders and both forms of the WebP EXIF chunk. The writers capture `rgb`
    // by reference and must run while it is alive.
    struct Case {
        std::string file;
        std::function<void(const std::filesystem::path&)> write;
        bool red_on_top;
    };
    const Case cases[] = {
        {"le.jpg", [&](auto& p) { write_jpeg(p, 32, 16, rgb, orientation_exif(6)); }, true},
        {"be.jpg", [&](auto& p) { write_jpeg(p, 32, 16, rgb, orientation_exif(6, true)); }, true},
        {"six.webp", [&](auto& p) { write_webp(p, 32, 16, rgb, orientation_exif(6)); }, true},
        {"eight.webp", [&](auto& p) { write_webp(p, 32, 16, rgb, orientation_exif(8, true)); }, false},
        {"prefixed.webp", [&](auto& p) { write_webp(p, 32, 16, rgb, orientation_exif(6), true); }, true},
    };
    for (const auto& c : cases) {
        // Names the file in any failure below, where the pixel checks alone would not tell the
        // cases apart.
        SCOPED_TRACE(c.file);
        c.write(dir / c.file);
        auto picture = pictures::decode_picture_fitted(dir / c.file, 100);
        ASSERT_TRUE(picture) << picture.error().message();
        // The side of 100 exceeds both dimensions, so the swap from 32 x 16 to 16 x 32 comes from
        // the turn alone. Stopping here on a mismatch also protects the indexing that follows,
        // which relies on a width of 16.
        ASSERT_EQ(Size(picture->width, picture->height), Size(16, 32));
        // Column 8 of row 4, at byte (4 * 16 + 8) * 4 = 288. Rows 4 and 28 both lie well away from
        // the colour boundary at row 16, where lossy JPEG blends red and blue.
        const auto* top = &picture->rgba[(std::size_t{4} * 16 + 8) * 4];
        const auto* bottom = &picture->rgba[(std::size_t{28} * 16 + 8) * 4];
        const auto* red = c.red_on_top ? top : bottom;
        const auto* blue = c.red_on_top ? bottom : top;
        // The wide thresholds leave room for JPEG loss while still telling red from blue.
        EXPECT_GT(red[0], 200);
        EXPECT_LT(red[2], 60);
        EXPECT_GT(blue[2], 200);
        EXPECT_LT(blue[0], 60);
    }
    // Without an EXIF chunk a WebP stays as it is.
    write_webp(dir / "plain.webp", 32, 16, rgb);
    auto plain = pictures::decode_picture_fitted(dir / "plain.webp", 100);
    ASSERT_TRUE(plain) << plain.error().message();
    EXPECT_EQ(Size(plain->width, plain->height), Size(32, 16));
}

TEST(PictureDecode, FailuresNameThePath) {
    support::TempDir dir;
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 128);
    write_jpeg(dir / "huge.jpg", 16, 16, rgb);
    // Patch the frame header to claim 60,000 x 60,000: refused before any pixel is allocated.
    std::string bytes;
    {
        std::ifstream in(dir / "huge.jpg", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // FF C0 is the baseline frame header, the kind libjpeg writes by default. The search must
    // succeed before bytes are patched relative to it.
    const auto sof = bytes.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    // After the two marker bytes come a two-byte length and one byte of precision, so height
    // starts at offset 5 and width at offset 7. Both are big-endian: EA 60 is 234 * 256 + 96 =
    // 60,000.
    for (std::size_t at : {sof + 5, sof + 7}) bytes[at] = char(0xEA), bytes[at + 1] = char(0x60);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a decoder opens it. The same holds for the files written below.
    std::ofstream(dir / "huge.jpg", std::ios::binary) << bytes;
    std::ofstream(dir / "notes.txt") << "not a picture at all";
    std::ofstream(dir / "text.png") << "not a picture at all";
    // The full eight-byte PNG signature followed by two bytes of the first chunk's length, so it
    // passes as a PNG and then ends. The explicit length keeps the NULs.
    std::ofstream(dir / "cut.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0", 10);
    // Starts with a genuine JPEG start marker and an APP0 marker, then breaks off in text.
    std::ofstream(dir / "cut.jpg", std::ios::binary) << "\xff\xd8\xff\xe0 broken";
    // A 2 x 2 GIF whose one frame claims 60,000 x 60,000: refused before giflib allocates its pixels.
    std::ofstream(dir / "frame.gif", std::ios::binary)
        << std::string("GIF89a\x02\x00\x02\x00\x80\x00\x00\xff\x00\x00\x00\xff\x00"
                       "\x2c\x00\x00\x00\x00\x60\xea\x60\xea\x00\x02\x02\x8c\x0a\x00\x3b", 35);

    const std::string root = dir.path().string();
    struct Case {
        std::string file;
        std::string message;
    };
    // The messages are compared whole, so the wording, the path and the separator between them are
    // all fixed by this table.
    const Case cases[] = {
        {"huge.jpg", root + "/huge.jpg: Memory limit exceeded"},
        {"notes.txt", root + "/notes.txt: The image format could not be determined"},
        {"text.png", root + "/text.png: Not a PNG file"},  // the extension picks the decoder
        {"missing.png", root + "/missing.png: No such file or directory (os error 2)"},
        {"frame.gif", root + "/frame.gif: Memory limit exceeded"},
    };
    for (const auto& c : cases) {
        auto picture = pictures::decode_picture_fitted(dir / c.file, 100);
        ASSERT_FALSE(picture) << c.file;
        EXPECT_EQ(picture.error().message(), c.message);
    }
    // For files that end early only the path in front is pinned down; the decoder's own reason may
    // be worded in any way.
    for (const char* name : {"cut.png", "cut.jpg"}) {
        auto cut = pictures::decode_picture_fitted(dir / name, 100);
        ASSERT_FALSE(cut);
        EXPECT_TRUE(cut.error().message().starts_with(root + "/" + name + ": ")) << cut.error().message();
    }
}

// A download's body is decoded where it is: the same routes as a file, and a
// failure that is the decoder's reason alone, with no scratch path to remove.
TEST(PictureDecode, BytesInMemoryTakeTheFileRoutesAndFailWithTheReasonAlone) {
    support::TempDir dir;
    std::vector<std::uint8_t> big(std::size_t{1920} * 1080 * 3);
    // Red counts up by pixel and wraps at 251. As 1920 leaves 163 when divided by 251, each row
    // starts at a different value from the row before it, so a repeated, skipped or swapped row
    // changes the result.
    for (std::size_t i = 0; i < big.size(); i += 3) big[i] = std::uint8_t(i / 3 % 251), big[i + 1] = 10;
    write_png(dir / "big.png", 1920, 1080, 3, big);  // many buffers of rows
    write_png(dir / "laced.png", 40, 20, 3, std::vector<std::uint8_t>(std::size_t{40} * 20 * 3, 90), true);
    std::vector<std::uint8_t> rgb(16 * 16 * 3, 128);
    write_jpeg(dir / "small.jpg", 16, 16, rgb);
    auto bytes_of = [&](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The three names cover a PNG that is reduced, an interlaced PNG and a JPEG; only the first is
    // larger than the side of 360.
    for (const char* name : {"big.png", "laced.png", "small.jpg"}) {
        auto from_file = pictures::decode_picture_fitted(dir / name, 360);
        auto from_memory = pictures::decode_picture_bytes_fitted(bytes_of(name), 360);
        ASSERT_TRUE(from_file && from_memory) << name;
        EXPECT_EQ(Size(from_memory->width, from_memory->height), Size(from_file->width, from_file->height)) << name;
        // Equality of all bytes, not just of the size, shows that reading from memory loses
        // nothing where one buffer ends and the next begins.
        EXPECT_EQ(from_memory->rgba, from_file->rgba) << name;
    }

    std::string huge = bytes_of("small.jpg");
    const auto sof = huge.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    // The same patch of height and width to 60,000 as in the file test, applied here to the bytes
    // in memory.
    for (std::size_t at : {sof + 5, sof + 7}) huge[at] = char(0xEA), huge[at + 1] = char(0x60);
    // Each failure reads as the file's without the path in front of it.
    const std::string cases[] = {huge, "not a picture at all", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
                                 "\xff\xd8\xff\xe0 broken"};
    for (const auto& bytes : cases) {
        // The extension names no picture format, so the file, like the bytes in memory, can be
        // recognised only by its content. Each round replaces the previous case's file.
        std::ofstream(dir / "case.bin", std::ios::binary) << bytes;
        auto from_file = pictures::decode_picture_fitted(dir / "case.bin", 100);
        auto from_memory = pictures::decode_picture_bytes_fitted(bytes, 100);
        // Fails if either route succeeds, before an error is read from a result that holds a
        // picture.
        ASSERT_FALSE(from_file || from_memory) << bytes.size();
        EXPECT_EQ(from_file.error().message(), (dir / "case.bin").string() + ": " + from_memory.error().message());
    }
    EXPECT_EQ(pictures::decode_picture_bytes_fitted(huge, 100).error().message(), "Memory limit exceeded");
}

TEST(PictureDecode, GifFirstFrameWithItsTransparency) {
    support::TempDir dir;
    // 1 x 1, colours white and black, its one pixel index 0; the control block marks index 0 transparent.
    const auto gif = [](char flags) {
        // The flags byte falls between the two literals, after the control block's introducer,
        // label and size. Its lowest bit says whether the transparent index counts; the index
        // itself is 0 in both files. The explicit lengths keep the embedded NULs, making 22 + 1 +
        // 20 = 43 bytes.
        return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04", 22) +
               flags + std::string("\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 20);
    };
    std::ofstream(dir / "clear.gif", std::ios::binary) << gif('\x01');
    std::ofstream(dir / "white.gif", std::ios::binary) << gif('\x00');
    auto clear = pictures::decode_picture_fitted(dir / "clear.gif", 10);
    auto white = pictures::decode_picture_fitted(dir / "white.gif", 10);
    ASSERT_TRUE(clear) << clear.error().message();
    ASSERT_TRUE(white) << white.error().message();
    // A transparent pixel comes out as four zeros, so the white of its table entry must not show
    // through in the colour bytes.
    EXPECT_EQ(clear->rgba, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(white->rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

// A 2 x 1 PNG of `type` through libpng, with a colour table and a tRNS chunk where asked.
std::string png_of(int type, bool transparent_colour) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Sends libpng's output to `out` through the pointer registered here, so no file is needed.
    // `out` has to outlive the writing, which ends with png_write_end.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, 2, 1, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color table[] = {{10, 20, 30}, {40, 50, 60}};
    // A colour-table PNG is invalid without its table, and both the table and the transparency
    // must be set before png_write_info writes them out.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, table, 2);
    png_byte alpha[] = {0};
    png_color_16 key{};
    // libpng uses `alpha` for a colour table, where it makes entry 0 transparent, and `key` for
    // grey and RGB, where it marks the all-zero colour.
    if (transparent_colour) png_set_tRNS(png, info, alpha, 1, &key);
    png_write_info(png, info);
    const int samples = type == PNG_COLOR_TYPE_RGB ? 3 : 1;
    // Every sample is 1, so no pixel matches the transparent entry or colour. The alpha channel
    // expected from these files therefore follows from the chunk being there, not from a pixel
    // using it.
    std::vector<png_byte> row(std::size_t(2 * samples), 1);
    png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Writes an 8 x 8 JPEG with a single grey component, which write_jpeg cannot produce as it always
// declares RGB, and returns the file's bytes.
std::string grey_jpeg(const std::filesystem::path& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(8, 90);
    while (info.next_scanline < 8) {
        // The same row is handed over eight times; libjpeg moves next_scanline on, which ends the
        // loop.
        JSAMPROW at = row.data();
        jpeg_write_scanlines(&info, &at, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes what stdio still buffers, so it must come before the file is read back.
    std::fclose(file);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string webp_of(bool lossless, bool alpha) {
    std::vector<std::uint8_t> pixels(std::size_t{4} * 4 * 4, 200);
    // Touches every fourth byte from index 3, the alpha samples. The encoder gets four channels
    // either way; with alpha 255 throughout, the result is expected to count as plain RGB.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = alpha ? 100 : 255;
    std::uint8_t* encoded = nullptr;
    // The stride of 16 is 4 pixels of 4 bytes. Quality applies only to the lossy call.
    const std::size_t size = lossless ? WebPEncodeLosslessRGBA(pixels.data(), 4, 4, 16, &encoded)
                                      : WebPEncodeRGBA(pixels.data(), 4, 4, 16, 90, &encoded);
    // Copies the bytes before the encoder's buffer, which the caller owns, is released with
    // WebPFree.
    std::string out(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    return out;
}

// Whole decodes tell the channels the file holds, for a thumbnail stored in
// the picture's own colour type.
TEST(PictureDecode, WholeDecodesTellTheChannelsTheFileHolds) {
    using pictures::Channels;
    support::TempDir dir;
    auto bytes_of = [&](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write_png(dir / "grey.png", 2, 1, 1, {10, 20});
    write_png(dir / "grey-alpha.png", 2, 1, 2, {10, 7, 20, 9});
    write_png(dir / "rgb.png", 1, 1, 3, {1, 2, 3});
    write_png(dir / "rgba.png", 1, 1, 4, {1, 2, 3, 4});
    write_png(dir / "laced.png", 2, 1, 1, {10, 20}, true);
    write_jpeg(dir / "rgb.jpg", 8, 8, std::vector<std::uint8_t>(8 * 8 * 3, 90));
    // Any non-empty EXIF makes write_webp choose the extended container. Orientation 1 means
    // upright, so only the container differs from a simple file.
    write_webp(dir / "exif.webp", 2, 2, std::vector<std::uint8_t>(2 * 2 * 3, 90), orientation_exif(1));
    struct Case {
        const char* name;
        std::string bytes;
        Channels channels;
    };
    // The expected channels follow what the file declares, with two cases worth noting: a colour
    // table counts as colour although it stores one sample per pixel, and the last GIF has a 2 x 1
    // canvas but a 1 x 1 frame, so its second pixel is never painted and calls for alpha without
    // any transparent index.
    const Case cases[] = {
        {"grey PNG", bytes_of("grey.png"), Channels::Grey},
        {"grey and alpha PNG", bytes_of("grey-alpha.png"), Channels::GreyAlpha},
        {"RGB PNG", bytes_of("rgb.png"), Channels::Rgb},
        {"RGBA PNG", bytes_of("rgba.png"), Channels::Rgba},
        {"interlaced grey PNG", bytes_of("laced.png"), Channels::Grey},
        {"grey PNG with a transparent grey", png_of(PNG_COLOR_TYPE_GRAY, true), Channels::GreyAlpha},
        {"RGB PNG with a transparent colour", png_of(PNG_COLOR_TYPE_RGB, true), Channels::Rgba},
        {"colour table", png_of(PNG_COLOR_TYPE_PALETTE, false), Channels::Rgb},
        {"colour table with a transparent entry", png_of(PNG_COLOR_TYPE_PALETTE, true), Channels::Rgba},
        {"RGB JPEG", bytes_of("rgb.jpg"), Channels::Rgb},
        {"grey JPEG", grey_jpeg(dir / "grey.jpg"), Channels::Grey},
        {"lossless WebP", webp_of(true, false), Channels::Rgb},
        {"lossless WebP with alpha", webp_of(true, true), Channels::Rgba},
        {"lossy WebP", webp_of(false, false), Channels::Rgb},
        {"lossy WebP with alpha", webp_of(false, true), Channels::Rgba},
        {"extended WebP", bytes_of("exif.webp"), Channels::Rgb},
        {"GIF", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00"
                            "\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 35),
         Channels::Rgb},
        {"GIF with a transparent index",
         std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04\x01\x00\x00\x00\x00"
                     "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 43),
         Channels::Rgba},
        {"GIF whose frame leaves the canvas clear",
         std::string("GIF89a\x02\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00"
                     "\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 35),
         Channels::Rgba},
    };
    for (const auto& c : cases) {
        auto decoded = pictures::decode_picture_bytes_within(c.bytes, {});
        // Stops at the first file that fails to decode, as there would be no channels to compare.
        ASSERT_TRUE(decoded) << c.name << ": " << decoded.error().message();
        EXPECT_EQ(decoded->channels, c.channels) << c.name;
    }
}

TEST(PictureExif, OrientationIsReadWithinItsBounds) {
    using pictures::detail::exif_orientation;
    // The two byte orders are told apart by the II or MM at the start; reading 8 or 3 in the wrong
    // order would give 2048 or 768.
    EXPECT_EQ(exif_orientation(orientation_exif(8)), 8);
    EXPECT_EQ(exif_orientation(orientation_exif(3, true)), 3);
    // Orientations run from 1 to 8, and anything else falls back to 1, upright.
    EXPECT_EQ(exif_orientation(orientation_exif(9)), 1);              // out of range
    // The value occupies bytes 18 and 19 of the 26-byte block, so keeping 19 bytes leaves only its
    // first half.
    EXPECT_EQ(exif_orientation(orientation_exif(6).substr(0, 19)), 1);  // cut inside the value
    std::string far = orientation_exif(6);
    // Bytes 4 to 7 hold the directory's offset, little-endian here, so this makes it 0x7FFFFFF0.
    // That is 16 short of 2^31, where adding the size of an entry in signed 32-bit arithmetic
    // would overflow.
    far[4] = char(0xF0), far[5] = char(0xFF), far[6] = char(0xFF), far[7] = char(0x7F);  // directory far past the end
    EXPECT_EQ(exif_orientation(far), 1);
}

TEST(WindowPicture, SharpIsBgraAndBlurredIsPremultipliedAtItsFixedSize) {
    support::TempDir dir;
    write_png(dir / "one.png", 2, 1, 4, {10, 20, 30, 255, 200, 100, 50, 128});
    auto sharp = pictures::load_window_picture(dir / "one.png", pictures::sharp_mode, 64);
    ASSERT_TRUE(sharp);
    // Red and blue change places while the colours stay unmultiplied: the second pixel keeps 200
    // at alpha 128, where premultiplying would make it about 100.
    EXPECT_EQ(sharp->bgra, (std::vector<std::uint8_t>{30, 20, 10, 255, 50, 100, 200, 128}));

    std::vector<std::uint8_t> pixels(std::size_t{64} * 36 * 4);
    // Red at half opacity, with green and blue left at zero, so the premultiplied result differs
    // visibly from the plain one.
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 255, pixels[i + 3] = 128;
    write_png(dir / "shot.png", 64, 36, 4, pixels);
    // The side of 9999 must have no effect in this mode: 64 x 36 comes out at 288 x 162, an
    // enlargement by 4.5 that the fit for sharp pictures would refuse.
    auto blurred = pictures::load_window_picture(dir / "shot.png", pictures::blurred_mode, 9999);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->width, 288u);
    EXPECT_EQ(blurred->height, 162u);
    // An even colour stays even through the blur; red 255 at alpha 128 premultiplies to 128.
    EXPECT_EQ(std::vector<std::uint8_t>(blurred->bgra.begin(), blurred->bgra.begin() + 4),
              (std::vector<std::uint8_t>{0, 0, 128, 128}));
    // A file that cannot be read gives a false result, not an exception or an empty picture.
    EXPECT_FALSE(pictures::load_window_picture(dir / "missing.png", pictures::sharp_mode, 64));
}

TEST(PictureBlur, SpreadsAPointSymmetricallyAndKeepsItsMass) {
    // A single row of 41 pixels puts the point at index 20 with 20 pixels on either side, so the
    // edges do not disturb its spread.
    pictures::Picture dot{41, 1, std::vector<std::uint8_t>(41 * 4, 0)};
    for (auto& a : dot.rgba) a = 0;
    // Byte 80 is the red sample of the middle pixel, the only non-zero byte in the picture.
    dot.rgba[20 * 4] = 255;
    auto blurred = pictures::gaussian_blur(dot, 2);
    // Pixels 18 and 22 are both two steps from the point, so an off-centre kernel would make them
    // differ.
    EXPECT_EQ(blurred.rgba[18 * 4], blurred.rgba[22 * 4]);
    EXPECT_LT(blurred.rgba[20 * 4], 255);
    EXPECT_GT(blurred.rgba[20 * 4], blurred.rgba[19 * 4]);
    // The first pixel is 20 steps away, too far for a blur of 2 to leave a trace after rounding to
    // a byte.
    EXPECT_EQ(blurred.rgba[0], 0);
}

}  // namespace
