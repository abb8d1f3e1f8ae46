/*
 * Encodes raw 8-bit pixels into PNG, JPEG and WebP files, and builds the small TIFF block that
 * tells a decoder how a picture is turned. The PNG and JPEG writers throw when the file cannot be
 * opened, the WebP writer when encoding yields nothing. The block from orientation_exif can be
 * handed to the JPEG or WebP writer, which wraps it in its own container framing without looking
 * inside. Pixel rows are taken as tightly packed, top row first, so the caller must supply width x
 * height x samples bytes.
 */
#include "picture_files.hpp"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <fstream>
#include <stdexcept>
#include <webp/encode.h>

namespace pictures_test {

void write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height, int samples,
               const std::vector<std::uint8_t>& pixels, bool interlaced) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Slot 0 only fills the gap, so that a sample count of 1 to 4 indexes its colour type
    // directly: 3 gives RGB.
    static constexpr int types[] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                    PNG_COLOR_TYPE_RGBA};
    png_set_IHDR(png, info, width, height, 8, types[samples],
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // png_write_image takes the whole table of rows because Adam7 goes over the picture several
    // times; the pointers lead into `pixels`, which is not copied here.
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(&pixels[std::size_t{y} * width * samples]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void write_jpeg(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                const std::vector<std::uint8_t>& rgb, const std::string& exif) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so they come after it, and they would overwrite a
    // quality set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!exif.empty()) {
        // The length 6 is spelled out because the literal holds NULs that would otherwise end it
        // at four characters. libjpeg accepts the marker only between jpeg_start_compress and the
        // first scanline.
        const std::string block = std::string("Exif\0\0", 6) + exif;
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(block.data()),
                          static_cast<unsigned>(block.size()));
    }
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[std::size_t{info.next_scanline} * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void write_webp(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                const std::vector<std::uint8_t>& rgb, const std::string& exif, bool exif_prefix) {
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeLosslessRGB(rgb.data(), int(width), int(height), int(width * 3), &encoded);
    if (size == 0) throw std::runtime_error("cannot encode " + path.string());
    std::string simple(reinterpret_cast<const char*>(encoded), size);
    WebPFree(encoded);
    std::ofstream out(path, std::ios::binary);
    if (exif.empty()) {
        out << simple;
        return;
    }
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u24 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16)}; };
    auto chunk = [&](std::string_view tag, const std::string& body) {
        // The size field leaves out the padding byte that brings an odd body to an even length.
        return std::string(tag) + u32(std::uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
    };
    // VP8X with the EXIF flag, then the image chunk of the simple file, then EXIF.
    const std::string header = std::string(1, char(0x08)) + std::string(3, '\0') + u24(width - 1) + u24(height - 1);
    // The canvas is stored as width and height less one, so 32 x 16 is written as 31 and 15.
    // Dropping 12 bytes removes the simple file's RIFF tag, size and WEBP tag and leaves its image
    // chunk.
    const std::string body = "WEBP" + chunk("VP8X", header) + simple.substr(12) +
                             chunk("EXIF", (exif_prefix ? std::string("Exif\0\0", 6) : std::string()) + exif);
    out << "RIFF" << u32(std::uint32_t(body.size())) << body;
}

std::string orientation_exif(std::uint16_t orientation, bool big_endian) {
    auto u16 = [&](std::uint16_t v) {
        return big_endian ? std::string{char(v >> 8), char(v & 0xff)} : std::string{char(v & 0xff), char(v >> 8)};
    };
    auto u32 = [&](std::uint32_t v) {
        return big_endian ? u16(std::uint16_t(v >> 16)) + u16(std::uint16_t(v)) : u16(std::uint16_t(v)) + u16(std::uint16_t(v >> 16));
    };
    // The header takes 8 bytes, so offset 8 places the directory right behind it; the block is 8 +
    // 2 + 12 + 4 = 26 bytes long.
    std::string tiff = (big_endian ? "MM" : "II") + u16(42) + u32(8);
    tiff += u16(1);                                          // one entry
    // Type 3 is a 16-bit value. It sits at the front of its four-byte field in both byte orders,
    // so the zero padding follows it.
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
    tiff += u32(0);                                          // no next directory
    return tiff;
}

}  // namespace pictures_test
