/*
 * Clears files that earlier launcher updates left beside the program. A detached thread repeats
 * the removal pass while some file resists, up to the given number of passes.
 */
#include "backend/leftovers.hpp"

#include <string>
#include <system_error>
#include <thread>

#include "backend/folders.hpp"
#include "platform/entries.hpp"
#include "platform/executable.hpp"
#include "platform/threads.hpp"

namespace backend {
namespace fs = std::filesystem;

// For "app" and pid 42, "app.old-7" and "app.update-7" go, while "app.update-42" stays because it
// carries this process's own number.
LeftoverPass remove_update_leftovers(const fs::path& folder, std::string_view exe, std::uint32_t pid) {
    const std::string old_prefix = std::string(exe) + ".old-";
    const std::string update_prefix = std::string(exe) + ".update-";
    const std::string own = update_prefix + std::to_string(pid);
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return LeftoverPass::Unlisted;
    bool all = true;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().native();
        if (!(name.starts_with(old_prefix) || name.starts_with(update_prefix)) || name == own) continue;
        auto info = platform::entry_info(entry.path());
        if (!info || info->kind == platform::EntryKind::Folder) continue;
        // A file that vanished in the meantime counts as removed; another failure asks for a
        // further pass.
        if (auto removed = platform::remove_file(entry.path()); !removed && !removed.error().not_found()) all = false;
    }
    return all ? LeftoverPass::AllRemoved : LeftoverPass::SomeLeft;
}

void start_update_leftover_cleanup(LeftoverTiming timing) {
    const auto& exe = current_exe_path();
    const auto folder = exe.parent_path();
    const auto name = exe.filename().native();
    if (folder.empty() || name.empty()) return;
    const auto pid = static_cast<std::uint32_t>(platform::process_id());
    // Captured by value, because the detached thread outlives this call.
    platform::start_thread("update-leftovers", [folder, name, pid, timing] {
        for (int pass = 0; pass < timing.passes; ++pass) {
            // Pauses fall only between passes: three passes sleep at most twice.
            if (pass > 0) std::this_thread::sleep_for(timing.pause);
            if (remove_update_leftovers(folder, name, pid) != LeftoverPass::SomeLeft) return;
        }
    }).detach();
}

}  // namespace backend
