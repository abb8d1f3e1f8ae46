// scripts/run.sh on a tree of its own: a small project with the program, the
// window module and a target only tests would build, and a setup that does
// nothing, so the script's own work is what runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Sets up a project around a copy of run.sh. The caller supplies main.cpp, which decides whether
// the build succeeds.
struct Tree {
    support::TempDir dir;
    explicit Tree(std::string_view program) {
        fs::create_directories(dir / "scripts");
        // The script is copied in so that it runs from within this tree, and the build directory
        // the test looks in is the tree's own.
        fs::copy_file(fs::path(TORVANE_SOURCE_ROOT) / "scripts" / "run.sh", dir / "scripts" / "run.sh");
        put(dir / "scripts" / "setup.sh", "#!/bin/sh\nexit 0\n");
        // A file written through a stream has no execute permission, so it is added here.
        fs::permissions(dir / "scripts" / "setup.sh", fs::perms::owner_all);
        put(dir / "CMakeLists.txt",
            "cmake_minimum_required(VERSION 3.25)\nproject(fake LANGUAGES CXX)\n"
            "set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)\n"
            "set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)\n"
            "add_executable(torvane-launcher main.cpp)\nadd_library(torvane-window MODULE window.cpp)\n"
            "add_executable(only-for-tests tests.cpp)\n");
        put(dir / "main.cpp", program);
        put(dir / "window.cpp", "int window_entry() { return 0; }\n");
        // The target only-for-tests belongs to CMake's default build, so building everything would
        // fail on this file. A successful run therefore shows that the script picked its targets.
        put(dir / "tests.cpp", "this is not C++ and only a full build would see it\n");
    }
    // The two words are there to be handed on to the launcher, which prints them in the first
    // test.
    support::Ran run() const {
        return support::run_program("/bin/bash", {(dir / "scripts" / "run.sh").string(), "one", "two"},
                                    {{"PATH", "/usr/bin:/bin"}, {"HOME", dir.path().string()}});
    }
};

TEST(RunScript, BuildsTheProgramAndItsWindowSaysWhereAndRunsIt) {
    Tree tree("#include <cstdio>\nint main(int, char** argv) { std::printf(\"ran %s %s\\n\", argv[1], argv[2]); }\n");
    auto ran = tree.run();
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // The comparison is exact, so standard output must hold the program's line alone; the script's
    // messages and the build's progress are looked for in standard error.
    EXPECT_EQ(ran.out, "ran one two\n");
    const auto program = tree.dir / "build" / "release" / "bin" / "torvane-launcher";
    EXPECT_NE(ran.err.find("run.sh: the launcher is " + program.string() + "\n"), std::string::npos) << ran.err;
    // CMake puts the lib prefix and .so suffix on a module on Linux. The file must lie beside the
    // program, as both output directories are set to bin.
    EXPECT_TRUE(fs::exists(program.parent_path() / "libtorvane-window.so"));
    EXPECT_NE(ran.err.find("[1/"), std::string::npos) << ran.err;  // the build's progress
}

TEST(RunScript, ABrokenBuildShowsItsErrorsAndExitsOne) {
    Tree tree("int main() { return undeclared_name; }\n");
    auto ran = tree.run();
    EXPECT_EQ(ran.exit_code, 1);
    // Nothing may be run after a failed build, so standard output stays empty, while the
    // compiler's own message, naming undeclared_name, has to get through to standard error.
    EXPECT_EQ(ran.out, "");
    EXPECT_NE(ran.err.find("undeclared_name"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("run.sh: the build failed: its errors are above\n"), std::string::npos) << ran.err;
}

}  // namespace
