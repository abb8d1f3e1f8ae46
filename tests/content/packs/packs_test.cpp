// Packs read from folders and zips, the choices in the game's settings files,
// and the pack folders of an instance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "json/reader.hpp"
#include "packs/packs.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using packs::PackKind;

// Creates missing parent folders and replaces an existing file. Binary mode keeps \r\n and invalid
// UTF-8 exactly as given. The stream is a temporary that closes at the end of its statement, so
// the bytes can be read back as soon as this returns.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
// A missing file reads as an empty string, so a check for empty content alone would not prove that
// the file exists.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
const std::string mcmeta = R"({"pack":{"pack_format":34,"description":"A pack"}})";
// A manifest that passes its checks unless `id` breaks them.
std::string manifest(std::string_view id, std::string_view name = "Shaders") {
    // Both values go in unescaped, so they must not hold quotes or backslashes. The text ends with
    // a newline, which lets a caller append further lines, as the oversized pack below does.
    return "schema = 1\nid = \"" + std::string(id) + "\"\nname = \"" + std::string(name) +
           "\"\nversion = \"1\"\napi = \"0.2\"\n[sky]\nfile = \"sky.wgsl\"\n";
}

TEST(PackDescription, FlattensToOneLine) {
    struct Case {
        const char* json;
        const char* line;
    };
    // A § is dropped together with the character after it, or alone at the end of the text. In the
    // first case the parts join to "  Gold and\nmore  ", then the newline becomes a space and the
    // ends are trimmed. An object gives its text, or its translate key if it has no text, followed
    // by its extra, which may be a list or a single string. Numbers, booleans and null add
    // nothing.
    const Case cases[] = {
        {R"(["  §6Gold§r and\n", {"text":"§lmore"}, "  "])", "Gold and more"},
        {R"("§a")", ""},
        {R"({"text":"A","extra":["B",{"translate":"c.key"}]})", "ABc.key"},
        {R"({"text":"T","translate":"k"})", "T"},
        {R"([1, true, null, {"extra":"x"}])", "x"},
        {R"("end§")", "end"},
    };
    for (const auto& c : cases) {
        auto value = json::parse(c.json);
        ASSERT_TRUE(value) << c.json;
        EXPECT_EQ(packs::pack_description_line(*value), c.line) << c.json;
    }
}

TEST(PackRecords, ReadsResourceAndShaderPacksOfEveryForm) {
    support::TempDir dir;
    const fs::path res = dir / "resourcepacks";
    put(res / "plain.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    put(res / "broken.zip", support::make_zip({{"pack.mcmeta", "{not json"}}));
    // The icon is 5 MiB (5 << 20 bytes), more than a read takes in: it is cut at member_read_limit
    // and the pack is still accepted. Raising that limit above 5 MiB would need a larger icon
    // here.
    put(res / "icon.zip", support::make_zip({{"pack.mcmeta", mcmeta}, {"pack.png", std::string(5 << 20, 'p')}}));
    put(res / "Folder" / "pack.mcmeta", mcmeta);
    auto plain = packs::read_pack(res / "plain.zip", PackKind::Resource, std::vector<std::string>{"plain.zip"});
    ASSERT_TRUE(plain);
    // A pack.mcmeta holds no title, so the file name serves as one.
    EXPECT_EQ(plain->title, "plain.zip");
    EXPECT_EQ(plain->description, "A pack");
    EXPECT_FALSE(plain->icon);
    EXPECT_TRUE(plain->enabled);
    EXPECT_FALSE(packs::read_pack(res / "broken.zip", PackKind::Resource, {}));
    auto icon = packs::read_pack(res / "icon.zip", PackKind::Resource, {});
    ASSERT_TRUE(icon && icon->icon);
    EXPECT_EQ(icon->icon->size(), packs::member_read_limit);
    EXPECT_TRUE(packs::read_pack(res / "Folder", PackKind::Resource, {}));

    const fs::path sh = dir / "shaderpacks";
    // Both dot folders hold manifests that pass, so it is their names that keep them from being
    // read as packs.
    put(sh / ".hidden" / "torvane-shaders.toml", manifest("hidden"));
    put(sh / ".torvane-options" / "torvane-shaders.toml", manifest("opts"));
    // These bytes are not a zip, yet the pack is accepted below: a .zip among the shader packs is
    // described without its content having to be readable.
    put(sh / "java.zip", "whatever it holds");
    put(sh / "Loud.TVSHADER", support::make_zip({{"torvane-shaders.toml", manifest("loud", "Loud Shaders")}}));
    put(sh / "own.tvshader", support::make_zip({{"torvane-shaders.toml", manifest("own")}}));
    put(sh / "bad.tvshader", support::make_zip({{"torvane-shaders.toml", manifest("Not-Valid")}}));
    put(sh / "dir" / "shaders" / "x.fsh", "");
    EXPECT_FALSE(packs::read_pack(sh / ".hidden", PackKind::Shader, {}));
    EXPECT_FALSE(packs::read_pack(sh / ".torvane-options", PackKind::Shader, {}));
    auto java = packs::read_pack(sh / "java.zip", PackKind::Shader, {});
    ASSERT_TRUE(java);
    EXPECT_EQ(java->description, "shaders/ format");
    // A folder with a shaders folder inside gets the same description as a .zip file.
    EXPECT_EQ(packs::read_pack(sh / "dir", PackKind::Shader, {})->description, "shaders/ format");
    auto loud = packs::read_pack(sh / "Loud.TVSHADER", PackKind::Shader, {});
    ASSERT_TRUE(loud);
    EXPECT_EQ(loud->title, "Loud Shaders");
    EXPECT_EQ(loud->description, "Torvane shader pack");
    EXPECT_EQ(packs::native_shader_name(sh / "Loud.TVSHADER"), std::nullopt);  // that test minds the case
    // The pick name is built from the manifest's id, not from the file name, so it stays the same
    // when a pack's file is renamed.
    EXPECT_EQ(packs::native_shader_name(sh / "own.tvshader"), "torvane:own");
    EXPECT_EQ(packs::native_shader_name(sh / "bad.tvshader"), std::nullopt);
    // The whole manifest is checked, not only its id.
    put(sh / "old.tvshader", support::make_zip({{"torvane-shaders.toml", "schema = 1\nid = \"old\"\nname = \"Old\"\n"
                                                                           "version = \"1\"\napi = \"0.3\"\n"}}));
    EXPECT_EQ(packs::native_shader_name(sh / "old.tvshader"), std::nullopt);
    // read_pack asks less of a manifest than native_shader_name does: this one is refused a pick
    // name but still supplies the title.
    EXPECT_EQ(packs::read_pack(sh / "old.tvshader", PackKind::Shader, {})->title, "Old");
    // A manifest past the shader library's size still titles the pack, but gives it no pick name.
    put(sh / "huge.tvshader", support::make_zip({{"torvane-shaders.toml",
                                                  manifest("huge", "Huge") + "# " + std::string(1024 * 1024, 'h')}}));
    EXPECT_EQ(packs::read_pack(sh / "huge.tvshader", PackKind::Shader, {})->title, "Huge");
    EXPECT_EQ(packs::native_shader_name(sh / "huge.tvshader"), std::nullopt);
    // Turned on by its file name or its pick name.
    EXPECT_TRUE(packs::read_pack(sh / "own.tvshader", PackKind::Shader, std::vector<std::string>{"torvane:own"})->enabled);
    EXPECT_TRUE(packs::read_pack(sh / "own.tvshader", PackKind::Shader, std::vector<std::string>{"own.tvshader"})->enabled);
    // A list that holds neither of the two names leaves the pack off.
    EXPECT_FALSE(packs::read_pack(sh / "own.tvshader", PackKind::Shader, std::vector<std::string>{"x"})->enabled);
}

TEST(PackSettings, OptionLinesAreFoundAndReplacedAlone) {
    // Four lines that a loose search would confuse: a longer key that begins with the wanted one,
    // the key without a colon, the real line ending in \r\n, and a second line with the same key.
    const std::string text = "resourcePacksMore:[1]\nresourcePacks\nresourcePacks:[\"a\"]\r\nresourcePacks:[\"b\"]\n";
    // The first line with the exact key wins, and its \r is not part of the value.
    EXPECT_EQ(packs::get_option(text, "resourcePacks"), "[\"a\"]");
    // A key with a colon and nothing after it has an empty value, while a key without a colon does
    // not count as set at all.
    EXPECT_EQ(packs::get_option("key:\n", "key"), "");
    EXPECT_EQ(packs::get_option("key\n", "key"), std::nullopt);
    // One entry that is not a string empties the whole list; the valid "a" is not kept.
    EXPECT_EQ(packs::resource_pack_list("resourcePacks:[\"a\",1]\n", "resourcePacks"), std::vector<std::string>{});

    support::TempDir dir;
    put(dir / "options.txt", text);
    ASSERT_TRUE(packs::set_option(dir / "options.txt", "resourcePacks", "[]"));
    // Only the first matching line changes, and it now ends in a plain \n. The later duplicate
    // keeps its old value, which does no harm because get_option reads the first.
    EXPECT_EQ(read(dir / "options.txt"), "resourcePacksMore:[1]\nresourcePacks\nresourcePacks:[]\nresourcePacks:[\"b\"]\n");
    // Neither the folder nor the file exists yet; both are created, and the missing key becomes a
    // new line.
    ASSERT_TRUE(packs::set_option(dir / "new" / "options.txt", "fov", "0.5"));
    EXPECT_EQ(read(dir / "new" / "options.txt"), "fov:0.5\n");
    // A file that is not UTF-8 is left as it is.
    put(dir / "latin.txt", "name:caf\xe9\n");
    // The byte \xe9 begins a longer sequence in UTF-8 but is followed by a newline, so the text
    // cannot be decoded. Going on would risk damaging a line that has nothing to do with the
    // option.
    auto refused = packs::set_option(dir / "latin.txt", "fov", "1");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), (dir / "latin.txt").string() + ": stream did not contain valid UTF-8");
    EXPECT_EQ(read(dir / "latin.txt"), "name:caf\xe9\n");
}

TEST(PackSettings, ResourcePacksTurnOnAtTheTopAndOffFromBothLists) {
    support::TempDir dir;
    const fs::path instance = dir.path();
    put(instance / "options.txt",
        "fov:0.5\nresourcePacks:[\"vanilla\",\"file/A.zip\"]\nincompatibleResourcePacks:[\"file/A.zip\"]\nlang:en_us\n");
    // Only the name is filled in. The kind keeps its default, which has to lead to the resource
    // pack lists for these checks to hold, and no pack file needs to exist.
    auto row = [&](std::string name) {
        packs::PackRow r;
        r.name = std::move(name);
        return r;
    };
    // The end of the list is the top, so a pack that is turned on is appended, with "file/" before
    // its name.
    ASSERT_TRUE(packs::set_pack_enabled(instance, row("B.zip"), true));
    EXPECT_EQ(packs::get_option(read(instance / "options.txt"), "resourcePacks"),
              R"(["vanilla","file/A.zip","file/B.zip"])");
    // A.zip is already on, so it moves to the end instead of being listed twice: B.zip now comes
    // before it. The names returned leave out "vanilla", which has no "file/" prefix.
    ASSERT_TRUE(packs::set_pack_enabled(instance, row("A.zip"), true));
    EXPECT_EQ(packs::enabled_pack_names(instance, PackKind::Resource), (std::vector<std::string>{"B.zip", "A.zip"}));
    ASSERT_TRUE(packs::set_pack_enabled(instance, row("A.zip"), false));
    ASSERT_TRUE(packs::set_pack_enabled(instance, row("B.zip"), false));
    // Turning A.zip off has also cleared it from incompatibleResourcePacks. The unrelated lines
    // keep their text and their places.
    EXPECT_EQ(read(instance / "options.txt"),
              "fov:0.5\nresourcePacks:[\"vanilla\"]\nincompatibleResourcePacks:[]\nlang:en_us\n");
}

TEST(PackSettings, ShaderPicksFollowReplacedFilesAndCarryTheirOptions) {
    support::TempDir dir;
    const fs::path instance = dir.path();
    const fs::path sh = instance / "shaderpacks";
    // The game picked an older file of pack `glow` that an update replaced.
    put(sh / "glow-2.0.tvshader", support::make_zip({{"torvane-shaders.toml", manifest("glow")}}));
    // Options lie beside the pack in a file named after it with .txt added, so these belong to the
    // replaced file and not to glow-2.0.
    put(sh / "glow-1.0.tvshader.txt", "brightness=3\n");
    put(instance / "torvane-graphics.txt", "vsync:true\npickedShaderPack:glow-1.0.tvshader\n");
    // The stored pick names a file that is no longer there, yet the result is the pick name of the
    // pack that took its place.
    EXPECT_EQ(packs::enabled_pack_names(instance, PackKind::Shader), std::vector<std::string>{"torvane:glow"});
    auto rows = packs::list_packs(instance, PackKind::Shader);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].enabled);
    ASSERT_TRUE(packs::set_pack_enabled(instance, rows[0], true));
    // Turning the pack on carries the old file's options to a file named after the pack's id,
    // where later updates with other file names can still find them.
    EXPECT_EQ(read(sh / ".torvane-options" / "glow.txt"), "brightness=3\n");
    // The value holds a colon itself, so a line has to be split at its first colon only.
    EXPECT_EQ(read(instance / "torvane-graphics.txt"), "vsync:true\npickedShaderPack:torvane:glow\n");
    // An options file there is never replaced; off empties the pick.
    put(sh / ".torvane-options" / "glow.txt", "mine\n");
    ASSERT_TRUE(packs::set_pack_enabled(instance, rows[0], false));
    EXPECT_EQ(read(sh / ".torvane-options" / "glow.txt"), "mine\n");
    EXPECT_EQ(read(instance / "torvane-graphics.txt"), "vsync:true\npickedShaderPack:\n");
}

// Members are initialised in the order they are declared, and both `trash` and `instance` are
// built from `dir`, so `dir` must stay first. The environment variable sends trashed packs into
// the temporary folder and not to the user's own trash.
struct PackFolders : ::testing::Test {
    support::TempDir dir;
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    fs::path instance = dir / "instance";
    // Gives either outcome as text, so an unexpected success shows up as "<added name>" in the
    // failed comparison, and error() is never called on a result that holds a pack.
    std::string add_error(const fs::path& file) {
        auto added = packs::add_pack(instance, file);
        return added ? "<added " + added->name + ">" : added.error().message();
    }
};

TEST_F(PackFolders, AddingChecksTheFileAndNumbersCopies) {
    put(dir / "a.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    // The same source is added three times. Each copy takes the first free name, with the number
    // placed before the extension and counting from 2.
    for (const char* want : {"a.zip", "a (2).zip", "a (3).zip"}) {
        auto added = packs::add_pack(instance, dir / "a.zip");
        ASSERT_TRUE(added) << added.error().message();
        EXPECT_EQ(added->name, want);
        // Adding a pack does not turn it on.
        EXPECT_FALSE(added->enabled);
        EXPECT_TRUE(fs::is_regular_file(instance / "resourcepacks" / want));
    }
    put(dir / "both.zip", support::make_zip({{"shaders/a.fsh", ""}, {"pack.mcmeta", mcmeta}}));
    // The zip fits both kinds, and pack.mcmeta decides before the shaders folder does.
    EXPECT_EQ(packs::add_pack(instance, dir / "both.zip")->kind, PackKind::Resource);
    put(dir / "shady.zip", support::make_zip({{"shaders/a.fsh", ""}}));
    EXPECT_EQ(packs::add_pack(instance, dir / "shady.zip")->kind, PackKind::Shader);

    put(dir / "notes", "x");
    put(dir / "fake.zip", "not a zip");
    // The pack.mcmeta has to lie at the root of the zip; one inside a folder does not count.
    put(dir / "deep.zip", support::make_zip({{"inner/pack.mcmeta", mcmeta}}));
    put(dir / "broken.zip", support::make_zip({{"pack.mcmeta", "{"}}));
    EXPECT_EQ(add_error(dir / "notes"), "notes is not a pack: packs are .zip or .tvshader files.");
    EXPECT_EQ(add_error(dir / "fake.zip"), "fake.zip is not a zip file that can be read.");
    EXPECT_EQ(add_error(dir / "deep.zip"),
              "deep.zip has neither a pack.mcmeta (a resource pack) nor a shaders folder (a shader pack).");
    // This message names the copy and not the source, because the pack is read only after it has
    // been copied. The three refusals above come before the copy.
    EXPECT_EQ(add_error(dir / "broken.zip"),
              (instance / "resourcepacks" / "broken.zip").string() + " is not a pack the game reads");
    // The copy the game cannot read stays for the player to see; a file refused before it is not copied.
    EXPECT_EQ(read(instance / "resourcepacks" / "broken.zip"), read(dir / "broken.zip"));
    EXPECT_FALSE(fs::exists(instance / "resourcepacks" / "notes"));
    EXPECT_FALSE(fs::exists(instance / "resourcepacks" / "fake.zip"));
}

// A name of the longest length a folder takes has no room for a number: the
// second copy fails as a copy does instead of counting for ever.
TEST_F(PackFolders, ALongestNameAddedTwiceEndsWithTheCopysFailure) {
    // 251 characters and ".zip" make 255 bytes, the longest file name common Linux file systems
    // take. The second copy would need " (2)" as well, which makes 259.
    const fs::path file = dir / (std::string(251, 'n') + ".zip");
    put(file, support::make_zip({{"pack.mcmeta", mcmeta}}));
    EXPECT_EQ(add_error(file), "<added " + file.filename().string() + ">");
    EXPECT_EQ(add_error(file), "Could not copy " + file.string() + ": File name too long (os error 36)");
}

TEST_F(PackFolders, ListingSortsByTitleAndKeepsOneFileOfEachOwnPack) {
    const fs::path sh = instance / "shaderpacks";
    put(sh / "b-2.tvshader", support::make_zip({{"torvane-shaders.toml", manifest("same", "beta")}}));
    // Both files carry the id "same", so only one may be listed. By title "beta" would come before
    // "beta old", yet b-1 is the one kept: repeats are dropped by file name before the rows are
    // sorted by title.
    put(sh / "b-1.tvshader", support::make_zip({{"torvane-shaders.toml", manifest("same", "beta old")}}));
    put(sh / "z.tvshader", support::make_zip({{"torvane-shaders.toml", manifest("zed", "Alpha")}}));
    auto rows = packs::list_packs(instance, PackKind::Shader);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "z.tvshader");  // "Alpha" before "beta old"
    EXPECT_EQ(rows[1].name, "b-1.tvshader");
    // A title is found whatever its case, while a file name has to match exactly, as the next
    // check shows.
    EXPECT_EQ(packs::find_pack(instance, PackKind::Shader, "ALPHA")->name, "z.tvshader");
    EXPECT_EQ(packs::find_pack(instance, PackKind::Shader, "B-1.TVSHADER").error().message(),
              "No pack B-1.TVSHADER in " + sh.string());
    // The resourcepacks folder was never created; listing it gives no rows instead of an error.
    EXPECT_TRUE(packs::list_packs(instance, PackKind::Resource).empty());
}

TEST_F(PackFolders, TrashingTurnsAPackOffFirst) {
    put(instance / "resourcepacks" / "on.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    put(instance / "resourcepacks" / "off.zip", support::make_zip({{"pack.mcmeta", mcmeta}}));
    put(instance / "options.txt", "resourcePacks:[\"file/on.zip\"]\n");
    ASSERT_TRUE(packs::trash_pack(instance, *packs::find_pack(instance, PackKind::Resource, "off.zip")));
    // Trashing a pack that is off leaves the settings as they were, down to the missing "vanilla"
    // entry.
    EXPECT_EQ(read(instance / "options.txt"), "resourcePacks:[\"file/on.zip\"]\n");
    ASSERT_TRUE(packs::trash_pack(instance, *packs::find_pack(instance, PackKind::Resource, "on.zip")));
    // Turning the pack off writes the list anew, and "vanilla" is put in although it was not there
    // before. Without this step the settings would go on naming a file that has left the folder.
    EXPECT_EQ(read(instance / "options.txt"), "resourcePacks:[\"vanilla\"]\n");
    EXPECT_TRUE(fs::exists(dir / "trash" / "on.zip"));
    EXPECT_FALSE(fs::exists(instance / "resourcepacks" / "on.zip"));
}

}  // namespace

namespace {

TEST(PackLists, OptionLineReplacesOnlyTheFirstLineOfItsKey) {
    // Lines that must stay untouched surround the match: a longer key, a key without a colon, a
    // repeat and a key in another case.
    const std::vector<std::string_view> lines = {"resourcePacksExtra:[]", "resourcePacks", "resourcePacks:[]",
                                                 "resourcePacks:[]", "ResourcePacks:[]"};
    // Goes in as well as out: the call sets it on a match and replaces nothing if it is already
    // true.
    bool found = false;
    EXPECT_EQ(packs::replace_option_line(lines, "resourcePacks", "[\"x\"]", found),
              (std::vector<std::string>{"resourcePacksExtra:[]", "resourcePacks", "resourcePacks:[\"x\"]",
                                        "resourcePacks:[]", "ResourcePacks:[]"}));
    EXPECT_TRUE(found);
    // Already found by the caller: nothing more is replaced.
    EXPECT_EQ(packs::replace_option_line(lines, "resourcePacks", "[]", found).at(2), "resourcePacks:[]");
    bool none = false;
    // No line is added for a key that is absent. `none` staying false is how a caller learns that
    // it has to append one itself.
    EXPECT_TRUE(packs::replace_option_line({}, "resourcePacks", "[]", none).empty());
    EXPECT_FALSE(none);

    // Only entries that begin with exactly "file/" count, so "vanilla" and "File/x.zip" are left
    // out. A bare "file/" still counts and gives an empty name.
    EXPECT_EQ(packs::enabled_resource_pack_names({"vanilla", "file/Soft.zip", "file/", "File/x.zip"}),
              (std::vector<std::string>{"Soft.zip", ""}));
}

TEST(PackLists, RepeatedShaderPacksKeepTheirFirstRowResourceRowsStay) {
    support::TempDir dir;
    put(dir / "same.tvshader", support::make_zip({{"torvane-shaders.toml", manifest("same")}}));
    put(dir / "same-folder" / "torvane-shaders.toml", manifest("same"));
    put(dir / "other.zip", "not a pack");
    // The path has to be built before `name` is moved from; the other way round it would be built
    // from a moved-from string.
    auto row = [&](std::string name, PackKind kind) {
        packs::PackRow r;
        r.path = dir / name;
        r.name = std::move(name);
        r.kind = kind;
        return r;
    };
    std::vector<packs::PackRow> shaders = {row("same-folder", PackKind::Shader), row("other.zip", PackKind::Shader),
                                           row("same.tvshader", PackKind::Shader), row("other.zip", PackKind::Shader)};
    packs::drop_repeated_shader_packs(shaders, PackKind::Shader);
    // The folder and the file share an id, so the earlier row stays, whichever form it has. The
    // two other.zip rows have no manifest to read an id from, yet they also count as one pack.
    ASSERT_EQ(shaders.size(), 2u);
    EXPECT_EQ(shaders[0].name, "same-folder");
    EXPECT_EQ(shaders[1].name, "other.zip");

    // These rows are equal in every field, and both stay because repeats are dropped for shader
    // packs only.
    std::vector<packs::PackRow> resources = {row("a.zip", PackKind::Resource), row("a.zip", PackKind::Resource)};
    packs::drop_repeated_shader_packs(resources, PackKind::Resource);
    EXPECT_EQ(resources.size(), 2u);
}

}  // namespace
