// Whole-picture decoding: JPEG (libjpeg-turbo), WebP (libwebp), GIF (giflib)
// and interlaced PNG. Each reports its size first, so the pixel allocation is
// checked against the limit before anything is decoded.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/text.hpp"
#include "decoders.hpp"
#include "libraries.hpp"

namespace pictures::detail {
namespace {

// substr shortens to what is there, so input shorter than the magic compares unequal.
bool starts_with(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

enum class Format { Png, Jpeg, Webp, Gif, Unknown };

// The signature wins over the extension, so a JPEG named .png is still decoded as JPEG; the
// extension decides only when no signature matches.
Format format_of(std::string_view bytes, std::string_view extension) {
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n")) return Format::Png;
    if (starts_with(bytes, "\xff\xd8\xff")) return Format::Jpeg;
    if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return Format::Gif;
    // RIFF also wraps other formats, so the form name at offset 8 is needed too. The size test
    // comes first because substr throws when its start is past the end.
    if (bytes.size() >= 12 && starts_with(bytes, "RIFF") && bytes.substr(8, 4) == "WEBP") return Format::Webp;
    auto is = [&](std::string_view name) { return base::ascii_iequal(extension, name); };
    if (is("png")) return Format::Png;
    if (is("jpg") || is("jpeg") || is("jpe") || is("jfif")) return Format::Jpeg;
    if (is("webp")) return Format::Webp;
    if (is("gif")) return Format::Gif;
    return Format::Unknown;
}

// `manager` must stay the first member: libjpeg keeps a pointer to it, and jpeg_fail casts that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit not return. The message is formatted into the struct, which
// lives in decode_jpeg's frame and so is still there after the jump.
void jpeg_fail(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    error->manager.format_message(info, error->text);
    std::longjmp(error->jump, 1);
}
// Takes the place of the default handler, which can print to stderr; a warning about damaged data
// is dropped and decoding goes on.
void jpeg_quiet(j_common_ptr, int) {}

// The length is given because a view made from the literal alone would end at the first NUL.
constexpr std::string_view exif_header{"Exif\0\0", 6};

}  // namespace

base::Result<Decoded> decode_jpeg(std::string_view bytes, const DecodeLimits& limits) {
    TORVANE_TRY_ASSIGN(const JpegApi* jpeg, jpeg_api());
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg->std_error(&error.manager);
    // Set after std_error, which fills the whole table and would overwrite them, and before
    // create_decompress, which can itself fail.
    error.manager.error_exit = jpeg_fail;
    error.manager.emit_message = jpeg_quiet;
    Decoded decoded;
    volatile bool created = false;  // read after a longjmp, so kept in memory
    // A fatal error in the libjpeg calls below lands here with its text already written. The
    // decompressor is destroyed only if create_decompress had returned.
    if (setjmp(error.jump)) {
        if (created) jpeg->destroy_decompress(&info);
        return base::fail(std::string(error.text));
    }
    jpeg->create_decompress(&info, JPEG_LIB_VERSION, sizeof info);
    created = true;
    // `info.mem` exists only once create_decompress has run.
    info.mem->max_memory_to_use = static_cast<long>(allocation_budget(limits));
    jpeg->mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    // Asked for before read_header, which otherwise skips APP1 without keeping it; 0xFFFF is
    // enough for a marker of the greatest length.
    jpeg->save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg->read_header(&info, TRUE);
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        std::string_view data(reinterpret_cast<const char*>(marker->data), marker->data_length);
        // APP1 carries other data too, such as XMP, so the prefix is tested as well; the first
        // EXIF block decides.
        if (marker->marker == JPEG_APP0 + 1 && data.starts_with(exif_header)) {
            decoded.orientation = exif_orientation(data.substr(exif_header.size()));
            break;
        }
    }
    // Taken from the file's own component count, since the output below has four channels whatever
    // the file holds.
    decoded.channels = info.num_components == 1 ? Channels::Grey : Channels::Rgb;
    // A libjpeg-turbo extension that writes alpha as 255. It goes after read_header, which sets
    // the default output colour space.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg->calc_output_dimensions(&info);
    // calc_output_dimensions supplies the size without starting the decoder. An ordinary return
    // doesn't pass through the setjmp branch, so the decompressor is destroyed here by hand.
    if (auto checked = check_allocation(info.output_width, info.output_height, limits); !checked) {
        jpeg->destroy_decompress(&info);
        return base::fail(checked.error());
    }
    decoded.picture.width = info.output_width;
    decoded.picture.height = info.output_height;
    decoded.picture.rgba.resize(std::size_t{info.output_width} * info.output_height * 4);
    jpeg->start_decompress(&info);
    // read_scanlines advances `output_scanline`, so the row pointer is worked out afresh for each
    // call.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &decoded.picture.rgba[std::size_t{info.output_scanline} * info.output_width * 4];
        jpeg->read_scanlines(&info, &row, 1);
    }
    jpeg->finish_decompress(&info);
    jpeg->destroy_decompress(&info);
    return decoded;
}

namespace {

// The orientation from the EXIF chunk of an extended WebP. Only a file whose
// header announces that chunk needs the container reader.
base::Result<int> webp_orientation(std::string_view bytes) {
    constexpr std::uint8_t exif_flag = 0x08;
    // The first chunk's name is at 12, its size at 16 and the VP8X flags at 20, hence the 21
    // bytes. Returning before the library is asked for lets a file without EXIF decode where the
    // container reader isn't installed.
    if (bytes.size() < 21 || bytes.substr(12, 4) != "VP8X" || !(static_cast<std::uint8_t>(bytes[20]) & exif_flag))
        return 1;
    TORVANE_TRY_ASSIGN(const WebpDemuxApi* demux, webp_demux_api());
    const WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    // WebPDemux is only an inline wrapper in the header, so the exported function behind it is
    // called with the ABI version passed by hand. The 0 refuses incomplete files, which then count
    // as upright.
    std::unique_ptr<WebPDemuxer, decltype(demux->demux_delete)> container(
        demux->demux_internal(&data, 0, nullptr, WEBP_DEMUX_ABI_VERSION), demux->demux_delete);
    if (!container) return 1;
    WebPChunkIterator chunk{};
    int orientation = 1;
    // Chunk numbers start at 1, so this asks for the first EXIF chunk.
    if (demux->get_chunk(container.get(), "EXIF", 1, &chunk)) {
        std::string_view exif(reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size);
        // Some writers keep JPEG's prefix before the TIFF block.
        if (exif.starts_with(exif_header)) exif.remove_prefix(exif_header.size());
        orientation = exif_orientation(exif);
    }
    demux->release_chunk_iterator(&chunk);
    return orientation;
}

// Whether the file says it holds alpha: the flag of an extended file's
// header, or the bit after a lossless stream's size; a lossy stream has none.
bool webp_has_alpha(std::string_view bytes) {
    if (bytes.size() < 21) return false;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    const std::string_view chunk = bytes.substr(12, 4);
    if (chunk == "VP8X") return (byte(20) & 0x10) != 0;
    // After the signature byte at 20 come 14 bits of width and 14 of height, so alpha is bit 28
    // counted from byte 21: byte 24, mask 0x10.
    if (chunk == "VP8L" && bytes.size() >= 25) return (byte(24) & 0x10) != 0;
    return false;
}

}  // namespace

base::Result<Decoded> decode_webp(std::string_view bytes, const DecodeLimits& limits) {
    TORVANE_TRY_ASSIGN(const WebpApi* webp, webp_api());
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int width = 0;
    int height = 0;
    // Reads the header only, so the size can be checked before the pixel buffer is made.
    if (!webp->get_info(data, bytes.size(), &width, &height)) return base::fail("Format error decoding WebP");
    TORVANE_TRY(check_allocation(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), limits));
    Decoded decoded;
    decoded.picture.width = static_cast<std::uint32_t>(width);
    decoded.picture.height = static_cast<std::uint32_t>(height);
    decoded.picture.rgba.resize(std::size_t(width) * height * 4);
    // The stride is four bytes a pixel with no padding, as Picture lays out its rows; the buffer's
    // size is passed so that libwebp can refuse one too small.
    if (!webp->decode_rgba_into(data, bytes.size(), decoded.picture.rgba.data(), decoded.picture.rgba.size(), width * 4))
        return base::fail("Format error decoding WebP");
    // Only recorded here; the pixels and the sides stay as stored.
    TORVANE_TRY_ASSIGN(decoded.orientation, webp_orientation(bytes));
    decoded.channels = webp_has_alpha(bytes) ? Channels::Rgba : Channels::Rgb;
    return decoded;
}

namespace {

// The read position giflib's callback works from. `at` never passes the end of `bytes`.
struct GifSource {
    std::string_view bytes;
    std::size_t at = 0;
};

// Stands in for a file read. At the end it returns fewer bytes than asked, which giflib takes as a
// read failure.
int read_gif(GifFileType* gif, GifByteType* out, int n) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), source->bytes.size() - source->at);
    std::memcpy(out, source->bytes.data() + source->at, take);
    source->at += take;
    return static_cast<int>(take);
}

std::string gif_error(const GifApi& api, int code) {
    // giflib returns null for a code it doesn't know, and a std::string can't be built from null.
    const char* text = api.error_string(code);
    return text ? text : "GIF error";
}

// Closes the file on every way out of decode_gif; unique_ptr doesn't call it for null, so a failed
// open is left alone.
struct GifCloser {
    const GifApi* api;
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        api->close_file(gif, &ignored);
    }
};

}  // namespace

// The first frame only, read record by record so that its size is checked
// before giflib allocates anything for its pixels.
base::Result<Decoded> decode_gif(std::string_view bytes, const DecodeLimits& limits) {
    TORVANE_TRY_ASSIGN(const GifApi* api, gif_api());
    // Declared before `gif` so that it outlives it: giflib holds a pointer to it as UserData.
    GifSource source{bytes};
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(api->open(&source, read_gif, &code), GifCloser{api});
    if (!gif) return base::fail(gif_error(*api, code));
    // giflib's sizes are signed; a negative one would become huge when widened to unsigned.
    const auto width = static_cast<std::uint64_t>(std::max(gif->SWidth, 0));
    const auto height = static_cast<std::uint64_t>(std::max(gif->SHeight, 0));
    TORVANE_TRY(check_allocation(width, height, limits));
    GraphicsControlBlock control{};
    // Matches no colour index, so a frame without a graphics control block has no transparent
    // colour. A plain zero would make index 0 clear.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (api->get_record_type(gif.get(), &record) != GIF_OK) return base::fail(gif_error(*api, gif->Error));
        if (record == TERMINATE_RECORD_TYPE) return base::fail("GIF has no frames");
        if (record == EXTENSION_RECORD_TYPE) {
            int function = 0;
            GifByteType* block = nullptr;
            if (api->get_extension(gif.get(), &function, &block) != GIF_OK) return base::fail(gif_error(*api, gif->Error));
            // A block starts with its own length, and the four bytes of a graphics control follow
            // it.
            if (function == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                api->extension_to_gcb(block[0], block + 1, &control);
            // The remaining sub-blocks have to be read off before the next record can be; `block`
            // turns null after the last.
            while (block)
                if (api->get_extension_next(gif.get(), &block) != GIF_OK) return base::fail(gif_error(*api, gif->Error));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (api->get_image_desc(gif.get()) != GIF_OK) return base::fail(gif_error(*api, gif->Error));
        break;
    }
    const GifImageDesc& at = gif->Image;
    // A frame's own colour table takes precedence over the file's shared one.
    const ColorMapObject* colours = at.ColorMap ? at.ColorMap : gif->SColorMap;
    if (!colours) return base::fail("GIF has no colour table");
    if (at.Width <= 0 || at.Height <= 0) return base::fail("GIF frame has no pixels");
    // The frame has its own size, which may exceed the canvas, so it is checked separately before
    // the index buffer is allocated.
    TORVANE_TRY(check_allocation(static_cast<std::uint64_t>(at.Width), static_cast<std::uint64_t>(at.Height), limits));
    Decoded decoded;
    decoded.picture.width = static_cast<std::uint32_t>(width);
    decoded.picture.height = static_cast<std::uint32_t>(height);
    // Starts as clear black, which stays wherever the frame draws nothing.
    decoded.picture.rgba.assign(width * height * 4, 0);
    std::vector<GifPixelType> frame(static_cast<std::size_t>(at.Width) * static_cast<std::size_t>(at.Height));
    // Interlaced rows arrive in four passes and are stored straight at their final place. For a
    // height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (at.Interlace) {
        static constexpr int offsets[] = {0, 4, 2, 1};
        static constexpr int steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = offsets[pass]; y < at.Height; y += steps[pass])
                if (api->get_line(gif.get(), &frame[std::size_t(y) * at.Width], at.Width) != GIF_OK)
                    return base::fail(gif_error(*api, gif->Error));
    } else if (api->get_line(gif.get(), frame.data(), static_cast<int>(frame.size())) != GIF_OK) {
        return base::fail(gif_error(*api, gif->Error));
    }
    for (int y = 0; y < at.Height; ++y) {
        // The frame may reach past the canvas, so pixels outside it are skipped; the sum is 64-bit
        // so that it can't overflow.
        const std::int64_t canvas_y = std::int64_t{at.Top} + y;
        if (canvas_y < 0 || canvas_y >= static_cast<std::int64_t>(height)) continue;
        for (int x = 0; x < at.Width; ++x) {
            const std::int64_t canvas_x = std::int64_t{at.Left} + x;
            if (canvas_x < 0 || canvas_x >= static_cast<std::int64_t>(width)) continue;
            const int index = frame[std::size_t(y) * at.Width + x];
            // An index beyond the colour table is left clear like a transparent one, which also
            // keeps the lookups below within the table.
            if (index == control.TransparentColor || index >= colours->ColorCount) continue;
            std::uint8_t* out = &decoded.picture.rgba[(std::size_t(canvas_y) * width + std::size_t(canvas_x)) * 4];
            out[0] = colours->Colors[index].Red;
            out[1] = colours->Colors[index].Green;
            out[2] = colours->Colors[index].Blue;
            out[3] = 255;
        }
    }
    // Like a PNG's colour table: opaque unless a pixel was left clear (a transparent
    // index, or a frame that does not cover the canvas).
    bool opaque = true;
    for (std::size_t alpha = 3; alpha < decoded.picture.rgba.size() && opaque; alpha += 4)
        opaque = decoded.picture.rgba[alpha] == 255;
    decoded.channels = opaque ? Channels::Rgb : Channels::Rgba;
    return decoded;
}

// Picks the decoder and passes its result on unchanged, so the orientation is still to be applied.
base::Result<Decoded> decode_whole(std::string_view bytes, std::string_view extension, const DecodeLimits& limits) {
    switch (format_of(bytes, extension)) {
        case Format::Png: return decode_png_whole(bytes, limits);
        case Format::Jpeg: return decode_jpeg(bytes, limits);
        case Format::Webp: return decode_webp(bytes, limits);
        case Format::Gif: return decode_gif(bytes, limits);
        case Format::Unknown: break;
    }
    return base::fail("The image format could not be determined");
}

}  // namespace pictures::detail
