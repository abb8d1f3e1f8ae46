// The instance dialog as a player meets it: the real program opened on its
// home page, the dialog opened from the command palette, and what it made
// read back through the command line and the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data_roots.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

class InstanceDialog : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(home / "game"); }

    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"}, {"TORVANE_LAUNCHER_MOTION", "off"}, {"PATH", "/usr/bin:/bin"}});
        return env;
    }
    support::Ran command(const std::vector<std::string>& args) const {
        return window_test::run_program(support::launcher_path(), args, environment());
    }
    json::Value window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["TORVANE_TEST_WINDOW_GRAB"] = (home / "grab").string();
        env["TORVANE_TEST_POINTER"] = steps;
        env["LSAN_OPTIONS"] = std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS;
        for (const auto& [name, value] : extra) env[name] = value;
        auto ran = window_test::run_program(support::launcher_path(), {}, env);
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_EQ(ran.err.find("no item for step"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("test pointer"), std::string::npos) << ran.err;
        auto facts = json::parse(support::read_file(home / "grab" / "window.json"));
        return facts ? std::move(*facts) : json::Value(json::Object{});
    }
    static const json::Value* element(const json::Value& facts, std::string_view id) {
        for (const auto& e : *facts.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id) return &e;
        return nullptr;
    }
    static std::string text_of(const json::Value& facts, std::string_view id) {
        const auto* e = element(facts, id);
        const auto* text = e ? e->find("text") : nullptr;
        return text && text->as_string() ? std::string(*text->as_string()) : "(none)";
    }
    static double number(const json::Value& facts, std::string_view id, std::string_view field) {
        const auto* e = element(facts, id);
        const auto* value = e ? e->find(field) : nullptr;
        return value && value->as_f64() ? *value->as_f64() : value && value->as_u64() ? double(*value->as_u64()) : -1;
    }
    // The listed instance of that name as shown, or null.
    json::Value listed(std::string_view name) const {
        auto ran = command({"--json", "instance", "list"});
        EXPECT_EQ(ran.exit_code, 0) << ran.err;
        auto all = json::parse(ran.out);
        if (all)
            for (const auto& entry : *all->as_array())
                if (entry.find("name")->as_string()->view() == name) return entry;
        return json::Value();
    }
    std::string selected_setting() const {
        auto settings = json::parse(support::read_file(home / "launcher" / "settings.json"));
        const auto* chosen = settings ? settings->find("instance") : nullptr;
        return chosen && chosen->as_string() ? std::string(*chosen->as_string()) : "(none)";
    }

    static constexpr std::string_view open_dialog = "key Ctrl+K; type new inst; key Return; wait-for instance-card; ";
    support::TempDir home;
};

// A new dialog proposes the first free "My Torvane" number (the names
// compared without ASCII case), and its Create makes the instance, selects it
// and closes with the toast.
TEST_F(InstanceDialog, CreatesTheProposedInstanceAndSelectsIt) {
    ASSERT_EQ(command({"instance", "create", "My Torvane"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "create", "my torvane 2"}).exit_code, 0);
    auto facts = window(std::string(open_dialog) + "grab " + (home / "open.png").string());
    EXPECT_EQ(text_of(facts, "instance-caption"), "New instance");
    EXPECT_EQ(text_of(facts, "instance-shown-name"), "My Torvane 3");
    EXPECT_EQ(text_of(facts, "instance-title"), "A new Torvane instance");
    EXPECT_EQ(number(facts, "instance-aside", "width"), 340);
    EXPECT_LE(number(facts, "instance-card", "width"), 1180);
    EXPECT_LE(number(facts, "instance-card", "height"), 820);

    facts = window(std::string(open_dialog) + "click instance-save; wait-for toast-text Created; wait-gone instance-card");
    EXPECT_EQ(text_of(facts, "toast-text"), "Created My Torvane 3");
    EXPECT_EQ(text_of(facts, "shown-page"), "Home");
    const auto made = listed("My Torvane 3");
    ASSERT_TRUE(made.as_object()) << "the instance is listed";
    EXPECT_EQ(selected_setting(), std::string(*made.find("id")->as_string()));
}

// A blank name is refused in the dialog's footer with the fields kept; a copy
// of the selected instance takes its worlds and leaves it as it was; Escape
// closes an idle dialog.
TEST_F(InstanceDialog, RefusesABlankNameAndCopiesTheSelectedInstance) {
    ASSERT_EQ(command({"instance", "create", "Skyblock"}).exit_code, 0);
    ASSERT_EQ(command({"instance", "select", "Skyblock"}).exit_code, 0);
    const auto source = fs::path(std::string(*listed("Skyblock").find("home")->as_string()));
    fs::create_directories(source / "saves/Island");
    std::ofstream(source / "saves/Island/level.dat") << "level";
    std::ofstream(source / "options.txt") << "fov:90\n";

    auto facts = window(std::string(open_dialog) +
                        "click field-InstanceName; key Ctrl+A; key Backspace; key Space; key Space; click instance-save; "
                        "wait-for instance-footer-text name");
    EXPECT_EQ(text_of(facts, "instance-footer-text"), "An instance needs a name.");
    EXPECT_TRUE(element(facts, "instance-card")) << "the dialog stays open";

    facts = window(std::string(open_dialog) +
                   "click instance-from-copy; click field-InstanceName; key Ctrl+A; key Backspace; type Skyblock copy; "
                   "click instance-save; wait-for toast-text Created");
    EXPECT_EQ(text_of(facts, "toast-text"), "Created Skyblock copy");
    const auto copy = listed("Skyblock copy");
    ASSERT_TRUE(copy.as_object());
    const fs::path copied(std::string(*copy.find("home")->as_string()));
    EXPECT_EQ(support::read_file(copied / "saves/Island/level.dat"), "level");
    EXPECT_EQ(support::read_file(copied / "options.txt"), "fov:90\n");
    EXPECT_EQ(support::read_file(source / "saves/Island/level.dat"), "level") << "the source is unchanged";

    facts = window(std::string(open_dialog) + "key Escape; wait-gone instance-card");
    const auto* dialog = element(facts, "instance-dialog");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(*dialog->find("visible")->as_bool()) << "Escape closed it";
}

}  // namespace
