/*
 * Runs the automatic mod update over instances in a temporary directory, with a registry made of
 * local files. The update tests publish 1.0, let the instances install it, then publish 2.0 and
 * take a new registry for the sweep; if 2.0 came before the installs, there would be nothing to
 * move. Results are read from the two returned lists and from the version recorded in each
 * instance's folder. A table at the end checks when native mods may be replaced.
 */
#include "mods_page/update_sweep.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace mods_page {
namespace {

namespace fs = std::filesystem;
namespace rf = registry_fixture;

// The fake registry: an index file with content mods, their files on disk.
struct FakeRegistry {
    // Members are made in the order they are declared, so dir has to come before env, whose index
    // path is built from it.
    support::TempDir dir;
    torvane_mods::Index index = rf::index({});
    support::ScopedEnv env{{"TORVANE_MOD_INDEX", (dir / "index.json").string()}, {"TORVANE_MOD_RATINGS", std::nullopt}};
    http_agent::Session session;

    void add(const std::string& id, const std::string& version) {
        // The version is part of the file name, so 2.0 is written beside 1.0 and does not replace
        // it.
        auto file = dir / "files" / (id + "-" + version + ".tvmod");
        fs::create_directories(file.parent_path());
        const std::string toml = "id = \"" + id + "\"\nname = \"" + id + "\"\nversion = \"" + version +
                                 "\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n";
        rf::write_zip(file, {{"torvane-mod.toml", toml, true}});
        rf::publish_client_mod(index, dir.path(), id, version, file);
    }
    content::Registry fresh() {
        // The Registry gets a pointer to this object's session, so it must not be used after the
        // FakeRegistry is gone.
        return content::Registry({&session, dir / "game", [] { return std::optional<std::uint32_t>(0); }});
    }
    // `name` is the instance's own ("pack:big"), `shown` what the lists show of it.
    SweepRecord instance_with(const std::string& name, const std::string& mod, std::optional<std::string> shown = {}) {
        SweepRecord record;
        record.instance.id = name;
        record.instance.name = shown.value_or(name);
        record.instance.folder = dir / "instances" / name;
        fs::create_directories(record.instance.folder);
        // The mod is installed through the real install path, from what is published at this
        // moment; that fixes the version the instance starts with.
        auto registry = fresh();
        content::ModrinthHit hit;
        // The id must equal the mod's published id, since version_of later looks for an entry
        // whose project is that same text.
        hit.id = hit.slug = hit.title = mod;
        hit.source = content::SourceId::Torvane;
        auto installed = content::install_registry_item(registry, hit, record.instance.folder, {});
        // EXPECT and not ASSERT: the fatal form returns without a value, which a function
        // returning a record can't do.
        EXPECT_TRUE(installed) << (installed ? std::string() : installed.error().message());
        record.build_present = true;
        return record;
    }
    void add_native(const std::string& id, const std::string& version) {
        fs::create_directories(dir / "files");
        rf::publish_native_mod(index, dir / "files", id, version);
        // The index file is written after the mod was published into the index, so the file has
        // the new entry.
        rf::write_file(dir / "index.json", rf::index_text(index));
    }
    static std::string version_of(const SweepRecord& r, const std::string& mod) {
        for (const auto& e : content::read_installed_entries(r.instance.folder))
            if (e.project == mod) return e.version;
        // A mod that is not found gives an empty text, which fails a comparison with "1.0" or
        // "2.0" instead of passing unseen.
        return "";
    }
};

TEST(UpdateSweep, UpdatesPlainInstancesAndLeavesTheRest) {
    FakeRegistry r;
    r.add("a", "1.0");
    // A pack or port is told by its own name, not the one the lists show.
    std::vector<SweepRecord> records = {r.instance_with("Survival", "a"), r.instance_with("pack:big", "a", "Big"),
                                        r.instance_with("port:old", "a", "Old Pack"), r.instance_with("Java", "a"),
                                        r.instance_with("No build", "a")};
    // Records 3 and 4 are plain by name; the Java game and the absent build are what keep them at
    // 1.0.
    records[3].instance.java = instances::JavaGame{};
    records[4].build_present = false;
    r.add("a", "2.0");
    auto registry = r.fresh();
    const auto result = auto_update_instances(registry, r.dir / "launcher", records);
    EXPECT_EQ(result.notices, (std::vector<std::string>{"Updated automatically: Name a 2.0."}));
    // No native mod moved: no instance to name.
    EXPECT_TRUE(result.updated.empty());
    // Starts at 1 because record 0 is the one expected to move.
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_EQ(FakeRegistry::version_of(records[i], "a"), "1.0") << records[i].instance.name;
    EXPECT_EQ(FakeRegistry::version_of(records[0], "a"), "2.0");
}

TEST(UpdateSweep, AnEmptyListGivesTwoEmptyLists) {
    FakeRegistry r;
    auto registry = r.fresh();
    const auto result = auto_update_instances(registry, r.dir / "launcher", {});
    EXPECT_TRUE(result.notices.empty());
    EXPECT_TRUE(result.updated.empty());
}

// A native build was compiled against the native mods it has: they move only
// when the window opens, never on Play, and never on a Nightly.
TEST(UpdateSweep, NativeModsMoveOnlyWhereTheirBuildMayBeRebuilt) {
    FakeRegistry r;
    r.add_native("n", "1.0");
    std::vector<SweepRecord> records = {r.instance_with("Native", "n"), r.instance_with("Held", "n")};
    // Both instances hold the same mod at 1.0, so this flag is the one setting that holds the
    // second back.
    records[1].native_ok = false;
    r.add_native("n", "2.0");
    auto registry = r.fresh();
    const auto result = auto_update_instances(registry, r.dir / "launcher", records);
    EXPECT_EQ(result.updated, (std::vector<std::string>{"Native"}));
    EXPECT_EQ(FakeRegistry::version_of(records[0], "n"), "2.0");
    EXPECT_EQ(FakeRegistry::version_of(records[1], "n"), "1.0");

    struct Case {
        const char* tag;
        std::optional<std::string> native_base;
        bool before_play;
        bool replaceable;
    };
    // For "native-1" the base decides: a release base may be replaced and a nightly base may not,
    // though the tag is the same. With before_play set, a release is refused too.
    const Case cases[] = {
        {"v2026.1.1", std::nullopt, false, true},
        {"v2026.1.1", std::nullopt, true, false},
        {"nightly-2026-01-02-abcdef1", std::nullopt, false, false},
        {"native-1", std::string("v2026.1.1"), false, true},
        {"native-1", std::string("nightly-2026-01-02-abcdef1"), false, false},
        {"native-1", std::string("v2026.1.1"), true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(native_mods_replaceable(c.tag, c.native_base, c.before_play), c.replaceable)
            << c.tag << " " << c.native_base.value_or("-") << " " << c.before_play;
}

}  // namespace
}  // namespace mods_page
