/*
 * Runs automatic mod replacement against a registry built in a temporary folder and checks what it
 * leaves on disk. A test publishes and installs a first version, publishes a newer one, then calls
 * auto_update, which reports each mod as updated, held or failed. Before a replacement the old
 * file is copied aside and listed in mod-browser/replaced.json with the process id;
 * settle_kept_files later deletes that copy or puts it back. Both calls need a lock under the
 * launcher root, and several tests build an interrupted run by hand to see how it is settled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "auto_replace/auto_replace.hpp"
#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/process.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;
using auto_replace::InstanceFacts;

// Member order matters: the instance path and the environment are built from `dir`, so it has to
// come first, and it is destroyed last, after everything that points into it.
struct Registry {
    support::TempDir dir;
    fs::path instance = dir / "instance";
    torvane_mods::Index index = rf::index({});
    support::ScopedEnv env{{"TORVANE_MOD_INDEX", (dir / "index.json").string()}, {"TORVANE_MOD_RATINGS", std::nullopt}};
    http_agent::Session session;

    // The instance folder is made here, but launcher() just names a path: a test that opens a file
    // there itself must create the folder first.
    Registry() { fs::create_directories(instance); }
    fs::path launcher() const { return dir / "launcher"; }
    // A new version of a content mod, newest first; `items` are declared item files.
    void add(const std::string& id, const std::string& version, std::vector<std::string> items = {}) {
        // The version is part of the file name, so every published version keeps its own file and
        // a test can remove one of them, such as files/c-2.0.tvmod.
        auto file = dir / "files" / (id + "-" + version + ".tvmod");
        fs::create_directories(file.parent_path());
        const std::string toml = "id = \"" + id + "\"\nname = \"" + id + "\"\nversion = \"" + version +
                                 "\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n";
        // Each item becomes one JSON entry in the archive: for add("gems", "1.0", {"ruby", "x"}),
        // "x" is written to data/gems/torvane/item/x.json and counts as item gems:x.
        std::vector<rf::ZipEntry> entries = {{"torvane-mod.toml", toml, true}};
        for (const auto& item : items)
            entries.push_back({"data/" + id + "/torvane/item/" + item + ".json", R"({"template": "minecraft:stick"})", true});
        rf::write_zip(file, entries);
        rf::publish_client_mod(index, dir.path(), id, version, file);
    }
    // Every call builds a new registry, so nothing an earlier one has read is carried over. Tests
    // take theirs after the last add(), when the index is complete.
    content::Registry fresh() { return content::Registry({&session, dir / "game", [] { return std::optional<std::uint32_t>(0); }}); }
    // The ASSERT returns from this helper alone; the calling test is marked failed but goes on.
    void install(const std::string& id) {
        auto registry = fresh();
        content::ModrinthHit hit;
        hit.id = hit.slug = hit.title = id;
        hit.source = content::SourceId::Torvane;
        ASSERT_TRUE(content::install_registry_item(registry, hit, instance, {}));
    }
};

}  // namespace

TEST(AutoReplacement, UpdatesHoldsAndFailuresInEntryOrder) {
    Registry r;
    r.add("a", "1.0");
    r.add("b", "1.0");
    r.add("c", "1.0");
    for (const char* id : {"a", "b", "c"}) r.install(id);
    r.add("a", "2.0");
    r.add("b", "3.0");
    r.add("c", "2.0");
    // The index still offers c 2.0 but its file is gone, so c is tried and fails while a and b go
    // through.
    fs::remove(r.dir / "files/c-2.0.tvmod");
    auto registry = r.fresh();
    auto report = auto_replace::auto_update(registry, r.launcher(), r.instance, InstanceFacts{0, false, false}, {});
    ASSERT_TRUE(report);
    auto notices = auto_replace::auto_notices(*report);
    // Successes share one notice and the failure has its own. The cause at the end of c's notice
    // is left unchecked.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "Updated automatically: Name a 2.0, Name b 3.0.");
    EXPECT_TRUE(notices[1].starts_with("Name c wasn't updated: ")) << notices[1];
    auto entries = content::read_installed_entries(r.instance);
    // Keyed by project, so the comparison doesn't depend on the order of the recorded entries.
    std::map<std::string, std::string> versions;
    for (const auto& e : entries) versions[e.project] = e.version;
    EXPECT_EQ(versions, (std::map<std::string, std::string>{{"a", "2.0"}, {"b", "3.0"}, {"c", "1.0"}}));
    EXPECT_TRUE(fs::exists(r.instance / "torvane-mods/c.tvmod"));
    // The kept copies of this run wait for a later process; c's is gone already.
    auto kept = auto_replace::read_kept_list(r.instance);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].pid, platform::own_pid());

    // Another process's records are settled: the replacements took, so the copies go.
    for (auto& k : kept) k.pid = platform::own_pid() + 1;
    ASSERT_TRUE(auto_replace::write_kept_list(r.instance, kept));
    ASSERT_TRUE(auto_replace::settle_kept_files(r.launcher(), r.instance));
    EXPECT_TRUE(auto_replace::read_kept_list(r.instance).empty());
    // The installed entries have moved on to the new versions, which tells settling that the
    // copies aren't needed. With the last record gone the list file goes too.
    EXPECT_FALSE(fs::exists(r.instance / kept[0].copy));
    EXPECT_FALSE(fs::exists(r.instance / "mod-browser/replaced.json"));
}

TEST(AutoReplacement, AVersionThatDropsContentWaitsAndAnInterruptedOneIsPutBack) {
    Registry r;
    r.add("gems", "1.0", {"ruby", "x"});
    r.install("gems");
    // These 1.0 bytes serve three times: to show that the held update changed nothing, as the kept
    // copy, and as what settling must restore.
    const auto old = platform::read_bytes(r.instance / "torvane-mods/gems.tvmod").value();
    // Version 2.0 still has ruby but lacks x, so the update is held and its message names gems:x.
    r.add("gems", "2.0", {"ruby"});
    auto registry = r.fresh();
    auto report = auto_replace::auto_update(registry, r.launcher(), r.instance, InstanceFacts{0, false, false}, {});
    ASSERT_TRUE(report);
    ASSERT_EQ(report->held.size(), 1u);
    EXPECT_EQ(report->held[0],
              "Name gems 2.0 waits for you: it no longer has item gems:x, which your worlds may use. Update it on the "
              "Mods page when you're ready.");
    EXPECT_EQ(platform::read_bytes(r.instance / "torvane-mods/gems.tvmod").value(), old);
    EXPECT_EQ(content::read_installed_entries(r.instance).back().version, "1.0");
    // A held version never reaches the copying step, so no record is written.
    EXPECT_TRUE(auto_replace::read_kept_list(r.instance).empty());

    // A copy recorded by a process that stopped before installing: the old version is still recorded.
    fs::create_directories(r.instance / "mod-browser/replaced");
    ASSERT_TRUE(platform::write_atomically(r.instance / "mod-browser/replaced/1.0-gems.tvmod", old));
    // The state of a run cut off halfway: the copy is whole, the installed file is not, and the
    // installed entry still equals the one in the record. That equality is what makes settling
    // restore the copy here, where the test above had it deleted.
    ASSERT_TRUE(platform::write_atomically(r.instance / "torvane-mods/gems.tvmod", "half written"));
    auto entry = content::read_installed_entries(r.instance).back();
    ASSERT_TRUE(auto_replace::write_kept_list(
        r.instance, {{entry, "mod-browser/replaced/1.0-gems.tvmod", platform::own_pid() + 1}}));
    ASSERT_TRUE(auto_replace::settle_kept_files(r.launcher(), r.instance));
    EXPECT_EQ(platform::read_bytes(r.instance / "torvane-mods/gems.tvmod").value(), old);
    EXPECT_FALSE(fs::exists(r.instance / "mod-browser/replaced/1.0-gems.tvmod"));
    EXPECT_TRUE(auto_replace::read_kept_list(r.instance).empty());
}

TEST(AutoReplacement, RecordsOfARunInFlightInAnotherProcessWait) {
    Registry r;
    r.add("a", "1.0");
    r.install("a");
    const auto before = platform::read_bytes(r.instance / "torvane-mods/a.tvmod").value();
    // On disk this looks just like the interrupted run of the test above; what differs is that the
    // lock is held.
    fs::create_directories(r.instance / "mod-browser/replaced");
    ASSERT_TRUE(platform::write_atomically(r.instance / "mod-browser/replaced/1.0-a.tvmod", before));
    ASSERT_TRUE(platform::write_atomically(r.instance / "torvane-mods/a.tvmod", "being replaced"));
    auto entry = content::read_installed_entries(r.instance).back();
    ASSERT_TRUE(auto_replace::write_kept_list(
        r.instance, {{entry, "mod-browser/replaced/1.0-a.tvmod", platform::own_pid() + 1}}));

    // The other process's run holds the lock (an flock of its own open file).
    fs::create_directories(r.launcher());
    // Kept in an optional so that reset() can release the lock at a chosen moment.
    std::optional<platform::LockFile> other =
        platform::open_locked(auto_replace::replacement_lock_path(r.launcher()), platform::LockMode::Exclusive).value();
    std::promise<void> started;
    // Until other.reset() use EXPECT, not ASSERT: an early return would destroy `settling` first,
    // and its destructor waits for a task that itself waits for the lock `other` still holds.
    auto settling = std::async(std::launch::async, [&] {
        started.set_value();
        return auto_replace::settle_kept_files(r.launcher(), r.instance).has_value();
    });
    started.get_future().wait();
    // The promise shows that the task's thread runs, so a timeout here means settling is blocked
    // and not merely unstarted.
    EXPECT_EQ(settling.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(platform::read_bytes(r.instance / "torvane-mods/a.tvmod").value(), "being replaced");
    EXPECT_EQ(auto_replace::read_kept_list(r.instance).size(), 1u);

    // Its run ends without settling: the record is then one of a stopped process.
    other.reset();
    EXPECT_TRUE(settling.get());
    EXPECT_EQ(platform::read_bytes(r.instance / "torvane-mods/a.tvmod").value(), before);
    EXPECT_TRUE(auto_replace::read_kept_list(r.instance).empty());
}

TEST(AutoReplacement, ALauncherRootThatCantHoldTheLockRunsNothing) {
    Registry r;
    r.add("a", "1.0");
    r.install("a");
    r.add("a", "2.0");
    // A plain file stands where the launcher folder should be, so no lock file can be made beneath
    // it. The update then returns an error in place of a report, and a stays at 1.0.
    ASSERT_TRUE(platform::write_atomically(r.dir / "file", "x"));
    auto registry = r.fresh();
    EXPECT_FALSE(auto_replace::auto_update(registry, r.dir / "file", r.instance, InstanceFacts{0, false, false}, {}));
    EXPECT_EQ(content::read_installed_entries(r.instance).back().version, "1.0");
    EXPECT_FALSE(auto_replace::settle_kept_files(r.dir / "file", r.instance));
}

TEST(AutoReplacement, AnUnreadableListOfKeptFilesIsKeptBeforeItIsReplacedOrRemoved) {
    Registry r;
    const auto list = r.instance / "mod-browser/replaced.json";
    fs::create_directories(list.parent_path());
    // A list cut off in the middle reads as empty, and settling still succeeds, but the text is
    // first moved to replaced.json.broken.
    ASSERT_TRUE(platform::write_atomically(list, "[{\"entry\""));
    EXPECT_TRUE(auto_replace::read_kept_list(r.instance).empty());
    ASSERT_TRUE(auto_replace::settle_kept_files(r.launcher(), r.instance));
    EXPECT_EQ(platform::read_text(r.instance / "mod-browser/replaced.json.broken").value(), "[{\"entry\"");
    // The list emptied: the file goes, its copy stays.
    ASSERT_TRUE(auto_replace::write_kept_list(r.instance, {}));
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(platform::read_text(r.instance / "mod-browser/replaced.json.broken").value(), "[{\"entry\"");

    // Valid JSON that isn't a list is set aside as well. The name .broken is taken, so this one
    // becomes .broken-2 and the earlier copy isn't overwritten.
    ASSERT_TRUE(platform::write_atomically(list, "{}"));
    installed::Entry entry;
    entry.title = "a";
    ASSERT_TRUE(auto_replace::write_kept_list(r.instance, {{entry, "mod-browser/replaced/x", 1}}));
    EXPECT_EQ(platform::read_text(r.instance / "mod-browser/replaced.json.broken-2").value(), "{}");
    EXPECT_EQ(auto_replace::read_kept_list(r.instance).size(), 1u);
}

TEST(AutoReplacement, AVersionTextThatLeadsOutOfTheKeptFolderIsRefused) {
    Registry r;
    r.add("a", "1.0");
    r.install("a");
    // The registry renames the installed version to a text with path steps in it.
    const std::string escaping = "../../../outside";
    // The index and the installed entry get the same text, so they still agree on which version is
    // installed when 2.0 is added.
    r.index.projects.back().versions.front().version = escaping;
    rf::write_file(r.dir / "index.json", rf::index_text(r.index));
    auto entries = content::read_installed_entries(r.instance);
    entries.back().version = escaping;
    ASSERT_TRUE(content::write_installed_entries(entries, r.instance));
    r.add("a", "2.0");
    const auto before = platform::read_bytes(r.instance / "torvane-mods/a.tvmod").value();
    auto registry = r.fresh();
    auto report = auto_replace::auto_update(registry, r.launcher(), r.instance, InstanceFacts{0, false, false}, {});
    ASSERT_TRUE(report);
    ASSERT_EQ(report->failed.size(), 1u);
    EXPECT_EQ(report->failed[0], "Name a wasn't updated: \"../../../outside-a.tvmod\" isn't a plain file name.");
    EXPECT_FALSE(fs::exists(r.dir / "outside-a.tvmod"));
    EXPECT_FALSE(fs::exists(r.instance / "mod-browser/outside-a.tvmod"));
    // The refusal comes before the installed file is touched: a mod whose old version can't be
    // kept isn't replaced.
    EXPECT_EQ(platform::read_bytes(r.instance / "torvane-mods/a.tvmod").value(), before);
    EXPECT_EQ(content::read_installed_entries(r.instance).back().version, escaping);
}

// An entry whose project moved on between the first reading and its turn (here
// a second entry of the project, which the first one's replacement moved)
// installs nothing and counts as updated.
TEST(AutoReplacement, AnEntryAnotherChangeMovedOnCountsAsUpdated) {
    Registry r;
    r.add("a", "1.0");
    r.install("a");
    auto entries = content::read_installed_entries(r.instance);
    ASSERT_EQ(entries.size(), 1u);
    // Two equal entries for one project: the first one's turn installs 2.0, and the second finds
    // that already done.
    entries.push_back(entries[0]);
    ASSERT_TRUE(content::write_installed_entries(entries, r.instance));
    r.add("a", "2.0");
    auto registry = r.fresh();
    auto report = auto_replace::auto_update(registry, r.launcher(), r.instance, InstanceFacts{0, false, false}, {});
    ASSERT_TRUE(report);
    EXPECT_EQ(report->updated, (std::vector<std::string>{"Name a 2.0", "Name a 2.0"}));
    EXPECT_TRUE(report->failed.empty());
    // Both entries are reported, yet one kept copy shows that a single replacement took place.
    EXPECT_EQ(auto_replace::read_kept_list(r.instance).size(), 1u);
}
