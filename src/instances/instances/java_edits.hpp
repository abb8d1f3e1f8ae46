// Edits of an instance's Minecraft: Java Edition settings, and its switch
// between Torvane and Java Edition, which parks the Java settings aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.hpp"
#include "instances/list.hpp"

namespace instances {

base::Result<ListedInstance> set_instance_memory(const Roots& roots, std::string_view asked, std::uint32_t mb);

// Not given: no change; default: the game's own size; else a width and height.
struct WindowChoice {
    bool to_default = false;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
};
struct JavaChange {
    std::optional<std::filesystem::path> home;
    bool automatic = false;
    std::optional<std::uint32_t> memory_mb;
    std::optional<std::string> jvm_args;  // trimmed; empty clears them
    std::optional<WindowChoice> window;
};
base::Result<ListedInstance> set_instance_java(const Roots& roots, std::string_view asked,
                                                   const JavaChange& change);
base::Result<ListedInstance> set_instance_loader(const Roots& roots, std::string_view asked,
                                                     std::optional<Loader> loader);

// No `minecraft`: the instance plays Torvane.
struct JavaChoice {
    std::optional<std::string> minecraft;
    std::optional<Loader> loader;
};
// The change itself, for tests and other callers holding a record.
void apply_java_choice(Meta& meta, const JavaChoice& choice);
base::Result<ListedInstance> set_instance_java_choice(const Roots& roots, std::string_view asked,
                                                          const JavaChoice& choice);

// Picks a concrete loader: the loader's name ("fabric", ...), the Minecraft
// version and the asked loader version (none: the default pick). The mod
// loaders module provides it; it sits above this one.
using LoaderResolver = std::function<base::Result<Loader>(
    std::string_view name, std::string_view minecraft, const std::optional<std::string>& version)>;

// The new-instance dialog's choice: vanilla (no loader) or modded.
struct ModdedChoice {
    shared_enums::LoaderKind kind = shared_enums::LoaderKind::Fabric;
    std::optional<std::string> version;  // none: the loader's default pick
};
// A new Java Edition instance; a loader that can't be resolved makes none.
base::Result<ListedInstance> create_java_instance(const Roots& roots, std::string_view name,
                                                      std::string_view minecraft,
                                                      const std::optional<ModdedChoice>& modded,
                                                      const LoaderResolver& resolve);
// A choice whose loader has an empty version gets the default pick for its
// Minecraft version; any other comes back as it is.
base::Result<JavaChoice> resolve_java_choice(const JavaChoice& choice, const LoaderResolver& resolve);

// "1280x720", "1280 × 720", "+1280x+720" (1 to 16384 each) or "default".
base::Result<WindowChoice> parse_window_size(std::string_view text);

}  // namespace instances
