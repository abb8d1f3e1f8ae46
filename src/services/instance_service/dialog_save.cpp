// The instance dialog's save: the instance made (as `instance create` makes
// it) or its game changed, then its record, then its picture. Each step's
// failure ends the save with its own sentence; what earlier steps did stays.
#include <fmt/format.h>

#include "base/text.hpp"
#include "instance_service/instance_service.hpp"
#include "instances/instances.hpp"
#include "loaders/loaders.hpp"

namespace instance_service {
namespace {

// A failed save never carries an instance, even when some steps were written; `made` is filled
// only if this save created one.
DialogSaved failed(std::string sentence, std::optional<std::string> made) {
    return DialogSaved{std::nullopt, std::move(sentence), std::move(made)};
}

}  // namespace

base::Result<minecraft_versions::VersionManifest> Instances::version_manifest() {
    return minecraft_versions::fetch_version_manifest(roots_.launcher_home / "minecraft", fetch());
}

// Takes the Minecraft version directly, as a new instance has none to read it from. An unknown
// loader name fails before any download.
base::Result<std::vector<loaders::LoaderVersion>> Instances::loader_versions_for(std::string_view loader,
                                                                                 std::string_view minecraft) {
    TORVANE_TRY_ASSIGN(auto kind, instances::parse_loader_kind(loader));
    return loaders::list_loader_versions(kind, minecraft, fetch());
}

DialogSaved Instances::save_dialog(const DialogSave& request,
                                   const std::function<base::Result<void>(const std::filesystem::path&)>& discard) {
    // The instance the later steps work on: the new one's id or the edited one's. `made` stays
    // empty for an edit.
    std::string key;
    std::optional<std::string> made;
    if (!request.editing) {
        CreateRequest create{request.name, request.copy_from};
        if (request.java && request.java->minecraft) {
            // A chosen Minecraft version wins over a copy: the new instance is then a Java Edition
            // one made from nothing.
            create.copy.reset();
            create.minecraft = request.java->minecraft;
            if (const auto& loader = request.java->loader) {
                create.loader = std::string(loaders::loader_word(loader->kind));
                // An empty version is left unset, so the resolver is asked without one instead of
                // for a version named "".
                if (!loader->version.empty()) create.loader_version = loader->version;
            }
        }
        // The local request hides the member function's name, so the call needs `this->`.
        auto created = this->create(create);
        if (!created) return failed(created.error().message(), std::nullopt);
        key = created->instance.id;
        made = key;
    } else {
        key = *request.editing;
        if (request.java_change) {
            auto found = instances::load_instance(roots_, key);
            if (!found) return failed(found.error().message(), std::nullopt);
            // The Home instance and the packs play what they were made with.
            if (found->kind != instances::InstanceKind::Folder)
                return failed(fmt::format("{} plays what it was made with.", base::lossy_text(found->name)),
                              std::nullopt);
            // The web is touched only if the callback runs: `fetch()` is called inside it, not
            // when it is made.
            auto resolve = [this](std::string_view name, std::string_view minecraft,
                                  const std::optional<std::string>& version) {
                return loaders::resolve_loader(name, minecraft, version, fetch());
            };
            auto resolved = instances::resolve_java_choice(*request.java_change, resolve);
            if (!resolved) return failed(resolved.error().message(), std::nullopt);
            // The game change is stored before the details below. If those fail, the edited
            // instance already has its new game.
            auto changed = instances::set_instance_java_choice(roots_, key, *resolved);
            if (!changed) return failed(changed.error().message(), std::nullopt);
        }
    }
    // Runs for new and edited instances alike: creation above took only the name and the game, so
    // group, icon and pin arrive here.
    instances::Details details;
    details.name = request.name;
    details.group = request.group;
    details.icon = request.icon;
    details.version = request.version;
    // Without this flag an empty version could mean either "no pin" or "leave the pin alone".
    details.torvane = request.set_version;
    auto saved = instances::save_instance_details(roots_, key, details);
    if (!saved) return failed(saved.error().message(), made);
    if (request.picture != DialogSave::Picture::Keep) {
        std::optional<std::string> png;
        // For Remove, `png` stays empty, which is how the icon step is told to take the picture
        // away.
        if (request.picture == DialogSave::Picture::Set) png = request.png;
        auto written = instances::set_instance_icon(saved->folder, png, discard);
        // By now the details are saved, although the result reports only the failure.
        if (!written) return failed(written.error().message(), made);
    }
    // Moved out last, since the picture step still needed the saved folder.
    return DialogSaved{std::move(*saved), std::nullopt, std::move(made)};
}

}  // namespace instance_service
