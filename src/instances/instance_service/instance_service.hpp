// The instance commands' services for all three front ends: listing,
// creating (Java Edition ones with their version and loader resolved on the
// web), editing, selecting and deleting instances. Each returns the instance
// as it is now; printing it is the front end's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_context/folders.hpp"
#include "base/error.hpp"
#include "instances/list.hpp"
#include "loaders/loaders.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "mojang/mojang.hpp"

namespace http_agent {
class Session;
}

namespace instance_service {

// An instance and whether it is the selected one.
struct Shown {
    instances::ListedInstance instance;
    bool selected = false;
};

struct CreateRequest {
    std::string name;
    std::optional<std::string> copy = std::nullopt;       // a copy of this instance
    std::optional<std::string> minecraft = std::nullopt;  // a Java Edition instance of this version
    std::optional<std::string> loader = std::nullopt;     // with this mod loader
    std::optional<std::string> loader_version = std::nullopt;
};

struct VersionsRequest {
    bool snapshots = false;
    bool old = false;  // old betas and alphas
};

struct JavaRequest {
    std::string instance;
    std::optional<std::filesystem::path> home = std::nullopt;
    bool automatic = false;
    std::optional<std::uint32_t> memory_mb = std::nullopt;
    std::optional<std::string> jvm_args = std::nullopt;
    std::optional<std::string> window = std::nullopt;  // "default" or "{width}x{height}"
};

struct LoaderRequest {
    std::string instance;
    std::string loader;  // a loader's name, or "none"
    std::optional<std::string> version = std::nullopt;
};

// The instance services of one command, over the instance store's roots with
// the check of carried mods; the web only once a step goes on it.
class Instances {
public:
    // `http` is the run's session; without one the first step on the web
    // makes its own with the settings' proxy.
    explicit Instances(const run_context::Folders& folders, std::shared_ptr<http_agent::Session> http = nullptr);
    ~Instances();
    Instances(const Instances&) = delete;
    Instances& operator=(const Instances&) = delete;

    const instances::Roots& roots() const { return roots_; }

    // Every instance, the selected one marked.
    std::vector<Shown> list() const;
    // Empty, a copy, or a Java Edition instance; a version or loader that can't
    // be resolved makes none.
    base::Result<Shown> create(const CreateRequest& request);
    // Minecraft: Java Edition's versions, releases and the kinds asked.
    base::Result<std::vector<minecraft_versions::ManifestVersion>> minecraft_versions(const VersionsRequest& request);
    base::Result<Shown> set_java(const JavaRequest& request);
    // The loader's versions for a Java Edition instance's Minecraft version.
    base::Result<std::vector<loaders::LoaderVersion>> loader_versions(std::string_view instance, std::string_view loader);
    base::Result<Shown> set_loader(const LoaderRequest& request);
    base::Result<Shown> rename(std::string_view instance, std::string_view name);
    // "none" clears the icon.
    base::Result<Shown> set_icon(std::string_view instance, std::string_view icon);
    base::Result<Shown> set_group(std::string_view instance, const std::optional<std::string>& group);
    base::Result<Shown> select(std::string_view instance);
    // "latest" follows the selection; else an installed build.
    base::Result<Shown> pin_version(std::string_view instance, std::string_view version);
    // Into the Trash; the listing as it was, its path the Trash's.
    base::Result<instances::ListedInstance> trash(std::string_view instance);

private:
    Shown shown(instances::ListedInstance instance) const;
    const mojang::Fetch& fetch();

    const run_context::Folders& folders_;
    instances::Roots roots_;
    std::shared_ptr<http_agent::Session> http_;
    std::optional<mojang::Fetch> fetch_;
};

}  // namespace instance_service
