#include "embedded_pictures/embedded_pictures.hpp"

namespace embedded_pictures {
namespace detail {
extern const std::string_view partner_art_bytes;
extern const std::string_view partner_logo_bytes;
extern const std::string_view partner_banner_bytes;
}  // namespace detail

namespace {

EncodedRef wrapped(std::string_view stored) {
    auto image = std::make_shared<EncodedImage>();
    image->bytes.assign(stored.begin(), stored.end());
    image->format = "webp";
    return image;
}

}  // namespace

// Each is copied at its first call (a thread-safe static) and shared after.
EncodedRef partner_art() {
    static const EncodedRef image = wrapped(detail::partner_art_bytes);
    return image;
}

EncodedRef partner_logo() {
    static const EncodedRef image = wrapped(detail::partner_logo_bytes);
    return image;
}

EncodedRef partner_banner() {
    static const EncodedRef image = wrapped(detail::partner_banner_bytes);
    return image;
}

}  // namespace embedded_pictures
