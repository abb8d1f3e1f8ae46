// Picture files from outside through the fitted decoder: the PNG row route,
// the whole-picture decoders (JPEG, WebP, GIF, interlaced PNG) and the EXIF
// reader. Each input is written to a file, since the decoder reads files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "pictures/pictures.hpp"

namespace {

const std::filesystem::path& input_file(const char* extension) {
    static const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("torvane-fuzz-picture-" + std::to_string(::getpid()));
    static std::filesystem::path paths[2] = {base.string() + ".png", base.string() + ".jpg"};
    return paths[extension[1] == 'j'];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A million pixels reach every decoder path; larger canvases only cost time.
    pictures::limit_whole_decodes(4u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The extension matters only when the first bytes name no format.
    const auto& path = input_file(size % 2 ? ".jpg" : ".png");
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    if (auto picture = pictures::decode_picture_fitted(path, 64)) {
        if (picture->width < 1 || picture->height < 1 || picture->width > 64 || picture->height > 64) __builtin_trap();
        if (picture->rgba.size() != std::size_t{picture->width} * picture->height * 4) __builtin_trap();
    }
    return 0;
}
