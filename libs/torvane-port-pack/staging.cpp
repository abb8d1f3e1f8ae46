/*
 * Copies resource packs into a port's folder without replacing what is there, and reads and writes
 * the JSON report of the results. stage_folder_resource_packs lists the source packs, loads each
 * into a PackTree in memory, checks it and hands it to stage_one_pack. That function looks for an
 * existing pack first and writes only when the name is free. A conflict is an ordinary Outcome in
 * the report, while a failed read or write is an error that ends the run.
 */
#include "torvane-port-pack/staging.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/durable.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "platform/files.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"

namespace torvane_port_pack {
namespace {

namespace fs = std::filesystem;

Outcome outcome(StagingState state, std::string detail) { return Outcome{state, std::move(detail)}; }

// Only a pack this staging began is ever removed.
void remove_partial(const fs::path& pack) {
    // The error code is dropped on purpose: a failed cleanup must not hide the error that led to
    // it.
    std::error_code ec;
    fs::remove_all(pack, ec);
}

// Never writes through a file or link that is already there.
base::Result<void> write_new_file(const fs::path& target, std::string_view bytes, bool& created) {
    TORVANE_TRY_ASSIGN(auto file, platform::create_new_file(target, 0644));
    // Set between creating and writing. If creation fails it stays false, so the caller leaves a
    // file it did not make alone; if the write fails it is true and the partial file can be
    // removed.
    created = true;
    return platform::write_all(file.get(), bytes, target);
}

}  // namespace

void write_report(json::Writer& writer, const Report& report) { json::Codec<Report>::write(writer, report); }

json::Decoded<Report> parse_report_json(std::string_view bytes) { return json::decode_bytes<Report>(bytes); }

std::string report_json(const Report& report) { return json::to_string_pretty(report); }

std::string_view state_title(StagingState state) {
    static constexpr std::string_view titles[] = {"Available", "Missing", "Failed", "Conflict", "Unsupported"};
    // The enum value is the index, so titles must keep the order of StagingState: conflict is 3
    // and gives "Conflict".
    return titles[static_cast<std::size_t>(state)];
}

std::map<std::string, Outcome> read_resource_pack_list(const fs::path& folder) {
    auto bytes = platform::read_bytes(folder / "resourcepacks.json");
    if (!bytes) return {};
    auto report = parse_report_json(*bytes);
    if (!report) return {};
    return std::move(report->files);
}

base::Result<void> write_resource_pack_list(const fs::path& folder, const Report& report) {
    return platform::write_atomically(folder / "resourcepacks.json", report_json(report));
}

bool is_resource_pack(const fs::path& path) {
    auto meta = plain_metadata(path);
    if (!meta) return false;
    // The comparison is exact, so "a.zip" counts and "a.ZIP" does not.
    if (meta->kind == PlainKind::File) return path.extension() == ".zip";
    if (meta->kind != PlainKind::Folder) return false;
    auto mcmeta = plain_metadata(path / "pack.mcmeta");
    return mcmeta && mcmeta->kind != PlainKind::Folder;
}

std::vector<fs::path> list_resource_packs(const fs::path& dir) {
    std::vector<fs::path> out;
    const fs::path folder = dir / "resourcepacks";
    if (!plain_metadata(folder)) return out;
    std::error_code ec;
    // If the path is a plain file, the constructor sets ec and the loop never runs. An error
    // partway ends the loop too, and the packs found so far are returned.
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (is_resource_pack(it->path())) out.push_back(it->path());
    // Directory order is unspecified; sorting makes the staging order, and so which pack meets an
    // error first, repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

base::Result<Outcome> stage_one_pack(const fs::path& pack_folder, std::string_view name, const PackTree& files) {
    if (!pack_folder.has_parent_path()) return base::fail("no resource-pack folder parent");
    const fs::path base = pack_folder.parent_path();
    TORVANE_TRY(ensure_dir_within(base, pack_folder));
    const std::string folded = base::unicode::to_lower(name);
    std::error_code ec;
    fs::directory_iterator it(pack_folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string there = base::lossy_text(it->path().filename().string());
        // An exact match is passed over here and compared by content below. With "Foo.zip" on
        // disk, an incoming "foo.zip" is a conflict, since on a case-insensitive file system both
        // would be one file.
        if (there != name && base::unicode::to_lower(there) == folded)
            return outcome(StagingState::conflict, fmt::format("case-conflicting existing pack {} preserved", there));
    }
    // A scan that broke off may have missed a conflicting name, so nothing is written after it.
    if (ec) return base::fail(base::system_text(ec.value()), ec.value());

    const fs::path pack = pack_folder / fs::path(std::string(name));
    std::error_code status_ec;
    // symlink_status does not follow links, so even a dangling link counts as something already
    // there. A not-found result may come with an error code, which is why the type is tested as
    // well.
    const auto status = fs::symlink_status(pack, status_ec);
    if (status_ec && status.type() != fs::file_type::not_found)
        return base::fail(base::system_text(status_ec.value()), status_ec.value());
    if (status.type() != fs::file_type::not_found) {
        PackTree existing;
        std::uint64_t used = 0;
        TORVANE_TRY(collect_pack_tree(pack_folder, name, existing, used));
        if (existing == files) return outcome(StagingState::available, "already staged");
        return outcome(StagingState::conflict, "existing pack preserved; different incoming content");
    }

    // A single-file pack has its own name as a key, such as "a.zip"; a folder pack only has keys
    // like "a/pack.mcmeta".
    const bool folder_pack = !files.contains(std::string(name));
    if (folder_pack) TORVANE_TRY(platform::make_folder(pack));
    for (const auto& [key, bytes] : files) {
        const fs::path target = pack_folder / fs::path(key);
        if (!target.has_parent_path()) return base::fail("no resource-pack parent");
        if (auto inside = ensure_dir_within(base, target.parent_path()); !inside) {
            if (folder_pack) remove_partial(pack);
            return base::fail(inside.error());
        }
        bool created = false;
        if (auto written = write_new_file(target, bytes, created); !written) {
            // A folder pack was made by this call, so all of it goes. A single file goes only if
            // this call created it, not if another process put it there after the check above.
            if (folder_pack || created) remove_partial(pack);
            return base::fail(written.error());
        }
    }
    return outcome(StagingState::available, "staged; enable in Resource Packs (rendering not checked)");
}

base::Result<Report> stage_folder_resource_packs(const fs::path& source, const fs::path& destination) {
    Report report;
    for (const auto& path : list_resource_packs(source)) {
        const std::string name = path.filename().string();
        // The name becomes a key in the JSON report, which has to be valid Unicode.
        if (name.empty() || !base::is_utf8(name)) return base::fail("non-UTF-8 resource-pack name");
        PackTree files;
        std::uint64_t used = 0;  // each pack has a budget of its own
        TORVANE_TRY(collect_pack_tree(source / "resourcepacks", name, files, used));
        // Runs before anything is written, so a pack with clashing paths leaves no trace in the
        // destination.
        TORVANE_TRY(check_case_conflicts(files));
        TORVANE_TRY_ASSIGN(auto staged, stage_one_pack(destination / "resourcepacks", name, files));
        report.files.insert_or_assign("resourcepacks/" + name, std::move(staged));
    }
    return report;
}

}  // namespace torvane_port_pack
