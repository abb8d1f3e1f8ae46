/*
 * Builds install plans, carries them out in temporary folders and compares three views of the
 * result: the entries returned, the entries read back from disk and the files there. Plans come
 * from build_install_plan, or are put together by hand for a local HTTP server, and
 * place_version_files downloads and records their items in order. An update is staged by changing
 * versions_of in the source, after which the plan has to be built again, since a plan carries the
 * versions it was built with. The Java cases use install_with_dependencies, which plans and places
 * in one call.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "content/content_switches.hpp"
#include "content/installed.hpp"
#include "content/installs.hpp"
#include "content/modrinth.hpp"
#include "platform/files.hpp"
#include "platform/staging.hpp"
#include "platform/digest.hpp"
#include "platform/threads.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"
#include "memory_source.hpp"

using namespace testing_sources;

namespace {

// The stated return type turns what folder_for_kind gives into the Result a target has to return.
// The expected paths below, such as shaderpacks/shade.zip, start with the folder chosen here.
content::ContentTarget packs() {
    return [](Kind kind) -> base::Result<std::string> { return content::folder_for_kind(kind); };
}

}  // namespace

// Takes one folder through a first install, a repeat and an update. Each stage starts from the
// files and entries the one before left, so their order matters.
TEST(PackInstalls, DependenciesFirstAndAlreadyPlacedVersionsKept) {
    support::TempDir dir;
    MemorySource source;
    source.add(hit("shader", Kind::Shader, {"torvane"}), {version("s1", "shade.zip", {"torvane"})});
    // The last list names the projects this version needs. The plan is asked for the pack alone,
    // yet it holds two items, with the shader in front so that it is in place before the pack that
    // needs it.
    source.add(hit("pack", Kind::ResourcePack, {"minecraft"}),
               {version("p1", "pack.zip", {"minecraft"}, {"shader"})});
    auto plan = content::build_install_plan(source, source.projects["pack"], false);
    ASSERT_TRUE(plan) << plan.error().message();
    ASSERT_EQ(plan->size(), 2u);
    EXPECT_EQ((*plan)[0].project.id, "shader");
    EXPECT_TRUE((*plan)[0].dependency);

    auto placed = content::place_version_files(source, *plan, dir.path(), packs(), {});
    ASSERT_TRUE(placed) << placed.error().message();
    ASSERT_EQ(placed->size(), 2u);
    EXPECT_EQ((*placed)[0].file, "shaderpacks/shade.zip");
    EXPECT_TRUE((*placed)[0].dependency);
    // A SHA-512 digest is 64 bytes, so its hex form has 128 digits; the entry keeps the
    // algorithm's name in front of them.
    EXPECT_EQ((*placed)[1].checksum, "SHA-512:" + std::string(128, 'a'));
    // The returned list must equal the one on disk, order included, because later installs start
    // from what was written.
    EXPECT_EQ(content::read_installed_entries(dir.path()), *placed);
    EXPECT_FALSE(fs::exists(dir / "mod-browser"));  // the staging folder goes

    // The snapshot and the cleared download log belong together: an unchanged tree alone could
    // also come from fetching the same bytes again, while an empty log shows that nothing was
    // fetched.
    const auto before = tree(dir.path());
    source.downloaded.clear();
    auto again = content::place_version_files(source, *plan, dir.path(), packs(), {});
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *placed);
    EXPECT_TRUE(source.downloaded.empty());
    EXPECT_EQ(tree(dir.path()), before);

    // A newer version with another file name replaces the old file and moves its entry to the end.
    source.versions_of["shader"] = {version("s2", "shade-2.zip", {"torvane"})};
    // The earlier plan still names s1, so only a new one can bring in s2. It is built for the
    // shader itself, which makes the shader a chosen item where it was a dependency before.
    plan = content::build_install_plan(source, source.projects["shader"], false);
    ASSERT_TRUE(plan);
    auto updated = content::place_version_files(source, *plan, dir.path(), packs(), {});
    ASSERT_TRUE(updated) << updated.error().message();
    EXPECT_FALSE((*updated)[0].dependency);  // chosen directly now
    EXPECT_FALSE(fs::exists(dir / "shaderpacks/shade.zip"));
    auto entries = content::read_installed_entries(dir.path());
    // The count stays at two because the entry of s1 goes as that of s2 comes. The pack, which
    // this plan doesn't mention, keeps its entry and is now at index 0.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].file, "shaderpacks/shade-2.zip");
}

namespace {

// Marks a file immutable (or not again): even the system's administrator
// can then neither move nor delete it. False where the file system or the
// account can't.
bool set_immutable(const fs::path& file, bool on) {
    // Reading access is enough for both ioctl calls. It is also needed for the way back, as Linux
    // refuses to open an immutable file for writing, so the flag could not be cleared through such
    // a descriptor.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The set call replaces all flags at once, so the present ones are read first and only one bit
    // is changed.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // With FS_IMMUTABLE_FL as 0x10, flags of 0x80000 become 0x80010 when switched on and
        // 0x80000 again when switched off.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // True only when both the read and the write of the flags worked; the descriptor is closed in
    // either case.
    return done;
}

}  // namespace

// An update whose old file can't be removed still installs: the new file is
// placed and recorded, and the old one stays where it was.
TEST(PackInstalls, AnOldFileThatCannotBeRemovedLeavesTheUpdateWhole) {
    support::TempDir dir;
    MemorySource source;
    source.add(hit("shader", Kind::Shader, {"torvane"}), {version("s1", "shade.zip", {"torvane"})});
    auto plan = content::build_install_plan(source, source.projects["shader"], false);
    ASSERT_TRUE(plan);
    ASSERT_TRUE(content::place_version_files(source, *plan, dir.path(), packs(), {}));
    const auto old = dir / "shaderpacks/shade.zip";
    // Setting the flag takes a privilege that ordinary accounts lack and a file system that knows
    // it. Without either the situation can't be produced, so the test is skipped and not failed.
    if (!set_immutable(old, true)) GTEST_SKIP() << "this file system or account can't mark a file immutable";

    source.versions_of["shader"] = {version("s2", "shade-2.zip", {"torvane"})};
    plan = content::build_install_plan(source, source.projects["shader"], false);
    ASSERT_TRUE(plan);
    auto updated = content::place_version_files(source, *plan, dir.path(), packs(), {});
    // The flag has to go before the first assertion: a failed ASSERT leaves the test at once, and
    // the file would stay immutable, so that its folder could not be deleted afterwards.
    set_immutable(old, false);
    ASSERT_TRUE(updated) << updated.error().message();
    EXPECT_TRUE(fs::exists(old));
    EXPECT_TRUE(fs::exists(dir / "shaderpacks/shade-2.zip"));
    const auto entries = content::read_installed_entries(dir.path());
    // Two files lie on disk but only the new one is recorded: the entry of the old version goes
    // even though its file could not.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].file, "shaderpacks/shade-2.zip");
}

// One source serves all the cases, since building a plan places no files. Each project is set up
// to run into one particular refusal.
TEST(PackInstalls, PlanRefusals) {
    MemorySource source;
    source.add(hit("mod", Kind::Mod, {"fabric"}), {version("m1", "m.jar", {"fabric"})});
    // The two packs need each other, so a walk from a alternates between them: a at depth 0, b at
    // 1, a at 2, b at 3, a at 4 and b at 5. The depth limit ends the loop there, which is why the
    // message names b although a was asked for.
    source.add(hit("a", Kind::ResourcePack), {version("a1", "a.zip", {"minecraft"}, {"b"})});
    source.add(hit("b", Kind::ResourcePack), {version("b1", "b.zip", {"minecraft"}, {"a"})});
    source.add(hit("needs-mod", Kind::ResourcePack), {version("n1", "n.zip", {"minecraft"}, {"mod"})});
    // No project called gone is ever added, so the message can show only its id, where the other
    // messages have a title.
    source.add(hit("needs-gone", Kind::ResourcePack), {version("g1", "g.zip", {"minecraft"}, {"gone"})});
    auto old = hit("old", Kind::ResourcePack);
    // The project and its one version both name just 1.20.1. Whether that is a refusal depends on
    // the flag given to build_install_plan, so this project is tried both ways.
    old.versions = {"1.20.1"};
    source.add(old, {version("o1", "o.zip", {"minecraft"}, {}, {"1.20.1"})});
    auto noted = version("x1", "x.zip", {"minecraft"});
    // The verdict's text is carried into the message after the colon, so the user reads the reason
    // itself.
    noted.verdict = "its file was taken down";
    source.add(hit("noted", Kind::ResourcePack), {noted});
    // An empty version list is enough here. The message speaks of the kind, not of a missing
    // version, so the kind is judged first; the same goes for the shader below and its loader.
    source.add(hit("pack", Kind::Modpack), {});
    source.add(hit("shader", Kind::Shader, {"iris"}), {});

    struct Case {
        std::string project;
        bool allow;
        std::string message;
    };
    const Case cases[] = {
        {"pack", false, "Title pack is a modpack: it is imported, not installed."},
        {"mod", false, "Title mod is ported, not installed as a file."},
        {"a", false, "Title b's dependencies go too deep."},  // b at depth 5
        {"needs-mod", false, "Title needs-mod needs Title mod."},
        {"needs-gone", false,
         "Title needs-gone needs gone on Modrinth, which isn't a pack Torvane loads (a Java mod?)."},
        {"old", false, "Title old has no version Torvane runs."},
        {"noted", false, "Title noted can't be installed from here: its file was taken down"},
        {"shader", false, "Title shader doesn't run in Torvane: Not one of Torvane's own shader packs."},
    };
    // ASSERT is used for the refusal because the next line reads the error, which exists only if
    // the plan failed. The project's id is printed to tell which row it was.
    for (const auto& c : cases) {
        auto plan = content::build_install_plan(source, source.projects[c.project], c.allow);
        ASSERT_FALSE(plan) << c.project;
        EXPECT_EQ(plan.error().message(), c.message);
    }
    // The same project as in the refused row: only the flag differs, and now a plan comes back.
    EXPECT_TRUE(content::build_install_plan(source, source.projects["old"], true));
}

// Items are placed and recorded one at a time in plan order: a failure ends
// the install at its item, and those before it stay placed and recorded.
TEST(PackInstalls, AFailureEndsTheInstallAtItsItemAndKeepsThoseBefore) {
    support::TempDir dir;
    MemorySource source;
    // a needs b and b needs c, so the plan's order is c, b, a. The failures below are placed at
    // the second and then at the third item.
    source.add(hit("a", Kind::ResourcePack), {version("a1", "a.zip", {"minecraft"}, {"b"})});
    source.add(hit("b", Kind::ResourcePack), {version("b1", "b.zip", {"minecraft"}, {"c"})});
    source.add(hit("c", Kind::ResourcePack), {version("c0", "c-old.zip", {"minecraft"})});
    // c is installed alone first, under another file name, so that the longer plan starts with an
    // update and not just with new files.
    ASSERT_TRUE(content::place_version_files(source, content::build_install_plan(source, source.projects["c"], false).value(),
                                             dir.path(), packs(), {}));
    source.versions_of["c"] = {version("c1", "c.zip", {"minecraft"})};
    auto plan = content::build_install_plan(source, source.projects["a"], false).value();
    // Reads the entries from disk at each call, so it shows what a later install would find and
    // not what the failed call had in memory.
    auto recorded = [&] {
        std::vector<std::string> out;
        for (const auto& e : content::read_installed_entries(dir.path())) out.push_back(e.version + " " + e.file);
        return out;
    };

    // A file without an entry, standing where b's download should go. Its text differs from what
    // the source would write, which is the file's own name, so the tree shows whether it was
    // overwritten.
    ASSERT_TRUE(platform::write_atomically(dir / "resourcepacks/b.zip", "mine"));
    // Drops c-old.zip from the log, leaving only the downloads of the next call.
    source.downloaded.clear();
    auto foreign = content::place_version_files(source, plan, dir.path(), packs(), {});
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error().message(),
              "resourcepacks/b.zip is already there and wasn't installed by the browser: move it away first, or keep it.");
    // b.zip isn't in the log: the foreign file is noticed before b is downloaded, and a is never
    // reached.
    EXPECT_EQ(source.downloaded, std::vector<std::string>{"c.zip"});
    // c-old.zip is gone too, so the update of c was carried through before the install stopped at
    // b.
    EXPECT_EQ(tree(dir / "resourcepacks"),
              (std::map<std::string, std::string>{{"b.zip", "mine"}, {"c.zip", "c.zip"}}));
    EXPECT_EQ(recorded(), std::vector<std::string>{"c1 resourcepacks/c.zip"});
    fs::remove(dir / "resourcepacks/b.zip");

    // The same plan runs again. c1 is already in place, b can now be placed, and only a is left to
    // fail.
    source.failing = {"a.zip"};  // the third of three
    auto failed = content::place_version_files(source, plan, dir.path(), packs(), {});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "The download failed.");
    EXPECT_EQ(tree(dir / "resourcepacks"),
              (std::map<std::string, std::string>{{"b.zip", "b.zip"}, {"c.zip", "c.zip"}}));
    // b's entry is added behind c's. What failed is missing from both the folder and the record,
    // so the two still agree.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"c1 resourcepacks/c.zip", "b1 resourcepacks/b.zip"}));
    // The staging folder is removed after a failure as well as after a success.
    EXPECT_FALSE(fs::exists(dir / "mod-browser"));
}

namespace {

// Modrinth's file server on 127.0.0.1: each pack a generated body, its
// listed digest and size those of the body; a missing one answers 404.
struct ServedPacks {
    // Members are built in the order they are declared and destroyed in reverse. The session has
    // to stay above the source, which is constructed from it.
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    support::FakeHttp cdn;
    // Starts without a value because the real one needs the folder and the server's address; the
    // constructor fills it in once both exist.
    support::ScopedEnv overrides{{"TORVANE_ENDPOINT_OVERRIDES", std::nullopt}};
    http_agent::Session session;
    content::ModrinthSource source{session};

    ServedPacks() {
        // Sends requests for the public address to the local server. The plan items and the
        // messages keep the public address, so the code under test handles ordinary links.
        overrides.set("TORVANE_ENDPOINT_OVERRIDES",
                      support::write_endpoint_overrides(dir.path(), {{"https://cdn.modrinth.com/", cdn.url("/")}})
                          .native());
    }
    // A plan item of pack `name`, served unless `missing`.
    content::PlanItem pack(const std::string& name, std::uint64_t size, bool missing = false) {
        // For the name "a" this gives the file a.zip, the route /data/a.zip and the version id a1.
        const auto file_name = name + ".zip";
        if (!missing) cdn.route("GET", "/data/" + file_name, support::Reply{.generated_size = size});
        content::PlanItem item;
        item.project = hit(name, Kind::ResourcePack);
        item.version = version(name + "1", file_name, {"minecraft"});
        auto& file = item.version.files[0];
        // The digest is worked out from the same generated body the server sends for this size, so
        // a whole download matches what the item lists. The size below has to go with it.
        file.sha512 = platform::digest::hex_of(platform::digest::Algorithm::sha512, support::generated_body(size));
        file.size = size;
        return item;
    }
    // The paths of the requests the server got, used to show which downloads were never begun.
    std::vector<std::string> asked() const {
        std::vector<std::string> paths;
        for (const auto& request : cdn.requests()) paths.push_back(request.path);
        return paths;
    }
};

}  // namespace

// The caller hears every download's progress on its own thread, labelled
// "{title} {number}", one item after another in plan order.
TEST(PackInstalls, ProgressIsToldOnTheCallingThreadInPlanOrder) {
    ServedPacks served;
    // The first pack is the largest, 307200 bytes against 102400 for the third. Downloads run side
    // by side would tend to finish out of plan order, so the order checked below isn't left to
    // chance.
    const std::vector<content::PlanItem> plan = {served.pack("a", 300 * 1024), served.pack("b", 200 * 1024),
                                                 served.pack("c", 100 * 1024)};
    std::vector<std::thread::id> threads;
    std::vector<std::string> labels;
    std::vector<float> last;
    // The callback fills the three vectors without a lock, which is sound only if every report
    // comes on the calling thread, the very thing being tested.
    const base::Progress progress([&](const base::ProgressReport& report) {
        threads.push_back(std::this_thread::get_id());
        // A report is compared with the latest label only. Reports that alternated between two
        // packs would add a label at each change, and the list of three would no longer match.
        if (labels.empty() || labels.back() != report.text) {
            labels.emplace_back(report.text);
            last.push_back(0);
        }
        // Overwritten by each report, so the last one counts. A report without a fraction leaves
        // -1, which can't pass for a finished download.
        last.back() = report.fraction.value_or(-1);
    });
    // A folder of its own, because the fixture's folder also holds the overrides file. Nothing
    // creates it here; the install has to.
    const auto instance = served.dir / "instance";
    auto placed = content::place_version_files(served.source, plan, instance, packs(), progress);
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_EQ(placed->size(), 3u);
    // Without this check a silent install would pass the next one, where zero would equal zero.
    ASSERT_FALSE(threads.empty());
    EXPECT_EQ(std::ranges::count(threads, std::this_thread::get_id()), std::ssize(threads));
    EXPECT_EQ(labels, (std::vector<std::string>{"Title a a1.0", "Title b b1.0", "Title c c1.0"}));
    EXPECT_EQ(last, (std::vector<float>{1.0F, 1.0F, 1.0F}));
}

// The second of three downloads fails: the first stays placed and recorded,
// the second leaves nothing, and the third is never asked for.
TEST(PackInstalls, AFailedDownloadEndsTheInstallBeforeTheNextIsAsked) {
    ServedPacks served;
    const std::vector<content::PlanItem> plan = {served.pack("a", 64 * 1024), served.pack("b", 64 * 1024, true),
                                                 served.pack("c", 64 * 1024)};
    const auto instance = served.dir / "instance";
    auto placed = content::place_version_files(served.source, plan, instance, packs(), {});
    ASSERT_FALSE(placed);
    EXPECT_EQ(placed.error().message(), "https://cdn.modrinth.com/data/b.zip answered 404.");
    // The log shows more than the files do: c was not merely discarded after the failure, it was
    // never requested.
    EXPECT_EQ(served.asked(), (std::vector<std::string>{"/data/a.zip", "/data/b.zip"}));
    const auto files = tree(instance / "resourcepacks");
    EXPECT_EQ(files.size(), 1u);
    EXPECT_TRUE(files.contains("a.zip"));
    const auto entries = content::read_installed_entries(instance);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].file, "resourcepacks/a.zip");
    EXPECT_FALSE(fs::exists(instance / "mod-browser"));
}

// An install killed midway leaves its staging folder; the next install into
// the instance sweeps it, but never one another install is still filling.
TEST(PackInstalls, TheNextInstallSweepsWhatAKilledOneLeft) {
    // The base class writes the whole file before the process ends, so it lies in the download
    // folder but is never moved into place. _exit runs no destructors, so the staging folder isn't
    // cleaned up, just as after a kill.
    struct Dying : MemorySource {
        base::Result<fs::path> download(const content::ModrinthFile& file, const fs::path& folder,
                                            const base::Progress& progress) const override {
            auto got = MemorySource::download(file, folder, progress);
            if (file.filename == "a.zip") ::_exit(0);  // killed with the download half done
            return got;
        }
    };
    support::TempDir dir;
    Dying source;
    source.add(hit("a", Kind::ResourcePack), {version("a1", "a.zip", {"minecraft"})});
    auto plan = content::build_install_plan(source, source.projects["a"], false).value();
    // The child gets its own copy of the source and the plan but works in the same folder on disk,
    // so what it leaves is there for the parent to find.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not get past this block, or it would run the rest of the tests a second time.
    // Its exit code tells the two ends apart: 0 from inside the download, 1 if the install
    // returned.
    if (child == 0) {
        (void)content::place_version_files(source, plan, dir.path(), packs(), {});
        ::_exit(1);
    }
    int status = 0;
    // Waiting also makes sure the child is gone before the next install decides which staging
    // folders are still in use.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(tree(dir / "mod-browser").size(), 3u);  // the staging folder, its download folder and file

    // Stands for another install under way. It has to stay in scope until the tree is compared,
    // because the folder counts as in use only while it is held.
    auto filling = platform::StagingFolder::make(dir / "mod-browser");
    ASSERT_TRUE(filling);
    // A plain source, since the dying one would end the test's own process at this download.
    MemorySource again;
    again.add(hit("a", Kind::ResourcePack), {version("a1", "a.zip", {"minecraft"})});
    ASSERT_TRUE(content::place_version_files(again, plan, dir.path(), packs(), {}));
    // The killed install's folder and the one this install used are both gone. The held one is
    // left, still empty; tree shows a folder as "<dir>".
    EXPECT_EQ(tree(dir / "mod-browser"),
              (std::map<std::string, std::string>{{filling->path().filename().string(), "<dir>"}}));
    EXPECT_EQ(platform::read_text(dir / "resourcepacks/a.zip").value(), "a.zip");
}

// The rules for versions, folders and labels are checked first, without any files. The second half
// then installs into one folder step by step, each step building on the one before.
TEST(JavaInstalls, VersionsFoldersAndModsKeptOff) {
    const content::JavaTarget quilt{"1.21.1", "quilt"};
    const content::JavaTarget fabric{"1.21.1", "fabric"};
    const content::JavaTarget vanilla{"1.21.1", std::nullopt};
    const std::vector<ModrinthVersion> versions = {
        version("f", "f.jar", {"fabric"}, {}, {"1.21.1"}),
        version("q", "q.jar", {"quilt"}, {}, {"1.21.1"}),
        version("old", "o.jar", {"quilt"}, {}, {"1.20.1"}),
    };
    // Quilt also runs Fabric mods, so both f and q would do. Its own build wins although the
    // Fabric one comes first in the list.
    EXPECT_EQ(content::pick_java_version(quilt, Kind::Mod, versions)->id, "q");
    // With only the first version left, Quilt falls back on the Fabric build.
    EXPECT_EQ(content::pick_java_version(quilt, Kind::Mod, std::span(versions).first(1))->id, "f");
    // The fallback doesn't work the other way: what remains is for Quilt, and Fabric gets a null
    // pointer.
    EXPECT_EQ(content::pick_java_version(fabric, Kind::Mod, std::span(versions).subspan(1)), nullptr);
    EXPECT_EQ(content::pick_java_version(vanilla, Kind::Mod, versions), nullptr);
    const std::vector<ModrinthVersion> packs = {version("p", "p.zip", {"minecraft"}, {}, {"1.21.1"})};
    // A resource pack needs no loader, so an instance without one can have it as long as the game
    // version fits.
    EXPECT_EQ(content::pick_java_version(vanilla, Kind::ResourcePack, packs)->id, "p");
    EXPECT_EQ(content::java_content_folder(vanilla, Kind::Mod).error().message(),
              "This instance plays vanilla Minecraft 1.21.1: give it a loader (Fabric, Quilt...) for mods.");
    EXPECT_EQ(content::java_content_folder(quilt, Kind::Shader).error().message(),
              "Shader packs for Java instances aren't supported yet.");
    // Once a plan checked every kind, a refused kind is the program's fault.
    EXPECT_EQ(content::planned_java_folders(quilt)(Kind::Mod).value_or(""), "mods");
    // The exception is caught by hand because its text is checked as well as its type.
    try {
        (void)content::planned_java_folders(vanilla)(Kind::Mod);
        ADD_FAILURE() << "a refused kind after planning is no fault";
    } catch (const platform::FaultError& fault) {
        EXPECT_STREQ(fault.what(), "plan checks every kind");
    }
    EXPECT_EQ(content::format_game_label(quilt, Kind::Mod), "Minecraft 1.21.1 with quilt");
    EXPECT_EQ(content::format_game_label(quilt, Kind::ResourcePack), "Minecraft 1.21.1");

    support::TempDir dir;
    MemorySource source;
    // tool needs api and lib, and api needs lib too. lib is wanted twice but placed once, ahead of
    // both, which gives the order lib, api, tool.
    source.add(hit("lib", Kind::Mod), {version("l1", "lib.jar", {"fabric"}, {}, {"1.21.1"})});
    source.add(hit("api", Kind::Mod), {version("a1", "api.jar", {"quilt"}, {"lib"}, {"1.21.1"})});
    source.add(hit("tool", Kind::Mod), {version("t1", "tool.jar", {"fabric"}, {"api", "lib"}, {"1.21.1"})});
    source.add(hit("fab", Kind::Mod), {version("x1", "fab.jar", {"fabric"}, {}, {"1.21.1"})});
    auto placed = content::install_with_dependencies(source, quilt, source.projects["tool"], dir.path(), {});
    ASSERT_TRUE(placed) << placed.error().message();
    std::vector<std::string> files;
    for (const auto& e : *placed) files.push_back(e.file);
    EXPECT_EQ(files, (std::vector<std::string>{"mods/lib.jar", "mods/api.jar", "mods/tool.jar"}));

    auto missing = content::install_with_dependencies(source, content::JavaTarget{"1.21.1", "forge"},
                                                      source.projects["fab"], dir.path(), {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "Title fab has no version for Minecraft 1.21.1 with forge.");

    // Off before an update with a new file name: the new file is off and the old twin goes.
    ASSERT_TRUE(content::set_content_enabled(dir.path(), (*placed)[2], false));
    source.versions_of["tool"] = {version("t2", "tool-2.jar", {"fabric"}, {"api", "lib"}, {"1.21.1"})};
    auto update = content::find_entry_update(source, quilt, (*placed)[2]);
    // Two questions in one: whether the lookup worked, and whether it found a newer version.
    ASSERT_TRUE(update && *update);
    EXPECT_EQ((*update)->id, "t2");
    auto updated = content::install_with_dependencies(source, quilt, source.projects["tool"], dir.path(), {});
    ASSERT_TRUE(updated) << updated.error().message();
    EXPECT_FALSE(fs::exists(dir / "mods/tool.jar.disabled"));
    EXPECT_FALSE(fs::exists(dir / "mods/tool-2.jar"));
    EXPECT_TRUE(fs::exists(dir / "mods/tool-2.jar.disabled"));
    // The updated entry is at the end of the list, so back() is the tool and not one of its
    // dependencies.
    EXPECT_FALSE(content::is_content_enabled(dir.path(), updated->back()));

    // Off before an update that keeps the file name: the new file takes the twin's place, still off.
    source.versions_of["tool"] = {version("t3", "tool-2.jar", {"fabric"}, {"api", "lib"}, {"1.21.1"})};
    // Here the old file and the new one share the name tool-2.jar.disabled. An install that
    // removed the old file by name after placing the new one would be left with neither.
    auto same_name = content::install_with_dependencies(source, quilt, source.projects["tool"], dir.path(), {});
    ASSERT_TRUE(same_name) << same_name.error().message();
    EXPECT_FALSE(fs::exists(dir / "mods/tool-2.jar"));
    EXPECT_TRUE(fs::exists(dir / "mods/tool-2.jar.disabled"));
    EXPECT_FALSE(content::is_content_enabled(dir.path(), same_name->back()));
}
