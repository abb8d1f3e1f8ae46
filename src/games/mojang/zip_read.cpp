// Whole entries of a jar read by name, through the libzip opened on first use.
#include <fmt/format.h>

#include "mojang/mojang.hpp"
#include "platform/descriptor.hpp"
#include "platform/path_steps.hpp"
#include "platform/zip_library.hpp"

namespace mojang {

// Owns the libzip handle. Discarding closes the archive without writing anything back.
struct ZipReader::Archive {
    const platform::zip::Api* zip = nullptr;
    zip_t* handle = nullptr;
    ~Archive() {
        if (handle) zip->discard(handle);
    }
};

// Defaulted here and not in the class, because destroying the archive needs the complete type,
// which only this file has.
ZipReader::ZipReader() = default;
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

base::Result<ZipReader> ZipReader::open(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(const platform::zip::Api* zip, platform::zip::api());
    TORVANE_TRY_ASSIGN(platform::FileDescriptor file, platform::open_file(path, platform::Access::Read));
    int code = 0;
    // libzip takes over the descriptor only when this succeeds. On failure `file` still owns and
    // closes it, so the release has to wait until the handle is checked.
    zip_t* handle = zip->fdopen(file.get(), ZIP_RDONLY, &code);
    if (!handle) return base::fail(fmt::format("{}: {}", base::display(path), zip->code_text(code)));
    (void)file.release();  // the archive closes it now
    ZipReader reader;
    reader.archive_ = std::make_unique<Archive>();
    reader.archive_->zip = zip;
    reader.archive_->handle = handle;
    return reader;
}

// An absent entry is an empty optional, not an error. Entries are compared in archive order by
// exact name, and the first match wins over later duplicates. A reader that was moved from has no
// archive and must not be read.
base::Result<std::optional<std::string>> ZipReader::read(std::string_view name, std::uint64_t limit) const {
    const platform::zip::Api& zip = *archive_->zip;
    zip_t* handle = archive_->handle;
    zip_int64_t count = zip.get_num_entries(handle, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip.get_name(handle, static_cast<zip_uint64_t>(i), 0);
        if (!raw) return base::fail(zip.strerror(handle));
        if (std::string_view(raw) != name) continue;
        auto close_entry = [&zip](zip_file_t* file) { zip.fclose(file); };
        // Closes the entry on every way out of the loop, the failed reads included.
        std::unique_ptr<zip_file_t, decltype(close_entry)> entry(zip.fopen_index(handle, static_cast<zip_uint64_t>(i), 0),
                                                                 close_entry);
        if (!entry) return base::fail(zip.strerror(handle));
        std::string data;
        char buffer[65536];
        for (;;) {
            zip_int64_t n = zip.fread(entry.get(), buffer, sizeof buffer);
            if (n < 0) return base::fail(zip.file_strerror(entry.get()));
            if (n == 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
            // Checked on the unpacked bytes as they arrive, so a large entry stops early: at most
            // one buffer is held beyond the limit. With a limit of 100, 100 bytes pass and 101
            // fail.
            if (data.size() > limit) return base::fail(fmt::format("{} is larger than {} bytes", name, limit));
        }
        return std::optional<std::string>(std::move(data));
    }
    return std::optional<std::string>();
}

}  // namespace mojang
