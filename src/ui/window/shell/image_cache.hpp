// The window's store of the textures its backdrop paints, keyed by the id of
// the image they were made from. Images that no longer serve are retired and
// released at the start of the next frame, never while a frame may still
// paint them; an image no frame drew for two frames goes too, so the
// textures of a look left behind (the landscape after the plain sky took
// over) do not stay for the rest of the run.
#pragma once

#include <QImage>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "art/art.hpp"

namespace window {

class ImageCache {
public:
    // The texture of image `id`, made by `make` on the first ask; drawn in this frame.
    template <typename Make>
    const QImage& get(std::uint64_t id, Make&& make) {
        auto found = images_.find(id);
        if (found == images_.end()) found = images_.emplace(id, Entry{make(), frame_}).first;
        found->second.last_frame = frame_;
        return found->second.image;
    }
    void retire(std::uint64_t id) { retired_.push_back(id); }
    // Called as a frame begins.
    void begin_frame() {
        ++frame_;
        for (auto id : retired_) images_.erase(id);
        retired_.clear();
        std::vector<art::ImageUse> uses;
        uses.reserve(images_.size());
        // One store for the whole run: every image is under the same mark.
        for (const auto& [id, entry] : images_) uses.push_back({id, 0, entry.last_frame});
        for (auto id : art::stale_image_keys(uses, 0, frame_)) images_.erase(id);
    }
    std::size_t size() const { return images_.size(); }

private:
    struct Entry {
        QImage image;
        std::uint64_t last_frame = 0;
    };
    std::unordered_map<std::uint64_t, Entry> images_;
    std::vector<std::uint64_t> retired_;
    std::uint64_t frame_ = 0;
};

}  // namespace window
