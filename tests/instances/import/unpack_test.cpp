// Unpacking archives into new instances, through the module's services with
// the caps lowered to kilobytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures.hpp"
#include "import/import.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using import_test::Entry;
using import_test::read_file;
using import_test::tree_of;

// Fresh folders for an import, with no instance names taken yet. roots is built from dir, so dir
// has to be declared first.
struct Roots {
    support::TempDir dir;
    instances::Roots roots{dir / "game", dir / "launcher"};
    Roots() {
        fs::create_directories(dir / "game");
        fs::create_directories(dir / "launcher");
    }
    // Replaces the download with a write of "fetched " and the address, so a test can read from
    // the resulting file which address was asked for, without a network.
    imports::ImportServices services(std::uint64_t cap = 8ull << 30) const {
        imports::ImportServices s;
        s.download = [](const content::ModrinthFile& file, const fs::path& folder,
                        const base::Progress&) -> base::Result<void> {
            import_test::write_file(folder / file.filename, "fetched " + file.url);
            return {};
        };
        s.limits.unpacked = cap;
        return s;
    }
    base::Result<instances::ListedInstance> import(const fs::path& file, std::uint64_t cap = 8ull << 30) const {
        return imports::import_instance_archive(roots, file, {}, services(cap));
    }
};

TEST(Unpack, SharedArchiveLandsItsPlacesAndSkipsTheRest) {
    Roots r;
    const fs::path file = r.dir / "Shared World.zip";
    import_test::write_zip(file, {{"options.txt", "fov:90\n"},
                                  {"saves/", "", Entry::Folder},
                                  {"saves/Home/level.dat", "LEVEL"},
                                  {"saves/Home/.DS_Store", "x"},
                                  {"logs/latest.log", "log"},
                                  {"mod-browser.json", "{}"},
                                  {"./options.txt", "dot"},
                                  {"torvane-extras.txt", "noAi:true\nsplitscreen:true\n"}});
    // The archive has no pack index, so the instance takes the file's own name. logs and the
    // top-level mod-browser.json are skipped, ./options.txt doesn't overwrite the real
    // options.txt, and .DS_Store inside a world is kept like other files.
    auto made = r.import(file);
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_EQ(made->name, "Shared World");
    EXPECT_EQ(read_file(made->folder / "options.txt"), "fov:90\n");
    EXPECT_EQ(read_file(made->folder / "saves/Home/level.dat"), "LEVEL");
    EXPECT_TRUE(fs::exists(made->folder / "saves/Home/.DS_Store"));
    EXPECT_FALSE(fs::exists(made->folder / "logs"));
    EXPECT_FALSE(fs::exists(made->folder / "mod-browser.json"));
    // The extras file isn't copied as it is: its splitscreen line goes, the rest stays.
    EXPECT_EQ(read_file(made->folder / "torvane-extras.txt"), "noAi:true\n");
}

TEST(Unpack, HostileArchivesAreRefusedAndLeaveNothing) {
    struct Case {
        std::vector<Entry> entries;
        std::string error;
        std::uint64_t cap = 8ull << 30;
    };
    const std::string big(3000, 'b');
    // The first archive makes saves/w a link and then writes through it. In the second,
    // saves/./w/x and saves/w//x both clean to saves/w/x, and the error quotes the later one as
    // written. In the third, each file of 3000 bytes fits under 5120, but together they make 6000:
    // the cap holds for the sum.
    const std::vector<Case> cases = {
        {{{"saves/w", "../../../outside", Entry::Link}, {"saves/w/level.dat", "evil"}},
         "saves/w isn't a place an instance keeps files."},
        {{{"options.txt", "a"}, {"saves/./w/x", "1"}, {"saves/w//x", "2"}}, "saves/w//x is in the archive twice."},
        {{{"saves/w/a", big}, {"saves/w/b", big}}, "hostile.zip unpacks to more than 5 KiB in all: it isn't imported.", 5 * 1024},
    };
    for (const auto& c : cases) {
        Roots r;
        const fs::path file = r.dir / "hostile.zip";
        import_test::write_zip(file, c.entries);
        const auto outside = tree_of(r.dir.path());
        auto made = r.import(file, c.cap);
        ASSERT_FALSE(made) << c.error;
        EXPECT_EQ(made.error().message(), c.error);
        EXPECT_FALSE(fs::exists(r.dir / "game/instances/hostile")) << c.error;
        EXPECT_FALSE(fs::exists(r.dir / "outside")) << c.error;
        EXPECT_FALSE(fs::exists(r.dir / "x")) << c.error;
        auto after = tree_of(r.dir.path());
        // Files under launcher/ are left out of the comparison; everything else, game/ included,
        // must be as it was before the import.
        std::erase_if(after, [](const auto& f) { return f.first.starts_with("launcher/"); });
        EXPECT_EQ(after, outside) << c.error;
    }
}

// Unlike the link and the double entry above, a path that would leave the instance doesn't stop
// the import. The entry is dropped, and the good entries before and after it still land.
TEST(Unpack, UnsafePathsAreSkippedWithoutAWord) {
    for (const char* unsafe : {"../evil.txt", "/etc/evil.txt", "C:/evil.txt", "saves/../../evil.txt", "saves/a\\..\\..\\evil.txt"}) {
        Roots r;
        const fs::path file = r.dir / "Mixed.zip";
        import_test::write_zip(file, {{"options.txt", "a"}, {unsafe, "evil"}, {"saves/w/level.dat", "LEVEL"}});
        const auto outside = tree_of(r.dir.path());
        auto made = r.import(file);
        ASSERT_TRUE(made) << unsafe << ": " << made.error().message();
        EXPECT_EQ(tree_of(made->folder),
                  (std::vector<std::pair<std::string, std::string>>{{"options.txt", "a"}, {"saves/w/level.dat", "LEVEL"}}))
            << unsafe;
        // Nothing beside the new instance and its record.
        auto after = tree_of(r.dir.path());
        std::erase_if(after, [](const auto& f) { return f.first.starts_with("launcher/") || f.first.starts_with("game/instances/mixed/"); });
        EXPECT_EQ(after, outside) << unsafe;
    }
}

TEST(Unpack, MrpackOverridesAndListedFiles) {
    Roots r;
    const fs::path file = r.dir / "Faithful.mrpack";
    // The blank name falls back to the archive's file name. The file marked unsupported for the
    // client isn't fetched, client-overrides land beside overrides, and server-overrides are
    // ignored. mods/x.jar in the overrides is left out without an error.
    import_test::write_zip(
        file, {{"modrinth.index.json",
                R"({"name":"  ","files":[{"path":"resourcepacks/F.zip","downloads":["https://cdn.modrinth.com/data/F.zip"],)"
                R"("hashes":{"sha512":"AB"}},{"path":"resourcepacks/server.zip","env":{"client":"unsupported"}}],)"
                R"("dependencies":{"minecraft":"1.21.4"}})"},
               {"overrides/options.txt", "fov:70\n"},
               {"client-overrides/config/c.txt", "c"},
               {"server-overrides/options.txt", "server"},
               {"overrides/mods/x.jar", "jar"}});
    auto made = r.import(file);
    ASSERT_TRUE(made) << made.error().message();
    EXPECT_EQ(made->name, "Faithful");
    EXPECT_EQ(tree_of(made->folder),
              (std::vector<std::pair<std::string, std::string>>{
                  {"config/c.txt", "c"},
                  {"options.txt", "fov:70\n"},
                  {"resourcepacks/F.zip", "fetched https://cdn.modrinth.com/data/F.zip"}}));

    // All nineteen names taken: the error names the base.
    Roots full;
    // Takes Faithful and then Faithful (2) up to Faithful (19). The archive still lies in the
    // folder of r, so r has to outlive this part.
    for (int n = 1; n <= 19; ++n)
        ASSERT_TRUE(instances::create_instance(full.roots, n == 1 ? "Faithful" : "Faithful (" + std::to_string(n) + ")",
                                               std::nullopt));
    auto refused = full.import(file);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Could not make an instance called Faithful.");
}

TEST(Unpack, ListedFileOutsideThePlacesStopsTheImport) {
    Roots r;
    const fs::path file = r.dir / "M.mrpack";
    // The same mods/x.jar that is passed over in overrides stops the import when the index lists
    // it. This index names no Minecraft version either, yet the error is about the path, so the
    // list is checked first.
    import_test::write_zip(file, {{"modrinth.index.json",
                                   R"({"files":[{"path":"mods/x.jar","downloads":["https://cdn.modrinth.com/x"]}]})"},
                                  {"overrides/options.txt", "o"}});
    auto made = r.import(file);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().message(), "mods/x.jar isn't a place an instance keeps files.");
    EXPECT_FALSE(fs::exists(r.dir / "game/instances/m"));

    // The listed file and the override now both want options.txt. The first import left no
    // instance behind, so r can be used again.
    import_test::write_zip(file, {{"modrinth.index.json",
                                   R"({"files":[{"path":"options.txt","downloads":["https://cdn.modrinth.com/x"]}]})"},
                                  {"overrides/options.txt", "o"}});
    auto twice = r.import(file);
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().message(), "options.txt is in the archive twice.");
}

}  // namespace

namespace {

TEST(Unpack, MakingTheInstanceFillsTheNameSlotOnlyOnceItIsMade) {
    Roots r;
    ASSERT_TRUE(instances::create_instance(r.roots, "Pack", std::nullopt));
    ASSERT_TRUE(instances::create_instance(r.roots, "Other", std::nullopt));
    auto staged = instances::stage_instance(r.roots, "Pack (2)");
    ASSERT_TRUE(staged);
    const instances::NewRecord record;
    std::optional<std::string> created = "earlier";
    imports::MakeInstance make{r.roots, *staged, record, created, {}};

    // The name is taken, so nothing is made and the slot keeps its text. The same staged instance
    // is used again below, so a failed try must leave it usable.
    auto taken = imports::mrpack_make_instance(make, "Pack");
    ASSERT_FALSE(taken);
    EXPECT_EQ(created, "earlier");

    // Settings that cannot be applied: their failure, the instance made and named.
    make.pending = [](instances::Meta& meta) { meta.name = "Other"; };
    // Other already exists, so the rename fails after the instance is made. The call reports an
    // error, yet the slot says Pack (2) and the instance is listed: the slot, not the result,
    // tells whether something was made.
    auto edited = imports::mrpack_make_instance(make, "Pack (2)");
    ASSERT_FALSE(edited);
    EXPECT_EQ(created, "Pack (2)");
    EXPECT_TRUE(instances::find_instance(instances::list_instances(r.roots).instances, "Pack (2)"));
}

}  // namespace

namespace {

TEST(Unpack, ADamagedIndexIsNamedByTheReadersOwnError) {
    Roots r;
    const fs::path file = r.dir / "Crc.mrpack";
    std::string index = R"({"formatVersion":1,"game":"minecraft","name":"Crc","files":[],"dependencies":{"minecraft":"1.20.1"}})";
    std::string bytes = import_test::zip_bytes({{"modrinth.index.json", index}, {"overrides/options.txt", "o"}});
    // The first entry's data begins after its 30-byte header, its name and its
    // extra field; a changed byte there breaks the content, not the directory.
    const auto u16 = [&](std::size_t at) { return std::size_t(std::uint8_t(bytes[at])) | std::size_t(std::uint8_t(bytes[at + 1])) << 8; };
    // Offsets 26 and 28 of a zip local header hold the lengths of the name and the extra field,
    // low byte first. The name modrinth.index.json has 19 bytes, so with an empty extra field the
    // data starts at 30 + 19 = 49.
    const std::size_t data = 30 + u16(26) + u16(28);
    bytes[data + 4] = static_cast<char>(bytes[data + 4] ^ 0x5a);
    import_test::write_file(file, bytes);
    auto made = r.import(file);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().message(), "CRC error");
    EXPECT_FALSE(fs::exists(r.dir / "game/instances/crc"));
}

}  // namespace
