// What a run learnt of a file (the jar entry a copy holds, a digest, what a
// java reports) kept together with the file's stamp, so that the next run
// trusts it while the file keeps that stamp instead of reading the file
// again. A stamp is the file's identity (device, inode), size and times: any
// write, replacement or rename changes it, and the kernel sets the change
// time, which nobody can set back. A file whose times are not older than the
// table itself may have changed within one tick of the clock after it was
// stamped, so it is never trusted: it is read, and the table saved again.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/error.hpp"
#include "platform/entries.hpp"

namespace torvane_prepare {

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const platform::EntryInfo& info);
// The stamp of the regular file at `path` (links followed); none for anything else or a failure.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

class StampTable {
public:
    explicit StampTable(std::string scope = {}) : scope_(std::move(scope)) {}
    StampTable(StampTable&& other) noexcept;
    StampTable& operator=(StampTable&&) = delete;

    // The table saved in `file` for `scope` (what its names are relative
    // to); empty when the file is missing, unreadable, of another scope or
    // not a table at all, since everything it would say can be found again.
    static StampTable load(const std::filesystem::path& file, std::string_view scope);

    // What was recorded for `name` when `now` is the stamp recorded with it
    // and older than the table; else none. Safe from any thread.
    std::optional<std::string> value(std::string_view name, const FileStamp& now) const;
    // Records `value` for `name`; a name with a line break, or a value with
    // a tab or one, is not kept. Safe from any thread.
    void put(std::string_view name, const FileStamp& stamp, std::string_view value);
    std::size_t size() const;
    // Every name recorded, in no particular order.
    std::vector<std::string> names() const;

    // Whether saving would change what a later `load` gives: an entry put
    // that differs from the one loaded, or an entry not trusted for being
    // too new, which a save makes old enough.
    bool changed() const;
    // The table's scope and entries written to `file` (replaced atomically).
    base::Result<void> save(const std::filesystem::path& file) const;

private:
    struct Entry {
        FileStamp stamp;
        std::string value;
        bool operator==(const Entry&) const = default;
    };
    std::string scope_;
    std::int64_t written_ns_ = 0;  // the loaded file's write time
    std::unordered_map<std::string, Entry> entries_;
    bool changed_ = false;
    mutable std::atomic<bool> too_new_{false};
    mutable std::shared_mutex lock_;
};

// Work whose outputs follow from a few input files alone (the reference
// bundle from the two jars): the table in `file` names each input and each
// output with its stamp once the work is done, and while every one of them
// keeps it the work need not be done again. The inputs' stamps are taken
// when this is made, before they are read, so an input written meanwhile
// shows another stamp next time.
class KeptWork {
public:
    KeptWork(std::filesystem::path file, std::string scope, const std::vector<std::filesystem::path>& inputs);

    // The last finished work had these inputs, and its outputs are as it left them.
    bool holds() const;
    // Records what the work wrote (full paths); safe from any thread.
    void wrote(const std::filesystem::path& output);
    // Saves the inputs' and outputs' stamps; only a saving, so a failure
    // costs the next run the work itself.
    void keep();

private:
    std::filesystem::path file_;
    std::string scope_;
    std::vector<std::pair<std::filesystem::path, std::optional<FileStamp>>> inputs_;
    StampTable known_;
    mutable std::mutex outputs_lock_;
    std::vector<std::filesystem::path> outputs_;
};

}  // namespace torvane_prepare
