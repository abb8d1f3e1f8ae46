#include "mods_page/update_sweep.hpp"

#include <gtest/gtest.h>

#include <filesystem>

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
    support::TempDir dir;
    torvane_mods::Index index = rf::index({});
    support::ScopedEnv env{{"TORVANE_MOD_INDEX", (dir / "index.json").string()}, {"TORVANE_MOD_RATINGS", std::nullopt}};
    http_agent::Session session;

    void add(const std::string& id, const std::string& version) {
        auto file = dir / "files" / (id + "-" + version + ".tvmod");
        fs::create_directories(file.parent_path());
        const std::string toml = "id = \"" + id + "\"\nname = \"" + id + "\"\nversion = \"" + version +
                                 "\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n";
        rf::write_zip(file, {{"torvane-mod.toml", toml, true}});
        rf::publish_client_mod(index, dir.path(), id, version, file);
    }
    content::Registry fresh() {
        return content::Registry({&session, dir / "game", [] { return std::optional<std::uint32_t>(0); }});
    }
    SweepRecord instance_with(const std::string& name, const std::string& mod) {
        SweepRecord record;
        record.instance.name = name;
        record.instance.folder = dir / "instances" / name;
        fs::create_directories(record.instance.folder);
        auto registry = fresh();
        content::ContentHit hit;
        hit.id = hit.slug = hit.title = mod;
        hit.source = content::SourceId::Torvane;
        EXPECT_TRUE(content::install_registry_item(registry, hit, record.instance.folder, {}));
        record.build_present = true;
        return record;
    }
    static std::string version_of(const SweepRecord& r, const std::string& mod) {
        for (const auto& e : content::read_installed_entries(r.instance.folder))
            if (e.project == mod) return e.version;
        return "";
    }
};

TEST(UpdateSweep, UpdatesPlainInstancesAndLeavesTheRest) {
    FakeRegistry r;
    r.add("a", "1.0");
    std::vector<SweepRecord> records = {r.instance_with("Survival", "a"), r.instance_with("pack:Big", "a"),
                                        r.instance_with("port:Old", "a"), r.instance_with("Java", "a"),
                                        r.instance_with("No build", "a")};
    records[3].instance.java = instances::JavaGame{};
    records[4].build_present = false;
    r.add("a", "2.0");
    auto registry = r.fresh();
    const auto result = auto_update_instances(registry, r.dir / "launcher", records);
    EXPECT_EQ(result.notices, (std::vector<std::string>{"Updated automatically: Name a 2.0."}));
    EXPECT_EQ(result.updated, (std::vector<std::string>{"Survival"}));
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

}  // namespace
}  // namespace mods_page
