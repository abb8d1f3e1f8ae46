// scripts/long_functions.py on small sources of its own: what it counts as a
// function and how long, and what it leaves alone (tables, classes, braces in
// comments and literals); and over the launcher's sources, which hold no
// function past its limit.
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

support::Ran list_long(const fs::path& folder, int limit) {
    return support::run_program("/usr/bin/python3", {(fs::path(TORVANE_SOURCE_ROOT) / "scripts" / "long_functions.py").string(),
                                                      "--limit", std::to_string(limit), folder.string()},
                                {{"PATH", "/usr/bin:/bin"}});
}

// Past a limit of five lines: the constructor, the function with a raw string,
// the lambda at namespace scope, the function in an `extern "C"` block and the
// QML function.
constexpr std::string_view cpp = R"cpp(#include <string>
namespace demo {
namespace {
// A table of ten lines is data, not a function.
constexpr int table[] = {
    1,
    2,
    3,
    4,
    5,
    6,
    7,
};
}  // namespace

class Widget : public Base {
    Q_OBJECT
    Q_PROPERTY(int a READ a)
    Q_PROPERTY(int b READ b)
    Q_PROPERTY(int c READ c)
public:
    Widget() : first_{1}, second_(2) {
        // } in a comment
        const char* text = "{{ not a brace";
        const char brace = '{';
        (void)text;
        (void)brace;
    }
    int a() const { return 1; }
};

int short_one(int x) {
    return x + 1;
}

std::string with_raw(int n) {
    std::string text = R"(}}}{)";
    if (n > 0) {
        text += "x";
    }
    return text;
}

const auto named_lambda = [](int x) {
    int y = x;
    y += 1;
    y += 2;
    return y;
};

}  // namespace demo

extern "C" {
int exported(int x) {
    int y = x;
    y += 1;
    y += 2;
    return y;
}
}
)cpp";

constexpr std::string_view qml = R"qml(import QtQuick
Item {
    function reveal(name) {
        var found = false
        for (var i = 0; i < 3; ++i)
            found = found || name === "}"
        return found
    }
    onWidthChanged: {
        x = 1
    }
}
)qml";

TEST(LongFunctions, ListsFunctionsPastTheLimitLongestFirstAndLeavesTablesAlone) {
    support::TempDir dir;
    put(dir / "src" / "demo.cpp", cpp);
    put(dir / "src" / "page" / "Page.qml", qml);
    const auto src = (dir / "src").string();
    auto ran = list_long(dir / "src", 5);
    EXPECT_EQ(ran.exit_code, 1) << ran.err;
    EXPECT_EQ(ran.err, "");
    // The constructor's braced member and the literals' braces end nothing;
    // the table, the one-line member, the short function and the handler
    // block are not listed.
    EXPECT_EQ(ran.out, src + "/demo.cpp:22: Widget (7 lines)\n" +       //
                           src + "/demo.cpp:36: with_raw (7 lines)\n" +  //
                           src + "/demo.cpp:44: named_lambda (6 lines)\n" +  //
                           src + "/demo.cpp:54: exported (6 lines)\n" +      //
                           src + "/page/Page.qml:3: reveal (6 lines)\n");
}

TEST(LongFunctions, NothingPastTheLimitListsNothingAndExitsZero) {
    support::TempDir dir;
    put(dir / "src" / "demo.cpp", cpp);
    put(dir / "src" / "page" / "Page.qml", qml);
    auto ran = list_long(dir / "src", 7);
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(ran.out, "");
}

// The launcher's own sources: no function runs past 120 lines; the message
// names each one that does, longest first.
TEST(LongFunctions, NoFunctionOfTheSourcesRunsPastTheLimit) {
    auto ran = list_long(fs::path(TORVANE_SOURCE_ROOT) / "src", 120);
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.exit_code, 0) << "functions over 120 lines, to cut into named steps:\n" << ran.out;
}

}  // namespace
