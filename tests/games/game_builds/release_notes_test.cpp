/*
 * Checks the conversion of Markdown release notes to plain text, the choice of a one-line headline
 * from them, and the error given when the Markdown library can't be used. The first two go through
 * the real library, so they need it installed on the machine that runs the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_builds/cmark_library.hpp"
#include "game_builds/release_notes.hpp"

using namespace game_builds;

namespace {

TEST(ReleaseNotes, MarkdownBecomesPlainText) {
    struct Case {
        std::string markdown, text;
    };
    // List numbers continue from the written start, nested items are indented by two spaces, and a
    // link keeps its target in brackets while an image keeps only its description. Even empty
    // notes give a single newline.
    const Case cases[] = {
        {"## What's new\n\n- Faster chunk loading\n- Fixed *water* flow\n",
         "What's new\n\n- Faster chunk loading\n- Fixed water flow\n"},
        {"3. three\n4. four\n   - nested\n   - again\n5. five",
         "3. three\n4. four\n  - nested\n  - again\n5. five\n"},
        {"See [docs](docs/install.md) and ![a map](map.png).", "See docs (docs/install.md) and a map.\n"},
        {"One\ntwo  \nthree\n\n---\n\n```\ncode line\n```\n> quoted `tick`", "One\ntwo\nthree\n\n---\ncode line\n\nquoted tick\n"},
        {"<b>html</b> stays out", "html stays out\n"},
        {"", "\n"},
        {"   \n\n", "\n"},
        {"text\u00a0\u2003", "text\n"},  // trailing white space of any kind goes
    };
    for (const auto& c : cases) EXPECT_EQ(release_notes_text(c.markdown).value(), c.text) << c.markdown;
}

TEST(ReleaseNotes, TheHeadlineIsTheFirstLongLine) {
    const std::string long_line(141, 'x');
    struct Case {
        std::string markdown;
        std::optional<std::string> headline;
    };
    // List markers are removed before a line is judged, and rules and short lines are passed over.
    // The limit is 140 characters, not bytes: 139 z's and two accented letters make 141, so the
    // cut falls after the first accented letter and an ellipsis follows.
    const Case cases[] = {
        {"# Short\n\n- - Reworked the inventory screen for controllers\n- later line that is long enough",
         "Reworked the inventory screen for controllers"},
        {"---\n\n" + long_line, std::string(140, 'x') + "\u2026"},
        {std::string(140, 'y'), std::string(140, 'y')},
        {std::string(139, 'z') + "\u00e9\u00e9", std::string(139, 'z') + "\u00e9\u2026"},
        {"short\n\n- tiny\n- items", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(release_notes_headline(c.markdown), c.headline) << c.markdown;
}

// The Markdown reader is opened on the first notes shown: a missing or wrong
// library is a sentence naming the Debian package.
TEST(ReleaseNotes, AMissingMarkdownReaderFailsWithASentence) {
    struct Case {
        std::string library, reason;
    };
    // The two cases fail at different steps. The first library can't be opened at all; libm opens
    // normally but lacks the first function looked up in it.
    const Case cases[] = {
        {"libtorvane-missing.so.0", "libtorvane-missing.so.0: cannot open shared object file"},
        {"libm.so.6", "libm.so.6 has no symbol cmark_parse_document"},
    };
    for (const auto& c : cases) {
        auto loaded = detail::load_cmark_api(c.library);
        ASSERT_FALSE(loaded) << c.library;
        const auto& message = loaded.error().message();
        EXPECT_TRUE(message.starts_with("The Markdown reader could not be loaded (")) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with("Install Debian's libcmark0.30.2 package to read release notes.")) << message;
    }
}

}  // namespace
