// Any file read as a native bundle, a registry modpack and a mod package gives
// the package or one message; never a crash, never a file written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "torvane-mods/bundle.hpp"
#include "torvane-mods/content.hpp"
#include "torvane-mods/modpack.hpp"
#include "torvane-mods/package.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "torvane-fuzz-mods-archive.zip";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)torvane_mods::read_native_bundle(path);
    (void)torvane_mods::modpack::read_modpack_archive(path);
    if (auto package = torvane_mods::read_mod_package(path)) (void)torvane_mods::check_mod_content(path, package->manifest);
    return 0;
}
