/*
 * Joins a fixed table of platforms with the pins built into the launcher, and answers which
 * toolchain this host uses, where it lives and whether it is complete. `toolchain_table` parses
 * the pin text and looks each download up by its file name; `host_toolchain` picks the row for the
 * build's triple. The install and lookup code both go through that row and the folder functions
 * here, so names and paths agree between them. Nothing is cached except the static row shapes and,
 * in test builds, the pin text.
 */
#include "native_mods/toolchain.hpp"

#include <algorithm>
#include <charconv>
#include <map>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "native_mods/rust_pins.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

// The part of a row that is fixed in the source. `toolchain_table` copies it into an owning
// `Toolchain` and fills in the pins; the views here point at string literals, so they stay valid.
struct RowShape {
    std::string_view triple;
    std::vector<std::string_view> components;
    std::optional<LinkerArchive> linker;
};

// Release assets of the kits' makers, as they publish them.
constexpr std::string_view gcc_asset = "winlibs-x86_64-posix-seh-gcc-16.2.0-mingw-w64msvcrt-14.0.0-r3.zip";
constexpr std::string_view llvm_mingw_asset = "llvm-mingw-20261104-ucrt-aarch64.zip";

// Built on the first call and kept, since the URLs are formatted at run time. The kits' pins stay
// empty here and are filled only in the copies that `toolchain_table` returns.
const std::vector<RowShape>& table() {
    static const std::vector<RowShape> rows = {
        {"aarch64-apple-darwin", {"rustc", "cargo", "rust-std"}, {}},
        {"x86_64-apple-darwin", {"rustc", "cargo", "rust-std"}, {}},
        {"x86_64-unknown-linux-gnu", {"rustc", "cargo", "rust-std"}, {}},
        {"x86_64-pc-windows-gnu",
         {"rustc", "cargo", "rust-std", "rust-mingw"},
         LinkerArchive{.label = "GCC 16.2.0, MinGW-w64 14.0.0 (WinLibs r3)",
                       .url = fmt::format("https://github.com/brechtsanders/winlibs_mingw/releases/download/"
                                          "16.2.0posix-23.1.3-14.0.0-msvcrt-r3/{}",
                                          gcc_asset),
                       .folder = "mingw64",
                       .kind = LinkerArchiveKind::Gcc,
                       .pin = {}}},
        {"aarch64-pc-windows-gnullvm",
         {"rustc", "cargo", "rust-std", "rust-mingw"},
         LinkerArchive{.label = "LLVM-MinGW 23.1.5 (20261104, UCRT)",
                       .url = fmt::format("https://github.com/mstorsjo/llvm-mingw/releases/download/20261104/{}",
                                          llvm_mingw_asset),
                       .folder = "llvm-mingw",
                       .kind = LinkerArchiveKind::LlvmMingw,
                       .pin = {}}},
    };
    return rows;
}

// Keeps empty pieces and returns at least one: "a  b" split at a space gives "a", "" and "b", and
// an empty text gives one empty piece. Callers skip the empty ones themselves. The views point
// into `text`, which must outlive them.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    while (true) {
        const auto at = text.find(separator);
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A SHA-256 digest is 32 bytes, so 64 digits. Either case is accepted here, and `read_pins` stores
// it in lower case.
bool is_hex_digest(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// File name -> pin; a malformed line is left out rather than half-trusted.
std::map<std::string, PinnedFile, std::less<>> read_pins(std::string_view text) {
    std::map<std::string, PinnedFile, std::less<>> pins;
    for (auto line : pieces(text, '\n')) {
        // The comment is cut off before the words are counted, so a line with a pin and a trailing
        // remark still has three words, and a line that is all comment has none.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words;
        // Only spaces separate words, so runs of them are harmless but a tab becomes part of a
        // word. For files with CRLF endings the carriage return is stripped from the last word, or
        // dropped when a space leaves it standing alone.
        for (auto word : pieces(line, ' '))
            if (!word.empty() && word != "\r") words.push_back(word.ends_with('\r') ? word.substr(0, word.size() - 1) : word);
        if (words.size() != 3 || !is_hex_digest(words[2])) continue;
        std::uint64_t size = 0;
        auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), size);
        // The whole word must be a number that fits 64 bits: "12x" stops early and is refused, as
        // is an overflowing value. Zero is refused because `downloadable` takes a size of 0 to
        // mean there is no pin.
        if (ec != std::errc() || end != words[1].data() + words[1].size() || size == 0) continue;
        // When a file name occurs twice, the later valid line wins.
        pins[std::string(words[0])] = PinnedFile{lower_ascii(words[2]), size};
    }
    return pins;
}

// Follows links, and counts whatever exists and isn't a folder. A status that can't be read counts
// as absent.
bool regular_file_there(const fs::path& path) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

}  // namespace

// The name is both the key into the pins and the last part of the download URL, so a pin line must
// spell it the same way: rustc-1.99.1-x86_64-unknown-linux-gnu.tar.gz.
std::string component_file_name(const ToolchainComponent& component, const Toolchain& row) {
    return fmt::format("{}-{}-{}.tar.gz", component.name, pinned_rust_version, row.triple);
}

// One missing pin makes the whole row undownloadable, the kit's included; a row without a kit
// needs only its components' pins.
bool Toolchain::downloadable() const {
    const auto pinned = [](const PinnedFile& pin) { return pin.size > 0 && !pin.sha256.empty(); };
    return std::ranges::all_of(components, [&](const ToolchainComponent& c) { return pinned(c.pin); }) &&
           (!linker || pinned(linker->pin));
}

std::vector<Toolchain> toolchain_table(std::string_view text) {
    const auto pins = read_pins(text);
    const auto pin_of = [&pins](std::string_view file) {
        auto pin = pins.find(file);
        return pin == pins.end() ? PinnedFile{} : pin->second;
    };
    std::vector<Toolchain> rows;
    for (const auto& shape : table()) {
        // The triple has to be in the row before the loop, and the component's name before its
        // pin, since `component_file_name` reads both to form the key.
        Toolchain row{.triple = std::string(shape.triple), .components = {}, .linker = shape.linker};
        for (auto name : shape.components) {
            ToolchainComponent component{.name = std::string(name), .pin = {}};
            component.pin = pin_of(component_file_name(component, row));
            row.components.push_back(std::move(component));
        }
        // The kit's key is what follows the last slash of its URL, so a new release needs both its
        // URL and its pin line changed.
        if (row.linker) row.linker->pin = pin_of(row.linker->url.substr(row.linker->url.rfind('/') + 1));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string_view rust_pins() {
#if defined(TORVANE_TEST_HOOKS)
    // Static because the function returns a view into it. The variable is therefore read once per
    // process, and later changes to it have no effect.
    static const std::string test_pins = platform::env::text("TORVANE_TEST_RUST_PINS").value_or("");
    if (!test_pins.empty()) return test_pins;
#endif
    return rust_pin_settings::pins;
}

std::string_view host_triple() {
#if defined(__x86_64__) && defined(__linux__)
    return "x86_64-unknown-linux-gnu";
#elif defined(__aarch64__) && defined(__APPLE__)
    return "aarch64-apple-darwin";
#elif defined(__x86_64__) && defined(__APPLE__)
    return "x86_64-apple-darwin";
#else
    // No row has an empty triple, so `host_toolchain` returns none here and
    // `no_toolchain_to_install` gives the user the reason.
    return "";
#endif
}

std::string host_platform_name() {
#if defined(__linux__)
    constexpr std::string_view os = "linux";
#elif defined(__APPLE__)
    constexpr std::string_view os = "macos";
#else
    constexpr std::string_view os = "unknown";
#endif
#if defined(__x86_64__)
    constexpr std::string_view arch = "x86_64";
#elif defined(__aarch64__)
    constexpr std::string_view arch = "aarch64";
#else
    constexpr std::string_view arch = "unknown";
#endif
    return fmt::format("{} {}", os, arch);
}

std::optional<Toolchain> host_toolchain() {
    // The loop keeps the returned vector alive, and since it belongs to nobody else the matching
    // row can be moved out of it.
    for (auto& row : toolchain_table(rust_pins()))
        if (row.triple == host_triple()) return std::move(row);
    return std::nullopt;
}

fs::path rust_root_dir(const fs::path& build_root) { return build_root / "rust"; }
// With version and triple in the name, a launcher with another pinned version looks in a different
// folder and doesn't take an older toolchain for its own.
fs::path toolchain_dir(const fs::path& build_root, const Toolchain& row) {
    return rust_root_dir(build_root) / fmt::format("{}-{}", pinned_rust_version, row.triple);
}
// A sibling of the final folder, so that the install can put it in place with a rename instead of
// a copy.
fs::path toolchain_staging_dir(const fs::path& build_root, const Toolchain& row) {
    return rust_root_dir(build_root) / fmt::format(".{}-{}.partial", pinned_rust_version, row.triple);
}
fs::path cargo_home_dir(const fs::path& build_root) { return build_root / "cargo"; }
fs::path tool_tmp_dir(const fs::path& build_root) { return build_root / "tmp"; }

// The folder must equal the one the unpacker creates for the kit. A row without a kit still gets a
// path, but callers ask `toolchain.linker` or `linker_tools_present` first.
fs::path InstalledToolchain::linker_bin_dir() const {
    return dir / (toolchain.linker ? toolchain.linker->folder : std::string("mingw64")) / "bin";
}
fs::path InstalledToolchain::rustc_path() const { return bin_dir() / fmt::format("rustc{}", exe_suffix); }
fs::path InstalledToolchain::cargo_path() const { return bin_dir() / fmt::format("cargo{}", exe_suffix); }

bool linker_tools_present(const fs::path& dir, const Toolchain& row) {
    if (!row.linker) return true;
    // Wraps any folder as if it were installed, so the same check serves the staging folder before
    // the rename and the final one afterwards.
    const InstalledToolchain at{dir, row};
    const auto bin = at.linker_bin_dir();
    if (row.linker->kind == LinkerArchiveKind::Gcc) return regular_file_there(bin / fmt::format("gcc{}", exe_suffix));
    // These are the programs that `tool_command` and `toolchain_config_args` name by path. A tool
    // added there belongs here too, or a kit lacking it would pass as complete.
    for (std::string_view program : {"aarch64-w64-mingw32-clang", "aarch64-w64-mingw32-clang++", "llvm-ar",
                                     "llvm-ranlib", "llvm-dlltool", "aarch64-w64-mingw32-ar",
                                     "aarch64-w64-mingw32-windres"})
        if (!regular_file_there(bin / fmt::format("{}{}", program, exe_suffix))) return false;
    return true;
}

std::optional<InstalledToolchain> installed_rust_toolchain(const fs::path& build_root) {
    auto row = host_toolchain();
    if (!row) return std::nullopt;
    auto dir = toolchain_dir(build_root, *row);
    // The marker's content isn't read; its presence is enough, because the install writes it after
    // everything is unpacked. The kit is looked at again in case its files have gone since.
    if (!regular_file_there(dir / ".installed") || !linker_tools_present(dir, *row)) return std::nullopt;
    return InstalledToolchain{std::move(dir), std::move(*row)};
}

std::optional<std::string> no_toolchain_to_install(const fs::path& build_root) {
    const auto row = host_toolchain();
    if (!row)
        return i18n::translate_with("Native mods need Rust, and the launcher has none for {platform}.",
                                    {{"platform", host_platform_name()}});
    if (row->downloadable()) return std::nullopt;
    // A build without the digests can't check a download, so it fetches none;
    // a toolchain put in its folder by hand is still found and used.
    const auto dir = base::display(toolchain_dir(build_root, *row));
    return i18n::translate_with(
        "This launcher was built without the digests of Rust {version}'s downloads, so it can't download Rust. "
        "Put Rust {version} for {triple} in {folder}, with a file .installed in it, or use a launcher built with "
        "them.",
        {{"version", pinned_rust_version}, {"triple", row->triple}, {"folder", dir}});
}

base::Result<void> remove_rust_toolchains(const fs::path& build_root) {
    for (const auto& folder : {rust_root_dir(build_root), cargo_home_dir(build_root), tool_tmp_dir(build_root)}) {
        auto info = platform::entry_info(folder);
        // A folder that isn't there is no failure, so removing twice, or before any install,
        // succeeds.
        if (!info || info->kind == platform::EntryKind::Missing) continue;
        std::error_code ec;
        // remove_all takes a link away without following it.
        fs::remove_all(folder, ec);
        if (ec) return base::fail(base::path_error_text(folder, ec.value()));
    }
    return {};
}

// Searches as a shell would, folder by folder, and the first executable cc settles it. Empty
// entries are skipped, so a cc in the current folder doesn't count and an empty PATH reports the
// problem.
std::optional<std::string> link_problem(std::string_view path) {
    for (auto entry : pieces(path, ':')) {
        if (entry.empty()) continue;
        const fs::path cc = fs::path(std::string(entry)) / "cc";
        if (platform::is_executable_file(cc)) return std::nullopt;
    }
    return std::string(
        "This computer can't link the game: Rust needs a C compiler (cc) on the PATH, such as Debian's gcc.");
}

}  // namespace native_mods
