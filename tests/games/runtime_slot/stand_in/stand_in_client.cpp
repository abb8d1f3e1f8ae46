// Records its arguments, environment and working folder as JSON in the file
// STAND_IN_RECORD names, then does what the other STAND_IN_ variables say:
// print bytes or numbered lines, wait until a file exists, end with a code or
// a signal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "json/value.hpp"
#include "json/writer.hpp"

extern char** environ;

int main(int argc, char** argv) {
    if (const char* record = std::getenv("STAND_IN_RECORD")) {
        json::Writer w;
        w.begin_object();
        w.key("argv");
        w.begin_array();
        for (int i = 0; i < argc; ++i) w.string(argv[i]);
        w.end_array();
        w.key("env");
        w.begin_object();
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            const auto eq = entry.find('=');
            w.key(entry.substr(0, eq));
            w.string(entry.substr(eq + 1));
        }
        w.end_object();
        w.key("cwd");
        w.string(std::filesystem::current_path().string());
        w.end_object();
        const std::string temp = std::string(record) + ".tmp";
        std::ofstream(temp) << w.str();
        std::rename(temp.c_str(), record);
    }
    if (const char* text = std::getenv("STAND_IN_PRINT")) {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
    if (const char* lines = std::getenv("STAND_IN_LINES")) {
        const long count = std::atol(lines);
        for (long i = 0; i < count; ++i) std::printf("line %ld of the stand-in client's output\n", i);
        std::fflush(stdout);
    }
    if (const char* wait_for = std::getenv("STAND_IN_WAIT_FOR"))
        while (!std::filesystem::exists(wait_for)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (const char* signal = std::getenv("STAND_IN_SIGNAL")) {
        std::signal(std::atoi(signal), SIG_DFL);
        std::raise(std::atoi(signal));
    }
    if (const char* code = std::getenv("STAND_IN_EXIT")) return std::atoi(code);
    return 0;
}
