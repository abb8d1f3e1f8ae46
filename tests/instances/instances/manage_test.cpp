// Creating, copying, editing, selecting and deleting instances over real folders.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "instances/instances.hpp"
#include "platform/files.hpp"
#include "settings/settings.hpp"
#include "support/scoped.hpp"

using namespace instances;
namespace fs = std::filesystem;

namespace {

// Folders for one test, with the trash moved into the same temporary directory by an environment
// variable, so a delete stays away from the user's real trash. The trash path is built from dir,
// which must stay declared first.
struct Homes {
    support::TempDir dir;
    Roots roots{dir / "game", dir / "launcher"};
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    void write(const fs::path& path, const std::string& text) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read(const fs::path& path) const {
        auto text = platform::read_bytes(path);
        return text ? *text : "<missing>";
    }
    fs::path folder(const std::string& id) const { return roots.game_home / "instances" / id; }
};

// Folds both outcomes into one text, the new id or "error: " and the message, so a table of cases
// can compare them directly. The missing version makes it a Torvane instance.
std::string made(const Roots& roots, const std::string& name) {
    auto made = create_instance(roots, name, std::nullopt);
    return made ? made->id : "error: " + made.error().message();
}

}  // namespace

TEST(CreateInstance, FolderNames) {
    Homes h;
    struct Case {
        const char* name;
        const char* id;
    } cases[] = {
        {"Survival?", "survival"},
        {"Survival!", "survival-2"},
        {"Torvane!", "torvane-2"},
        {"My Modpack (1.20)!", "my-modpack-1-20"},
        // Every non-ASCII letter separates runs, a mark as much as a letter
        // with one; what has no ASCII letter or digit in it is "pack".
        {"Über ß", "ber"},
        {"Été ☀", "t"},
        {"E\u0301te\u0301", "e-te"},
        {"ÄÖÜ", "pack"},
        {"—", "pack-2"},
        {"  plain  ", "plain"},
    };
    // The cases share one set of folders and depend on their order. "Survival!" is a new name, but
    // its folder "survival" is taken by the case before it, so it becomes survival-2. "Torvane!"
    // gets a number at once, because the home already has the id torvane.
    for (const auto& c : cases) EXPECT_EQ(made(h.roots, c.name), c.id) << c.name;
    auto records = read_instances_file(h.roots.launcher_home);
    EXPECT_FALSE(records.at("plain").name) << "a name equal to its folder is not stored";
    // Here the folder name no longer tells what was typed, so the name has to be stored.
    EXPECT_EQ(records.at("survival-2").name, "Survival!");
}

TEST(CreateInstance, Refusals) {
    Homes h;
    ASSERT_EQ(made(h.roots, "Survival"), "survival");
    // Names are compared trimmed and without regard to case, and the message repeats what was
    // typed, trimmed but in its own case. The home's name counts as taken too.
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {
        {"survival", "There is already an instance called survival. Choose another name."},
        {" SURVIVAL ", "There is already an instance called SURVIVAL. Choose another name."},
        {"torvane", "There is already an instance called torvane. Choose another name."},
        {" \t ", "An instance needs a name."},
    };
    for (const auto& c : cases) EXPECT_EQ(made(h.roots, c.name), std::string("error: ") + c.error) << c.name;
}

TEST(CreateInstance, SettingsFilesComeOnlyToNewTorvaneInstances) {
    Homes h;
    h.write(h.roots.game_home / "options.txt", "fov:90\n");
    h.write(h.roots.game_home / "torvane-player.txt", "name:Player00001\n");
    ASSERT_EQ(made(h.roots, "Plain"), "plain");
    EXPECT_EQ(h.read(h.folder("plain") / "options.txt"), "fov:90\n");
    EXPECT_EQ(h.read(h.folder("plain") / "torvane-player.txt"), "name:Player00001\n");
    // A Minecraft version makes this a Java instance, which must start without the game's own
    // options file.
    auto java = create_instance(h.roots, "Vanilla", std::string("1.21.4"));
    ASSERT_TRUE(java);
    ASSERT_TRUE(java->java);
    EXPECT_EQ(java->java->minecraft, "1.21.4");
    EXPECT_FALSE(fs::exists(h.folder("vanilla") / "options.txt"));
}

TEST(CreateInstance, CopyOfTheHomeSkipsItsOwnTreesAndNeverFollowsLinks) {
    Homes h;
    h.write(h.roots.game_home / "saves" / "w" / "level.dat", "level");
    h.write(h.roots.game_home / "logs" / "latest.log", "log");
    h.write(h.roots.game_home / "options.txt", "fov:70\n");
    h.write(h.dir / "outside" / "secret.txt", "secret");
    fs::create_symlink(h.dir / "outside", h.roots.game_home / "linked");
    // Opening a pipe for reading waits for a writer, so a copy that treated it as a plain file
    // would hang here.
    ASSERT_EQ(::mkfifo((h.roots.game_home / "pipe").c_str(), 0600), 0);
    // Gives the home an instances folder. The copy is made inside that folder, so copying it along
    // would mean copying the new instance into itself.
    ASSERT_EQ(made(h.roots, "Base"), "base");
    // Both fields are set on the source, so the checks at the end can tell the one that is copied
    // from the one that is left behind.
    ASSERT_TRUE(update_instances_file(h.roots.launcher_home, [](Records& r) -> base::Result<bool> {
        r["torvane"].group = "G";
        r["torvane"].version = "v1";
        return true;
    }));

    auto copy = create_instance_from(h.roots, "Copy", std::string("torvane"));
    ASSERT_TRUE(copy) << copy.error().message();
    const fs::path to = h.folder("copy");
    EXPECT_EQ(h.read(to / "saves" / "w" / "level.dat"), "level");
    EXPECT_EQ(h.read(to / "options.txt"), "fov:70\n");
    EXPECT_FALSE(fs::exists(to / "logs"));
    EXPECT_FALSE(fs::exists(to / "instances"));
    EXPECT_FALSE(fs::exists(to / "pipe"));
    EXPECT_TRUE(fs::is_symlink(to / "linked")) << "a link is copied as a link, not as the folder it names";
    EXPECT_EQ(copy->group, "G");
    EXPECT_FALSE(copy->version) << "a copy does not take the pinned version";
}

// A copy of a big world tells how far it got, by the bytes copied, rising to
// the end, however few files carry them.
TEST(CreateInstance, ACopyTellsHowFarItHasGot) {
    Homes h;
    ASSERT_EQ(made(h.roots, "Big"), "big");
    // 4 << 20 is 4 MiB in one file, next to one of five bytes. Progress counted by files could
    // give just two steps, while the test wants more than ten.
    h.write(h.folder("big") / "saves" / "W" / "region" / "r.0.0.mca", std::string(4 << 20, 'r'));
    h.write(h.folder("big") / "saves" / "W" / "level.dat", "level");
    std::vector<float> told;
    auto copy = create_instance_from(h.roots, "Copy", std::string("big"),
                                     [&](const base::ProgressReport& r) { told.push_back(r.fraction.value_or(-1)); });
    ASSERT_TRUE(copy) << copy.error().message();
    ASSERT_GT(told.size(), 10u) << "the one big file moves the line as it is copied";
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    // The first report comes after some bytes have been copied, not at zero.
    EXPECT_GT(told.front(), 0.0f);
    EXPECT_GE(told.back(), 0.99f);
    EXPECT_LE(told.back(), 1.0f);
}

TEST(CreateInstance, PortsAreNotCopied) {
    Homes h;
    h.write(h.roots.game_home / "ports" / "hill" / "pack.json",
            R"({"name":"Hill","format":"mrpack","minecraft":"1","loader":"fabric","loader_version":"1",)"
            R"("files":[],"overrides":{},"curseforge_files":0})");
    // The port is found by its folder name and then refused because of its kind.
    auto copy = create_instance_from(h.roots, "Second", std::string("hill"));
    ASSERT_FALSE(copy);
    EXPECT_EQ(copy.error().message(), "Hill plays its pack's mods: import the pack again for a second copy.");
    // The refusal comes before a folder is made, so nothing has to be cleared away.
    EXPECT_FALSE(fs::exists(h.folder("second")));
}

// Four processes create instances in the same folders at once, some under shared names and some
// under names that share a folder base. The number of successes, the listing and the stored
// records must agree afterwards.
TEST(CreateInstance, ParallelCreatorsNeverShareAFolderOrAName) {
    Homes h;
    constexpr int children = 4;
    std::vector<pid_t> pids;
    for (int i = 0; i < children; ++i) {
        pid_t pid = ::fork();
        if (pid == 0) {
            int made = 0;
            // The children race for these ten names; the one that comes second gets the "already
            // an instance" error and does not count it.
            for (int n = 0; n < 10; ++n)
                made += create_instance(h.roots, "Same " + std::to_string(n), std::nullopt).has_value();
            for (int n = 0; n < 10; ++n)
                made += create_instance(h.roots, std::to_string(i) + "!" + std::string(n, '?'), std::nullopt)
                            .has_value();
            ::_exit(made);
        }
        pids.push_back(pid);
    }
    int total = 0;
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        total += WEXITSTATUS(status);
    }
    // Each "Same n" is made once; each "{i}!???" once, all sharing the base "{i}".
    EXPECT_EQ(total, 10 + children * 10);
    auto list = list_instances(h.roots).instances;
    // The home is listed as well, hence 51 here, but it has no record of its own, hence 50 in the
    // file.
    EXPECT_EQ(list.size(), 1u + 10 + children * 10);
    EXPECT_EQ(read_instances_file(h.roots.launcher_home).size(), 10u + children * 10);
}

TEST(EditInstance, NamesGroupsAndIcons) {
    Homes h;
    ASSERT_EQ(made(h.roots, "Alpha"), "alpha");
    ASSERT_EQ(made(h.roots, "Beta"), "beta");
    // A rename changes the shown name and not the folder, so the calls below still use the id
    // "alpha".
    auto renamed = rename_instance(h.roots, "alpha", "  ALPHA two ");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, "ALPHA two");
    EXPECT_EQ(rename_instance(h.roots, "alpha", "beta").error().message(),
              "There is already an instance called beta. Choose another name.");
    // The clash speaks the window's language; the empty name stays in English.
    constexpr i18n::Language german = 3;
    i18n::set_language(german);
    // The message is fixed when the error is made, so it stays German although it is compared
    // after the language was set back.
    const auto taken = rename_instance(h.roots, "alpha", "BETA");
    const auto empty = rename_instance(h.roots, "alpha", " ");
    i18n::set_language(i18n::english);
    EXPECT_EQ(taken.error().message(), "Es gibt bereits eine Instanz namens BETA. Wähle einen anderen Namen.");
    // The kind lets a caller recognise the clash without reading a text that changes with the
    // language.
    EXPECT_EQ(taken.error().kind(), base::ErrorKind::NameTaken);
    EXPECT_EQ(empty.error().message(), "An instance needs a name.");
    EXPECT_EQ(rename_instance(h.roots, "alpha", " ").error().message(), "An instance needs a name.");
    // The check for a taken name has to leave out the instance being renamed, or a change of case
    // would clash with itself.
    EXPECT_TRUE(rename_instance(h.roots, "alpha", "alpha TWO")) << "its own name in another case passes";
    auto grouped = set_instance_group(h.roots, "beta", std::string("  Mods "));
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->group, "Mods");
    // A blank group takes the instance out of its group and does not create one with an empty
    // name.
    grouped = set_instance_group(h.roots, "beta", std::string("   "));
    ASSERT_TRUE(grouped);
    EXPECT_FALSE(grouped->group);
    EXPECT_EQ(set_instance_group(h.roots, "nope", std::nullopt).error().message(),
              "No instance nope: torvane-launcher instance list shows them");
}

TEST(EditInstance, IconTexts) {
    // The text is trimmed first. A colour is # and exactly six hex digits, stored in lower case,
    // so five or seven digits are refused. A texture name with capitals is refused, not lowered.
    struct Case {
        const char* text;
        const char* want;  // "texture:x", "colour:x" or the error
    } cases[] = {
        {" grass_block\t", "texture:grass_block"},
        {"#3FA7D6", "colour:#3fa7d6"},
        {"stone_2", "texture:stone_2"},
        {"Grass_Block", "Grass_Block: give a block or item name (grass_block) or a colour (#3fa7d6)"},
        {"#3fa7d", "#3fa7d: give a block or item name (grass_block) or a colour (#3fa7d6)"},
        {"#3fa7d6a", "#3fa7d6a: give a block or item name (grass_block) or a colour (#3fa7d6)"},
        {"#gggggg", "#gggggg: give a block or item name (grass_block) or a colour (#3fa7d6)"},
        {"", ": give a block or item name (grass_block) or a colour (#3fa7d6)"},
    };
    for (const auto& c : cases) {
        auto icon = parse_instance_icon(c.text);
        std::string got = !icon ? icon.error().message()
                                : (icon->kind == InstanceIcon::Kind::Texture ? "texture:" : "colour:") + icon->text;
        EXPECT_EQ(got, c.want) << c.text;
    }
}

// Three processes edit the same instances.json, each on its own record. Every edit rewrites the
// whole file, so the lock has to cover reading, changing and saving together; otherwise one
// process would save over what another has just added.
TEST(EditInstance, ConcurrentEditsAndPlayTimeLoseNothing) {
    Homes h;
    ASSERT_EQ(made(h.roots, "a"), "a");
    ASSERT_EQ(made(h.roots, "b"), "b");
    // Workers 0 and 1 add 100 different variables to a and b, and worker 2 adds 100 single seconds
    // to the home. A failed edit ends the worker with 1, which becomes its exit status.
    auto work = [&](int which) {
        for (int n = 0; n < 100; ++n) {
            if (which == 2) {
                if (!record_play_time(h.roots, "torvane", 1)) return 1;
            } else {
                auto key = "K" + std::to_string(n);
                if (!edit_instance(h.roots, which == 0 ? "a" : "b", [&](Meta& m) { m.launch.env[key] = "v"; }))
                    return 1;
            }
        }
        return 0;
    };
    std::vector<pid_t> pids;
    for (int which = 0; which < 3; ++which) {
        pid_t pid = ::fork();
        // The work runs inside the call, and the child then ends at once, so it does not go on to
        // the checks or remove the shared folder.
        if (pid == 0) ::_exit(work(which));
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto records = read_instances_file(h.roots.launcher_home);
    // One lost update would leave 99 here, since each round uses a new key.
    EXPECT_EQ(records.at("a").launch.env.size(), 100u);
    EXPECT_EQ(records.at("b").launch.env.size(), 100u);
    EXPECT_EQ(records.at("torvane").played_secs, 100u);
}

TEST(SelectAndDelete, DeletingTheSelectedInstanceSelectsTheHome) {
    Homes h;
    ASSERT_EQ(made(h.roots, "Keep"), "keep");
    ASSERT_EQ(made(h.roots, "Gone"), "gone");
    // Selected by its shown name, while the id is what the selection gives back.
    ASSERT_TRUE(select_instance(h.roots, "Gone"));
    EXPECT_EQ(selected_instance(h.roots).id, "gone");

    // The home is refused before anything is moved, as its folder holds the other instances.
    auto home = trash_instance(h.roots, "torvane");
    ASSERT_FALSE(home);
    EXPECT_EQ(home.error().message(), "Torvane is the game's own folder: it can't be deleted.");

    auto gone = trash_instance(h.roots, "gone");
    ASSERT_TRUE(gone) << gone.error().message();
    EXPECT_FALSE(fs::exists(h.folder("gone")));
    EXPECT_TRUE(fs::is_directory(h.dir / "trash" / "gone"));
    // The record goes with the folder, so a later instance with the same id does not take over old
    // settings.
    EXPECT_EQ(read_instances_file(h.roots.launcher_home).count("gone"), 0u);
    EXPECT_EQ(selected_instance(h.roots).id, "torvane");
    // The stored selection is cleared, not left naming an instance that no longer exists.
    EXPECT_FALSE(settings::load_settings_from(h.roots.launcher_home).instance);

    // Another instance is selected first, so that there is a stored choice for the home to clear.
    ASSERT_TRUE(select_instance(h.roots, "keep"));
    ASSERT_TRUE(select_instance(h.roots, "Torvane"));
    EXPECT_FALSE(settings::load_settings_from(h.roots.launcher_home).instance) << "the home is stored as none";
}

TEST(EditInstance, DetailsSwitchesIconsAndPlayerNames) {
    Homes h;
    ASSERT_EQ(made(h.roots, "Alpha"), "alpha");
    // The name and group are trimmed and saved, but the version is dropped because torvane is
    // false.
    auto saved = save_instance_details(h.roots, "alpha",
                                       {.name = "Beta", .group = " G ", .icon = std::nullopt, .version = "v2",
                                        .torvane = false});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Beta");
    EXPECT_EQ(saved->group, "G");
    EXPECT_FALSE(saved->version) << "only a Torvane dialog sets the version";
    // The same details again leave instances.json as it is.
    const auto inode = [&] {
        struct stat st {};
        return ::stat((h.roots.launcher_home / "instances.json").c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    // "G" equals the group stored from " G ", so the trimmed values have to be compared to see
    // that nothing changed.
    ASSERT_TRUE(save_instance_details(h.roots, "alpha",
                                      {.name = "Beta", .group = "G", .icon = std::nullopt, .version = "v2",
                                       .torvane = false}));
    EXPECT_EQ(inode(), before);
    auto toggled = toggle_instance_launch_switch(h.roots, "alpha", LaunchSwitch::Mangohud);
    ASSERT_TRUE(toggled);
    EXPECT_TRUE(toggled->launch.mangohud);
    EXPECT_FALSE(toggle_instance_launch_switch(h.roots, "alpha", LaunchSwitch::Mangohud)->launch.mangohud);

    const fs::path tex = h.folder("alpha") / "assets" / "minecraft" / "textures";
    // stone has a picture among both blocks and items, and the block is taken. stick is found
    // under items because no block has that name.
    h.write(tex / "block" / "stone.png", "b");
    h.write(tex / "item" / "stone.png", "i");
    h.write(tex / "item" / "stick.png", "i");
    EXPECT_EQ(texture_path(InstanceIcon::texture("stone"), h.folder("alpha")), tex / "block" / "stone.png");
    EXPECT_EQ(texture_path(InstanceIcon::texture("stick"), h.folder("alpha")), tex / "item" / "stick.png");
    // A colour has no file behind it, so there is no path to give.
    EXPECT_FALSE(texture_path(InstanceIcon::colour("#000000"), h.folder("alpha")));

    // Reports success without doing anything, so the second picture has to replace the first with
    // no help from it.
    auto keep = [](const fs::path&) -> base::Result<void> { return {}; };
    ASSERT_TRUE(set_instance_icon(h.folder("alpha"), std::string("png1"), keep));
    ASSERT_TRUE(set_instance_icon(h.folder("alpha"), std::string("png2"), keep));
    EXPECT_EQ(h.read(h.folder("alpha") / "icon.png"), "png2");
    // The temporary file used while writing must not stay behind.
    EXPECT_FALSE(fs::exists(h.folder("alpha") / "icon.png.part"));

    fs::create_directories(h.roots.game_home);
    auto now = std::chrono::system_clock::time_point(std::chrono::nanoseconds(1234567));
    // The time and the number are passed in, so the name can be worked out beforehand and does not
    // change from run to run.
    auto name = assign_offline_player_name(h.roots, now, 1);
    ASSERT_TRUE(name);
    // 1234567 lies below 2^32, so the exclusive or acts as a sum: 4294967296 + 1234567 =
    // 4296201863. Its last five digits give Player01863, and the padding keeps the leading zero.
    EXPECT_EQ(*name, fmt::format("Player{:05}", (1234567ull ^ (1ull << 32)) % 100000));
    EXPECT_EQ(h.read(h.roots.game_home / "torvane-player.txt"), "name:" + *name + "\n");
    // The instance had no player file of its own, so it gets the same name as the home and both
    // play as one player.
    EXPECT_EQ(h.read(h.folder("alpha") / "torvane-player.txt"), "name:" + *name + "\n");
}
