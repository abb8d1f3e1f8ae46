#include "support/scripted.hpp"

#include <fstream>
#include <sstream>

#include "json/reader.hpp"

namespace support {
namespace fs = std::filesystem;

Scripted::Scripted(fs::path folder) : script_(std::move(folder) / "script.json") {
    fs::create_directories(script_.parent_path());
    // An empty object matches no key, so an unscripted run is recorded and exits with 0.
    answer("{}");
}

void Scripted::install_as(const fs::path& path) const {
    fs::create_directories(path.parent_path());
    fs::copy_file(SCRIPTED_PROGRAM_BINARY, path, fs::copy_options::overwrite_existing);
}

void Scripted::answer(const std::string& script) const { std::ofstream(script_, std::ios::trunc) << script; }

std::vector<json::Value> Scripted::calls() const {
    std::vector<json::Value> calls;
    std::ifstream in(fs::path(script_).concat(".calls"));
    for (std::string line; std::getline(in, line);)
        if (auto value = json::parse(line)) calls.push_back(std::move(*value));
    return calls;
}

std::vector<std::vector<std::string>> Scripted::args() const {
    std::vector<std::vector<std::string>> all;
    for (const auto& call : calls()) {
        std::vector<std::string> words;
        // A word that is not text becomes "" to keep the later positions right.
        if (const auto* list = call.find("args"); list && list->as_array())
            for (const auto& word : *list->as_array()) words.push_back(word.as_string() ? word.as_string()->str() : "");
        all.push_back(std::move(words));
    }
    return all;
}

void Scripted::forget_calls() const {
    std::error_code ec;
    // A record that does not exist yet is no error here.
    fs::remove(fs::path(script_).concat(".calls"), ec);
}

}  // namespace support
