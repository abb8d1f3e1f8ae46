// port_check_stand_in <jar> <out>: copies $TORVANE_TEST_PORT_SCRIPT/<jar name>.json
// to <out>/check.json, makes <out>/carry and <out>/outside with one file in
// the carry folder, and appends the jar's name to runs.log in the script folder.
// Without a script for the jar it fails, as the real check does on a non-mod.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const char* script = std::getenv("TORVANE_TEST_PORT_SCRIPT");
    if (argc != 3 || !script) return 2;
    const fs::path jar = argv[1], out = argv[2], folder = script;
    std::ofstream(folder / "runs.log", std::ios::app) << jar.filename().string() << "\n";
    const auto answer = folder / (jar.filename().string() + ".json");
    if (!fs::exists(answer)) {
        std::cerr << "not a mod jar";
        return 1;
    }
    fs::create_directories(out / "carry" / "data");
    fs::create_directories(out / "outside");
    fs::copy_file(answer, out / "check.json", fs::copy_options::overwrite_existing);
    std::ofstream(out / "carry" / "data" / "carried.json") << jar.filename().string();
    return 0;
}
