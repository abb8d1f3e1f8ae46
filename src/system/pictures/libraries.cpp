/*
 * Opens the picture libraries at run time and gathers their functions into one table per library.
 * A resolve function opens the library and looks up each symbol, the matching load function turns
 * a failure into advice on what to install, and the api function keeps the first outcome for the
 * process and hands out a pointer to the table. Decoders therefore share one table and never own
 * it.
 */
#include "libraries.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"

namespace pictures::detail {
namespace {

// Passes a loaded table through and rewrites only a failure, keeping the loader's reason in
// brackets.
template <class Api>
base::Result<Api> unusable(base::Result<Api> api, std::string_view format, std::string_view package) {
    if (api) return api;
    return base::fail(fmt::format("The {} decoder could not be loaded ({}). Install Debian's {} package to show "
                                      "these pictures.",
                                      format, api.error().message(), package));
}

// The first symbol that can't be found ends the function with its failure, so a table that is
// returned has every pointer set. The other resolve functions work the same way.
base::Result<JpegApi> resolve_jpeg(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open(name));
    JpegApi api{};
    // The field's type comes from the library's header through decltype, but the name is plain
    // text: the two must be kept in step by hand.
    TORVANE_TRY(library.resolve("jpeg_std_error", api.std_error));
    TORVANE_TRY(library.resolve("jpeg_CreateDecompress", api.create_decompress));
    TORVANE_TRY(library.resolve("jpeg_destroy_decompress", api.destroy_decompress));
    TORVANE_TRY(library.resolve("jpeg_mem_src", api.mem_src));
    TORVANE_TRY(library.resolve("jpeg_save_markers", api.save_markers));
    TORVANE_TRY(library.resolve("jpeg_read_header", api.read_header));
    TORVANE_TRY(library.resolve("jpeg_calc_output_dimensions", api.calc_output_dimensions));
    TORVANE_TRY(library.resolve("jpeg_start_decompress", api.start_decompress));
    TORVANE_TRY(library.resolve("jpeg_read_scanlines", api.read_scanlines));
    TORVANE_TRY(library.resolve("jpeg_finish_decompress", api.finish_decompress));
    return api;
}

base::Result<WebpApi> resolve_webp(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open(name));
    WebpApi api{};
    TORVANE_TRY(library.resolve("WebPGetInfo", api.get_info));
    TORVANE_TRY(library.resolve("WebPDecodeRGBAInto", api.decode_rgba_into));
    return api;
}

// Kept apart from the WebP table so that pictures needing no EXIF chunk don't depend on this
// library.
base::Result<WebpDemuxApi> resolve_webp_demux(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open(name));
    WebpDemuxApi api{};
    // WebPDemux itself is inline in the header and is not a symbol that can be looked up.
    TORVANE_TRY(library.resolve("WebPDemuxInternal", api.demux_internal));
    TORVANE_TRY(library.resolve("WebPDemuxGetChunk", api.get_chunk));
    TORVANE_TRY(library.resolve("WebPDemuxReleaseChunkIterator", api.release_chunk_iterator));
    TORVANE_TRY(library.resolve("WebPDemuxDelete", api.demux_delete));
    return api;
}

base::Result<GifApi> resolve_gif(std::string_view name) {
    TORVANE_TRY_ASSIGN(auto library, platform::DynamicLibrary::open(name));
    GifApi api{};
    TORVANE_TRY(library.resolve("DGifOpen", api.open));
    TORVANE_TRY(library.resolve("DGifCloseFile", api.close_file));
    TORVANE_TRY(library.resolve("GifErrorString", api.error_string));
    TORVANE_TRY(library.resolve("DGifGetRecordType", api.get_record_type));
    TORVANE_TRY(library.resolve("DGifGetExtension", api.get_extension));
    TORVANE_TRY(library.resolve("DGifGetExtensionNext", api.get_extension_next));
    TORVANE_TRY(library.resolve("DGifExtensionToGCB", api.extension_to_gcb));
    TORVANE_TRY(library.resolve("DGifGetImageDesc", api.get_image_desc));
    TORVANE_TRY(library.resolve("DGifGetLine", api.get_line));
    return api;
}

// The pointer leads into `loaded`, so the argument must outlive every user of it; the callers
// below pass function statics.
template <class Api>
base::Result<const Api*> once(const base::Result<Api>& loaded) {
    if (!loaded) return base::fail(loaded.error());
    return &*loaded;
}

}  // namespace

// Opens and resolves again at each call, under whatever name is given; jpeg_api is the one that
// remembers.
base::Result<JpegApi> load_jpeg_api(std::string_view library) {
    return unusable(resolve_jpeg(library), "JPEG", "libjpeg62-turbo");
}
base::Result<WebpApi> load_webp_api(std::string_view library) {
    return unusable(resolve_webp(library), "WebP", "libwebp7");
}
base::Result<WebpDemuxApi> load_webp_demux_api(std::string_view library) {
    return unusable(resolve_webp_demux(library), "WebP container", "libwebpdemux2");
}
base::Result<GifApi> load_gif_api(std::string_view library) {
    return unusable(resolve_gif(library), "GIF", "libgif7");
}

base::Result<const JpegApi*> jpeg_api() {
    // A function static is initialised once, even when several threads arrive together. A failure
    // is kept as well, so a library installed later is seen only by a new process.
    static const base::Result<JpegApi> loaded = load_jpeg_api();
    return once(loaded);
}
base::Result<const WebpApi*> webp_api() {
    static const base::Result<WebpApi> loaded = load_webp_api();
    return once(loaded);
}
base::Result<const WebpDemuxApi*> webp_demux_api() {
    // Has its own static, so the container reader is opened only when a WebP announces EXIF, not
    // along with the WebP decoder.
    static const base::Result<WebpDemuxApi> loaded = load_webp_demux_api();
    return once(loaded);
}
base::Result<const GifApi*> gif_api() {
    static const base::Result<GifApi> loaded = load_gif_api();
    return once(loaded);
}

}  // namespace pictures::detail
