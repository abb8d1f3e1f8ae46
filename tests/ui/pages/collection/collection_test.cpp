/*
 * Checks the consent rows, the reading of the saved consent and the starting state of the
 * collection and GitHub pages, all without a window. A row is built from the choices as they
 * stand, and its click reports back through ConsentTarget, which RecordingView implements here to
 * record the calls. The consent cases write a file under a temporary root and construct a
 * CollectionPaneState on it, since the constructor does the reading.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "collection/collection.hpp"
#include "i18n/i18n.hpp"
#include "support/scoped.hpp"

namespace collection {
namespace {

// Rows are built with this same palette, so the colour checks compare which role a text takes and
// not fixed numbers.
const appearance::Palette palette = appearance::resolve_appearance(shared_enums::Appearance::Dark, {},
                                                                   appearance::WindowAppearance::Dark, std::nullopt);

// Takes the window's place: choices is indexed by kind without a bounds check, so a kind has to be
// below 4.
struct RecordingView : ConsentTarget {
    std::array<bool, 4> choices{};
    int sets = 0, redraws = 0;
    void set_consent_choice(std::uint8_t kind, bool on) override {
        choices[kind] = on;
        ++sets;
    }
    void redraw() override { ++redraws; }
};

TEST(ConsentRows, TwoClicksBeforeTheNextFrameChangeTheChoiceOnce) {
    auto view = std::make_shared<RecordingView>();
    const auto kinds = telemetry_kinds();
    ASSERT_EQ(kinds.size(), 4U);
    // The row keeps on = false from the moment it is built, so both clicks ask for true. If a
    // click flipped the view's current value instead, the second would turn the choice off again.
    const ConsentRow row = consent_ask_row(kinds[1], view->choices, palette, view);
    EXPECT_EQ(row.switch_id, "ask-crash");
    EXPECT_FALSE(row.on);
    EXPECT_EQ(row.title.text, "Crash reports");
    EXPECT_EQ(row.title.colour, palette.text);
    EXPECT_EQ(row.description.colour, palette.text_muted);
    EXPECT_EQ(row.bottom_border, palette.divider);
    row.click();
    row.click();
    EXPECT_TRUE(view->choices[1]);
    EXPECT_EQ(view->redraws, 2);

    // Only a row built again from the changed choices shows the switch as on.
    const ConsentRow next = consent_ask_row(kinds[1], view->choices, palette, view);
    EXPECT_TRUE(next.on);
    view.reset();
    next.click();  // the view is gone: nothing happens
}

TEST(ConsentRows, KindsInOrderWithTheCommunityHost) {
    const char* ids[] = {"ask-perf", "ask-crash", "ask-bug", "ask-benchmark"};
    // A kind's number equals its place in the list, which lets the test above use kinds[1] and
    // choices[1] for the same kind.
    for (std::uint8_t i = 0; i < 4; ++i) {
        EXPECT_EQ(telemetry_kinds()[i].kind, i);
        EXPECT_EQ(telemetry_kinds()[i].switch_id, ids[i]);
    }
    EXPECT_EQ(kind_description(telemetry_kinds()[3]),
              std::string("The results of benchmarks you run, for the community results on ") +
                  std::string(community_host) + ".");
    // The host goes in after the lookup, so the sentence has a translation.
    i18n::set_language(3);  // German, from its shipped catalogue
    const auto german = kind_description(telemetry_kinds()[3]);
    // The language is shared by the whole process, so it goes back to English for the tests that
    // follow.
    i18n::set_language(i18n::english);
    // A sentence missing from the catalogue would come back in English and still contain these
    // words.
    EXPECT_EQ(german.find("benchmarks you run"), std::string::npos) << german;
    EXPECT_NE(german.find(community_host), std::string::npos) << german;
}

TEST(StartupStates, ConsentFileCasesAndTheGithubLinkField) {
    support::TempDir root;
    const auto file = root / "telemetry" / "consent.json";
    // Without this folder the ofstream below would fail silently and each case would read as a
    // missing file.
    std::filesystem::create_directories(file.parent_path());
    const telemetry::Consent none{};
    const telemetry::Consent saved{2, 1700000000, {true, false, true, false}, std::string(32, 'a')};
    // Broken JSON, an empty object, a repeated key and an array of the wrong shape all read as no
    // consent. In the object form, absent kinds are off and the unknown key "other" is ignored; in
    // the array form, three choices leave the fourth off. Both give {true, false, true, false}.
    struct Case {
        std::optional<std::string> text;
        telemetry::Consent want;
    } cases[] = {
        {std::nullopt, none},
        {"{", none},
        {"{}", none},
        {R"({"version":2,"version":2})", none},
        {"[1, 2, 3]", none},
        {R"({"version":2,"answered":1700000000,"choices":{"performance":true,"bugs":true},"install_id":")" +
             std::string(32, 'a') + R"(","other":1})",
         saved},
        {R"([2, 1700000000, [true, false, true], ")" + std::string(32, 'a') + R"("])", saved},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the pane reads it.
        if (c.text) std::ofstream(file) << *c.text;
        EXPECT_EQ(CollectionPaneState(root.path()).consent, c.want) << c.text.value_or("(missing)");
    }
    const CollectionPaneState pane(root.path());
    EXPECT_FALSE(pane.preview);
    EXPECT_FALSE(pane.delete_armed);
    EXPECT_NE(pane.question_scroll.scroll, pane.view_scroll.scroll);
    EXPECT_FALSE(*pane.question_scroll.grab);

    GithubPageState github;
    // The field stops at 300 characters, so 20 of the 320 are dropped. With 40 visible and the
    // cursor at the end, the scroll comes to 300 - 40 = 260.
    github.link.type_text(std::string(320, 'x'));
    github.link.keep_cursor_shown();
    EXPECT_EQ(github.link.text.size(), 300U);
    EXPECT_EQ(github.link.visible, 40U);
    EXPECT_EQ(github.link.scroll, 260U);
    EXPECT_FALSE(github.busy);
}

}  // namespace
}  // namespace collection
