/*
 * Replaces a file by copying the new one beside it and then swapping with two renames in the same
 * folder, so the target name holds a whole file or, briefly, none. Each errno is saved before a
 * clean-up that could change it.
 */
#include "install/install.hpp"

#include <cerrno>
#include <system_error>
#include <unistd.h>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace install {
namespace {

platform::Error os_error(int code) { return platform::Error(platform::system_text(code), code); }

void remove_quietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

platform::Result<void> copy_replacing(const fs::path& source, const fs::path& target) {
    if (!target.has_parent_path()) return platform::fail(platform::Error("no folder", ENOENT));
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    const int pid = static_cast<int>(::getpid());
    const fs::path staging = folder / fmt::format("{}.update-{}", name, pid);
    fs::path aside;
    for (int n = 0; n < 100; ++n) {
        aside = folder / fmt::format("{}.old-{}-{}", name, pid, n);
        std::error_code ec;
        // The last name, n = 99, is taken even when occupied, so the search always ends; the
        // rename then replaces a plain file there.
        if (n == 99 || fs::symlink_status(aside, ec).type() == fs::file_type::not_found) break;
    }

    std::error_code ec;
    fs::copy_file(source, staging, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        remove_quietly(staging);
        return platform::fail(os_error(ec.value()));
    }
    // ENOENT means there was no old file, so a first copy goes on.
    if (::rename(target.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
        int code = errno;
        remove_quietly(staging);
        return platform::fail(os_error(code));
    }
    // When this fails, the old file is moved back under its own name.
    if (::rename(staging.c_str(), target.c_str()) != 0) {
        int code = errno;
        (void)::rename(aside.c_str(), target.c_str());
        remove_quietly(staging);
        return platform::fail(os_error(code));
    }
    // A running old program may stay until a later clean-up.
    remove_quietly(aside);
    return {};
}

}  // namespace install
