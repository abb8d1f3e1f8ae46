/*
 * Answers questions about the running program and starts it again. start_self_again joins
 * executable_path and own_arguments into a new command with one environment variable set.
 * appimage_file decides from APPDIR and APPIMAGE whether a given program runs from inside an
 * AppImage.
 */
#include "platform/executable.hpp"

#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"

namespace platform {
namespace fs = std::filesystem;

const base::Result<fs::path>& executable_path() {
    // Worked out on the first call and kept, a failure included.
    static const base::Result<fs::path> path = []() -> base::Result<fs::path> {
        std::error_code ec;
        auto target = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return base::fail(base::system_text(ec.value()), ec.value());
        return target;
    }();
    return path;
}

int process_id() { return static_cast<int>(::getpid()); }

base::Result<std::vector<std::string>> own_arguments() {
    TORVANE_TRY_ASSIGN(const auto text, read_bytes("/proc/self/cmdline"));
    // NUL-terminated words; the first is the program's name.
    std::vector<std::string> words;
    std::size_t at = 0;
    // "prog\0-v\0\0" gives "prog", "-v" and an empty word, so empty arguments survive.
    while (at < text.size()) {
        const auto end = text.find('\0', at);
        words.emplace_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // The check matters because erasing from an empty vector is undefined.
    if (!words.empty()) words.erase(words.begin());
    return words;
}

base::Result<void> start_self_again(std::string_view name, std::string_view value) {
    const auto& program = executable_path();
    if (!program) return base::fail(program.error());
    TORVANE_TRY_ASSIGN(auto arguments, own_arguments());
    Command command;
    // The resolved path stands in for the name this process was called by, which own_arguments
    // leaves out.
    command.argv.push_back(program->string());
    for (auto& word : arguments) command.argv.push_back(std::move(word));
    command.environment = current_environment();
    // Replaces a value inherited under the same name.
    command.environment[std::string(name)] = std::string(value);
    command.in = command.out = command.err = Stdio::Inherit;
    TORVANE_TRY(start_detached(std::move(command)));
    return {};
}

std::optional<fs::path> appimage_file(const fs::path& running) {
    auto dir = env::absolute_path("APPDIR");
    auto image = env::absolute_path("APPIMAGE");
    if (!dir || !image || !running.is_absolute()) return std::nullopt;
    const auto inside = running.lexically_normal();
    auto part = inside.begin();
    for (const auto& component : dir->lexically_normal()) {
        if (component.empty()) continue;  // a trailing separator
        // Whole components are compared: with APPDIR /tmp/app, /tmp/app/bin/x is inside and
        // /tmp/application/x is not.
        if (part == inside.end() || *part != component) return std::nullopt;
        ++part;
    }
    std::error_code ec;
    // With an error code given, a missing image is a plain false and does not throw.
    if (!fs::is_regular_file(*image, ec)) return std::nullopt;
    return image;
}

bool is_executable_file(const fs::path& path) {
    struct stat info {};
    // stat follows links, so a link to a program passes. Folders can carry execute bits too, hence
    // the test for a regular file.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace platform
