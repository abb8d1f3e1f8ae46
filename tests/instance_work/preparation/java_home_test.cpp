// The Java a preparation tool runs with: JAVA_HOME, and its bin folder in
// front of the launcher's own PATH.
#include <gtest/gtest.h>

#include <string>

#include "platform/constants.hpp"
#include "preparation/prepare_version.hpp"
#include "support/scoped.hpp"

namespace {

TEST(JavaHome, ItsBinFolderGoesFirstUnlessItCannotBeOnePathEntry) {
    support::ScopedEnv env{{"PATH", std::string("/usr/bin") + platform::path_list_separator + "/bin"}};
    run_context::ChildCommand plain;
    preparation::use_java_home(plain, "/opt/jdk-21");
    EXPECT_EQ(plain.value_of("JAVA_HOME"), "/opt/jdk-21");
    EXPECT_EQ(plain.value_of("PATH"), std::string("/opt/jdk-21/bin") + platform::path_list_separator + "/usr/bin" +
                                          platform::path_list_separator + "/bin");

    // A folder whose name holds the list separator would split into two
    // entries, one of them relative to the tool's folder: PATH stays as it was.
    const std::string odd = std::string("/opt/jdk") + platform::path_list_separator + "21";
    run_context::ChildCommand split;
    preparation::use_java_home(split, odd);
    EXPECT_EQ(split.value_of("JAVA_HOME"), odd);
    EXPECT_EQ(split.value_of("PATH"), std::nullopt);

    run_context::ChildCommand none;
    preparation::use_java_home(none, "");
    EXPECT_TRUE(none.environment.empty());
}

}  // namespace
