// One content operation at a time per instance folder, inside this process.
// Installs, removals, switching mods on or off and the revocation pass call
// each other while they hold the folder, so the lock is re-entrant for the
// thread that holds it. The first hold in the process also takes an `flock` on
// the folder's lock file in the launcher's run folder, so a command run beside
// the window waits for it too; the file goes when the lock is let go, and
// nothing is ever left in the player's folder. (Not on the folder itself:
// atomic writes with a fixed temporary name flock the folder they write in.)
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace content {

class FolderLock {
public:
    // Waits as long as another thread or process holds the folder; never fails.
    static FolderLock acquire(const std::filesystem::path& folder);
    // Nothing at once when another thread or process holds the folder.
    static std::optional<FolderLock> try_acquire(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Releases one hold, whichever thread drops the guard.
    ~FolderLock();

    const std::string& key() const { return key_; }

private:
    explicit FolderLock(std::string key) : key_(std::move(key)) {}
    void release();

    std::string key_;  // empty once moved from
};

// The key a folder is locked under: its resolved path when the file system
// can resolve it, else the path made absolute against the working folder.
// Linux names are case-sensitive, so keys compare exactly.
std::string folder_lock_key(const std::filesystem::path& folder);
// The file in the run folder that processes lock for `folder` (one name for
// every path that reaches it); empty when the folder or the run folder can't
// be looked at.
std::filesystem::path folder_lock_file(const std::filesystem::path& folder);
// Drops an extended-length prefix from a path text: "\\?\UNC\server\x"
// becomes "\\server\x" and "\\?\C:\x" becomes "C:\x". Paths as Windows gives
// them can reach us in stored records.
std::string strip_extended_prefix(std::string_view text);

}  // namespace content
