#include "libraries.hpp"

#include <fmt/format.h>

#include "platform/dynamic_library.hpp"

namespace pictures::detail {
namespace {

template <class Api>
platform::Result<Api> unusable(platform::Result<Api> api, std::string_view format, std::string_view package) {
    if (api) return api;
    return platform::fail(fmt::format("The {} decoder could not be loaded ({}). Install Debian's {} package to show "
                                      "these pictures.",
                                      format, api.error().message(), package));
}

platform::Result<JpegApi> resolve_jpeg(std::string_view name) {
    auto library = TORVANE_TRY_VALUE(platform::DynamicLibrary::open(name));
    JpegApi api{};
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

platform::Result<WebpApi> resolve_webp(std::string_view name) {
    auto library = TORVANE_TRY_VALUE(platform::DynamicLibrary::open(name));
    WebpApi api{};
    TORVANE_TRY(library.resolve("WebPGetInfo", api.get_info));
    TORVANE_TRY(library.resolve("WebPDecodeRGBAInto", api.decode_rgba_into));
    return api;
}

platform::Result<WebpDemuxApi> resolve_webp_demux(std::string_view name) {
    auto library = TORVANE_TRY_VALUE(platform::DynamicLibrary::open(name));
    WebpDemuxApi api{};
    TORVANE_TRY(library.resolve("WebPDemuxInternal", api.demux_internal));
    TORVANE_TRY(library.resolve("WebPDemuxGetChunk", api.get_chunk));
    TORVANE_TRY(library.resolve("WebPDemuxReleaseChunkIterator", api.release_chunk_iterator));
    TORVANE_TRY(library.resolve("WebPDemuxDelete", api.demux_delete));
    return api;
}

platform::Result<GifApi> resolve_gif(std::string_view name) {
    auto library = TORVANE_TRY_VALUE(platform::DynamicLibrary::open(name));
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

template <class Api>
platform::Result<const Api*> once(const platform::Result<Api>& loaded) {
    if (!loaded) return platform::fail(loaded.error());
    return &*loaded;
}

}  // namespace

platform::Result<JpegApi> load_jpeg_api(std::string_view library) {
    return unusable(resolve_jpeg(library), "JPEG", "libjpeg62-turbo");
}
platform::Result<WebpApi> load_webp_api(std::string_view library) {
    return unusable(resolve_webp(library), "WebP", "libwebp7");
}
platform::Result<WebpDemuxApi> load_webp_demux_api(std::string_view library) {
    return unusable(resolve_webp_demux(library), "WebP container", "libwebpdemux2");
}
platform::Result<GifApi> load_gif_api(std::string_view library) {
    return unusable(resolve_gif(library), "GIF", "libgif7");
}

platform::Result<const JpegApi*> jpeg_api() {
    static const platform::Result<JpegApi> loaded = load_jpeg_api();
    return once(loaded);
}
platform::Result<const WebpApi*> webp_api() {
    static const platform::Result<WebpApi> loaded = load_webp_api();
    return once(loaded);
}
platform::Result<const WebpDemuxApi*> webp_demux_api() {
    static const platform::Result<WebpDemuxApi> loaded = load_webp_demux_api();
    return once(loaded);
}
platform::Result<const GifApi*> gif_api() {
    static const platform::Result<GifApi> loaded = load_gif_api();
    return once(loaded);
}

}  // namespace pictures::detail
