/*
 * Unpacks the Rust components and the Windows linker kits into one toolchain folder. Components
 * are gzipped tar files read through the archive library; kits are zips, whose two layouts differ
 * only in the function that maps an entry's path. Both routes split each name into plain
 * components, pass over entries that don't fit, make the parent folders and write the files in 64
 * KiB chunks. They stop at the first error and leave what was already written, so the caller
 * unpacks into a folder it can throw away.
 */
#include "native_mods/toolchain_unpack.hpp"

#include <array>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "platform/archive_library.hpp"
#include "platform/durable.hpp"
#include "platform/folder_lists.hpp"
#include "platform/streams.hpp"
#include "platform/zip_archive.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

std::string reader_error(const platform::archive::Api& api, archive* a) {
    const char* text = api.error_string(a);
    return text ? text : "unreadable archive";
}

// The system's text alone: the caller names the entry.
std::string system_text_of(const base::Error& error) {
    // An error without a system code keeps its own message.
    return error.os_code() ? base::system_text(error.os_code()) : error.message();
}

// Writes the data of the entry whose header was read last, so it has to run before the next
// `next_header`. Its errors don't name the file; `unpack_rust_component` puts the path in front.
base::Result<void> write_file(const platform::archive::Api& api, archive* a, const fs::path& target,
                              unsigned mode) {
    // A name met twice is written again, never through whatever stands there.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) fs::remove(target, ec);
    auto fd = platform::create_plain_file(target, mode);
    if (!fd) return base::fail(system_text_of(fd.error()));
    std::array<char, 64 * 1024> chunk;
    while (true) {
        // A positive count is data, 0 the end of the entry and a negative value an error, so the
        // sign is tested before the count is cast to an unsigned size.
        const auto n = api.read_data(a, chunk.data(), chunk.size());
        if (n < 0) return base::fail(reader_error(api, a));
        if (n == 0) break;
        auto wrote = platform::write_all(fd->get(), std::string_view(chunk.data(), static_cast<std::size_t>(n)));
        if (!wrote) return base::fail(system_text_of(wrote.error()));
    }
    return {};
}

// Where a kit's entry goes under the destination, or none to pass it over.
using KitLayout = std::optional<fs::path> (*)(const std::vector<std::string_view>& parts);

// mingw64/bin/gcc.exe keeps its path, which is where `linker_bin_dir` looks. The entry for
// mingw64/ itself has one part and is passed over; the folder appears with its first file.
std::optional<fs::path> gcc_layout(const std::vector<std::string_view>& parts) {
    // Only the programs: mingw64/ stays in the path, its share/ (documentation) is left out.
    if (parts.size() < 2 || parts[0] != "mingw64" || parts[1] == "share") return std::nullopt;
    fs::path rel;
    for (const auto& part : parts) rel /= part;
    return rel;
}

// The fixed name is the kit's `folder` in the toolchain table, so paths don't change with the
// release: llvm-mingw-20261104-ucrt-aarch64/bin/llvm-ar.exe becomes llvm-mingw/bin/llvm-ar.exe. A
// path without that top folder is put under llvm-mingw whole, so bin/llvm-ar.exe ends in the same
// place.
std::optional<fs::path> llvm_layout(const std::vector<std::string_view>& parts) {
    // The versioned top folder (llvm-mingw-{release}-{runtime}-{cpu}) becomes llvm-mingw.
    if (parts.empty()) return std::nullopt;
    const bool versioned = parts[0].size() > 9 && parts[0].starts_with("llvm-mingw");
    if (versioned && parts.size() == 1) return std::nullopt;
    fs::path rel = "llvm-mingw";
    for (std::size_t i = versioned ? 1 : 0; i < parts.size(); ++i) rel /= parts[i];
    return rel;
}

base::Result<void> unpack_kit_zip(const fs::path& archive_path, const fs::path& destination, KitLayout layout) {
    TORVANE_TRY_ASSIGN(auto zip, platform::zip::Archive::open(archive_path));
    std::vector<char> chunk(64 * 1024);
    for (std::uint64_t i = 0; i < zip.count(); ++i) {
        TORVANE_TRY_ASSIGN(const auto name, zip.name(i));
        // Kits are made on Windows: either slash separates, and a drive prefix is refused.
        const auto parts = platform::path_normal_components(name);
        if (!parts) continue;
        const auto rel = layout(*parts);
        if (!rel) continue;
        const fs::path target = destination / *rel;
        std::error_code ec;
        // Zip marks a folder by a trailing slash. The raw name is tested because the slash isn't
        // part of the split components.
        if (name.ends_with('/') || name.ends_with('\\')) {
            fs::create_directories(target, ec);
            if (ec) return base::fail(base::system_text(ec.value()));
            continue;
        }
        // Links and special files are never made, whatever the directory records.
        if (zip.special_entry(i)) continue;
        // An archive needn't list a folder before the files in it, so the parents are made for
        // each file.
        fs::create_directories(target.parent_path(), ec);
        if (ec) return base::fail(base::system_text(ec.value()));
        TORVANE_TRY_ASSIGN(auto entry, zip.open_entry(i));
        // Removes a link already standing at the target, so the file is created in its place and
        // not written to where it points.
        if (fs::is_symlink(fs::symlink_status(target, ec))) fs::remove(target, ec);
        // The kits' programs run on Windows, where no mode bit is needed;
        // a mode made on Unix keeps its permission bits.
        auto fd = platform::create_plain_file(target, zip.unix_mode(i).value_or(0644) & 0777);
        if (!fd) return base::fail(fmt::format("{}: {}", rel->string(), system_text_of(fd.error())));
        while (true) {
            auto got = entry.read_some(chunk.data(), chunk.size());
            if (!got) return base::fail(fmt::format("{}: {}", rel->string(), got.error().message()));
            if (*got == 0) break;
            auto wrote = platform::write_all(fd->get(), std::string_view(chunk.data(), *got));
            if (!wrote) return base::fail(fmt::format("{}: {}", rel->string(), system_text_of(wrote.error())));
        }
    }
    return {};
}

}  // namespace

base::Result<void> unpack_mingw_gcc_zip(const fs::path& archive, const fs::path& destination) {
    return unpack_kit_zip(archive, destination, gcc_layout);
}

base::Result<void> unpack_llvm_mingw_zip(const fs::path& archive, const fs::path& destination) {
    return unpack_kit_zip(archive, destination, llvm_layout);
}

base::Result<void> unpack_rust_component(const fs::path& archive_path, const fs::path& destination) {
    TORVANE_TRY_ASSIGN(const platform::archive::Api* api, platform::archive::api());
    {
        std::error_code ec;
        if (!fs::is_regular_file(archive_path, ec)) return base::fail(base::system_text(ec ? ec.value() : 2));
    }
    // The deleter frees the reader on every return below, so the error paths need no cleanup.
    // `reader_error` must run while it is alive, as the text comes from the reader.
    std::unique_ptr<archive, int (*)(archive*)> reader(api->read_new(), api->read_free);
    api->support_filter_gzip(reader.get());
    api->support_format_tar(reader.get());
    api->support_format_gnutar(reader.get());
    if (api->open_filename(reader.get(), archive_path.c_str(), 32 * 1024) != ARCHIVE_OK)
        return base::fail(reader_error(*api, reader.get()));
    while (true) {
        archive_entry* entry = nullptr;
        const int status = api->next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // The library's error codes are negative and get lower as they get worse. A warning still
        // yields a usable entry, so only what lies below ARCHIVE_WARN ends the unpacking.
        if (status < ARCHIVE_WARN) return base::fail(reader_error(*api, reader.get()));
        const char* name = api->entry_pathname(entry);
        const auto parts = platform::path_normal_components(name ? name : "");
        // The first two folders, the package and the component in it, are dropped:
        // rustc-1.99.1-x86_64-unknown-linux-gnu/rustc/bin/rustc goes to bin/rustc. Entries with
        // fewer than three parts, such as the package's own top-level files, are passed over. All
        // components thus merge into one tree, where rustc finds the standard library of rust-std.
        if (!parts || parts->size() < 3) continue;
        // Only the list directly in the component's folder is left out; it would otherwise land at
        // the toolchain's root, where each component's would overwrite the one before. A file of
        // that name deeper down is kept.
        if (parts->size() == 3 && (*parts)[2] == "manifest.in") continue;
        const auto type = api->entry_filetype(entry);
        // Links (hard or symbolic) and special files are never made.
        if ((type != AE_IFREG && type != AE_IFDIR) || api->entry_hardlink(entry) != nullptr) continue;
        fs::path rel;
        for (std::size_t i = 2; i < parts->size(); ++i) rel /= (*parts)[i];
        const fs::path target = destination / rel;
        std::error_code ec;
        fs::create_directories(type == AE_IFDIR ? target : target.parent_path(), ec);
        if (ec) return base::fail(fmt::format("{}: {}", rel.string(), base::system_text(ec.value())));
        if (type == AE_IFDIR) continue;
        // The permissions recorded in the archive are passed on, since bin/rustc and bin/cargo
        // must be executable to run.
        auto written = write_file(*api, reader.get(), target, static_cast<unsigned>(api->entry_perm(entry)));
        if (!written) return base::fail(fmt::format("{}: {}", rel.string(), written.error().message()));
    }
    return {};
}

}  // namespace native_mods
