#include "self_update/leftovers.hpp"

#include <string>
#include <system_error>
#include <thread>

#include "platform/entries.hpp"
#include "platform/executable.hpp"
#include "platform/threads.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"

namespace self_update {
namespace fs = std::filesystem;
using run_context::current_exe_path;

namespace {

// "{exe}.old-*" and "{exe}.update-*", except this process's own
// "{exe}.update-{pid}" and "{exe}.update-{pid}-{n}".
struct LeftoverNames {
    std::string old_prefix, update_prefix, own;
    LeftoverNames(std::string_view exe, std::uint32_t pid)
        : old_prefix(std::string(exe) + ".old-"), update_prefix(std::string(exe) + ".update-"),
          own(update_prefix + std::to_string(pid)) {}
    bool match(const std::string& name) const {
        const bool ours = name == own || name.starts_with(own + "-");
        return (name.starts_with(old_prefix) || name.starts_with(update_prefix)) && !ours;
    }
};

}  // namespace

LeftoverPass remove_update_leftovers(const fs::path& folder, std::string_view exe, std::uint32_t pid) {
    const LeftoverNames names(exe, pid);
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return LeftoverPass::Unlisted;
    bool all = true;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().native();
        if (!names.match(name)) continue;
        auto info = platform::entry_info(entry.path());
        if (!info || info->kind == platform::EntryKind::Folder) continue;
        if (auto removed = platform::remove_file(entry.path()); !removed && !removed.error().not_found()) all = false;
    }
    return all ? LeftoverPass::AllRemoved : LeftoverPass::SomeLeft;
}

bool start_update_leftover_cleanup(const fs::path& exe, std::uint32_t pid, LeftoverTiming timing) {
    const auto folder = exe.parent_path();
    const auto name = exe.filename().native();
    if (folder.empty() || name.empty()) return false;
    // Every start looks, whoever left the files: an update's swap, or the
    // setup's replacing of a program that was still running. The first pass
    // runs here: the program's folder holds a few files, and most starts find
    // nothing to remove, where a thread of its own cost a short command like
    // `--version` more than the listing. Only a removal that failed (a
    // program still running from the file) is tried again in the background.
    if (timing.passes <= 0 || remove_update_leftovers(folder, name, pid) != LeftoverPass::SomeLeft) return true;
    if (timing.passes == 1) return true;
    platform::start_thread("update-leftovers", [folder, name, pid, timing] {
        for (int pass = 1; pass < timing.passes; ++pass) {
            std::this_thread::sleep_for(timing.pause);
            if (remove_update_leftovers(folder, name, pid) != LeftoverPass::SomeLeft) return;
        }
    }).detach();
    return true;
}

void start_update_leftover_cleanup(LeftoverTiming timing) {
    (void)start_update_leftover_cleanup(current_exe_path(), static_cast<std::uint32_t>(platform::process_id()), timing);
}

}  // namespace self_update
