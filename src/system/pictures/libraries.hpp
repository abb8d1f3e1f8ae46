// The JPEG, WebP (with its container reader) and GIF decoders, opened on the first picture that needs
// them rather than linked: every other command starts without mapping them.
// Their headers give the types only.
#pragma once

#include <string_view>

#include <gif_lib.h>
#include <jpeglib.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include "base/error.hpp"

namespace pictures::detail {

struct JpegApi {
    decltype(&::jpeg_std_error) std_error;
    decltype(&::jpeg_CreateDecompress) create_decompress;
    decltype(&::jpeg_destroy_decompress) destroy_decompress;
    decltype(&::jpeg_mem_src) mem_src;
    decltype(&::jpeg_save_markers) save_markers;
    decltype(&::jpeg_read_header) read_header;
    decltype(&::jpeg_calc_output_dimensions) calc_output_dimensions;
    decltype(&::jpeg_start_decompress) start_decompress;
    decltype(&::jpeg_read_scanlines) read_scanlines;
    decltype(&::jpeg_finish_decompress) finish_decompress;
};

struct WebpApi {
    decltype(&::WebPGetInfo) get_info;
    decltype(&::WebPDecodeRGBAInto) decode_rgba_into;
};

// The container reader, for the EXIF chunk that holds a WebP's orientation.
struct WebpDemuxApi {
    decltype(&::WebPDemuxInternal) demux_internal;
    decltype(&::WebPDemuxGetChunk) get_chunk;
    decltype(&::WebPDemuxReleaseChunkIterator) release_chunk_iterator;
    decltype(&::WebPDemuxDelete) demux_delete;
};

struct GifApi {
    decltype(&::DGifOpen) open;
    decltype(&::DGifCloseFile) close_file;
    decltype(&::GifErrorString) error_string;
    decltype(&::DGifGetRecordType) get_record_type;
    decltype(&::DGifGetExtension) get_extension;
    decltype(&::DGifGetExtensionNext) get_extension_next;
    decltype(&::DGifExtensionToGCB) extension_to_gcb;
    decltype(&::DGifGetImageDesc) get_image_desc;
    decltype(&::DGifGetLine) get_line;
};

// Opened from the named library; a failure is a sentence naming the library,
// the loader's reason and the Debian package that brings it.
base::Result<JpegApi> load_jpeg_api(std::string_view library = "libjpeg.so.62");
base::Result<WebpApi> load_webp_api(std::string_view library = "libwebp.so.7");
base::Result<WebpDemuxApi> load_webp_demux_api(std::string_view library = "libwebpdemux.so.2");
base::Result<GifApi> load_gif_api(std::string_view library = "libgif.so.7");

// Loaded once for the process, on first use.
base::Result<const JpegApi*> jpeg_api();
base::Result<const WebpApi*> webp_api();
base::Result<const WebpDemuxApi*> webp_demux_api();
base::Result<const GifApi*> gif_api();

}  // namespace pictures::detail
