#include "content/installed.hpp"

#include <atomic>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "content/folder_lock.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"

namespace content {

namespace {

std::atomic<std::uint64_t> write_counter{0};

}  // namespace

bool is_content_path(std::string_view file) { return installed::in_pack_or_mod_folder(file); }

std::vector<installed::Entry> read_installed_entries(const std::filesystem::path& instance,
                                                     const base::WarningSink& warn) {
    auto text = platform::read_text(instance / installed_file_name, 64 * 1024 * 1024);
    if (!text) return {};
    // The record's reader refuses a repeated `entries`, so a doubled list
    // never silently wins over the first.
    auto root = json::decode_text<installed::Installed>(*text);
    if (!root) return {};
    for (const auto& line : root->entries.warnings) {
        if (warn) warn(line);
        else std::fprintf(stderr, "%s\n", line.c_str());
    }
    return std::move(root->entries.items);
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
