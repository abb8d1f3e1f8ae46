// The outbox: one file per queued item in telemetry/outbox, named
// "{day:06}-{kind}-{12 hex}.json" so that names sort by day, with the daily
// counts per kind in telemetry/kept.json and two caps on the folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"
#include "platform/locks.hpp"
#include "torvane-telemetry/item.hpp"

namespace telemetry {

inline constexpr std::array<std::uint32_t, 4> daily_limits = {12, 5, 5, 10};
inline constexpr std::size_t outbox_file_cap = 200;
inline constexpr std::uint64_t outbox_byte_cap = 2'097'152;

// Today's counts of queued items per kind.
struct Kept {
    std::uint32_t day = 0;
    std::array<std::uint32_t, 4> counts{};
};

struct OutboxFile {
    std::filesystem::path path;
    std::uint64_t size = 0;
};

struct OutboxItem {
    std::filesystem::path path;
    Item item;
};

std::filesystem::path telemetry_folder(const std::filesystem::path& data_root);
std::filesystem::path outbox_folder(const std::filesystem::path& data_root);

// Queuing and uploading both read and rewrite the day's bookkeeping and the
// outbox, so they take turns on telemetry/upload.lock across processes.
base::Result<platform::LockFile> lock_telemetry(const std::filesystem::path& data_root);

// True when queued; false when consent does not allow the kind or today's
// limit for it is reached (nothing is written then). `now_secs` is the clock;
// `written`, when given, gets the queued item's file.
base::Result<bool> queue_item(const std::filesystem::path& data_root, const Item& item, std::uint64_t now_secs,
                              std::filesystem::path* written = nullptr);
// The ".json" files of the folder by name (then size); never the temporaries.
std::vector<OutboxFile> outbox_files(const std::filesystem::path& outbox);
// Every readable queued item in listing order; an unreadable file, or one over
// the outbox's own cap, is deleted unread.
std::vector<OutboxItem> outbox_items(const std::filesystem::path& data_root);
// The queued items that consent allows now; the files of all others go.
std::vector<OutboxItem> items_to_send(const std::filesystem::path& data_root);
// Deletes the outbox folder; a missing one is success.
base::Result<void> clear_outbox(const std::filesystem::path& data_root);

}  // namespace telemetry

template <>
struct json::Describe<telemetry::Kept> {
    static constexpr std::string_view name = "Kept";
    static constexpr bool counts_surplus = true;
    static constexpr std::array fields = {
        field<&telemetry::Kept::day>("day", defaulted),
        field<&telemetry::Kept::counts>("counts", defaulted),
    };
};
