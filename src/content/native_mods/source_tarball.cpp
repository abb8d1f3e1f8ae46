/*
 * Unpacks a gzip-compressed tar stream to disk without holding the whole archive in memory.
 * Control runs backwards from the data: the tar reader asks for a block, the callback inflates
 * one, and that pulls bytes from the body when its input runs out. Both layers report failure to
 * the tar reader as a bare -1, so the reason is kept in the inflating object and looked up
 * afterwards. The size limit counts decompressed bytes, tar headers and padding included.
 */
#include "native_mods/source_tarball.hpp"

#include <array>
#include <fstream>
#include <memory>

#include <fmt/format.h>
#include <zlib.h>

#include "platform/archive_library.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

// The gzip layer in front of the tar reader: inflates the body as the tar
// reader asks for more, and stops at the limit.
struct Inflating {
    // A reference, so the body must outlive this object.
    const BodyReader& body;
    std::uint64_t limit;
    // Decompressed bytes handed to the tar reader so far; never above `limit`.
    std::uint64_t given = 0;
    // Holds pointers into `in` and `out` while it works, so the object must stay where it is until
    // the reader is done.
    z_stream z{};
    std::array<char, 32 * 1024> in{};
    std::array<char, 64 * 1024> out{};
    bool body_done = false;
    bool stream_done = false;
    // Kept apart from `failure`, so that the caller can tell the limit from a broken stream and
    // give it its own error kind.
    bool too_large = false;
    std::string failure;

    // 15 is zlib's largest window and the added 16 makes it accept a gzip wrapper alone, not a
    // zlib one.
    Inflating(const BodyReader& b, std::uint64_t l) : body(b), limit(l) { inflateInit2(&z, 15 + 16); }
    ~Inflating() { inflateEnd(&z); }

    // Gives the tar reader its next block: a positive count of bytes in `out`, 0 at the end, or -1
    // on failure. The block is valid until the next call, which overwrites it.
    la_ssize_t next(const void** buffer) {
        if (stream_done) return 0;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        // Goes on until there is some output, because returning 0 would tell the tar reader that
        // the data has ended. A small piece of input, such as part of the gzip header, may inflate
        // to nothing.
        while (z.avail_out == out.size()) {
            if (z.avail_in == 0 && !body_done) {
                auto n = body(in);
                if (!n) {
                    failure = n.error().message();
                    return -1;
                }
                if (*n == 0) body_done = true;
                z.next_in = reinterpret_cast<Bytef*>(in.data());
                z.avail_in = static_cast<uInt>(*n);
            }
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                stream_done = true;
                break;
            }
            // Z_BUF_ERROR means no progress was possible, which is harmless while the body can
            // still give more. Once the body is done it means the gzip stream was cut short, and
            // without this check the loop would never end.
            if (status != Z_OK && !(status == Z_BUF_ERROR && !body_done)) {
                failure = z.msg ? z.msg : (body_done ? "unexpected end of the gzip stream" : "gzip error");
                return -1;
            }
        }
        const auto produced = static_cast<std::uint64_t>(out.size() - z.avail_out);
        // Cutting the stream at the limit would let a truncated tree pass for
        // the whole source, so a stream past it fails.
        if (produced > limit - given) {
            too_large = true;
            return -1;
        }
        given += produced;
        *buffer = out.data();
        return static_cast<la_ssize_t>(produced);
    }
};

la_ssize_t read_callback(archive*, void* data, const void** buffer) {
    return static_cast<Inflating*>(data)->next(buffer);
}

// The entry's place inside the destination; none for a path that would leave it.
std::optional<fs::path> inside(const fs::path& destination, std::string_view name) {
    // Normalising first lets harmless steps back through: "a/../b" becomes "b", while "a/../../b"
    // becomes "../b" and is refused below. An empty name gives none.
    fs::path relative = fs::path(std::string(name)).lexically_normal();
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return destination / relative;
}

std::string too_large_text(std::uint64_t limit) {
    return fmt::format("Could not unpack the source: it is larger than {} MiB", limit / (1024 * 1024));
}

// What is unpacked of a source that failed is never mistaken for it.
void empty_folder(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// The body's own failure when there was one, else the tar reader's.
std::string reader_text(const platform::archive::Api& api, archive* a, const Inflating& inflating) {
    if (!inflating.failure.empty()) return inflating.failure;
    const char* text = api.error_string(a);
    return text ? text : "unreadable archive";
}

// Must run right after the entry's header was read, since `read_data` gives the data of the
// reader's current entry. The parent folders are made here because an archive need not list them
// before their files.
base::Result<void> write_entry(const platform::archive::Api& api, archive* a, const fs::path& path) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) return base::fail(base::path_error_text(path.parent_path(), error.value()));
    // A leftover link in the place of the file is never written through.
    if (fs::is_symlink(fs::symlink_status(path, error))) fs::remove(path, error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return base::fail(fmt::format("{}: cannot be written", base::display(path)));
    std::array<char, 64 * 1024> chunk;
    while (true) {
        const auto n = api.read_data(a, chunk.data(), chunk.size());
        if (n < 0) return base::fail(api.error_string(a) ? api.error_string(a) : "broken entry");
        if (n == 0) break;
        file.write(chunk.data(), n);
    }
    // A stream that failed in an earlier write stays failed, so this one check covers the writes
    // above as well as the last buffered bytes.
    if (!file.flush()) return base::fail(fmt::format("{}: cannot be written", base::display(path)));
    return {};
}

}  // namespace

namespace {

base::Result<void> unpack_entries(const platform::archive::Api& api, Inflating& inflating,
                                  const fs::path& destination) {
    // The reader is freed on every way out, and before `inflating`, which belongs to the caller
    // and is what the callback reads from.
    std::unique_ptr<archive, int (*)(archive*)> reader(api.read_new(), api.read_free);
    api.support_format_tar(reader.get());
    api.support_format_gnutar(reader.get());
    if (api.open(reader.get(), &inflating, nullptr, read_callback, nullptr) != ARCHIVE_OK)
        return base::fail(fmt::format("Download interrupted: {}", reader_text(api, reader.get(), inflating)));
    while (true) {
        archive_entry* entry = nullptr;
        const int status = api.next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // The library's status codes fall as they get worse, so a mere warning passes and the
        // entry is still unpacked.
        if (status < ARCHIVE_WARN)
            return base::fail(fmt::format("Download interrupted: {}", reader_text(api, reader.get(), inflating)));
        const auto type = api.entry_filetype(entry);
        // Passing over an entry needs no reading of its data: the next `next_header` call skips
        // what is left of it.
        if (type != AE_IFREG && type != AE_IFDIR) continue;
        const char* name = api.entry_pathname(entry);
        auto target = inside(destination, name ? name : "");
        if (!target) return base::fail(fmt::format("Could not unpack the source: {} leaves the folder", name ? name : ""));
        if (type == AE_IFDIR) {
            std::error_code error;
            fs::create_directories(*target, error);
            if (error)
                return base::fail(fmt::format("Could not unpack the source: {}",
                                                  base::path_error_text(*target, error.value())));
            continue;
        }
        auto written = write_entry(api, reader.get(), *target);
        if (!written) return base::fail(fmt::format("Could not unpack the source: {}", written.error().message()));
    }
    return {};
}

}  // namespace

base::Result<fs::path> unpack_source_tarball(const BodyReader& body, const fs::path& destination,
                                                 std::uint64_t limit) {
    TORVANE_TRY_ASSIGN(const platform::archive::Api* loaded, platform::archive::api());
    Inflating inflating(body, limit);
    auto unpacked = unpack_entries(*loaded, inflating, destination);
    // Asked before the general error, because passing the limit also surfaces as an ordinary read
    // failure with no useful text.
    if (inflating.too_large) {
        empty_folder(destination);
        return base::fail(base::ErrorKind::TooLarge, too_large_text(limit));
    }
    if (!unpacked) return base::fail(std::move(unpacked).error());
    std::error_code error;
    std::vector<fs::path> folders;
    // The top folder is found by listing the destination, not from the entry names, so it relies
    // on the archive having a single one. Files beside it are ignored.
    for (fs::directory_iterator it(destination, error), end; !error && it != end; it.increment(error))
        if (it->is_directory() && !it->is_symlink()) folders.push_back(it->path());
    if (error) return base::fail(base::system_text(error.value()));
    if (folders.empty()) return base::fail("The source archive is empty.");
    return folders.front();
}

base::Result<fs::path> download_source_tarball(http_agent::Session& session,
                                                   const http_agent::WebSettings& settings, std::string_view url,
                                                   const fs::path& destination, std::uint64_t limit) {
    std::error_code error;
    // Leftovers of an earlier run go first, since the top folder is later found by listing this
    // folder.
    fs::remove_all(destination, error);
    fs::create_directories(destination, error);
    if (error) return base::fail(base::system_text(error.value()));
    TORVANE_TRY_ASSIGN(auto response, http_agent::http_get(session, url, settings));
    return unpack_source_tarball([&](std::span<char> buffer) { return response.read(buffer); }, destination, limit);
}

}  // namespace native_mods
