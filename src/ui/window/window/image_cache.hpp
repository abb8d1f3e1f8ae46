// The window's store of the textures its backdrop paints, keyed by the id of
// the image they were made from. Images that no longer serve are retired and
// released at the start of the next frame, never while a frame may still
// paint them.
#pragma once

#include <QImage>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace window {

class ImageCache {
public:
    // The texture of image `id`, made by `make` on the first ask.
    template <typename Make>
    const QImage& get(std::uint64_t id, Make&& make) {
        auto found = images_.find(id);
        if (found == images_.end()) found = images_.emplace(id, make()).first;
        return found->second;
    }
    void retire(std::uint64_t id) { retired_.push_back(id); }
    // Called as a frame begins.
    void release_retired() {
        for (auto id : retired_) images_.erase(id);
        retired_.clear();
    }
    std::size_t size() const { return images_.size(); }

private:
    std::unordered_map<std::uint64_t, QImage> images_;
    std::vector<std::uint64_t> retired_;
};

}  // namespace window
