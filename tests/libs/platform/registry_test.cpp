/*
 * Exercises the registry store on a fresh temporary folder, where keys are folders below a hive
 * folder and values are kept with their key. The tests create or open a key, then check its
 * values, its subkeys or the error that came back. Two of them open another Store on the same
 * folder, so what one object wrote has to be visible through an independent one. Forked writers
 * check that updates made at the same time don't overwrite one another, and the last test finds
 * the user's store through the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/registry.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using platform::registry::Hive;
using platform::registry::NamedValue;
using platform::registry::Store;

namespace {

class Registry : public ::testing::Test {
protected:
    support::TempDir temp;
    // Has to stay below `temp`: members are initialised in the order they are declared, and path()
    // needs a constructed object.
    const fs::path dir = temp.path();
};

constexpr std::string_view uninstall_key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TorvaneLauncher";

TEST_F(Registry, KeepsValuesInFirstWrittenOrderAcrossReopening) {
    Store store(dir);
    auto key = store.create_key(Hive::CurrentUser, uninstall_key);
    ASSERT_TRUE(key) << key.error().message();
    ASSERT_TRUE(key->set_string("DisplayName", "Lumeric Launcher"));
    ASSERT_TRUE(key->set_number("EstimatedSize", 4096));
    ASSERT_TRUE(key->set_string("", "default"));
    ASSERT_TRUE(key->set_string("DisplayName", "Renamed"));  // keeps its place

    // The second Store is a temporary that ends with this statement, while the key is still used
    // below, so a key has to work without the Store that gave it.
    auto reopened = Store(dir).open_key(Hive::CurrentUser, uninstall_key);
    ASSERT_TRUE(reopened);
    auto values = reopened->values();
    ASSERT_TRUE(values);
    const std::vector<NamedValue> expected = {
        {"DisplayName", std::string("Renamed")}, {"EstimatedSize", 4096u}, {"", std::string("default")}};
    EXPECT_EQ(*values, expected);
    EXPECT_EQ(*reopened->get_number("EstimatedSize"), 4096u);
    EXPECT_EQ(*reopened->get_string(""), "default");
    // A value of the other type is an error, but not "not found".
    auto wrong = reopened->get_string("EstimatedSize");
    ASSERT_FALSE(wrong);
    EXPECT_FALSE(wrong.error().not_found());
}

TEST_F(Registry, TellsMissingKeysAndValuesApart) {
    Store store(dir);
    auto missing = store.open_key(Hive::CurrentUser, "Software\\Nothing");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().not_found());
    EXPECT_EQ(missing.error().message(), "No such file or directory (os error 2)");

    auto key = store.create_key(Hive::CurrentUser, "Software\\Torvane");
    ASSERT_TRUE(key);
    auto value = key->get_string("InstallDir");
    ASSERT_FALSE(value);
    EXPECT_TRUE(value.error().not_found());
    // Deleting a value that isn't there is reported as not found rather than passed over, so a
    // caller who only wants it gone has to accept that error.
    EXPECT_TRUE(key->delete_value("InstallDir").error().not_found());
    // Hives are apart.
    EXPECT_TRUE(store.open_key(Hive::ClassesRoot, "Software\\Torvane").error().not_found());
    // Malformed paths are refused, not mapped somewhere.
    for (auto bad : {"", "a\\\\b", "a\\", "\\a"})
        EXPECT_FALSE(store.create_key(Hive::CurrentUser, bad)) << bad;
}

TEST_F(Registry, CreatesParentKeysAndDeletesOnlyLeaves) {
    Store store(dir);
    ASSERT_TRUE(store.create_key(Hive::CurrentUser, "Software\\Torvane\\Child"));
    auto parent = store.open_key(Hive::CurrentUser, "Software\\Torvane");
    ASSERT_TRUE(parent);
    EXPECT_EQ(*parent->subkeys(), std::vector<std::string>{"Child"});

    // The key still holds Child. The refusal must differ from "not found", or a caller would take
    // the key for already deleted.
    auto refused = store.delete_key(Hive::CurrentUser, "Software\\Torvane");
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().not_found());
    // Leaf first: once Child is gone, the same call that was refused above succeeds.
    ASSERT_TRUE(store.delete_key(Hive::CurrentUser, "Software\\Torvane\\Child"));
    ASSERT_TRUE(store.delete_key(Hive::CurrentUser, "Software\\Torvane"));
    EXPECT_TRUE(store.open_key(Hive::CurrentUser, "Software\\Torvane").error().not_found());
    EXPECT_TRUE(store.delete_key(Hive::CurrentUser, "Software\\Torvane").error().not_found());
    EXPECT_TRUE(store.open_key(Hive::CurrentUser, "Software"));
}

TEST_F(Registry, KeyNamesCannotEscapeOrCollideWithTheValuesFile) {
    Store store(dir);
    // Taken literally, ".." and "." would be path steps, "a/b" two folders, and "@values.json" the
    // name of the file in the test's title.
    for (std::string_view name : {"..", ".", "@values.json", "a/b", "MSEdgeHTM", ".torvane"}) {
        auto key = store.create_key(Hive::ClassesRoot, std::string("Root\\") + std::string(name));
        ASSERT_TRUE(key) << name;
        // parent_path() works on the text alone: an unescaped "a/b" would give Root/a here. The
        // listing below covers "." and "..", which this check can't tell apart from escaped names.
        EXPECT_EQ(key->folder().parent_path(), dir / "HKEY_CLASSES_ROOT" / "Root") << name;
        ASSERT_TRUE(key->set_string("", std::string(name)));
    }
    auto root = store.open_key(Hive::ClassesRoot, "Root");
    ASSERT_TRUE(root);
    auto names = root->subkeys();
    ASSERT_TRUE(names);
    // The names come back exactly as given, in byte order and not in order of creation: '.' is
    // 0x2E, '@' 0x40, 'M' 0x4D and 'a' 0x61.
    EXPECT_EQ(*names, (std::vector<std::string>{".", "..", ".torvane", "@values.json", "MSEdgeHTM", "a/b"}));
    EXPECT_EQ(*store.open_key(Hive::ClassesRoot, "Root\\@values.json")->get_string(""), "@values.json");
}

TEST_F(Registry, WritersInSeveralProcessesAtOnceLoseNoValue) {
    Store store(dir);
    // Made before the fork because the children use open_key, which doesn't create a missing key.
    ASSERT_TRUE(store.create_key(Hive::CurrentUser, uninstall_key));
    constexpr int writers = 6, each = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A child only writes and leaves, without the test framework's clean-up.
            auto key = Store(dir).open_key(Hive::CurrentUser, uninstall_key);
            // Failures are carried out in the exit code, since an assertion failing in a child
            // wouldn't count in the parent's test result.
            bool ok = key.has_value();
            for (int i = 0; ok && i < each; ++i)
                ok = key->set_number("w" + std::to_string(w) + "-" + std::to_string(i), static_cast<std::uint32_t>(i)).has_value();
            // New keys on shared parents at the same time.
            ok = ok && store.create_key(Hive::CurrentUser, "Software\\Torvane\\W" + std::to_string(w)).has_value();
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto values = store.open_key(Hive::CurrentUser, uninstall_key)->values();
    ASSERT_TRUE(values) << values.error().message();
    // Each name holds writer and index, such as "w3-17", so none repeats and 6 * 25 = 150 values
    // must remain. An update lost between processes would show as a smaller count.
    EXPECT_EQ(values->size(), static_cast<std::size_t>(writers * each));
    auto torvane = store.open_key(Hive::CurrentUser, "Software\\Torvane");
    ASSERT_TRUE(torvane);
    EXPECT_EQ(torvane->subkeys()->size(), static_cast<std::size_t>(writers));
}

TEST_F(Registry, UserStoreLivesUnderTheConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may invalidate the pointer from getenv. Afterwards `old` only
    // tells whether the variable was set at all.
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    auto store = Store::user();
    // Put back before the first assertion, so a failing one can't leave the changed variable to
    // later tests.
    if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->root(), dir / "torvane-launcher" / "registry");
}

}  // namespace
