// The source tree keeps its OS work in one place: no source outside the
// platform library includes a system header of the OS layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Returns one "path:line: text" entry for each match, with the path relative to root. Both src and
// libs must exist below root, as the iterator throws on a missing folder.
std::vector<std::string> os_includes_outside_platform(const fs::path& root) {
    // Anchored at the start of the line, so an include after "//" does not match, while spaces
    // around the "#" are allowed. Only the angle bracket form counts.
    static const std::regex os_header(R"(^\s*#\s*include\s*<((unistd|fcntl|dlfcn|spawn|dirent)\.h|sys/[^>]*)>)");
    std::vector<std::string> found;
    for (const char* top : {"src", "libs"}) {
        for (auto it = fs::recursive_directory_iterator(root / top); it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_directory() && it->path() == root / "libs" / "platform") {
                // Without this, continue would skip only the entry of the folder itself and the
                // loop would still go down into it.
                it.disable_recursion_pending();
                continue;
            }
            const auto extension = it->path().extension();
            if (!it->is_regular_file() || (extension != ".cpp" && extension != ".hpp" && extension != ".h" &&
                                           extension != ".cc" && extension != ".c"))
                continue;
            std::ifstream in(it->path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                if (std::regex_search(line, os_header))
                    found.push_back(fs::relative(it->path(), root).string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return found;
}

TEST(SourceLayout, TheScanNamesEachOffendingLineAndSparesThePlatformLibrary) {
    support::TempDir root;
    auto put = [&](const fs::path& name, std::string_view text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    // Each file stands for one rule: an include in a comment, a plain hit on the second line,
    // extra spaces, the exempt library, and an extension that is not source code.
    put("src/a/ok.cpp", "#include <cerrno>\n#include \"platform/files.hpp\"\n// #include <unistd.h> in a comment\n");
    put("src/a/bad.cpp", "#include <vector>\n#include <sys/stat.h>\n");
    put("libs/json/bad.hpp", "  #  include <dirent.h>\n");
    put("libs/platform/walk.cpp", "#include <unistd.h>\n#include <fcntl.h>\n");
    put("src/b/notes.txt", "#include <unistd.h>\n");
    auto found = os_includes_outside_platform(root.path());
    // Folders are walked in no fixed order, so the findings are sorted before comparing.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"libs/json/bad.hpp:1:   #  include <dirent.h>",
                                               "src/a/bad.cpp:2: #include <sys/stat.h>"}));
}

TEST(SourceLayout, OsHeadersOnlyInThePlatformLibrary) {
    const fs::path root = TORVANE_SOURCE_ROOT;
    // Stops a wrong root with a clear message before the scan would throw.
    ASSERT_TRUE(fs::is_directory(root / "src")) << root;
    // All findings are joined into one string, so a single failure shows the complete list.
    std::string listed;
    for (const auto& line : os_includes_outside_platform(root)) listed += line + "\n";
    EXPECT_EQ(listed, "") << "OS work belongs in libs/platform; these files include OS headers:\n" << listed;
}

}  // namespace
