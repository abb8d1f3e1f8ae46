// Survival rules from the block-behaviour export's class names.
#include <gtest/gtest.h>

#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/survival.hpp"

namespace prep = torvane_prepare;
namespace pyjson = torvane_prepare::pyjson;

namespace {

pyjson::Value json(std::string_view text) { return *pyjson::parse_document(text); }

struct Case {
    const char* classes;
    const char* placements;
    const char* tags;
    const char* rules;  // compact JSON, or the error text
    bool fails = false;
};

TEST(SurvivalRules, ClassesPlacementsAndTagsDecideTheRule) {
    const Case cases[] = {
        // Fixed rules; a soul fire reads no support tag even when there are none.
        {R"({"a": "FireBlock", "b": "SoulFireBlock", "c": "BlockBehaviour", "d": "firebLOCK", "e": 3, "f": "Unknown"})",
         "{}", "null", R"({"a":"Fire","b":"TagBelow:minecraft:soul_fire_base_blocks","c":"Always"})"},
        // Vegetation decided by the placement class, after every fixed rule
        // although the vegetation block comes first.
        {R"({"grass": "VegetationBlock", "fire": "FireBlock", "lily": "VegetationBlock", "odd": "VegetationBlock"})",
         R"({"grass": "VegetationBlock", "lily": "LilyPadBlock", "odd": "SomethingElse"})", "{}",
         R"({"fire":"Fire","grass":"TagBelow:minecraft:supports_vegetation","lily":"LilyPad"})"},
        // A stem reads stemSupportBlocks, an attached stem supportBlocks, each as written.
        {R"({"stem": "VegetationBlock", "attached": "VegetationBlock"})",
         R"({"stem": "StemBlock", "attached": "AttachedStemBlock"})",
         R"({"stem": {"supportBlocks": "x:no", "stemSupportBlocks": " my:tag "}, "attached": {"supportBlocks": "x:yes"}})",
         R"({"stem":"TagBelow: my:tag ","attached":"TagBelow:x:yes"})"},
        // Crops and double plants need their placement class; otherwise no rule, no failure.
        {R"({"wheat": "CropBlock", "beet": "CropBlock", "peony": "DoublePlantBlock", "rose": "DoublePlantBlock"})",
         R"({"wheat": "CropBlock", "beet": "StemBlock", "peony": "VegetationBlock"})", "{}",
         R"({"wheat":"Crop","peony":"DoublePlant"})"},
        {"{}", "{}", "{}", "{}"},
        // Failures.
        {"[]", "{}", "{}", "survival-classes.json is not an object", true},
        {R"({"grass": "VegetationBlock"})", "{}", "{}", "No placement class for grass", true},
        {R"({"grass": "VegetationBlock"})", "[]", "{}", "No placement class for grass", true},
        {R"({"grass": "VegetationBlock"})", R"({"grass": 7})", "{}", "No placement class for grass", true},
        {R"({"stem": "VegetationBlock"})", R"({"stem": "StemBlock"})", R"({"stem": {"supportBlocks": "x"}})",
         "No stemSupportBlocks support tag for stem", true},
        {R"({"root": "VegetationBlock"})", R"({"root": "NetherRootsBlock"})", R"({"root": {}})",
         "No supportBlocks support tag for root", true},
        {R"({"root": "VegetationBlock"})", R"({"root": "NetherFungusBlock"})", R"({"root": {"supportBlocks": 1}})",
         "No supportBlocks support tag for root", true},
    };
    for (const auto& c : cases) {
        auto rules = prep::survival_rules(json(c.classes), json(c.placements), json(c.tags));
        if (c.fails) {
            ASSERT_FALSE(rules) << c.classes;
            EXPECT_EQ(rules.error().message(), c.rules);
        } else {
            ASSERT_TRUE(rules) << c.classes << ": " << rules.error().message();
            EXPECT_EQ(pyjson::dumps(pyjson::Value(std::move(*rules)), pyjson::COMPACT), c.rules) << c.classes;
        }
    }
}

}  // namespace
