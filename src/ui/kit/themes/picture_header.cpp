#include "themes/picture_header.hpp"

namespace themes {
namespace {

std::uint32_t byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t be16(std::string_view b, std::size_t at) { return byte(b, at) << 8 | byte(b, at + 1); }
std::uint32_t be32(std::string_view b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
std::uint32_t le16(std::string_view b, std::size_t at) { return byte(b, at) | byte(b, at + 1) << 8; }
std::uint32_t le24(std::string_view b, std::size_t at) { return le16(b, at) | byte(b, at + 2) << 16; }
std::uint32_t le32(std::string_view b, std::size_t at) { return le24(b, at) | byte(b, at + 3) << 24; }

std::optional<PictureHeader> png(std::string_view b) {
    // The signature, then IHDR must come first: length 13, width, height.
    if (b.size() < 24 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return std::nullopt;
    if (be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return std::nullopt;
    const std::uint32_t width = be32(b, 16), height = be32(b, 20);
    // The format caps both at 2^31 − 1 and forbids zero.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return PictureHeader{PictureFormat::Png, width, height};
}

bool is_frame_marker(std::uint32_t marker) {
    // SOF0..SOF15 but not DHT (C4), JPG (C8) or DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PictureHeader> jpeg(std::string_view b) {
    if (b.size() < 4 || byte(b, 0) != 0xff || byte(b, 1) != 0xd8) return std::nullopt;
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        if (byte(b, at) != 0xff) return std::nullopt;
        std::uint32_t marker = byte(b, at + 1);
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        // Markers that stand alone carry no length.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda) return std::nullopt;  // no frame before the scan
        if (at + 2 > b.size()) return std::nullopt;
        const std::uint32_t length = be16(b, at);
        if (length < 2) return std::nullopt;
        if (is_frame_marker(marker)) {
            if (length < 7 || at + 7 > b.size()) return std::nullopt;
            const std::uint32_t height = be16(b, at + 3), width = be16(b, at + 5);
            // A height of 0 is left to a later DNL segment; no header-only reader can size that.
            if (width == 0 || height == 0) return std::nullopt;
            return PictureHeader{PictureFormat::Jpeg, width, height};
        }
        at += length;
    }
    return std::nullopt;
}

std::optional<PictureHeader> webp(std::string_view b) {
    if (b.size() < 30 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WEBP") return std::nullopt;
    const std::string_view chunk = b.substr(12, 4);
    if (chunk == "VP8 ") {
        // A key frame's tag, the start code, then two 14-bit sizes with scale bits above.
        if ((byte(b, 20) & 1) != 0 || b.substr(23, 3) != "\x9d\x01\x2a") return std::nullopt;
        const std::uint32_t width = le16(b, 26) & 0x3fff, height = le16(b, 28) & 0x3fff;
        if (width == 0 || height == 0) return std::nullopt;
        return PictureHeader{PictureFormat::WebP, width, height};
    }
    if (chunk == "VP8L") {
        if (byte(b, 20) != 0x2f) return std::nullopt;
        const std::uint32_t bits = le32(b, 21);
        return PictureHeader{PictureFormat::WebP, (bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1};
    }
    if (chunk == "VP8X") {
        return PictureHeader{PictureFormat::WebP, le24(b, 24) + 1, le24(b, 27) + 1};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> read_picture_header(std::string_view bytes) {
    if (auto h = png(bytes)) return h;
    if (auto h = jpeg(bytes)) return h;
    return webp(bytes);
}

}  // namespace themes
