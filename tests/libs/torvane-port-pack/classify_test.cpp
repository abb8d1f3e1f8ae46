/*
 * Pins how a mod gets its class and tier, first by lookup in a CSV table and then by guessing from
 * metadata. The lookup tests run candidate names against the built-in table and feed a small CSV
 * text through the same loader to fix its rules for duplicates and skipped rows. The guess test
 * gives one function a row of evidence per case and also checks the third result field, which
 * tells what kind of evidence decided.
 */
#include <gtest/gtest.h>

#include "torvane-port-pack/classify.hpp"

namespace {

using namespace torvane_port_pack;
using Pair = std::pair<std::string, std::string>;

// Case, spaces and punctuation don't count in a match, so "Ad Astra", "AdAstra" and "ad_astra"
// reach one row. A candidate that is blank or unknown doesn't end the search: "nomod" and "" miss,
// then "Sodium" hits. "---" has nothing left once punctuation is dropped and must not match.
TEST(ReviewedTable, FindsModsByIdOrNameWhateverTheirPunctuation) {
    const ReviewedTable table = reviewed_table();
    struct Case {
        std::vector<std::string_view> candidates;
        std::optional<Pair> hit;
    } cases[] = {
        {{"Ad Astra"}, Pair{"content", "deep"}},
        {{"AdAstra"}, Pair{"content", "deep"}},
        {{"", "ad_astra"}, Pair{"content", "deep"}},
        {{"scalable-cats-force"}, Pair{"library", "none"}},
        {{"Get It Together, Drops!"}, Pair{"performance", "none"}},
        {{"Zero CORE 2"}, Pair{"library", "none"}},
        {{"sawmill.zip (datapack)"}, Pair{"other", "data"}},
        {{"sawmill"}, Pair{"content", "machines"}},
        // Guess lines of the table are never used.
        {{"luminax", "Luminax"}, std::nullopt},
        {{"uranus"}, std::nullopt},
        {{"nomod", "", "Sodium"}, Pair{"performance", "none"}},
        // A Modrinth pack's mod before its jar is fetched: its slug and title, neither its id.
        {{"applied-energistics-2", "applied-energistics-2", "Applied Energistics 2"}, Pair{"content", "deep"}},
        {{"cc-tweaked", "cc-tweaked", "CC: Tweaked"}, Pair{"content", "deep"}},
        {{"jei", "jei", "Just Enough Items"}, Pair{"client-ui", "client"}},
        {{"yungs-better-dungeons", "", "YUNG's Better Dungeons"}, Pair{"content", "data"}},
        {{"", "---"}, std::nullopt},
    };
    // The first candidate labels a failure, so a case needs at least one: front() on an empty
    // vector is undefined.
    for (const Case& c : cases) EXPECT_EQ(reviewed_lookup(table, c.candidates), c.hit) << c.candidates.front();
}

TEST(ReviewedTable, ReadsQuotedFieldsAndLetALaterIdWinOverAnEarlierName) {
    EXPECT_EQ(csv_fields(R"(a,"b, ""c""",,d)"), (std::vector<std::string>{"a", R"(b, "c")", "", "d"}));
    // The key "shared" is claimed three times. Row one sets it by name to content/data, row two
    // takes it over by id with library/none, and row three, again by name, can't take it back. The
    // two-field row and the row marked guess add no key, and the CRLF endings must not stick to
    // the last field.
    const ReviewedTable table = reviewed_table(
        "mod_id,name,version,class,tier,confidence\r\n"
        "one,Shared,,content,data,name\r\n"
        "shared,Other,,library,none,name\r\n"
        "two,Shared,,other,none,name\r\n"
        "short,line\r\n"
        "three,Three,,content,logic,guess\r\n");
    EXPECT_EQ(table.at("shared"), (Pair{"library", "none"}));
    EXPECT_EQ(table.at("other"), (Pair{"library", "none"}));
    EXPECT_EQ(table.count("short"), 0u);
    EXPECT_EQ(table.count("three"), 0u);
}

TEST(Guess, TheFirstRuleThatAppliesDecides) {
    using Cats = std::vector<std::string>;
    // The order of rules shows in rows where two could apply: the datapacks folder beats the
    // library category, and a jar with 3 content files and no classes beats technology. With 2
    // classes the same jar falls through to its categories and becomes machines.
    struct Case {
        std::string_view what;
        std::string_view folder, client, server;
        Cats categories;
        bool census;
        std::uint64_t classes, content;
        Classification want;
    } cases[] = {
        {"datapack", "datapacks", "", "", {"library"}, false, 0, 0, {"content", "data", "kind"}},
        {"shader pack", "shaderpacks", "", "", {}, false, 0, 0, {"other", "none", "kind"}},
        {"resource pack", "resourcepacks", "", "", {}, false, 0, 0, {"other", "data", "kind"}},
        {"library first", "mods", "", "", {"technology", "library"}, false, 0, 0, {"library", "none", "categories"}},
        {"optimization", "mods", "", "", {"optimization"}, false, 0, 0, {"performance", "none", "categories"}},
        {"client only", "mods", "", "unsupported", {}, false, 0, 0, {"client-ui", "client", "sides"}},
        {"server only", "mods", "unsupported", "required", {}, false, 0, 0, {"server-only", "logic", "sides"}},
        {"neither side", "mods", "unsupported", "unsupported", {}, false, 0, 0, {"unknown", "none", "unknown"}},
        {"unsupported client, no server", "mods", "unsupported", "", {}, false, 0, 0, {"unknown", "none", "unknown"}},
        {"data jar before categories", "mods", "", "", {"technology"}, true, 0, 3, {"content", "data", "jar"}},
        {"classes keep it from data", "mods", "", "", {"technology"}, true, 2, 3, {"content", "machines", "categories"}},
        {"mobs", "mods", "", "", {"decoration", "mobs"}, false, 0, 0, {"content", "deep", "categories"}},
        {"storage", "mods", "", "", {"storage"}, false, 0, 0, {"content", "machines", "categories"}},
        {"decoration and equipment", "mods", "", "", {"decoration", "equipment"}, false, 0, 0, {"content", "logic", "categories"}},
        {"decoration and worldgen", "mods", "", "", {"decoration", "worldgen", "utility"}, false, 0, 0, {"content", "data", "categories"}},
        {"utility", "mods", "", "", {"utility"}, false, 0, 0, {"other", "logic", "guess"}},
        {"nothing known", "mods", "", "", {"cursed"}, false, 0, 0, {"unknown", "none", "unknown"}},
    };
    for (const Case& c : cases) {
        // The fields are filled by position, and neighbours share a type (two counts, then three
        // strings), so a swapped pair would still compile. The categories go in by pointer and
        // must live through the call.
        const GuessInput input{c.census, c.classes, c.content, c.folder, c.client, c.server, &c.categories};
        EXPECT_EQ(guess_classification(input), c.want) << c.what;
    }
}

}  // namespace
