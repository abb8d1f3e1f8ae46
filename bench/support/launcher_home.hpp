// What the benchmarks that start the real launcher share: a private home
// whose web addresses fail at once on a closed port (plus any a benchmark
// serves itself), the environment that points the launcher at it, the
// launcher beside the benchmarks, and a run of a program to its end.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace bench_support {

// The folder of the running benchmark.
inline std::filesystem::path own_folder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// The launcher of the same build: <build>/bin/torvane-launcher.
inline std::filesystem::path launcher_program() {
    return own_folder().parent_path().parent_path() / "bin" / "torvane-launcher";
}

// What a started program's output goes to.
enum class Output { Kept, StdoutQuiet, Quiet };

// Starts `argv` with exactly `env` and does not wait; its process id, or -1.
inline pid_t start_program(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                           Output output = Output::Kept) {
    std::vector<std::string> words;
    for (const auto& [name, value] : env) words.push_back(name + "=" + value);
    std::vector<char*> args, vars;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : words) vars.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    vars.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (output != Output::Kept) {
            if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                if (output == Output::Quiet) dup2(quiet, STDERR_FILENO);
            }
        }
        execve(args[0], args.data(), vars.data());
        _exit(127);
    }
    return pid;
}

// Starts `argv` with exactly `env` and waits for it; its exit code, or -1.
// What the program prints stays out of the benchmark's table.
inline int run_program(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    const pid_t pid = start_program(argv, env, Output::StdoutQuiet);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// xdotool with `words` (its own quoting: no shell words beyond them), quiet; its exit code.
inline int xdotool(const std::string& words) { return std::system(("xdotool " + words + " >/dev/null 2>&1").c_str()); }

// The numbers of a file written one per line (the window's timed steps).
inline std::vector<double> read_numbers(const std::filesystem::path& file) {
    std::vector<double> out;
    std::ifstream in(file);
    for (double number; in >> number;) out.push_back(number);
    return out;
}

class LauncherHome {
public:
    // `more_overrides`: further `"address": "address"` members of the endpoint overrides.
    explicit LauncherHome(std::string_view name, std::string_view more_overrides = {})
        : root(std::filesystem::temp_directory_path() / fmt::format("torvane-{}-{}", name, getpid())) {
        std::filesystem::create_directories(root / "launcher");
        std::filesystem::permissions(root, std::filesystem::perms::owner_all);  // the runtime folder is private
        std::ofstream(root / "overrides.json")
            << R"({"https://api.github.com/": "http://127.0.0.1:9/", "https://github.com/": "http://127.0.0.1:9/",)"
            << R"( "https://raw.githubusercontent.com/": "http://127.0.0.1:9/")"
            << (more_overrides.empty() ? "" : ", ") << more_overrides << "}";
    }
    ~LauncherHome() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    LauncherHome(const LauncherHome&) = delete;
    LauncherHome& operator=(const LauncherHome&) = delete;

    // The launcher's folders in the home, Home first, software GL, the display kept.
    std::map<std::string, std::string> environment() const {
        const std::string r = root.string();
        std::map<std::string, std::string> env = {
            {"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}, {"HOME", r}, {"XDG_CONFIG_HOME", r + "/config"},
            {"XDG_DATA_HOME", r + "/data"}, {"XDG_CACHE_HOME", r + "/cache"}, {"XDG_STATE_HOME", r + "/state"},
            {"XDG_RUNTIME_DIR", r}, {"TORVANE_HOME", r + "/game"}, {"TORVANE_LAUNCHER_HOME", r + "/launcher"},
            {"TORVANE_LAUNCHER_TRASH", r + "/trash"}, {"TORVANE_ENDPOINT_OVERRIDES", r + "/overrides.json"},
            {"TORVANE_LAUNCHER_PAGE", "home"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}};
        for (const char* keep : {"DISPLAY", "XAUTHORITY"})
            if (const char* value = std::getenv(keep)) env[keep] = value;
        return env;
    }

    // The data question answered with every switch off, as it is at every
    // start after a player's first: the window opens on its page with
    // nothing over it. A window benchmark whose peer shows nothing but its
    // content pairs the same work only so.
    void answer_first_start_question() const {
        const auto folder = root / "game" / "telemetry";
        std::filesystem::create_directories(folder);
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::ofstream(folder / "consent.json") << fmt::format(
            R"({{"version": 2, "answered": {}, "choices": {{"performance": false, "crashes": false, "bugs": false, "benchmarks": false}}}})",
            now);
    }

    const std::filesystem::path root;
};

// What a window benchmark says of the renderer both its windows draw with.
inline constexpr const char* software_renderer_note =
    "both windows in Qt Quick's software renderer (QT_QUICK_BACKEND=software)";

// `env` with Qt Quick's software renderer named for the window started with
// it: given to ours and to the peer alike, so neither draws through a GL
// driver the other skips (LIBGL_ALWAYS_SOFTWARE only spares ours the probe).
inline std::map<std::string, std::string> with_software_renderer(std::map<std::string, std::string> env) {
    env.erase("LIBGL_ALWAYS_SOFTWARE");
    env["QT_QUICK_BACKEND"] = "software";
    return env;
}

// `env` with no renderer named: each window picks as on a machine without a
// GPU (ours probes OpenGL and takes the software renderer on llvmpipe; a
// plain Qt Quick window draws through OpenGL on llvmpipe).
inline std::map<std::string, std::string> with_default_renderer(std::map<std::string, std::string> env) {
    env.erase("LIBGL_ALWAYS_SOFTWARE");
    env.erase("QT_QUICK_BACKEND");
    return env;
}

}  // namespace bench_support
