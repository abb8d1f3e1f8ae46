/*
 * Checks how an installation is registered, found again, updated and replaced on disk, using a
 * registry store inside a temp directory. The fixture writes program files of a chosen size,
 * because the registered size is worked out from the file itself. Registration and the program
 * file are separate facts: several tests change one without the other to see which of them a query
 * relies on. The replacement tests look at the folder afterwards as well as at the file, so that
 * staging leftovers show up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "install/install.hpp"
#include "support/scoped.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/registry.hpp"

namespace fs = std::filesystem;
using platform::registry::Hive;
using platform::registry::NamedValue;

namespace {

class Installation : public ::testing::Test {
protected:
    support::TempDir dir;
    platform::registry::Store store{dir / "registry"};
    fs::path folder() const { return dir / "Lumeric Launcher"; }
    fs::path program() const { return folder() / platform::launcher_program; }
    // Fills the file with the letter x, so its content also tells its length: size 3 reads back as
    // "xxx". An ASSERT in here leaves only this helper, not the test that called it.
    void put(const fs::path& path, std::size_t size) {
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(platform::write_atomically(path, std::string(size, 'x')));
    }
};

TEST_F(Installation, RegistersBothKeysInTheirOrder) {
    // 10,240,000 bytes divided by 1024 is 10,000, the EstimatedSize expected below.
    put(program(), 10'240'000);
    ASSERT_TRUE(install::register_installation(store, folder(), program(), "1.4.4"));
    auto entry = store.open_key(Hive::CurrentUser, install::uninstall_key);
    ASSERT_TRUE(entry);
    const std::string p = program().string();
    const std::vector<NamedValue> expected = {
        {"DisplayName", std::string("Lumeric Launcher")},
        {"DisplayVersion", std::string("1.4.4")},
        {"Publisher", std::string("Lumeric")},
        {"InstallLocation", folder().string()},
        {"DisplayIcon", p + ",0"},
        {"UninstallString", "\"" + p + "\" uninstall"},
        {"QuietUninstallString", "\"" + p + "\" uninstall --quiet"},
        {"URLInfoAbout", std::string("https://lumeric.org/")},
        {"InstallDate", install::install_date()},
        {"EstimatedSize", 10000u},
        {"NoModify", 1u},
        {"NoRepair", 1u},
    };
    // The vectors are compared whole, so a value out of order, missing or extra fails.
    EXPECT_EQ(*entry->values(), expected);
    EXPECT_EQ(install::install_date().size(), 8u);
    EXPECT_EQ(install::read_registration(store), (install::Registration{folder(), "1.4.4"}));
    EXPECT_EQ(install::installed_program_path(store), program());

    // Rewriting replaces values in place.
    put(program(), 1023);
    // 1023 bytes is less than one unit of 1024, so the size rounds down to 0. The key opened
    // earlier shows the new number, and the count of values stays the same because none is added
    // twice.
    ASSERT_TRUE(install::register_installation(store, folder(), program(), "1.4.4"));
    EXPECT_EQ(*entry->get_number("EstimatedSize"), 0u);
    EXPECT_EQ(entry->values()->size(), expected.size());
}

TEST_F(Installation, ARegistrationWithoutItsProgramFileCountsAsNotInstalled) {
    EXPECT_EQ(install::installed_location(store), std::nullopt);
    // No program file has been written yet, and registering succeeds all the same. The
    // registration can then be read, but the location query also wants the program to be there as
    // a file.
    ASSERT_TRUE(install::register_installation(store, folder(), program(), "1.4.4"));
    EXPECT_TRUE(install::read_registration(store));
    EXPECT_EQ(install::installed_location(store), std::nullopt);
    fs::create_directories(program());  // a folder of that name is no program
    EXPECT_EQ(install::installed_location(store), std::nullopt);
}

TEST_F(Installation, TheVersionFollowsASelfUpdateOfTheRegisteredProgramOnly) {
    put(program(), 4096);
    ASSERT_TRUE(install::register_installation(store, folder(), program(), "1.4.4"));
    // This path is not the registered program, so the new version must not be recorded.
    install::update_registered_version(store, "1.5.0", dir / "elsewhere" / "torvane-launcher");
    EXPECT_EQ(install::read_registration(store)->version, "1.4.4");
    // The file doubles from 4096 to 8192 bytes, so an EstimatedSize of 8 rather than 4 shows that
    // the size is measured again along with the version.
    put(program(), 8192);
    install::update_registered_version(store, "1.5.0", program());
    EXPECT_EQ(install::read_registration(store)->version, "1.5.0");
    auto entry = store.open_key(Hive::CurrentUser, install::uninstall_key);
    EXPECT_EQ(*entry->get_string("DisplayVersion"), "1.5.0");
    EXPECT_EQ(*entry->get_number("EstimatedSize"), 8u);
}

TEST_F(Installation, CopyReplacingSetsTheOldFileAsideAndCleansUp) {
    put(dir / "new", 3);
    put(program(), 5);
    // Three bytes replace five; reading back exactly "xxx" shows that nothing of the longer old
    // file remains.
    ASSERT_TRUE(install::copy_replacing(dir / "new", program()));
    EXPECT_EQ(*platform::read_bytes(program()), "xxx");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder())) left.push_back(e.path().filename().string());
    // The program is alone in its folder, so neither the staged copy nor the old file set aside is
    // left.
    EXPECT_EQ(left, std::vector<std::string>{std::string(platform::launcher_program)});

    // A missing target is fine.
    fs::create_directories(dir / "fresh");
    ASSERT_TRUE(install::copy_replacing(dir / "new", dir / "fresh" / "p"));
    EXPECT_EQ(*platform::read_bytes(dir / "fresh" / "p"), "xxx");
    // With no source to copy, the error keeps its not-found kind and the program already in place
    // stays as it was.
    auto failed = install::copy_replacing(dir / "missing", program());
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().not_found());
    EXPECT_EQ(*platform::read_bytes(program()), "xxx");
    for (const auto& e : fs::directory_iterator(folder()))
        EXPECT_EQ(e.path().filename().string().find(".update-"), std::string::npos);
    // A bare file name has no parent path, and is refused for that reason.
    EXPECT_EQ(install::copy_replacing(dir / "new", "p").error().message(), "no folder");
}

// Links planted at the names a reinstall stages under are passed over, never
// written through, and the program never becomes a link.
TEST_F(Installation, CopyReplacingNeverWritesThroughAPlantedLink) {
    put(dir / "new", 3);
    put(program(), 5);
    put(dir / "victim", 7);
    // Staging names are the program's path, ".update-" and the process id, then "-0", "-1" and so
    // on. The test runs in the same process as the copy, so it can work them out and occupy the
    // first three.
    const auto staged = program().string() + ".update-" + std::to_string(::getpid());
    for (const auto& name : {staged, staged + "-0", staged + "-1"}) fs::create_symlink(dir / "victim", name);
    ASSERT_TRUE(install::copy_replacing(dir / "new", program()));
    EXPECT_EQ(*platform::read_bytes(dir / "victim"), "xxxxxxx");
    // symlink_status does not follow links, so a program that had turned into a link would show
    // here as a link, not as a regular file.
    EXPECT_EQ(fs::symlink_status(program()).type(), fs::file_type::regular);
    EXPECT_EQ(*platform::read_bytes(program()), "xxx");
    for (const auto& name : {staged, staged + "-0", staged + "-1"}) EXPECT_TRUE(fs::is_symlink(name)) << name;
}

TEST(InstallFolders, TheProductFolderRuleAndTheProposal) {
    // The product folder is added to the chosen one unless the path already ends in it. That check
    // ignores letter case, and the user's spelling is kept, as the next line shows.
    EXPECT_EQ(install::install_folder_for("/games"), "/games/Lumeric Launcher");
    EXPECT_EQ(install::install_folder_for("/media/LUMERIC LAUNCHER"), "/media/LUMERIC LAUNCHER");
    support::TempDir dir;
    support::ScopedEnv env({{"TORVANE_LAUNCHER_SETUP_DIR", "/tools"}, {"XDG_DATA_HOME", (dir / "data").string()}});
    EXPECT_EQ(install::default_install_dir(), "/tools/Lumeric Launcher");
    // An empty variable counts as not set, so the proposal falls back to the data folder.
    env.set("TORVANE_LAUNCHER_SETUP_DIR", "");
    EXPECT_EQ(install::default_install_dir(), dir / "data" / "Programs" / "Lumeric Launcher");

    // A trailing slash makes no difference to the comparison, but letter case does.
    EXPECT_TRUE(install::same_path("/opt/Lumeric Launcher/", "/opt/Lumeric Launcher"));
    EXPECT_FALSE(install::same_path("/opt/lumeric launcher", "/opt/Lumeric Launcher"));
}

}  // namespace
