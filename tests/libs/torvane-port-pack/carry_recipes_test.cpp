/*
 * Checks the rules that rewrite or set aside carried recipes, and the small JSON helpers behind
 * them. Recipe conversion runs from a fixture file of inputs and expected outputs. The set-aside
 * tests build a carry tree on disk, where the files under torvane/item and torvane/block decide
 * which items exist, and then look at which recipes were moved to the outside tree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json/reader.hpp"
#include "support/scoped.hpp"
#include "torvane-port-pack/carry_documents.hpp"
#include "torvane-port-pack/carry_recipes.hpp"
#include "torvane-port-pack/carry_rules.hpp"

namespace {

namespace carry = torvane_port_pack::carry;
namespace fs = std::filesystem;

TEST(Recipes, VanillaIngredientsTakeTheShortForm) {
    std::ifstream in(std::string(CONVERT_FIXTURE) + "/recipe.json");
    std::stringstream text;
    text << in.rdbuf();
    auto cases = json::parse(text.str());
    ASSERT_TRUE(cases) << cases.error().text();
    for (auto& c : *cases->as_array()) {
        const std::string name = c.find("name")->as_string()->str();
        // A copy, because upgrade_recipe rewrites its argument in place. The result is compared
        // with out even where upgraded is false.
        json::Value recipe = *c.find("in");
        EXPECT_EQ(carry::upgrade_recipe(recipe), *c.find("upgraded")->as_bool()) << name;
        EXPECT_EQ(carry::pretty_json(recipe), carry::pretty_json(*c.find("out"))) << name;
    }
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// carry_dir and outside are initialised from dir, so dir has to be declared before them. Results
// in the listed namespaces need a defined item; minecraft is not listed, so the stick recipe stays
// without one.
struct SetAside : ::testing::Test {
    support::TempDir dir;
    fs::path carry_dir = dir.path() / "carry", outside = dir.path() / "outside";
    std::vector<std::string> namespaces{"ruby", "gems"};

    // Gear is an item, and ore is a block whose item member is not false, so both count as
    // defined. Lamp says false, and ghost and gems:x have no file. ghost.json names ghost as id
    // and gear as item, and the id decides. broken.json lacks its closing brace and stays where it
    // is.
    void SetUp() override {
        write(carry_dir / "data/ruby/torvane/item/gear.json", "{}");
        write(carry_dir / "data/ruby/torvane/block/lamp.json", R"({"item": false})");
        write(carry_dir / "data/ruby/torvane/block/ore.json", R"({"item": "no"})");
        write(carry_dir / "data/ruby/recipe/gear.json", R"({"result": "ruby:gear"})");
        write(carry_dir / "data/ruby/recipe/ore.json", R"({"result": {"item": "ruby:ore"}})");
        write(carry_dir / "data/ruby/recipe/stick.json", R"({"result": {"id": "minecraft:stick"}})");
        write(carry_dir / "data/ruby/recipe/broken.json", R"({"result": "ruby:ghost")");
        write(carry_dir / "data/ruby/recipe/sub/lamp.json", R"({"result": {"id": "ruby:lamp"}})");
        write(carry_dir / "data/ruby/recipe/ghost.json", R"({"result": {"id": "ruby:ghost", "item": "ruby:gear"}})");
        write(carry_dir / "data/ruby/recipe/other.json", R"({"result": "gems:x"})");
        write(carry_dir / "data/gems/recipe/y.json", R"({"result": "ruby:lamp"})");
        // A link is no recipe of the carry's own: it is neither read nor moved.
        write(dir.path() / "elsewhere.json", R"({"result": "ruby:ghost"})");
        fs::create_symlink(dir.path() / "elsewhere.json", carry_dir / "data/ruby/recipe/link.json");
    }
};

// Four recipes move while copied starts at 3, so the unsigned count has to stop at 0 and not wrap
// round. The list is in path order, gems before ruby, although namespaces has ruby first.
TEST_F(SetAside, MovesTheRecipesOfUndefinedItems) {
    std::uint64_t copied = 3;
    std::vector<std::string> listed;
    auto done = carry::set_aside_unregistered_recipes(carry_dir, outside, "ruby", namespaces, copied, listed);
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_EQ(listed, (std::vector<std::string>{"data/gems/recipe/y.json", "data/ruby/recipe/ghost.json",
                                                "data/ruby/recipe/other.json", "data/ruby/recipe/sub/lamp.json"}));
    EXPECT_EQ(copied, 0u);
    for (const auto& moved : listed) {
        EXPECT_TRUE(fs::exists(outside / moved)) << moved;
        EXPECT_FALSE(fs::exists(carry_dir / moved)) << moved;
    }
    // symlink_status looks at the link itself, so the check does not depend on the link's target.
    for (const char* kept : {"gear.json", "ore.json", "stick.json", "broken.json", "link.json"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(carry_dir / "data/ruby/recipe" / kept))) << kept;
}

TEST_F(SetAside, StopsAtAFolderItCannotMakeKeepingEarlierMoves) {
    // A plain file sits where a folder is needed, so nothing can be created below it.
    write(outside / "data/ruby", "a file where the folder goes");
    std::uint64_t copied = 9;
    std::vector<std::string> listed;
    auto done = carry::set_aside_unregistered_recipes(carry_dir, outside, "ruby", namespaces, copied, listed);
    ASSERT_FALSE(done);
    // The "ruby" namespace's recipes come first and fail; nothing was moved.
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(copied, 9u);
    EXPECT_TRUE(fs::exists(carry_dir / "data/ruby/recipe/ghost.json"));
}

TEST(CarryRules, ItemListsTagsAndAttributeNames) {
    auto list = [](const char* text) { return *json::parse(text)->as_array(); };
    // The value of item is taken whatever its type, hence the number 2. One entry with a further
    // member, or with tag in place of item, refuses the whole list.
    EXPECT_EQ(json::to_string(json::Value(*carry::unwrap_item_list(list(R"([{"item": "a"}, {"item": 2}])")))), R"(["a",2])");
    EXPECT_FALSE(carry::unwrap_item_list(list(R"([{"item": "a"}, {"item": "b", "count": 2}])")));
    EXPECT_FALSE(carry::unwrap_item_list(list(R"([{"tag": "a"}])")));

    const std::map<std::string, std::vector<std::string>> tags = {
        {"a", {"#b", "x", "#c", "x"}}, {"b", {"y", "#a"}}, {"c", {"z", "#missing", "y"}}, {"self", {"#self", "s"}}};
    using Flat = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // A tag's direct values come first, then those of the tags it names, the last named first: a
    // gives x, then z and y from c, and b adds nothing new. Repeats are dropped, an unknown tag
    // adds nothing, and the loops a to b to a and self to self end.
    EXPECT_EQ(carry::flatten_tags(tags), (Flat{{"a", {"x", "z", "y"}}, {"b", {"y", "x", "z"}},
                                               {"c", {"z", "y"}}, {"self", {"s"}}}));

    // The list is changed in place. A generic. or player. prefix goes only right after the first
    // colon, so the second generic. in x:generic.a:generic.b stays. A type that is no string and
    // an entry that is no object are left alone.
    auto modifiers = list(R"([{"type": "minecraft:generic.attack_damage"}, {"type": "minecraft:player.block_interaction_range"},
        {"type": "x:generic.a:generic.b"}, {"type": 3}, "bare"])");
    carry::rename_attribute_types(modifiers);
    EXPECT_EQ(json::to_string(json::Value(modifiers)),
              R"([{"type":"minecraft:attack_damage"},{"type":"minecraft:block_interaction_range"},)"
              R"({"type":"x:a:generic.b"},{"type":3},"bare"])");
}

}  // namespace
