// The clipboard seam: TORVANE_LAUNCHER_CLIPBOARD sends copies to a file.

#include <gtest/gtest.h>

#include "desktop_seams/desktop_seams.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

TEST(Clipboard, TheOverrideIsTheVariableAsSetWhenItIsUsableText) {
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> want;
    };
    // An empty value counts as unset, and so does one that is not valid UTF-8. Blanks around a
    // path are kept, since they can be part of a file name.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"/tmp/\xff", std::nullopt},
        {" /tmp/clip.txt ", " /tmp/clip.txt "},
    };
    for (const auto& c : cases) {
        support::ScopedEnv env{{"TORVANE_LAUNCHER_CLIPBOARD", c.value}};
        EXPECT_EQ(desktop_seams::clipboard_override_path(), c.want) << c.value.value_or("(unset)");
    }
}

TEST(Clipboard, ACopyReplacesTheFileWithExactlyTheText) {
    support::TempDir dir;
    support::ScopedEnv env{{"TORVANE_LAUNCHER_CLIPBOARD", (dir / "clip").string()}};
    // Longer than the text copied next, so a write that did not cut the file short would leave a
    // tail behind.
    platform::write_atomically(dir / "clip", "older and longer").value();
    EXPECT_TRUE(desktop_seams::copy_to_clipboard_override("seed 42"));
    EXPECT_EQ(platform::read_bytes(dir / "clip").value(), "seed 42");
    EXPECT_TRUE(desktop_seams::copy_to_clipboard_override(""));  // a picture copies no text
    EXPECT_EQ(platform::read_bytes(dir / "clip").value(), "");

    // The folder does not exist, so the write fails. The copy still returns true, as the result
    // tells whether an override is set and not whether the file was written; the failure goes to
    // stderr as one line.
    env.set("TORVANE_LAUNCHER_CLIPBOARD", (dir / "missing" / "clip").string());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(desktop_seams::copy_to_clipboard_override("x"));
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line, (dir / "missing" / "clip").string() + ": No such file or directory (os error 2)\n");

    // With no override the function reports false and has taken nothing.
    env.set("TORVANE_LAUNCHER_CLIPBOARD", std::nullopt);
    EXPECT_FALSE(desktop_seams::copy_to_clipboard_override("x"));
}

}  // namespace
