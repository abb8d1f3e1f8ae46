/*
 * Takes a picture the player picked through checks that go from cheap to costly, then stores it as
 * the single background in the launcher's folder. import_background_picture looks at the name, the
 * file's status and size, the bytes and finally the header, and touches the folder only once all
 * of them pass. The returned name is what background_picture_path later turns back into a path.
 */
#include "themes/background.hpp"

#include <cerrno>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "i18n/i18n.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "settings/background.hpp"
#include "themes/picture_header.hpp"

namespace themes {
namespace {

// Returns the extension in lower case without its dot, so "Photo.JPG" gives "jpg". Only A to Z are
// folded, independent of the locale. A name ending in a bare dot, or one such as ".png" with
// nothing before the dot, has no usable extension.
std::optional<std::string> picture_extension(const std::filesystem::path& source) {
    std::string extension = source.extension().string();
    if (extension.size() < 2) return std::nullopt;
    extension.erase(0, 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "webp") return extension;
    return std::nullopt;
}

// Old copies go; a failure leaves one behind, which the next import takes.
void remove_other_backgrounds(const std::filesystem::path& folder, const std::string& keep) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // Matching goes by prefix, whatever the extension, so a new JPEG also replaces an old PNG. A
    // listing error just ends the loop.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = base::lossy_text(it->path().filename().native());
        if (name.size() > 10 && name.starts_with("background-") && name != keep)
            (void)platform::remove_file(it->path());
    }
}

}  // namespace

std::optional<std::filesystem::path> background_picture_path(const std::filesystem::path& folder,
                                                             std::optional<std::string_view> name) {
    if (!name) return std::nullopt;
    return settings::background_picture_path(folder, *name);
}

base::Result<std::string> import_background_picture(const std::filesystem::path& folder,
                                                        const std::filesystem::path& source) {
    const std::string shown = base::display(source);
    // The name decides before the file is opened.
    const auto extension = picture_extension(source);
    if (!extension)
        return base::fail(i18n::translate_with("{path}: a PNG, JPEG or WebP picture, please.", {{"path", shown}}));

    std::error_code ec;
    const auto status = std::filesystem::status(source, ec);
    // Tested before ec, which may be set for a missing file as well and would give the general
    // error text instead.
    if (status.type() == std::filesystem::file_type::not_found)
        return base::fail(i18n::translate_with("There is no picture at {path}.", {{"path", shown}}), ENOENT);
    if (ec) return base::fail(base::file_error(source, ec.value()));
    // Rejects a big file before reading it; exactly 40 × 1024 × 1024 bytes still passes. Anything
    // but a regular file skips this, so the read gets the same limit.
    if (std::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = std::filesystem::file_size(source, ec);
        if (ec) return base::fail(base::file_error(source, ec.value()));
        if (size > background_size_limit)
            return base::fail(i18n::translate_with("{path} is over 40 MB.", {{"path", shown}}));
    }
    TORVANE_TRY_ASSIGN(std::string bytes, platform::read_bytes(source, background_size_limit));

    const auto header = read_picture_header(bytes);
    if (!header)
        return base::fail(i18n::translate_with("{path} isn't a picture the launcher can read.", {{"path", shown}}));
    // Both sides count: 64×64 passes, 63×2000 doesn't.
    if (header->width < background_minimum_side || header->height < background_minimum_side)
        return base::fail(i18n::translate_with(
            "{path} is {width}×{height}: too small to fill Home.",
            {{"path", shown}, {"width", std::to_string(header->width)}, {"height", std::to_string(header->height)}}));

    std::filesystem::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));

    // The digest covers the contents, so importing the same picture again under the same extension
    // gives the same name, while a different picture gets a new one.
    const std::string name = fmt::format(
        "background-{}.{}", platform::digest::hex_of(platform::digest::Algorithm::sha1, bytes).substr(0, 12),
        *extension);
    // Through a temporary sibling, so a failed write never leaves half a picture under the name.
    if (auto written = platform::write_atomically(folder / name, bytes); !written) {
        const int code = written.error().os_code();
        return base::fail(code ? base::path_error_text(name, code) : written.error().message(), code);
    }
    // Runs only after the new file is written, so a failed import leaves the previous background
    // in place.
    remove_other_backgrounds(folder, name);
    return name;
}

}  // namespace themes
