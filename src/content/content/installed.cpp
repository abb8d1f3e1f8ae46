#include "content/installed.hpp"

#include <atomic>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "content/folder_lock.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"
#include "platform/kept_copy.hpp"
#include "platform/process.hpp"

namespace content {

namespace {

std::atomic<std::uint64_t> write_counter{0};

}  // namespace

bool is_content_path(std::string_view file) { return installed::in_pack_or_mod_folder(file); }

namespace {

struct Read {
    installed::Installed root;
    bool broken = false;  // something is there that a save would lose
    bool kept = false;    // and a copy of it is kept, so a save may replace it
};

// `tell` hears the lines about the entries left out (without it they go unsaid),
// before any line about the file itself, as the entries are read first.
Read read_file(const std::filesystem::path& instance, const base::WarningSink& tell = {}) {
    const auto file = instance / installed_file_name;
    auto text = platform::read_text(file, 64 * 1024 * 1024);
    if (!text && text.error().not_found()) return {};
    // The record's reader refuses a repeated `entries`, so a doubled list
    // never silently wins over the first.
    Read failed;
    if (text) {
        installed::Installed root;
        const auto decoded = json::decode_text_into(*text, root);
        // The entries were sorted before the text failed, if it did: the lines
        // about those left out belong to this reading either way.
        if (tell)
            for (const auto& line : root.entries.warnings) tell(line);
        if (decoded) return {std::move(root), false, false};
    }
    // A folder in its place is no file of the player's: the save fails on it.
    if (!platform::holds_a_file_to_keep(file)) return failed;
    const auto copy = platform::keep_unreadable(file, text ? std::optional<std::string_view>(*text) : std::nullopt,
                                                "the content installed through the browser is not listed from it");
    failed.broken = true;
    failed.kept = copy.has_value();
    return failed;
}

}  // namespace

std::vector<installed::Entry> read_installed_entries(const std::filesystem::path& instance,
                                                     const base::WarningSink& warn) {
    const base::WarningSink to_stderr = [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    };
    return std::move(read_file(instance, warn ? warn : to_stderr).root.entries.items);
}

std::string installed_entries_text(std::span<const installed::Entry> entries) {
    installed::Installed root;
    root.entries.items.assign(entries.begin(), entries.end());
    return json::to_string_pretty(root);
}

base::Result<void> write_installed_entries(std::span<const installed::Entry> entries,
                                               const std::filesystem::path& instance) {
    auto lock = FolderLock::acquire(instance);
    std::error_code ec;
    std::filesystem::create_directories(instance, ec);
    if (ec) return base::fail(base::file_error(instance, ec.value()));
    auto target = instance / installed_file_name;
    // A file that does not read is written over only once its copy is kept.
    if (const auto before = read_file(instance); before.broken && !before.kept)
        return base::fail(fmt::format("{} could not be read and no copy of it could be kept, so it is not written "
                                      "over: move it away and try again.",
                                      base::display(target)));
    auto temp = instance / fmt::format(".{}.{}-{}.part", installed_file_name, platform::own_pid(),
                                       write_counter.fetch_add(1));
    auto written = platform::write_atomically(target, installed_entries_text(entries), temp);
    if (!written) return base::fail(base::file_error(target, written.error().os_code()));
    return {};
}

const installed::Entry* find_installed_entry(std::span<const installed::Entry> entries, std::string_view key) {
    for (const auto& entry : entries) {
        if (entry.project == key || entry.slug == key) return &entry;
    }
    return nullptr;
}

}  // namespace content
