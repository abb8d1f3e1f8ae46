/*
 * Ties process-wide resources to object lifetimes: a temporary folder, one of a few lock files,
 * and environment variables. The constructors acquire and throw when they cannot; the destructors
 * undo without throwing. Environment changes touch the whole process, so nested scopes must end in
 * the reverse order of their start.
 */
#include "support/scoped.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace support {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, so the same string
    // afterwards holds the real folder name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/torvane-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(path_, ec);
}

LauncherCopySlot::LauncherCopySlot() {
    // The build folder is shared by every test program of one run; a lone
    // run outside ctest falls back to the temporary folder.
    const char* build = std::getenv("TORVANE_TEST_BINARY_DIR");
    const std::filesystem::path folder = build && *build ? std::filesystem::path(build) : std::filesystem::temp_directory_path();
    constexpr int slots = 2;
    for (;;) {
        // Both slots are tried before any sleep. A slot held elsewhere just moves on to the next,
        // while any other error throws, since retrying it could loop forever.
        for (int slot = 0; slot < slots; ++slot) {
            auto locked = platform::open_locked(folder / ("launcher-copy-" + std::to_string(slot) + ".lock"),
                                                platform::LockMode::Exclusive);
            if (locked) {
                lock_ = std::move(*locked);
                return;
            }
            if (!platform::lock_would_block(locked.error())) throw std::runtime_error("cannot open a launcher copy slot");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ScopedEnv::ScopedEnv(std::initializer_list<std::pair<std::string, std::optional<std::string>>> vars) {
    for (const auto& [name, value] : vars) set(name, value);
}

void ScopedEnv::set(const std::string& name, std::optional<std::string> value) {
    const char* old = std::getenv(name.c_str());
    // The old value is saved before the change, once per call even for a repeated name. With A=1,
    // setting 2 and then 3 saves 1 and then 2.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
    // Newest first, so a name set twice ends at its oldest value: in that example A goes back to
    // 2, then to 1.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
}

ScopedEnv no_proxy_environment() {
    // Names are case-sensitive, so both spellings are unset. The object is built directly in the
    // caller, which is why the deleted copy does no harm.
    return ScopedEnv({{"HTTP_PROXY", std::nullopt}, {"http_proxy", std::nullopt},
                      {"HTTPS_PROXY", std::nullopt}, {"https_proxy", std::nullopt},
                      {"ALL_PROXY", std::nullopt}, {"all_proxy", std::nullopt},
                      {"NO_PROXY", std::nullopt}, {"no_proxy", std::nullopt}});
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace support
