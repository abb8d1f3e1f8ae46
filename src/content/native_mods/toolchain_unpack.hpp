// Unpacking the toolchain's downloads into its staging folder. Only files
// and folders are written, each strictly inside the destination: entries with
// a root, "." or ".." in their path, links and special files are passed over,
// and a file keeps its permission bits without setuid, setgid or sticky.
#pragma once

#include <filesystem>

#include "base/error.hpp"

namespace native_mods {

// A Rust distribution component (.tar.gz): its top folder and component
// folder are dropped, so every component's bin, lib, ... land side by side;
// the component's own "manifest.in" and the archive's top files are not written.
base::Result<void> unpack_rust_component(const std::filesystem::path& archive,
                                         const std::filesystem::path& destination);
// A GCC/MinGW-w64 kit (.zip): only what lies under mingw64/, which stays in
// the path, and not its share/ folder.
base::Result<void> unpack_mingw_gcc_zip(const std::filesystem::path& archive,
                                        const std::filesystem::path& destination);
// An llvm-mingw kit (.zip): its versioned top folder becomes llvm-mingw/.
base::Result<void> unpack_llvm_mingw_zip(const std::filesystem::path& archive,
                                         const std::filesystem::path& destination);

}  // namespace native_mods
