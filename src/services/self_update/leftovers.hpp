// Leftovers of earlier self-updates next to the program, removed at the start.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace self_update {

enum class LeftoverPass { AllRemoved, SomeLeft, Unlisted };

// One pass over `folder`: removes "{exe}.old-*" and "{exe}.update-*" except
// "{exe}.update-{pid}". Folders and links are never followed into.
LeftoverPass remove_update_leftovers(const std::filesystem::path& folder, std::string_view exe, std::uint32_t pid);

struct LeftoverTiming {
    int passes = 10;
    std::chrono::milliseconds pause{500};
};
// One pass now and, while a removal fails, the rest in a background thread
// that start-up does not wait for; nothing to do when the program path has
// no folder or name.
void start_update_leftover_cleanup(LeftoverTiming timing = {});
// The same for a given program; `pid` is the one whose own files are kept.
// Whether a clean-up started.
bool start_update_leftover_cleanup(const std::filesystem::path& exe, std::uint32_t pid, LeftoverTiming timing);

}  // namespace self_update
