// Pictures decoded from files for the window: fitted into a square while they
// are read (a big PNG never exists whole in memory), the blurred form shown
// while screenshot privacy is on, and the small steps both are made of.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace pictures {

// 8-bit red, green, blue, alpha, rows top to bottom, not premultiplied.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    bool operator==(const Picture&) const = default;
};

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Size&) const = default;
};

// The size of a W x H picture fitted into a square of `side`: only ever
// reduced, each side rounded half away from zero and kept within 1 .. side.
Size fit_size(std::uint32_t width, std::uint32_t height, std::uint32_t side);

// Decoded and fitted into `side`; a failure reads "{path}: {decoder or system text}".
base::Result<Picture> decode_picture_fitted(const std::filesystem::path& path, std::uint32_t side);
// The same of bytes in memory (a download's body); a failure is the decoder's
// text alone, for the caller to name the picture its own way.
base::Result<Picture> decode_picture_bytes_fitted(std::string_view bytes, std::uint32_t side);

// Whole pictures are decoded within this many bytes of pixels.
inline constexpr std::uint64_t general_allocation_limit = 268'435'456;

// Limits of one whole decode: a side over `largest_side`, or more than
// `allocation` bytes of decoder memory, refuses the picture before its
// pixels are allocated.
struct DecodeLimits {
    std::uint32_t largest_side = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t allocation = general_allocation_limit;
};

// The channels a picture's file holds, whatever its pixels widen to here: a
// colour table counts as RGB, with alpha when it has a transparent colour,
// and so does a transparent grey or RGB colour.
enum class Channels { Grey, GreyAlpha, Rgb, Rgba };

struct DecodedPicture {
    Picture picture;
    Channels channels = Channels::Rgba;
};

// Decoded whole and upright within `limits`, the format known from the bytes
// alone; a failure is the decoder's text.
base::Result<DecodedPicture> decode_picture_bytes_within(std::string_view bytes, DecodeLimits limits);

// Lowers that budget for the rest of the process (a larger value keeps the
// default). The fuzz target uses it so a few header bytes can't ask for a
// canvas that takes seconds to decode under its instrumentation.
void limit_whole_decodes(std::uint64_t bytes);

// Exactly `size` with a triangle (linear) filter.
Picture resize_triangle(const Picture& picture, Size size);
// A Gaussian of `sigma`, rows then columns, edges repeated.
Picture gaussian_blur(const Picture& picture, double sigma);

// What the window draws: one frame, blue-green-red-alpha.
struct WindowPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgra;
};

inline constexpr std::uint32_t sharp_mode = 0;
inline constexpr std::uint32_t blurred_mode = 1;

// Mode 0: fitted within min(size, 16384). Mode 1: the blurred 288 x 162 form,
// premultiplied (the size plays no part). None when decoding fails.
std::optional<WindowPicture> load_window_picture(const std::filesystem::path& path, std::uint32_t mode,
                                                 std::uint32_t size);

// Gathers source rows into the sums of their output columns and writes one
// output row as rounded means; colour and alpha are averaged independently.
class AreaReducer {
public:
    AreaReducer(std::uint32_t source_width, Size output);
    // Adds one source row of RGBA pixels to output row `row`, flushing the
    // row gathered before when `row` differs.
    void add_row(std::uint32_t row, std::span<const std::uint8_t> rgba);
    void flush_row();
    Picture take() &&;

private:
    std::vector<std::uint32_t> column_of_;
    std::vector<std::uint64_t> weight_;
    std::vector<std::uint64_t> sums_;
    Picture out_;
    std::uint32_t row_ = 0;
    std::uint64_t gathered_ = 0;
};

}  // namespace pictures
