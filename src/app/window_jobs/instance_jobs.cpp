// The instance dialog's save and its two version lists, run as the instance
// commands run their services. A window that goes mid-save still has the
// save finish on disk: only its answer is dropped.
#include "window_jobs/instance_jobs.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "instance_service/instance_service.hpp"
#include "instances/change_warnings.hpp"
#include "instance_icons/instance_icons.hpp"
#include "instances/icon_picture.hpp"
#include "instances/instances.hpp"
#include "platform/base64.hpp"
#include "platform/files.hpp"
#include "platform/trash.hpp"
#include "shell_messages/instance_requests.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

// No Minecraft version: the game itself; a loader of no kind known: none.
instances::JavaChoice choice_of(const sm::JavaChoiceRow& row) {
    instances::JavaChoice choice;
    choice.minecraft = row.minecraft;
    if (row.loader)
        if (auto kind = instances::parse_loader_kind(*row.loader))
            choice.loader = instances::Loader{*kind, row.loader_version.value_or("")};
    return choice;
}

std::optional<instances::JavaChoice> choice_of(const std::optional<sm::JavaChoiceRow>& row) {
    return row ? std::optional(choice_of(*row)) : std::nullopt;
}

instance_service::DialogSave save_of(const sm::SaveInstance& request) {
    instance_service::DialogSave save;
    if (request.icon) {
        auto parsed = instances::parse_instance_icon(*request.icon);
        if (parsed) save.icon = std::move(*parsed);
    }
    save.name = request.name;
    save.editing = request.editing;
    save.copy_from = request.copy_from;
    save.group = request.group;
    save.version = request.version;
    save.set_version = request.set_version;
    save.java = choice_of(request.java);
    save.java_change = choice_of(request.java_change);
    if (request.picture == "remove") save.picture = instance_service::DialogSave::Picture::Remove;
    if (request.picture == "set") {
        auto png = platform::decode_base64(request.png.value_or(""));
        if (png) {
            save.picture = instance_service::DialogSave::Picture::Set;
            save.png = std::move(*png);
        }
    }
    return save;
}

sm::InstanceSaved answer_base(const sm::SaveInstance& request) {
    sm::InstanceSaved answer;
    answer.generation = request.generation;
    answer.editing = request.editing.has_value();
    return answer;
}

// The dialog's fields as the request carries them, with its generation and
// the build to install after a new instance.
void save_instance(const Context& context, const sm::SaveInstance& asked, const Post& post) {
    instance_service::Instances service(context.folders);
    auto saved = service.save_dialog(save_of(asked), [](const std::filesystem::path& path) {
        return platform::move_to_trash(path);
    });
    auto answer = answer_base(asked);
    answer.error = std::move(saved.error);
    answer.made = std::move(saved.made);
    if (saved.instance) {
        answer.id = saved.instance->id;
        answer.name = saved.instance->name;
        answer.plain = saved.instance->kind == instances::InstanceKind::Home ||
                       saved.instance->kind == instances::InstanceKind::Folder;
        answer.install = asked.install;
    }
    post(answer);
}

sm::JobMessage save_instance_failed(const json::Value& request, std::string sentence) {
    auto answer = answer_base(request_or_empty<sm::SaveInstance>(request));
    answer.error = std::move(sentence);
    return answer;
}

std::string_view kind_word(minecraft_versions::VersionKind kind) {
    switch (kind) {
    case minecraft_versions::VersionKind::snapshot: return "snapshot";
    case minecraft_versions::VersionKind::old_beta: return "old_beta";
    case minecraft_versions::VersionKind::old_alpha: return "old_alpha";
    default: return "release";
    }
}

// Mojang's list as `instance versions` reads it, every kind kept.
void minecraft_versions_job(const Context& context, const json::Value&, const Post& post) {
    instance_service::Instances service(context.folders);
    auto manifest = service.version_manifest();
    sm::MinecraftVersionsListed answer;
    if (!manifest) {
        answer.error = manifest.error().message();
    } else {
        answer.latest_release = manifest->latest_release;
        answer.latest_snapshot = manifest->latest_snapshot;
        answer.versions.reserve(manifest->versions.size());
        for (const auto& v : manifest->versions)
            answer.versions.push_back({v.id, std::string(kind_word(v.kind)), v.released});
    }
    post(answer);
}

sm::JobMessage minecraft_versions_failed(const json::Value&, std::string sentence) {
    sm::MinecraftVersionsListed answer;
    answer.error = std::move(sentence);
    return answer;
}

// The loader's versions, answered under the request's two names.
void loader_versions_job(const Context& context, sm::ListLoaderVersions asked, const Post& post) {
    sm::LoaderVersionsListed answer;
    answer.minecraft = std::move(asked.minecraft);
    answer.loader = std::move(asked.loader);
    instance_service::Instances service(context.folders);
    auto listed = service.loader_versions_for(answer.loader, answer.minecraft);
    if (!listed) answer.error = listed.error().message();
    else
        for (const auto& v : *listed) answer.versions.push_back({v.version, v.stable});
    post(answer);
}

sm::JobMessage loader_versions_failed(const json::Value& request, std::string sentence) {
    auto asked = request_or_empty<sm::ListLoaderVersions>(request);
    sm::LoaderVersionsListed answer;
    answer.minecraft = std::move(asked.minecraft);
    answer.loader = std::move(asked.loader);
    answer.error = std::move(sentence);
    return answer;
}

sm::ChangeWarningKind warning_kind(instances::ChangeWarning::Kind kind) {
    switch (kind) {
        case instances::ChangeWarning::Kind::OtherLoader: return sm::ChangeWarningKind::LoaderMods;
        case instances::ChangeWarning::Kind::OtherVersion: return sm::ChangeWarningKind::VersionMods;
        case instances::ChangeWarning::Kind::Worlds: break;
    }
    return sm::ChangeWarningKind::Worlds;
}

// What switching the edited instance to the next choice (no Minecraft
// version: the game of the request's build) cannot keep, answered under the dialog's key.
void change_warnings_job(const Context& context, const sm::CountChangeWarnings& asked, const Post& post) {
    sm::ChangeWarningsListed answer;
    answer.generation = asked.generation;
    answer.key = asked.key;
    instance_service::Instances service(context.folders);
    auto entry = instances::load_instance(service.roots(), asked.editing);
    if (entry) {
        instances::JavaChoice now;
        if (entry->java) {
            now.minecraft = entry->java->minecraft;
            now.loader = entry->java->loader;
        }
        const auto next = choice_of(asked.next);
        // Only an installed build's own folder is read for its pin.
        const auto& tag = asked.version;
        const auto installed = game_builds::installed_versions(context.folders);
        const bool known = std::ranges::find(installed, tag) != installed.end();
        const auto pin = game_builds::version_minecraft_pin(context.folders, known ? tag : std::string());
        for (auto& w : instances::change_warnings(entry->folder, now, next, pin))
            answer.warnings.push_back({warning_kind(w.kind), std::move(w.first), std::move(w.second)});
    }
    post(answer);
}

sm::JobMessage change_warnings_failed(const json::Value& request, std::string) {
    // Nothing counted shows no box: the warnings only inform.
    auto asked = request_or_empty<sm::CountChangeWarnings>(request);
    sm::ChangeWarningsListed answer;
    answer.generation = asked.generation;
    answer.key = std::move(asked.key);
    return answer;
}

// A picture file the player picked for an instance's icon, fitted within
// 128 x 128 as PNG, with the preview the flat dialog's 28 px tile shows,
// made here so the window's thread decodes nothing. The size is checked
// before reading and the read itself is capped, so a file that grew
// meanwhile is refused too.
void icon_picture_job(const Context&, const sm::LoadIconPicture& asked, const Post& post) {
    constexpr std::uint64_t largest = 64ULL * 1024 * 1024;
    sm::IconPictureLoaded answer;
    answer.generation = asked.generation;
    const std::filesystem::path path = asked.path;
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    const auto refused = path.string() + ": too big, or unreadable";
    if (failed) {
        answer.error = failed.message();
    } else if (size > largest) {
        answer.error = refused;
    } else if (auto bytes = platform::read_bytes(path, largest); !bytes) {
        answer.error = refused;
    } else if (auto png = instances::icon_from_picture(*bytes); !png) {
        answer.error = png.error().message();
    } else if (auto preview = instance_icons::rasterize_picture(*png, 28, asked.scale); !preview) {
        answer.error = "Not a picture";
    } else {
        answer.png = platform::encode_base64(*png);
        const std::string_view pixels(reinterpret_cast<const char*>(preview->bgra.data()), preview->bgra.size());
        answer.preview = sm::IconPreviewRaster{preview->width, preview->height, platform::encode_base64(pixels)};
    }
    post(answer);
}

sm::JobMessage icon_picture_failed(const json::Value& request, std::string sentence) {
    sm::IconPictureLoaded answer;
    answer.generation = request_or_empty<sm::LoadIconPicture>(request).generation;
    answer.error = std::move(sentence);
    return answer;
}

constexpr Job table[] = {typed_job<sm::LoadIconPicture, icon_picture_job>(icon_picture_failed),
                         typed_job<sm::CountChangeWarnings, change_warnings_job>(change_warnings_failed),
                         typed_job<sm::SaveInstance, save_instance>(save_instance_failed),
                         {sm::ListMinecraftVersions::job, minecraft_versions_job, minecraft_versions_failed},
                         typed_job<sm::ListLoaderVersions, loader_versions_job>(loader_versions_failed)};

}  // namespace

std::span<const Job> instance_jobs() { return table; }

// {"instance", "mb"}: the edited instance's memory limit; a Torvane instance keeps none.
base::Result<sm::Done> set_instance_memory_call(const Context& context, const sm::SetInstanceMemory& request) {
    if (!request.mb || *request.mb == 0 || *request.mb > 0xffffffffULL)
        return base::fail("the memory limit is a whole number of MB");
    instance_service::Instances service(context.folders);
    TORVANE_TRY(service.set_memory(request.instance, static_cast<std::uint32_t>(*request.mb)));
    return sm::Done{};
}

}  // namespace window_jobs
