// Edits of an instance's Minecraft: Java Edition settings, and its switch
// between Torvane and Java Edition, which parks the Java settings aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "instances/list.hpp"
#include "platform/error.hpp"

namespace instances {

platform::Result<ListedInstance> set_instance_memory(const Roots& roots, std::string_view asked, std::uint32_t mb);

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
platform::Result<ListedInstance> set_instance_java(const Roots& roots, std::string_view asked,
                                                   const JavaChange& change);
platform::Result<ListedInstance> set_instance_loader(const Roots& roots, std::string_view asked,
                                                     std::optional<Loader> loader);

// No `minecraft`: the instance plays Torvane.
struct JavaChoice {
    std::optional<std::string> minecraft;
    std::optional<Loader> loader;
};
// The change itself, for tests and other callers holding a record.
void apply_java_choice(Meta& meta, const JavaChoice& choice);
platform::Result<ListedInstance> set_instance_java_choice(const Roots& roots, std::string_view asked,
                                                          const JavaChoice& choice);

// "1280x720", "1280 × 720", "+1280x+720" (1 to 16384 each) or "default".
platform::Result<WindowChoice> parse_window_size(std::string_view text);

}  // namespace instances
