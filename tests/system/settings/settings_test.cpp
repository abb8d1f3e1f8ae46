/*
 * Exercises the settings file on disk, from loading to changes made by several threads at once. A
 * save writes settings.<pid>.tmp in the root and renames it over settings.json, so a failure
 * leaves the old file in place. Loading gives a record whatever it finds; a file it can't fully
 * read is kept as settings.json.broken, with a notice on stderr. change_settings_in joins reading,
 * changing and saving into one step, and changed_members with apply_changed_members moves single
 * choices between records. Each test has a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "settings/settings.hpp"
#include "support/scoped.hpp"
#include "platform/files.hpp"
#include "platform/threads.hpp"

namespace fs = std::filesystem;
using settings::Settings;

namespace {

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

TEST(LoadSettings, ABrokenOrMissingFileNeverStopsTheReading) {
    support::TempDir dir;
    const Settings defaults;
    // The folder itself is missing here, not just the file in it.
    EXPECT_EQ(settings::load_settings_from(dir / "missing"), defaults);

    struct Case {
        std::string text;
        std::optional<std::string> selected;
    } cases[] = {
        {"", std::nullopt},
        {"{}", std::nullopt},
        {"{\"selected\": \"v1.2\"", std::nullopt},
        {"\"text\"", std::nullopt},
        {"{\"accent\": \"no colour\", \"selected\": \"v1.2\"}", "v1.2"},
        {"{\"selected\": 5, \"proxy\": \"http://p\"}", std::nullopt},
        {"{\"selected\": \"v\xff\"}", std::nullopt},  // not UTF-8: read as the empty text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases share one folder, so each put replaces the text of the case before.
        put(dir / "settings.json", c.text);
        auto read = settings::load_settings_from(dir.path());
        EXPECT_EQ(read.selected, c.selected);
        // A selected that is lost takes everything with it: in the case with the number 5, the
        // valid proxy beside it must be gone too.
        if (!c.selected) {
            EXPECT_EQ(read, defaults);
        }
    }
}

TEST(LoadSettings, ABadLookOrLanguageMemberCostsOnlyThatMember) {
    support::TempDir dir;
    put(dir / "settings.json", R"({"glass": "5", "language": "xx", "selected": "v2", "blur": 12})");
    auto read = settings::load_settings_from(dir.path());
    EXPECT_EQ(read.glass, std::nullopt);
    // The string "5" is not converted to a number; the member is unset, so the strength is the
    // default.
    EXPECT_FLOAT_EQ(read.glass_strength(), 0.06f);
    EXPECT_EQ(read.language, std::nullopt);
    EXPECT_EQ(read.selected, "v2");
    EXPECT_EQ(read.blur, 12.0f);
}

TEST(SaveSettings, WritesThroughTheTemporaryFileAndCreatesTheRoot) {
    support::TempDir dir;
    // Neither of the two folders exists yet, so the save has to create both levels.
    const auto root = dir / "new" / "launcher";
    Settings s;
    s.selected = "v1.2";
    s.proxy = "http://proxy:8080";
    ASSERT_TRUE(settings::save_settings_to(root, s));
    const auto text = platform::read_text(root / "settings.json").value();
    EXPECT_EQ(text, s.to_pretty_json().value());
    EXPECT_FALSE(text.ends_with("\n"));
    EXPECT_EQ(settings::load_settings_from(root), s);
    EXPECT_FALSE(fs::exists(root / fmt::format("settings.{}.tmp", ::getpid())));
    // Exactly one entry is left, which rules out a leftover under any other name as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST(SaveSettings, AFailedRenameKeepsTheOldFileAndRemovesTheTemporary) {
    support::TempDir dir;
    // A folder where settings.json should be: the rename over it fails.
    fs::create_directories(dir / "settings.json" / "inside");
    auto saved = settings::save_settings_to(dir.path(), Settings{});
    ASSERT_FALSE(saved);
    // The message names settings.json, the path the user knows, and not the temporary file.
    EXPECT_TRUE(saved.error().message().starts_with((dir / "settings.json").string() + ": ")) << saved.error().message();
    EXPECT_FALSE(fs::exists(dir / fmt::format("settings.{}.tmp", ::getpid())));
    EXPECT_TRUE(fs::is_directory(dir / "settings.json" / "inside"));
}

// Its first read keeps a copy and says where; the save then replaces it.
TEST(SaveSettings, AFileThatCouldNotBeReadIsKeptAsideBeforeTheFirstSave) {
    // Each make puts a different kind of unreadable thing at the given path. Opening a FIFO to
    // read normally waits for a writer, and there is none here, so a load that simply opened it
    // would hang the test.
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"not UTF-8", [](const fs::path& f) { put(f, "{\"selected\": \"v\xff\"}"); }},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"not JSON", [](const fs::path& f) { put(f, "{\"proxy\": \"http://p:8080\", \"game_args\": \"-X"); }},
        {"a member of the wrong type", [](const fs::path& f) { put(f, "{\"proxy\": \"http://p:8080\", \"keep_versions\": \"x\"}"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir;
        const fs::path file = dir / "settings.json", aside = dir / "settings.json.broken";
        c.make(file);
        // The type is taken from the directory entry without opening it. Compared later, it shows
        // that the FIFO itself was kept aside, and not a regular file in its place.
        const auto before = fs::symlink_status(file).type();
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(settings::load_settings_from(dir.path()), Settings{});
        // The whole of stderr is compared, so a second notice would fail the test too.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Torvane: " + file.string() + " could not be read, so the settings are the defaults until they are "
                  "set again; it is kept as " + aside.string() + ".\n");
        Settings changed;
        changed.selected = "v1";
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(settings::save_settings_to(dir.path(), changed));
        // The load has already told the user, so the save must stay silent.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(fs::symlink_status(aside).type(), before);
        EXPECT_EQ(settings::load_settings_from(dir.path()).selected, "v1");
        // A readable file is simply replaced.
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(settings::save_settings_to(dir.path(), Settings{}));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // A second save must not touch what was kept aside, or the user's old choices would be
        // gone after all.
        EXPECT_EQ(fs::symlink_status(aside).type(), before);
    }
}

// The tolerant reading keeps the choices it can read; the notice says only the others are lost.
TEST(SaveSettings, AFileWhoseOtherChoicesStillReadIsKeptSayingOnlyTheBadOnesAreLost) {
    support::TempDir dir;
    const fs::path file = dir / "settings.json";
    // Light with a capital is the only bad member, so hide is still read and the notice takes its
    // narrower wording.
    put(file, R"({"while_playing": "hide", "appearance": "Light"})");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(settings::load_settings_from(dir.path()).while_playing, shared_enums::WhilePlaying::Hide);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Torvane: " + file.string() + " could not be read, so the choices in it that can't be read are the "
              "defaults until they are set again; it is kept as " + file.string() + ".broken.\n");
}

TEST(SaveSettings, TheTemporaryFileIsNamedAfterTheProcess) {
    support::TempDir dir;
    put(dir / "settings.json", "{\"selected\": \"old\"}");
    // A folder in the temporary file's place makes the write fail before the rename.
    fs::create_directories(dir / fmt::format("settings.{}.tmp", ::getpid()));
    // Only a folder with exactly this process's number in its name can block the write, so the
    // failure also proves the name.
    auto saved = settings::save_settings_to(dir.path(), Settings{});
    ASSERT_FALSE(saved);
    // The reason is that of the temporary file, a folder in the way, but the path is still that of
    // settings.json.
    EXPECT_EQ(saved.error().message(), (dir / "settings.json").string() + ": " + base::system_text(EISDIR));
    EXPECT_EQ(platform::read_text(dir / "settings.json").value(), "{\"selected\": \"old\"}");
}

TEST(SaveSettings, ARootThatCannotBeCreatedGivesTheSettingsPath) {
    support::TempDir dir;
    put(dir / "file", "x");
    // A regular file stands where a parent folder is needed, so creating the root fails with
    // ENOTDIR before anything is written.
    auto saved = settings::save_settings_to(dir / "file" / "root", Settings{});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message(), (dir / "file" / "root" / "settings.json").string() + ": " +
                                           base::system_text(ENOTDIR));
}

TEST(SaveSettings, ConcurrentSavesLeaveOneWholeFile) {
    support::TempDir dir;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.push_back(platform::start_thread("save", [&, i] {
            Settings s;
            s.selected = "v" + std::to_string(i);
            for (int n = 0; n < 20; ++n) EXPECT_TRUE(settings::save_settings_to(dir.path(), s));
        }));
    for (auto& t : threads) t.join();
    // Which thread saves last is open, so the check asks only for a file that reads back with some
    // version selected.
    EXPECT_TRUE(settings::load_settings_from(dir.path()).selected.has_value());
}

// Saves from threads that each change one choice keep every choice: each
// change reads the file as the one before left it.
TEST(ChangeSettings, ConcurrentChangesKeepEveryChoice) {
    support::TempDir dir;
    std::vector<std::thread> threads;
    // Each change sets a different member, so a choice missing at the end means that one thread
    // saved over another's with an old record.
    const std::vector<std::function<void(Settings&)>> changes = {
        [](Settings& s) { s.selected = "v1"; },
        [](Settings& s) { s.proxy = "http://proxy:8080"; },
        [](Settings& s) { s.keep_versions = 4; },
        [](Settings& s) { s.game_args = "--demo"; },
        [](Settings& s) { s.skip_opening = true; },
        [](Settings& s) { s.theme = "nord"; },
    };
    for (const auto& change : changes)
        threads.push_back(platform::start_thread("change", [&dir, change] {
            // Ten rounds each make it likelier that the threads overlap; repeating a change gives
            // the same result.
            for (int n = 0; n < 10; ++n)
                EXPECT_TRUE(settings::change_settings_in(dir.path(), [&](Settings& s) -> base::Result<void> {
                    change(s);
                    return {};
                }));
        }));
    for (auto& t : threads) t.join();
    // The expected record comes from applying the changes one after another to the defaults, in
    // any order, since no two touch the same member.
    Settings all;
    for (const auto& change : changes) change(all);
    EXPECT_EQ(settings::load_settings_from(dir.path()), all);

    // The callback alters the record before it refuses. The error must reach the caller in its own
    // words, and the altered record must not be saved.
    auto refused = settings::change_settings_in(dir.path(), [](Settings& s) -> base::Result<void> {
        s.selected = "lost";
        return base::fail("No setting colour.");
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "No setting colour.");
    EXPECT_EQ(settings::load_settings_from(dir.path()), all);
}

// Writes a value as JSON on one line, so a test can compare it with a literal.
std::string compact(const json::Value& value) {
    json::Writer w;
    w.value(value);
    return w.str();
}

// What the window sends: only the members that differ, a choice taken back as
// null; applied to another record, only those choices move.
TEST(ChangedMembers, CarryOnlyTheChangedChoices) {
    Settings before;
    before.selected = "v1";
    before.theme = "nord";
    before.keep_versions = 3;
    Settings after = before;
    // Equal records give an empty object, not null or an error.
    EXPECT_EQ(compact(settings::changed_members(before, after).value()), "{}");
    after.appearance = shared_enums::Appearance::Light;
    after.theme.reset();
    after.keep_versions = 6;
    const auto changed = settings::changed_members(before, after).value();
    // The members come in the order the record writes them, not in the order they were changed:
    // keep_versions stands first although it was set last.
    EXPECT_EQ(compact(changed), R"({"keep_versions":6,"appearance":"light","theme":null})");

    Settings other;
    other.selected = "v2";  // saved meanwhile by another run
    other.theme = "nord";
    other.proxy = "http://proxy:8080";
    ASSERT_TRUE(settings::apply_changed_members(other, changed));
    EXPECT_EQ(other.selected, "v2");
    EXPECT_EQ(other.proxy, "http://proxy:8080");
    // The three sent choices arrive, the null clearing the theme this record had set for itself.
    EXPECT_EQ(other.appearance, shared_enums::Appearance::Light);
    EXPECT_EQ(other.theme, std::nullopt);
    EXPECT_EQ(other.keep_versions, 6u);

    const Settings kept = other;
    // A value of the wrong type, an array in place of an object, and a number out of range.
    for (const char* bad : {R"({"appearance": 7})", R"(["appearance"])", R"({"keep_versions": -1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(settings::apply_changed_members(other, json::parse(bad).value()));
        // A refused change must leave the record as it was, so the caller can go on using it.
        EXPECT_EQ(other, kept);
    }
}

}  // namespace
