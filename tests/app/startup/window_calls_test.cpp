// The window's short calls that change files, through the start record as the
// window makes them: they act only on a folder the program lists, keep the
// folder's lock, and never reach outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <latch>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "account/file.hpp"
#include "content/enabled_mods.hpp"
#include "content/folder_lock.hpp"
#include "content/image_cache.hpp"
#include "game_builds/prepared.hpp"
#include "instances/edit.hpp"
#include "instances/manage.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "community_links/community_links.hpp"
#include "platform/files.hpp"
#include "server_list/server_list.hpp"
#include "shell_messages/call_message.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/modpack_calls.hpp"
#include "shell_messages/startup_calls.hpp"
#include "shell_messages/wardrobe_calls.hpp"
#include "startup/window_backend.hpp"
#include "support/fake_http.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "window_side.hpp"

namespace {

using startup_test::keep;

// The tests reach the program in three ways: call() sends JSON text and returns text, the records
// go out over the hook "through", and jobs are started with start.start_job and watched from
// outside. The helpers lay down files under the game and launcher folders directly, so that a
// test's own call is the first thing to act on them. The base's SetUp runs first because the
// native folder is made inside the game folder it provides.
class WindowCalls : public startup_test::CallsFixture {
protected:
    void SetUp() override {
        CallsFixture::SetUp();
        std::filesystem::create_directories(game / "native");
    }
    // The reply, or the refusal's sentence prefixed with "refused: ".
    std::string call(const char* name, json::Object request) {
        json::Writer w;
        w.value(json::Value(std::move(request)));
        std::string reply;
        const bool done = start.call(start.program, name, w.str().data(), w.str().size(), keep, &reply);
        return done ? reply : "refused: " + reply;
    }
    // A Java Edition instance "Modded" of 1.21.1.
    auto java_instance() const {
        instances::Roots roots;
        roots.game_home = game;
        roots.launcher_home = folders.launcher_home();
        return instances::create_instance(roots, "Modded", std::string("1.21.1"));
    }
    // That instance with Sodium installed from Modrinth.
    auto sodium_instance() const {
        auto made = java_instance();
        if (!made) return made;
        std::filesystem::create_directories(made->folder / "mods");
        std::ofstream(made->folder / "mods" / "sodium.jar") << "a";
        std::ofstream(made->folder / "mod-browser.json")
            << R"({"entries": [{"source": "modrinth", "project": "AANobbMI", "slug": "sodium", "title": "Sodium",
              "kind": "mod", "version": "v1", "number": "1.0", "file": "mods/sodium.jar", "checksum": "00", "page": ""}]})";
        return made;
    }
    // One shape serves both the removal and the switch. The id stays "a" whatever file is named,
    // so a refusal about a path cannot come from a changed id.
    json::Object native(std::string folder, std::string file, bool on = false) {
        json::Object o;
        o.emplace_back("folder", std::move(folder));
        o.emplace_back("id", "a");
        o.emplace_back("file", std::move(file));
        o.emplace_back("enabled", on);
        o.emplace_back("from_github", false);
        return o;
    }
    // Rows count from zero in the order given. An ASSERT in a helper leaves only the helper, so a
    // failed save is recorded while the test itself goes on.
    void write_servers(std::initializer_list<std::pair<std::string, std::string>> servers) {
        server_list::Entries entries;
        for (const auto& [name, address] : servers) ASSERT_TRUE(server_list::add_server_to_list(entries, name, address));
        ASSERT_TRUE(server_list::save_server_list(entries, game));
    }
    // Reads the list from disk again each time, so it shows what was written and not what a call
    // answered.
    std::vector<std::string> server_names() {
        std::vector<std::string> out;
        for (const auto& e : server_list::read_server_entries(server_list::load_server_list(game))) out.push_back(e.name);
        return out;
    }
    // What the window remembers of a server when its removal is armed: the row, and the name and
    // address that stood there. The removal compares all three with the list as it is now.
    json::Object armed(std::uint64_t index, std::string name, std::string address) {
        json::Object o;
        o.emplace_back("folder", game.string());
        o.emplace_back("index", index);
        o.emplace_back("name", std::move(name));
        o.emplace_back("address", std::move(address));
        return o;
    }
};

TEST_F(WindowCalls, ANativeModGoesToTheTrashAndNothingOutsideTheFolderIsTouched) {
    std::ofstream(game / "native" / "a.so") << "a";
    std::ofstream(home / "outside.so") << "x";
    EXPECT_EQ(call("remove-native-mod", native(game.string(), "native/a.so")), "{}");
    EXPECT_FALSE(std::filesystem::exists(game / "native" / "a.so"));
    EXPECT_TRUE(std::filesystem::exists(home / "trash" / "a.so"));  // to the trash, not deleted

    // Four ways out of the folder: an absolute path, a step up, a path that starts in a real
    // subfolder and then climbs two levels, and an empty one. The third is why looking at the
    // first part of a path is not enough. The refusal repeats the path as sent, so the empty one
    // gives a sentence that begins with a space.
    for (const std::string& file : {(home / "outside.so").string(), std::string("../outside.so"),
                                   std::string("native/../../outside.so"), std::string()})
        EXPECT_EQ(call("remove-native-mod", native(game.string(), file)),
                  "refused: " + file + " is not inside the mod folder.");
    // A folder the program does not list is no mod folder at all.
    EXPECT_EQ(call("remove-native-mod", native(home.path().string(), "outside.so")),
              "refused: " + home.path().string() + " is not a folder this launcher lists");
    // Checked after all the refusals. In the last one the file did lie directly in the folder
    // named, so only the check of the folder itself kept it.
    EXPECT_TRUE(std::filesystem::exists(home / "outside.so"));
}

TEST_F(WindowCalls, ANativeModSwitchesOnlyWhileNoOneHoldsTheFolder) {
    // The bundle does not exist yet, and the switch is answered all the same. This first call
    // writes the list of enabled mods, which gives the refused calls below something to be
    // compared with.
    EXPECT_EQ(call("switch-native-mod", native(game.string(), "native/a.so", false)), "{}");
    const auto listed = platform::read_text(game / content::enabled_mods_file_name);
    ASSERT_TRUE(listed) << listed.error().message();

    std::ofstream(game / "native" / "a.so") << "a";
    // Two latches keep the order: "held" lets the test go on only once the other thread has tried
    // for the lock, and "done" keeps that thread, and the lock in its local variable, in place
    // until both calls were answered. Without the first, a call could run before the lock is taken
    // and succeed.
    std::latch held(1), done(1);
    std::thread holder([&] {
        auto lock = content::FolderLock::acquire(game);
        held.count_down();
        done.wait();
    });
    held.wait();
    EXPECT_EQ(call("switch-native-mod", native(game.string(), "native/a.so", true)),
              "refused: Wait for the current operation to finish.");
    EXPECT_EQ(call("remove-native-mod", native(game.string(), "native/a.so")),
              "refused: Wait for the current operation to finish.");
    done.count_down();
    holder.join();
    // Switching the mod on would have changed this text, so equal text shows that the refused
    // switch wrote nothing.
    EXPECT_EQ(platform::read_text(game / content::enabled_mods_file_name).value(), *listed);
    EXPECT_TRUE(std::filesystem::exists(game / "native" / "a.so"));
}

// A Java Edition instance's jar switches by its name, only while no one holds
// the folder; the game's own instance has no such files.
TEST_F(WindowCalls, AJavaJarSwitchesByItsNameOnlyWhileNoOneHoldsTheFolder) {
    const auto made = java_instance();
    ASSERT_TRUE(made) << made.error().message();
    std::filesystem::create_directories(made->folder / "mods");
    std::ofstream(made->folder / "mods" / "a.jar") << "a";
    // The path is the jar's name while it is switched on, and the same request is sent before,
    // during and after the lock is held, so only the instance and the lock differ between the
    // answers.
    const auto jar = [](const std::string& instance, bool on) {
        json::Object o;
        o.emplace_back("instance", instance);
        o.emplace_back("path", "mods/a.jar");
        o.emplace_back("enabled", on);
        return o;
    };
    // "torvane" is the id of the game's own instance. It is refused for its kind, before the lock
    // comes into it, as nobody holds a folder yet.
    EXPECT_EQ(call("switch-mod-file", jar("torvane", false)),
              "refused: Only a Java Edition instance's mods switch by their file name.");
    std::latch held(1), done(1);
    std::thread holder([&] {
        auto lock = content::FolderLock::acquire(made->folder);
        held.count_down();
        done.wait();
    });
    held.wait();
    EXPECT_EQ(call("switch-mod-file", jar(made->id, false)), "refused: Wait for the current operation to finish.");
    done.count_down();
    holder.join();
    EXPECT_TRUE(std::filesystem::exists(made->folder / "mods" / "a.jar"));
    // The very request refused a moment ago now succeeds, so the lock was the only thing in its
    // way. Switching off renames the jar by adding ".disabled" to its full name.
    EXPECT_EQ(call("switch-mod-file", jar(made->id, false)), "{}");
    EXPECT_TRUE(std::filesystem::exists(made->folder / "mods" / "a.jar.disabled"));
}

// Only the armed server at its row goes: once a server was put above it (or
// one above it went) the list is left as it is, unwritten.
TEST_F(WindowCalls, AServerIsRemovedOnlyWhereItWasArmed) {
    // After this New is row 0, One is row 1 and Two is row 2; the cases below count on that order.
    write_servers({{"New", "new.example"}, {"One", "one.example"}, {"Two", "two.example"}});
    const auto before = platform::read_text(game / "servers.dat").value();
    struct Case {
        std::uint64_t row;
        const char* name;
        const char* address;
    };
    // Each case breaks the match in one place. Row 0 holds New, not One; row 1 holds One, not Two;
    // row 1 has the right name but another address; and row 3 is one past the last row, 2, which
    // must be noticed before the row is read.
    const Case moved[] = {
        {0, "One", "one.example"},    // armed before the game put "New" on top
        {1, "Two", "two.example"},    // armed before "One" was put above it
        {1, "One", "two.example"},    // another address at the row
        {3, "Gone", "gone.example"},  // past the end
    };
    for (const auto& c : moved) {
        SCOPED_TRACE(c.name);
        // A server that has moved is an ordinary answer, not a refusal: the call succeeds and says
        // that nothing was removed.
        EXPECT_EQ(call("remove-server", armed(c.row, c.name, c.address)), R"({"removed":false})");
        EXPECT_EQ(platform::read_text(game / "servers.dat").value(), before);
    }
    // Row, name and address agree here, and the two servers above it keep their order.
    EXPECT_EQ(call("remove-server", armed(2, "Two", "two.example")), R"({"removed":true})");
    EXPECT_EQ(server_names(), (std::vector<std::string>{"New", "One"}));
}

// A list that cannot be read is neither added to nor removed from: both say
// so, and the file, the game's own, stays as it is, with no old copy made.
TEST_F(WindowCalls, AnUnreadableServerListIsNeitherAddedToNorRemovedFrom) {
    // The removal is tried on the game's folder and the add on an instance's, so each damaged file
    // meets just one of the two calls and the loop at the end can tell which one touched its file.
    std::ofstream(game / "servers.dat", std::ios::binary) << "not a list";
    EXPECT_EQ(call("remove-server", armed(0, "One", "one.example")), "refused: The server list can't be read.");
    const auto made = java_instance();
    ASSERT_TRUE(made) << made.error().message();
    std::ofstream(made->folder / "servers.dat", std::ios::binary) << "not a list";
    const auto added = shell_messages::call(through, shell_messages::AddServer{made->id, "Friends", "friends.example"});
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().message(), "The server list can't be read.");
    for (const auto& folder : {game, made->folder}) {
        EXPECT_EQ(platform::read_text(folder / "servers.dat").value(), "not a list");
        EXPECT_FALSE(std::filesystem::exists(folder / "servers.dat_old"));
    }
}

TEST_F(WindowCalls, ABackgroundPictureIsCopiedIntoTheLauncherFolder) {
    const auto picture = home / "mine.png";
    {
        // The inner scope closes the stream before the import is asked for; otherwise the bytes
        // might still sit in the stream's buffer and the program would read an empty file.
        std::ofstream out(picture, std::ios::binary);
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0,    0,   0x07, 0x80, 0,  0,    0x04, 0x38, 8, 6, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(png), sizeof png);
    }
    json::Object request;
    request.emplace_back("path", picture.string());
    const auto reply = call("import-background", std::move(request));
    auto answer = json::parse(reply);
    ASSERT_TRUE(answer) << reply;
    const std::string name(answer->find("name")->as_string()->view());
    // The program picks the name, so only its two ends are fixed: the prefix and the ending of the
    // picture that was given.
    EXPECT_TRUE(name.starts_with("background-") && name.ends_with(".png")) << name;
    EXPECT_TRUE(std::filesystem::exists(home / "launcher" / name));
    EXPECT_TRUE(std::filesystem::exists(picture));  // copied, not moved

    // A path that is not absolute is refused, and so is an absolute one with nothing there. Only
    // the prefix is compared because the two reasons differ.
    for (const std::string& path : {std::string("mine.png"), (home / "missing.png").string()}) {
        json::Object bad;
        bad.emplace_back("path", path);
        EXPECT_TRUE(call("import-background", std::move(bad)).starts_with("refused: ")) << path;
    }
}

// A Java Edition instance's rows: a jar naming its icon carries the cached
// picture's path, one naming none carries no picture.
TEST_F(WindowCalls, AJarsRowCarriesItsOwnPicture) {
    const auto made = java_instance();
    ASSERT_TRUE(made) << made.error().message();
    std::filesystem::create_directories(made->folder / "mods");
    std::ofstream(made->folder / "mods" / "plain.jar") << "a";
    // The jar with the icon is a switched-off one, so this also shows that a disabled jar is
    // opened and read. Its title is the "name" in fabric.mod.json, not the file's name.
    std::ofstream(made->folder / "mods" / "c.jar.disabled", std::ios::binary)
        << support::make_zip({{"fabric.mod.json", R"({"id": "c", "name": "Crate", "icon": "icon.png"})"},
                              {"icon.png", support::png_bytes(16, 16)}});
    json::Object request;
    request.emplace_back("instance", made->id);
    const auto reply = call("instance-mods", std::move(request));
    const auto answer = json::parse(reply);
    ASSERT_TRUE(answer && answer->find("rows")) << reply;
    const auto& rows = *answer->find("rows")->as_array();
    ASSERT_EQ(rows.size(), 2u) << reply;
    EXPECT_EQ(rows[0].find("title")->as_string()->view(), "Crate");
    const auto* icon = rows[0].find("icon");
    // Each find can come back null, so the steps are chained and the ASSERT stops the test before
    // a null pointer is followed.
    const auto* path = icon ? icon->find("path") : nullptr;
    ASSERT_TRUE(path && path->as_string()) << reply;
    const std::filesystem::path picture(std::string(path->as_string()->view()));
    // The row points at a copy in the launcher's image cache, since the window could not show a
    // path that lies inside an archive.
    EXPECT_EQ(picture.parent_path(), folders.launcher_home() / "mod-browser" / "images");
    EXPECT_TRUE(std::filesystem::file_size(picture) > 0);
    // The member is left out altogether for a jar that names no icon, not sent empty.
    EXPECT_FALSE(rows[1].find("icon")) << reply;
}

// A mod installed from Modrinth wants its project's icon until the icon job
// has learnt the address (kept for later windows) and cached the picture;
// then its rows (the Mods tab's and the Mods page's) carry the picture, and a
// known address is not asked again.
TEST_F(WindowCalls, AModrinthModsRowsGetItsProjectsIcon) {
    support::FakeHttp modrinth;
    // The lookup answers with the address on the real picture host. The overrides further down
    // turn that host into this server's /cdn/ path, so data/AANobbMI/icon.png is asked for here as
    // /cdn/data/AANobbMI/icon.png, which is the second route.
    modrinth.route("GET", "/v2/projects",
                   support::Reply{.body = R"([{"id": "AANobbMI", "icon_url": "https://cdn.modrinth.com/data/AANobbMI/icon.png"}])"});
    modrinth.route("GET", "/cdn/data/AANobbMI/icon.png", support::Reply{.body = support::png_bytes(16, 16)});
    support::ScopedEnv overrides{
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")},
                                                         {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
             .string()}};
    const auto made = sodium_instance();
    ASSERT_TRUE(made) << made.error().message();
    // Returns a copy of the row, because the parsed answer it belongs to ends with the lambda. If
    // the reply has no row, the check fails and an empty object is returned, so the finds that
    // follow give null instead of reading past an empty list.
    const auto row = [&](const char* listing) {
        json::Object request;
        request.emplace_back("instance", made->id);
        const auto reply = call(listing, std::move(request));
        auto answer = json::parse(reply);
        EXPECT_TRUE(answer && answer->find("rows") && answer->find("rows")->as_array()->size() == 1) << reply;
        return answer && answer->find("rows") && !answer->find("rows")->as_array()->empty()
                   ? json::Value((*answer->find("rows")->as_array())[0])
                   : json::Value(json::Object{});
    };
    // What the job posts is dropped; its effect is read from the listings and from disk. Waiting
    // until no job runs is therefore needed, since a listing made sooner could still see the state
    // from before the job.
    const auto ask_icons = [&] {
        const std::string request = R"({"projects": ["AANobbMI"]})";
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, "content-project-icons", request.data(), request.size(),
                                    [](void*, const char*, const char*, std::size_t) { return true; }, nullptr, keep,
                                    &reply))
            << reply;
        EXPECT_TRUE(backend.running_jobs->wait_for_none(std::chrono::seconds(20)));
    };
    // Both listings go through the same steps: each builds its own rows, and an icon that reaches
    // one need not reach the other.
    const char* listings[] = {"instance-mods", "home-mods"};
    for (const char* listing : listings) {
        const auto before = row(listing);
        EXPECT_TRUE(before.find("icon_wanted")) << listing;
        EXPECT_FALSE(before.find("icon")) << listing;
    }
    ask_icons();
    for (const char* listing : listings) {
        const auto after = row(listing);
        EXPECT_FALSE(after.find("icon_wanted")) << listing;
        const auto* icon = after.find("icon");
        const auto* path = icon ? icon->find("path") : nullptr;
        ASSERT_TRUE(path && path->as_string()) << listing;
        EXPECT_EQ(std::filesystem::path(std::string(path->as_string()->view())).parent_path(),
                  folders.launcher_home() / "mod-browser" / "images");
    }
    // The address is kept as the service named it, not as the override rewrote it. The overrides
    // act on requests alone, so the file stays good without them.
    EXPECT_EQ(content::read_project_icons(folders.launcher_home()).at("AANobbMI"),
              "https://cdn.modrinth.com/data/AANobbMI/icon.png");
    ask_icons();
    EXPECT_EQ(modrinth.count("/v2/projects"), 1u) << "a known address is not asked again";
    // A week-old picture is shown while it is fetched again.
    const auto picture = content::cached_image_path(folders.launcher_home(),
                                                    "https://cdn.modrinth.com/data/AANobbMI/icon.png", 80);
    // The count is taken before the second fetch, so the check further down asks for exactly one
    // more whatever it was up to here.
    const auto fetched = modrinth.count("/cdn/data/AANobbMI/icon.png");
    // Eight days back is one day past the week after which a cached picture counts as old.
    std::filesystem::last_write_time(picture, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 8));
    for (const char* listing : listings) {
        const auto stale = row(listing);
        // A stale row carries both members at once: the old picture to show, and the wish for a
        // new one.
        EXPECT_TRUE(stale.find("icon_wanted")) << listing;
        const auto* icon = stale.find("icon");
        const auto* path = icon ? icon->find("path") : nullptr;
        ASSERT_TRUE(path && path->as_string()) << listing;
        EXPECT_EQ(std::string(path->as_string()->view()), picture.string()) << listing;
    }
    // An absent version reads as empty text. That is why the checks ask for a non-empty version as
    // well as a different one: a version that vanished would also differ.
    const auto version = [&](const char* listing) {
        const auto listed = row(listing);
        const auto* icon = listed.find("icon");
        const auto* of = icon ? icon->find("version") : nullptr;
        return of && of->as_string() ? std::string(of->as_string()->view()) : std::string();
    };
    // Read while the old picture is still in place; after the job runs there is nothing left to
    // compare the new version with.
    const auto stale_version = version("home-mods");
    EXPECT_FALSE(stale_version.empty());
    ask_icons();
    EXPECT_EQ(modrinth.count("/cdn/data/AANobbMI/icon.png"), fetched + 1);
    // The fresh picture is written over the stale one under its name: the rows say it is another.
    for (const char* listing : listings) {
        EXPECT_FALSE(row(listing).find("icon_wanted")) << listing;
        EXPECT_NE(version(listing), stale_version) << listing;
        EXPECT_FALSE(version(listing).empty()) << listing;
    }
}

// A Java Edition jar with a picture of its own shows it only while its
// project's icon is unknown: the project's icon comes first.
TEST_F(WindowCalls, AProjectsIconComesBeforeTheJarsOwnPicture) {
    const auto made = sodium_instance();
    ASSERT_TRUE(made) << made.error().message();
    // Replaces the helper's one-letter jar with a real archive that has its own icon, so both
    // pictures are now there to choose from.
    std::ofstream(made->folder / "mods" / "sodium.jar", std::ios::binary)
        << support::make_zip({{"fabric.mod.json", R"({"id": "sodium", "icon": "icon.png"})"},
                              {"icon.png", support::png_bytes(8, 8)}});
    const auto root = folders.launcher_home();
    const std::string sodium = "https://cdn.modrinth.com/data/AANobbMI/icon.png";
    // The cached picture and the address are put in place by hand, so the listing has the
    // project's icon at once and neither the icon job nor a server is needed.
    ASSERT_TRUE(content::store_cached_image(root, sodium, 80, support::png_bytes(16, 16)));
    ASSERT_TRUE(platform::write_atomically(root / "mod-browser" / "project-icons.json",
                                           R"({"AANobbMI": ")" + sodium + "\"}"));
    const auto reply = call("instance-mods", json::Object{{"instance", made->id}});
    const auto answer = json::parse(reply);
    const auto* rows = answer ? answer->find("rows") : nullptr;
    ASSERT_TRUE(rows && rows->as_array() && rows->as_array()->size() == 1) << reply;
    const auto* icon = (*rows->as_array())[0].find("icon");
    const auto* path = icon ? icon->find("path") : nullptr;
    ASSERT_TRUE(path && path->as_string()) << reply;
    // The two pictures would lie under different names in the cache, so comparing the path is
    // enough to tell which one was chosen. Address and size have to be the same as in the store
    // above.
    EXPECT_EQ(std::string(path->as_string()->view()), content::cached_image_path(root, sodium, 80).string());
}

// The icon addresses are read from their file at the window's first listing
// and then kept: a listing after the file changed, and the icon job, go by
// what was read; a new answer writes the kept map whole in place of the file.
TEST_F(WindowCalls, TheProjectIconFileIsReadOnceAWindow) {
    support::FakeHttp modrinth;
    modrinth.route("GET", "/v2/projects",
                   support::Reply{.body = R"([{"id": "P7dR8mSH", "icon_url": "https://cdn.modrinth.com/data/P7dR8mSH/icon.png"}])"});
    modrinth.route("GET", "/cdn/data/P7dR8mSH/icon.png", support::Reply{.body = support::png_bytes(16, 16)});
    support::ScopedEnv overrides{
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")},
                                                         {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
             .string()}};
    const auto made = sodium_instance();
    ASSERT_TRUE(made) << made.error().message();
    const auto root = folders.launcher_home();
    const std::string sodium = "https://cdn.modrinth.com/data/AANobbMI/icon.png";
    // Only this picture is cached beforehand. The other project's picture has to be fetched, which
    // is why it has a route and this one has none.
    ASSERT_TRUE(content::store_cached_image(root, sodium, 80, support::png_bytes(16, 16)));
    const auto file = root / "mod-browser" / "project-icons.json";
    ASSERT_TRUE(platform::write_atomically(file, R"({"AANobbMI": ")" + sodium + "\"}"));
    // Answers whether the single row has a picture. The size is checked before the first row is
    // taken, so an empty list gives false and not a read past its end.
    const auto has_icon = [&](const char* listing) {
        const auto reply = call(listing, json::Object{{"instance", made->id}});
        const auto answer = json::parse(reply);
        const auto* rows = answer ? answer->find("rows") : nullptr;
        EXPECT_TRUE(rows && rows->as_array() && rows->as_array()->size() == 1) << reply;
        return rows && rows->as_array() && !rows->as_array()->empty() && (*rows->as_array())[0].find("icon");
    };
    const char* listings[] = {"instance-mods", "home-mods"};
    // The first of these listings is what reads the file; the one after it already goes by the
    // kept map.
    for (const char* listing : listings) EXPECT_TRUE(has_icon(listing)) << listing;
    // The new text leaves out the installed mod. If a later listing read the file again, the
    // address would be gone and the row would lose its icon.
    ASSERT_TRUE(platform::write_atomically(file, R"({"other": "https://cdn.modrinth.com/other.png"})"));
    for (const char* listing : listings) EXPECT_TRUE(has_icon(listing)) << listing << ": the file was read again";

    const auto ask_icons = [&](const std::string& request) {
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, "content-project-icons", request.data(), request.size(),
                                    [](void*, const char*, const char*, std::size_t) { return true; }, nullptr, keep,
                                    &reply))
            << reply;
        EXPECT_TRUE(backend.running_jobs->wait_for_none(std::chrono::seconds(20)));
    };
    // The file on disk no longer knows this project, so a job that went by the file would have to
    // ask and the count would be 1. It stays at 0 because the job shares the window's kept map.
    ask_icons(R"({"projects": ["AANobbMI"]})");
    EXPECT_EQ(modrinth.count("/v2/projects"), 0u) << "the kept address is not asked for";
    ask_icons(R"({"projects": ["P7dR8mSH"]})");
    EXPECT_EQ(modrinth.count("/v2/projects"), 1u);
    // Holds the address read at the start and the new answer. The "other" entry written in between
    // is gone, since the file is replaced by the kept map and not merged with it.
    EXPECT_EQ(content::read_project_icons(root),
              (std::map<std::string, std::string>{{"AANobbMI", sodium},
                                                  {"P7dR8mSH", "https://cdn.modrinth.com/data/P7dR8mSH/icon.png"}}));
}

// The Mods page's installed rows name where an entry came from only when
// that is known: Modrinth always, the registry only for the game project's
// own projects, by the index last loaded (its copy on disk, before this
// window has loaded one); the home tab's source name stays.
TEST_F(WindowCalls, TheInstalledRowsNameTheRegistryOnlyForTheGamesOwnProjects) {
    namespace rf = registry_fixture;
    // Names a file this test does not write, so no index is loaded from there and the rows go by
    // the copy laid down in the game's mod-browser folder.
    support::ScopedEnv index_at{{"TORVANE_MOD_INDEX", (home / "index.json").string()}};
    // What makes a project the game's own here is the author and the source repository set below.
    // "ore" is left as the fixture makes it and stands for somebody else's project in the same
    // registry.
    auto own = rf::project("tools", "mod");
    own.authors = {"Torvane"};
    own.source = "https://github.com/torvane/tools";
    std::filesystem::create_directories(game / "mod-browser");
    rf::write_file(game / "mod-browser" / "torvane-index.json", rf::index_text(rf::index({own, rf::project("ore", "mod")})));
    // Three entries for three outcomes: a registry project of the game's own, a registry project
    // of another's, and one from Modrinth. The last is a resource pack, so the listing also covers
    // kinds other than mods.
    std::ofstream(game / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "tools", "slug": "tools", "title": "Tools", "kind": "mod", "version": "1.0", "number": "1.0",
         "file": "torvane-mods/tools.tvmod", "checksum": "00", "page": ""},
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "1.0", "number": "1.0",
         "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""},
        {"source": "modrinth", "project": "AANobbMI", "slug": "sodium", "title": "Sodium", "kind": "resource-pack",
         "version": "v1", "number": "1.0", "file": "resourcepacks/sodium.zip", "checksum": "00", "page": ""}]})";
    json::Object request;
    request.emplace_back("instance", "torvane");
    const auto reply = call("home-mods", std::move(request));
    const auto answer = json::parse(reply);
    ASSERT_TRUE(answer && answer->find("rows")) << reply;
    std::map<std::string, std::pair<std::string, std::string>> named;
    for (const auto& row : *answer->find("rows")->as_array()) {
        // A field that is missing reads as "-", so an absent label can be told from one that was
        // sent empty.
        const auto text = [&](const char* field) {
            const auto* value = row.find(field);
            return value && value->as_string() ? std::string(value->as_string()->view()) : std::string("-");
        };
        named[text("project")] = {text("source_label"), text("source_name")};
    }
    // "ore" has no label but keeps its source name, which is the difference between the two
    // fields: the label is given only when the origin is known, the name says which source the
    // entry was saved under.
    EXPECT_EQ(named, (std::map<std::string, std::pair<std::string, std::string>>{
                         {"tools", {"Torvane", "Torvane"}}, {"ore", {"-", "Torvane"}}, {"AANobbMI", {"Modrinth", "Modrinth"}}}))
        << reply;
}

// The Mods page lists each native bundle no entry names once, in path order:
// a GitHub mod by its bundle and origin record (one whose bundle can't be read
// as well, by its file's name), a bundle put in by hand as a local file; an
// origin record without its bundle is no mod.
TEST_F(WindowCalls, TheNativeModsAreListedOncePerBundle) {
    namespace rf = registry_fixture;
    const auto mods = game / "torvane-native-mods";
    std::filesystem::create_directories(mods);
    // Writes only the record that tells where a GitHub mod came from, never the bundle, so a test
    // can have either one without the other.
    const auto origin = [&](const std::string& id) {
        std::ofstream(mods / (id + ".origin.json"))
            << R"({"id": ")" << id << R"(", "version": "1.0.0", "owner": "owner", "repo": ")" << id
            << R"(", "tag": "v1.0.0", "commit": ")" << std::string(40, 'b') << R"(", "sha256": ")" << std::string(64, 'c')
            << R"("})";
    };
    // Four ids, four situations: demo has a readable bundle and a record, broken has a record and
    // a bundle that cannot be read, hand has a bundle only, and lonely has a record only and must
    // not appear in the result.
    rf::write_native_bundle(mods / "demo.tvnmod", "demo", std::string(40, 'a'));
    origin("demo");
    std::ofstream(mods / "broken.tvnmod") << "not a bundle";
    origin("broken");
    std::ofstream(mods / "hand.tvnmod") << "not a bundle either";
    origin("lonely");
    json::Object request;
    request.emplace_back("instance", "torvane");
    const auto reply = call("home-mods", std::move(request));
    const auto answer = json::from_value<shell_messages::HomeModsReply>(json::parse(reply).value());
    ASSERT_TRUE(answer) << reply;
    // Keeps just the fields this test is about, with a member-by-member comparison, so the whole
    // list can be compared in one step, its order and length included.
    struct Row {
        std::string project, path, version;
        bool github, local;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    // The "-" stands for a field that was not sent. The empty version expected for broken and hand
    // therefore means a version that was sent and is empty.
    for (const auto& row : answer->rows)
        rows.push_back({row.project, row.path.value_or("-"), row.version.value_or("-"), row.github, row.local});
    // A record makes a row a GitHub one and its absence a local one, whether or not the bundle can
    // be read. The version of demo is the bundle's 1.0, not the 1.0.0 of its record.
    const std::vector<Row> expected = {
        {"broken", "torvane-native-mods/broken.tvnmod", "", true, false},
        {"demo", "torvane-native-mods/demo.tvnmod", "1.0", true, false},
        {"hand", "torvane-native-mods/hand.tvnmod", "", false, true},
    };
    EXPECT_TRUE(rows == expected) << reply;
}

// The game's own name as the accounts answer it: "Player" stands in, not
// known, until torvane-player.txt names one.
TEST_F(WindowCalls, TheGamesOwnNameIsKnownOnlyWhenItsFileNamesOne) {
    struct Case {
        const char* file;  // nullptr: no torvane-player.txt
        const char* name;
        bool known;
    };
    // The middle case has a name line with nothing but spaces after the colon, which counts as no
    // name, just like a missing file.
    for (const auto& c : {Case{nullptr, "Player", false}, Case{"skin:x\nname:   \n", "Player", false},
                          Case{"name:Steve\n", "Steve", true}}) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // The file of the case before is taken away first, so the next one starts clean; removing
        // a file that is not there is no error.
        std::filesystem::remove(game / "torvane-player.txt");
        if (c.file) std::ofstream(game / "torvane-player.txt") << c.file;
        const auto reply = call("accounts", {});
        const auto answer = json::parse(reply);
        ASSERT_TRUE(answer) << reply;
        const auto& choices = *answer->find("choices")->as_array();
        // No accounts.json is written here, so the game's own name is the only choice, and the one
        // playing.
        ASSERT_EQ(choices.size(), 1u) << reply;
        EXPECT_EQ(choices[0].find("name")->as_string()->view(), c.name);
        EXPECT_EQ(*choices[0].find("known")->as_bool(), c.known);
        EXPECT_EQ(answer->find("playing")->find("name")->as_string()->view(), c.name);
    }
}

// What a name's face is made from names its skin file only while the name's
// look uses it: "Default skin" turns it off (the file stays) and the source
// goes, so the window asks for the face again.
TEST_F(WindowCalls, ANamesFaceSourceFollowsItsSkinSwitch) {
    namespace sm = shell_messages;
    const auto skins = folders.launcher_home() / "skins";
    std::filesystem::create_directories(skins);
    // The skin files are named in small letters, as is the key under "looks" in accounts.json,
    // while the names themselves keep their capitals: Kai_7 goes with kai_7.png.
    for (const char* file : {"kai_7.png", "nox.png"}) std::ofstream(skins / file, std::ios::binary) << "skin";
    // Both names have a file on disk but only Kai_7 has its switch set, so a difference between
    // their sources can come from the switch alone.
    std::ofstream(folders.launcher_home() / "accounts.json")
        << R"({"accounts": [], "offline": ["Kai_7", "Nox"], "offline_selected": "Kai_7", "looks": {"kai_7": {"skin": true}}})";
    // Maps each name to its source, with an empty optional where the reply gave none.
    const auto sources = [&](const sm::AccountsReply& reply) {
        std::map<std::string, std::optional<std::string>> by_name;
        for (const auto& choice : reply.choices) by_name[choice.name] = choice.source;
        return by_name;
    };
    const auto before = sm::call(through, sm::Accounts{});
    ASSERT_TRUE(before) << before.error().message();
    EXPECT_TRUE(sources(*before)["Kai_7"].has_value());
    EXPECT_EQ(sources(*before)["Nox"], std::nullopt) << "a file whose switch was never set";

    const auto off = sm::call(through, sm::OfflineLook{.name = "Kai_7", .no_skin = true});
    ASSERT_TRUE(off) << off.error().message();
    EXPECT_TRUE(std::filesystem::exists(skins / "kai_7.png")) << "the file stays";
    EXPECT_EQ(sources(*off)["Kai_7"], std::nullopt);
    // Asked again in a fresh call, so the switch was saved and not merely shown in the answer to
    // the change.
    EXPECT_EQ(sources(*sm::call(through, sm::Accounts{}))["Kai_7"], std::nullopt);
}

// The rest of the name is the program's to choose, so only its beginning is compared.
TEST_F(WindowCalls, ANewOfflineNameIsAnswered) {
    const auto reply = call("new-offline-name", {});
    auto answer = json::parse(reply);
    ASSERT_TRUE(answer) << reply;
    const auto* name = answer->find("name");
    ASSERT_TRUE(name && name->as_string()) << reply;
    EXPECT_TRUE(std::string(name->as_string()->view()).starts_with("Player")) << reply;
}

// The window chooses a saved account by its uuid exactly as accounts.json
// keeps it, capitals and all: the same uuid in small letters or with dashes,
// or the account's name, is no saved account to it, and nothing is written.
TEST_F(WindowCalls, AnAccountIsChosenByItsUuidExactlyAsSaved) {
    namespace sm = shell_messages;
    // Capitals in the first half and small letters in the second, so neither lowering nor raising
    // the letters gives the saved text back; only an exact comparison finds it.
    const std::string uuid = "0123456789ABCDEF0123456789abcdef";
    const auto file = folders.launcher_home() / "accounts.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"accounts": [{"uuid": ")" << uuid
                        << R"(", "name": "Alex"}], "offline": ["Steve"], "offline_selected": "Steve"})";
    const auto before = support::read_file(file);
    // Makes sure the file was really written. Two empty texts would be equal too, and the checks
    // below for an unchanged file would then say nothing.
    ASSERT_NE(before.find("Alex"), std::string::npos);
    // The same uuid in small letters, the same with dashes, and the account's name. A match that
    // ignored case or dashes would accept one of the first two.
    for (const char* key : {"0123456789abcdef0123456789abcdef", "01234567-89AB-CDEF-0123-456789abcdef", "Alex"}) {
        SCOPED_TRACE(key);
        const auto refused = sm::call(through, sm::ChoosePlayer{"microsoft", std::string(key)});
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(), "That account isn't signed in.");
        EXPECT_EQ(support::read_file(file), before);
    }
    const auto chosen = sm::call(through, sm::ChoosePlayer{"microsoft", uuid});
    ASSERT_TRUE(chosen) << chosen.error().message();
    EXPECT_EQ(chosen->playing.kind, "microsoft");
    EXPECT_EQ(chosen->playing.head, uuid);
    // Loaded from disk again, so this shows what the choice saved: the uuid with its capitals as
    // they were, beside the offline name that was there before.
    const auto saved = account::load_accounts(folders);
    EXPECT_EQ(saved.selected, uuid);
    EXPECT_EQ(saved.offline_selected, "Steve") << "the remembered offline name is kept";
}

// The row menu's shortcut names an instance by its listed id only.
TEST_F(WindowCalls, AShortcutIsMadeOnlyForAListedId) {
    // The id belongs to no instance, so the call has to refuse it whatever the toggle says.
    json::Object unknown;
    unknown.emplace_back("instance", "nobody");
    unknown.emplace_back("toggle", true);
    EXPECT_TRUE(call("instance-shortcut", std::move(unknown)).starts_with("refused: "));
}

// A page's link goes to the desktop's opener only when it is a web link:
// anything else (a file, a script, an option) is refused before a program starts.
TEST_F(WindowCalls, OnlyWebLinksReachTheOpener) {
    support::Scripted opener{home / "opener"};
    opener.answer(R"({"*": {"stdout": "", "exit": 0}})");
    opener.install_as(home / "bin" / "xdg-open");
    support::ScopedEnv path{{"PATH", (home / "bin").string() + ":/usr/bin:/bin"}, {"SCRIPTED_PROGRAM", opener.variable()}};
    // The refusal repeats the link, so the empty one leaves two spaces after the colon in the
    // expected sentence.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "-h", ""})
        EXPECT_EQ(call("open-web-link", json::Object{{"link", link}}), fmt::format("refused: {} is not a web link", link));
    // Grows by one link before each wait and doubles as the number of starts to wait for. The
    // comparison at the end takes in the whole record, so a start caused by one of the refused
    // links would show there as well.
    std::vector<std::vector<std::string>> opened;
    for (const char* link : {"https://example.org/a?b=c", "http://example.org/d"}) {
        EXPECT_EQ(call("open-web-link", json::Object{{"link", link}}), "{}") << link;
        opened.push_back({link});
        // One opener at a time, so the record keeps their order.
        for (int i = 0; i < 200 && opener.args().size() < opened.size(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(opener.args(), opened);
}

}  // namespace

namespace {

// "Retry" on a location.json that still fails says why once, in the words the
// roots' check gives, and starts nothing.
TEST_F(WindowCalls, RetryingABrokenDataLocationNamesItsErrorOnce) {
    const auto location = home / "config" / "location.json";
    std::filesystem::create_directories(location.parent_path());
    // The value() at the end matters: if the file could not be written, the test stops here and
    // does not go on with no location file at all.
    platform::write_atomically(location, R"({"version": 2, "roots": ["/l", "/g", "/b"]})").value();
    // The two variables that name a home directly are left without a value, so that the folders
    // have to come from the location file.
    support::ScopedEnv env{{"TORVANE_HOME", std::nullopt},
                           {"TORVANE_LAUNCHER_HOME", std::nullopt},
                           {"TORVANE_LAUNCHER_LOCATION_FILE", location.string()}};
    // The whole sentence is compared, from the prefix to the path, so an error wrapped twice or
    // named a second time would not pass.
    EXPECT_EQ(call("retry-data-location", {}),
              "refused: Could not open the data folder: Unsupported data location version 2 in " + location.string());
}

}  // namespace

// The Home lists' calls read and written as their records on both sides: what
// the window adds comes back by member, a pack's switch lands, and a request
// of the wrong shape or for an unlisted instance is refused with its reason.
TEST_F(WindowCalls, TheHomeListsAnswerAsTheirRecords) {
    namespace sm = shell_messages;
    const auto made = java_instance();
    ASSERT_TRUE(made) << made.error().message();

    const auto added = sm::call(through, sm::AddServer{made->id, "Friends", "friends.example"});
    ASSERT_TRUE(added) << added.error().message();
    EXPECT_EQ(added->name, "Friends");
    EXPECT_EQ(added->address, "friends.example");
    // This first reading does more than check the added server: it also gives the list its
    // official entry, which the step with the links then moves. Without it there would be no old
    // entry to replace.
    const auto servers = sm::call(through, sm::HomeServers{made->id});
    ASSERT_TRUE(servers) << servers.error().message();
    EXPECT_EQ(servers->folder, made->folder.string());
    EXPECT_TRUE(std::ranges::any_of(servers->servers, [](const sm::SavedServerRow& row) {
        return row.name == "Friends" && row.address == "friends.example";
    }));

    // Once the links are fetched, the official entry the list was given moves to the server they name.
    auto links = community_links::Links::built_in();
    // The built-in address is named as a previous one, and that is how the entry already in the
    // list is known to be the official server and is moved to the new address.
    links.official_server = "play.example.test";
    links.official_server_previous = {community_links::Links::built_in().official_server};
    backend.links->set(links);
    const auto merged = sm::call(through, sm::HomeServers{made->id});
    ASSERT_TRUE(merged) << merged.error().message();
    EXPECT_TRUE(std::ranges::any_of(merged->servers, [](const sm::SavedServerRow& row) {
        return row.address == "play.example.test";
    }));

    const auto zip = home / "Bright.zip";
    // A pack needs no more than its pack.mcmeta to be accepted; the description in it is what the
    // row shows later.
    std::ofstream(zip, std::ios::binary) << support::make_zip(
        {{"pack.mcmeta", R"({"pack": {"pack_format": 34, "description": "Lighter blocks"}})"}});
    const auto pack = sm::call(through, sm::AddPack{made->id, zip.string()});
    ASSERT_TRUE(pack) << pack.error().message();
    auto packs = sm::call(through, sm::HomePacks{made->id});
    ASSERT_TRUE(packs) << packs.error().message();
    ASSERT_EQ(packs->packs.size(), 1u);
    EXPECT_EQ(packs->packs[0].kind, "resource");
    EXPECT_EQ(packs->packs[0].file, "Bright.zip");
    // The title is compared with the answer to the add, so the two calls must agree on it,
    // whatever it is.
    EXPECT_EQ(packs->packs[0].title, pack->title);
    EXPECT_EQ(packs->packs[0].description, "Lighter blocks");
    // An added pack starts switched off. The change below then has something to alter, and the
    // second reading proves that it was saved.
    EXPECT_FALSE(packs->packs[0].on);
    // One call serves for switching and removing, and an empty "remove" leaves the pack where it
    // is.
    ASSERT_TRUE(sm::call(through, sm::ChangePack{.instance = made->id, .kind = "resource", .file = "Bright.zip",
                                                 .on = true, .remove = std::nullopt}));
    packs = sm::call(through, sm::HomePacks{made->id});
    ASSERT_TRUE(packs && packs->packs.size() == 1u);
    EXPECT_TRUE(packs->packs[0].on);

    const auto worlds = sm::call(through, sm::HomeWorlds{made->id});
    ASSERT_TRUE(worlds) << worlds.error().message();
    EXPECT_TRUE(worlds->worlds.empty());
    EXPECT_FALSE(sm::call(through, sm::WorldDatapacks{made->id, "Nowhere"})) << "no such world";
    const auto unlisted = sm::call(through, sm::HomeScreenshots{"nowhere"});
    ASSERT_FALSE(unlisted);
    EXPECT_EQ(unlisted.error().message(), "nowhere is not an instance this launcher lists");
    // The record could not hold a number as its instance, so this request is sent as plain JSON.
    json::Object wrong;
    wrong.emplace_back("instance", std::uint64_t{5});
    EXPECT_TRUE(call("home-servers", std::move(wrong)).starts_with("refused: the window's request does not read: "));
}

// The Multiplayer tab's rows come from the "home-servers" job, off the
// window's thread: the official server merged in first, the reading's number
// given back, and an unlisted instance answered with why.
TEST_F(WindowCalls, TheSavedServersAreReadByAJob) {
    namespace sm = shell_messages;
    const auto made = java_instance();
    ASSERT_TRUE(made) << made.error().message();
    // Starts the job and waits for its own kind of message, passing over any others. If none comes
    // in time, the empty answer returned has neither the instance nor the generation, so the
    // checks after it fail.
    const auto read = [&](const std::string& instance) {
        startup_test::Inbox inbox;
        // The doubled braces are how fmt writes a single one; the single pair marks where the
        // instance goes.
        const auto request = fmt::format(R"({{"instance": "{}", "generation": 7}})", instance);
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, "home-servers", request.data(), request.size(),
                                    startup_test::Inbox::post, &inbox, keep, &reply))
            << reply;
        const auto in = inbox.wait(std::chrono::seconds(20), [](const auto& posts) {
            return std::ranges::any_of(posts, [](const auto& post) {
                const auto message = sm::decode(post.json);
                return message && std::holds_alternative<sm::SavedServersRead>(*message);
            });
        });
        for (const auto& post : in.posts)
            if (auto message = sm::decode(post.json); message && std::holds_alternative<sm::SavedServersRead>(*message))
                return std::get<sm::SavedServersRead>(std::move(*message));
        return sm::SavedServersRead{};
    };
    const auto answer = read(made->id);
    EXPECT_EQ(answer.instance, made->id);
    EXPECT_EQ(answer.generation, 7u);
    EXPECT_EQ(answer.error, std::nullopt);
    // The new instance had no server list, so the one row is the official server that the reading
    // itself put in.
    ASSERT_EQ(answer.servers.size(), 1u);
    EXPECT_EQ(answer.servers[0].name, "Lumeric");
    EXPECT_EQ(answer.servers[0].address, community_links::Links::built_in().official_server);
    // The reading writes as well: the merged list is saved, so the game finds the same server in
    // its own file.
    EXPECT_TRUE(std::filesystem::is_regular_file(made->folder / "servers.dat"));
    // The job still starts for an id that is not listed; the reason arrives in the posted answer
    // and not as a refused start.
    const auto unlisted = read("nowhere");
    EXPECT_EQ(unlisted.error, "nowhere is not an instance this launcher lists");
    EXPECT_TRUE(unlisted.servers.empty());
}

// Home's add and removal of a saved server are jobs, each answering with what
// it changed: an add's refusal in the list's words, a removal of a row that
// is no longer the armed server as not removed.
TEST_F(WindowCalls, SavedServersAreAddedAndRemovedByJobs) {
    namespace sm = shell_messages;
    const auto made = java_instance();
    ASSERT_TRUE(made) << made.error().message();
    // Answer appears only in the return type and cannot be deduced, so the callers below name it
    // by hand with the template operator() form. The rest is common to both jobs: start, wait for
    // a message of that type, and hand it back.
    const auto run = [&]<class Answer>(std::string_view job, const std::string& request) {
        startup_test::Inbox inbox;
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, std::string(job).c_str(), request.data(), request.size(),
                                    startup_test::Inbox::post, &inbox, keep, &reply))
            << reply;
        const auto answer = [](const auto& post) -> std::optional<Answer> {
            auto message = sm::decode(post.json);
            if (!message || !std::holds_alternative<Answer>(*message)) return std::nullopt;
            return std::get<Answer>(std::move(*message));
        };
        const auto in = inbox.wait(std::chrono::seconds(20), [&](const auto& posts) {
            return std::ranges::any_of(posts, [&](const auto& post) { return answer(post).has_value(); });
        });
        for (const auto& post : in.posts)
            if (auto found = answer(post)) return *found;
        // A missing answer is reported here by the job's name; the empty one returned then lets
        // the test run on to its other checks.
        ADD_FAILURE() << job << " did not answer";
        return Answer{};
    };
    const auto add = [&](const char* address) {
        return run.template operator()<sm::SavedServerAdded>(
            "home-server-add", fmt::format(R"({{"instance": "{}", "name": "Friends", "address": "{}"}})", made->id, address));
    };
    // The row is always 0, as the list never has more than one server in this test, so only name
    // and address can make a removal miss.
    const auto remove = [&](const char* name, const char* address) {
        return run.template operator()<sm::SavedServerRemoved>(
            "home-server-remove", fmt::format(R"({{"folder": "{}", "index": 0, "name": "{}", "address": "{}"}})",
                                              made->folder.string(), name, address));
    };
    auto added = add("friends.example");
    EXPECT_EQ(added.instance, made->id);
    EXPECT_EQ(added.error, std::nullopt);
    // Three spaces are no address once trimmed. The list still has one server afterwards, so the
    // refused add left nothing behind.
    EXPECT_EQ(add("   ").error, "A server needs an address.");
    const auto listed = server_list::list_servers(made->folder);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].ip, "friends.example");

    // Row and address are right and the name alone is wrong, which is enough to keep the server.
    // It is answered without an error: nothing failed, the armed server was just not there.
    const auto other = remove("Other", "friends.example");
    EXPECT_EQ(other.folder, made->folder.string());
    EXPECT_FALSE(other.removed);
    EXPECT_EQ(other.error, std::nullopt);
    EXPECT_EQ(server_list::list_servers(made->folder).size(), 1u);
    EXPECT_TRUE(remove("Friends", "friends.example").removed);
    EXPECT_TRUE(server_list::list_servers(made->folder).empty());
}

namespace {

// The records the window reads the start-up's, the wardrobe's and the
// modpacks' answers into hold every field as the program wrote it: written
// back, each answer is the same text, nulls and absent fields alike.
TEST_F(WindowCalls, TheStartUpAnswersReadIntoTheirRecordsWhole) {
    namespace sm = shell_messages;
    std::filesystem::create_directories(folders.launcher_home());
    std::ofstream(folders.launcher_home() / "accounts.json") << R"({"accounts": [], "offline": ["Steve"]})";
    // Takes a record only for its type: the name of the call and the type of the reply both come
    // from it, and the request sent is empty. Comparing the text written back catches a field the
    // record does not know, and one that was absent but is written as null.
    const auto same = [&]<class Request>(Request) {
        SCOPED_TRACE(Request::call);
        const auto raw = call(std::string(Request::call).c_str(), {});
        auto value = json::parse(raw);
        ASSERT_TRUE(value) << raw;
        const auto read = json::from_value<typename Request::Reply>(std::move(*value));
        ASSERT_TRUE(read) << raw;
        EXPECT_EQ(json::to_string(*read), raw);
    };
    same(sm::WindowState{});
    same(sm::InstalledVersions{});
    same(sm::ConsentPreview{});
    same(sm::CollectionFacts{});
    same(sm::OutboxCount{});
    same(sm::SideList{});
    same(sm::HomeFacts{});
    same(sm::Accounts{});
    same(sm::WardrobeOpen{});
    same(sm::WardrobeSwitches{});
    same(sm::Modpacks{});

    const auto accounts = sm::call(through, sm::Accounts{});
    ASSERT_TRUE(accounts) << accounts.error().message();
    // The saved offline name comes first, followed by the game's own name, for which no file was
    // written.
    ASSERT_EQ(accounts->choices.size(), 2u);
    EXPECT_EQ(accounts->choices[0].kind, "offline");
    EXPECT_EQ(accounts->choices[0].name, "Steve");
    ASSERT_TRUE(accounts->choices[0].look);
    // The look is there for a name that never had one set, with its skin switched off.
    EXPECT_FALSE(accounts->choices[0].look->skin);
    EXPECT_EQ(accounts->choices[1].known, false) << "no torvane-player.txt: the stand-in";
    const auto chosen = sm::call(through, sm::ChoosePlayer{"offline", "Steve"});
    ASSERT_TRUE(chosen) << chosen.error().message();
    EXPECT_EQ(chosen->playing.kind, "offline");
    EXPECT_EQ(chosen->playing.name, "Steve");
    EXPECT_TRUE(sm::call(through, sm::OfflinePreview{"Steve"}));

    // The sentence is only the start of the refusal, because some of them go on with the JSON
    // reader's own words.
    struct Refused {
        const char* name;
        const char* request;
        std::string sentence;
    };
    // The requests fail at different depths: "[" is not JSON at all, a number as the link is JSON
    // of the wrong type, an empty request lacks what the call needs, and the last pack folder has
    // the right form but belongs to no imported pack.
    for (const auto& [name, request, sentence] :
         {Refused{"choose-player", "{}", "the window named no player to choose"},
          Refused{"open-link", "{}", "the window asked to open a link without naming it"},
          Refused{"open-link", R"({"link": 5})", "the window's request does not read: "},
          Refused{"offline-look", "[", "the window sent a call that is not JSON: "},
          Refused{"remove-modpack", "{}", "the window's request does not read: "},
          Refused{"remove-modpack", R"({"folder": "/nowhere"})", "/nowhere is not an imported pack"}}) {
        std::string reply;
        // Raw text goes straight to the record here, since call() writes its request from an
        // object and could not send the broken "[".
        EXPECT_FALSE(start.call(start.program, name, request, std::strlen(request), keep, &reply)) << name;
        EXPECT_TRUE(reply.starts_with(sentence)) << name << ": " << reply;
    }
}

}  // namespace

// The Home tabs' calls read and written as their records: a Java Edition
// instance's jars switch by their file, the tabs count what the folders hold
// (the mods only when asked), the viewer's pictures go to the trash by a
// listed path only, and a row leaves out on the wire what it does not know.
TEST_F(WindowCalls, TheHomeTabsCallsAnswerAsTheirRecords) {
    namespace sm = shell_messages;
    const auto made = java_instance();
    ASSERT_TRUE(made) << made.error().message();
    std::filesystem::create_directories(made->folder / "mods");
    std::ofstream(made->folder / "mods" / "a.jar") << "a";
    std::ofstream(made->folder / "mods" / "b.jar.disabled") << "b";
    const auto shots = made->folder / "screenshots";
    // The thumbs folder is here for the two counts below: it is an entry of the screenshots folder
    // but not a picture, so one count says 2 and the other 3.
    std::filesystem::create_directories(shots / "thumbs");
    for (const auto* name : {"2026-12-01_10.00.00.png", "2026-12-02_10.00.00.png"})
        std::ofstream(shots / name, std::ios::binary) << support::png_bytes(4, 4);
    // The second one taken a day later.
    std::filesystem::last_write_time(shots / "2026-12-02_10.00.00.png",
                                     std::filesystem::last_write_time(shots / "2026-12-01_10.00.00.png") +
                                         std::chrono::hours(24));

    auto mods = sm::call(through, sm::InstanceMods{made->id});
    ASSERT_TRUE(mods) << mods.error().message();
    EXPECT_TRUE(mods->java);
    EXPECT_EQ(mods->folder, made->folder.string());
    ASSERT_EQ(mods->rows.size(), 2u);
    for (const auto& row : mods->rows) {
        SCOPED_TRACE(row.path.value_or("?"));
        EXPECT_EQ(row.switch_by, "file");
        EXPECT_TRUE(row.switchable);
        // The switched-on jar is told by its path, so the expression is true for a.jar and false
        // for b.jar, and each row's switch is compared with that.
        EXPECT_EQ(row.on, row.path == "mods/a.jar");
        EXPECT_FALSE(row.github || row.local || row.icon_wanted);
    }
    // The same call once more as text: in the record a field that was not sent reads the same as
    // one sent as false, and only the text shows the difference.
    const auto raw = call("instance-mods", json::Object{{"instance", made->id}});
    for (const char* unknown : {"\"github\"", "\"local\"", "\"icon_wanted\"", "\"detail\"", "\"kind\""})
        EXPECT_EQ(raw.find(unknown), std::string::npos) << unknown << " in " << raw;

    ASSERT_TRUE(sm::call(through, sm::SwitchModFile{made->id, "mods/a.jar", false}));
    EXPECT_TRUE(std::filesystem::exists(made->folder / "mods" / "a.jar.disabled"));
    mods = sm::call(through, sm::InstanceMods{made->id});
    ASSERT_TRUE(mods && mods->rows.size() == 2u);
    // Both jars are off by now, and both rows are still listed; a switched-off jar does not leave
    // the list.
    EXPECT_FALSE(mods->rows[0].on || mods->rows[1].on);
    const auto installed = sm::call(through, sm::HomeMods{made->id});
    ASSERT_TRUE(installed) << installed.error().message();
    EXPECT_EQ(installed->folder, made->folder.string());
    // The two jars were put in by hand and no mod-browser.json exists, so this listing, which goes
    // by the entries, has nothing to show for the instance.
    EXPECT_TRUE(installed->rows.empty()) << "nothing the browser installed";

    auto counts = sm::call(through, sm::HomeTabCounts{made->id, true});
    ASSERT_TRUE(counts) << counts.error().message();
    // Switched-off jars are counted too, as both of them are off at this point.
    EXPECT_EQ(counts->mods, 2u);
    EXPECT_EQ(counts->screenshots, 2u);
    EXPECT_EQ(counts->worlds, 0u);
    EXPECT_EQ(counts->packs, 0u);
    counts = sm::call(through, sm::HomeTabCounts{made->id, false});
    ASSERT_TRUE(counts);
    EXPECT_FALSE(counts->mods) << "counted only when asked";
    const auto entries = sm::call(through, sm::ScreenshotCount{made->id});
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->count, 3u) << "the folder's entries, folders too";

    auto pictures = sm::call(through, sm::Screenshots{made->id});
    ASSERT_TRUE(pictures) << pictures.error().message();
    ASSERT_EQ(pictures->pictures.size(), 2u);
    EXPECT_EQ(pictures->pictures[0].name, "2026-12-02_10.00.00.png") << "newest first";
    EXPECT_FALSE(pictures->pictures[0].taken.empty());
    const auto outside = home / "outside.png";
    // The file outside is a real picture, so it can be refused only for where it lies.
    std::ofstream(outside, std::ios::binary) << support::png_bytes(4, 4);
    const auto refused = sm::call(through, sm::TrashScreenshot{made->id, outside.string()});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), outside.string() + " is not a screenshot this launcher lists");
    // The path is handed back exactly as the listing gave it, which is what makes it acceptable.
    // The newer picture goes, and the listing after it has one left.
    const auto trashed = sm::call(through, sm::TrashScreenshot{made->id, pictures->pictures[0].path});
    ASSERT_TRUE(trashed) << trashed.error().message();
    EXPECT_EQ(trashed->name, "2026-12-02_10.00.00.png");
    pictures = sm::call(through, sm::Screenshots{made->id});
    ASSERT_TRUE(pictures && pictures->pictures.size() == 1u);
    EXPECT_TRUE(std::filesystem::exists(outside));

    // The path is a proper one, but "yes" is no boolean, so the request is refused while being
    // read and no jar is renamed.
    EXPECT_TRUE(call("switch-mod-file", json::Object{{"instance", made->id}, {"path", "mods/b.jar"}, {"enabled", "yes"}})
                    .starts_with("refused: the window's request does not read: "));
}

// A pack's Play takes the pack instance's own version when that is
// installed, else the launcher's (its selection, else the newest build),
// and is offered only once the version taken is prepared: a pin to a build
// that is gone falls back, a pin to one not prepared yet leaves Play off.
TEST_F(WindowCalls, APacksPlayTakesItsOwnVersionWhenInstalledElseTheLaunchersOne) {
    namespace fs = std::filesystem;
    // Lays down what makes a folder count as an installed build: the marker file and the lock that
    // names its game version. The resources file decides whether it is prepared as well, and
    // leaving it out gives a build that is installed but cannot be played yet.
    const auto build = [&](const std::string& tag, bool prepared) {
        const auto folder = folders.versions() / tag;
        fs::create_directories(folder / ".local/torvane-client/27.1");
        std::ofstream(folder / ".installed");
        std::ofstream(folder / "research-lock.json") << R"({"minecraft":{"version":"27.1"}})";
        if (prepared) std::ofstream(folder / ".local/torvane-client/27.1/torvane-resources.json") << "{}";
    };
    // The newest build is prepared, the middle one is not, and the oldest is. The launcher's
    // choice therefore falls on v2026.2.0, and a pack that plays anything else shows that its own
    // pin was followed.
    build("v2026.2.0", true);
    build("v2026.1.0", false);
    build("v2026.0.5", true);
    // Four ports that differ in nothing but their names, so their different outcomes come from the
    // versions pinned below. "vale" gets no pin.
    for (const char* name : {"hill", "dale", "vale", "moor"}) {
        fs::create_directories(game / "ports" / name);
        std::ofstream(game / "ports" / name / "pack.json")
            << R"({"name":")" << name << R"(","format":"mrpack","minecraft":"1.20.1","loader":"fabric",)"
            << R"("loader_version":"0.15","files":[],"overrides":{},"curseforge_files":0})";
    }
    fs::create_directories(game / "torvane-packs" / "cove");
    std::ofstream(game / "torvane-packs" / "cove" / "pack.json")
        << R"({"id":"cove","name":"Cove","version":"1","sha256":"00","mods":[]})";
    instances::Roots roots;
    roots.game_home = game;
    roots.launcher_home = folders.launcher_home();
    // Instance ids carry the kind of pack in front, port: or pack:. The v2099.0.0 pinned for hill
    // and cove is not among the builds above and stands for one that is gone.
    for (const auto& [id, tag] : {std::pair{"port:hill", "v2099.0.0"}, {"port:dale", "v2026.1.0"},
                                  {"port:moor", "v2026.0.5"}, {"pack:cove", "v2099.0.0"}})
        ASSERT_TRUE(instances::set_instance_version_tag(roots, id, tag)) << id;
    game_builds::forget_resources_state();

    const auto raw = call("modpacks", {});
    const auto answer = json::parse(raw);
    ASSERT_TRUE(answer && answer->as_object()) << raw;
    std::map<std::string, std::string> plays;  // "": no Play
    for (const char* list : {"ports", "home_packs"}) {
        const auto* packs = answer->find(list);
        ASSERT_TRUE(packs && packs->as_array()) << raw;
        for (const auto& pack : *packs->as_array()) {
            const auto* version = pack.find("play_version");
            // The two lists name their packs by different fields, so the right one is picked for
            // each list and both end up in a single map.
            const auto* name = pack.find(std::string_view(list) == "ports" ? "name" : "id");
            ASSERT_TRUE(name && name->as_string()) << raw;
            plays[std::string(name->as_string()->view())] =
                version && version->as_string() ? std::string(version->as_string()->view()) : "";
        }
    }
    // hill and cove are pinned to the missing v2099.0.0 and fall back to v2026.2.0; vale has no
    // pin and takes the same. moor keeps its own v2026.0.5 although a newer one exists. dale's
    // v2026.1.0 is installed, so it does not fall back, but it is not prepared, so it offers no
    // Play.
    EXPECT_EQ(plays, (std::map<std::string, std::string>{
                         {"cove", "v2026.2.0"}, {"dale", ""}, {"hill", "v2026.2.0"}, {"moor", "v2026.0.5"},
                         {"vale", "v2026.2.0"}}))
        << raw;

    // The play job takes the version chosen, not the pin to the build that is
    // gone: the start goes on to the port's own folder, empty here.
    std::filesystem::create_directories(folders.launcher_home());
    std::ofstream(folders.launcher_home() / "accounts.json") << R"({"accounts": [], "offline": ["Steve"]})";
    // A player has to be chosen before the job starts, so that the start is not held up for want
    // of one and gets as far as the pack.
    ASSERT_TRUE(shell_messages::call(through, shell_messages::ChoosePlayer{"offline", "Steve"}));
    startup_test::Inbox inbox;
    std::string reply;
    const std::string request = R"({"instance": "port:hill", "version": "v2026.2.0"})";
    ASSERT_TRUE(start.start_job(start.program, "play-game", request.data(), request.size(), startup_test::Inbox::post,
                                &inbox, keep, &reply))
        << reply;
    // Other messages may be posted on the way, so the wait looks through all of them for the kind
    // it needs, as text and for up to a minute.
    const auto started = inbox.wait(std::chrono::seconds(60), [](const auto& posts) {
        return std::ranges::any_of(posts, [](const auto& p) { return p.json.find("\"GameStarted\"") != std::string::npos; });
    });
    ASSERT_TRUE(started.met);
    const auto it = std::ranges::find_if(
        started.posts, [](const auto& p) { return p.json.find("\"GameStarted\"") != std::string::npos; });
    // This sentence is about the content of the port's folder, so the start had already got past
    // choosing a version; a start held to the missing v2099.0.0 would not have reached it.
    EXPECT_NE(it->json.find("No content mods or resource packs are available: port the pack first."), std::string::npos)
        << it->json;
    game_builds::forget_resources_state();
}
