/*
 * Turns a file the player picks into an installed, selected game version. extract_client_program
 * finds the program's bytes in a zip, a gzipped tar, an archive one level inside a zip, or the
 * bare file, and is_client_program then checks them. import_game_build picks a base version and
 * looks for an earlier import by digest before it builds a new folder under `.importing`, which a
 * rename puts in place. The installed marker is written last, and find_imported_version accepts
 * only marked folders, so an interrupted import isn't taken for a finished one. imported.json
 * holds the base, file name and digest that later calls read back.
 */
#include "build_import/build_import.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "game_builds/file_tree.hpp"
#include "game_builds/game_install.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/tags.hpp"
#include "i18n/i18n.hpp"
#include "import/places.hpp"
#include "import/zip_reader.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "platform/archive_library.hpp"
#include "platform/constants.hpp"
#include "platform/digest.hpp"
#include "platform/elf.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "platform/walk.hpp"
#include "settings/settings.hpp"
#include "torvane-mods/wasm.hpp"

namespace build_import {
namespace {

namespace fs = std::filesystem;
using platform::client_program;

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string not_a_game(std::string_view file) {
    return i18n::translate_with("{file} is not a Torvane game for this computer.", {{"file", file}});
}

std::string holds_no_program(std::string_view file) {
    return i18n::translate_with("{file} holds no {program}.", {{"file", file}, {"program", client_program}});
}

// Both separators count, since archive names may use either: "a\b/c" gives "c", and a name ending
// in a separator gives an empty string.
std::string last_component(std::string_view name) {
    const auto cut = name.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool is_nested_archive(std::string_view leaf) {
    return leaf.ends_with(".zip") || leaf.ends_with(".tar.gz") || leaf.ends_with(".tgz");
}

// Reading one program: more than the cap is no game, a read failure names the file.
base::Result<std::string> capped(base::Result<std::string> bytes, std::string_view file, std::uint64_t cap) {
    if (!bytes) return base::fail(fmt::format("{}: {}", file, bytes.error().message()));
    if (bytes->size() > cap) return base::fail(not_a_game(file));
    return std::move(*bytes);
}

struct ArchiveCloser {
    const platform::archive::Api* api;
    void operator()(archive* a) const { api->read_free(a); }
};

// The first regular file named as the client program, at any depth.
base::Result<std::string> scan_tar_gz(const std::function<int(const platform::archive::Api*, archive*)>& open, std::string_view file,
                                          std::uint64_t cap) {
    TORVANE_TRY_ASSIGN(const platform::archive::Api* api, platform::archive::api());
    std::unique_ptr<archive, ArchiveCloser> a(api->read_new(), ArchiveCloser{api});
    api->support_filter_gzip(a.get());
    api->support_format_tar(a.get());
    // The text belongs to the archive handle, so it is formatted into the error before the handle
    // is freed.
    auto failure = [&] {
        const char* text = api->error_string(a.get());
        return base::fail(fmt::format("{}: {}", file, text ? text : "unreadable archive"));
    };
    if (open(api, a.get()) != ARCHIVE_OK) return failure();
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = api->next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // Warnings are let through, because libarchive still delivers a usable entry with them;
        // its codes are negative and the worse ones are lower.
        if (status < ARCHIVE_WARN) return failure();
        const char* name = api->entry_pathname(entry);
        if (!name || api->entry_filetype(entry) != AE_IFREG || last_component(name) != client_program) continue;
        std::string bytes;
        char buffer[64 * 1024];
        for (;;) {
            const la_ssize_t got = api->read_data(a.get(), buffer, sizeof buffer);
            if (got < 0) return failure();
            if (got == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(got));
            // Checked after each chunk, so the text exceeds the cap by at most 64 KiB before a
            // huge entry is refused, whatever size its header claims.
            if (bytes.size() > cap) return base::fail(not_a_game(file));
        }
        return bytes;
    }
    return base::fail(holds_no_program(file));
}

struct ZipScan {
    std::optional<std::string> program;
    std::optional<std::uint64_t> nested;
};

// A client program ends the scan at once and wins over an inner archive, even one listed earlier:
// with inner.zip at index 0 and the program at 3, both fields are set and the caller takes the
// program.
base::Result<ZipScan> scan_zip(const imports::ZipReader& zip, std::string_view file, std::uint64_t cap,
                                   bool look_for_nested) {
    ZipScan out;
    for (std::uint64_t i = 0; i < zip.count(); ++i) {
        auto name = zip.name(i);
        if (!name) return base::fail(fmt::format("{}: {}", file, name.error().message()));
        if (name->ends_with('/') || name->ends_with('\\') || zip.is_link(i)) continue;
        if (imports::archive_place(*name, true).verdict != imports::PlaceVerdict::Keep) continue;
        const std::string leaf = last_component(*name);
        if (leaf == client_program) {
            // Asking for one byte more than the cap lets `capped` tell a program of exactly the
            // cap, which passes, from a longer one.
            TORVANE_TRY_ASSIGN(out.program, capped(zip.read(i, cap + 1), file, cap));
            return out;
        }
        if (look_for_nested && !out.nested && is_nested_archive(leaf)) out.nested = i;
    }
    return out;
}

// tm_year counts from 1900 and tm_mon from 0, so 130 and 0 print as 2030-01. The ten-character
// form matters: imported_build_label cuts the date out of the tag by position.
std::string local_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool holds_marker(const fs::path& folder) {
    auto info = platform::entry_info(folder / game_builds::installed_marker);
    return info && info->kind == platform::EntryKind::File;
}

// Every failure, from a missing file to a wrong JSON type, gives none, which never equals a
// digest; a folder with a damaged record is thus not taken for an earlier import.
std::optional<std::string> recorded_sha256(const fs::path& folder) {
    auto text = platform::read_text(folder / "imported.json", 1 << 16);
    if (!text) return std::nullopt;
    auto value = json::parse(*text);
    if (!value || !value->is_object()) return std::nullopt;
    const json::Value* sha = value->find("sha256");
    if (!sha || !sha->is_string()) return std::nullopt;
    return *sha->as_string();
}

// Together with the process id, this keeps the staging folders of simultaneous imports apart,
// within one process and between processes.
std::atomic<std::uint64_t> import_counter{0};

void remove_folder(const fs::path& folder) {
    auto parent = platform::Folder::open(folder.parent_path());
    if (parent) (void)parent->remove_tree(folder.filename().string());
}

bool is_base_tag(std::string_view tag) {
    return game_builds::is_game_release_tag(tag) || game_builds::nightly_date(tag).has_value();
}

}  // namespace

bool is_client_program(std::string_view bytes) {
    return bytes.size() > 1 && platform::elf_machine_of(bytes).has_value() &&
           torvane_mods::scan_api_level_mark(bytes).has_value();
}

base::Result<std::string> extract_client_program(const fs::path& path, std::string_view file, std::uint64_t cap) {
    const std::string lower = ascii_lower(file);
    if (lower.ends_with(".tar.gz") || lower.ends_with(".tgz")) {
        auto opened = platform::open_file(path, platform::Access::Read, {.no_wait = true});
        if (!opened) return base::fail(fmt::format("{}: {}", file, opened.error().message()));
        const std::string name = path.string();
        return scan_tar_gz([&](const platform::archive::Api* api, archive* a) { return api->open_filename(a, name.c_str(), 64 * 1024); },
                           file, cap);
    }
    // This opening is only a probe: without it, a file that can't be opened would fail as a bad
    // zip and could be reported as no game, hiding the real cause. The handle is dropped, as the
    // zip reader is given the path.
    auto opened = platform::open_file(path, platform::Access::Read, {.no_wait = true});
    if (!opened) return base::fail(fmt::format("{}: {}", file, opened.error().message()));
    opened->reset();
    // Any other file is tried as a zip whatever its extension. When that fails, `.zip` names get
    // the zip error, lowered names that begin with the program's name are read as the bare
    // program, and the rest are refused.
    auto zip = imports::ZipReader::open_plain(path);
    if (!zip) {
        if (lower.ends_with(".zip")) return base::fail(fmt::format("{}: {}", file, zip.error().message()));
        if (lower.size() >= client_program.size() && lower.starts_with(client_program))
            return capped(platform::read_bytes(path, cap + 1), file, cap);
        return base::fail(not_a_game(file));
    }
    TORVANE_TRY_ASSIGN(auto scan, scan_zip(*zip, file, cap, true));
    if (scan.program) return std::move(*scan.program);
    if (!scan.nested) return base::fail(holds_no_program(file));
    const std::string nested_name = last_component(*zip->name(*scan.nested));
    // The inner archive is held in memory under the same cap as the program. An inner zip is
    // scanned with look_for_nested false, so archives are followed one level deep.
    TORVANE_TRY_ASSIGN(auto nested, capped(zip->read(*scan.nested, cap + 1), file, cap));
    if (nested_name.ends_with(".zip")) {
        auto inner = imports::ZipReader::open_bytes(nested);
        if (!inner) return base::fail(fmt::format("{}: {}", file, inner.error().message()));
        TORVANE_TRY_ASSIGN(auto found, scan_zip(*inner, file, cap, false));
        if (found.program) return std::move(*found.program);
        return base::fail(holds_no_program(file));
    }
    // libarchive reads from this buffer without copying it, so `nested` must live until the scan
    // returns.
    return scan_tar_gz(
        [&](const platform::archive::Api* api, archive* a) { return api->open_memory(a, nested.data(), nested.size()); }, file, cap);
}

bool is_game_build_file(const fs::path& path) {
    auto bytes = extract_client_program(path, base::lossy_text(path.filename().string()));
    return bytes && is_client_program(*bytes);
}

bool is_imported_tag(std::string_view tag) { return tag.size() > 8 && tag.starts_with("imported-"); }

// The prefix fills bytes 0 to 8 and the date bytes 9 to 18, hence the minimum of 19. Whether those
// ten bytes form a date isn't checked.
std::optional<std::string> imported_build_label(std::string_view tag) {
    if (!tag.starts_with("imported-") || tag.size() < 19) return std::nullopt;
    // Byte 19 must not be a UTF-8 continuation byte (10xxxxxx), or the ten-byte cut would split a
    // character and yield broken text.
    if (tag.size() > 19 && (static_cast<unsigned char>(tag[19]) & 0xC0) == 0x80) return std::nullopt;
    return i18n::translate_with("Imported · {date}", {{"date", tag.substr(9, 10)}});
}

std::optional<ImportedBuild> imported_build_info(const run_context::Folders& folders, std::string_view tag) {
    if (tag.size() < 9 || !tag.starts_with("imported-")) return std::nullopt;
    auto text = platform::read_text(folders.version(tag) / "imported.json", 1 << 16);
    if (!text) return std::nullopt;
    auto value = json::parse(*text);
    if (!value || !value->is_object()) return std::nullopt;
    const json::Value* base = value->find("base");
    const json::Value* file = value->find("file");
    if (!base || !base->is_string() || !file || !file->is_string()) return std::nullopt;
    return ImportedBuild{*base->as_string(), *file->as_string()};
}

std::optional<std::string> first_release_or_nightly(const std::vector<std::string>& installed) {
    for (const auto& tag : installed)
        if (game_builds::is_game_release_tag(tag) || tag.starts_with("nightly-")) return tag;
    return std::nullopt;
}

// The list is newest first, so only its first match needs comparing; an equal or older one gives
// none.
std::optional<std::string> newer_installed_version(std::string_view current, const std::vector<std::string>& installed) {
    auto first = first_release_or_nightly(installed);
    if (!first || game_builds::compare_versions(*first, current) != std::strong_ordering::greater) return std::nullopt;
    return first;
}

// The digits at the end of the name preselect folders without reading their records. The date in
// the name is ignored, so the same program imported on another day is found again.
std::optional<std::string> find_imported_version(const fs::path& versions, std::string_view sha256) {
    const std::string ending = fmt::format("-{}", sha256.substr(0, 7));
    auto folder = platform::Folder::open(versions);
    if (!folder) return std::nullopt;
    auto names = folder->names();
    if (!names) return std::nullopt;
    for (const auto& name : *names) {
        if (!base::is_utf8(name) || !name.starts_with("imported-") || !name.ends_with(ending)) continue;
        if (!holds_marker(versions / name)) continue;
        // Seven digits can collide: the whole digest decides.
        if (recorded_sha256(versions / name) == sha256) return name;
    }
    return std::nullopt;
}

// Copies the whole folder first, then deletes what the new build must supply itself. Dropping the
// copied markers matters: with them, the staging copy would look finished before its own program
// is written.
base::Result<void> install_native_build(const fs::path& base, const fs::path& staging) {
    TORVANE_TRY(game_builds::copy_dir_recursive(base, staging));
    TORVANE_TRY_ASSIGN(auto folder, platform::Folder::open(staging));
    for (std::string_view name : {client_program, platform::server_program, game_builds::installed_marker,
                                  game_builds::auto_installed_marker})
        TORVANE_TRY(folder.remove_tree(name));
    return {};
}

// The program is checked and a base found before any folder is built. An earlier import of the
// same digest is reused whatever its base, unless `asked` names a different one; then the call
// fails before that import is selected.
base::Result<std::string> import_game_build(const run_context::Folders& folders, const fs::path& path,
                                                const std::optional<std::string>& asked, const Options& options) {
    const std::string file = path.has_filename() ? base::lossy_text(path.filename().string())
                                                 : base::lossy_text(path.string());
    TORVANE_TRY_ASSIGN(auto program, extract_client_program(path, file, options.cap));
    if (!is_client_program(program)) return base::fail(not_a_game(file));

    auto saved = settings::load_settings(folders);
    const auto installed = game_builds::installed_versions(folders);
    std::string base;
    if (asked) {
        if (!is_base_tag(*asked) || std::ranges::find(installed, *asked) == installed.end())
            return base::fail(fmt::format("{} is not an installed release or Nightly.", *asked));
        base = *asked;
    } else if (saved.selected && is_base_tag(*saved.selected) &&
               std::ranges::find(installed, *saved.selected) != installed.end()) {
        base = *saved.selected;
    } else if (auto first = first_release_or_nightly(installed)) {
        base = *first;
    } else {
        return base::fail(std::string(
            i18n::translate("Install a release or Nightly first: an imported build plays with its game files.")));
    }

    const std::string date = options.today ? options.today() : local_date();
    const std::string sha256 = platform::digest::hex_of(platform::digest::Algorithm::sha256, program);
    std::string tag;
    if (auto earlier = find_imported_version(folders.versions(), sha256)) {
        tag = *earlier;
    } else {
        tag = fmt::format("imported-{}-{}", date, sha256.substr(0, 7));
        const fs::path final_folder = folders.version(tag);
        const fs::path staging = folders.versions() / ".importing" /
                                 fmt::format("{}-{}-{}", tag, platform::own_pid(), import_counter.fetch_add(1));
        json::Object record;
        record.emplace_back("base", base);
        record.emplace_back("file", file);
        record.emplace_back("sha256", sha256);
        const std::string record_text = json::to_string_pretty(json::Value(std::move(record)));
        // A lambda, so that each early return still reaches the clean-up of staging below before
        // the error is reported.
        auto stage = [&]() -> base::Result<void> {
            std::error_code ec;
            fs::create_directories(staging, ec);
            if (ec) return base::fail(base::file_error(staging, ec.value()));
            TORVANE_TRY(install_native_build(folders.version(base), staging));
            TORVANE_TRY(platform::write_atomically(staging / client_program, program));
            TORVANE_TRY(platform::change_mode(staging / client_program, 0755));
            TORVANE_TRY(platform::write_atomically(staging / "imported.json", record_text));
            TORVANE_TRY(platform::write_atomically(staging / game_builds::installed_marker, ""));
            // The move doesn't replace an existing folder. If the target is marked and records the
            // same digest, another import got there first and its result serves; a different
            // digest shares the date and seven digits, and the import fails. An unmarked target
            // counts as an unfinished leftover and is removed before the next try. Five tries have
            // four pauses of 250 ms, about one second.
            for (int attempt = 1;; ++attempt) {
                auto moved = platform::rename_no_replace(staging, final_folder);
                if (moved) return {};
                if (holds_marker(final_folder)) {
                    if (recorded_sha256(final_folder) == sha256) return {};
                    return base::fail(fmt::format("{} holds another program.", tag));
                }
                remove_folder(final_folder);
                if (attempt == 5) return base::fail(moved.error());
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        };
        auto staged = stage();
        // After a successful move staging is gone and remove_all reports no error, so the loop
        // ends on its first round. Otherwise the removal gets up to five tries, and its failure
        // isn't reported.
        for (int attempt = 1; attempt <= 5; ++attempt) {
            std::error_code ec;
            fs::remove_all(staging, ec);
            if (!ec || !fs::exists(staging)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        if (!staged)
            return base::fail(
                i18n::translate_with("Could not import the build: {error}", {{"error", staged.error().message()}}));
    }
    // A new folder records `base` itself, so a mismatch arises when an existing import was reused.
    // Without `asked`, that import's own base is accepted.
    if (asked) {
        if (auto info = imported_build_info(folders, tag); info && info->base != base)
            return base::fail(fmt::format("{} is this program already, on the game files of {}: remove it to "
                                              "import it on {}.",
                                              tag, info->base, base));
    }
    game_builds::after_version_installed(folders, tag, options.installed);
    // Selecting comes last, so an import that fails earlier doesn't select its tag.
    TORVANE_TRY(settings::change_settings(folders, [&](settings::Settings& now) -> base::Result<void> {
        now.selected = tag;
        return {};
    }));
    return tag;
}

}  // namespace build_import
