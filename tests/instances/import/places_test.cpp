/*
 * Runs three import steps against fixed inputs and exact results: where an archive path may land,
 * which Minecraft version and loader a pack index asks for, and which line of the extras text is
 * dropped. The tests write no files and share no state, so a case can be added or moved freely.
 * archive_place gives a verdict with a cleaned relative path, and instance_file_path turns that
 * into a full path or nothing. Index results and errors are flattened to one string for comparing.
 */
#include <gtest/gtest.h>

#include "import/import.hpp"
#include "import/places.hpp"
#include "json/reader.hpp"
#include "shared_enums/shared_enums.hpp"

namespace {

using imports::PlaceVerdict;

TEST(ArchivePlace, Table) {
    struct Case {
        std::string_view path;
        // Lets in paths outside the known places, such as logs/latest.log, and reads a backslash
        // as a separator, so saves\a becomes saves/a. It never lifts a Hostile verdict.
        bool any;
        PlaceVerdict verdict;
        std::string_view relative;
    };
    // Skip passes over an entry, Hostile marks a path that is absolute, climbs with .. or holds a
    // null byte. A place's bare name, saves, is skipped because it names no file in it. The last
    // row gives its length, 9, since the view would otherwise end at the null and test saves/a.
    const Case cases[] = {
        {"saves/Home Base/region/r.0.0.mca", false, PlaceVerdict::Keep, "saves/Home Base/region/r.0.0.mca"},
        {"options.txt", false, PlaceVerdict::Keep, "options.txt"},
        {"saves", false, PlaceVerdict::Skip, ""},
        {"saves/", false, PlaceVerdict::Skip, ""},
        {"logs/latest.log", false, PlaceVerdict::Skip, ""},
        {"logs/latest.log", true, PlaceVerdict::Keep, "logs/latest.log"},
        {"saves/./a", false, PlaceVerdict::Keep, "saves/a"},
        {"saves//a", false, PlaceVerdict::Keep, "saves/a"},
        {"./options.txt", true, PlaceVerdict::Skip, ""},
        {"mod-browser.json", true, PlaceVerdict::Skip, ""},
        {"config/mod-browser.json", false, PlaceVerdict::Keep, "config/mod-browser.json"},
        {"saves\\a", false, PlaceVerdict::Skip, ""},
        {"saves\\a", true, PlaceVerdict::Keep, "saves/a"},
        {"../options.txt", true, PlaceVerdict::Hostile, ""},
        {"saves/../../x", false, PlaceVerdict::Hostile, ""},
        {"saves\\..\\x", true, PlaceVerdict::Hostile, ""},
        {"/etc/x", true, PlaceVerdict::Hostile, ""},
        {"\\x", true, PlaceVerdict::Hostile, ""},
        {"C:/x", true, PlaceVerdict::Hostile, ""},
        {"\\\\server\\x", true, PlaceVerdict::Hostile, ""},
        {std::string_view("saves/a\0b", 9), false, PlaceVerdict::Hostile, ""},
    };
    for (const auto& c : cases) {
        auto place = imports::archive_place(c.path, c.any);
        EXPECT_EQ(place.verdict, c.verdict) << c.path << " any=" << c.any;
        EXPECT_EQ(place.relative, c.relative) << c.path;
    }
    EXPECT_EQ(imports::instance_file_path("/i", "saves/./a", false), std::filesystem::path("/i/saves/a"));
    EXPECT_EQ(imports::instance_file_path("/i", "saves", false), std::nullopt);
}

TEST(MrpackDependencies, Table) {
    struct Case {
        std::string_view index;
        std::string_view outcome;  // "minecraft|kind|version" or the error
    };
    // The order of the keys doesn't matter. A version that isn't a string counts as missing, and
    // an unknown dependency is refused even beside a valid loader.
    const Case cases[] = {
        {R"({"dependencies":{"minecraft":"1.21.4"}})", "1.21.4||"},
        {R"({"dependencies":{"minecraft":"1.20.1","fabric-loader":"0.15.7"}})", "1.20.1|fabric|0.15.7"},
        {R"({"dependencies":{"neoforge":"21.1.5","minecraft":"1.21.1"}})", "1.21.1|neoforge|21.1.5"},
        {R"({"dependencies":{"minecraft":"1.20.1","forge":"47.2.0","neoforge":"1"}})",
         "The pack names more than one mod loader."},
        {R"({"dependencies":{"minecraft":1,"forge":"47.2.0"}})", "The pack doesn't name its Minecraft version."},
        {R"({})", "The pack doesn't name its Minecraft version."},
        {R"({"dependencies":{"minecraft":"1.20.1","iris":"1","forge":"47"}})",
         "The pack needs iris, which Torvane can't install."},
        {R"({"dependencies":{"minecraft":"1.20.1","quilt-loader":null}})", "The pack's quilt-loader has no version."},
    };
    for (const auto& c : cases) {
        auto index = json::parse(c.index);
        ASSERT_TRUE(index) << c.index;
        auto deps = imports::read_mrpack_dependencies(*index);
        std::string got;
        if (!deps) {
            got = deps.error().message();
        } else {
            got = deps->minecraft + "|";
            if (deps->loader) got += std::string(json::EnumNames<shared_enums::LoaderKind>::names[static_cast<std::size_t>(deps->loader->kind)]) + "|" + deps->loader->version;
            else got += "|";
        }
        EXPECT_EQ(got, c.outcome) << c.index;
    }
}

TEST(Extras, SplitscreenLineIsDropped) {
    // The key is compared whole, after trimming, so splitscreenx stays. The dropped line takes its
    // \r\n with it.
    EXPECT_EQ(imports::without_splitscreen("noAi:true\n  splitscreen : true\r\ncape:x\nsplitscreenx:1\n"),
              "noAi:true\ncape:x\nsplitscreenx:1\n");
    EXPECT_EQ(imports::without_splitscreen("splitscreen:true"), "");
}

}  // namespace
