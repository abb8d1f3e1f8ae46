/*
 * Collects resource-pack files into a PackTree keyed by slash-separated relative path, and checks
 * the paths and the folders they go into. collect_pack_tree descends a folder and
 * add_archive_entry takes one archive entry per call; both apply the same path rules, file limit
 * and byte budget. The caller owns the tree and the running total, and has to pass the same total
 * on for the budget to span several calls. check_case_conflicts belongs after collection, since it
 * weighs finished paths against each other.
 */
#include "torvane-port-pack/pack_tree.hpp"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace torvane_port_pack {
namespace {

namespace fs = std::filesystem;

base::Error exceeded() { return base::Error("resource packs exceed 512 MiB"); }

std::uint64_t remaining(std::uint64_t used) { return used >= pack_budget ? 0 : pack_budget - used; }

// Keeps empty pieces, so "a//b" gives "a", "" and "b", and "" gives one empty piece;
// plain_component then rejects them. The views point into rel, which must outlive them.
std::vector<std::string_view> components(std::string_view rel) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (true) {
        auto slash = rel.find('/', at);
        out.push_back(rel.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos) return out;
        at = slash + 1;
    }
}

bool forbidden(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    return std::u32string_view(U"\\:*?\"<>|").find(c) != std::u32string_view::npos;
}

// CON, PRN, AUX, NUL, COM0-9 and LPT0-9 name devices on Windows, whatever follows the first dot.
bool device_stem(std::string_view component) {
    // "nul.txt" is cut to "nul" and matches as "NUL"; "com10" has five characters and passes.
    std::string stem(component.substr(0, component.find('.')));
    if (stem.size() != 3 && stem.size() != 4) return false;
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

bool plain_component(std::string_view c) {
    if (c.empty() || c == "." || c == "..") return false;
    // Windows drops a trailing space or dot, so "a." and "a" would land on one file.
    if (c.back() == ' ' || c.back() == '.') return false;
    // Works on code points, not bytes: "É" holds the byte 0x89, which as a lone value would count
    // as a control character.
    for (std::string_view rest = c; !rest.empty();)
        if (forbidden(base::take_code_point(rest))) return false;
    return !device_stem(c);
}

// Only checks that one more file fits; the caller adds it once its bytes are read.
base::Result<void> add_bytes(PackTree& tree, std::string_view rel) {
    if (tree.contains(std::string(rel))) return base::fail(fmt::format("duplicate resource-pack entry: {}", rel));
    if (tree.size() >= max_pack_files) return base::fail("more than 65536 resource-pack files");
    return {};
}

base::Result<void> collect_file(const fs::path& path, std::string_view rel, std::uint64_t size, PackTree& tree,
                                    std::uint64_t& used) {
    const std::uint64_t left = remaining(used);
    if (size > left) return base::fail(exceeded());
    // No link is followed and a FIFO does not hold the open up.
    TORVANE_TRY_ASSIGN(auto file, platform::open_file(path, platform::Access::Read, {.no_follow = true, .no_wait = true}));
    // Asks the open descriptor, so the answer is about the file that will be read even if the path
    // now names another.
    TORVANE_TRY_ASSIGN(auto info, platform::descriptor_info(file.get(), path));
    if (info.kind != platform::EntryKind::File)
        return base::fail(fmt::format("{}: not a regular file or directory", base::display(path)));
    // collect_pack_tree does not check an empty rel, so a root that is itself a file is refused
    // here.
    TORVANE_TRY(check_resource_pack_path(rel));
    TORVANE_TRY(add_bytes(tree, rel));
    TORVANE_TRY_ASSIGN(auto bytes, read_file_capped(std::move(file), left));
    used += bytes.size();
    tree.emplace(std::string(rel), std::move(bytes));
    return {};
}

std::string lower(std::string_view text) { return base::unicode::to_lower(text); }

}  // namespace

// Allows 64 components at most, which also bounds how deep collect_pack_tree recurses. An empty
// path and a leading or trailing slash fail, since each yields an empty component.
base::Result<void> check_resource_pack_path(std::string_view rel) {
    if (rel.size() > 4096 || std::ranges::count(rel, '/') > 63)
        return base::fail("resource-pack path is too deep or long");
    for (auto c : components(rel))
        if (!plain_component(c)) return base::fail(fmt::format("unsafe resource-pack path: {}", rel));
    return {};
}

base::Result<PlainMetadata> plain_metadata(const fs::path& path) {
    TORVANE_TRY_ASSIGN(auto info, platform::entry_info(path));
    using platform::EntryKind;
    if (info.kind == EntryKind::Missing) return base::fail(base::file_error(path, ENOENT));
    if (info.kind == EntryKind::Link)
        return base::fail(
            fmt::format("{}: expected a regular file or directory, not a link", base::display(path)));
    PlainMetadata out;
    out.kind = info.kind == EntryKind::File ? PlainKind::File
               : info.kind == EntryKind::Folder ? PlainKind::Folder
                                                : PlainKind::Other;
    out.size = info.size;
    return out;
}

// Reads up to one byte past the limit to tell a full file from an oversized one. With a limit of
// 10, a 10-byte file leaves room to ask for 1 more, gets 0 and succeeds; an 11-byte file ends the
// loop and fails.
base::Result<std::string> read_file_capped(platform::FileDescriptor file, std::uint64_t limit) {
    std::string out;
    char buffer[65536];
    while (out.size() <= limit) {
        const std::uint64_t want = std::min<std::uint64_t>(sizeof buffer, limit + 1 - out.size());
        auto got = platform::read_some(file.get(), buffer, static_cast<std::size_t>(want), {});
        if (!got) return base::fail(got.error().with_message(base::system_text(got.error().os_code())));
        if (*got == 0) return out;
        out.append(buffer, *got);
    }
    return base::fail(exceeded());
}

// root stays fixed while rel grows by one name per level, from "" to "Foo" to "Foo/a.png". One
// link or bad name anywhere fails the whole collection, and an empty folder adds nothing.
base::Result<void> collect_pack_tree(const fs::path& root, std::string_view rel, PackTree& tree,
                                         std::uint64_t& used) {
    const fs::path path = rel.empty() ? root : root / fs::path(std::string(rel));
    TORVANE_TRY_ASSIGN(auto meta, plain_metadata(path));
    if (!rel.empty()) TORVANE_TRY(check_resource_pack_path(rel));
    if (meta.kind != PlainKind::Folder) return collect_file(path, rel, meta.size, tree, used);
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    // A failed step also ends the loop, so ec has to be tested afterwards or a half-read folder
    // would pass as complete.
    for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
    if (ec) return base::fail(base::system_text(ec.value()), ec.value());
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        if (!base::is_utf8(name)) return base::fail("non-UTF-8 resource-pack path");
        const std::string child = rel.empty() ? name : fmt::format("{}/{}", rel, name);
        TORVANE_TRY(collect_pack_tree(root, child, tree, used));
    }
    return {};
}

// Reads until the entry ends, with the same one-byte-over test as read_file_capped, and so does
// not depend on a declared size. The tree and used change only after the last check.
base::Result<void> add_archive_entry(PackTree& tree, std::string_view rel, const EntryReader& read,
                                         std::uint64_t& used) {
    TORVANE_TRY(check_resource_pack_path(rel));
    TORVANE_TRY(add_bytes(tree, rel));
    const std::uint64_t left = remaining(used);
    std::string bytes;
    char buffer[65536];
    while (bytes.size() <= left) {
        const std::uint64_t want = std::min<std::uint64_t>(sizeof buffer, left + 1 - bytes.size());
        TORVANE_TRY_ASSIGN(auto got, read(buffer, static_cast<std::size_t>(want)));
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    if (bytes.size() > left) return base::fail(exceeded());
    used += bytes.size();
    tree.emplace(std::string(rel), std::move(bytes));
    return {};
}

// Counts headers rather than comparing names: entries must be a count that holds a repeated name
// once. If it is 2 and the directory has three headers, a further signature follows the second and
// the archive is refused.
base::Result<void> refuse_duplicate_zip_entries(const fs::path& zip, std::uint64_t entries,
                                                    std::uint64_t central_directory_offset) {
    errno = 0;
    std::ifstream file(zip, std::ios::binary);
    auto system_failure = [] {
        const int code = errno != 0 ? errno : EIO;
        return base::fail(base::system_text(code), code);
    };
    if (!file) return system_failure();
    auto is_signature = [](const char* b) { return b[0] == 'P' && b[1] == 'K' && b[2] == 1 && b[3] == 2; };
    if (!file.seekg(static_cast<std::streamoff>(central_directory_offset))) return system_failure();
    char header[46];
    for (std::uint64_t i = 0; i < entries; ++i) {
        if (!file.read(header, sizeof header) || !is_signature(header))
            return base::fail("invalid ZIP central directory");
        // Little-endian; the unsigned casts stop bytes from 0x80 up from turning negative. The
        // bytes 2C 01 give 44 + 256 = 300.
        auto u16 = [&](int at) {
            return static_cast<std::streamoff>(static_cast<unsigned char>(header[at]) |
                                               (static_cast<unsigned char>(header[at + 1]) << 8));
        };
        // Name, extra field and comment follow the fixed 46 bytes, with their lengths at offsets
        // 28, 30 and 32; skipping all three reaches the next header.
        if (!file.seekg(u16(28) + u16(30) + u16(32), std::ios::cur)) return system_failure();
    }
    char next[4];
    if (file.read(next, sizeof next) && is_signature(next)) return base::fail("duplicate ZIP archive entries refused");
    return {};
}

base::Result<void> check_case_conflicts(const PackTree& tree) {
    // Trees merged from several prefixes can pass the limit even though each one kept to it.
    if (tree.size() > max_pack_files) return base::fail("more than 65536 resource-pack files");
    std::vector<std::pair<std::string, std::string_view>> by_lower;  // (lower-cased, as spelled)
    std::set<std::string> seen;
    for (const auto& [path, bytes] : tree) {
        std::string folded = lower(path);
        if (!seen.insert(folded).second)
            return base::fail(fmt::format("case-conflicting resource-pack path: {}", path));
        by_lower.emplace_back(std::move(folded), path);
    }
    // Paths sharing a folded folder become neighbours, so comparing each with the one before is
    // enough to find a differing spelling.
    std::sort(by_lower.begin(), by_lower.end());
    for (std::size_t i = 0; i < by_lower.size(); ++i) {
        const std::string_view path = by_lower[i].second;
        // seen holds file paths only, so a hit on a parent means a file stands where a folder is
        // needed: "foo" against "Foo/a.png".
        for (auto slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1))
            if (seen.contains(lower(path.substr(0, slash))))
                return base::fail(fmt::format("file is also a resource-pack directory: {}", path.substr(0, slash)));
        if (i == 0) continue;
        const std::string_view earlier = by_lower[i - 1].second;
        auto a = components(earlier), b = components(path);
        // Stops at the first component that differs when folded, since below it the folders are
        // separate. "Foo/a" and "foo/b" fail at component 0; "Foo/a" and "Foo/b" pass.
        for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
            if (lower(a[k]) != lower(b[k])) break;
            if (a[k] != b[k])
                return base::fail(
                    fmt::format("case-conflicting resource-pack directories: {} and {}", earlier, path));
        }
    }
    return {};
}

// base may itself be reached through links, but below it each step must be a real folder. Absent
// ones are made one at a time, after the step above was checked.
base::Result<void> ensure_dir_within(const fs::path& base, const fs::path& target) {
    auto not_inside = [&] {
        return base::fail(fmt::format("{}: not inside {}", base::display(target), base::display(base)));
    };
    // Compared by their named components: a trailing separator names none.
    auto named = [](const fs::path& path) {
        std::vector<fs::path> parts;
        for (const auto& part : path)
            if (!part.empty()) parts.push_back(part);
        return parts;
    };
    const auto base_parts = named(base), target_parts = named(target);
    // Whole components are compared, so /port2 does not count as inside /port.
    if (target_parts.size() < base_parts.size() ||
        !std::equal(base_parts.begin(), base_parts.end(), target_parts.begin()))
        return not_inside();
    std::error_code ec;
    fs::create_directories(base, ec);
    if (ec) return base::fail(base::file_error(base, ec.value()));
    const fs::path canonical_base = fs::canonical(base, ec);
    if (ec) return base::fail(base::file_error(base, ec.value()));
    fs::path current = base;
    for (auto t = target_parts.begin() + static_cast<std::ptrdiff_t>(base_parts.size()); t != target_parts.end(); ++t) {
        // ".." has to be refused here, because /port/../x passes the prefix test above.
        if (t->has_root_path() || *t == "." || *t == "..")
            return base::fail(fmt::format("{}: not a plain path", base::display(target)));
        current /= *t;
        TORVANE_TRY_ASSIGN(auto info, platform::entry_info(current));
        if (info.kind == platform::EntryKind::Missing) {
            TORVANE_TRY(platform::make_folder(current));
            continue;
        }
        if (info.kind != platform::EntryKind::Folder)
            return base::fail(fmt::format("{}: not an ordinary directory", base::display(current)));
    }
    // Resolves the finished path as a last check, in case a folder was replaced while the loop
    // ran.
    const fs::path canonical_target = fs::canonical(target, ec);
    if (ec) return base::fail(base::file_error(target, ec.value()));
    auto cb = canonical_base.begin();
    for (auto ct = canonical_target.begin(); cb != canonical_base.end(); ++cb, ++ct)
        if (ct == canonical_target.end() || *cb != *ct)
            return base::fail(fmt::format("{}: leaves {}", base::display(target), base::display(base)));
    return {};
}

}  // namespace torvane_port_pack
