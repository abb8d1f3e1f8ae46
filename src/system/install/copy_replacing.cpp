#include "install/install.hpp"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "platform/entries.hpp"
#include "platform/process.hpp"

namespace fs = std::filesystem;

namespace install {
namespace {

base::Error os_error(int code) { return base::Error(base::system_text(code), code); }

void remove_quietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

base::Result<void> copy_replacing(const fs::path& source, const fs::path& target) {
    if (!target.has_parent_path()) return base::fail(base::Error("no folder", ENOENT));
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    const auto pid = platform::own_pid();
    const fs::path staging = folder / fmt::format("{}.update-{}", name, pid);
    fs::path aside;
    for (int n = 0; n < 100; ++n) {
        aside = folder / fmt::format("{}.old-{}-{}", name, pid, n);
        std::error_code ec;
        if (n == 99 || fs::symlink_status(aside, ec).type() == fs::file_type::not_found) break;
    }

    std::error_code ec;
    fs::copy_file(source, staging, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        remove_quietly(staging);
        return base::fail(os_error(ec.value()));
    }
    // On the disk before it takes the program's name: a crash leaves the old
    // program or the whole new one, never a short file under that name.
    if (auto synced = platform::sync_file(staging); !synced) {
        remove_quietly(staging);
        return base::fail(os_error(synced.error().os_code()));
    }
    fs::rename(target, aside, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        const int code = ec.value();
        remove_quietly(staging);
        return base::fail(os_error(code));
    }
    fs::rename(staging, target, ec);
    if (ec) {
        const int code = ec.value();
        fs::rename(aside, target, ec);
        remove_quietly(staging);
        return base::fail(os_error(code));
    }
    // The new program is in place; a folder that cannot be flushed only weakens that.
    (void)platform::sync_folder(folder);
    // A running old program may stay until a later clean-up.
    remove_quietly(aside);
    return {};
}

}  // namespace install
