/*
 * Builds a map from block to rule text in two passes over the same object of survival classes. The
 * first looks each class up in a fixed table. The second handles the three classes that table
 * leaves out, CropBlock, DoublePlantBlock and VegetationBlock, where the placement class decides
 * and, for some vegetation, a support tag completes the rule. A class known to neither pass gives
 * no rule and no error, while vegetation without a placement class or a needed tag ends the whole
 * run with a failure.
 */
#include "torvane-prepare/survival.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace torvane_prepare {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// Class name to rule; several classes may share one, as LadderBlock and WallTorchBlock both give
// FullBehind. The size is written out and must follow the rows: too small does not compile, but
// too large compiles and leaves rows with an empty name and an empty rule, which a block with an
// empty class name would match.
constexpr std::array<Row, 61> survival_classes_table = {{
    {"FireBlock", "Fire"},
    {"CactusBlock", "Cactus"},
    {"PathBlock", "Path"},
    {"MushroomBlock", "Mushroom"},
    {"MultifaceBlock", "Multiface"},
    {"VineBlock", "Vine"},
    {"HangingMossBlock", "HangingMoss"},
    {"SeaPickleBlock", "SeaPickle"},
    {"SnowLayerBlock", "SnowLayer"},
    {"BellBlock", "Bell"},
    {"ShelfMushroomBlock", "FullBehind"},
    {"GrowingPlantBlock", "GrowingPlant"},
    {"MangrovePropaguleBlock", "MangrovePropagule"},
    {"SpeleothemBlock", "Speleothem"},
    {"ScaffoldingBlock", "Scaffolding"},
    {"PistonHeadBlock", "PistonHead"},
    {"ChorusPlantBlock", "ChorusPlant"},
    {"ChorusFlowerBlock", "ChorusFlower"},
    {"PitcherCropBlock", "PitcherCrop"},
    {"BigDripleafBlock", "BigDripleaf"},
    {"BigDripleafStemBlock", "BigDripleafStem"},
    {"FarmlandBlock", "Farmland"},
    {"CocoaBlock", "Cocoa"},
    {"SugarCaneBlock", "SugarCane"},
    {"SporeBlossomBlock", "SporeBlossom"},
    {"FrogspawnBlock", "Frogspawn"},
    {"SmallDripleafBlock", "SmallDripleaf"},
    {"TallSeagrassBlock", "TallSeagrass"},
    {"DoorBlock", "Door"},
    {"BaseRailBlock", "RigidBelow"},
    {"LeafLitterBlock", "FullBelow"},
    {"WallSignBlock", "SolidBehind"},
    {"GrindstoneBlock", "Always"},
    {"RedstoneWallTorchBlock", "FullBehind"},
    {"BubbleColumnBlock", "BubbleColumn"},
    {"RedstoneWireBlock", "RedstoneWire"},
    {"SoulFireBlock", "TagBelow:minecraft:soul_fire_base_blocks"},
    {"BlockBehaviour", "Always"},
    {"CakeBlock", "SolidBelow"},
    {"CandleCakeBlock", "SolidBelow"},
    {"BannerBlock", "SolidBelow"},
    {"StandingSignBlock", "SolidBelow"},
    {"WallBannerBlock", "SolidBehind"},
    {"CarpetBlock", "NonAirBelow"},
    {"MossyCarpetBlock", "MossCarpet"},
    {"BaseTorchBlock", "CenterBelow"},
    {"CandleBlock", "CenterBelow"},
    {"LanternBlock", "Lantern"},
    {"HangingRootsBlock", "FullAbove"},
    {"LadderBlock", "FullBehind"},
    {"AmethystClusterBlock", "FullBehind"},
    {"TripWireHookBlock", "FullBehind"},
    {"BaseCoralWallFanBlock", "FullBehind"},
    {"WallTorchBlock", "FullBehind"},
    {"BasePressurePlateBlock", "RigidOrCenterBelow"},
    {"DiodeBlock", "RigidBelow"},
    {"BaseCoralPlantTypeBlock", "FullBelow"},
    {"CeilingHangingSignBlock", "CenterAbove"},
    {"FaceAttachedHorizontalDirectionalBlock", "FaceAttached"},
    {"BambooSaplingBlock", "SupportsBamboo"},
    {"BambooStalkBlock", "SupportsBamboo"},
}};

// A rule, or the support-tag field whose tag follows "TagBelow:".
struct Placement {
    // Compared whole with the block's placement class.
    std::string_view placement;
    // The finished rule, used as it stands when field is empty.
    std::string_view rule;
    // When set, rule is not looked at: this is the key under the block's own object in the support
    // tags.
    std::string_view field;
};

// A placement class without a row here leaves its block without a rule. StemBlock reads another
// key than the three classes after it, so the two cannot be merged.
constexpr std::array<Placement, 13> vegetation_placements = {{
    {"VegetationBlock", "TagBelow:minecraft:supports_vegetation", ""},
    {"LilyPadBlock", "LilyPad", ""},
    {"AzaleaBlock", "TagBelow:minecraft:supports_azalea", ""},
    {"DryVegetationBlock", "TagBelow:minecraft:supports_dry_vegetation", ""},
    {"NetherSproutsBlock", "TagBelow:minecraft:supports_nether_sprouts", ""},
    {"NetherWartBlock", "TagBelow:minecraft:supports_nether_wart", ""},
    {"WitherRoseBlock", "TagBelow:minecraft:supports_wither_rose", ""},
    {"CactusFlowerBlock", "CactusFlower", ""},
    {"SeagrassBlock", "Seagrass", ""},
    {"StemBlock", "", "stemSupportBlocks"},
    {"AttachedStemBlock", "", "supportBlocks"},
    {"NetherRootsBlock", "", "supportBlocks"},
    {"NetherFungusBlock", "", "supportBlocks"},
}};

// An object that is not empty, else none.
const pyjson::Object* filled_object(const pyjson::Value* value) {
    // Null, a value of another type and an empty object all come out as null, so callers have one
    // case to test.
    const pyjson::Object* object = value ? value->as_object() : nullptr;
    return object && !object->empty() ? object : nullptr;
}

std::optional<std::string_view> text_under(const pyjson::Object* object, std::string_view key) {
    if (!object) return std::nullopt;
    const pyjson::Value* value = object->find(key);
    const std::string* text = value ? value->as_str() : nullptr;
    if (!text) return std::nullopt;
    // A view into the parsed value, good only while that value lives and is not changed.
    return std::string_view(*text);
}

}  // namespace

base::Result<pyjson::Object> survival_rules(const pyjson::Value& survival_classes,
                                            const pyjson::Value& placement_classes,
                                            const pyjson::Value& support_tags) {
    const pyjson::Object* classes = survival_classes.as_object();
    if (!classes) return base::fail("survival-classes.json is not an object");
    pyjson::Object rules;
    for (const auto& [block, value] : classes->entries()) {
        const std::string* name = value.as_str();
        // A class that is not text is passed over; the second pass reads it as empty text, which
        // matches none of its three classes.
        if (!name) continue;
        // No break is needed, since a class name stands in one row at most.
        for (const auto& [class_name, rule] : survival_classes_table)
            if (class_name == *name) rules.insert(block, pyjson::Value(rule));
    }

    const pyjson::Object* placements = filled_object(&placement_classes);
    const pyjson::Object* tags = filled_object(&support_tags);
    for (const auto& [block, value] : classes->entries()) {
        const std::string_view survival = value.as_str() ? std::string_view(*value.as_str()) : std::string_view();
        const auto placement = text_under(placements, block);
        // An absent placement equals no text, so a crop or double plant without one is left out
        // quietly. A block with CropBlock in both exports becomes Crop.
        if (survival == "CropBlock" && placement == "CropBlock") rules.insert(block, pyjson::Value("Crop"));
        if (survival == "DoublePlantBlock" && placement == "VegetationBlock")
            rules.insert(block, pyjson::Value("DoublePlant"));
        if (survival != "VegetationBlock") continue;
        // An empty or wrongly typed placement export counts as absent too, so the first vegetation
        // block then ends up here.
        if (!placement) return base::fail(fmt::format("No placement class for {}", block));
        for (const auto& row : vegetation_placements) {
            if (row.placement != *placement) continue;
            if (row.field.empty()) {
                rules.insert(block, pyjson::Value(row.rule));
                break;
            }
            // For a StemBlock whose tags hold stemSupportBlocks as example:soil, the rule becomes
            // TagBelow:example:soil, the same form as the fixed rows. An absent export, block or
            // key, or a tag that is not text, gives the failure below.
            const auto tag = text_under(filled_object(tags ? tags->find(block) : nullptr), row.field);
            if (!tag) return base::fail(fmt::format("No {} support tag for {}", row.field, block));
            rules.insert(block, pyjson::Value(fmt::format("TagBelow:{}", *tag)));
            break;
        }
    }
    return rules;
}

}  // namespace torvane_prepare
