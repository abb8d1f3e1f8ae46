// The stamps a run keeps of the files it read or wrote: when one is trusted,
// and the client copy that keeps them noticing every change all the same.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "support/minecraft_install.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/stage.hpp"
#include "torvane-prepare/stamp_table.hpp"

namespace prep = torvane_prepare;
namespace fs = std::filesystem;

namespace {

TEST(StampTable, TrustsAValueOnlyWhileItsFileShowsTheSameStampAndIsOlderThanTheTable) {
    support::TempDir dir;
    const fs::path file = dir / "work/table.stamps";
    const prep::FileStamp old{4, 1'000, 2'000, 7, 9};
    const auto now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    const prep::FileStamp fresh{4, now_ns + 3'600'000'000'000, now_ns + 3'600'000'000'000, 7, 10};
    {
        prep::StampTable table("scope");
        table.put("a b/c.png", old, "value one");
        table.put("fresh", fresh, "value two");
        table.put("line\nbreak", old, "never kept");
        table.put("tab", old, "never\tkept");
        ASSERT_TRUE(table.changed());
        ASSERT_TRUE(table.save(file));
    }
    auto loaded = prep::StampTable::load(file, "scope");
    EXPECT_EQ(loaded.size(), 2u);
    auto with = [&](auto change) {
        prep::FileStamp stamp = old;
        change(stamp);
        return stamp;
    };
    struct Case {
        const char* what;
        prep::FileStamp now;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"the same stamp", old, "value one"},
        {"another size", with([](auto& s) { s.size = 5; }), std::nullopt},
        {"written since", with([](auto& s) { s.modified_ns += 1; }), std::nullopt},
        {"changed since (times set back)", with([](auto& s) { s.changed_ns += 1; }), std::nullopt},
        {"another file in its place", with([](auto& s) { s.inode = 8; }), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(loaded.value("a b/c.png", c.now), c.value) << c.what;
    EXPECT_FALSE(loaded.changed());
    // A file not older than the table may have changed within the tick it was stamped in.
    EXPECT_EQ(loaded.value("fresh", fresh), std::nullopt);
    EXPECT_TRUE(loaded.changed()) << "saved again, so the next run trusts it";

    EXPECT_EQ(prep::StampTable::load(file, "another scope").size(), 0u);
    std::string cut = support::read_file(file);
    cut.pop_back();
    support::put_file(file, cut);
    EXPECT_EQ(prep::StampTable::load(file, "scope").size(), 0u) << "a table cut short says nothing";
}

TEST(StampTable, ARememberedDigestIsTakenAgainOnceItsFileChanged) {
    support::TempDir dir;
    const fs::path jar = dir / "jars/client.jar";
    support::put_file(jar, "one");
    {
        auto known = prep::load_digest_stamps(dir / "jars");
        EXPECT_EQ(*prep::remembered_digest(jar, "sha1", &known), prep::sha1_hex("one"));
        prep::keep_digest_stamps(known, dir / "jars");
    }
    fs::last_write_time(dir / "jars" / prep::digest_stamps, fs::file_time_type::clock::now() + std::chrono::hours(1));
    auto known = prep::load_digest_stamps(dir / "jars");
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(*prep::remembered_digest(jar, "sha1", &known), prep::sha1_hex("one"));
    EXPECT_EQ(*prep::remembered_digest(jar, "sha256", &known), prep::sha256_hex("one")) << "each digest its own";
    support::put_file(jar, "two");
    EXPECT_EQ(*prep::remembered_digest(jar, "sha1", &known), prep::sha1_hex("two"));
}

TEST(StampTable, TheClientCopyKeepsStampsAndStillCopiesWhatChanged) {
    support::TempDir dir;
    auto jar_of = [&](const std::string& name, const std::string& a) {
        support::put_file(dir / name, support::write_zip({{"assets/a.png", a}, {"assets/b.png", "bbbb"}}));
        return *prep::open_archive(dir / name);
    };
    const fs::path out = dir / "out";
    const fs::path stamps = dir / "work/client-copy.stamps";
    fs::create_directories(out);
    support::ScopedEnv env({{"TORVANE_PREPARE_JOBS", "4"}});
    // Files written just before their table are checked by their bytes; a
    // table dated later makes every stamp in it count.
    auto trust_the_table = [&] { fs::last_write_time(stamps, fs::file_time_type::clock::now() + std::chrono::hours(1)); };
    ASSERT_TRUE(prep::copy_client_resources(*jar_of("one.jar", "aaaa"), out, nullptr, stamps));
    EXPECT_EQ(prep::StampTable::load(stamps, out.native()).size(), 2u);
    trust_the_table();
    const auto b_before = prep::file_stamp(out / "assets/b.png");
    ASSERT_TRUE(b_before);

    // One entry of the jar changed (its size kept): copied again; the other is not.
    auto two = jar_of("two.jar", "AAAA");
    ASSERT_TRUE(prep::copy_client_resources(*two, out, nullptr, stamps));
    EXPECT_EQ(support::read_file(out / "assets/a.png"), "AAAA");
    EXPECT_EQ(prep::file_stamp(out / "assets/b.png"), b_before);
    trust_the_table();

    // A copied file changed in place (its size kept) is put right, though the table knew it.
    support::put_file(out / "assets/b.png", "BBBB");
    ASSERT_TRUE(prep::copy_client_resources(*two, out, nullptr, stamps));
    EXPECT_EQ(support::read_file(out / "assets/b.png"), "bbbb");
    EXPECT_EQ(support::read_file(out / "assets/a.png"), "AAAA");
}

TEST(StampTable, KeptWorkHoldsOnlyWhileEveryInputAndOutputKeepsItsStamp) {
    support::TempDir dir;
    const fs::path table = dir / "work/kept.stamps";
    const fs::path a = dir / "a.jar", b = dir / "b.jar", out = dir / "out/a.json";
    // Rewritten with the same size and write time: only the change time tells.
    auto edit_in_place = [](const fs::path& file, const std::string& bytes) {
        const auto written = fs::last_write_time(file);
        support::put_file(file, bytes);
        fs::last_write_time(file, written);
    };
    const struct {
        const char* change;
        std::function<void()> make;
        std::string scope = "scope";
        bool holds = false;
    } cases[] = {
        {"nothing", [] {}, "scope", true},
        {"an input rewritten", [&] { edit_in_place(a, "AAAA"); }},
        {"an input replaced", [&] { fs::remove(b); support::put_file(b, "bbbb"); }},
        {"an output rewritten", [&] { edit_in_place(out, "{\"x\":2}"); }},
        {"an output removed", [&] { fs::remove(out); }},
        {"another scope", [] {}, "other scope"},
    };
    for (const auto& c : cases) {
        support::put_file(a, "aaaa");
        support::put_file(b, "bbbb");
        fs::remove(table);
        {
            prep::KeptWork first(table, "scope", {a, b});
            EXPECT_FALSE(first.holds()) << "nothing kept yet";
            support::put_file(out, "{\"x\":1}");
            first.wrote(out);
            first.keep();
        }
        // Stamps taken just before the table was saved only count once it is older than them.
        fs::last_write_time(table, fs::file_time_type::clock::now() + std::chrono::hours(1));
        c.make();
        EXPECT_EQ(prep::KeptWork(table, c.scope, {a, b}).holds(), c.holds) << c.change;
    }
    // The inputs asked for must all be in the table.
    support::put_file(dir / "c.jar", "cccc");
    EXPECT_FALSE(prep::KeptWork(table, "scope", {a, b, dir / "c.jar"}).holds());
}

}  // namespace
