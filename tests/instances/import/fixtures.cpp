/*
 * Builds the archives and files the import and export tests start from, and reads results back in
 * a form that can be compared. Archives go through the same zip library wrapper the platform code
 * provides, and write_zip throws if the library reports a failure. The file helpers report none,
 * so a missing file reads as empty.
 */
#include "fixtures.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/zip_library.hpp"

namespace import_test {

void write_zip(const std::filesystem::path& file, const std::vector<Entry>& entries) {
    auto api = *platform::zip::api();
    // ZIP_EXCL refuses an existing file, so an older archive is removed first.
    std::filesystem::remove(file);
    int code = 0;
    zip_t* zip = api->open(file.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip) throw std::runtime_error("zip open");
    for (const auto& e : entries) {
        // The 0 leaves the buffer with the caller. libzip reads it at close, so entries must live
        // until then.
        zip_source_t* source = api->source_buffer(zip, e.content.data(), e.content.size(), 0);
        const zip_int64_t at = api->file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (at < 0) throw std::runtime_error(std::string("zip add: ") + api->strerror(zip));
        api->set_file_compression(zip, static_cast<zip_uint64_t>(at), ZIP_CM_DEFLATE, 6);
        std::uint32_t mode = e.kind == Entry::Link ? (S_IFLNK | 0777) : e.kind == Entry::Folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
        // 3 marks the attributes as Unix, whose mode sits in the upper 16 bits.
        api->file_set_external_attributes(zip, static_cast<zip_uint64_t>(at), 0, 3, mode << 16);
    }
    if (api->close(zip) != 0) throw std::runtime_error("zip close");
}

std::string zip_bytes(const std::vector<Entry>& entries) {
    // The process id keeps test programs running side by side apart.
    const auto file = std::filesystem::temp_directory_path() / ("import-test-" + std::to_string(::getpid()) + ".zip");
    write_zip(file, entries);
    std::string bytes = read_file(file);
    std::filesystem::remove(file);
    return bytes;
}

std::vector<std::pair<std::string, std::string>> tree_of(const std::filesystem::path& root) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!std::filesystem::exists(root)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && !e.is_symlink())
            out.emplace_back(std::filesystem::relative(e.path(), root).string(), read_file(e.path()));
    // Directory order is unspecified, so sorting makes two trees comparable.
    std::sort(out.begin(), out.end());
    return out;
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& file, std::string_view content) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes here, so a launcher started next sees the content.
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace import_test
