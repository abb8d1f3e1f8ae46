// JPEG bytes written by libjpeg for the picture tests of this folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/files.hpp"

namespace content_test {

// A single-colour picture; `progressive` with full-size colour planes, so
// decoding it keeps coefficients of six bytes a pixel.
inline std::string jpeg_bytes(std::uint32_t width, std::uint32_t height, const std::filesystem::path& scratch,
                              bool progressive = false) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * height * 3, 200);
    FILE* file = std::fopen(scratch.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive) {
        for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = &rgb[std::size_t{info.next_scanline} * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return platform::read_bytes(scratch).value();
}

}  // namespace content_test
