// The readers of pictures and profile replies that come from outside: PNG
// decoding, the skin head, standard Base64 and the profile's textures.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "heads/heads.hpp"
#include "platform/base64.hpp"
#include "skins/png.hpp"
#include "skins/skins.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)skins::png_size(bytes);
    if (auto picture = skins::read_png_rgba(bytes)) {
        if (picture->rgba.size() != std::size_t{picture->width} * picture->height * 4) __builtin_trap();
        if (auto cape = skins::check_cape_picture(bytes)) (void)skins::cape_front_pixels(*cape);
    }
    (void)heads::head_from_skin(bytes);
    (void)platform::decode_base64(bytes);
    (void)heads::skin_url_of_profile(bytes);
    return 0;
}
