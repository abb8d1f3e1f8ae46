// PNG through libpng: expanded to 8-bit channels (grey stays one sample) and
// reduced row by row, so only one source row exists at a time.
#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstring>

#include <fmt/format.h>

#include "decoders.hpp"
#include "platform/png_library.hpp"

namespace pictures::detail {
namespace {

// libpng's own bound on what a stream may make it allocate.
constexpr png_alloc_size_t png_memory_limit = 67'108'864;

// Only reached once a reader exists, so the library is loaded.
const platform::png::Api& lib() { return **platform::png::api(); }

struct PngState {
    std::string error;
    std::jmp_buf jump;
};

// libpng requires an error handler never to return, so this one jumps back to the setjmp of the
// decoder in progress. The message is copied into the state first, because that is where the
// decoder picks it up after the jump.
void on_error(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(lib().get_error_ptr(png));
    state->error = message ? message : "PNG error";
    std::longjmp(state->jump, 1);
}
void on_warning(png_structp, png_const_charp) {}

void read_from_file(png_structp png, png_bytep out, size_t n) {
    auto* file = static_cast<BufferedFile*>(lib().get_io_ptr(png));
    // A short read must end in `error`, which does not return; otherwise libpng would go on with a
    // partly filled buffer.
    if (file->read(out, n) != n) lib().error(png, file->failed() ? file->failure().c_str() : "unexpected end of file");
}

struct ReadSource {
    std::string_view bytes;
    std::size_t at = 0;
};
void read_from_memory(png_structp png, png_bytep out, size_t n) {
    auto* source = static_cast<ReadSource*>(lib().get_io_ptr(png));
    // `at` never passes the end of `bytes`, so the subtraction cannot wrap. Writing it as `at + n`
    // could overflow for a large `n`.
    if (source->bytes.size() - source->at < n) lib().error(png, "unexpected end of file");
    std::memcpy(out, source->bytes.data() + source->at, n);
    source->at += n;
}

// Owns the libpng read structures for one decode, so that each way out of a decoder releases them.
// libpng holds the address of `state_`, which is one reason why the object can be neither copied
// nor assigned.
class PngReader {
public:
    explicit PngReader(const platform::png::Api& api) : api_(api) {
        // Created in the constructor body, when `state_` is already built, since libpng may call
        // `on_error` from here on. A null result is not reported here; callers have to ask `ok()`
        // before using either pointer.
        png_ = api.create_read_struct(PNG_LIBPNG_VER_STRING, &state_, on_error, on_warning);
        if (png_) info_ = api.create_info_struct(png_);
        if (png_) api.set_chunk_malloc_max(png_, png_memory_limit);
    }
    ~PngReader() { api_.destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    bool ok() const { return png_ && info_; }
    const platform::png::Api& api_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    PngState state_;
};

// Has to run between `read_info` and `read_update_info`: the header must be known, and the row
// size and colour type reported afterwards must include these changes.
void set_expansions(const platform::png::Api& api, png_structp png) {
    api.set_expand(png);  // palette, grey below 8 bits and tRNS to 8-bit channels
    // Keeps the high byte of each 16-bit sample, so 0xABCD becomes 0xAB.
    api.set_strip_16(png);
}

// Bytes per pixel once `set_expansions` has taken effect. A palette gives 0, like an unknown type,
// and the caller treats 0 as unsupported.
int samples_of(png_byte colour_type) {
    switch (colour_type) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGBA: return 4;
        default: return 0;
    }
}

// Turns one row of 1 to 4 samples per pixel into RGBA. Grey is repeated over three channels, and a
// missing alpha becomes 255: the grey-alpha pair (90, 128) gives (90, 90, 90, 128), plain grey 90
// gives (90, 90, 90, 255). `in` must hold width * samples bytes and `out` width * 4.
void widen_row(const std::uint8_t* in, std::uint32_t width, int samples, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, in += samples, out += 4) {
        switch (samples) {
            case 1: out[0] = out[1] = out[2] = in[0]; out[3] = 255; break;
            case 2: out[0] = out[1] = out[2] = in[0]; out[3] = in[1]; break;
            case 3: out[0] = in[0]; out[1] = in[1]; out[2] = in[2]; out[3] = 255; break;
            default: std::memcpy(out, in, 4); break;
        }
    }
}

}  // namespace

namespace {
// Process-wide cap in bytes, shared by all threads. Relaxed access is enough because no other data
// is published through it.
std::atomic<std::uint64_t> whole_decode_limit{general_allocation_limit};
}  // namespace

std::uint64_t allocation_budget(const DecodeLimits& limits) {
    return std::min(limits.allocation, whole_decode_limit.load(std::memory_order_relaxed));
}

base::Result<void> check_allocation(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits) {
    if (width == 0 || height == 0) return base::fail("image has no pixels");
    if (width > limits.largest_side || height > limits.largest_side)
        return base::fail(fmt::format("image is {} x {}, over {} pixels a side", width, height, limits.largest_side));
    // Dividing the budget instead of multiplying the sides avoids overflow, and the zero check
    // above keeps the division valid. With a budget of 40,000,000 bytes, an image of 4000 x 3000
    // gives 40,000,000 / 4 / 3000 = 3333; 4000 is more, so it is refused (it would need
    // 48,000,000).
    if (width > allocation_budget(limits) / 4 / height) return base::fail("Memory limit exceeded");
    return {};
}

// Decodes and shrinks in one go, holding one source row and its RGBA form beside the reducer.
// `Interlaced` is an answer, not a failure: `out` is untouched, but the header has already been
// consumed from `file`.
base::Result<PngRoute> reduce_png(BufferedFile& file, std::uint32_t side, Picture& out) {
    TORVANE_TRY_ASSIGN(const auto* api, platform::png::api());
    PngReader reader(*api);
    if (!reader.ok()) return base::fail("out of memory");
    png_structp png = reader.png_;
    png_infop info = reader.info_;
    // Declared before the jump point so that a longjmp never skips a destructor.
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> wide;
    std::optional<AreaReducer> reducer;
    // Errors raised by libpng in the calls below come back here. It must follow the declarations
    // above and precede the first call that can read.
    if (setjmp(reader.state_.jump)) return base::fail(reader.state_.error);
    api->set_read_fn(png, &file, read_from_file);
    api->read_info(png, info);
    // Rows of an interlaced image arrive spread over several passes, so they cannot be reduced
    // from top to bottom.
    if (api->get_interlace_type(png, info) != PNG_INTERLACE_NONE) return PngRoute::Interlaced;
    set_expansions(*api, png);
    api->read_update_info(png, info);
    const std::uint32_t width = api->get_image_width(png, info);
    const std::uint32_t height = api->get_image_height(png, info);
    const png_byte colour_type = api->get_color_type(png, info);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) return base::fail("indexed colours were not expanded");
    const int samples = samples_of(colour_type);
    if (samples == 0 || width == 0 || height == 0) return base::fail("unsupported PNG colour type");
    const png_size_t row_bytes = api->get_rowbytes(png, info);
    // A row shorter than width * samples would make `widen_row` read past its end, so it is
    // refused along with an oversized one.
    if (row_bytes > png_memory_limit || row_bytes < std::size_t{width} * samples)
        return base::fail("Memory limit exceeded");
    const Size fitted = fit_size(width, height, side);
    row.resize(row_bytes);
    wide.resize(std::size_t{width} * 4);
    reducer.emplace(width, fitted);
    for (std::uint32_t y = 0; y < height; ++y) {
        api->read_row(png, row.data(), nullptr);
        widen_row(row.data(), width, samples, wide.data());
        // Maps a source row to its output row. With 1000 rows reduced to 300, rows 0 to 3 go to
        // row 0, row 4 to row 1 (1200 / 1000) and row 999 to row 299. As y < height, the result
        // stays below `fitted.height`; the 64-bit product cannot overflow.
        reducer->add_row(static_cast<std::uint32_t>(std::uint64_t{y} * fitted.height / height), wide);
    }
    reducer->flush_row();
    // Assigned only after the last row, so a decode that fails midway leaves the caller's picture
    // as it was.
    out = std::move(*reducer).take();
    return PngRoute::Done;
}

// Decodes the full image into RGBA, interlaced or not, and notes which channels the source really
// had. Unlike `reduce_png` it needs memory for all pixels at once, so the size is checked against
// the limits before the buffer is made.
base::Result<Decoded> decode_png_whole(std::string_view bytes, const DecodeLimits& limits) {
    TORVANE_TRY_ASSIGN(const auto* api, platform::png::api());
    PngReader reader(*api);
    if (!reader.ok()) return base::fail("out of memory");
    png_structp png = reader.png_;
    png_infop info = reader.info_;
    ReadSource source{bytes};
    Decoded decoded;
    std::vector<png_bytep> rows;
    if (setjmp(reader.state_.jump)) return base::fail(reader.state_.error);
    api->set_read_fn(png, &source, read_from_memory);
    api->read_info(png, info);
    const std::uint32_t width = api->get_image_width(png, info);
    const std::uint32_t height = api->get_image_height(png, info);
    if (auto checked = check_allocation(width, height, limits); !checked) return base::fail(checked.error());
    // Transparency and colour type are read before the transformations are set up, since
    // `read_update_info` changes the reported type to the expanded one. A palette with tRNS is
    // recorded as Rgba, one without as Rgb.
    const bool transparent_colour = api->get_valid(png, info, PNG_INFO_tRNS) != 0;
    switch (api->get_color_type(png, info)) {
        case PNG_COLOR_TYPE_GRAY:
            decoded.channels = transparent_colour ? Channels::GreyAlpha : Channels::Grey;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: decoded.channels = Channels::GreyAlpha; break;
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_PALETTE: decoded.channels = transparent_colour ? Channels::Rgba : Channels::Rgb; break;
        default: decoded.channels = Channels::Rgba; break;
    }
    set_expansions(*api, png);
    api->set_gray_to_rgb(png);
    // Adds an opaque alpha only where the pixel has none after expansion; together with the grey
    // conversion, each pixel ends up as four bytes.
    api->set_filler(png, 0xFF, PNG_FILLER_AFTER);
    api->set_interlace_handling(png);
    api->read_update_info(png, info);
    // The row pointers below are spaced width * 4 bytes apart, so any other row size would make
    // libpng write over neighbouring rows or past the buffer.
    if (api->get_rowbytes(png, info) != std::size_t{width} * 4) return base::fail("unsupported PNG colour type");
    decoded.picture.width = width;
    decoded.picture.height = height;
    decoded.picture.rgba.resize(std::size_t{width} * height * 4);
    rows.resize(height);
    // These pointers reach into `rgba`, which must not be resized until `read_image` is done.
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = &decoded.picture.rgba[std::size_t{y} * width * 4];
    api->read_image(png, rows.data());
    // Reads the chunks behind the pixels. EXIF data may be stored there, so the orientation is
    // looked up only afterwards.
    api->read_end(png, info);
    png_uint_32 exif_size = 0;
    png_bytep exif = nullptr;
    if (api->get_exif(png, info, &exif_size, &exif) && exif)
        decoded.orientation = exif_orientation({reinterpret_cast<const char*>(exif), exif_size});
    return decoded;
}

}  // namespace pictures::detail

namespace pictures {

// Values at or above the general limit are ignored. Each accepted call replaces the one before, so
// a later call can also raise the cap again, though never to the general limit itself.
void limit_whole_decodes(std::uint64_t bytes) {
    if (bytes < general_allocation_limit) detail::whole_decode_limit.store(bytes, std::memory_order_relaxed);
}

}  // namespace pictures
