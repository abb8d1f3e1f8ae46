/*
 * Checks three stages that turn a mod jar into a feature summary: read_class parses the bytes of
 * one class file, read_jar_classes does so for the class entries of a zip, and summarize_code
 * counts features over the resulting map. Hand-built bytes feed the first stage, zips written to a
 * temporary directory the second, and maps made without any bytes the third, so a failure points
 * at one stage. The last test runs all of it on classes built by javac and jar, which must be
 * installed for it to pass.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/classes.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;
using support::ZipEntry;

// Class files are big-endian, so the high byte goes first: 0x1234 is written as 12 34. Bits above
// the lowest sixteen are dropped.
void put_u2(std::string& out, unsigned v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// High half first, which keeps the four bytes big-endian: 42 becomes 00 00 00 2A.
void put_u4(std::string& out, std::uint32_t v) {
    put_u2(out, v >> 16);
    put_u2(out, v & 0xFFFF);
}

// A class file written constant by constant, so a case can hold what javac never writes.
struct ClassFile {
    // The constants already encoded, in index order. They are only appended, so an index handed
    // out earlier stays valid.
    std::string pool;
    // The index the next constant will get. It starts at 1 because index 0 means "none" in a class
    // file, and it doubles as the pool count, which the format defines as one more than the
    // highest index.
    unsigned next = 1;
    // Index of the Class constant that names this class, with 0 for none. Nothing checks these
    // indices, so a test can store wrong ones on purpose.
    unsigned self = 0;
    unsigned super = 0;
    std::vector<unsigned> interfaces;
    // Indices of Utf8 constants, not Class constants: a method entry points straight at its name.
    std::vector<unsigned> method_names;
    std::string tail;  // the class's own attributes, after the method table

    // The length counts bytes, not characters, and has two bytes of room. The returned index is
    // the one this constant took, before next moves on.
    unsigned utf8(std::string_view text) {
        pool += '\x01';
        put_u2(pool, static_cast<unsigned>(text.size()));
        pool += text;
        return next++;
    }
    // Takes two indices, the text first and then the Class constant pointing at it, and returns
    // the second. On an empty pool the text is 1 and the class 2.
    unsigned klass(std::string_view name) {
        const unsigned text = utf8(name);
        pool += '\x07';
        put_u2(pool, text);
        return next++;
    }
    unsigned wide() {  // a Long: one constant, two indices
        pool += '\x05';
        put_u4(pool, 0);
        put_u4(pool, 42);
        const unsigned at = next;
        next += 2;
        return at;
    }
    void method(std::string_view name) { method_names.push_back(utf8(name)); }

    // Writes the parts in the fixed order of the class format: header, pool, flags and names,
    // interfaces, fields, methods. It changes nothing, so constants can still be added afterwards
    // and bytes called again.
    std::string bytes() const {
        // The length is passed because the literal holds zero bytes, at which a plain C string
        // would end.
        std::string out("\xCA\xFE\xBA\xBE\x00\x00\x00\x3D", 8);
        put_u2(out, next);
        out += pool;
        put_u2(out, 0x21);
        put_u2(out, self);
        put_u2(out, super);
        put_u2(out, static_cast<unsigned>(interfaces.size()));
        for (unsigned i : interfaces) put_u2(out, i);
        put_u2(out, 1);  // one field with one attribute, stepped over
        put_u2(out, 0x2);
        put_u2(out, 1);
        put_u2(out, 1);
        put_u2(out, 1);
        put_u2(out, 1);
        // The attribute's length, followed by that many bytes. A reader has to skip by this number
        // to arrive at the method table, so a wrong step here spoils every method name.
        put_u4(out, 3);
        out += "abc";
        put_u2(out, static_cast<unsigned>(method_names.size()));
        for (unsigned name : method_names) {
            put_u2(out, 0x1);
            put_u2(out, name);
            put_u2(out, 1);
            put_u2(out, 1);  // a Code attribute whose contents are not read
            put_u2(out, 1);
            put_u4(out, 2);
            out += std::string("\xB1\x00", 2);
        }
        // The count of the class's own attributes is not written unless tail supplies it, so by
        // default the bytes end right after the methods.
        return out + tail;
    }
};

// Adds the class before its superclass, so self is 2 and super is 4. The constants a test adds
// later start at 5.
ClassFile named(std::string_view name, std::string_view super = "java/lang/Object") {
    ClassFile c;
    c.self = c.klass(name);
    c.super = c.klass(super);
    return c;
}

TEST(ReadClass, KeepsNamesMethodsReferencesAndTheMixinMark) {
    ClassFile c = named("x/RubyBlock", "net/minecraft/world/level/block/Block");
    // Index 999 lies outside the pool and comes back as an empty name that keeps its place in the
    // list. The repeated interface has two constants of its own and is listed twice.
    c.interfaces = {c.klass("x/Shiny"), 999, c.klass("x/Shiny")};
    // Constructors, static initialisers and names starting with "lambda$" are dropped. "lambda"
    // and "lambdaX" lack the dollar sign and stay, and so do both entries named use, because
    // overloads are not merged.
    for (auto m : {"<init>", "<clinit>", "lambda$tick$0", "lambda$", "lambda", "lambdaX", "use", "use"}) c.method(m);
    // An array type is also stored as a Class constant, but its bracketed name must not show up
    // among the references.
    c.klass("[Lx/Item;");
    c.klass("x/Item");
    c.klass("x/Item");
    // The bare descriptor text in the pool is enough to mark a Mixin; no annotation is attached to
    // the class here.
    c.utf8("Lorg/spongepowered/asm/mixin/Mixin;");
    c.tail = std::string("\x00\x05\x00", 3);  // own attributes cut short: never read
    const auto info = read_class(c.bytes());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "x/RubyBlock");
    EXPECT_EQ(info->super_name, "net/minecraft/world/level/block/Block");
    EXPECT_EQ(info->interfaces, (std::vector<std::string>{"x/Shiny", "", "x/Shiny"}));
    EXPECT_EQ(info->methods, (std::vector<std::string>{"lambda", "lambdaX", "use", "use"}));
    EXPECT_EQ(info->referenced,
              (std::set<std::string>{"net/minecraft/world/level/block/Block", "x/Item", "x/RubyBlock", "x/Shiny"}));
    EXPECT_TRUE(info->is_mixin);
}

TEST(ReadClass, NamesResolveOnlyThroughTheirConstants) {
    // A Long takes two indices: the next constant's index skips one.
    ClassFile wide;
    // With the Long at 1, next moves to 3, so the text of x/After gets 3 and its Class constant 4.
    // A reader that counted the Long as one index would look up the wrong constant.
    const unsigned long_at = wide.wide();
    const unsigned after = wide.klass("x/After");
    EXPECT_EQ(after, long_at + 3);  // its Utf8 at long_at + 2, the Class after it
    wide.self = after;
    wide.super = 0;
    auto info = read_class(wide.bytes());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "x/After");
    EXPECT_EQ(info->super_name, "");

    // Indices pointing at the wrong kind of constant, or nowhere, give empty names.
    ClassFile wrong;
    // This is a Utf8 constant, while self must point at a Class constant. The text is there, yet
    // it must not be taken as the name.
    const unsigned text = wrong.utf8("x/NotAClass");
    wrong.self = text;
    wrong.super = 77;
    // The first index is a Class constant where a Utf8 is needed, the second lies outside the
    // pool. Such methods vanish from the list, whereas an interface that cannot be resolved leaves
    // an empty string.
    wrong.method_names = {wrong.klass("x/NotAName"), 500};
    info = read_class(wrong.bytes());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "");
    EXPECT_EQ(info->super_name, "");
    EXPECT_TRUE(info->methods.empty());
    // References come from the Class constants in the pool whatever uses them, so the constant
    // misused as a method name still counts.
    EXPECT_EQ(info->referenced, std::set<std::string>{"x/NotAName"});
    EXPECT_FALSE(info->is_mixin);

    // A name that is no valid UTF-8 keeps its place, the bad byte replaced.
    ClassFile bad = named("x/Caf\xE9");
    // A lone E9 byte starts a longer UTF-8 sequence that never follows. It is replaced by U+FFFD,
    // which is EF BF BD in UTF-8.
    info = read_class(bad.bytes());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "x/Caf\xEF\xBF\xBD");
}

TEST(ReadClass, RefusesMalformedClassFiles) {
    const std::string whole = named("x/Foo").bytes();
    // Takes the count apart from the pool, so the two can disagree. The twelve zero bytes stand
    // for flags, self, super and the interface count (eight), then the field and method counts
    // (four).
    auto with_pool = [](std::string pool, unsigned count) {
        std::string out("\xCA\xFE\xBA\xBE\x00\x00\x00\x3D", 8);
        put_u2(out, count);
        return out + pool + std::string(8, '\0') + std::string(4, '\0');
    };
    // The cuts are measured from the layout bytes() writes. Fourteen bytes are the header, the
    // pool count, a tag, a length and one letter of the first name. Past java/lang/Object, 3 more
    // bytes finish its Class constant and 5 more stop halfway through super. Taking 3 off the end
    // removes the method count and the last byte of the field's attribute. The overlong Utf8
    // claims 16 bytes where 15 remain, so it misses by one.
    const struct {
        std::string name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"nine bytes with the magic", std::string("\xCA\xFE\xBA\xBE\x00\x00\x00\x3D\x00", 9), false},
        {"wrong magic", "\xCA\xFE\xBA\xBF" + whole.substr(4), false},
        {"empty", "", false},
        {"constant tag 2", with_pool("\x02\x00\x00", 2), false},
        {"constant tag 21", with_pool("\x15\x00\x00", 2), false},
        {"constant tag 0", with_pool(std::string("\x00", 1), 2), false},
        {"Utf8 longer than the file", with_pool("\x01\x00\x10" "abc", 2), false},
        {"pool count 1, then empty tables", with_pool("", 1), true},
        {"a Long as the last constant", with_pool(std::string("\x05") + std::string(8, '\0'), 2), true},
        {"ends inside the pool", whole.substr(0, 14), false},
        {"ends inside the class header", whole.substr(0, whole.find("java/lang/Object") + 16 + 3 + 5), false},
        {"ends inside the member tables", whole.substr(0, whole.size() - 3), false},
        {"ends right after the method table", whole, true},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    for (const auto& c : cases) EXPECT_EQ(read_class(c.bytes).has_value(), c.read) << c.name;
    EXPECT_TRUE(read_class(with_pool("", 1))->referenced.empty());
}

// The stream is a temporary, so the file is written out and closed at the end of that statement,
// before the path is handed to a reader.
fs::path jar_at(const fs::path& path, const std::vector<ZipEntry>& entries, bool zip64_end = false) {
    std::ofstream(path, std::ios::binary) << support::write_zip(entries, zip64_end);
    return path;
}

// Enough small classes ahead of a case's entries that they are unpacked on several threads.
constexpr int many_classes = 700;

// The fillers go first and the order of the given entries is kept, which matters where two entries
// hold the same class.
std::vector<ZipEntry> after_fillers(int fillers, const std::vector<ZipEntry>& entries) {
    std::vector<ZipEntry> out;
    for (int i = 0; i < fillers; ++i) out.push_back({fmt::format("fill/F{}.class", i), named(fmt::format("fill/F{}", i)).bytes()});
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

TEST(ReadJarClasses, ReadsEveryClassEntryAndLeavesOutWhatItCannotRead) {
    support::TempDir dir;
    // Only x/Foo, x/Bar and x/Stored are to be found. The others drop out one by one without
    // failing the jar: no .class ending in lower case, bytes that are no class, a recorded size of
    // 20 MiB, a wrong checksum, a local header that is not where the directory says.
    const std::vector<ZipEntry> cases = {
        {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
        {"a/Foo.class", named("x/Foo", "x/First").bytes()},
        {"b/Foo.class", named("x/Foo", "x/Second").bytes()},
        {"Upper.CLASS", named("x/Upper").bytes()},
        {"broken.class", "not a class"},
        {"big.class", named("x/Big").bytes(), true, true, 20u * 1024 * 1024},
        {"crc.class", named("x/Crc").bytes(), true, true, {}, 0x1234},
        {"x/Bar.class", named("x/Bar").bytes()},
        {"x/Stored.class", named("x/Stored").bytes(), false},
        {"x/Lost.class", named("x/Lost").bytes(), true, true, {}, {}, 7},  // its local header is elsewhere
    };
    // The same expectations hold for a small jar, for a large one and for a large one with a zip64
    // end record.
    for (auto [fillers, zip64] : {std::pair{0, false}, {many_classes, false}, {many_classes, true}}) {
        SCOPED_TRACE(fmt::format("{} fillers, zip64 {}", fillers, zip64));
        const auto entries = after_fillers(fillers, cases);
        const auto jar = read_jar_classes(jar_at(dir / fmt::format("mod{}{}.jar", fillers, zip64), entries, zip64));
        ASSERT_TRUE(jar) << jar.error().message();
        std::vector<std::string> names;
        // Every entry is expected by name in jar order, also those that are no classes or could
        // not be read.
        for (const auto& e : entries) names.push_back(e.name);
        EXPECT_EQ(jar->entry_names, names);
        EXPECT_TRUE(jar->classes.contains("x/Stored"));
        EXPECT_FALSE(jar->classes.contains("x/Lost"));
        // Asserted before the lookups with at(), which throw on an absent key.
        ASSERT_EQ(jar->classes.size(), 3u + fillers);
        EXPECT_EQ(jar->classes.at("x/Foo").super_name, "x/Second");  // the later entry wins
        EXPECT_TRUE(jar->classes.contains("x/Bar"));
        // Without fillers there is no last one to look up. With 700 it is fill/F699, which must be
        // stored under its own name however the unpacking was divided.
        if (fillers) {
            const std::string last = fmt::format("fill/F{}", fillers - 1);
            EXPECT_EQ(jar->classes.at(last).name, last);
        }
    }
}

TEST(ReadJarClasses, RefusesJarsThatUnpackPastTheirLimits) {
    support::TempDir dir;
    // Gives a fixed text on success, so a jar wrongly accepted shows up as a plain mismatch of
    // strings.
    const auto error_of = [](const fs::path& jar) {
        auto read = read_jar_classes(jar);
        return read ? std::string("no error") : read.error().message();
    };

    // 70 entries of 15 MiB: the budget runs out, and the whole scan fails,
    // also when the jar has enough classes to be read by position.
    const std::string zeros(15u * 1024 * 1024, '\0');
    // Compressed once and shared by all seventy entries, which keeps the jar and the test small.
    const std::string body = support::deflate_raw(zeros);
    std::vector<ZipEntry> bomb;
    for (int i = 0; i < 70; ++i) {
        ZipEntry e{fmt::format("c{}.class", i)};
        e.deflated_body = body;
        // Size and checksum are true here. A false checksum would only get the entry left out, as
        // with crc.class above, and the budget would never be reached.
        e.claimed_size = zeros.size();
        e.claimed_crc = support::crc32_of(zeros);
        bomb.push_back(e);
    }
    // An entry that records 100 bytes and unpacks to 16 MiB.
    ZipEntry liar{"x/Liar.class", std::string(16u * 1024 * 1024, 'x')};
    // The recorded size is far too low, so the limit has to be applied to what really comes out.
    // The whole jar is refused with the same message as above, although this entry alone is well
    // below 1 GiB.
    liar.claimed_size = 100;
    for (int fillers : {0, many_classes}) {
        SCOPED_TRACE(fillers);
        const fs::path bomb_jar = jar_at(dir / fmt::format("bomb{}.jar", fillers), after_fillers(fillers, bomb));
        EXPECT_EQ(error_of(bomb_jar), bomb_jar.string() + ": its classes unpack to more than 1 GiB");
        const fs::path liar_jar = jar_at(dir / fmt::format("liar{}.jar", fillers), after_fillers(fillers, {liar}));
        EXPECT_EQ(error_of(liar_jar), liar_jar.string() + ": its classes unpack to more than 1 GiB");
    }

    const fs::path missing = dir / "missing.jar";
    // Only the path in front is compared, as the rest of the message may depend on the system.
    EXPECT_TRUE(error_of(missing).starts_with(missing.string() + ": ")) << error_of(missing);
    std::ofstream(dir / "text.jar") << "not a zip";
    EXPECT_TRUE(error_of(dir / "text.jar").starts_with((dir / "text.jar").string() + ": "));
}

// Classes by name, each given as superclass, methods and, optionally, interfaces and references.
struct ClassShape {
    std::string name;
    std::string super_name;
    // The defaults let a row stop after the superclass when the rest does not matter to it.
    std::vector<std::string> methods = {};
    std::vector<std::string> interfaces = {};
    std::set<std::string> referenced = {};
    bool is_mixin = false;
};

// Builds the map that read_jar_classes would return, without writing any bytes. A later shape with
// a name already present replaces the earlier one, as a later jar entry does.
ClassMap map_of(const std::vector<ClassShape>& shapes) {
    ClassMap map;
    for (const auto& s : shapes) {
        ClassInfo info{s.name, s.super_name, s.interfaces, s.methods, s.referenced, s.is_mixin};
        // A real class file names itself in its pool, so its own name is among its references. It
        // is added here to keep the made-up classes alike.
        info.referenced.insert(s.name);
        map.insert_or_assign(s.name, info);
    }
    return map;
}

constexpr std::string_view block = "net/minecraft/world/level/block/Block";
constexpr std::string_view item = "net/minecraft/world/item/Item";

// The rows in nearly the same package mark the boundaries. A class directly in block/entity is a
// block entity, but one in a package below it counts as block behaviour; in inventory a menu is
// known by its class name, so Slot gives nothing; a package below effect gives nothing either. The
// name class_2248 tells no package, hence unread.
TEST(ClassFeatures, GameClassesNameTheirKindByPackage) {
    const struct {
        std::string_view name;
        std::optional<FeatureKind> kind;
    } cases[] = {
        {"java/lang/Object", std::nullopt},
        {"net/minecraft/Util", std::nullopt},
        {"net/minecraft/class_2248", FeatureKind::unread},
        {"net/minecraft/world/level/block/entity/BlockEntity", FeatureKind::block_entity},
        {"net/minecraft/world/level/block/entity/trialspawner/TrialSpawner", FeatureKind::block_behaviour},
        {block, FeatureKind::block_behaviour},
        {"net/minecraft/world/inventory/AbstractContainerMenu", FeatureKind::menu},
        {"net/minecraft/world/inventory/Slot", std::nullopt},
        {"net/minecraft/world/entity/monster/Zombie", FeatureKind::entity},
        {"net/minecraft/world/item/crafting/Recipe", FeatureKind::recipe},
        {"net/minecraft/world/item/enchantment/Enchantment", FeatureKind::enchantment},
        {item, FeatureKind::item_behaviour},
        {"net/minecraft/world/level/levelgen/feature/Feature", FeatureKind::worldgen},
        {"net/minecraft/world/effect/MobEffect", FeatureKind::effect},
        {"net/minecraft/world/effect/sub/MobEffect", std::nullopt},
        {"net/minecraft/client/gui/screens/Screen", FeatureKind::screen},
        {"net/minecraft/client/gui/components/Button", FeatureKind::screen},
        {"net/minecraft/client/renderer/RenderType", FeatureKind::renderer},
        {"net/minecraft/client/model/Model", FeatureKind::renderer},
        {"net/minecraft/client/particle/Particle", FeatureKind::particle},
        {"net/minecraft/core/particles/ParticleType", FeatureKind::particle},
    };
    for (const auto& c : cases) EXPECT_EQ(vanilla_feature(c.name), c.kind) << c.name;
    // Methods that only describe shape or tooltip do not count as behaviour; this split decides
    // between block_shape and block_behaviour further down.
    EXPECT_FALSE(is_block_behaviour_method("getShape"));
    EXPECT_TRUE(is_block_behaviour_method("use"));
    EXPECT_FALSE(is_item_behaviour_method("appendHoverText"));
    EXPECT_TRUE(is_item_behaviour_method("useOn"));
}

TEST(ClassFeatures, BlocksAndItemsCountOnlyWithBehaviourOfTheirOwn) {
    // Each row isolates one rule. UseBlock has both a behaviour and a shape method and counts as
    // behaviour alone. PlainBlock, GemItem and UnreadEmpty count nowhere: they have a game base
    // but no method that matters. Patch overrides use on a block, yet being a Mixin it is not
    // counted as a block as well.
    const Code code = summarize_code(map_of({
        {"a/ShapeBlock", std::string(block), {"getShape", "codec"}},
        {"a/UseBlock", std::string(block), {"use", "getShape"}},
        {"a/ObfBlock", std::string(block), {"method_9534"}},
        {"a/ObfBlock2", std::string(block), {"m_6227_"}},
        {"a/PlainBlock", std::string(block)},
        // Methods of in-jar superclasses count: the child inherits use.
        {"b/Base", std::string(block), {"use"}},
        {"b/Child", "b/Base", {"getShape"}},
        {"c/GemItem", std::string(item), {"appendHoverText", "isFoil"}},
        {"c/WandItem", std::string(item), {"use"}},
        {"d/Unread", "net/minecraft/class_2248", {"foo"}},
        {"d/UnreadEmpty", "net/minecraft/class_2248"},
        {"e/Machine", "net/minecraft/world/level/block/entity/BlockEntity"},
        {"e/Trial", "net/minecraft/world/level/block/entity/trialspawner/Base", {"getShape"}},
        // A base outside the game: only the interfaces tell, the first known one decides.
        {"f/Provider", "lib/Base", {}, {"x/Other", "net/minecraft/world/MenuProvider",
                                         "net/minecraft/network/protocol/common/custom/CustomPacketPayload"}},
        {"f/Payload", "java/lang/Record", {}, {"net/minecraft/network/protocol/common/custom/CustomPacketPayload"}},
        // A game base decides even when it gives nothing; the interfaces are not looked at.
        {"f/ItemProvider", std::string(item), {"isFoil"}, {"net/minecraft/world/MenuProvider"}},
        // A cycle of superclasses ends.
        {"g/Loop1", "g/Loop2", {"x"}},
        {"g/Loop2", "g/Loop1", {"y"}},
        {"h/Patch", std::string(block), {"use"}, {}, {}, true},
    }));
    // Menu is 1 because of Provider, whose second interface is the first known one; its third
    // would have made it network, so Payload alone gives that count. ItemProvider adds nothing to
    // either.
    const FeatureCounts features = {
        {FeatureKind::block_behaviour, 3},  // UseBlock, Base, Child
        {FeatureKind::block_shape, 2},      // ShapeBlock, Trial
        {FeatureKind::item_behaviour, 1},
        {FeatureKind::block_entity, 1},
        {FeatureKind::menu, 1},
        {FeatureKind::network, 1},
        {FeatureKind::mixin, 1},
        {FeatureKind::unread, 3},  // ObfBlock, ObfBlock2, Unread
    };
    EXPECT_EQ(code.features, features);
    // Every class in the map is counted, also the ones that yield no feature.
    EXPECT_EQ(code.classes, 19u);
    // Examples hold the methods that made a class count, under its simple name. UseBlock lists use
    // without getShape, and Child lists the use it inherits from Base. Classes counted for their
    // shape alone have no entry.
    const std::map<std::string, std::vector<std::string>> examples = {
        {"Base", {"use"}},          {"Child", {"use"}},          {"ObfBlock", {"method_9534"}},
        {"ObfBlock2", {"m_6227_"}}, {"UseBlock", {"use"}},       {"WandItem", {"use"}},
    };
    EXPECT_EQ(code.examples, examples);
}

TEST(ClassFeatures, EventsAndCommandsComeFromReferences) {
    // Nested names are cut at the dollar sign, so PlayerEvent and PlayerEvent$BreakSpeed become
    // one event. RegisterCommandsEvent, ServerTickEvents and the class under registries must stay
    // out of the list, as must the name whose package only resembles a loader's.
    std::vector<ClassShape> shapes = {
        {"a/Events", "java/lang/Object", {}, {},
         {"net/neoforged/neoforge/event/entity/player/PlayerEvent$BreakSpeed",
          "net/neoforged/neoforge/event/entity/player/PlayerEvent",
          "net/neoforged/neoforge/event/RegisterCommandsEvent",
          "net/neoforged/neoforge/event/level/BlockEvent$BreakEvent",
          "net/fabricmc/fabric/api/event/lifecycle/v1/ServerTickEvents",
          "net/fabricmc/fabric/api/entity/event/v1/ServerPlayerEvents",
          "net/minecraftforge/event/TickEvent$PlayerTickEvent",
          "net/minecraftforge/event/registries/Whatever", "x/neoforged/neoforge/event/Fake"}},
        // A Mixin counts once as a Mixin, and its references still count.
        {"a/Patch", std::string(block), {"use"}, {}, {"net/neoforged/neoforge/event/AnvilUpdateEvent"}, true},
    };
    for (int i = 0; i < 200; ++i)
        shapes.push_back({fmt::format("cmd/C{}", i), "java/lang/Object", {}, {}, {"com/mojang/brigadier/CommandDispatcher"}});
    // Two classes of one simple name: the later one in name order keeps the example.
    shapes.push_back({"a/FooBlock", std::string(block), {"use"}});
    shapes.push_back({"b/FooBlock", std::string(block), {"onPlace"}});
    const Code code = summarize_code(map_of(shapes));
    EXPECT_EQ(code.events, (std::set<std::string>{"AnvilUpdateEvent", "BlockEvent", "PlayerEvent", "ServerPlayerEvents",
                                                  "TickEvent"}));
    // The number of distinct events, not of classes that refer to them.
    EXPECT_EQ(code.features.at(FeatureKind::events), 5u);
    // Two hundred classes refer to the dispatcher and the count is still 1: commands are noted as
    // present, not counted by class.
    EXPECT_EQ(code.features.at(FeatureKind::command), 1u);
    EXPECT_EQ(code.features.at(FeatureKind::mixin), 1u);
    EXPECT_EQ(code.examples, (std::map<std::string, std::vector<std::string>>{{"FooBlock", {"onPlace"}}}));
    // No classes give an empty feature map, not one filled with zeros.
    EXPECT_EQ(summarize_code({}), Code{});
}

// Real class files from the JDK: a block and an item against stubs of the game
// kept out of the jar, a Mixin, a nested class and lambdas.
TEST(ClassFeatures, ScansAJarTheJdkBuilt) {
    support::TempDir dir;
    // Compiled into a directory of their own and used only as the class path. The jar therefore
    // lacks the game classes, as a real mod's does, and the features have to be told from the
    // superclass names.
    const std::map<std::string, std::string> stubs = {
        {"net/minecraft/world/level/block/Block.java",
         "package net.minecraft.world.level.block; public class Block { public Object use(Object s) { return s; } }"},
        {"net/minecraft/world/item/Item.java",
         "package net.minecraft.world.item; public class Item { public boolean isFoil() { return false; } }"},
        {"org/spongepowered/asm/mixin/Mixin.java",
         "package org.spongepowered.asm.mixin; public @interface Mixin { Class<?>[] value(); }"},
        {"net/neoforged/neoforge/event/tick/PlayerTickEvent.java",
         "package net.neoforged.neoforge.event.tick; public class PlayerTickEvent { public static class Post {} }"},
    };
    // RubyBlock holds long and double constants, so its pool has entries that take two indices,
    // and its lambda makes javac add a lambda$ method. Patch names its event only as a parameter
    // type.
    const std::map<std::string, std::string> sources = {
        {"ruby/RubyBlock.java",
         "package ruby; import net.minecraft.world.level.block.Block;\n"
         "public class RubyBlock extends Block {\n"
         "  static final long BIG = 1L << 40; static final double D = 2.5;\n"
         "  @Override public Object use(Object s) { Runnable r = () -> System.out.println(BIG + D); r.run(); return s; }\n"
         "  public Object getShape() { return null; }\n"
         "  static class Inner { void tick() {} }\n"
         "}"},
        {"ruby/GemItem.java",
         "package ruby; import net.minecraft.world.item.Item;\n"
         "public class GemItem extends Item { @Override public boolean isFoil() { return true; } }"},
        {"ruby/Patch.java",
         "package ruby; import org.spongepowered.asm.mixin.Mixin;\n"
         "@Mixin(net.minecraft.world.level.block.Block.class) public class Patch {\n"
         "  void on(net.neoforged.neoforge.event.tick.PlayerTickEvent.Post e) {} }"},
    };
    // Creates the package directories as needed and returns the paths in the form javac takes as
    // arguments.
    auto write_all = [&](const fs::path& root, const auto& files) {
        std::vector<std::string> paths;
        for (const auto& [path, text] : files) {
            fs::create_directories((root / path).parent_path());
            std::ofstream(root / path) << text;
            paths.push_back((root / path).string());
        }
        return paths;
    };
    auto stub_paths = write_all(dir / "stubs", stubs);
    auto javac = [](std::vector<std::string> args) {
        auto ran = support::run_program("javac", args);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
    };
    // The stubs are compiled first, because the sources refer to them and would not compile
    // otherwise.
    std::vector<std::string> args = {"-d", (dir / "stub-classes").string()};
    args.insert(args.end(), stub_paths.begin(), stub_paths.end());
    javac(args);
    auto source_paths = write_all(dir / "src", sources);
    args = {"-cp", (dir / "stub-classes").string(), "-d", (dir / "classes").string()};
    args.insert(args.end(), source_paths.begin(), source_paths.end());
    javac(args);
    // With -C and the dot, entry names are relative to the classes directory and start at ruby/.
    auto jar = support::run_program("jar", {"--create", "--file", (dir / "ruby.jar").string(), "-C",
                                            (dir / "classes").string(), "."});
    ASSERT_EQ(jar.exit_code, 0) << jar.err;

    const auto read = read_jar_classes(dir / "ruby.jar");
    ASSERT_TRUE(read) << read.error().message();
    // RubyBlock, its Inner class, GemItem and Patch. The lambda adds a method to RubyBlock but no
    // class file.
    ASSERT_EQ(read->classes.size(), 4u);
    const ClassInfo& ruby = read->classes.at("ruby/RubyBlock");
    EXPECT_EQ(ruby.super_name, block);
    EXPECT_EQ(ruby.methods, (std::vector<std::string>{"use", "getShape"}));
    EXPECT_TRUE(ruby.referenced.contains("ruby/RubyBlock$Inner"));
    EXPECT_EQ(read->classes.at("ruby/RubyBlock$Inner").methods, std::vector<std::string>{"tick"});
    // The stub annotation sets no retention, and Java's default keeps annotations in the class
    // file, so the mark survives compilation.
    EXPECT_TRUE(read->classes.at("ruby/Patch").is_mixin);
    EXPECT_FALSE(ruby.is_mixin);

    // GemItem overrides only isFoil and adds nothing. The Post class nested in PlayerTickEvent is
    // reported under the outer name.
    const Code code = summarize_code(read->classes);
    EXPECT_EQ(code.features, (FeatureCounts{{FeatureKind::block_behaviour, 1},
                                            {FeatureKind::events, 1},
                                            {FeatureKind::mixin, 1}}));
    EXPECT_EQ(code.events, std::set<std::string>{"PlayerTickEvent"});
    EXPECT_EQ(code.examples, (std::map<std::string, std::vector<std::string>>{{"RubyBlock", {"use"}}}));
}

}  // namespace
