/*
 * Writes archives and folders of each package kind and checks what the readers accept, what they
 * report and in which order they look. Many cases depend on raw zip bytes: an archive is written
 * first and then patched at fixed distances from an entry's name, to break a header, mark an entry
 * as encrypted or declare a false size. The modpack tests go on to unpack into a game folder and
 * look at the files left behind, since a failed extraction must change nothing. The last tests
 * read the imports of WebAssembly components and need outside tools, wat2wasm and a validator run
 * by Node.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "support/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-mods/archive.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/content.hpp"
#include "torvane-mods/modpack.hpp"
#include "torvane-mods/package.hpp"
#include "torvane-mods/wasm.hpp"

using namespace torvane_mods;
namespace rf = registry_fixture;

namespace {

const std::string rev(40, 'a');

// The extra text follows the four required fields, so it can add top-level keys such as
// capabilities.
std::string toml(const std::string& extra = "", const std::string& api = "0.2") {
    return "id = \"m\"\nname = \"M\"\nversion = \"1.0\"\napi = \"" + api + "\"\n" + extra;
}

template <class T>
std::string message_of(const base::Result<T>& r) {
    return r ? "ok" : r.error().message();
}

// The manifest points to sky.wgsl, so an archive that uses it has to carry an entry of that name.
std::string shader_manifest(std::string_view api) {
    return "schema = 1\nid = 's'\nname = 'S'\nversion = '1'\napi = '" + std::string(api) + "'\n[sky]\nfile = 'sky.wgsl'\n";
}
// The one function a sky shader has to define, with exactly this signature; it hands the colour
// back unchanged.
constexpr const char* good_sky = "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n";

// An entry of a written archive marked as encrypted: general-purpose bit 0 in
// its local header and in the directory's, with no password to open it.
void mark_encrypted(std::string& zip, const std::string& name) {
    // The name comes first in the entry's local header and again in the directory, which stands
    // after all the entries. It must not occur earlier in the archive, in another entry's name or
    // data, or the wrong bytes would be changed.
    const auto local = zip.find(name);
    const auto central = zip.find(name, local + 1);
    // A local header has 30 bytes before the name, with the flags at offset 6.
    zip[local - 30 + 6] = static_cast<char>(zip[local - 30 + 6] | 1);
    // A directory record has 46 bytes before the name, with the flags at offset 8.
    zip[central - 46 + 8] = static_cast<char>(zip[central - 46 + 8] | 1);
}

// Imports a single function, which the listing further down reports as log.write.
std::string component_log() { return rf::component({{"torvane:mods/log@0.2.0", {"write"}}}); }

}  // namespace

TEST(ArchiveKinds, SummariesAndRefusals) {
    support::TempDir dir;
    struct Case {
        std::string kind;
        std::vector<rf::ZipEntry> entries;
        std::string want;  // the summary's api, or the message
    };
    // A pack format is kept as text: [69, 0] becomes 69.0, the number 15 stays 15, min_format
    // steps in when pack_format is absent, and with neither the text is empty. Only a whole ".."
    // part makes a path unsafe, so a/..b passes. Folder names are matched by case. The shader
    // check gathers its findings, so one file can give two lines; in the syntax error 2:7 is the
    // brace, the seventh character of the second line.
    const Case cases[] = {
        {"mod", {{"torvane-mod.toml", toml()}, {"torvane-native.json", "{}"}, {"mod.wasm", component_log()}},
         "it has native code (torvane-native.json): it is a native-mod"},
        {"mod", {{"torvane-mod.toml", toml()}, {"mod.wasm", component_log()}}, "api 0.2"},
        {"mod", {{"torvane-mod.toml", toml()}, {"mod.wasm", "not wasm"}},
         "not a component: magic header not detected: bad magic number (at offset 0x8)"},
        {"resourcepack", {{"pack.mcmeta", R"({"pack": {"pack_format": [69, 0]}})"}}, "api 69.0"},
        {"resourcepack", {{"pack.mcmeta", R"({"pack": {"pack_format": 15}})"}}, "api 15"},
        {"resourcepack", {{"pack.mcmeta", R"({"pack": {"min_format": 88}})"}}, "api 88"},
        {"resourcepack", {{"pack.mcmeta", R"({"pack": {}})"}}, "api "},
        {"resourcepack", {{"pack.mcmeta", R"({"pack": 1})"}}, "pack.mcmeta: no \"pack\" object"},
        {"resourcepack", {{"assets/x", "x"}}, "pack.mcmeta: missing"},
        {"resourcepack", {{"a\\b", "x"}}, R"("a\\b" is not a plain path)"},
        {"resourcepack", {{"a/../b", "x"}}, R"("a/../b" is not a plain path)"},
        {"resourcepack", {{"a/..b", "x"}, {"pack.mcmeta", R"({"pack": {"pack_format": 1}})"}}, "api 1"},
        {"datapack", {{"datapacks/x", "x"}}, "no data/ folder at the zip's root: not a data pack"},
        {"datapack", {{"data/x", "x"}}, "pack.mcmeta: missing"},
        {"shaderpack", {{"Shaders/a", "x"}}, "no shaders/ folder at the zip's root: not a shader pack"},
        {"shaderpack", {{"shaders/final.fsh", "x"}}, "api "},
        {"shader", {{"torvane-shaders.toml", shader_manifest("0.1")}, {"sky.wgsl", good_sky}}, "api 0.1"},
        {"shader", {{"torvane-shaders.toml", shader_manifest("0.1")}, {"sky.wgsl", "fn sky() {}\nfn x( {}\n"}},
         "the shader pack fails its check:\nsky.wgsl:2:7: expected identifier, found \"{\""},
        {"shader", {{"torvane-shaders.toml", shader_manifest("0.1")}, {"sky.wgsl", "@fragment fn main() {}\n"}},
         "the shader pack fails its check:\nsky.wgsl: defines no `fn sky(input: SkyInput) -> vec4<f32>`\n"
         "sky.wgsl: declares the entry point `main`: a stage is a function, Torvane adds the entry points"},
        {"shader", {{"torvane-shaders.toml", shader_manifest("0.2")}, {"sky.wgsl", good_sky}},
         "it is written for shader API 0.2, which is experimental: the registry takes such packs once the game draws "
         "them without a switch"},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto path = dir / ("f" + std::to_string(n++) + ".zip");
        rf::write_zip(path, c.entries);
        auto got = check_archive(ContentKind::from_text(c.kind), path);
        // The prefix sets a success apart from a message, even when the summary's api is empty.
        EXPECT_EQ(got ? "api " + got->api : got.error().message(), c.want) << c.kind << " " << c.entries[0].name;
    }
}

TEST(ArchiveKinds, SummaryAgainstTheIndex) {
    Project project = rf::project("m", "mod");
    Version& v = project.versions[0];
    v.side = Side::Client;
    v.capabilities = {Capability::Chat, Capability::Hud};
    // The summary starts out equal to what the index lists; after that, one side at a time is
    // changed to see which differences count.
    PackageSummary s;
    s.api = "0.2";
    s.id = "m";
    s.version = "1.0";
    s.side = Side::Client;
    // The same capabilities in another order still agree.
    s.capabilities = {Capability::Hud, Capability::Chat};
    EXPECT_TRUE(check_package_summary(s, project, v));
    v.capabilities = {Capability::Chat};
    // Repeats do count: chat twice is not the same as chat once, so the comparison is not one of
    // plain sets.
    s.capabilities = {Capability::Chat, Capability::Chat};
    EXPECT_EQ(message_of(check_package_summary(s, project, v)),
              "its torvane-mod.toml (m 1.0, API 0.2, Some(Client), [chat, chat]) isn't what the index lists");
    s.capabilities = {Capability::Chat};
    // A level listed in the index but absent from the package is a difference; once both say 2
    // they agree again.
    v.api_level = 2;
    EXPECT_FALSE(check_package_summary(s, project, v));
    s.api_level = 2;
    EXPECT_TRUE(check_package_summary(s, project, v));
    // A requirement that the package itself does not state is refused too.
    v.requires_.push_back({"x", "1", std::string(64, '0')});
    EXPECT_FALSE(check_package_summary(s, project, v));

    // A shader pack has no mod manifest to compare, so the message speaks of the pack format. The
    // double space in it is where the summary's empty format stands.
    Project pack = rf::project("p", "shaderpack");
    pack.versions[0].api = "1";
    EXPECT_EQ(message_of(check_package_summary(PackageSummary{}, pack, pack.versions[0])),
              "its pack format  isn't what the index lists");
}

TEST(ModPackages, ReadingAndContent) {
    support::TempDir dir;
    // Returns the path because two of the archives are looked at again later, by has_mod_manifest.
    auto zip = [&](const std::string& name, std::vector<rf::ZipEntry> entries) {
        auto path = dir / name;
        rf::write_zip(path, entries);
        return path;
    };
    const std::string registries = "capabilities = [\"registries\"]\n";
    // The manifest has to lie at the root of the archive; one in a subfolder does not count.
    EXPECT_EQ(message_of(read_mod_package(zip("a.tvmod", {{"sub/torvane-mod.toml", toml()}}))),
              "torvane-mod.toml: missing");
    EXPECT_EQ(message_of(read_mod_package(zip("b.tvmod", {{"torvane-mod.toml", "\xff"}}))), "torvane-mod.toml: not UTF-8");
    // The API is judged before the code, so the meaningless mod.wasm is not mentioned.
    EXPECT_EQ(message_of(read_mod_package(zip("c.tvmod", {{"torvane-mod.toml", toml("", "1.0")}, {"mod.wasm", "x"}}))),
              "built for API 1.0; this Torvane runs 0.1 and 0.2 and 0.3");
    EXPECT_EQ(message_of(read_mod_package(zip("d.tvmod", {{"torvane-mod.toml", toml()}}))),
              "mod.wasm: missing (only a content mod, with capability registries, may have no code)");
    EXPECT_TRUE(read_mod_package(zip("e.tvmod", {{"torvane-mod.toml", toml(registries)}})));
    // 33554433 is 32 MiB plus one byte. The manifest is broken as well, yet the size is reported,
    // so it is checked before the manifest is interpreted.
    EXPECT_EQ(message_of(read_mod_package(zip("f.tvmod", {{"torvane-mod.toml", "bad"},
                                                          {"mod.wasm", std::string(33554433, '\0')}}))),
              "mod.wasm is over 32 MiB");
    // Exactly 32 MiB is still allowed. Zero bytes are no WebAssembly, but this reader looks at the
    // size and leaves the content to check_archive.
    EXPECT_TRUE(read_mod_package(zip("g.tvmod", {{"torvane-mod.toml", toml()}, {"mod.wasm", std::string(33554432, '\0')}})));
    EXPECT_FALSE(has_mod_manifest(dir / "a.tvmod"));
    // Only the presence of the manifest counts here: the one in f.tvmod does not parse, yet it is
    // found.
    EXPECT_TRUE(has_mod_manifest(dir / "f.tvmod"));

    // The folder form: a missing manifest names the system's text; mod.wasm
    // must be a regular file, and is never read past the limit. The
    // manifest's read is reported before the size of mod.wasm, the size
    // before the manifest's rules.
    auto folder = dir / "folder";
    std::filesystem::create_directories(folder / "data");
    EXPECT_EQ(message_of(read_mod_package(folder)), "torvane-mod.toml: No such file or directory (os error 2)");
    rf::write_file(folder / "mod.wasm", "");
    // The file is made long without writing its bytes. It is one byte over the limit, but the
    // missing manifest is still reported first.
    std::filesystem::resize_file(folder / "mod.wasm", 33554433);
    EXPECT_EQ(message_of(read_mod_package(folder)), "torvane-mod.toml: No such file or directory (os error 2)");
    rf::write_file(folder / "torvane-mod.toml", "\xff");
    EXPECT_EQ(message_of(read_mod_package(folder)), "torvane-mod.toml: stream did not contain valid UTF-8");
    rf::write_file(folder / "torvane-mod.toml", "bad");
    EXPECT_EQ(message_of(read_mod_package(folder)), "mod.wasm is over 32 MiB");
    std::filesystem::remove(folder / "mod.wasm");
    rf::write_file(folder / "torvane-mod.toml", toml());
    // A device that never ends: if it were opened like a file, reading to the end would not
    // finish.
    std::filesystem::create_symlink("/dev/zero", folder / "mod.wasm");
    EXPECT_EQ(message_of(read_mod_package(folder)), "mod.wasm: not a regular file");
    std::filesystem::remove(folder / "mod.wasm");
    // This time the manifest is sound, so nothing but the size can cause the refusal.
    rf::write_file(folder / "mod.wasm", std::string(33554433, '\0'));
    EXPECT_EQ(message_of(read_mod_package(folder)), "mod.wasm is over 32 MiB");

    // The two manifests differ only in the registries capability, which a package with assets or
    // data needs.
    Manifest plain = *check_mod_manifest(toml());
    Manifest content = *check_mod_manifest(toml(registries));
    auto assets = zip("h.tvmod", {{"assets/m/lang/en_us.json", "{}"}});
    EXPECT_EQ(message_of(check_mod_content(assets, plain)),
              "has assets/ or data/ but not capability registries in torvane-mod.toml");
    // Slots are counted from 0, so 9 slots end at 8 and a result of 9 is past them. The colour
    // 16777216 is one more than 0xFFFFFF. The item list gives three elements and the fourth field
    // may be absent, so the first one missing is at position 4. In the minecraft folder, tags and
    // atlases may be added to, while a namespace that is neither the mod's nor among these is
    // refused.
    const std::pair<std::vector<rf::ZipEntry>, std::string> cases[] = {
        {{{"data/m/torvane/menu/m.json", R"({"slots": 9, "results": [8, 9]})"}},
         "data/m/torvane/menu/m.json: result 9 is past the last slot, 8"},
        {{{"data/m/torvane/menu/m.json", R"({"slots": 9, "results": [1, 1]})"}}, "data/m/torvane/menu/m.json: result 1 is listed twice"},
        {{{"data/m/torvane/item/i.json", R"(["minecraft:stick", null, null])"}},
         "data/m/torvane/item/i.json: invalid length 4, expected struct ItemFile with 6 elements at line 1 column 31"},
        {{{"data/m/torvane/mob_effect/e.json", R"({"category": "harmful", "color": 16777216})"}},
         "data/m/torvane/mob_effect/e.json: color is RGB, 0 to 16777215 (0xFFFFFF)"},
        {{{"data/other/x.json", "{}"}},
         "data/other/x.json: a mod adds files in its own namespaces (data/m/ and those listed in namespaces), to vanilla "
         "and convention (c) tags, or to vanilla's atlases"},
        {{{"data/minecraft/tags/blocks/x.json", "{}"}, {"assets/minecraft/atlases/blocks.json", "{}"}}, "ok"},
        {{{"data/m/torvane/thing/x.json", "{}"}},
         "data/m/torvane/thing/x.json: data/m/torvane/ holds block/, item/, mob_effect/, creative_tab/, entity_type/ and "
         "menu/*.json only"},
        {{{"data/m/Upper.json", "{}"}}, R"("data/m/Upper.json" is not a plain assets/ or data/ path)"},
        // Item ids of a tab: a colon neither first nor last; later colons are the path's.
        {{{"data/m/torvane/creative_tab/t.json", R"({"title": "T", "icon": "m:a:b", "items": ["x:y", "m:b:"]})"}}, "ok"},
        {{{"data/m/torvane/creative_tab/t.json", R"({"title": "T", "icon": ":a", "items": []})"}},
         "data/m/torvane/creative_tab/t.json: icon and items are item ids (namespace:path)"},
        {{{"data/m/torvane/creative_tab/t.json", R"({"title": "T", "icon": "m:a", "items": ["m:"]})"}},
         "data/m/torvane/creative_tab/t.json: icon and items are item ids (namespace:path)"},
    };
    int n = 0;
    for (const auto& [entries, want] : cases) {
        auto path = zip("content" + std::to_string(n++) + ".tvmod", entries);
        EXPECT_EQ(message_of(check_mod_content(path, content)), want) << entries[0].name;
    }
}

// The check finds every entry's local header where the directory says, though
// it decompresses only the declarations: a broken one ends it at that entry.
TEST(ModPackages, ContentCheckLocatesEveryLocalHeader) {
    support::TempDir dir;
    const Manifest mod = *check_mod_manifest(toml("capabilities = [\"registries\"]\n"));
    // The order matters: a case below reaches the image as e[1], and its claimed offset has to
    // fall inside the entry before it.
    const std::vector<support::ZipEntry> entries = {{"torvane-mod.toml", toml()}, {"assets/m/a.png", "png bytes"}};
    struct Case {
        std::string label;
        std::function<void(std::vector<support::ZipEntry>&)> change;  // on the entries
        std::string broken;  // the entry whose local header signature is overwritten
        bool zip64_end;
        std::string want;
    };
    // Offset 40 lies within the first entry, whose header starts at 0 and takes 30 bytes before
    // its 16-character name, so no header signature stands there. The manifest is not content, but
    // its header is checked all the same. The zip64 cases take the offset from the wider field and
    // must come to the same answers.
    const Case cases[] = {
        {"sound", {}, "", false, "ok"},
        {"zip64 end records and offsets", [](auto& e) { for (auto& x : e) x.zip64_offset = true; }, "", true, "ok"},
        {"content entry", {}, "assets/m/a.png", false, "assets/m/a.png: Zip archive inconsistent"},
        {"an entry that is not content", {}, "torvane-mod.toml", false, "torvane-mod.toml: Zip archive inconsistent"},
        {"zip64 offset", [](auto& e) { for (auto& x : e) x.zip64_offset = true; }, "assets/m/a.png", true,
         "assets/m/a.png: Zip archive inconsistent"},
        {"offset into another entry's data", [](auto& e) { e[1].claimed_offset = 40; }, "", false,
         "assets/m/a.png: Zip archive inconsistent"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A copy, so that a case's change does not reach the next one.
        auto written = entries;
        if (c.change) c.change(written);
        std::string bytes = support::write_zip(written, c.zip64_end);
        // The first place the name occurs is the local header, which starts 30 bytes earlier with
        // its four signature bytes. The directory is left alone, so the entry is still listed and
        // only looking it up can fail.
        if (!c.broken.empty()) bytes.replace(bytes.find(c.broken) - 30, 4, "XXXX");
        auto path = dir / ("l" + std::to_string(n++) + ".tvmod");
        rf::write_file(path, bytes);
        EXPECT_EQ(message_of(check_mod_content(path, mod)), c.want) << c.label;
    }
}

// Only a file's path must be UTF-8, shown with replacement characters; a link
// or an empty folder of such a name is passed over, and a file inside such a
// folder is named by its own path.
TEST(ModPackages, ContentNamesNotUtf8) {
    support::TempDir dir;
    const Manifest mod = *check_mod_manifest(toml("capabilities = [\"registries\"]\n"));
    struct Case {
        std::string label;
        std::function<void(const std::filesystem::path&)> make;  // under assets/m/
        std::string want;
    };
    // The byte 0xff occurs nowhere in UTF-8, but a Linux file name may hold it. In the message it
    // becomes U+FFFD, written as the three bytes ef bf bd.
    const Case cases[] = {
        {"file", [](const auto& m) { rf::write_file(m / "a\xff.png", "png"); }, "assets/m/a\xef\xbf\xbd.png is not UTF-8"},
        {"link", [](const auto& m) { std::filesystem::create_symlink("/dev/null", m / "a\xff.png"); }, "ok"},
        {"empty folder", [](const auto& m) { std::filesystem::create_directory(m / "d\xff"); }, "ok"},
        {"file in a folder",
         [](const auto& m) {
             std::filesystem::create_directory(m / "d\xff");
             rf::write_file(m / "d\xff" / "a.png", "png");
         },
         "assets/m/d\xef\xbf\xbd/a.png is not UTF-8"},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto package = dir / ("p" + std::to_string(n++));
        // The folder has to exist before the case puts its entry in it.
        std::filesystem::create_directories(package / "assets" / "m");
        c.make(package / "assets" / "m");
        EXPECT_EQ(message_of(check_mod_content(package, mod)), c.want) << c.label;
    }
}

TEST(ModPackages, NamespaceClash) {
    using List = std::vector<std::string>;
    struct Case {
        // The whole list is handed over as the mod's namespaces, the id included, because a mod's
        // id is a namespace of its own. That is how a clashes with b in the third case.
        List first, second;  // each mod's id first
        std::string want;    // the message, or "ok"
    };
    // Names are compared with their case, so Shared and shared do not clash.
    const Case cases[] = {
        {{"a", "shared"}, {"b", "shared"}, "mods a and b both use the namespace shared; turn one of them off"},
        // The first mod's order decides which namespace is named.
        {{"a", "x", "y"}, {"b", "y", "x"}, "mods a and b both use the namespace x; turn one of them off"},
        {{"a", "b"}, {"b"}, "mods a and b both use the namespace b; turn one of them off"},
        {{"a", "x"}, {"b", "y"}, "ok"},
        {{"a", "Shared"}, {"b", "shared"}, "ok"},
        {{"a"}, {"b"}, "ok"},
    };
    for (const auto& c : cases) {
        const auto clash = check_namespace_clash({c.first[0], c.first}, {c.second[0], c.second});
        // The label is the second element where there is one and the id otherwise: 1 % 2 is 1,
        // while 1 % 1 is 0.
        EXPECT_EQ(clash ? clash->message() : "ok", c.want) << c.first[1 % c.first.size()];
    }

    // As the content check lists a package's namespaces.
    support::TempDir dir;
    std::filesystem::create_directories(dir / "empty");
    // Takes the namespaces from the content check rather than writing them by hand, so the two
    // functions are tried together. An empty folder will do, because the namespaces come from the
    // manifest.
    const auto namespaces_of = [&](const std::string& id) {
        auto manifest = check_mod_manifest("id = \"" + id + "\"\nname = \"M\"\nversion = \"1.0\"\napi = \"0.2\"\n"
                                           "capabilities = [\"registries\"]\nnamespaces = [\"shared\"]\n");
        // EXPECT and not ASSERT, since ASSERT returns without a value and would not compile in a
        // lambda that returns one.
        EXPECT_TRUE(manifest) << message_of(manifest);
        auto content = check_mod_content(dir / "empty", *manifest);
        EXPECT_TRUE(content) << message_of(content);
        return content->namespaces;
    };
    const auto one = namespaces_of("one");
    const auto two = namespaces_of("two");
    const auto clash = check_namespace_clash({"one", one}, {"two", two});
    ASSERT_TRUE(clash);
    EXPECT_EQ(clash->message(), "mods one and two both use the namespace shared; turn one of them off");
}

TEST(NativeBundles, ReadingRules) {
    support::TempDir dir;
    auto path = dir / "n.tvnmod";
    rf::write_native_bundle(path, "n", rev, {{"mixins/n/src/lib.rs", "fn main() {}"}});
    auto bundle = read_native_bundle(path);
    ASSERT_TRUE(bundle) << bundle.error().message();
    auto summary = check_archive(ContentKind::from_text("native-mod"), path);
    ASSERT_TRUE(summary) << summary.error().message();
    // The api of a native mod carries both revisions, so a bundle made for another revision of
    // either does not compare equal.
    EXPECT_EQ(summary->api, "native-1/" + rev + "/" + rev);

    std::vector<rf::ZipEntry> many;
    // The 511 empty sources come on top of the entries that each bundle has anyway, and together
    // they go over the limit.
    for (int i = 0; i < 511; ++i) many.push_back({"mixins/n/src/f" + std::to_string(i) + ".rs", "", true});
    // Each case adds entries to a bundle that is otherwise sound, so the message comes from what
    // was added. The last one is a valid mod manifest on its own; it is refused because its id
    // differs from that of the native manifest.
    const std::pair<std::vector<rf::ZipEntry>, std::string> cases[] = {
        {many, "native bundle has too many entries"},
        {{{"mixins/x/../y.rs", ""}}, "invalid native bundle path: mixins/x/../y.rs"},
        {{{"mod.wasm", ""}}, "mod.wasm: WebAssembly mods don't run any more, port the code to a native mod (docs/native-mods.md)"},
        {{{"mixins/n/Cargo.lock", ""}}, "unexpected native source: mixins/n/Cargo.lock"},
        {{{"torvane-mod.toml", "id = \"other\"\nname = \"O\"\nversion = \"1\"\napi = \"0.2\"\ncapabilities = [\"registries\"]"}},
         "its torvane-mod.toml is mod other, its torvane-native.json n: one file is one mod"},
    };
    for (const auto& [extra, want] : cases) {
        rf::write_native_bundle(path, "n", rev, extra);
        EXPECT_EQ(message_of(read_native_bundle(path)), want) << extra[0].name;
    }
    rf::write_native_bundle(path, "n", rev, {}, 0);
    EXPECT_EQ(message_of(read_native_bundle(path)),
              "invalid native manifest: schema 1, id, version, game and exact revisions required");
    // Written by hand, as the fixture's own writer would add the mixin manifest that has to be
    // missing here.
    rf::write_zip(path, {{"torvane-native.json", rf::native_manifest("n", rev)}});
    EXPECT_EQ(message_of(read_native_bundle(path)), "missing torvane-mixin.toml");
    // The id agrees but the version is 2 and no revision is given, so the two manifests do not
    // describe the same mod.
    rf::write_zip(path, {{"torvane-native.json", rf::native_manifest("n", rev)},
                         {"mixins/n/torvane-mixin.toml", "[mod]\nid = \"n\"\nversion = \"2\""}});
    EXPECT_EQ(message_of(read_native_bundle(path)), "native manifest and mixin identity/revision differ");
    EXPECT_TRUE(is_native_source_path("README"));
    EXPECT_FALSE(is_native_source_path("a/b/README.md"));
}

// Every entry is opened before its name is judged, so an encrypted one
// refuses the bundle with the reader's words, content and folders included;
// the mixin manifest's bytes are judged by the UTF-8 decoder, alone.
TEST(NativeBundles, EveryEntryOpenedAndTheMixinDecoded) {
    support::TempDir dir;
    // A mixin manifest that agrees with the native one in id, version and revision, so a case with
    // it fails only through its encrypted entry.
    const std::string mixin = "[mod]\nid = \"n\"\nversion = \"1.0\"\n[compatibility]\ntorvane_revision = \"" + rev + "\"\n";
    struct Case {
        std::string label;
        std::string mixin;
        std::string encrypted;  // the entry written as encrypted, if any
        std::string want;
    };
    // The indexes count bytes from 0: the line "[mod]" takes 6 with its line break and id = "
    // another 6, so the n is at 12 and the bad byte at 13. The last text ends after two bytes of a
    // three-byte character, which is reported as incomplete and not as invalid.
    const Case cases[] = {
        {"sound", mixin, "", "ok"},
        {"content entry", mixin, "assets/n/x.png", "No password provided"},
        {"folder entry", mixin, "data/", "No password provided"},
        {"mod manifest", mixin, "torvane-mod.toml", "No password provided"},
        {"source file", mixin, "mixins/n/src/lib.rs", "No password provided"},
        {"mixin not UTF-8", "[mod]\nid = \"n\xff\"", "", "invalid utf-8 sequence of 1 bytes from index 13"},
        {"mixin cut short", "[mod]\nid = \"\xe6\x97", "", "incomplete utf-8 byte sequence from index 12"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // One entry of each sort a bundle may hold, so that encrypting each in turn covers the
        // manifests, a source, a folder and content.
        const std::vector<support::ZipEntry> entries = {
            {"torvane-native.json", rf::native_manifest("n", rev)},
            {"mixins/n/torvane-mixin.toml", c.mixin},
            {"mixins/n/src/lib.rs", "fn f() {}"},
            {"torvane-mod.toml", "id = \"n\"\nname = \"N\"\nversion = \"1\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n"},
            {"data/", ""},
            {"assets/n/x.png", "png bytes"},
        };
        std::string bytes = support::write_zip(entries);
        // The mark goes into the finished bytes, since it has to be set in two places that exist
        // only once the archive is written.
        if (!c.encrypted.empty()) mark_encrypted(bytes, c.encrypted);
        auto path = dir / ("e" + std::to_string(n++) + ".tvnmod");
        rf::write_file(path, bytes);
        EXPECT_EQ(message_of(read_native_bundle(path)), c.want) << c.label;
    }
}

TEST(Modpacks, ManifestArchiveAndSafeExtraction) {
    const std::string sha(64, 'a');
    // The format is inserted without quotes, so it is read as a number. The pack lists one mod, m,
    // whose data folder may then be overridden.
    auto manifest = [&](const std::string& format) {
        return "format = " + format + "\nid = \"p\"\nname = \"P\"\nversion = \"1\"\ngame = \"26.3\"\n[[mods]]\nid = \"m\"\nversion = \"1\"\nsha256 = \"" +
               sha + "\"\n";
    };
    EXPECT_EQ(message_of(modpack::check_modpack_manifest(manifest("2"))), "torvane-modpack.toml: format 2; this Torvane reads 1");
    // The second entry has another version, but the id alone makes it a repeat.
    EXPECT_EQ(message_of(modpack::check_modpack_manifest(manifest("1") + "[[mods]]\nid = \"m\"\nversion = \"2\"\nsha256 = \"" +
                                                         sha + "\"\n")),
              "torvane-modpack.toml: mod m is listed twice");

    support::TempDir dir;
    auto pack = dir / "p.tvpack";
    rf::write_zip(pack, {{"torvane-modpack.toml", manifest("1")}, {"overrides/x.txt", "x"}});
    // Reading the archive is enough to refuse a path that is not allowed; nothing has to be
    // unpacked for it.
    EXPECT_EQ(message_of(modpack::read_modpack_archive(pack)),
              "overrides/x.txt: only options.txt, torvane-graphics.txt, torvane-extras.txt, resourcepacks/<name>.zip and "
              "torvane-mods/.torvane-mod-data/<a listed mod>/ may be overridden");
    // Defined and called at once: it replaces the pack with one whose override lies in the data
    // folder of the listed mod, which is allowed.
    auto summary = [&] {
        rf::write_zip(pack, {{"torvane-modpack.toml", manifest("1")}, {"overrides/torvane-mods/.torvane-mod-data/m/a.json", "{}"}});
        return check_archive(ContentKind::from_text("modpack"), pack);
    }();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->api, "1");
    // The mods a pack lists come out as its requirements, digest included, in the form in which
    // the index lists requirements.
    ASSERT_EQ(summary->requires_.size(), 1u);
    EXPECT_EQ(summary->requires_[0].sha256, sha);

    // options.txt and a pack that declares 1 MiB but inflates past 64 MiB.
    rf::write_zip(pack, {{"torvane-modpack.toml", manifest("1")},
                         {"overrides/options.txt", "fov:90"},
                         {"overrides/resourcepacks/big.zip", std::string(64 * 1024 * 1024 + 10, '\0')}});
    // The declared 1 MiB would pass a check that trusts the directory, so the limit has to be
    // applied to the bytes as they are inflated.
    rf::patch_declared_size(pack, "overrides/resourcepacks/big.zip", 1024 * 1024);
    auto game = dir / "game";
    std::filesystem::create_directories(game);
    // The game has 70 and the pack 90, so the value found later tells whether the player's file
    // was replaced.
    rf::write_file(game / "options.txt", "fov:70");
    EXPECT_EQ(message_of(modpack::extract_modpack_overrides(pack, game)), "resourcepacks/big.zip is over 64 MiB");
    EXPECT_EQ(rf::read_file(game / "options.txt"), "fov:70");
    // Searches all folders below, so a half-written pack or a temporary file would show up as
    // well.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(game))
        if (e.is_regular_file()) left.push_back(e.path().lexically_relative(game).string());
    EXPECT_EQ(left, std::vector<std::string>{"options.txt"});

    // A link in the destination is never written through.
    rf::write_zip(pack, {{"torvane-modpack.toml", manifest("1")}, {"overrides/resourcepacks/a.zip", "zip"},
                         {"overrides/options.txt", "fov:90"}});
    auto outside = dir / "outside";
    std::filesystem::create_directories(outside);
    // The failed extraction may have left this folder behind, and the link needs its name.
    std::filesystem::remove_all(game / "resourcepacks");
    std::filesystem::create_directory_symlink(outside, game / "resourcepacks");
    EXPECT_FALSE(modpack::extract_modpack_overrides(pack, game));
    // The refusal alone would not be enough: nothing may have reached the folder behind the link
    // before it.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_EQ(rf::read_file(game / "options.txt"), "fov:70");
    // This removes the link itself and not the folder it points to.
    std::filesystem::remove(game / "resourcepacks");

    // A folder where a file goes fails the extraction before options.txt is replaced.
    std::filesystem::create_directories(game / "resourcepacks" / "a.zip");
    EXPECT_EQ(message_of(modpack::extract_modpack_overrides(pack, game)),
              base::path_error_text(game / "resourcepacks" / "a.zip", EISDIR));
    EXPECT_EQ(rf::read_file(game / "options.txt"), "fov:70");
    std::filesystem::remove_all(game / "resourcepacks");
    // The same pack now goes through, so the two failures before came from the destination and not
    // from the archive.
    auto placed = modpack::extract_modpack_overrides(pack, game);
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_EQ(placed->size(), 2u);
    EXPECT_EQ(rf::read_file(game / "options.txt"), "fov:90");
}

// Every entry's local header is where the directory says, though no override
// is decompressed; a manifest that cannot be opened is missing.
TEST(Modpacks, LocalHeadersAndUnopenedManifests) {
    // No mods are listed, which is allowed: a pack can consist of overrides alone.
    const std::string manifest =
        "format = 1\nid = \"p\"\nname = \"P\"\nversion = \"1\"\ngame = \"26.3\"\n";
    // The folder entry is there because its header is checked like that of a file.
    const std::vector<support::ZipEntry> entries = {
        {"torvane-modpack.toml", manifest}, {"docs/", ""}, {"overrides/options.txt", "fov:90"}};
    struct Case {
        std::string label;
        std::function<void(std::string&)> change;  // on the archive's bytes
        std::string want;
    };
    // Gives back a change to be run later. The name is captured by value, as the parameter is gone
    // by then.
    const auto broken = [](std::string name) {
        return [name](std::string& zip) { zip.replace(zip.find(name) - 30, 4, "XXXX"); };
    };
    const auto encrypted = [](std::string name) { return [name](std::string& zip) { mark_encrypted(zip, name); }; };
    // Compare the two override cases: a broken header is noticed because each one is located,
    // while the encryption mark does not matter until the entry is opened.
    const Case cases[] = {
        {"sound", {}, "ok"},
        {"override's local header", broken("overrides/options.txt"), "overrides/options.txt: Zip archive inconsistent"},
        {"folder's local header", broken("docs/"), "docs/: Zip archive inconsistent"},
        {"encrypted manifest", encrypted("torvane-modpack.toml"), "torvane-modpack.toml: missing"},
        {"encrypted override", encrypted("overrides/options.txt"), "ok"},  // never opened by the reading
    };
    support::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        std::string bytes = support::write_zip(entries);
        if (c.change) c.change(bytes);
        auto pack = dir / ("m" + std::to_string(n++) + ".tvpack");
        rf::write_file(pack, bytes);
        EXPECT_EQ(message_of(modpack::read_modpack_archive(pack)), c.want) << c.label;
    }

}

// An override is streamed to disk; a failure of its copy names the file the
// player gets, and each failure leaves the player's files as they were.
TEST(Modpacks, TheCopyOfAnOverride) {
    const std::string manifest =
        "format = 1\nid = \"p\"\nname = \"P\"\nversion = \"1\"\ngame = \"26.3\"\n";
    support::TempDir dir;
    // Kept in a variable because the expected text of the CRC case contains the full path.
    auto game = dir / "game";
    std::filesystem::create_directories(game);
    // Each pack places options.txt first, then torvane-graphics.txt, the case's entry.
    struct Case {
        std::string label;
        support::ZipEntry graphics;
        bool encrypted;
        std::string want;
    };
    // A wrong CRC-32 shows only when the whole entry has been read, so by then its bytes have been
    // copied and options.txt has had its turn. The two failures are named differently: a failed
    // copy by the path on disk, an entry that cannot be opened by its path within the pack.
    const Case cases[] = {
        {"sound", {"overrides/torvane-graphics.txt", "x"}, false, "ok"},
        {"a bad CRC-32 at the end of the copy", {"overrides/torvane-graphics.txt", "x", true, true, {}, 1}, false,
         base::display(game / "torvane-graphics.txt") + ": CRC error"},
        {"an entry that cannot be opened", {"overrides/torvane-graphics.txt", "x"}, true,
         "torvane-graphics.txt: No password provided"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The case before may have placed files, and the listing below would count them.
        std::filesystem::remove_all(game);
        std::filesystem::create_directories(game);
        rf::write_file(game / "options.txt", "fov:70");
        std::string bytes =
            support::write_zip({{"torvane-modpack.toml", manifest}, {"overrides/options.txt", "fov:90"}, c.graphics});
        if (c.encrypted) mark_encrypted(bytes, c.graphics.name);
        auto pack = dir / ("c" + std::to_string(n++) + ".tvpack");
        rf::write_file(pack, bytes);
        EXPECT_EQ(message_of(modpack::extract_modpack_overrides(pack, game)), c.want) << c.label;
        const bool placed = c.want == "ok";
        // The entry that fails comes after options.txt, so the old value shows that no replacement
        // takes effect until the copies have succeeded.
        EXPECT_EQ(rf::read_file(game / "options.txt"), placed ? "fov:90" : "fov:70") << c.label;
        std::vector<std::string> left;
        // Everything in the folder is listed, so a leftover temporary file would make the
        // comparison fail.
        for (const auto& e : std::filesystem::directory_iterator(game)) left.push_back(e.path().filename().string());
        // The iterator promises no order, so the names are sorted before they are compared.
        std::sort(left.begin(), left.end());
        const std::vector<std::string> want_left =
            placed ? std::vector<std::string>{"options.txt", "torvane-graphics.txt"} : std::vector<std::string>{"options.txt"};
        EXPECT_EQ(left, want_left) << c.label;
    }
}

TEST(ApiLevels, MarksImportsAndLevels) {
    // The number fills exactly four characters before the semicolon, and a plus sign may be one of
    // them: +123 gives 123. With only two digits there is no mark. A minus sign spoils the mark
    // but not the search, which goes on and finds the 7 after it.
    const std::pair<std::string, std::optional<std::uint32_t>> marks[] = {
        {"xxtorvane-mod-api-level:0012;yy", 12u},
        {"torvane-mod-api-level:+123;", 123u},
        {"torvane-mod-api-level:-123;torvane-mod-api-level:0007;", 7u},
        {"torvane-mod-api-level:12;", std::nullopt},
    };
    for (const auto& [bytes, want] : marks) EXPECT_EQ(scan_api_level_mark(bytes), want) << bytes;

    auto imports = list_mod_api_imports(component_log());
    ASSERT_TRUE(imports) << imports.error().message();
    EXPECT_EQ(*imports, std::vector<std::string>{"log.write"});
    // The package version is dropped from the names, the interface of another package is left out,
    // and the order is that of the component.
    auto two = *list_mod_api_imports(rf::component({{"torvane:mods/players@0.3.0", {"tell"}},
                                                    {"other:pkg/x", {"y"}},
                                                    {"torvane:mods/game", {"raycast", "get-clock"}}}));
    EXPECT_EQ(two, (std::vector<std::string>{"players.tell", "game.raycast", "game.get-clock"}));
    // The level is the highest that any of the imports needs, and the name beside it is the import
    // that asks for it.
    EXPECT_EQ(api_level_of_imports(two), (std::pair<std::uint32_t, std::optional<std::string>>{2, "game.raycast"}));
    EXPECT_EQ(api_level_of_imports({}).first, 0u);
    // An import without a known level is not passed over: it raises the level to 8 and is named,
    // although log.write alone is harmless.
    EXPECT_EQ(api_level_of_imports({"log.write", "made.up"}),
              (std::pair<std::uint32_t, std::optional<std::string>>{8, "made.up"}));

    EXPECT_TRUE(message_of(list_mod_api_imports("hello")).starts_with("not a component: ")) << message_of(list_mod_api_imports("hello"));
    // Every cut of a component fails cleanly, never reading past its end; a
    // cut between sections is a shorter component without the import.
    auto whole = component_log();
    // The first 8 bytes are the magic number and version, so the cuts start one byte later. Either
    // answer is right, an error or an empty list; what may not appear is an import from a section
    // that was cut.
    for (std::size_t n = 9; n < whole.size(); ++n) {
        auto cut = list_mod_api_imports(whole.substr(0, n));
        EXPECT_TRUE(!cut || cut->empty()) << n;
    }

    // A core module from the real toolchain has no component imports.
    support::TempDir dir;
    rf::write_file(dir / "m.wat", "(module (func (export \"f\") (result i32) i32.const 1))");
    // The full path and a PATH of its own make the run independent of the environment the tests
    // are started in.
    auto ran = support::run_program("/usr/bin/wat2wasm", {(dir / "m.wat").string(), "-o", (dir / "m.wasm").string()},
                                    {{"PATH", "/usr/bin:/bin"}});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    auto core = list_mod_api_imports(rf::read_file(dir / "m.wasm"));
    ASSERT_TRUE(core) << core.error().message();
    // Having no imports is an answer and not an error, so a core module is not refused here.
    EXPECT_TRUE(core->empty());
}

// A function whose body leaves an i64 where its type promises an i32: well
// formed, so only the full validation refuses it.
const std::string mistyped_module("\0asm\x01\0\0\0"
                                  "\x01\x05\x01\x60\x00\x01\x7f"  // type: () -> i32
                                  "\x03\x02\x01\x00"                 // one function of it
                                  "\x0a\x06\x01\x04\x00\x42\x01\x0b",  // body: i64.const 1
                                  27);

std::string component_holding(const std::string& module) {
    // The length 9 is needed because the literal contains NULs. It covers the component's 8-byte
    // start and the id of a section that holds a core module.
    std::string out("\0asm\x0d\0\x01\0\x01", 9);
    // The size is written as one byte, which is a valid LEB128 number only up to 127; a longer
    // module would need more bytes.
    out.push_back(static_cast<char>(module.size()));
    return out + module;
}

TEST(ApiLevels, TheComponentToolsValidateWhatTheStructuralChecksPass) {
    // Offset 0x1a is 26, the last of the module's 27 bytes. The same text is expected when the
    // module sits inside a component, so the offset counts from the start of the module.
    const std::string mismatch = "not a component: type mismatch: expected i32, found i64 (at offset 0x1a)";
    for (const auto& bytes : {mistyped_module, component_holding(mistyped_module)})
        EXPECT_EQ(message_of(list_mod_api_imports(bytes)), mismatch);
    // Leaving out the 8 bytes at the start keeps just the section, which is then added to a
    // component that is sound by itself. The import before it must not be enough to pass.
    auto nested = list_mod_api_imports(component_log() + component_holding(mistyped_module).substr(8));
    EXPECT_EQ(message_of(nested), mismatch);

    // Without the validator nothing passes, and the message says what is missing.
    support::TempDir dir;
    // This folder has the script but no installed package, which separates the second case from
    // the first, where there is no folder at all.
    std::filesystem::create_directories(dir / "bare");
    rf::write_file(dir / "bare" / "validate.mjs", "");
    // The cases go through what the validator needs, one piece at a time: the folder with the
    // script, the npm package, and Node on the PATH. Each has a message of its own that says what
    // to install or set.
    const std::pair<std::vector<std::pair<std::string, std::optional<std::string>>>, std::string> missing[] = {
        {{{"TORVANE_WASM_VALIDATOR", (dir / "none").string()}},
         "the WebAssembly validator could not start: no wasm-validator folder holds validate.mjs "
         "(TORVANE_WASM_VALIDATOR names one)"},
        {{{"TORVANE_WASM_VALIDATOR", (dir / "bare").string()}},
         "the WebAssembly validator could not start: the npm package @bytecodealliance/jco is not installed in " +
             (dir / "bare").string() + " (scripts/setup.sh installs it)"},
        {{{"PATH", (dir / "none").string()}},
         "the WebAssembly validator could not start: Node (node) is not installed or not on the PATH"},
    };
    for (const auto& [vars, want] : missing) {
        // Made anew for each case, so that a variable set for one does not decide the next.
        support::ScopedEnv env{};
        for (const auto& [name, value] : vars) env.set(name, value);
        // The component is sound, as the earlier test shows, so the refusal can come only from the
        // validator that did not start.
        EXPECT_EQ(message_of(list_mod_api_imports(component_log())), want);
    }
}
