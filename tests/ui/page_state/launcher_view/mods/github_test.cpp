// The GitHub view's answers as the pump applies them, over recording hooks.
#include <gtest/gtest.h>

#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace lv = launcher_view;
namespace sm = shell_messages;
using launcher_view_test::Started;
using Step = lv::GithubState::Step;

sm::GithubRepo repo(std::string commit) {
    return sm::GithubRepo{"o", "r", std::move(commit), std::nullopt, std::nullopt, std::nullopt, "o/r @ c", "tree"};
}

std::optional<std::string> text_at(const json::Value& request, std::string_view key) {
    const auto* found = request.find(key);
    if (!found || !found->as_string()) return std::nullopt;
    return std::string(found->as_string()->view());
}

TEST(GithubAnswers, LookUpsLeadToThePromptTheResultOrAnUpdate) {
    Started started;
    auto hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    auto& g = shell.github;

    ASSERT_TRUE(lv::ask_github(shell, hooks, "https://github.com/o/r", std::nullopt, "inst"));
    EXPECT_FALSE(lv::ask_github(shell, hooks, "again", std::nullopt, std::nullopt)) << "one at a time";
    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"https://github.com/o/r", repo("c1"), {}, false, {}});
    EXPECT_EQ(g.step, Step::TrustPrompt);
    EXPECT_EQ(g.repo->commit, "c1");

    // Update checks: the same release says so and records nothing; a newer one is kept.
    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"", repo("c1"), "a", true, {}});
    EXPECT_EQ(g.step, Step::Idle);
    EXPECT_EQ(g.result->text, "a is up to date.");
    EXPECT_FALSE(g.result->failed);
    EXPECT_TRUE(g.available_updates.empty());
    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"", repo("c2"), "b", false, {}});
    ASSERT_EQ(g.available_updates.count("b"), 1u);
    EXPECT_EQ(g.available_updates.at("b").commit, "c2");

    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"x", {}, {}, false, "No such repository."});
    EXPECT_EQ(g.step, Step::Idle);
    EXPECT_TRUE(g.result->failed);
    EXPECT_FALSE(g.repo);

    // The offered update installs the mod it updates, into the view's instance.
    ASSERT_FALSE(lv::offer_github_update(shell, "zz", "inst"));
    ASSERT_TRUE(lv::offer_github_update(shell, "b", "inst"));
    EXPECT_EQ(g.step, Step::TrustPrompt);
    ASSERT_TRUE(lv::install_github(shell, hooks, std::nullopt));
    const auto& sent = started.requests.back();
    EXPECT_EQ(started.jobs.back(), "github-install");
    EXPECT_EQ(text_at(sent, "mod_id"), "b");
    EXPECT_EQ(text_at(sent, "instance"), "inst");
    EXPECT_EQ(text_at(*sent.find("repo"), "commit"), "c2");
}

// Update answers belong to the instance they were found in: once the pages
// work in another one they are dropped, are not shown or offered there, and
// a question asked there later does not bring them back; a prompt offering
// one of them closes rather than install it into the other instance.
TEST(GithubAnswers, UpdateAnswersStayWithTheirInstance) {
    Started started;
    auto hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    auto& g = shell.github;
    const std::optional<std::string> first = "first", second = "second";
    auto answer_check = [&](const std::optional<std::string>& instance) {
        ASSERT_TRUE(lv::ask_github(shell, hooks, "https://github.com/o/r", "a", instance));
        lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"", repo("c2"), "a", false, {}});
    };

    lv::settle_github_updates(shell, first);
    answer_check(first);
    ASSERT_NE(lv::github_update_for(g, "a", first), nullptr);
    EXPECT_EQ(lv::github_update_for(g, "a", second), nullptr);
    EXPECT_FALSE(lv::offer_github_update(shell, "a", second));
    lv::settle_github_updates(shell, first);
    EXPECT_EQ(g.available_updates.size(), 1u) << "the same instance keeps its answers";

    // The update prompt is open when the player turns to the second instance.
    ASSERT_TRUE(lv::offer_github_update(shell, "a", first));
    lv::settle_github_updates(shell, second);
    EXPECT_TRUE(g.available_updates.empty());
    EXPECT_EQ(g.step, Step::Idle);
    EXPECT_FALSE(g.updating);
    EXPECT_FALSE(lv::install_github(shell, hooks, std::nullopt)) << "nothing left to install";

    // A look-up in the second instance does not make the first one's answers its own.
    lv::settle_github_updates(shell, first);
    answer_check(first);
    lv::settle_github_updates(shell, second);
    ASSERT_TRUE(lv::ask_github(shell, hooks, "https://github.com/o/three", std::nullopt, second));
    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"", repo("c3"), {}, false, {}});
    EXPECT_EQ(lv::github_update_for(g, "a", second), nullptr);
    EXPECT_FALSE(lv::offer_github_update(shell, "a", second));

    // An answer that comes back after the pages moved on is kept for the instance it was asked in only.
    ASSERT_TRUE(lv::ask_github(shell, hooks, "https://github.com/o/r", "a", first));
    lv::settle_github_updates(shell, second);
    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"", repo("c2"), "a", false, {}});
    EXPECT_EQ(lv::github_update_for(g, "a", second), nullptr);
    lv::settle_github_updates(shell, second);
    EXPECT_TRUE(g.available_updates.empty());

    // The game's own folder (no instance id) is an instance of its own.
    lv::settle_github_updates(shell, std::nullopt);
    answer_check(std::nullopt);
    EXPECT_NE(lv::github_update_for(g, "a", std::nullopt), nullptr);
    EXPECT_EQ(lv::github_update_for(g, "a", first), nullptr);
}

TEST(GithubAnswers, AnInstallsEndListsTheModsAgainAndOnlySuccessNotesTheNotice) {
    struct Case {
        const char* name;
        bool failed;
        bool save_fails;
    };
    for (const auto& c : {Case{"installed", false, false}, Case{"failed", true, false}, Case{"not saved", false, true}}) {
        SCOPED_TRACE(c.name);
        Started started;
        auto hooks = started.hooks();
        std::vector<bool> saved;
        hooks.save_settings = [&](const settings::Settings& s) -> base::Result<void> {
            saved.push_back(s.native_mods_noticed);
            if (c.save_fails) return base::fail("settings.json: disk full");
            return {};
        };
        lv::Shell shell;
        settings::Settings settings;
        auto& g = shell.github;
        g.available_updates["a"] = repo("c2");
        lv::apply_github_message(shell, settings, hooks,
                                 sm::RepoChoices{repo("c1"), {{"a", "1.0"}, {"b", "1.0"}}});
        EXPECT_EQ(g.step, Step::ChooseMods);
        ASSERT_TRUE(lv::install_github(shell, hooks, "a"));
        EXPECT_EQ(text_at(started.requests.back(), "mod_id"), "a");

        lv::apply_github_message(shell, settings, hooks, sm::InstallFinished{c.failed, "the sentence"});
        EXPECT_EQ(g.step, Step::Idle);
        EXPECT_FALSE(g.busy);
        EXPECT_TRUE(g.native_list_stale);
        EXPECT_TRUE(shell.home_lists.mods_stale) << "the lists showing its native mods read them again";
        EXPECT_EQ(shell.home_lists.mods_changes, 1u);
        EXPECT_EQ(g.result->text, "the sentence");
        EXPECT_EQ(g.clear_repo_field, !c.failed);
        EXPECT_EQ(g.available_updates.empty(), !c.failed);
        EXPECT_EQ(settings.native_mods_noticed, !c.failed) << "kept in memory even when not saved";
        EXPECT_EQ(saved, c.failed ? std::vector<bool>{} : std::vector<bool>{true});
        EXPECT_EQ(shell.settings_save_error.has_value(), c.save_fails);
    }
}

TEST(GithubAnswers, TheGithubChannelIsDrainedByThePump) {
    Started started;
    auto hooks = started.hooks();
    int redraws = 0;
    hooks.redraw = [&] { ++redraws; };
    lv::Shell shell;
    settings::Settings settings;
    auto [sender, receiver] = sm::make_channel<sm::GithubMessage>();
    shell.github_receiver = std::move(receiver);
    ASSERT_TRUE(sender.send(sm::RepoFailed{"It holds no native mod."}));
    EXPECT_TRUE(lv::pump(shell, settings, hooks));
    EXPECT_EQ(shell.github.result->text, "It holds no native mod.");
    EXPECT_EQ(redraws, 1);
}

}  // namespace
