// A stand-in program. Each run appends one JSON line to "{SCRIPTED_PROGRAM}.calls":
// its program name, arguments, working folder and environment. Then it
// answers as the script file SCRIPTED_PROGRAM says: a JSON object whose keys
// are "{program} {word}", "{word}", "{program}" or "*" (first match wins; the
// word is the first argument that is no option, skipping the values of
// "--dir" and "--resources"), each an object with any of
//   "write": {"relative path": "content"}  (relative to --dir, else the working folder)
//   "stdout", "stderr": text to print
//   "exit": the exit code
//   "write_env": {"VARIABLE": "content"}  (into the file the variable names)
//   "sleep_ms": how long to wait before answering
//   "wait_for": a file to wait for before answering (a minute at most), so a
//               test decides when the program answers
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "json/reader.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void record(const std::string& file, const std::string& program, const std::vector<std::string>& args) {
    json::Writer w;
    w.begin_object();
    w.key("program");
    w.string(program);
    w.key("args");
    w.begin_array();
    for (const auto& a : args) w.string(a);
    w.end_array();
    w.key("cwd");
    w.string(fs::current_path().string());
    w.key("env");
    w.begin_object();
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        const auto eq = entry.find('=');
        w.key(entry.substr(0, eq));
        w.string(entry.substr(eq + 1));
    }
    w.end_object();
    w.end_object();
    std::ofstream(file + ".calls", std::ios::app) << w.str() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const char* script_path = std::getenv("SCRIPTED_PROGRAM");
    if (!script_path) return 0;
    const std::string program = fs::path(argv[0]).filename().string();
    std::vector<std::string> args(argv + 1, argv + argc);
    record(script_path, program, args);

    std::string word;
    fs::path base = fs::current_path();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dir" || args[i] == "--resources") {
            if (args[i] == "--dir" && i + 1 < args.size()) base = args[i + 1];
            ++i;
            continue;
        }
        if (word.empty() && !args[i].starts_with("-")) word = args[i];
    }
    auto script = json::parse(read_file(script_path));
    if (!script) return 0;
    const json::Value* step = nullptr;
    for (const std::string& key : {program + " " + word, word, program, std::string("*")})
        if ((step = script->find(key))) break;
    if (!step) return 0;
    if (const auto* writes = step->find("write"); writes && writes->as_object())
        for (const auto& [name, content] : *writes->as_object()) {
            const fs::path target = base / name.view();
            fs::create_directories(target.parent_path());
            std::ofstream(target, std::ios::binary) << (content.as_string() ? content.as_string()->view() : "");
        }
    if (const auto* writes = step->find("write_env"); writes && writes->as_object())
        for (const auto& [name, content] : *writes->as_object())
            if (const char* target = std::getenv(std::string(name.view()).c_str()))
                std::ofstream(target, std::ios::binary) << (content.as_string() ? content.as_string()->view() : "");
    if (const auto* ms = step->find("sleep_ms"); ms && ms->as_u64())
        std::this_thread::sleep_for(std::chrono::milliseconds(*ms->as_u64()));
    if (const auto* file = step->find("wait_for"); file && file->as_string())
        for (int i = 0; i < 3000 && !fs::exists(file->as_string()->view()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (const auto* text = step->find("stdout"); text && text->as_string()) std::fputs(text->as_string()->c_str(), stdout);
    if (const auto* text = step->find("stderr"); text && text->as_string()) std::fputs(text->as_string()->c_str(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    if (const auto* code = step->find("exit"); code && code->as_u64()) return static_cast<int>(*code->as_u64());
    return 0;
}
