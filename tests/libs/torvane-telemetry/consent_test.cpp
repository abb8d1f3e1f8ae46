#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped.hpp"
#include "torvane-telemetry/consent.hpp"

namespace fs = std::filesystem;
using telemetry::Choices;

namespace {

// The identifier is made by the first answer with a switch on and kept after;
// the file is the pretty record, without the identifier while there is none.
TEST(ConsentSave, AnswersKeepTheFirstIdentifierAndTheFileReadsBack) {
    support::TempDir root;
    auto none = telemetry::save_consent_choices(root.path(), Choices{}, 7);
    ASSERT_TRUE(none) << none.error().message();
    EXPECT_EQ(support::read_file(telemetry::consent_path(root.path())),
              "{\n  \"version\": 2,\n  \"answered\": 7,\n  \"choices\": {\n    \"performance\": false,\n"
              "    \"crashes\": false,\n    \"bugs\": false,\n    \"benchmarks\": false\n  }\n}");

    auto on = telemetry::save_consent_choices(root.path(), Choices{false, true, false, false}, 8);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->install_id.size(), 32u);
    auto off = telemetry::save_consent_choices(root.path(), Choices{}, 9);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->install_id, on->install_id);
    EXPECT_EQ(telemetry::load_telemetry_consent(root.path()), *off);
    EXPECT_EQ(off->version, 2u);
    // Only consent.json is left in the folder: the temporary was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "telemetry"), fs::directory_iterator()), 1);
}

TEST(ConsentSave, AFailedWriteIsItsFileErrorAndLeavesNoTemporary) {
    support::TempDir root;
    fs::create_directories(telemetry::consent_path(root.path()));
    auto refused = telemetry::save_consent_choices(root.path(), Choices{true, false, false, false}, 1);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with(telemetry::consent_path(root.path()).string() + ": "))
        << refused.error().message();
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "telemetry"), fs::directory_iterator()), 1);
}

}  // namespace
