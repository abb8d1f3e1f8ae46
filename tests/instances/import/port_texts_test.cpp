/*
 * Checks the sentences shown about an imported pack and the removal of such a pack. The expected
 * texts are compared word for word, so a change of wording in the code has to be made here too.
 * The translation case changes the language and a catalogue that the whole process shares, and has
 * to put both back before later tests run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures.hpp"
#include "i18n/i18n.hpp"
#include "import/port_texts.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using torvane_port_pack::PortStatus;
using torvane_port_pack::Row;

Row row(PortStatus status, std::string plain = "", std::uint64_t waiting = 0) {
    Row r;
    r.status = status;
    r.plain = std::move(plain);
    r.waiting = waiting;
    return r;
}

TEST(PortSummary, Table) {
    ports::Port empty;
    empty.name = "pack";
    ports::Port ported;
    ported.pack.name = "Skies";
    ported.dev_mods = {"carry/a"};
    ported.notes = {"a", "b", "c"};
    ported.packs_ready = 2;
    // Five rows, of which ported and partial count as carried over: 1 + 1 gives "2 of its 5". The
    // "3 are left off" comes from the notes, not from the rows, and that clause disappears when
    // there are none. Only this port has dev_mods, and only its text says "and ported".
    ported.coverage = {row(PortStatus::ported), row(PortStatus::partial), row(PortStatus::not_yet),
                       row(PortStatus::not_needed), row(PortStatus::not_needed)};
    // Counts of one read as every other count: the sentence has no singular.
    ports::Port ones;
    ones.name = "one";
    ones.notes = {"a"};
    ones.packs_ready = 1;
    ones.coverage = {row(PortStatus::not_needed)};
    const std::pair<ports::Port, std::string> cases[] = {
        {empty, "pack is imported: 0 of its 0 files carried over (0 ported, 0 partly), 0 don't yet, 0 aren't needed. "
                "0 resource packs available; enable them in Resource Packs. Its list says why."},
        {ported, "Skies is imported and ported: 2 of its 5 files carried over (1 ported, 1 partly), 1 don't yet, 2 "
                 "aren't needed; 3 are left off (listed under the pack). 2 resource packs available; enable them in "
                 "Resource Packs. Its list says why."},
        {ones, "one is imported: 0 of its 1 files carried over (0 ported, 0 partly), 0 don't yet, 1 aren't needed; 1 are "
               "left off (listed under the pack). 1 resource packs available; enable them in Resource Packs. Its list "
               "says why."},
    };
    for (const auto& [port, text] : cases) EXPECT_EQ(imports::port_summary(port), text);
}

TEST(CoverageRowPlainText, Table) {
    // With nothing waiting, the row's own words come back untouched, even the trailing space.
    // Otherwise a second sentence follows after one space, with its own wording for a count of
    // one.
    const std::pair<Row, std::string> cases[] = {
        {row(PortStatus::not_yet, "Nothing to port."), "Nothing to port."},
        {row(PortStatus::not_yet, "Nothing to port. "), "Nothing to port. "},
        {row(PortStatus::not_yet, "Own words", 1), "Own words It also waits for 1 mod it depends on that is not ported yet."},
        {row(PortStatus::not_yet, "It does not come over yet.", 2),
         "It does not come over yet. It also waits for 2 mods it depends on that are not ported yet."},
    };
    for (const auto& [r, text] : cases) EXPECT_EQ(imports::coverage_row_plain_text(r), text);

    // A translated sentence is filled by its placeholder name; a brace of its own stays as written.
    constexpr i18n::Language french = 1;
    // Copied into a string, because the catalogue it is read from is replaced on the next line and
    // this text is needed to restore it.
    const std::string before(i18n::catalogue(french));
    i18n::testing::replace_catalogue(french, R"({"Nothing to port.": "Rien {à} porter.",
        "It also waits for {count} mods it depends on that are not ported yet.": "Il attend {count} mods {non} portés."})");
    i18n::set_language(french);
    const std::string shown = imports::coverage_row_plain_text(row(PortStatus::not_yet, "Nothing to port.", 3));
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    EXPECT_EQ(shown, "Rien {à} porter. Il attend 3 mods {non} portés.");
}

TEST(RemoveModpack, OnlyAPortFolderGoesToTheTrash) {
    support::TempDir dir;
    support::ScopedEnv env{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    const fs::path game = dir / "game";
    import_test::write_file(game / "ports" / "a" / "b" / "pack.json", "{}");
    // The refused call comes first, while the folder still exists. pack.json lies one level down
    // in b, yet only ports/a, directly under ports, may be removed; the trash variable keeps the
    // removal inside dir.
    auto deep = imports::remove_modpack(game, game / "ports" / "a" / "b");
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().message(), (game / "ports" / "a" / "b").string() + " is not an imported pack");
    ASSERT_TRUE(imports::remove_modpack(game, game / "ports" / "a"));
    EXPECT_FALSE(fs::exists(game / "ports" / "a"));
}

}  // namespace
