/*
 * Keeps queued telemetry as files on disk, within a daily limit per kind and two caps on the
 * folder. queue_item takes the lock, checks the day's count, makes room by dropping the oldest
 * names, then writes the item and the new count. For sending, items_to_send filters what
 * outbox_items could parse, and both delete the files they turn down. The listing and clearing
 * functions take no lock themselves, so a caller that must not overlap with queuing holds
 * lock_telemetry around them.
 */
#include "torvane-telemetry/outbox.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/files.hpp"

namespace fs = std::filesystem;

namespace telemetry {
namespace {

// A missing, damaged or oversized file counts as a fresh day, as does one from another day, so the
// counts restart at zero without a separate reset.
Kept read_kept(const fs::path& data_root, std::uint32_t today) {
    auto text = platform::read_bytes(telemetry_folder(data_root) / "kept.json", 4096);
    if (!text) return {today, {}};
    auto kept = json::decode_bytes<Kept>(*text);
    if (!kept || kept->day != today) return {today, {}};
    return *kept;
}

void remove_quietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Oldest names first, until the new item fits under both caps.
base::Result<void> make_room(const fs::path& outbox, std::uint64_t incoming) {
    const auto files = outbox_files(outbox);
    std::size_t count = files.size();
    std::uint64_t total = 0;
    for (const auto& f : files) total += f.size;
    for (const auto& f : files) {
        // The count must be strictly below the cap to leave a place for the new file: with 200
        // small files one goes, and 199 ends the loop.
        if (count < outbox_file_cap && total + incoming <= outbox_byte_cap) break;
        std::error_code failed;
        fs::remove(f.path, failed);
        // A file that cannot be deleted stops the queuing, as the caps could not be kept
        // otherwise.
        if (failed) return base::fail(base::file_error(f.path, failed.value()));
        --count;
        total -= f.size;
    }
    return {};
}

}  // namespace

fs::path telemetry_folder(const fs::path& data_root) { return data_root / "telemetry"; }
fs::path outbox_folder(const fs::path& data_root) { return telemetry_folder(data_root) / "outbox"; }

base::Result<platform::LockFile> lock_telemetry(const fs::path& data_root) {
    const auto folder = telemetry_folder(data_root);
    std::error_code made;
    // The lock file lives in this folder, which must exist before it can be opened.
    fs::create_directories(folder, made);
    if (made) return base::fail(base::file_error(folder, made.value()));
    return platform::open_locked_waiting(folder / "upload.lock", platform::LockMode::Exclusive);
}

base::Result<bool> queue_item(const fs::path& data_root, const Item& item, std::uint64_t now_secs, fs::path* written) {
    if (!load_telemetry_consent(data_root).allows(item.kind())) return false;
    if (auto refused = check_item(item)) return base::fail(base::Error(*refused));
    // Held until the function returns, so that reading the count, making room and both writes form
    // one step for other processes.
    TORVANE_TRY_ASSIGN(auto lock, lock_telemetry(data_root));
    const auto today = telemetry_day(now_secs);
    Kept kept = read_kept(data_root, today);
    // The kind's number indexes the counts, the limits and the names alike, so these must keep the
    // same order.
    const auto index = static_cast<std::size_t>(item.kind());
    if (kept.counts[index] >= daily_limits[index]) return false;
    const std::string text = to_json_compact(item);
    const auto outbox = outbox_folder(data_root);
    std::error_code made;
    fs::create_directories(outbox, made);
    if (made) return base::fail(base::file_error(outbox, made.value()));
    TORVANE_TRY(make_room(outbox, text.size()));
    TORVANE_TRY_ASSIGN(auto random, random_hex(6));
    // The name carries the item's own day, while the limit counts by today. Padding with zeros
    // makes text order match day order: "000099" comes before "000100".
    const auto name = fmt::format("{:06}-{}-{}.json", item.day, kind_names[index], random);
    TORVANE_TRY(write_atomically(outbox / name, text));
    ++kept.counts[index];
    // Written after the item, so a failed item write uses up none of the day's limit.
    TORVANE_TRY(write_atomically(telemetry_folder(data_root) / "kept.json", json::to_string(kept)));
    if (written) *written = outbox / name;
    return true;
}

std::vector<OutboxFile> outbox_files(const fs::path& outbox) {
    std::vector<OutboxFile> files;
    std::error_code failed;
    // The error-code forms do not throw: a missing folder gives an empty list, and an error midway
    // ends the listing with what was found.
    for (fs::directory_iterator it(outbox, failed), end; !failed && it != end; it.increment(failed)) {
        const auto& path = it->path();
        if (path.extension() != ".json") continue;
        std::error_code unreadable;
        // is_regular_file follows links, so links need their own test to be left out.
        if (!it->is_regular_file(unreadable) || it->is_symlink(unreadable)) continue;
        const auto size = it->file_size(unreadable);
        if (unreadable) continue;
        files.push_back({path, size});
    }
    std::sort(files.begin(), files.end(), [](const OutboxFile& a, const OutboxFile& b) {
        // filename() returns a temporary, so its text is copied here; a reference to it would
        // dangle.
        const auto an = a.path.filename().native(), bn = b.path.filename().native();
        return an != bn ? an < bn : a.size < b.size;
    });
    return files;
}

std::vector<OutboxItem> outbox_items(const fs::path& data_root) {
    std::vector<OutboxItem> items;
    for (auto& file : outbox_files(outbox_folder(data_root))) {
        // No queued item can be larger than the whole outbox, so a bigger
        // file is junk and is never read into memory.
        auto bytes = file.size > outbox_byte_cap ? base::Result<std::string>(base::fail(base::Error("too large")))
                                                 : platform::read_bytes(file.path, outbox_byte_cap);
        if (bytes) {
            if (auto item = item_from_json(*bytes)) {
                // The path is moved away only on success; the deletion below still needs it in the
                // other cases.
                items.push_back({std::move(file.path), std::move(*item)});
                continue;
            }
        }
        remove_quietly(file.path);
    }
    return items;
}

std::vector<OutboxItem> items_to_send(const fs::path& data_root) {
    const auto consent = load_telemetry_consent(data_root);
    auto items = outbox_items(data_root);
    // The predicate also deletes the file, so an item whose consent was withdrawn disappears from
    // both the list and the disk.
    std::erase_if(items, [&](const OutboxItem& queued) {
        if (consent.allows(queued.item.kind())) return false;
        remove_quietly(queued.path);
        return true;
    });
    return items;
}

base::Result<void> clear_outbox(const fs::path& data_root) {
    const auto outbox = outbox_folder(data_root);
    std::error_code failed;
    // kept.json lies outside this folder, so clearing does not give back the day's used limits.
    fs::remove_all(outbox, failed);
    if (failed && failed != std::errc::no_such_file_or_directory) return base::fail(base::file_error(outbox, failed.value()));
    return {};
}

}  // namespace telemetry
