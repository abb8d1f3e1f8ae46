// The process-wide table of held instance folders.
#include "content/folder_lock.hpp"

#include "platform/locks.hpp"
#include "platform/named_lock.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace content {
namespace {

struct Hold {
    std::thread::id holder;
    unsigned count = 0;
    // The folder's lock in the run folder, held while the process holds the folder.
    platform::NamedLock folder;
};

struct Table {
    std::mutex mutex;
    std::condition_variable freed;
    std::unordered_map<std::string, Hold> held;
};

// Lives until the process ends: a guard dropped during exit still finds it.
Table& table() {
    static Table* instance = new Table;
    return *instance;
}

// Takes the folder for this thread, or says it is another thread's.
bool take(Table& t, const std::string& key) {
    const auto self = std::this_thread::get_id();
    auto [it, inserted] = t.held.try_emplace(key, Hold{self, 1, {}});
    if (inserted) return true;
    if (it->second.holder != self) return false;
    ++it->second.count;
    return true;
}

std::string lexical_key(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path full = folder;
    if (folder.is_relative()) {
        auto here = std::filesystem::current_path(error);
        if (!error) full = here / folder;
    }
    return full.lexically_normal().string();
}

struct FolderFlock {
    platform::NamedLock file;
    bool refused = false;  // another process holds it
};

// A folder that isn't there (not made yet) has nothing for another process to
// lock either, so it goes without; so does one when the run folder can't be made.
FolderFlock lock_folder(const std::string& key, bool wait) {
    std::error_code ec;
    if (!std::filesystem::is_directory(key, ec)) return {};
    const auto path = folder_lock_file(key);
    if (path.empty()) return {};
    auto file = platform::NamedLock::take(path, wait);
    if (file) return {std::move(*file), false};
    return {{}, platform::lock_would_block(file.error())};
}

bool first_hold(Table& t, const std::string& key) { return t.held.at(key).count == 1; }

void store_flock(Table& t, const std::string& key, platform::NamedLock folder) {
    std::lock_guard lock(t.mutex);
    t.held.at(key).folder = std::move(folder);
}

}  // namespace

std::string strip_extended_prefix(std::string_view text) {
    if (text.starts_with("\\\\?\\UNC\\")) return "\\\\" + std::string(text.substr(8));
    if (text.starts_with("\\\\?\\")) return std::string(text.substr(4));
    return std::string(text);
}

std::filesystem::path folder_lock_file(const std::filesystem::path& folder) {
    auto path = platform::folder_lock_path(folder);
    return path ? *path : std::filesystem::path();
}

std::string folder_lock_key(const std::filesystem::path& folder) {
    std::error_code error;
    auto resolved = std::filesystem::canonical(folder, error);
    std::string key = error ? lexical_key(folder) : resolved.string();
    // "/a/b/" and "/a/b" are the same folder.
    while (key.size() > 1 && key.ends_with('/')) key.pop_back();
    return strip_extended_prefix(key);
}

FolderLock FolderLock::acquire(const std::filesystem::path& folder) {
    std::string key = folder_lock_key(folder);
    Table& t = table();
    bool first = false;
    {
        std::unique_lock lock(t.mutex);
        t.freed.wait(lock, [&] { return take(t, key); });
        first = first_hold(t, key);
    }
    // Waiting for another process happens outside the table, so other folders stay free.
    if (first) store_flock(t, key, lock_folder(key, true).file);
    return FolderLock(std::move(key));
}

std::optional<FolderLock> FolderLock::try_acquire(const std::filesystem::path& folder) {
    std::string key = folder_lock_key(folder);
    Table& t = table();
    bool first = false;
    {
        std::lock_guard lock(t.mutex);
        if (!take(t, key)) return std::nullopt;
        first = first_hold(t, key);
    }
    if (!first) return FolderLock(std::move(key));
    auto flock = lock_folder(key, false);
    FolderLock guard(std::move(key));
    if (flock.refused) return std::nullopt;  // the guard gives the table hold back
    store_flock(t, guard.key_, std::move(flock.file));
    return guard;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : key_(std::move(other.key_)) { other.key_.clear(); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        key_ = std::move(other.key_);
        other.key_.clear();
    }
    return *this;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (key_.empty()) return;
    Table& t = table();
    {
        std::lock_guard lock(t.mutex);
        auto it = t.held.find(key_);
        if (it != t.held.end() && --it->second.count == 0) {
            t.held.erase(it);
            t.freed.notify_all();
        }
    }
    key_.clear();
}

}  // namespace content
