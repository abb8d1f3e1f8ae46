// The dialog's rules over a Launcher without a window: the proposed name and
// how it follows the picks, the save request, and the save's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base64.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "line_edit/text_fields.hpp"
#include "new_instance/new_instance.hpp"
#include "page_handlers/page_state.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

namespace {

using launcher_view::Launcher;
using new_instance::Kind;

// The folder is a made-up path under /games, so an instance from here has no files; tests that
// need an icon.png put a real directory in its place.
instances::ListedInstance entry(std::string id, std::string name,
                                instances::InstanceKind kind = instances::InstanceKind::Folder) {
    instances::ListedInstance listed;
    listed.id = std::move(id);
    listed.name = std::move(name);
    listed.kind = kind;
    listed.folder = "/games/" + listed.id;
    return listed;
}

// A Launcher whose hooks record instead of act. start_job notes the name and the request and
// reports success, so no job runs and no answer comes by itself; a test plays the job's part by
// calling a finish_ or store_ function with a message it fills in. Toasts are collected the same
// way, and time stands still until a test moves the clock.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        // "My Torvane" and "my torvane 2" are both taken, so the next proposal is "My Torvane 3".
        // The second is in lower case on purpose of the check: a comparison that minds case would
        // find "My Torvane 2" free.
        launcher.page().instances = {entry("torvane", "Torvane", instances::InstanceKind::Home),
                                     entry("my-torvane", "My Torvane"), entry("my-torvane-2", "my torvane 2"),
                                     entry("skyblock", "Skyblock")};
        launcher.shell_hooks.start_job = [this](std::string_view name, const json::Value& request) -> base::Result<void> {
            // Returning success leaves the dialog waiting for an answer, as after a real start.
            started.emplace_back(name, request);
            return {};
        };
        launcher.shell_hooks.show_toast = [this](std::string text) { toasts.push_back(std::move(text)); };
    }
    std::string name_field() { return launcher.text_fields.field(line_edit::id_of(line_edit::TextField::InstanceName))->text; }
    // Writes the text straight into the field without any key event, so the dialog has to notice
    // the change by comparing when it next acts.
    void type_name(std::string text) {
        launcher.text_fields.field(line_edit::id_of(line_edit::TextField::InstanceName))->text = std::move(text);
    }
    // The dialog's state belongs to the launcher; this returns a reference, so a test can both
    // read and set it.
    new_instance::DialogState& state() { return new_instance::state_of(launcher); }
    static std::string text(const json::Value& request, std::string_view key) {
        const auto* found = request.find(key);
        // A missing key and a value that is not a string both read "(none)", so this alone can't
        // tell an absent field from a null one.
        return found && found->as_string() ? std::string(*found->as_string()) : "(none)";
    }

    std::chrono::steady_clock::time_point clock{};
    // The launcher reads the time through this lambda at each call, so adding to clock is enough
    // to let time pass.
    Launcher launcher{[this] { return clock; }};
    std::vector<std::pair<std::string, json::Value>> started;
    std::vector<std::string> toasts;
};

// The proposal follows the kind until the player types a name of their own;
// a cleared field takes it again; a Java Edition kind without Mojang's list
// proposes nothing and refuses to save.
TEST_F(Dialog, TheProposedNameFollowsThePicksUntilThePlayerTypes) {
    new_instance::open_instance_dialog(launcher, std::nullopt);
    EXPECT_EQ(name_field(), "My Torvane 3");
    EXPECT_TRUE(launcher.shell.overlays.instance_dialog_open);

    // Picking Vanilla is what starts the fetch of Mojang's list. Until it is stored there is no
    // version to build a name from, so the old proposal is taken out.
    new_instance::pick_instance_kind(launcher, Kind::Vanilla);
    EXPECT_EQ(name_field(), "") << "no version known yet";
    // The submit is refused inside the dialog; the one job counted below comes from the pick
    // above.
    new_instance::submit_instance_dialog(launcher);
    EXPECT_EQ(state().dialog->error, "Mojang's version list isn't here yet.");
    ASSERT_EQ(started.size(), 1U) << "no save, only the list asked for";
    EXPECT_EQ(started.front().first, "minecraft-versions");

    new_instance::pick_instance_kind(launcher, Kind::Torvane);
    EXPECT_EQ(name_field(), "My Torvane 3");
    // From here the text differs from the proposal, which marks it as the player's. Two changes of
    // kind must leave it as it is.
    type_name("Castle");
    new_instance::pick_instance_kind(launcher, Kind::Modded);
    new_instance::pick_instance_kind(launcher, Kind::Torvane);
    EXPECT_EQ(name_field(), "Castle") << "a typed name stays";
    // Blanks alone count as a cleared field, so the next pick fills in the proposal again.
    type_name("  ");
    new_instance::pick_instance_kind(launcher, Kind::Torvane);
    EXPECT_EQ(name_field(), "My Torvane 3");
}

// A name the dialog fills in leaves the cursor after its last character,
// counted in characters: a name with letters of two bytes too.
TEST_F(Dialog, AFilledInNameLeavesTheCursorAfterItsLastCharacter) {
    // The name has 5 characters in 7 bytes of UTF-8, since two of its letters take two bytes each.
    // With " copy" it is 10 characters in 12 bytes, so a cursor counted in bytes would fail the
    // checks below.
    launcher.page().instances.push_back(entry("grosse", "Gr\u00f6\u00dfe"));
    launcher.settings.instance = "grosse";
    const auto field = [&] { return launcher.text_fields.field(line_edit::id_of(line_edit::TextField::InstanceName)); };
    new_instance::duplicate_selected_instance(launcher);
    EXPECT_EQ(field()->text, "Gr\u00f6\u00dfe copy");
    EXPECT_EQ(field()->cursor, 10U);
    // An anchor equal to the cursor means that no text is selected.
    EXPECT_EQ(field()->anchor, 10U);
    new_instance::close_instance_dialog(launcher);
    new_instance::open_instance_dialog(launcher, std::string("grosse"));
    EXPECT_EQ(field()->cursor, 5U) << "editing opens on the name as it is";
}

// One save runs at a time and nothing closes a busy dialog; the request
// carries the dialog's values and the copy's source.
TEST_F(Dialog, OneSaveAtATimeWithTheDialogsValues) {
    // The selected instance is the one that gets copied, and its id is what the request later
    // carries as copy_from.
    launcher.settings.instance = "skyblock";
    new_instance::duplicate_selected_instance(launcher);
    EXPECT_EQ(name_field(), "Skyblock copy");
    launcher.text_fields.field(line_edit::id_of(line_edit::TextField::InstanceGroup))->text = " PvP";
    new_instance::submit_instance_dialog(launcher);
    new_instance::submit_instance_dialog(launcher);
    ASSERT_EQ(started.size(), 1U) << "a second press while busy starts nothing";
    // Both names refer into started, so they hold as long as no further job is recorded; a growing
    // vector may move its elements.
    const auto& [job, request] = started.front();
    EXPECT_EQ(job, "save-instance");
    EXPECT_EQ(text(request, "name"), "Skyblock copy");
    EXPECT_EQ(text(request, "copy_from"), "skyblock");
    EXPECT_EQ(text(request, "group"), " PvP") << "the job trims it";
    // A copy makes a new instance, so the request names a source but nothing to edit.
    EXPECT_EQ(text(request, "editing"), "(none)");
    EXPECT_TRUE(launcher.shell.overlays.instance_dialog_busy);
    EXPECT_EQ(new_instance::dialog_view(launcher)->save_label, "Copying\u2026");

    // While the save runs, closing reports false and changes nothing.
    EXPECT_FALSE(new_instance::close_instance_dialog(launcher));
    launcher.shell.overlays.instance_dialog_open = false;  // as Escape would, were it not busy
    // This call brings the dialog in line with the overlay flag. Normally a lowered flag closes
    // it; here busy outranks the flag, so the answer still finds its dialog.
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_TRUE(state().dialog) << "a busy dialog stays";
}

// The overlay flag opens what the row menu asked for: an edit of its
// instance, or a copy of the selected one.
TEST_F(Dialog, TheOverlayFlagOpensWhatWasAskedFor) {
    auto& overlays = launcher.shell.overlays;
    overlays.instance_dialog_open = true;
    // With an instance named beside the flag, prepare_instance_dialog opens an edit of it; the
    // flag alone is not what picks the mode.
    overlays.instance_dialog_instance = "skyblock";
    new_instance::prepare_instance_dialog(launcher);
    ASSERT_TRUE(state().dialog);
    EXPECT_EQ(state().dialog->editing, "skyblock");
    EXPECT_EQ(name_field(), "Skyblock");
    EXPECT_EQ(new_instance::dialog_view(launcher)->title, "Edit Skyblock");
    EXPECT_EQ(new_instance::dialog_view(launcher)->kinds.at(2).detail, "Fabric, Quilt, NeoForge or Forge");

    overlays.instance_dialog_open = false;
    // The dialog is still there after the flag goes down; it is this next prepare call that drops
    // it.
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_FALSE(state().dialog) << "Escape lowered the flag";

    launcher.settings.instance = "skyblock";
    overlays.instance_dialog_open = true;
    // A request for a copy takes the selected instance, which is why the selection is set first.
    overlays.instance_dialog_copy = true;
    new_instance::prepare_instance_dialog(launcher);
    ASSERT_TRUE(state().dialog);
    EXPECT_FALSE(state().dialog->editing);
    EXPECT_TRUE(state().dialog->copy_selected);
    EXPECT_EQ(name_field(), "Skyblock copy");
    // The copy request is used up by the opening. Left raised, it would turn the next opening into
    // a copy as well.
    EXPECT_FALSE(overlays.instance_dialog_copy);
}

// A failure after the instance was made turns the dialog into its edit; a
// success closes it, selects the instance and toasts; an answer for a
// dialog since replaced toasts and selects but leaves the open one alone.
TEST_F(Dialog, SaveAnswers) {
    new_instance::open_instance_dialog(launcher, std::nullopt);
    new_instance::submit_instance_dialog(launcher);
    // The generation marks which dialog an answer belongs to. It is kept here to play an outdated
    // answer after another dialog has opened.
    const auto generation = state().dialog->generation;
    shell_messages::InstanceSaved failed;
    failed.generation = generation;
    failed.error = "The Trash is full.";
    // The error and made come together: the save failed, but the instance exists already. Taking
    // made as the edited id keeps the retry from creating a second instance.
    failed.made = "my-torvane-3";
    new_instance::finish_instance_save(launcher, failed);
    ASSERT_TRUE(state().dialog);
    EXPECT_FALSE(state().dialog->busy);
    EXPECT_EQ(state().dialog->error, "The Trash is full.");
    EXPECT_EQ(state().dialog->editing, "my-torvane-3");
    EXPECT_TRUE(toasts.empty());

    // The failure lowered busy, so this submit starts a second job, now as an edit.
    new_instance::submit_instance_dialog(launcher);
    ASSERT_EQ(started.size(), 2U);
    EXPECT_EQ(text(started.back().second, "editing"), "my-torvane-3") << "the retry edits what was made";

    // The player opens another dialog before the answer comes.
    new_instance::open_instance_dialog(launcher, std::string("skyblock"));
    shell_messages::InstanceSaved late;
    // This answer carries the first dialog's generation while the dialog for "skyblock" is open.
    // The save itself succeeded, so its toast and selection still apply.
    late.generation = generation;
    late.editing = true;
    late.id = "my-torvane-3";
    late.name = "My Torvane 3";
    late.plain = true;
    new_instance::finish_instance_save(launcher, late);
    EXPECT_EQ(toasts, std::vector<std::string>{"Saved My Torvane 3"});
    EXPECT_EQ(launcher.settings.instance, "my-torvane-3");
    ASSERT_TRUE(state().dialog);
    EXPECT_EQ(state().dialog->editing, "skyblock") << "the open dialog is left alone";

    // With the open dialog's own generation the same message closes it and lowers the overlay
    // flag.
    late.generation = state().dialog->generation;
    late.id = "torvane";
    new_instance::finish_instance_save(launcher, late);
    EXPECT_FALSE(state().dialog);
    EXPECT_FALSE(launcher.shell.overlays.instance_dialog_open);
    // The Home instance is stored as an empty selection and not by its id, so saving "torvane"
    // clears the setting.
    EXPECT_FALSE(launcher.settings.instance) << "the Home instance is selected by none";
}

// Builds an answer with the given release, 1.21.1 and one old beta, after as many snapshots as
// asked for. The dates come in three lengths: a full time, a day and a bare year.
shell_messages::MinecraftVersionsListed manifest(std::string latest, std::size_t snapshots = 0) {
    shell_messages::MinecraftVersionsListed listed;
    listed.latest_release = latest;
    // Snapshots are numbered from week 10 upwards, so two of them are 24w10a and 24w11a, and the
    // last one is named as the latest.
    if (snapshots) listed.latest_snapshot = "24w" + std::to_string(10 + snapshots - 1) + "a";
    for (std::size_t i = 0; i < snapshots; ++i)
        listed.versions.push_back({"24w" + std::to_string(10 + i) + "a", "snapshot", "2024-03-01T10:00:00+00:00"});
    listed.versions.push_back({latest, "release", "2024-12-03T10:12:57+00:00"});
    listed.versions.push_back({"1.21.1", "release", "2024-08-08"});
    listed.versions.push_back({"b1.7.3", "old_beta", "2011"});
    return listed;
}

// Mojang's list is fetched once per run, and again only from a failure;
// its arrival fills an empty name field and leaves a typed one alone.
TEST_F(Dialog, MojangsListIsAskedOnceAndNamesTheEmptyField) {
    new_instance::open_instance_dialog(launcher, std::nullopt);
    new_instance::pick_instance_kind(launcher, Kind::Vanilla);
    new_instance::pick_instance_kind(launcher, Kind::Modded);
    // Both picks and this prepare call need the list, yet all three share the one job already
    // started.
    new_instance::prepare_instance_dialog(launcher);
    ASSERT_EQ(started.size(), 1U) << "one fetch however often it is asked for";
    EXPECT_EQ(started.front().first, "minecraft-versions");
    EXPECT_EQ(new_instance::picker_view(launcher, false)->list_text, "Asking Mojang for its versions…");

    // The message has an error and a full set of versions; the error decides, and the view shows
    // the failure.
    auto failed = manifest("1.21.4");
    failed.error = "Mojang's version list could not be read.";
    new_instance::store_minecraft_versions(launcher, failed);
    auto view = new_instance::picker_view(launcher, false);
    EXPECT_TRUE(view->list_failed);
    EXPECT_EQ(view->list_text, "Mojang's version list could not be read.");
    new_instance::ask_minecraft_versions(launcher);
    ASSERT_EQ(started.size(), 1U) << "a failed list is not asked for again in this run";

    // A good list that arrives after a failure takes its place. The field is still empty and the
    // kind is Modded with Fabric, which gives "Fabric 1.21.4".
    new_instance::store_minecraft_versions(launcher, manifest("1.21.4", 2));
    EXPECT_EQ(state().minecraft.latest_release, "1.21.4");
    EXPECT_EQ(state().minecraft.latest_snapshot, "24w11a") << "kept as Mojang's list names it";
    EXPECT_EQ(name_field(), "Fabric 1.21.4");
    view = new_instance::picker_view(launcher, false);
    // The list holds five entries: two snapshots, two releases and a beta. With the toggles
    // untouched, 1.21.4 and 1.21.1 remain.
    ASSERT_EQ(view->rows.size(), 2U) << "releases only";
    EXPECT_TRUE(view->rows.front().selected) << "the latest release stands for no pick";
    EXPECT_EQ(view->loader_note, "Installs the newest stable Fabric for Minecraft 1.21.4.");
    new_instance::pick_loader(launcher, new_instance::Loader::Quilt);
    EXPECT_EQ(name_field(), "Quilt 1.21.4") << "the proposal follows while untouched";
    type_name("Mine");
    // A pick of a version would change the proposal, but the typed "Mine" stays.
    new_instance::pick_minecraft_version(launcher, "1.21.1");
    EXPECT_EQ(name_field(), "Mine");

    // An edit dialog's name never follows.
    new_instance::open_instance_dialog(launcher, std::string("skyblock"));
    // In a new instance's dialog an emptied field is filled when the list arrives, as above; in an
    // edit the name belongs to the instance, so it stays empty.
    type_name("");
    new_instance::store_minecraft_versions(launcher, manifest("1.21.5"));
    EXPECT_EQ(name_field(), "");
}

// A picked loader version belongs to the (Minecraft version, loader) pair it
// was picked for: a change of either forgets it, whether or not a Minecraft
// version was chosen (none differs from any version); a change of kind, the
// same pick again and the list toggles keep it.
TEST_F(Dialog, APickedLoaderVersionLastsAsLongAsItsMinecraftVersionAndLoader) {
    using Step = void (*)(Launcher&);
    // minecraft is picked before the loader version and step after it; kept says whether the
    // loader version must survive the step. The steps capture nothing, so they fit a plain
    // function pointer and take the launcher as an argument.
    struct Case {
        const char* name;
        std::optional<std::string> minecraft;
        Step step;
        bool kept;
    } cases[] = {
        {"another loader", std::nullopt, [](Launcher& l) { new_instance::pick_loader(l, new_instance::Loader::Quilt); }, false},
        {"another loader", "1.21.4", [](Launcher& l) { new_instance::pick_loader(l, new_instance::Loader::Quilt); }, false},
        {"the same loader", std::nullopt, [](Launcher& l) { new_instance::pick_loader(l, new_instance::Loader::Fabric); }, true},
        {"a first Minecraft version", std::nullopt, [](Launcher& l) { new_instance::pick_minecraft_version(l, "1.21.4"); }, false},
        {"another Minecraft version", "1.21.4", [](Launcher& l) { new_instance::pick_minecraft_version(l, "1.21.1"); }, false},
        {"the same Minecraft version", "1.21.4", [](Launcher& l) { new_instance::pick_minecraft_version(l, "1.21.4"); }, true},
        {"a change of kind and back", std::nullopt,
         [](Launcher& l) {
             new_instance::pick_instance_kind(l, Kind::Vanilla);
             new_instance::pick_instance_kind(l, Kind::Modded);
         },
         true},
        {"a change of kind and back", "1.21.4",
         [](Launcher& l) {
             new_instance::pick_instance_kind(l, Kind::Vanilla);
             new_instance::pick_instance_kind(l, Kind::Modded);
         },
         true},
        {"the list toggles", "1.21.4",
         [](Launcher& l) {
             new_instance::toggle_snapshots(l);
             new_instance::toggle_old(l);
         },
         true},
    };
    launcher.palette.glass = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " after " + c.minecraft.value_or("no Minecraft version"));
        // Opening again gives each case a new dialog, so no loader version is left over from the
        // case before.
        new_instance::open_instance_dialog(launcher, std::nullopt);
        new_instance::pick_instance_kind(launcher, Kind::Modded);
        new_instance::store_minecraft_versions(launcher, manifest("1.21.4"));
        if (c.minecraft) new_instance::pick_minecraft_version(launcher, *c.minecraft);
        // This has to come after the Minecraft pick above, since that pick would forget the loader
        // version again.
        new_instance::pick_loader_version(launcher, "0.16.9");
        c.step(launcher);
        if (c.kept) EXPECT_EQ(state().dialog->loader_version, "0.16.9");
        else EXPECT_FALSE(state().dialog->loader_version);
    }
}

// The flat picker asks for the loader's versions of the pair it shows; an
// answer for a pair no longer shown, or after the dialog closed, is dropped.
TEST_F(Dialog, LoaderVersionsFollowTheShownPair) {
    launcher.palette.glass = false;
    new_instance::open_instance_dialog(launcher, std::nullopt);
    new_instance::pick_instance_kind(launcher, Kind::Modded);
    new_instance::store_minecraft_versions(launcher, manifest("1.21.4"));
    // 1.20.1 is not in the stored list; the pick is taken as given and becomes part of the pair
    // asked for.
    new_instance::pick_minecraft_version(launcher, "1.20.1");
    new_instance::prepare_instance_dialog(launcher);
    // Two calls stand for two frames that show the same pair; the second must find it already
    // asked for.
    new_instance::prepare_instance_dialog(launcher);
    // One job is Mojang's list, started by the pick of Modded; the other asks for the loader
    // versions.
    ASSERT_EQ(started.size(), 2U) << "the pair is asked for once";
    EXPECT_EQ(text(started.back().second, "loader"), "fabric");
    EXPECT_EQ(text(started.back().second, "minecraft"), "1.20.1");

    // Another loader makes another pair, so the next frame asks again although the Minecraft
    // version is the same.
    new_instance::pick_loader(launcher, new_instance::Loader::Neoforge);
    new_instance::prepare_instance_dialog(launcher);
    ASSERT_EQ(started.size(), 3U);
    // The Minecraft version matches and the loader does not. Storing this would list Fabric's
    // versions under NeoForge.
    shell_messages::LoaderVersionsListed fabric{"1.20.1", "fabric", {{"0.16.9", true}}, std::nullopt};
    new_instance::store_loader_versions(launcher, fabric);
    EXPECT_EQ(new_instance::picker_view(launcher, true)->loader_versions_text, "Loading…") << "Fabric's late answer";

    shell_messages::LoaderVersionsListed neoforge{"1.20.1", "neoforge", {}, std::nullopt};
    // A beta leads the list, followed by 70 stable versions from 47.0.70 down to 47.0.1. The
    // "newest" row must pass over the beta, and of the 71 versions just 60 get a row of their own.
    neoforge.versions.push_back({"47.1.0-beta", false});
    for (int i = 0; i < 70; ++i) neoforge.versions.push_back({"47.0." + std::to_string(70 - i), true});
    new_instance::store_loader_versions(launcher, neoforge);
    auto view = new_instance::picker_view(launcher, true);
    ASSERT_EQ(view->loader_rows.size(), 61U) << "the newest row and 60 versions";
    EXPECT_EQ(view->loader_rows[0].detail, "47.0.70") << "the first stable one";
    // While no loader version is picked, the newest row shows as selected, so the list is not
    // without a selection.
    EXPECT_TRUE(view->loader_rows[0].selected);
    EXPECT_EQ(view->loader_rows[1].detail, "Beta");
    EXPECT_EQ(view->loader_rows[2].detail, "");

    // A Beta row is chosen like a stable one, and the row chosen already
    // keeps the choice; either way one row alone shows as selected.
    for (const char* version : {"47.1.0-beta", "47.1.0-beta", "47.0.69"}) {
        SCOPED_TRACE(version);
        new_instance::pick_loader_version(launcher, std::string(version));
        EXPECT_EQ(state().dialog->loader_version, version);
        view = new_instance::picker_view(launcher, true);
        std::vector<std::string> selected;
        // Collects every selected row, so a second one, such as the newest row left selected,
        // would fail the comparison.
        for (const auto& row : view->loader_rows)
            if (row.selected) selected.push_back(row.id);
        EXPECT_EQ(selected, std::vector<std::string>{std::string("loader-version-") + version});
    }
    EXPECT_EQ(view->loaders[3].detail, "47.0.69") << "the NeoForge tile names the pick";
    EXPECT_EQ(view->loaders[0].detail, "newest stable version");
    // The change to Vanilla hides the loader but does not clear its version, which is there again
    // on the way back.
    new_instance::pick_instance_kind(launcher, Kind::Vanilla);
    new_instance::pick_instance_kind(launcher, Kind::Modded);
    EXPECT_EQ(state().dialog->loader_version, "47.0.69") << "a change of kind keeps the loader version";
    new_instance::pick_minecraft_version(launcher, "1.21.1");
    EXPECT_FALSE(state().dialog->loader_version) << "a new Minecraft version forgets the loader version";

    new_instance::close_instance_dialog(launcher);
    // The answer fits the pair shown last, but with no dialog left it must neither be applied nor
    // open one.
    new_instance::store_loader_versions(launcher, neoforge);
    EXPECT_FALSE(state().dialog);
}

}  // namespace

// An edit of a Fabric 1.21.1 instance of instances.json.
class EditDialog : public Dialog {
protected:
    void SetUp() override {
        // The base has to run first: it assigns the whole instance list, which would wipe out an
        // instance added before it.
        Dialog::SetUp();
        auto modded = entry("modded", "Modded");
        modded.java = instances::JavaGame{};
        modded.java->minecraft = "1.21.1";
        // The stored loader version is what a save must keep as long as neither the Minecraft
        // version nor the loader differs.
        modded.java->loader = instances::Loader{shared_enums::LoaderKind::Fabric, "0.16.9"};
        launcher.page().instances.push_back(modded);
        // Unlike start_job, this hook answers at once. The call is recorded before failing is
        // looked at, so a refused save is counted too.
        launcher.shell_hooks.call = [this](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
            calls.emplace_back(name, request);
            if (failing) return base::fail("instances.json: Permission denied (os error 13)");
            return json::Value(json::Object{});
        };
        new_instance::open_instance_dialog(launcher, std::string("modded"));
        // One frame with the instance's own choice, so that a test can check that it started no
        // count.
        new_instance::prepare_instance_dialog(launcher);
    }
    // No view and a view without lines both give an empty list; tests that use this can't tell the
    // two apart.
    std::vector<std::string> warnings() { return new_instance::warnings_view(launcher).value_or(std::vector<std::string>{}); }
    // Searches from the newest job back and returns null if there is none. The pointer leads into
    // started and may no longer hold once another job is recorded.
    const json::Value* last_job(std::string_view name) {
        for (auto it = started.rbegin(); it != started.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    // Sets the text alone; the value is read and saved when the field loses the focus.
    void type_memory(std::string text) {
        launcher.text_fields.field(line_edit::id_of(line_edit::TextField::MemoryLimit))->text = std::move(text);
    }
    std::vector<std::pair<std::string, json::Value>> calls;
    bool failing = false;
};

// The warnings are counted once per changed choice and shown only for the
// choice they were counted for; the instance's own choice shows none.
TEST_F(EditDialog, ChangeWarningsFollowTheChoice) {
    EXPECT_EQ(last_job("change-warnings"), nullptr) << "its own choice changes nothing";
    // Forge instead of the stored Fabric is a changed choice. The next frame starts the count, and
    // the frame after it must not start another.
    new_instance::pick_loader(launcher, shared_enums::LoaderKind::Forge);
    new_instance::prepare_instance_dialog(launcher);
    new_instance::prepare_instance_dialog(launcher);
    const auto* asked = last_job("change-warnings");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(std::count_if(started.begin(), started.end(), [](const auto& s) { return s.first == "change-warnings"; }),
              1) << "asked once for one choice";
    EXPECT_EQ(text(*asked, "editing"), "modded");
    // Copied out of the request, because the answer has to carry back both the key and the
    // generation to be taken.
    const std::string key = text(*asked, "key");
    const auto generation = *asked->find("generation")->as_u64();

    // The generation is right and the key is wrong, so it is the key that gets this answer
    // dropped.
    shell_messages::ChangeWarningsListed answer{generation, "another choice", {{shell_messages::ChangeWarningKind::LoaderMods, "Fabric", ""}}};
    new_instance::store_change_warnings(launcher, answer);
    EXPECT_TRUE(warnings().empty()) << "an answer for another choice is dropped";
    answer.key = key;
    // Each entry is a kind with up to two values, which the view turns into a sentence: here the
    // version the worlds were saved by and the one picked.
    answer.warnings.push_back({shell_messages::ChangeWarningKind::Worlds, "1.21.1", "1.21.4"});
    new_instance::store_change_warnings(launcher, answer);
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "Its mods made for Fabric stay in its folder but won't load.",
                              "Its worlds were saved by Minecraft 1.21.1: 1.21.4 upgrades them for good, and can't "
                              "open them if it is older."}));

    new_instance::pick_loader(launcher, shared_enums::LoaderKind::Fabric);
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_TRUE(warnings().empty()) << "back to its own choice";
}

// The folder is counted again, a second after the last count was answered,
// for as long as the choice differs: files deleted meanwhile take the box away
// and files added bring it back. Only the latest count's answer is taken.
TEST_F(EditDialog, ChangeWarningsAreCountedAgainWhileTheChoiceDiffers) {
    // The keys of all counts started so far, oldest first; the size tells how often the folder was
    // counted.
    const auto asks = [&] {
        std::vector<std::string> keys;
        for (const auto& [name, request] : started)
            if (name == "change-warnings") keys.push_back(text(request, "key"));
        return keys;
    };
    const auto answer = [&](const std::string& key, std::vector<shell_messages::ListedChangeWarning> listed) {
        // The generation is taken from the latest request whatever key is given, so an old and a
        // new answer differ in the key alone.
        const auto generation = *last_job("change-warnings")->find("generation")->as_u64();
        new_instance::store_change_warnings(launcher, {generation, key, std::move(listed)});
    };
    new_instance::pick_minecraft_version(launcher, "1.21.4");
    new_instance::prepare_instance_dialog(launcher);
    ASSERT_EQ(asks().size(), 1U);
    const auto first = asks().back();
    // Five seconds are well past the pause between counts; the missing answer is what holds the
    // next one back.
    clock += std::chrono::seconds(5);
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_EQ(asks().size(), 1U) << "no second count while the first is unanswered";

    answer(first, {{shell_messages::ChangeWarningKind::VersionMods, "1.21.1", "1.21.4"},
                   {shell_messages::ChangeWarningKind::Worlds, "1.21.1", "1.21.4"}});
    EXPECT_EQ(warnings().size(), 2U);
    // The pause runs from the answer, not from the request. The request went out at 0 s and the
    // answer came at 5 s; at 5.5 s nothing is asked, at 6 s the next count starts.
    clock += std::chrono::milliseconds(500);
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_EQ(asks().size(), 1U) << "at most once a second";
    clock += std::chrono::milliseconds(500);
    new_instance::prepare_instance_dialog(launcher);
    ASSERT_EQ(asks().size(), 2U) << "a second after the answer";
    const auto second = asks().back();
    // The choice is the same in both counts, so the key must hold more than the choice for an
    // earlier answer to be told apart.
    EXPECT_NE(second, first);
    EXPECT_EQ(warnings().size(), 2U) << "the box stays until the new count is in";

    // This has one warning where the box shows two, so taking it by mistake would change the size
    // checked below.
    answer(first, {{shell_messages::ChangeWarningKind::VersionMods, "1.21.1", "1.21.4"}});
    EXPECT_EQ(warnings().size(), 2U) << "an earlier count's answer is dropped";
    // An empty answer to the latest count hides the box but does not end the counting, which goes
    // on while the choice differs.
    answer(second, {});
    EXPECT_TRUE(warnings().empty()) << "mods/ and saves/ were emptied";
    EXPECT_TRUE(new_instance::counting_change_warnings(launcher)) << "still counted: files may come back";
    clock += std::chrono::seconds(1);
    new_instance::prepare_instance_dialog(launcher);
    ASSERT_EQ(asks().size(), 3U);
    answer(asks().back(), {{shell_messages::ChangeWarningKind::Worlds, "1.21.1", "1.21.4"}});
    EXPECT_EQ(warnings().size(), 1U) << "a world put back brings the box back";

    // The version the instance already plays is picked again. From here on even five more seconds
    // start no count.
    new_instance::pick_minecraft_version(launcher, "1.21.1");
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_FALSE(new_instance::counting_change_warnings(launcher)) << "its own choice needs no count";
    clock += std::chrono::seconds(5);
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_EQ(asks().size(), 3U);
}

// A save carries a game change only when the dialog's choice differs from what
// the instance plays; its own loader version is kept only while the version
// and the loader kind stay.
TEST_F(EditDialog, ASaveCarriesTheGameChangeOnlyWhenTheChoiceDiffers) {
    // "(none)" when the save carries no change; else its fields.
    auto change = [this] {
        // save_request just builds the request and starts no job, so it can be read again after
        // each pick. It gives nothing when the dialog refuses to save.
        const auto request = new_instance::save_request(launcher);
        if (!request) return std::string("(refused)");
        const auto* java = request->find("java_change");
        if (!java) return std::string("(none)");
        // Keeps a null or other odd value apart from an object whose fields are missing; both
        // would read as "(none)" below.
        if (!java->is_object()) return std::string("(not an object)");
        return text(*java, "minecraft") + " " + text(*java, "loader") + " " + text(*java, "loader_version");
    };
    EXPECT_EQ(change(), "(none)") << "its own choice";
    new_instance::pick_loader(launcher, shared_enums::LoaderKind::Forge);
    // The stored 0.16.9 is a Fabric version, so with Forge no loader version is sent.
    EXPECT_EQ(change(), "1.21.1 forge (none)");
    new_instance::pick_loader(launcher, shared_enums::LoaderKind::Fabric);
    EXPECT_EQ(change(), "(none)") << "back to its own loader, its version kept";
    new_instance::pick_minecraft_version(launcher, "1.21.4");
    // The loader is Fabric again but the Minecraft version differs, and that alone is enough to
    // leave the stored loader version out.
    EXPECT_EQ(change(), "1.21.4 fabric (none)");
    new_instance::pick_instance_kind(launcher, Kind::Vanilla);
    EXPECT_EQ(change(), "1.21.4 (none) (none)");
    new_instance::pick_instance_kind(launcher, Kind::Torvane);
    // Three times "(none)" means that the change is there as an object without these fields. That
    // is not the single "(none)" of an unchanged choice, which has no java_change at all.
    EXPECT_EQ(change(), "(none) (none) (none)") << "the game itself";
}

// The slider's place times the total goes to the nearest multiple of 64: 0.3 of 16384 is 4915.2,
// or 76.8 steps, so 77 steps and 4928. 0.99 of 8000 is 7920, or 123.75 steps, so 124 steps and
// 7936. Places outside 0 to 1 count as the nearer end, and the result is at least 1, with a total
// of 0 too.
TEST(MemorySlider, StepsOf64WithBothEndsExact) {
    struct Case {
        double t;
        std::uint32_t total, expected;
    };
    const Case cases[] = {{0.3, 16384, 4928}, {1, 16384, 16384}, {1, 16000, 16000}, {0, 16384, 1},
                          {-0.2, 16384, 1},   {1.7, 8000, 8000},   {0.99, 8000, 7936}, {0.999, 8000, 8000}, {0.5, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(new_instance::memory_at(c.t, c.total), c.expected) << c.t << " of " << c.total;
}

// The memory row saves a drag on release and a typed value when the field
// loses the focus, and only what reads as MB and differs from the stored value.
TEST_F(EditDialog, TheMemoryRowSavesOnlyWhatChanged) {
    ASSERT_TRUE(new_instance::memory_view(launcher));
    EXPECT_EQ(new_instance::memory_view(launcher)->shown_mb, 4096U);
    // The total is set by hand, so the results don't depend on the memory of the computer that
    // runs the test.
    state().memory.total_mb = 16384;
    // The press alone would give 4928 and the move gives 8192; one call is made, at the release,
    // with the last value.
    new_instance::press_memory(launcher, 0.3);
    new_instance::move_memory(launcher, 0.5);
    EXPECT_EQ(new_instance::memory_view(launcher)->shown_mb, 8192U) << "the slider follows the drag";
    EXPECT_TRUE(calls.empty()) << "nothing is saved before the release";
    new_instance::release_memory(launcher);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls.back().first, "set-instance-memory");
    EXPECT_EQ(*calls.back().second.find("mb")->as_u64(), 8192U);
    EXPECT_EQ(new_instance::memory_view(launcher)->status, "Saved: the next Play uses at most 8192 MB.");

    const auto memory_field = line_edit::id_of(line_edit::TextField::MemoryLimit);
    new_instance::memory_focus(launcher, true);
    // Read as 8 times 1024, which is 8192. The drag saved that number above, so the comparison is
    // with the value saved last and not with the one the dialog opened with.
    type_memory("8 GB");
    new_instance::memory_focus(launcher, false);
    EXPECT_EQ(calls.size(), 1U) << "8 GB is what is stored";

    new_instance::memory_focus(launcher, true);
    // A text that can't be read as a size marks the field and makes no call. It also takes away
    // the line of the earlier save, which would no longer fit what the field shows.
    type_memory("lots");
    new_instance::memory_focus(launcher, false);
    EXPECT_EQ(calls.size(), 1U);
    EXPECT_TRUE(launcher.text_fields.in_error(memory_field));
    EXPECT_EQ(new_instance::memory_view(launcher)->status, "");

    new_instance::memory_focus(launcher, true);
    type_memory("off");
    // The value differs from the stored 8192, so the call is made and then refused.
    failing = true;
    new_instance::memory_focus(launcher, false);
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(*calls.back().second.find("mb")->as_u64(), 4096U) << "off is the default 4096";
    // The text itself was readable, so the field is not marked; the refusal goes to the status
    // line.
    EXPECT_FALSE(launcher.text_fields.in_error(memory_field));
    const auto failed = new_instance::memory_view(launcher);
    EXPECT_TRUE(failed->status_failed);
    EXPECT_EQ(failed->status, "instances.json: Permission denied (os error 13)");
}

// With no dialog open the memory operations serve the home page's card: they
// follow the selected instance (none for one without a Java game), a drag
// lives through the frames between its press and its release, and choosing
// another instance drops the last save's line.
TEST_F(Dialog, WithoutADialogTheMemoryCardEditsTheSelectedInstance) {
    // Makes an instance that plays a Java game, with its id as the name too; without a value for
    // mb it has no stored memory limit.
    auto java = [](std::string id, std::optional<std::uint32_t> mb) {
        auto made = entry(id, id);
        made.java = instances::JavaGame{};
        made.java->minecraft = "1.21.1";
        made.java->memory_mb = mb;
        return made;
    };
    launcher.page().instances.push_back(java("modded", 6144));
    launcher.page().instances.push_back(java("vanilla", std::nullopt));
    std::vector<json::Value> saves;
    launcher.shell_hooks.call = [&](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
        EXPECT_EQ(name, "set-instance-memory");
        saves.push_back(request);
        return json::Value(json::Object{});
    };
    const auto field = [&] { return launcher.text_fields.field(line_edit::id_of(line_edit::TextField::MemoryLimit))->text; };
    state().memory.total_mb = 16384;

    // Nothing is selected here, which stands for the home instance.
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_FALSE(new_instance::memory_view(launcher)) << "the home instance plays no Java game";
    EXPECT_FALSE(new_instance::memory_instance(launcher));
    // Without an instance to edit, the press must not start a drag that the release could then
    // save.
    new_instance::press_memory(launcher, 0.5);
    new_instance::release_memory(launcher);
    EXPECT_TRUE(saves.empty());

    launcher.settings.instance = "modded";
    // Though no dialog is open, this call is what loads the selected instance's stored value into
    // the field.
    new_instance::prepare_instance_dialog(launcher);
    EXPECT_EQ(new_instance::memory_instance(launcher), "modded");
    EXPECT_EQ(field(), "6144");
    EXPECT_EQ(new_instance::memory_view(launcher)->shown_mb, 6144U);
    // 0.25 of 16384 is 4096. The prepare calls that follow must not put the stored 6144 back while
    // the drag lasts.
    new_instance::press_memory(launcher, 0.25);
    new_instance::prepare_instance_dialog(launcher);
    new_instance::prepare_memory_card(launcher);
    new_instance::release_memory(launcher);
    ASSERT_EQ(saves.size(), 1U) << "the frames between press and release keep the drag";
    EXPECT_EQ(text(saves[0], "instance"), "modded");
    EXPECT_EQ(*saves[0].find("mb")->as_u64(), 4096U);
    // The first release ended the drag, so this one has nothing to save.
    new_instance::release_memory(launcher);
    EXPECT_EQ(saves.size(), 1U) << "one release, one save";
    EXPECT_EQ(new_instance::memory_view(launcher)->status, "Saved: the next Play uses at most 4096 MB.");
    EXPECT_EQ(field(), "4096");

    launcher.settings.instance = "vanilla";
    // The card notices that the selection changed and loads the field again, this time without a
    // stored value.
    new_instance::prepare_memory_card(launcher);
    EXPECT_EQ(new_instance::memory_view(launcher)->status, "") << "another instance, no saved line";
    EXPECT_EQ(field(), "4096") << "no stored value reads as 4096";
    new_instance::memory_focus(launcher, true);
    // 4 times 1024 is 4096, the default. The comparison is with what the instance plays with, so a
    // default that is not stored counts as unchanged.
    launcher.text_fields.field(line_edit::id_of(line_edit::TextField::MemoryLimit))->text = "4 GB";
    new_instance::memory_focus(launcher, false);
    EXPECT_EQ(saves.size(), 1U) << "4 GB is what an instance without a stored value plays with";
}

// The icon section's tiles over a dialog whose instance has its own icon.png
// or not: which tiles show and which one is selected after each click.
class IconSection : public Dialog {
protected:
    void SetUp() override {
        Dialog::SetUp();
        auto own = entry("pictured", "Pictured");
        // A real directory takes the place of the made-up path, so that a test can put an icon.png
        // there before it opens the dialog.
        own.folder = folder.path();
        launcher.page().instances.push_back(own);
    }
    // The ids of the selected tiles, "+picture" when "icon-picture" shows unselected.
    std::string selected() {
        // The ids come in the order of the tiles, with the row of colours last, so the expected
        // texts also fix where the picture tile stands.
        const auto view = new_instance::icon_section_view(launcher);
        if (!view) return "(closed)";
        std::string out;
        for (const auto* row : {&view->tiles, &view->colours})
            for (const auto& tile : *row) {
                if (tile.selected) out += (out.empty() ? "" : " ") + tile.id;
                else if (tile.id == "icon-picture") out += (out.empty() ? "" : " ") + std::string("+picture");
            }
        return out;
    }
    // The job's answer for a picked file: its PNG and a 28 x 14 preview.
    void chosen(std::string png) {
        shell_messages::IconPictureLoaded loaded;
        // The PNG travels as base64 text and its bytes are not decoded as a picture here, which is
        // why "png bytes" will do.
        loaded.png = base64(png);
        // Four bytes for each pixel: 28 times 14 times 4 is 1568 bytes.
        loaded.preview = shell_messages::IconPreviewRaster{28, 14, base64(std::string(28 * 14 * 4, '\x7f'))};
        new_instance::store_icon_picture(launcher, std::move(loaded));
    }
    std::string preview() {
        const auto& held = new_instance::chosen_preview(launcher);
        return held ? std::to_string(held->width) + "x" + std::to_string(held->height) : "(none)";
    }
    static std::string base64(std::string_view bytes) { return platform::encode_base64(bytes); }
    std::string picture_request() {
        const auto request = new_instance::save_request(launcher);
        return request ? text(*request, "picture") : "(refused)";
    }
    support::TempDir folder;
};

TEST_F(IconSection, ANewInstanceStartsOnTheAutomaticMarkAndAChosenFileKeepsATexture) {
    new_instance::open_instance_dialog(launcher, std::nullopt);
    EXPECT_EQ(selected(), "icon-auto") << "no picture tile until a file is chosen";
    // In this section a texture and a chosen file can be held together; the next steps show which
    // of them is selected.
    new_instance::click_icon_tile(launcher, "icon-oak_planks");
    EXPECT_EQ(selected(), "icon-oak_planks");
    chosen("png bytes");
    EXPECT_EQ(selected(), "+picture") << "the chosen file keeps the texture, so neither is selected";
    // Clicking the picture tile gives up the texture, and from then on the save sends the file.
    new_instance::click_icon_tile(launcher, "icon-picture");
    EXPECT_EQ(selected(), "icon-picture");
    EXPECT_EQ(picture_request(), "set");
    new_instance::click_icon_tile(launcher, "icon-#14b8a6");
    EXPECT_EQ(selected(), "icon-#14b8a6") << "a colour drops the chosen picture";
    // The save now asks for no picture at all, the same request as for an instance whose own file
    // is to go.
    EXPECT_EQ(picture_request(), "remove");
}

TEST_F(IconSection, AnOwnPictureIsKeptUntilAnotherChoiceAndAMarkReturnsToIt) {
    // The file has to be there before the dialog opens for the picture tile to start selected. The
    // unnamed stream closes at the end of this statement, so the file is complete by then.
    std::ofstream(folder / "icon.png") << "png";
    new_instance::open_instance_dialog(launcher, std::string("pictured"));
    EXPECT_EQ(selected(), "icon-picture");
    // "keep" leaves the file in the folder as it is; no picture was chosen in this dialog.
    EXPECT_EQ(picture_request(), "keep");
    new_instance::click_icon_tile(launcher, "icon-auto");
    EXPECT_EQ(selected(), "+picture icon-auto") << "the file's tile stays, unselected";
    EXPECT_EQ(picture_request(), "remove") << "saving moves icon.png to the trash";

    // A mark is held as a chosen picture under its own tile, so the picture tile is shown but not
    // selected.
    new_instance::set_icon_mark(launcher, "fabric", support::png_bytes(128, 128));
    EXPECT_EQ(selected(), "+picture icon-logo-fabric");
    EXPECT_FALSE(new_instance::chosen_picture(launcher).empty()) << "the picture tile shows the mark";
    // This drops the mark and goes back to icon.png, where for a newly chosen file the same click
    // selects that file.
    new_instance::click_icon_tile(launcher, "icon-picture");
    EXPECT_EQ(selected(), "icon-picture");
    EXPECT_EQ(picture_request(), "keep") << "back to the instance's own file";
}

// A chosen picture is held with the 28 px preview the flat grid's tile shows:
// a file's as its job made it off the window's thread, a mark's made here at
// the window's scale; a choice without a picture drops both.
TEST_F(IconSection, AChosenPictureOrMarkHoldsIts28PxPreview) {
    new_instance::open_instance_dialog(launcher, std::nullopt);
    EXPECT_EQ(preview(), "(none)");
    chosen("png bytes");
    EXPECT_EQ(preview(), "28x14");
    // A PNG without its preview is refused as a whole, and the picture chosen before stays.
    shell_messages::IconPictureLoaded unshown;
    unshown.png = base64("other png");
    new_instance::store_icon_picture(launcher, unshown);
    EXPECT_EQ(new_instance::chosen_picture(launcher), "png bytes") << "an answer without its preview is no picture";

    // The scale has to be set before the mark, because the preview's pixels are made when the mark
    // is set: 28 times 2 is 56.
    launcher.scale_factor = 2;
    new_instance::set_icon_mark(launcher, "quilt", support::png_bytes(128, 128));
    EXPECT_EQ(preview(), "56x56") << "28 px at scale 2";
    EXPECT_EQ(selected(), "icon-logo-quilt");
    // The picture is decoded before anything is replaced, so the earlier mark keeps both its tile
    // and its preview.
    new_instance::set_icon_mark(launcher, "forge", "not a picture");
    EXPECT_EQ(selected(), "icon-logo-quilt") << "a mark that does not decode changes nothing";
    EXPECT_EQ(preview(), "56x56");
    new_instance::click_icon_tile(launcher, "icon-auto");
    EXPECT_EQ(preview(), "(none)");
}

TEST_F(IconSection, ColourTilesShowTheNamesInitialAndRefusalsGoToTheDialog) {
    new_instance::open_instance_dialog(launcher, std::nullopt);
    const auto initial = [&](std::string name) {
        // The name is typed after the dialog opened, and the section reads the field anew at each
        // view.
        type_name(std::move(name));
        return new_instance::icon_section_view(launcher)->initial;
    };
    EXPECT_EQ(initial(""), "N");
    // Blanks at the start are passed over and the letter is made a capital.
    EXPECT_EQ(initial("  lava pit "), "L");

    shell_messages::IconPictureLoaded refused;
    refused.error = "That file isn't a picture the launcher can read (PNG, JPEG, GIF, WebP).";
    // The refusal lands in the dialog's error line, where a failed save reports as well.
    new_instance::store_icon_picture(launcher, refused);
    EXPECT_EQ(state().dialog->error, refused.error);
    EXPECT_EQ(selected(), "icon-auto") << "nothing else changes";
    new_instance::close_instance_dialog(launcher);
    chosen("late");
    EXPECT_FALSE(state().dialog) << "a load after the dialog closed is dropped";
}

// The aside's colour tile: hexadecimal RGB after any leading "#", black when
// that is empty or not hexadecimal; its letter is the shown name's.
TEST_F(IconSection, TheAsidesColourTileReadsItsTextAndTheShownName) {
    // All leading "#" are dropped, not just one. What is left must be hexadecimal digits alone, so
    // the sign in "#+ff0000" gives black; "#1ffffffff" has nine digits, needs 33 bits and does not
    // fit the 32-bit result, so it gives black too.
    const struct {
        std::string_view text;
        std::uint32_t rgb;
    } cases[] = {{"#ff8800", 0xff8800}, {"##6b4bff", 0x6b4bff}, {"14b8a6", 0x14b8a6}, {"#", 0},
                 {"", 0},               {"#zz", 0},            {"#+ff0000", 0},      {"#1ffffffff", 0}};
    for (const auto& c : cases) EXPECT_EQ(new_instance::aside_colour(c.text), c.rgb) << c.text;

    new_instance::open_instance_dialog(launcher, std::nullopt);
    // The tile's id carries the colour text, which comes back below as a number.
    new_instance::click_icon_tile(launcher, "icon-#14b8a6");
    type_name("");
    auto preview = new_instance::icon_preview(launcher);
    EXPECT_EQ(preview->initial, "N") << "of \"New instance\"";
    EXPECT_EQ(preview->colour, 0x14b8a6U);
    type_name("  lava pit ");
    EXPECT_EQ(new_instance::icon_preview(launcher)->initial, "L");
}

// The flat look's grid over the same dialog state: the picture tile only
// while a picture is to be shown, always selected; the others only without it.
TEST_F(IconSection, TheFlatGridShowsThePictureOnlyWhileItIsToBeShown) {
    // Lists the selected tiles, and the picture tile even when it is not selected. An
    // "(unselected)" in the result would show that the tile was drawn without being the choice.
    const auto flat = [&] {
        const auto grid = new_instance::flat_icon_grid(launcher);
        if (!grid) return std::string("(closed)");
        std::string out;
        for (const auto& tile : grid->tiles)
            if (tile.selected || tile.id == "instance-icon-picture")
                out += (out.empty() ? "" : " ") + tile.id + (tile.selected ? "" : "(unselected)");
        return out;
    };
    new_instance::open_instance_dialog(launcher, std::nullopt);
    // 1 plus 24 plus 8 is 33; the picture tile is not among them, as there is no picture yet.
    EXPECT_EQ(new_instance::flat_icon_grid(launcher)->tiles.size(), 33U) << "none, 24 textures, 8 colours";
    EXPECT_EQ(flat(), "instance-icon-none");
    new_instance::click_flat_icon_tile(launcher, "instance-icon-oak_planks");
    EXPECT_EQ(flat(), "instance-icon-oak_planks");
    // The same steps leave the other section's picture tile unselected; here the chosen file is
    // shown as the selection straight away.
    chosen("png bytes");
    EXPECT_EQ(flat(), "instance-icon-picture") << "the chosen picture outranks the kept texture";
    new_instance::click_flat_icon_tile(launcher, "instance-icon-#c4405a");
    EXPECT_EQ(flat(), "instance-icon-#c4405a") << "a colour drops the chosen picture and its tile";
    EXPECT_EQ(picture_request(), "remove");
    // Four ids that must change nothing: a colour, the other section's id for a texture, the
    // picture tile and the bare prefix. The texture is offered here under its own prefix, so the
    // prefix is checked and not just the ending.
    for (const auto* other : {"instance-icon-#6b4bff", "icon-oak_planks", "instance-icon-picture", "instance-icon-"}) {
        new_instance::click_flat_icon_tile(launcher, other);
        EXPECT_EQ(flat(), "instance-icon-#c4405a") << other << " is no flat tile's click";
    }

    // The folder gets its file before the second opening, which then starts from the instance's
    // own picture and forgets the colour picked above.
    std::ofstream(folder / "icon.png") << "png";
    new_instance::open_instance_dialog(launcher, std::string("pictured"));
    EXPECT_EQ(flat(), "instance-icon-picture");
    EXPECT_EQ(picture_request(), "keep");
    new_instance::click_flat_icon_tile(launcher, "instance-icon-none");
    EXPECT_EQ(flat(), "instance-icon-none") << "the own file's tile goes with it";
    EXPECT_EQ(picture_request(), "remove") << "saving moves icon.png to the trash";
    new_instance::close_instance_dialog(launcher);
    // With no dialog there is no grid, and a late click must not bring one back.
    new_instance::click_flat_icon_tile(launcher, "instance-icon-none");
    EXPECT_EQ(flat(), "(closed)");
}

TEST(GameVersions, DistinctTagsKeepTheFirstPlace) {
    struct Case {
        std::vector<std::string> released, installed, tags;
    };
    // Released tags come first in their order, then the installed ones not listed yet: v0.3.0 is
    // in both lists and keeps its released place. The comparison minds case, so V0.4.0 and v0.4.0
    // stay two entries.
    const Case cases[] = {
        {{}, {"v0.3.0", "v0.2.0"}, {"v0.3.0", "v0.2.0"}},
        {{"v0.4.0", "v0.3.0"}, {"v0.3.0", "imported-ab12"}, {"v0.4.0", "v0.3.0", "imported-ab12"}},
        {{"V0.4.0", "v0.4.0"}, {"v0.4.0"}, {"V0.4.0", "v0.4.0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(new_instance::distinct_version_tags(c.released, c.installed), c.tags);
}

// The rows of a Torvane dialog: "Newest" on the first only, the default's row
// ticked while nothing is chosen, and a released build not installed yet
// asked to install with the save. A release without an archive for this
// computer is offered only once installed, at the installed builds' place.
TEST_F(Dialog, GameVersionRowsAndTheBuildToInstall) {
    // The releases are put into the shell as if loaded, so no fetch is needed for the rows.
    launcher.shell.releases = launcher_view::Shell::Releases::Loaded;
    // Only the tag and the download matter to this test; a download without a value stands for a
    // release that has no archive for this computer.
    const auto release = [](std::string tag, std::optional<std::uint64_t> download) {
        return shell_messages::ListedRelease{std::move(tag), "", "", "", "", download};
    };
    // v0.6.0 and v0.4.0 both lack an archive. v0.4.0 is installed and gets a row; v0.6.0 is not,
    // so it gets none.
    launcher.shell.release_records = {release("v0.6.0", std::nullopt), release("v0.5.0", 1000),
                                      release("nightly-2025-01-07", 2000), release("v0.4.0", std::nullopt)};
    launcher.shell.game_releases = {"v0.6.0", "v0.5.0", "nightly-2025-01-07", "v0.4.0"};
    launcher.shell.installed_versions = {"nightly-2025-01-07", "v0.4.0"};
    // The selected build is the default a new instance would play; its row is ticked until another
    // is picked.
    launcher.settings.selected = "v0.4.0";
    new_instance::open_instance_dialog(launcher, std::nullopt);
    const auto rows = [&] {
        std::string out;
        const auto view = new_instance::game_versions_view(launcher);
        for (const auto& row : view->rows)
            out += row.label + (row.date.empty() ? "" : " " + row.date) + (row.newest ? " newest" : "") +
                   (row.selected ? " ticked" : "") + "; ";
        return out;
    };
    // "(none)" covers both a refused save and a request without an install tag.
    const auto install = [&] {
        const auto request = new_instance::save_request(launcher);
        return request ? text(*request, "install") : "(none)";
    };
    // "Newest" belongs to the first row that is offered, so v0.5.0 has it although v0.6.0 heads
    // the list of releases.
    EXPECT_EQ(rows(), "v0.5.0 newest; Nightly Jan 7; v0.4.0 ticked; ");
    EXPECT_EQ(install(), "(none)") << "the default is installed";

    new_instance::pick_game_version(launcher, "v0.5.0");
    EXPECT_EQ(rows(), "v0.5.0 newest ticked; Nightly Jan 7; v0.4.0; ");
    // v0.5.0 has an archive and is not installed, which together make the save ask for it.
    EXPECT_EQ(install(), "v0.5.0");

    new_instance::pick_game_version(launcher, "v0.4.0");
    EXPECT_FALSE(state().dialog->game_version) << "the default's row clears the choice";
    EXPECT_EQ(rows(), "v0.5.0 newest; Nightly Jan 7; v0.4.0 ticked; ");

    // This tag has no row, but the pick can still be made by a call; the request has to leave it
    // out by itself.
    new_instance::pick_game_version(launcher, "v0.6.0");
    EXPECT_EQ(install(), "(none)") << "a release this computer has no archive of is never installed";

    new_instance::pick_game_version(launcher, "v0.5.0");
    new_instance::pick_instance_kind(launcher, Kind::Vanilla);
    EXPECT_EQ(install(), "(none)") << "a Vanilla dialog installs no build";
}

// The build a new instance asked for installs, or waits behind the install
// that runs; once in, it leaves an installed selection where it is and takes
// the selection only where no selected build is installed.
TEST_F(Dialog, TheBuildANewInstanceInstallsKeepsAnInstalledSelection) {
    // Stands for the builds on disk. The hook below returns it as it is at the time of each call,
    // so a test adds to it to finish an install.
    std::vector<std::string> on_disk = {"v0.4.0"};
    launcher.shell_hooks.installed_versions = [&] { return on_disk; };
    const auto installs = [&] {
        std::vector<std::string> tags;
        for (const auto& [name, request] : started)
            if (name == "install-version") tags.push_back(text(request, "tag"));
        return tags;
    };
    // Plays the answer of a save that asked for a build. No dialog is open; the install starts
    // from the message alone.
    const auto saved_with = [&](std::string tag) {
        shell_messages::InstanceSaved saved;
        saved.id = "new-" + tag;
        saved.name = "New";
        saved.install = std::move(tag);
        new_instance::finish_instance_save(launcher, saved);
    };
    const auto installed = [&](std::string tag) {
        // The build goes on the list before the message is applied, as it would be on disk by
        // then. The tag is copied here and moved below, so the order of the two lines matters.
        on_disk.push_back(tag);
        launcher_view::apply_message(launcher.shell, launcher.settings, launcher.shell_hooks,
                                     shell_messages::VersionInstalled{std::move(tag), std::nullopt});
    };
    launcher.shell.installed_versions = on_disk;
    launcher.settings.selected = "v0.4.0";
    // No install runs yet, so this one starts at once, and the next save finds it running.
    saved_with("v0.5.0");
    saved_with("v0.6.0");
    EXPECT_EQ(installs(), std::vector<std::string>{"v0.5.0"});
    EXPECT_EQ(launcher.shell.queued_release, "v0.6.0") << "the second waits for the first";
    // The end of the first install starts the queued one, with no further call from the test.
    installed("v0.5.0");
    EXPECT_EQ(launcher.settings.selected, "v0.4.0");
    EXPECT_EQ(installs(), (std::vector<std::string>{"v0.5.0", "v0.6.0"}));
    installed("v0.6.0");
    EXPECT_EQ(launcher.settings.selected, "v0.4.0") << "the queued one was asked for by its instance too";

    // Nothing selected that is installed: the new build becomes the selection.
    launcher.settings.selected = "v0.1.0";
    saved_with("v0.7.0");
    installed("v0.7.0");
    EXPECT_EQ(launcher.settings.selected, "v0.7.0");
}
