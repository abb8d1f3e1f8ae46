// The instance dialog's save over real folders: each step's effect on
// instances.json and the instance's files, and what a failure leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "instance_service/instance_service.hpp"
#include "instances/instances.hpp"
#include "run_context/folders.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using instance_service::DialogSave;

namespace {

// Saves through the real service into a temp launcher and game folder, then reads the results back
// from disk and from the instance list.
class DialogSaveTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "game"); }

    // Makes a new service for each save, so a later save does not lean on the service object of an
    // earlier one. The discard is passed in so that a test can choose whether removing a picture
    // works.
    instance_service::DialogSaved save(const DialogSave& request,
                                       const std::function<base::Result<void>(const fs::path&)>& discard) {
        instance_service::Instances service(folders);
        return service.save_dialog(request, discard);
    }
    // A missing name fails the test but still returns an empty record, so the caller can go on
    // without reading an empty result.
    instances::ListedInstance find(std::string_view name) {
        auto found = instances::find_instance(instances::list_instances(roots()).instances, name);
        EXPECT_TRUE(found) << name;
        return found ? *found : instances::ListedInstance{};
    }
    instances::Roots roots() const { return instances::Roots{dir / "game", dir / "launcher"}; }

    support::TempDir dir;
    run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    // Plays the part of the Trash by moving the file to a known name, where a test can check its
    // bytes. The fixed name has room for one picture: a second discard in the same test would
    // replace the first.
    std::function<base::Result<void>(const fs::path&)> trashed = [this](const fs::path& path) -> base::Result<void> {
        fs::rename(path, dir / "trashed.png");
        return {};
    };
};

// A new instance takes the record's name, trimmed group, icon and picture;
// an edit then removes the picture through the discard and keeps the rest.
TEST_F(DialogSaveTest, NewInstanceThenAnEditOfIt) {
    DialogSave request;
    // The spaces around the name and the group are there to be trimmed; the saved record must hold
    // "Skyblock" and "PvP".
    request.name = "  Skyblock ";
    request.group = " PvP ";
    request.icon = instances::InstanceIcon::colour("#ff8800");
    request.set_version = true;
    request.picture = DialogSave::Picture::Set;
    request.png = "\x89PNG picture";
    auto saved = save(request, trashed);
    ASSERT_TRUE(saved.instance) << saved.error.value_or("");
    EXPECT_EQ(saved.instance->name, "Skyblock");
    EXPECT_EQ(saved.instance->group, "PvP");
    EXPECT_EQ(saved.instance->icon, instances::InstanceIcon::colour("#ff8800"));
    EXPECT_EQ(support::read_file(saved.instance->folder / "icon.png"), "\x89PNG picture");
    // The picture's temporary .part file must be gone once the save has succeeded.
    EXPECT_FALSE(fs::exists(saved.instance->folder / "icon.png.part"));

    DialogSave edit;
    // A set id turns the request into an edit of that instance. The group is left unset, which
    // clears the earlier "PvP" instead of keeping it.
    edit.editing = saved.instance->id;
    edit.name = "Skyblock";
    edit.picture = DialogSave::Picture::Remove;
    auto edited = save(edit, trashed);
    ASSERT_TRUE(edited.instance) << edited.error.value_or("");
    // An edit makes no instance, so made stays empty even though the save succeeded.
    EXPECT_FALSE(edited.made);
    EXPECT_FALSE(edited.instance->group) << "an empty group is none";
    EXPECT_FALSE(fs::exists(saved.instance->folder / "icon.png"));
    EXPECT_EQ(support::read_file(dir / "trashed.png"), "\x89PNG picture");
}

// A step failing after the instance was made names the made instance, so
// the dialog can go on as its edit; the edit's own refusals change nothing.
TEST_F(DialogSaveTest, FailuresSayWhatWasMade) {
    DialogSave first;
    first.name = "Island";
    // Island needs a picture so that its copy has one to remove; without it the failing discard
    // below would have nothing to act on.
    first.picture = DialogSave::Picture::Set;
    first.png = "png";
    ASSERT_TRUE(save(first, trashed).instance);

    DialogSave copy;
    copy.name = "Island copy";
    copy.copy_from = find("Island").id;
    copy.picture = DialogSave::Picture::Remove;
    // The copy is made first and only then does removing its picture fail, so the result carries
    // both the error and the id of the new instance.
    auto refused = save(copy, [](const fs::path&) -> base::Result<void> { return base::fail("The Trash is full."); });
    EXPECT_EQ(refused.error, "The Trash is full.");
    ASSERT_TRUE(refused.made);
    EXPECT_EQ(find("Island copy").id, *refused.made);

    // Taken after the failed copy, so the file already lists both instances. Each refused edit
    // below must leave exactly these bytes.
    const std::string before = support::read_file(dir / "launcher/instances.json");
    struct Case {
        const char* what;
        std::string editing;
        std::string name;
        bool game_change;
        std::string error;
    };
    // The last two rows edit "Island copy". ISLAND is refused although the existing name is spelt
    // Island, so names are compared without regard to letter case.
    const Case cases[] = {
        {"the Home instance plays what it was made with", "torvane", "Torvane", true,
         "Torvane plays what it was made with."},
        {"a blank name", *refused.made, "  ", false, "An instance needs a name."},
        {"a taken name", *refused.made, "ISLAND", false,
         "There is already an instance called ISLAND. Choose another name."},
    };
    for (const auto& c : cases) {
        DialogSave edit;
        edit.editing = c.editing;
        edit.name = c.name;
        // Only the Home row asks for another game; the other rows leave the game alone, so that
        // their names alone cause the refusal.
        if (c.game_change) edit.java_change = instances::JavaChoice{std::string("1.21.4"), std::nullopt};
        auto result = save(edit, trashed);
        EXPECT_EQ(result.error.value_or(""), c.error) << c.what;
        EXPECT_FALSE(result.made) << c.what;
        EXPECT_EQ(support::read_file(dir / "launcher/instances.json"), before) << c.what;
    }
}

}  // namespace
