/*
 * Builds new Java instance records in memory and saves nothing itself. new_java_instance_for makes
 * the record from the target; new_java_instance_like calls it, then adds the launch settings of an
 * existing instance.
 */
#include "content_shared/java_instances.hpp"

#include <algorithm>

#include "base/unicode.hpp"
#include "shared_enums/shared_enums.hpp"

namespace content_shared {
namespace {

using LoaderNames = json::EnumNames<shared_enums::LoaderKind>;

std::optional<shared_enums::LoaderKind> loader_kind(std::string_view name) {
    const auto& names = LoaderNames::names;
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    // The position in the table becomes the enumerator's value, so the table must follow the
    // enum's order without gaps.
    return static_cast<shared_enums::LoaderKind>(it - names.begin());
}

}  // namespace

instances::Meta new_java_instance_for(const JavaTarget& target, installed::Kind kind, std::string_view name) {
    instances::Meta meta;
    meta.name = std::string(base::unicode::trim(name));
    meta.java = instances::JavaGame{};
    meta.java->minecraft = target.minecraft;
    // A loader name missing from the table isn't an error: the record then has no loader.
    if (kind == installed::Kind::Mod && target.loader)
        if (auto loader = loader_kind(*target.loader)) meta.java->loader = instances::Loader{*loader, {}};
    return meta;
}

instances::Meta new_java_instance_like(const JavaTarget& target, installed::Kind kind, std::string_view name,
                                       const instances::Meta& like) {
    auto meta = new_java_instance_for(target, kind, name);
    meta.launch = like.launch;
    // A `like` without a Java part passes on only its launch options.
    if (like.java) {
        meta.java->home = like.java->home;
        meta.java->memory_mb = like.java->memory_mb;
        meta.java->jvm_args = like.java->jvm_args;
        meta.java->window = like.java->window;
    }
    return meta;
}

// Taken by value, so the move leaves the caller's record untouched.
std::optional<std::string> pinned_version(instances::Meta instance) { return std::move(instance.version); }

}  // namespace content_shared
