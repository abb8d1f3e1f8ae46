#include "platform/executable.hpp"

#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.hpp"

namespace platform {
namespace fs = std::filesystem;

const base::Result<fs::path>& executable_path() {
    static const base::Result<fs::path> path = []() -> base::Result<fs::path> {
        std::error_code ec;
        auto target = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return base::fail(base::system_text(ec.value()), ec.value());
        return target;
    }();
    return path;
}

int process_id() { return static_cast<int>(::getpid()); }

std::optional<fs::path> appimage_file(const fs::path& running) {
    auto dir = env::absolute_path("APPDIR");
    auto image = env::absolute_path("APPIMAGE");
    if (!dir || !image || !running.is_absolute()) return std::nullopt;
    const auto inside = running.lexically_normal();
    auto part = inside.begin();
    for (const auto& component : dir->lexically_normal()) {
        if (component.empty()) continue;  // a trailing separator
        if (part == inside.end() || *part != component) return std::nullopt;
        ++part;
    }
    std::error_code ec;
    if (!fs::is_regular_file(*image, ec)) return std::nullopt;
    return image;
}

bool is_executable_file(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace platform
