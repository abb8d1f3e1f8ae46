// The sign-in steps, the port checks' verdicts and statuses and an installed
// project's kind cross between the program and the window as the numbers they
// always carried, though each side names them.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "shell_messages/browser_message.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/mod_calls.hpp"
#include "shell_messages/modpack_calls.hpp"

namespace {

namespace sm = shell_messages;
using shared_enums::CheckVerdict;
using shared_enums::PortStatus;
using shared_enums::SignInPhase;

TEST(MessageCodes, SignInStepsCrossAsTheirNumbers) {
    EXPECT_EQ(sm::encode(sm::SignInStepped{4, SignInPhase::Profile}),
              R"({"kind":"SignInStepped","body":{"generation":4,"step":6}})");
    EXPECT_EQ(sm::encode(sm::AccountCheckStep{"a", 2, SignInPhase::SigningOut}),
              R"({"kind":"AccountCheckStep","body":{"key":"a","generation":2,"step":8}})");
    // The unused 5 reads as it came; a name does not read.
    const auto unnamed = sm::decode(R"({"kind":"SignInStepped","body":{"generation":1,"step":5}})");
    ASSERT_TRUE(unnamed) << unnamed.error().message();
    EXPECT_EQ(static_cast<int>(std::get<sm::SignInStepped>(*unnamed).step), 5);
    EXPECT_FALSE(sm::decode(R"({"kind":"SignInStepped","body":{"generation":1,"step":"xbox"}})"));
}

TEST(MessageCodes, PortVerdictsAndStatusesCrossAsTheirNumbers) {
    sm::ProjectVersions versions;
    versions.project = "ore";
    versions.verdicts = {CheckVerdict::Works, std::nullopt, CheckVerdict::No, CheckVerdict::Partly};
    const auto written = sm::encode(sm::BrowserMessage{versions});
    EXPECT_NE(written.find(R"("verdicts":[0,null,2,1])"), std::string::npos) << written;
    const auto back = sm::decode_browser(written);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(std::get<sm::ProjectVersions>(*back).verdicts, versions.verdicts);

    sm::ListedPortRow row;
    row.key = "k";
    row.status = PortStatus::NotNeeded;
    const auto text = json::to_string(row);
    EXPECT_NE(text.find(R"("status":3)"), std::string::npos) << text;
    const auto read = json::decode_text<sm::ListedPortRow>(R"({"key":"k","status":2})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, PortStatus::NotYet);
    EXPECT_FALSE(json::decode_text<sm::ListedPortRow>(R"({"key":"k","status":"not-yet"})"));
}

// The installed records write a kind by its name; the palette's reply keeps its number.
TEST(MessageCodes, AnInstalledProjectsKindCrossesAsItsNumber) {
    const sm::InstalledProjectsReply reply{{{installed::Kind::Shader, "glow"}, {installed::Kind::ResourcePack, "x"}}};
    EXPECT_EQ(json::to_string(reply), R"({"projects":[{"kind":3,"id":"glow"},{"kind":0,"id":"x"}]})");
    const auto read = json::decode_text<sm::InstalledProjectsReply>(R"({"projects":[{"kind":4,"id":"d"},{"id":"e"}]})");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->projects.size(), 2U);
    EXPECT_EQ(read->projects[0].kind, installed::Kind::DataPack);
    EXPECT_EQ(read->projects[1].kind, installed::Kind::ResourcePack);
    EXPECT_FALSE(json::decode_text<sm::InstalledProjectsReply>(R"({"projects":[{"kind":"mod","id":"d"}]})"));
    // As a value, the way a call's reply is read.
    auto value = json::parse(R"({"kind":2,"id":"ore"})");
    ASSERT_TRUE(value);
    sm::InstalledProject project;
    std::string error;
    ASSERT_TRUE(json::Codec<sm::InstalledProject>::from_value(std::move(*value), project, error)) << error;
    EXPECT_EQ(project.kind, installed::Kind::Mod);
}

}  // namespace
