// The decoders behind decode_picture_fitted; each failure carries only the
// decoder's own text, the caller puts the path in front.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pictures/pictures.hpp"
#include "platform/descriptor.hpp"

namespace pictures::detail {

// A file read through one 8 KiB buffer, or bytes already in memory read as one.
class BufferedFile {
public:
    BufferedFile(platform::FileDescriptor fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
    explicit BufferedFile(std::string_view bytes) : memory_(bytes), in_memory_(true) {}
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;
    // The first fill; false when it failed.
    bool fill();
    std::string_view buffered() const { return {chunk_, size_}; }
    // Up to `n` bytes into `out`; fewer only at the end or on a failure (`failed()`).
    std::size_t read(std::uint8_t* out, std::size_t n);
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

private:
    platform::FileDescriptor fd_;
    std::filesystem::path path_;
    std::string_view memory_;
    bool in_memory_ = false;
    char buffer_[8192];
    const char* chunk_ = buffer_;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
    bool failed_ = false;
    std::string failure_;
};

struct Decoded {
    Picture picture;
    int orientation = 1;  // EXIF Orientation, 1 (upright) to 8
    Channels channels = Channels::Rgba;
};

enum class PngRoute { Done, Interlaced };

// The row-by-row reduction of a non-interlaced PNG; Interlaced hands the file
// to the general route untouched by any output.
base::Result<PngRoute> reduce_png(BufferedFile& file, std::uint32_t side, Picture& out);

// Whole pictures, the format known from the first bytes, else `extension`.
base::Result<Decoded> decode_whole(std::string_view bytes, std::string_view extension, const DecodeLimits& limits = {});
base::Result<Decoded> decode_png_whole(std::string_view bytes, const DecodeLimits& limits = {});
base::Result<Decoded> decode_jpeg(std::string_view bytes, const DecodeLimits& limits = {});
base::Result<Decoded> decode_webp(std::string_view bytes, const DecodeLimits& limits = {});
base::Result<Decoded> decode_gif(std::string_view bytes, const DecodeLimits& limits = {});

// The Orientation tag (1 to 8) of a TIFF-form EXIF block, 1 when absent or damaged.
int exif_orientation(std::string_view tiff);
Picture apply_orientation(Picture picture, int orientation);

// A side over the limits' largest, or "Memory limit exceeded" when w x h x 4
// is over their allocation or the process's budget.
base::Result<void> check_allocation(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits = {});
// The most bytes a decoder of these limits may take.
std::uint64_t allocation_budget(const DecodeLimits& limits);

}  // namespace pictures::detail
