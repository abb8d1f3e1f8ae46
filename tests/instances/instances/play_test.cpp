// Playing an instance applied to a stand-in client command, the No AI line,
// the version an instance plays, and the small checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "instances/instances.hpp"
#include "platform/files.hpp"
#include "manifest_check.hpp"
#include "support/scoped.hpp"

using namespace instances;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
// An unreadable file gives the marker "<missing>" instead of an error, so a table can expect "no
// file" with the same comparison it uses for file text.
std::string read(const fs::path& path) {
    auto text = platform::read_bytes(path);
    return text ? *text : "<missing>";
}

// Both --data and TORVANE_HOME start at the game home, so a test can tell which of the two gets
// redirected. KEEP stands for a variable that must survive.
platform::Command client(const fs::path& game_home) {
    platform::Command c;
    c.argv = {"/opt/torvane-client", "--data", game_home.string()};
    c.environment = {{"TORVANE_HOME", game_home.string()}, {"KEEP", "1"}};
    c.folder = game_home;
    return c;
}

// Only the record is made here, not the folder on disk. A test that writes nothing under it
// therefore hands over an instance whose folder does not exist yet.
ListedInstance folder_instance(const fs::path& game_home, const std::string& id) {
    ListedInstance l;
    l.id = l.name = id;
    l.kind = InstanceKind::Folder;
    l.path = l.folder = game_home / "instances" / id;
    return l;
}

}  // namespace

TEST(ApplyInstance, HomeIsLeftAsItIs) {
    support::TempDir dir;
    // The kind stays at its default: a record with nothing but its paths set is what counts as the
    // home here.
    ListedInstance home;
    home.path = home.folder = dir.path();
    auto c = client(dir.path());
    const auto before = c;
    ASSERT_TRUE(apply_instance_to_command(c, home, dir.path()));
    EXPECT_EQ(c.argv, before.argv);
    EXPECT_EQ(c.environment, before.environment);
    EXPECT_EQ(c.folder, before.folder);
}

// Four files follow different rules: options.txt is copied only when the instance has none, the
// player file is copied, the game home's consent replaces the instance's own, and of the extras
// only the No AI line crosses over.
TEST(ApplyInstance, FolderInstanceBecomesTheDataRoot) {
    support::TempDir dir;
    const fs::path game = dir / "game";
    write(game / "options.txt", "fov:90\n");
    write(game / "torvane-player.txt", "name:Player12345\n");
    write(game / "telemetry" / "consent.json", R"({"share":true})");
    // The loosely spaced line must be read as on and come out as "noAi:true", while the cape line
    // stays behind in the game home.
    write(game / "torvane-extras.txt", "cape:red\nnoAi : true \n");
    auto inst = folder_instance(game, "mine");
    write(inst.folder / "options.txt", "fov:30\n");
    write(inst.folder / "telemetry" / "consent.json", R"({"share":false})");

    auto c = client(game);
    ASSERT_TRUE(apply_instance_to_command(c, inst, game));
    EXPECT_EQ(c.folder, inst.folder);
    EXPECT_EQ(c.environment.at("TORVANE_HOME"), inst.folder.string());
    EXPECT_EQ(c.environment.at("KEEP"), "1");
    EXPECT_EQ(read(inst.folder / "options.txt"), "fov:30\n") << "its own options stay";
    EXPECT_EQ(read(inst.folder / "torvane-player.txt"), "name:Player12345\n");
    EXPECT_EQ(read(inst.folder / "telemetry" / "consent.json"), R"({"share":true})");
    EXPECT_EQ(read(inst.folder / "torvane-extras.txt"), "noAi:true\n");

    // A folder removed outside the launcher is made again.
    fs::remove_all(inst.folder);
    // The command already points at the instance from the first call, so this also covers applying
    // twice to the same command.
    ASSERT_TRUE(apply_instance_to_command(c, inst, game));
    // With the instance's own options gone, the game home's fov:90 is copied this time instead of
    // fov:30 being kept.
    EXPECT_EQ(read(inst.folder / "options.txt"), "fov:90\n");
}

// Both entry points must give the same sentence, built from the display name "Vanilla" and not
// from the id "j".
TEST(ApplyInstance, JavaEditionIsRefused) {
    support::TempDir dir;
    auto inst = folder_instance(dir.path(), "j");
    inst.name = "Vanilla";
    inst.java = JavaGame{};
    inst.java->minecraft = "1.21.4";
    auto c = client(dir.path());
    auto applied = apply_instance_to_command(c, inst, dir.path());
    ASSERT_FALSE(applied);
    const char* text = "Vanilla plays Minecraft 1.21.4 (Java Edition), not Torvane: Play starts it, without a Torvane version.";
    EXPECT_EQ(applied.error().message(), text);
    // This resolver answers v1 to everything, so the error can only come from the Java Edition
    // check.
    auto version = instance_game_version(inst, std::nullopt, [](const auto&) -> base::Result<std::string> { return "v1"; });
    EXPECT_EQ(version.error().message(), text);
}

// When reading, the key and the value are case-sensitive, spaces and a carriage return around them
// are dropped, the colon is required and a final newline is not.
TEST(NoAi, ReadAndRewrite) {
    struct Read {
        const char* text;
        bool on;
    } reads[] = {
        {"noAi:true\n", true},   {"  noAi  :  true  \r\n", true}, {"NoAi:true\n", false}, {"noAi:TRUE\n", false},
        {"other\nnoAi:true", true}, {"noAi true\n", false},       {"noAi:false\n", false}, {"", false},
    };
    for (const auto& r : reads) {
        support::TempDir dir;
        write(dir / "torvane-extras.txt", r.text);
        EXPECT_EQ(read_no_ai(dir.path()), r.on) << r.text;
    }
    // Writing false creates no file where none was. In the last row both No AI lines go, the
    // malformed one too, one new line is added at the end, the other lines keep their order and
    // CRLF becomes LF.
    struct Write {
        const char* before;  // nullptr: no file
        bool value;
        const char* after;   // nullptr: no file
    } writes[] = {
        {nullptr, false, nullptr},
        {nullptr, true, "noAi:true\n"},
        {"cape:red\r\nnoAi:true\r\nnoAi : x\nplain line\n", false, "cape:red\nplain line\nnoAi:false\n"},
    };
    for (const auto& w : writes) {
        support::TempDir dir;
        if (w.before) write(dir / "torvane-extras.txt", w.before);
        ASSERT_TRUE(write_no_ai(dir.path(), w.value));
        EXPECT_EQ(read(dir / "torvane-extras.txt"), w.after ? w.after : "<missing>");
    }
}

// The game home decides: without a file there it counts as off, so an instance's "noAi:true" turns
// into "noAi:false". An instance that already agrees keeps its text to the letter, as the space in
// "noAi: true" shows.
TEST(ApplyInstance, NoAiCarriedFromTheGameHome) {
    struct Case {
        const char* home;      // the game home's extras file, nullptr for none
        const char* instance;  // the instance's
        const char* after;
    } cases[] = {
        {"noAi:true\n", nullptr, "noAi:true\n"},
        {nullptr, nullptr, "<missing>"},
        {"noAi:false\n", nullptr, "<missing>"},
        {nullptr, "cape:x\nnoAi:true\n", "cape:x\nnoAi:false\n"},
        {"noAi:true\n", "noAi: true\n", "noAi: true\n"},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        auto inst = folder_instance(dir.path(), "i");
        if (c.home) write(dir / "torvane-extras.txt", c.home);
        if (c.instance) write(inst.folder / "torvane-extras.txt", c.instance);
        auto cmd = client(dir.path());
        ASSERT_TRUE(apply_instance_to_command(cmd, inst, dir.path()));
        EXPECT_EQ(read(inst.folder / "torvane-extras.txt"), c.after) << (c.home ? c.home : "-");
    }
}

TEST(InstanceGameVersion, PinnedVersionThatIsNotInstalled) {
    // Knows v3, answers v5 when no tag is given and fails on other tags with a text of its own, so
    // the test can see whose message comes back.
    auto resolve = [](const std::optional<std::string>& tag) -> base::Result<std::string> {
        if (!tag) return std::string("v5");
        if (*tag == "v3") return std::string("v3");
        return base::fail("resolver's own text");
    };
    ListedInstance l;
    l.name = "Main";
    EXPECT_EQ(*instance_game_version(l, std::nullopt, resolve), "v5");
    l.version = "v3";
    EXPECT_EQ(*instance_game_version(l, std::nullopt, resolve), "v3");
    EXPECT_EQ(*instance_game_version(l, std::string("v3"), resolve), "v3");
    l.version = "v9";
    // A failing pin replaces the resolver's text with one that names the instance and how to get
    // out of it.
    EXPECT_EQ(instance_game_version(l, std::nullopt, resolve).error().message(),
              "Main plays v9, which is not installed: install it, or torvane-launcher instance version \"Main\" latest");
    // The version asked for wins over the pin v9, and its failure passes through unchanged because
    // the pin is not to blame.
    EXPECT_EQ(instance_game_version(l, std::string("v7"), resolve).error().message(), "resolver's own text");
}

TEST(Checks, Loaders) {
    using shared_enums::LoaderKind;
    // The two Neoforge rows sit on either side of a change in form: 1.20.1 puts the Minecraft
    // version first as Forge does, 1.20.2 leaves it out.
    struct Case {
        LoaderKind kind;
        const char* minecraft;
        const char* id;
    } cases[] = {
        {LoaderKind::Fabric, "1.21.4", "fabric-loader-47.1.3-1.21.4"},
        {LoaderKind::Quilt, "1.21.4", "quilt-loader-47.1.3-1.21.4"},
        {LoaderKind::Forge, "1.20.1", "1.20.1-forge-47.1.3"},
        {LoaderKind::Neoforge, "1.20.1", "1.20.1-neoforge-47.1.3"},
        {LoaderKind::Neoforge, "1.20.2", "neoforge-47.1.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(loader_version_id(c.kind, "47.1.3", c.minecraft), c.id);
    EXPECT_EQ(*parse_loader_kind("  NeoForge "), LoaderKind::Neoforge);
    // The message quotes the name trimmed but in its own case, while the accepted name above is
    // matched without regard to case.
    EXPECT_EQ(parse_loader_kind(" Rift ").error().message(), "No mod loader Rift: fabric, quilt, forge or neoforge.");
}

TEST(ApplyInstance, PortPassesItsCarriedModsAndNeedsContent) {
    support::TempDir dir;
    const fs::path game = dir / "game";
    const fs::path port = game / "ports" / "hill";
    write(port / "pack.json", R"({"name":"Hill","format":"mrpack","minecraft":"1","loader":"fabric",)"
                              R"("loader_version":"1","files":[],"overrides":{},"curseforge_files":0})");
    ListedInstance l;
    l.id = "port:hill";
    l.name = "Hill";
    l.kind = InstanceKind::Port;
    l.path = port;
    l.folder = port / "home";
    auto c = client(game);
    auto empty = apply_instance_to_command(c, l, game, instances_test::check_manifest);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message(), "No content mods or resource packs are available: port the pack first.");
    EXPECT_EQ(c.folder, game) << "a refused port leaves the command alone";

    const std::string manifest = "name = \"M\"\nversion = \"1\"\napi = \"0.2\"\n";
    // b is written before a, yet a must come first in the arguments below: the order does not
    // follow creation.
    write(port / "mods" / "b" / "carry" / "torvane-mod.toml", "id = \"b\"\n" + manifest);
    write(port / "mods" / "a" / "carry" / "torvane-mod.toml", "id = \"a\"\n" + manifest);
    // d asks for api 9 where the others ask for 0.2. It is missing from the expected arguments,
    // and leaving it out does not stop the port from playing.
    write(port / "mods" / "d" / "carry" / "torvane-mod.toml", "id = \"d\"\nname = \"D\"\nversion = \"1\"\napi = \"9\"\n");
    fs::create_directories(port / "mods" / "c" / "carry" / "torvane-mod.toml");  // a folder: not a mod
    write(game / "options.txt", "fov:80\n");
    ASSERT_TRUE(apply_instance_to_command(c, l, game, instances_test::check_manifest));
    EXPECT_EQ(c.folder, port / "home");
    EXPECT_EQ(c.environment.at("TORVANE_HOME"), (port / "home").string());
    // The folder and TORVANE_HOME move to the port's home, but --data still names the game home.
    // Each carried folder adds its own --dev-mod pair at the end.
    EXPECT_EQ(c.argv, (std::vector<std::string>{"/opt/torvane-client", "--data", game.string(), "--dev-mod",
                                                (port / "mods" / "a" / "carry").string(), "--dev-mod",
                                                (port / "mods" / "b" / "carry").string()}));
    EXPECT_EQ(read(port / "home" / "options.txt"), "fov:80\n");
}

TEST(ApplyInstance, AnInstalledModpackIsPlayedThroughItsOwnCommand) {
    support::TempDir dir;
    const fs::path game = dir / "game";
    const fs::path pack = game / "torvane-packs" / "cove";
    write(pack / "pack.json", R"({"id":"cove","name":"Cove","version":"1","sha256":"00","mods":[]})");
    ListedInstance l;
    l.id = "pack:cove";
    l.name = "Cove";
    l.kind = InstanceKind::Pack;
    l.path = pack;
    l.folder = pack / "home";
    std::vector<fs::path> asked;
    // Stands in for the modpack side: it notes which folder it was asked about and redirects the
    // command itself.
    auto home_pack = [&](platform::Command& command, const fs::path& folder) -> base::Result<void> {
        asked.push_back(folder);
        command.folder = folder / "home";
        command.environment["TORVANE_HOME"] = (folder / "home").string();
        return {};
    };
    auto c = client(game);
    ASSERT_TRUE(apply_instance_to_command(c, l, game, {}, home_pack));
    // The callback gets the pack's path, not the home folder inside it, and is called once.
    EXPECT_EQ(asked, std::vector<fs::path>{pack});
    EXPECT_EQ(c.folder, pack / "home");
    EXPECT_TRUE(std::find(c.argv.begin(), c.argv.end(), "--dev-mod") == c.argv.end());
    // Without the callback a modpack cannot be played, so the call fails instead of starting the
    // client without the pack's setup.
    auto refused = apply_instance_to_command(c, l, game);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message().find("installed modpack"), std::string::npos);
}
