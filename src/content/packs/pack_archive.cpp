/*
 * Reads a pack's zip with libzip, called through the function table that platform::zip::api()
 * gives. A PackArchive is made only by open(), once the path has proved to be a regular file and
 * libzip has accepted it, and it owns the zip handle until its destructor discards it. An index
 * from find(), or one below count(), is what name() and read() take.
 */
#include "packs/pack_archive.hpp"

#include <algorithm>

#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "platform/zip_library.hpp"

namespace packs {

base::Result<PackArchive> PackArchive::open(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(const platform::zip::Api* api, platform::zip::api());
    TORVANE_TRY_ASSIGN(auto file,
                       platform::open_file(path, platform::Access::Read, {.no_follow = true, .no_wait = true}));
    // Asked of the open descriptor, not the path, so the file checked is the one libzip reads even
    // if the path is replaced meanwhile.
    TORVANE_TRY_ASSIGN(auto info, platform::descriptor_info(file.get(), path));
    if (info.kind != platform::EntryKind::File) return base::fail(base::display(path) + ": not a regular file");
    int code = 0;
    zip_t* zip = api->fdopen(file.get(), ZIP_RDONLY, &code);
    if (!zip) return base::fail(api->code_text(code));
    (void)file.release();  // libzip owns it now
    return PackArchive(api, zip);
}

// The source gives up its handle, so one destructor alone discards it.
PackArchive::PackArchive(PackArchive&& other) noexcept : api_(other.api_), zip_(other.zip_) { other.zip_ = nullptr; }

PackArchive::~PackArchive() {
    if (zip_) api_->discard(zip_);
}

std::uint64_t PackArchive::count() const {
    const zip_int64_t n = api_->get_num_entries(zip_, 0);
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

base::Result<std::string> PackArchive::name(std::uint64_t index) const {
    const char* name = api_->get_name(zip_, index, ZIP_FL_ENC_GUESS);
    if (!name) return base::fail(api_->strerror(zip_));
    return std::string(name);
}

std::optional<std::uint64_t> PackArchive::find(std::string_view name) const {
    // libzip needs a null-terminated string, which a string_view need not be.
    const std::string key(name);
    const zip_int64_t at = api_->name_locate(zip_, key.c_str(), ZIP_FL_ENC_GUESS);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
}

base::Result<std::string> PackArchive::read(std::uint64_t index, std::uint64_t limit) const {
    zip_file_t* file = api_->fopen_index(zip_, index, 0);
    if (!file) return base::fail(api_->strerror(zip_));
    std::string out;
    char buffer[65536];
    while (out.size() < limit) {
        // With a limit of 100000, full reads ask for 65536 bytes and then 34464; longer content is
        // cut there without a failure.
        const std::uint64_t want = std::min<std::uint64_t>(sizeof buffer, limit - out.size());
        const zip_int64_t got = api_->fread(file, buffer, want);
        if (got < 0) {
            // Copied before fclose, which frees the handle the text belongs to.
            std::string text = api_->file_strerror(file);
            api_->fclose(file);
            return base::fail(std::move(text));
        }
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    api_->fclose(file);
    return out;
}

}  // namespace packs
