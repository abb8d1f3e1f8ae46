/*
 * Carries out the instance commands over one set of store roots: each method checks and resolves
 * its input, makes one change through the instance store, and returns the instance as changed.
 * Most results pass through `shown`, which adds whether the instance is selected. Steps that need
 * the web share one session and one download function, both made at first use, so purely local
 * commands never open a session. Errors from a lower step are returned at once, which is why
 * lookups and checks come before the store is written.
 */
#include "instance_service/instance_service.hpp"

#include <fmt/format.h>

#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/instances.hpp"
#include "launch/java_launch.hpp"
#include "list_steps/page_lists.hpp"
#include "settings/settings.hpp"

namespace instance_service {

using instances::ListedInstance;

// `folders` is kept by reference and must outlive this object. A null `http` is allowed; `web`
// then fills it in.
Instances::Instances(const run_context::Folders& folders, std::shared_ptr<http_agent::Session> http)
    : folders_(folders),
      roots_(instances::checked_roots(folders.game_home(), folders.launcher_home())),
      http_(std::move(http)) {}

Instances::~Instances() = default;

// The settings are read when the session asks for its proxy, not here. The callback refers to the
// caller's folders, not to this object.
http_agent::Session& Instances::web() {
    if (!http_)
        http_ = std::make_shared<http_agent::Session>(
            [&folders = folders_] { return settings::load_settings(folders).proxy; });
    return *http_;
}

// Made once and reused. The download function is built over the session that `http_` keeps alive,
// and `fetch_` is declared after it so that it is destroyed first.
const mojang::Fetch& Instances::fetch() {
    if (!fetch_) fetch_ = launch::download_to_memory(web());
    return *fetch_;
}

// The selection is read after the change, which may have made it.
Shown Instances::shown(ListedInstance instance) const {
    // Compared before the instance is moved into the result; afterwards its id could no longer be
    // relied on.
    const bool selected = instances::selected_instance(roots_).id == instance.id;
    return Shown{std::move(instance), selected};
}

Listing Instances::list() const {
    Listing out{instances::reported(instances::list_instances(roots_)), {}};
    // Worked out from the list just read, so the selection is judged against the same instances
    // that are returned.
    out.selected = instances::selected_in(roots_, out.instances).id;
    return out;
}

// Two separate ways: without a Minecraft version the name, copy source and progress are used and
// any loader is ignored; with one, the copy source and progress are ignored.
base::Result<Shown> Instances::create(const CreateRequest& request) {
    if (!request.minecraft) {
        TORVANE_TRY_ASSIGN(auto made, instances::create_instance_from(roots_, request.name, request.copy, request.progress));
        return shown(std::move(made));
    }
    // Version list, version and loader name are all settled before the store is called, so a
    // mistyped one leaves no half-made instance behind.
    TORVANE_TRY_ASSIGN(auto manifest,
                       minecraft_versions::fetch_version_manifest(roots_.launcher_home / "minecraft", fetch()));
    TORVANE_TRY_ASSIGN(auto version, minecraft_versions::resolve_minecraft_version(manifest, *request.minecraft));
    // The id from the version list is what the instance gets, not the text that was asked for.
    const std::string id = version.get().id;
    std::optional<instances::ModdedChoice> modded;
    if (request.loader) {
        TORVANE_TRY_ASSIGN(auto kind, instances::parse_loader_kind(*request.loader));
        // The loader version may be unset; it is handed on as it is for the resolver to choose.
        modded = instances::ModdedChoice{kind, request.loader_version};
    }
    const auto resolve = [this](std::string_view name, std::string_view minecraft,
                                const std::optional<std::string>& asked) {
        return loaders::resolve_loader(name, minecraft, asked, fetch());
    };
    TORVANE_TRY_ASSIGN(auto made, instances::create_java_instance(roots_, request.name, id, modded, resolve));
    return shown(std::move(made));
}

base::Result<std::vector<minecraft_versions::ManifestVersion>> Instances::minecraft_versions(
    const VersionsRequest& request) {
    TORVANE_TRY_ASSIGN(auto manifest,
                       minecraft_versions::fetch_version_manifest(roots_.launcher_home / "minecraft", fetch()));
    std::vector<minecraft_versions::ManifestVersion> kept;
    // Keeps the manifest's order. Entries are moved out, which is fine because the manifest is
    // local to this call.
    for (auto& v : manifest.versions)
        if (list_steps::passes_kind(v.kind, request.snapshots, request.old)) kept.push_back(std::move(v));
    return kept;
}

base::Result<Shown> Instances::set_java(const JavaRequest& request) {
    instances::JavaChange change;
    // A malformed window size fails here, before the instance is even loaded.
    if (request.window) TORVANE_TRY_ASSIGN(change.window, instances::parse_window_size(*request.window));
    TORVANE_TRY_ASSIGN(auto instance, instances::load_instance(roots_, request.instance));
    // Only Java Edition instances have these options, so any other is refused before the change is
    // stored.
    if (!instance.java)
        return base::fail(fmt::format("{} is a Torvane instance: Torvane is not a Java program.",
                                      base::lossy_text(request.instance)));
    // Fields the request left unset stay unset in the change, so the store can tell them from
    // given ones.
    change.home = request.home;
    change.automatic = request.automatic;
    change.memory_mb = request.memory_mb;
    change.jvm_args = request.jvm_args;
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_java(roots_, request.instance, change));
    return shown(std::move(changed));
}

base::Result<Shown> Instances::set_memory(std::string_view instance, std::uint32_t mb) {
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_memory(roots_, instance, mb));
    return shown(std::move(changed));
}

namespace {

// The common gate for loader commands. On success `java` is set, which lets the callers read its
// Minecraft version without checking again.
base::Result<ListedInstance> java_instance_for_loader(const instances::Roots& roots, std::string_view asked) {
    TORVANE_TRY_ASSIGN(auto instance, instances::load_instance(roots, asked));
    if (!instance.java)
        return base::fail(fmt::format("{} is a Torvane instance: mod loaders are for Java instances.",
                                      base::lossy_text(asked)));
    return instance;
}

}  // namespace

// The instance is checked first, then the loader name, and only then is the web asked, for the
// Minecraft version the instance already has.
base::Result<std::vector<loaders::LoaderVersion>> Instances::loader_versions(std::string_view asked,
                                                                            std::string_view loader) {
    TORVANE_TRY_ASSIGN(auto instance, java_instance_for_loader(roots_, asked));
    TORVANE_TRY_ASSIGN(auto kind, instances::parse_loader_kind(loader));
    return loaders::list_loader_versions(kind, instance.java->minecraft, fetch());
}

base::Result<Shown> Instances::set_loader(const LoaderRequest& request) {
    TORVANE_TRY_ASSIGN(auto instance, java_instance_for_loader(roots_, request.instance));
    std::optional<instances::Loader> loader;
    // Trimmed first, so " none " also removes the loader. The comparison is case-sensitive: "None"
    // goes to the resolver as a loader's name.
    auto word = base::unicode::trim(request.loader);
    // With "none" the loader stays empty, the store is told to clear it, and no download is
    // needed.
    if (word != "none")
        TORVANE_TRY_ASSIGN(loader, loaders::resolve_loader(word, instance.java->minecraft, request.version, fetch()));
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_loader(roots_, request.instance, loader));
    return shown(std::move(changed));
}

base::Result<Shown> Instances::rename(std::string_view instance, std::string_view name) {
    TORVANE_TRY_ASSIGN(auto changed, instances::rename_instance(roots_, instance, name));
    return shown(std::move(changed));
}

namespace {

// A block or item name is one of the prepared game files' textures: checked
// against every installed version that has them. With none prepared there is
// nothing to check against yet, and the name is kept as given.
base::Result<void> check_texture(const run_context::Folders& folders, const instances::InstanceIcon& icon) {
    // Other kinds of icon name no game texture, so there is nothing to look up.
    if (icon.kind != instances::InstanceIcon::Kind::Texture) return {};
    bool any_prepared = false;
    for (const auto& tag : game_builds::installed_versions(folders)) {
        if (!game_builds::version_is_prepared(folders, tag)) continue;
        any_prepared = true;
        // One prepared version with the texture is enough. With two versions installed and only
        // one prepared, that one alone decides: if it lacks the name, the icon is refused.
        if (instances::texture_path(icon, folders.prepared_resources(tag))) return {};
    }
    if (!any_prepared) return {};
    return base::fail(fmt::format("{}: give a block or item name (grass_block) or a colour (#3fa7d6)", icon.text));
}

}  // namespace

// Parsing and the texture check both come before the write, so a refused icon leaves the old one
// in place. "none" skips both and passes an empty choice, which clears it.
base::Result<Shown> Instances::set_icon(std::string_view instance, std::string_view icon) {
    std::optional<instances::InstanceIcon> chosen;
    if (icon != "none") TORVANE_TRY_ASSIGN(chosen, instances::parse_instance_icon(icon));
    if (chosen) TORVANE_TRY(check_texture(folders_, *chosen));
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_icon_choice(roots_, instance, chosen));
    return shown(std::move(changed));
}

base::Result<Shown> Instances::set_group(std::string_view instance, const std::optional<std::string>& group) {
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_group(roots_, instance, group));
    return shown(std::move(changed));
}

// The selected flag in the result is read back from the store by `shown` rather than assumed from
// the call having succeeded.
base::Result<Shown> Instances::select(std::string_view instance) {
    TORVANE_TRY_ASSIGN(auto changed, instances::select_instance(roots_, instance));
    return shown(std::move(changed));
}

base::Result<Shown> Instances::pin_version(std::string_view instance, std::string_view version) {
    // Lets the store check a pin against the installed builds without knowing about the folders
    // they lie in.
    auto resolve = [this](const std::optional<std::string>& tag) {
        return game_builds::resolve_game_version(folders_, tag);
    };
    TORVANE_TRY_ASSIGN(auto changed, instances::pin_instance_version(roots_, instance, version, resolve));
    return shown(std::move(changed));
}

// Returns the bare listing without a selected flag, unlike the other edits: the instance has left
// the list, so asking whether it is selected would say nothing useful.
base::Result<ListedInstance> Instances::trash(std::string_view instance) {
    return instances::trash_instance(roots_, instance);
}

}  // namespace instance_service
