// The jar class inventory, over classes javac compiled and class files made
// byte by byte for the faults javac never writes.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "support/fake_github.hpp"
#include "support/minecraft_install.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/inventory.hpp"
#include "torvane-prepare/jar_reads.hpp"

namespace prep = torvane_prepare;
namespace pyjson = torvane_prepare::pyjson;

namespace {

// Builds small class files byte by byte, zips them into a jar and compares the inventory's JSON,
// or its error message, as exact text. class_with_source chooses the constant pool and attribute,
// class_file lays them out with the u2 and utf8 helpers, and inventory_of writes the jar and reads
// it back through the library. Each call of inventory_of replaces the same test.jar in the test's
// folder, so an expected hash has to be taken before the next call. The last test runs the same
// inventory over a jar of compiled classes.
void u2(std::string& out, unsigned v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// Tag 1, a two-byte length, then the text: "S.java" becomes 01 00 06 and six letters. u2 keeps
// only the low 16 bits, so a text must stay under 65536 bytes.
std::string utf8(const std::string& text) {
    std::string out(1, '\x01');
    u2(out, static_cast<unsigned>(text.size()));
    return out + text;
}

// A class file with the given constant pool (its entries' bytes and the
// number of slots they fill), `methods` methods and a class attribute table.
std::string class_file(const std::vector<std::string>& pool, unsigned slots, unsigned methods, const std::string& attributes,
                       unsigned attribute_count) {
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first of them.
    std::string out("\xCA\xFE\xBA\xBE\0\0\0\x3D", 8);
    // The format stores one more than the slots in use, because index 0 is never an entry: two
    // slots are written as 3, and indices 1 and 2 are valid.
    u2(out, slots + 1);
    for (const auto& entry : pool) out += entry;
    // With this and super left at index 0 the bytes carry no class name, so the names the tests
    // expect can only come from the zip entries.
    out += std::string("\0\x21\0\0\0\0", 6);  // access, this, super
    u2(out, 0);                              // interfaces
    u2(out, 0);                              // fields
    u2(out, methods);
    for (unsigned i = 0; i < methods; ++i) out += std::string("\0\x01\0\0\0\0\0\0", 8);  // access, name, descriptor, no attributes
    u2(out, attribute_count);
    return out + attributes;
}

// A class whose SourceFile attribute names `source` (none: no attribute).
std::string class_with_source(std::optional<std::string> source, unsigned methods = 1) {
    if (!source) return class_file({utf8("Unused")}, 1, methods, "", 0);
    std::string attribute;
    // Name index 1 is "SourceFile", the length is 2, and index 2 is the source text, matching the
    // order of the pool below.
    u2(attribute, 1);
    attribute += std::string("\0\0\0\x02", 4);
    u2(attribute, 2);
    return class_file({utf8("SourceFile"), utf8(*source)}, 2, methods, attribute, 1);
}

base::Result<pyjson::Value> inventory_of(const support::TempDir& dir, const std::vector<support::ZipEntry>& entries) {
    support::put_file(dir / "test.jar", support::write_zip(entries));
    return prep::jar_inventory(dir / "test.jar");
}

TEST(JarInventory, SourcesPackagesAndTheRecordsInOrder) {
    support::TempDir dir;
    auto inventory = inventory_of(dir, {
                                           {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
                                           {"a/b/C$1.class", class_with_source(std::nullopt, 2)},
                                           {"C.class", class_with_source("")},
                                           {"x/A.class", class_with_source("Shared.java", 3)},
                                           {"a/b/D.class", class_with_source("Shared.java")},
                                           {"a/b/E.class", class_with_source("Shared.java")},
                                           {"x/B.class", class_with_source(std::nullopt)},
                                           {"/Top.class", class_with_source(std::nullopt)},
                                           {"pack.png", "png"},
                                       });
    ASSERT_TRUE(inventory) << inventory.error().message();
    auto record = [](const char* name, const char* source, std::size_t size, int methods) {
        return fmt::format(R"({{"class":"{}","source":"{}","bytecode_bytes":{},"methods":{}}})", name, source, size, methods);
    };
    // Sizes are those of the whole class file before zipping. Each extra method adds 8 bytes, so
    // "Shared.java" gives 67 with one method and 83 with three.
    const auto plain = class_with_source(std::nullopt).size();
    const auto named = class_with_source("Shared.java").size();
    // Records keep the jar's order, while the source list is sorted and free of duplicates: seven
    // classes give six sources, since D and E share a/b/Shared.java. An attribute's name is placed
    // in the class's own package, and without one C$1 falls back to its outer class, C.java.
    const std::vector<std::string> records = {
        record("a/b/C$1.class", "a/b/C.java", class_with_source(std::nullopt, 2).size(), 2),
        record("C.class", "C.java", class_with_source("").size(), 1),
        record("x/A.class", "x/Shared.java", class_with_source("Shared.java", 3).size(), 3),
        record("a/b/D.class", "a/b/Shared.java", named, 1),
        record("a/b/E.class", "a/b/Shared.java", named, 1),
        record("x/B.class", "x/B.java", plain, 1),
        record("/Top.class", "//Top.java", plain, 1),
    };
    EXPECT_EQ(pyjson::dumps(*inventory, pyjson::COMPACT),
              fmt::format(R"({{"jar_sha256":"{}","class_count":7,)"
                          R"("expected_source_files":["//Top.java","C.java","a/b/C.java","a/b/Shared.java","x/B.java","x/Shared.java"],)"
                          R"("method_count":10,"packages":{{"a/b":3,"x":2,".":1,"/":1}},"classes":[{}]}})",
                          support::sha256_hex(support::read_file(dir / "test.jar")), fmt::join(records, ",")));

    // A jar without classes is no error: it yields zero counts and empty collections.
    auto empty = inventory_of(dir, {{"README", "no classes"}});
    ASSERT_TRUE(empty);
    EXPECT_EQ(pyjson::dumps(*empty, pyjson::COMPACT),
              fmt::format(R"({{"jar_sha256":"{}","class_count":0,"expected_source_files":[],"method_count":0,"packages":{{}},"classes":[]}})",
                          support::sha256_hex(support::read_file(dir / "test.jar"))));
}

TEST(JarInventory, FaultsOfOneClassFailTheWhole) {
    support::TempDir dir;
    const std::string good = class_with_source("Src.java");
    std::string sourcefile_attribute;
    u2(sourcefile_attribute, 1);
    // The length says 3 and three bytes follow, with a valid index 2 in front, so the length alone
    // is at fault.
    sourcefile_attribute += std::string("\0\0\0\x03\0\x02\0", 7);
    std::string outside;
    u2(outside, 1);
    // Here the length is right but index 9 lies past the two slots of the pool.
    outside += std::string("\0\0\0\x02\0\x09", 6);
    struct Case {
        std::string bytes, error;
    };
    // Fourteen bytes end one letter into the first pool text. Two bytes that begin the magic
    // correctly count as truncated, not as a wrong magic.
    const Case cases[] = {
        {good.substr(0, 14), "p/K.class: Truncated class file"},
        {"\xCA\xFE", "p/K.class: Truncated class file"},
        {"\xCA\xFE\xBA\xBF" + good.substr(4), "p/K.class: Invalid class file magic"},
        {class_file({std::string("\x02\0\0", 3)}, 1, 0, "", 0), "p/K.class: Unknown constant pool tag: 2"},
        {class_file({utf8("SourceFile"), utf8("S.java")}, 2, 0, sourcefile_attribute, 1), "p/K.class: Malformed SourceFile attribute"},
        {class_file({utf8("SourceFile"), utf8("S.java")}, 2, 0, outside, 1), "p/K.class: SourceFile points outside the constant pool"},
        {class_with_source("x/Y.java"), "Unsafe SourceFile attribute in p/K.class"},
        {class_with_source("x\\Y.java"), "Unsafe SourceFile attribute in p/K.class"},
        {class_with_source("."), "Unsafe SourceFile attribute in p/K.class"},
    };
    for (const auto& c : cases) {
        // The good class comes first, so the failure shows that one bad class discards the whole
        // inventory, and the message must name the second entry.
        auto inventory = inventory_of(dir, {{"p/A.class", good}, {"p/K.class", c.bytes}});
        ASSERT_FALSE(inventory) << c.error;
        EXPECT_EQ(inventory.error().message(), c.error);
    }

    // A Long fills two slots: the texts after it sit two indices further.
    std::string attribute;
    u2(attribute, 1);
    attribute += std::string("\0\0\0\x02", 4);
    u2(attribute, 4);
    // The Long takes slots 1 and 2, leaving "SourceFile" at 3 and "Wide.java" at 4. The name index
    // 1 written above is therefore cut off and replaced by 3.
    const std::string long_first = class_file({std::string("\x05\0\0\0\0\0\0\0\x07", 9), utf8("SourceFile"), utf8("Wide.java")},
                                              4, 0, std::string("\0\x03", 2) + attribute.substr(2), 1);
    auto facts = prep::read_class_file(long_first);
    ASSERT_TRUE(facts) << facts.error().message();
    EXPECT_EQ(facts->source_file, "Wide.java");
}

TEST(JarInventory, TheCompiledClientJar) {
    support::TempDir dir;
    support::put_file(dir / "client.jar", support::minecraft_install().client_jar);
    auto inventory = prep::jar_inventory(dir / "client.jar");
    ASSERT_TRUE(inventory) << inventory.error().message();
    EXPECT_EQ(inventory->get("class_count")->as_i64(), 5);
    EXPECT_EQ(pyjson::dumps(*inventory->get("expected_source_files"), pyjson::COMPACT),
              R"(["net/minecraft/SharedConstants.java","net/minecraft/client/Main.java","net/minecraft/world/level/Level.java"])");
    const auto& packages = inventory->get("packages")->as_object()->entries();
    ASSERT_EQ(packages.size(), 3u);
    // By name net/minecraft would sort first of the three, so finding it last shows that packages
    // are not listed alphabetically.
    EXPECT_EQ(packages.back().key, "net/minecraft");
    // javac's own attribute: Main$1 came from Main.java.
    for (const auto& record : *inventory->get("classes")->as_array()) {
        if (*record.get("class")->as_str() == "net/minecraft/client/Main$1.class") {
            EXPECT_EQ(*record.get("source")->as_str(), "net/minecraft/client/Main.java");
        }
    }
}

}  // namespace
