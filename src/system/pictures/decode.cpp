/*
 * Decodes pictures from a file or from memory and fits them to a side length. BufferedFile hands
 * out both sources in chunks; a PNG, told by its first bytes, goes to reduce_png, which may finish
 * the job from them. Other data, and a PNG not finished there, is decoded whole, oriented and then
 * resized if needed.
 */
#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "decoders.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace pictures {
namespace detail {

// False means a failed read; the end of the data gives true with size_ at 0. A fill replaces the
// chunk, so unread bytes in the old one would be lost.
bool BufferedFile::fill() {
    if (in_memory_) {
        chunk_ = memory_.data();
        size_ = memory_.size();
        at_ = 0;
        memory_ = {};  // the next fill finds the end
        return true;
    }
    auto got = platform::read_some(fd_.get(), buffer_, sizeof buffer_, path_);
    if (!got) {
        failed_ = true;
        failure_ = got.error().message();
        return false;
    }
    size_ = *got;
    at_ = 0;
    return true;
}

// Asked for 10 bytes with 4 left in the chunk, it copies 4, fills, and copies 6 if the new chunk
// has them. A count below n means the end of the data or a failed read.
std::size_t BufferedFile::read(std::uint8_t* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        if (at_ == size_) {
            if (size_ == 0 && at_ == 0 && done == 0 && failed_) return 0;
            if (!fill() || size_ == 0) break;
        }
        const std::size_t take = std::min(n - done, size_ - at_);
        std::memcpy(out + done, chunk_ + at_, take);
        at_ += take;
        done += take;
    }
    return done;
}

}  // namespace detail

namespace {

constexpr std::string_view png_signature{"\x89PNG\r\n\x1a\n", 8};

// Whole pictures: the format from the first bytes, else the extension.
base::Result<Picture> whole_fitted(std::string_view bytes, std::string_view extension, std::uint32_t side) {
    auto decoded = detail::decode_whole(bytes, extension);
    if (!decoded) return base::fail(decoded.error());
    // Oriented before fitting, because a quarter turn swaps width and height.
    Picture picture = detail::apply_orientation(std::move(decoded->picture), decoded->orientation);
    const Size fitted = fit_size(picture.width, picture.height, side);
    if (fitted != Size{picture.width, picture.height}) picture = resize_triangle(picture, fitted);
    return picture;
}

// Reads the file again from its start, as reduce_png may have used up part of the other reader.
base::Result<Picture> general_route(const std::filesystem::path& path, std::uint32_t side) {
    auto bytes = platform::read_bytes(path, general_allocation_limit);
    if (!bytes) return base::fail(bytes.error());
    std::string extension = path.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    auto picture = whole_fitted(*bytes, extension, side);
    if (!picture) return base::fail(fmt::format("{}: {}", base::display(path), picture.error().message()));
    return picture;
}

// Looks at the current chunk only, so fill must come first. A chunk under 8 bytes is not taken for
// a PNG.
bool is_png(const detail::BufferedFile& file) {
    return file.buffered().size() >= 8 && file.buffered().starts_with(png_signature);
}

}  // namespace

base::Result<Picture> decode_picture_fitted(const std::filesystem::path& path, std::uint32_t side) {
    auto fd = platform::open_file(path, platform::Access::Read, {.no_wait = true});
    if (!fd) return base::fail(fd.error());
    detail::BufferedFile file(std::move(*fd), path);
    // A failed fill also goes on to the general route, whose own read then decides the outcome.
    if (file.fill() && is_png(file)) {
        Picture picture;
        auto route = detail::reduce_png(file, side, picture);
        if (!route) return base::fail(fmt::format("{}: {}", base::display(path), route.error().message()));
        if (*route == detail::PngRoute::Done) return picture;
    }
    return general_route(path, side);
}

base::Result<Picture> decode_picture_bytes_fitted(std::string_view bytes, std::uint32_t side) {
    detail::BufferedFile file(bytes);
    if (file.fill() && is_png(file)) {
        Picture picture;
        TORVANE_TRY_ASSIGN(auto route, detail::reduce_png(file, side, picture));
        if (route == detail::PngRoute::Done) return picture;
    }
    return whole_fitted(bytes, {}, side);
}

// Keeps the decoded size and takes no PNG shortcut; no extension is given, so the format must come
// from the bytes.
base::Result<DecodedPicture> decode_picture_bytes_within(std::string_view bytes, DecodeLimits limits) {
    TORVANE_TRY_ASSIGN(auto decoded, detail::decode_whole(bytes, {}, limits));
    return DecodedPicture{detail::apply_orientation(std::move(decoded.picture), decoded.orientation),
                          decoded.channels};
}

}  // namespace pictures
