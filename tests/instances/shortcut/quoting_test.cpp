/*
 * Checks the quoting rules for link arguments, Exec lines, XML and the shell, and the file names
 * made for shortcuts. The Windows and desktop-entry quoters are tested by round trip:
 * windows_split and test_exec::split_exec play the reader, and the names in crafted_names must
 * come back unchanged as one argument. Fixed expected strings pin the exact spelling beside that,
 * because a round trip alone would accept a different but equivalent form.
 */
#include <gtest/gtest.h>

#include "shortcut/shortcut.hpp"
#include "split_exec.hpp"

namespace {

// How CommandLineToArgvW (and the C runtime) split a command line.
std::vector<std::string> windows_split(std::string_view line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        // Trailing spaces end the line without adding an empty argument.
        if (i == line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || line[i] != ' ')) {
            // Backslashes are counted first because their meaning depends on what follows the run.
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                // Before a quote, two backslashes stand for one, and an odd one left over makes
                // the quote literal. Three backslashes and a quote give one backslash and a quote
                // character; two and a quote give one backslash and open or close the quoting.
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2) arg += '"';
                else quoted = !quoted;
                ++i;
            } else {
                // With no quote after them, backslashes stand for themselves.
                arg.append(backslashes, '\\');
                if (i < line.size() && (quoted || line[i] != ' ')) arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

// Names chosen to break out of their quotes, add options or trigger expansion. The empty one must
// still arrive as an argument.
const std::string crafted_names[] = {
    "My World", "", "a\" --data x", "a\\\" --trust-native-code", "trail\\", "x\\\\\"y", "\" \"", "$HOME `id` %u 100%",
    "back\\slash", "line\nbreak", "tab\there", "caf\xC3\xA9",
};

TEST(WindowsQuote, EveryCraftedNameComesBackAsOneArgument) {
    for (const auto& name : crafted_names) {
        auto args = windows_split(shortcut::lnk_arguments(name));
        EXPECT_EQ(args, (std::vector<std::string>{"play", "--instance", name})) << name;
    }
    EXPECT_EQ(shortcut::lnk_arguments("a\"b"), "play --instance \"a\\\"b\"");
    // The backslash is doubled because it meets the closing quote, which would otherwise be read
    // as a literal one.
    EXPECT_EQ(shortcut::windows_quote("a\\"), "\"a\\\\\"");
}

TEST(DesktopExecQuote, AppliesBothEscapeLevelsAndDoublesPercent) {
    struct Case { std::string_view text, quoted; };
    // A line feed or carriage return takes just the string escape, whereas a quote, dollar sign,
    // backtick or backslash is escaped for the quoting first and then has its backslashes doubled.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"/opt/torvane launcher/torvane-launcher", "\"/opt/torvane launcher/torvane-launcher\""},
        {"a\"b", "\"a\\\\\"b\""},          // \" then the backslash escaped again
        {"$x`y`", "\"\\\\$x\\\\`y\\\\`\""},
        {"a\\b", "\"a\\\\\\\\b\""},        // four backslashes for one
        {"100%", "\"100%%\""},
        {"two\nlines\r", "\"two\\nlines\\r\""},
    };
    for (const auto& c : cases) EXPECT_EQ(shortcut::desktop_exec_quote(c.text), c.quoted) << c.text;
    // Control characters without an escape are refused with nullopt rather than dropped.
    EXPECT_EQ(shortcut::desktop_exec_quote("bell\x07"), std::nullopt);
    EXPECT_EQ(shortcut::desktop_exec_quote(std::string("nul\0", 4)), std::nullopt);
}

TEST(DesktopExecQuote, ADesktopEntryReaderGetsTheTextBack) {
    for (const auto& name : crafted_names) {
        auto quoted = shortcut::desktop_exec_quote(name);
        ASSERT_TRUE(quoted) << name;
        EXPECT_EQ(test_exec::split_exec(*quoted), std::vector<std::string>{name}) << *quoted;
    }
}

TEST(OtherQuoting, XmlAndShell) {
    EXPECT_EQ(shortcut::xml_escape("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d'");
    // Text that already looks escaped is escaped again, so that it reads back as written.
    EXPECT_EQ(shortcut::xml_escape("&lt;"), "&amp;lt;");
    EXPECT_EQ(shortcut::shell_quote("it's"), "'it'\\''s'");
}

TEST(ShortcutFileName, ReplacesTrimsAndFallsBack) {
    using shortcut::ShortcutKind;
    struct Case { std::string_view shown; ShortcutKind kind; std::string_view file; };
    // Forbidden and control characters turn into one dash each, so the nine after the q give nine
    // dashes, and a two-byte control gives one. Blanks and dots are trimmed from the ends; if
    // nothing is left, Instance takes the name's place.
    const Case cases[] = {
        {"My World", ShortcutKind::ShellLink, "My World (Torvane).lnk"},
        {"a/b:c", ShortcutKind::ShellLink, "a-b-c (Torvane).lnk"},
        {". . .", ShortcutKind::ShellLink, "Instance (Torvane).lnk"},
        {"  ..x.. ", ShortcutKind::DesktopEntry, "x (Torvane).desktop"},
        {"q\"*<>?\\|\t\x7f", ShortcutKind::AppBundle, "q--------- (Torvane).app"},
        {"\xC2\x85name\xC2\x9F", ShortcutKind::DesktopEntry, "-name- (Torvane).desktop"},
        {"", ShortcutKind::DesktopEntry, "Instance (Torvane).desktop"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortcut::shortcut_file_name(c.shown, c.kind), c.file) << c.shown;
    // The two bytes of the accented letter make a single dash.
    EXPECT_EQ(shortcut::instance_slug("My World_2\xC3\xA9"), "My-World-2-");
}

}  // namespace
