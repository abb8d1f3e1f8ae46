// The window's background jobs started by record: each request writes the
// very object its job has always read (the tests and the scripted program
// that start jobs by name with written-out JSON keep working), the job reads
// it back into the same record, and a field of the wrong type is refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "shell_messages/account_requests.hpp"
#include "shell_messages/instance_requests.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/settings_requests.hpp"
#include "shell_messages/version_requests.hpp"
#include "shell_messages/wardrobe_requests.hpp"
#include "support/scoped.hpp"
#include "window_jobs/window_jobs.hpp"

namespace {

namespace sm = shell_messages;

// A request as it travels: its job's name, what it writes, and that object
// read back into the record and written again (so the job reads it whole).
struct Wire {
    // The label for failures, and the name looked up in the program's job table.
    std::string job;
    std::string written;
    // Equal to the first writing when no field was lost or changed on the way through the reader.
    std::string read_back;
};

template <class Request>
Wire wire(const Request& request) {
    // The read-back text starts as a remark, so a request that does not parse or read shows "(does
    // not read)" in the comparison instead of an empty string.
    Wire made{std::string(Request::job), json::to_string(request), "(does not read)"};
    if (auto parsed = json::parse(made.written))
        if (auto read = json::from_value<Request>(std::move(*parsed))) made.read_back = json::to_string(*read);
    return made;
}

TEST(WindowJobRequests, EachRequestWritesTheObjectItsJobReads) {
    // Stands for the saved wardrobe, which the requests carry as a JSON value of its own. Its null
    // member must survive both directions, unlike an unset optional, whose key is usually dropped.
    const auto saved = json::parse(R"({"me":null})").value();
    // The rows fix when a key is written, and the rule differs by field. An unset "again" in
    // SignIn is left out, but the unset source of OfflineHead is written as null. A false
    // "automatic" in InstallVersion is left out, while a false "download" in PrepareVersion is
    // written. In SaveInstance an empty group is kept as "", an untouched picture says "keep", and
    // an empty JavaChoiceRow is written as {}, which is distinct from no java_change at all.
    const std::pair<Wire, const char*> cases[] = {
        {wire(sm::SignIn{std::nullopt, 1}), R"({"generation":1})"},
        {wire(sm::SignIn{"acc", 2}), R"({"again":"acc","generation":2})"},
        {wire(sm::SignOut{"acc", 3}), R"({"key":"acc","generation":3})"},
        {wire(sm::AccountRefresh{"acc", 4}), R"({"key":"acc","generation":4})"},
        {wire(sm::AccountCheck{"acc", 5, false}), R"({"key":"acc","generation":5,"renew":false})"},
        {wire(sm::KeychainState{}), "{}"},
        {wire(sm::AccountHead{"uuid", "skin"}), R"({"key":"uuid","source":"skin"})"},
        {wire(sm::OfflineHead{"Steve", std::nullopt}), R"({"name":"Steve","source":null})"},
        {wire(sm::FetchCommunityLinks{}), "{}"},
        {wire(sm::TelemetryStart{}), "{}"},
        {wire(sm::CollectionView{}), "{}"},
        {wire(sm::CollectionDelete{}), "{}"},
        {wire(sm::AgentAdd{"claude"}), R"({"client":"claude"})"},
        {wire(sm::AgentTest{}), "{}"},
        {wire(sm::RemoveVersion{"v1"}), R"({"tag":"v1"})"},
        {wire(sm::CheckInstalledVersions{}), "{}"},
        {wire(sm::VersionSizes{{"v1", "v2"}}), R"({"tags":["v1","v2"]})"},
        {wire(sm::ImportBuild{"/d/build.zip"}), R"({"path":"/d/build.zip"})"},
        {wire(sm::FetchReleaseOverview{}), "{}"},
        {wire(sm::InstallVersion{"v1", false}), R"({"tag":"v1"})"},
        {wire(sm::InstallVersion{"v1", true}), R"({"tag":"v1","automatic":true})"},
        {wire(sm::PruneVersions{}), "{}"},
        {wire(sm::DownloadLauncherUpdate{}), "{}"},
        {wire(sm::PrepareVersion{std::nullopt, true}), R"({"download":true})"},
        {wire(sm::PrepareVersion{"v1", false}), R"({"version":"v1","download":false})"},
        {wire(sm::PlayGame{}), "{}"},
        {wire(sm::PlayGame{.instance = "s", .world = "New World"}), R"({"instance":"s","world":"New World"})"},
        {wire(sm::PlayGame{.server = "a.example", .join = "CODE"}), R"({"server":"a.example","join":"CODE"})"},
        {wire(sm::WardrobeLoad{"u", 6, saved, "Alex", true}),
         R"({"uuid":"u","generation":6,"saved":{"me":null},"name":"Alex","session":true})"},
        {wire(sm::WardrobeSync{"u", 7, saved, std::nullopt}), R"({"uuid":"u","generation":7,"saved":{"me":null}})"},
        {wire(sm::WardrobeSync{"u", 7, saved, "Saved."}),
         R"({"uuid":"u","generation":7,"saved":{"me":null},"message":"Saved."})"},
        {wire(sm::WardrobeClaim{"u", 8, saved}), R"({"uuid":"u","generation":8,"saved":{"me":null}})"},
        {wire(sm::CosmeticsClaimRefresh{}), "{}"},
        {wire(sm::ShopCheckout{"Alex", {"hat"}, "USD", std::nullopt, false}),
         R"({"name":"Alex","items":["hat"],"currency":"USD","gift":false})"},
        {wire(sm::ShopCheckout{"Alex", {"hat", "cape"}, "EUR", 500, true}),
         R"({"name":"Alex","items":["hat","cape"],"currency":"EUR","amount":500,"gift":true})"},
        {wire(sm::ShopFindPlayer{"Alex"}), R"({"name":"Alex"})"},
        {wire(sm::SaveInstance{.generation = 1, .name = "New", .group = ""}),
         R"({"generation":1,"name":"New","group":"","set_version":false,"picture":"keep"})"},
        {wire(sm::SaveInstance{.generation = 2,
                               .name = "Mine",
                               .editing = "mine",
                               .java_change = sm::JavaChoiceRow{},
                               .copy_from = "other",
                               .group = "G",
                               .icon = "oak_planks",
                               .version = "v1",
                               .set_version = true,
                               .install = "v1",
                               .java = sm::JavaChoiceRow{"1.21.1", "fabric", "0.16.0"},
                               .picture = "set",
                               .png = "iVBO"}),
         R"({"generation":2,"name":"Mine","editing":"mine","java_change":{},"copy_from":"other","group":"G",)"
         R"("icon":"oak_planks","version":"v1","set_version":true,"install":"v1",)"
         R"("java":{"minecraft":"1.21.1","loader":"fabric","loader_version":"0.16.0"},"picture":"set","png":"iVBO"})"},
        {wire(sm::ListMinecraftVersions{}), "{}"},
        {wire(sm::ListLoaderVersions{"1.21.1", "fabric"}), R"({"minecraft":"1.21.1","loader":"fabric"})"},
        {wire(sm::CountChangeWarnings{3, "k", "mine", {}, "v1"}),
         R"({"generation":3,"key":"k","editing":"mine","next":{},"version":"v1"})"},
        {wire(sm::CountChangeWarnings{3, "k", "mine", {.minecraft = "1.20.1", .loader = "forge"}, "v1"}),
         R"({"generation":3,"key":"k","editing":"mine","next":{"minecraft":"1.20.1","loader":"forge"},"version":"v1"})"},
        {wire(sm::LoadIconPicture{4, "/p/icon.png", 1.5F}), R"({"generation":4,"path":"/p/icon.png","scale":1.5})"},
    };
    // The program's own table, so a request whose job name matches no entry fails here and not
    // when the window first sends it.
    const auto table = window_jobs::jobs();
    for (const auto& [made, expected] : cases) {
        EXPECT_EQ(made.written, expected) << made.job;
        // Compared with the expected text rather than with the first writing, so each direction is
        // checked against the same literal.
        EXPECT_EQ(made.read_back, expected) << made.job << " reads back whole";
        EXPECT_NE(window_jobs::find(table, made.job), nullptr) << made.job << " is a job the program runs";
    }
}

// A job run in this thread, its posts kept as they were encoded.
std::vector<std::string> run(const window_jobs::Context& context, std::string_view name, std::string_view request) {
    // Goes around the runner that would turn a refusal into a failure message, so an exception
    // from the job reaches the caller. The test of wrong types depends on this.
    const auto* job = window_jobs::find(window_jobs::jobs(), name);
    if (!job) return {"(no such job)"};
    std::vector<std::string> posts;
    // Collects each encoded message and reports it as delivered. The channel is ignored, as the
    // callers decode the text as a job message.
    const window_jobs::Post post([&](std::string_view, const std::string& json) {
        posts.push_back(json);
        return true;
    });
    // The request has to be valid JSON, since its value is taken without a check. The job runs to
    // its end in this call, so the posts are complete on return.
    job->run(context, json::parse(request).value(), post);
    return posts;
}

sm::JobMessage only_message(const std::vector<std::string>& posts) {
    // Anything but exactly one post becomes a JobFailed carrying the count, so two posts give "2".
    // The callers test for their own message type, and so fail on it without a separate check.
    if (posts.size() != 1) return sm::JobFailed{"(posts)", std::to_string(posts.size())};
    auto decoded = sm::decode(posts.front());
    // Text that does not decode is kept inside the failure, which leaves the post itself available
    // when the type check fails.
    return decoded ? std::move(*decoded) : sm::JobMessage(sm::JobFailed{"(decode)", posts.front()});
}

// The jobs read the request the record wrote: the removal names the build,
// the sizes skip what is not installed, the add looks its client up.
TEST(WindowJobRequests, TheJobsReadTheirRecords) {
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const window_jobs::Context context{folders};

    // The launcher's folder is fresh, so v9 cannot be there. The answer is then a VersionRemoved
    // with an error, and the tag in it shows that the job read the record's field.
    const auto removed = only_message(run(context, sm::RemoveVersion::job, json::to_string(sm::RemoveVersion{"v9"})));
    ASSERT_TRUE(std::holds_alternative<sm::VersionRemoved>(removed));
    EXPECT_EQ(std::get<sm::VersionRemoved>(removed).tag, "v9");
    EXPECT_TRUE(std::get<sm::VersionRemoved>(removed).error) << "nothing of that tag is installed";

    // For sizes the same missing build is no failure: it is left out, and the list comes back
    // empty.
    const auto sizes = only_message(run(context, sm::VersionSizes::job, json::to_string(sm::VersionSizes{{"v9"}})));
    ASSERT_TRUE(std::holds_alternative<sm::BuildSizes>(sizes));
    EXPECT_TRUE(std::get<sm::BuildSizes>(sizes).builds.empty());

    // A client the launcher does not know ends in an ordinary answer with ok false and a sentence
    // for the player, not in an exception.
    const auto added = only_message(run(context, sm::AgentAdd::job, json::to_string(sm::AgentAdd{"nobody"})));
    ASSERT_TRUE(std::holds_alternative<sm::AgentTaskDone>(added));
    EXPECT_FALSE(std::get<sm::AgentTaskDone>(added).ok);
    EXPECT_EQ(std::get<sm::AgentTaskDone>(added).sentence,
              "This agent has no command that adds the server: copy the config instead.");
}

// A field of the wrong type is refused before the job does anything (it was
// read as empty: `{"renew": "yes"}` checked without renewing), and the
// failure's message still names what it can.
TEST(WindowJobRequests, AWrongTypedFieldIsRefused) {
    // An empty home for every request below, kept until the last job has run.
    support::TempDir home;
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    const window_jobs::Context context{folders};
    // Each request has a single value of the wrong type, so the refusal has one cause. The kinds
    // vary: a number for text, text for a number or a flag, a bad element in a list, a bare string
    // where a list or an object belongs. "generation":"1" is among them, so digits in quotes do
    // not pass as a number.
    const std::pair<std::string_view, const char*> wrong[] = {
        {sm::RemoveVersion::job, R"({"tag":5})"},
        {sm::SignIn::job, R"({"again":5,"generation":1})"},
        {sm::SignOut::job, R"({"key":["acc"]})"},
        {sm::AccountRefresh::job, R"({"key":"acc","generation":"1"})"},
        {sm::AccountCheck::job, R"({"key":"acc","generation":1,"renew":"yes"})"},
        {sm::AccountHead::job, R"({"key":5})"},
        {sm::OfflineHead::job, R"({"name":"Steve","source":5})"},
        {sm::AgentAdd::job, R"({"client":5})"},
        {sm::VersionSizes::job, R"({"tags":[5]})"},
        {sm::ImportBuild::job, R"({"path":true})"},
        {sm::InstallVersion::job, R"({"tag":"v1","automatic":"yes"})"},
        {sm::PrepareVersion::job, R"({"download":"yes"})"},
        {sm::PlayGame::job, R"({"instance":5})"},
        {sm::WardrobeLoad::job, R"({"uuid":"u","generation":"6"})"},
        {sm::WardrobeSync::job, R"({"uuid":"u","message":5})"},
        {sm::WardrobeClaim::job, R"({"uuid":5})"},
        {sm::ShopCheckout::job, R"({"name":"Alex","items":"hat"})"},
        {sm::ShopFindPlayer::job, R"({"name":5})"},
        {sm::SaveInstance::job, R"({"generation":1,"java":"fabric"})"},
        {sm::ListLoaderVersions::job, R"({"minecraft":"1.21.1","loader":1})"},
        {sm::CountChangeWarnings::job, R"({"generation":1,"next":"1.21.1"})"},
        {sm::LoadIconPicture::job, R"({"generation":1,"path":5})"},
    };
    for (const auto& [name, request] : wrong) {
        // Returning at all is the failure, whatever was posted. Only invalid_argument counts as a
        // refusal; an exception of another type leaves the test body and fails it.
        try {
            const auto posts = run(context, name, request);
            ADD_FAILURE() << name << " ran " << request << " (" << posts.size() << " posts)";
        } catch (const std::invalid_argument& refused) {
            // The opening of the sentence is the same for every job, and what follows depends on
            // the field.
            EXPECT_TRUE(std::string(refused.what()).starts_with("the window's request does not read: "))
                << name << ": " << refused.what();
        }
        // The runner answers the refusal with the job's failure, which must not fault in turn.
        const auto* job = window_jobs::find(window_jobs::jobs(), name);
        // Stops the test before the pointer is used below.
        ASSERT_NE(job, nullptr) << name;
        // A job may have no failure message of its own, and those are passed over. The others get
        // the very JSON that was just refused, so they cannot count on the record having been read
        // and must cope with the bad field.
        if (job->failed) {
            EXPECT_NO_THROW((void)job->failed(json::parse(request).value(), "s")) << name;
        }
    }

    // What reads is still named in the failure: the number and the key the window waits on.
    const auto& sign_in = *window_jobs::find(window_jobs::jobs(), sm::SignIn::job);
    // Called directly with the request's JSON and a sentence, without running the job. The
    // generation must come out as 4, since the window tells its sign-in attempts apart by it.
    const auto ended = sign_in.failed(json::parse(R"({"generation":4})").value(), "s");
    ASSERT_TRUE(std::holds_alternative<sm::SignInEnded>(ended));
    EXPECT_EQ(std::get<sm::SignInEnded>(ended).generation, 4u);
    const auto& check = *window_jobs::find(window_jobs::jobs(), sm::AccountCheck::job);
    // Here the account's key is what has to come back.
    const auto check_ended = check.failed(json::parse(R"({"key":"acc","generation":5})").value(), "s");
    ASSERT_TRUE(std::holds_alternative<sm::AccountJobEnded>(check_ended));
    EXPECT_EQ(std::get<sm::AccountJobEnded>(check_ended).key, "acc");
    const auto& sync = *window_jobs::find(window_jobs::jobs(), sm::WardrobeSync::job);
    // The sync request may carry a message to show afterwards. It must be returned as "Saved."
    // beside the uuid, and not be replaced by the failure's own sentence "s".
    const auto synced = sync.failed(json::parse(R"({"uuid":"u","generation":7,"message":"Saved."})").value(), "s");
    ASSERT_TRUE(std::holds_alternative<sm::WardrobeAnswered>(synced));
    EXPECT_EQ(std::get<sm::WardrobeAnswered>(synced).uuid, "u");
    EXPECT_EQ(std::get<sm::WardrobeAnswered>(synced).message, "Saved.");
}

}  // namespace
