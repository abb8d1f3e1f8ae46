#include "install/install.hpp"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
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

base::Result<void> copy_folder_replacing(const fs::path& source, const fs::path& target) {
    if (!target.has_parent_path()) return base::fail(base::Error("no folder", ENOENT));
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    const auto pid = platform::own_pid();
    const fs::path staging = folder / fmt::format("{}.update-{}", name, pid);
    const fs::path aside = folder / fmt::format("{}.old-{}-0", name, pid);
    std::error_code ec;
    // Names of this process's own: whatever holds them is a leftover of an
    // earlier run (links are removed, never followed).
    fs::remove_all(staging, ec);
    fs::remove_all(aside, ec);
    fs::copy(source, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        const int code = ec.value();
        fs::remove_all(staging, ec);
        return base::fail(os_error(code));
    }
    fs::rename(target, aside, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        const int code = ec.value();
        fs::remove_all(staging, ec);
        return base::fail(os_error(code));
    }
    fs::rename(staging, target, ec);
    if (ec) {
        const int code = ec.value();
        fs::rename(aside, target, ec);
        fs::remove_all(staging, ec);
        return base::fail(os_error(code));
    }
    (void)platform::sync_folder(folder);
    fs::remove_all(aside, ec);
    return {};
}

base::Result<void> copy_replacing(const fs::path& source, const fs::path& target) {
    if (!target.has_parent_path()) return base::fail(base::Error("no folder", ENOENT));
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    const auto pid = platform::own_pid();
    fs::path aside;
    for (int n = 0; n < 100; ++n) {
        aside = folder / fmt::format("{}.old-{}-{}", name, pid, n);
        std::error_code ec;
        if (n == 99 || fs::symlink_status(aside, ec).type() == fs::file_type::not_found) break;
    }

    // A new file under a name of its own, on the disk before it takes the
    // program's name: a crash leaves the old program or the whole new one,
    // never a short file under that name, and a link planted at a staging
    // name is passed over, never written through.
    auto staged = platform::copy_beside(source, target, ".update-");
    if (!staged) return base::fail(os_error(staged.error().os_code()));
    const fs::path staging = *staged;
    std::error_code ec;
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
