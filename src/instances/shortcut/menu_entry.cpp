// The launcher's own applications-menu entry: two desktop entries and the
// game's icon in the hicolor theme, below the user's data folder.
#include "shortcut/shortcut.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"

#include <cerrno>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace shortcut {
namespace {


// Stored with its carriage returns and written byte for byte.
constexpr std::string_view game_entry =
    "[Desktop Entry]\r\nType=Application\r\nName=Torvane\r\n"
    "Comment=Minecraft: Java Edition 26.3, rewritten in Rust\r\nExec=torvane-client\r\nIcon=torvane\r\n"
    "Terminal=false\r\nCategories=Game;\r\nStartupWMClass=torvane\r\nNoDisplay=true\r\n";

constexpr unsigned icon_sizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

std::vector<MenuFile> icons() {
    std::vector<MenuFile> files;
    for (unsigned size : icon_sizes)
        files.push_back({fs::path("icons/hicolor") / fmt::format("{0}x{0}", size) / "apps" / "torvane.png",
                         icon_png(size)});
    files.push_back({fs::path("icons/hicolor") / "scalable" / "apps" / "torvane.svg", icon_svg()});
    return files;
}

// Made where it is used: a path at namespace scope is built at every start of every command.
fs::path launcher_entry_path() { return fs::path("applications") / "torvane-launcher.desktop"; }

std::string launcher_entry(const fs::path& program) {
    // A path an entry cannot carry still gets a valid file: the quoting keeps
    // it whole, and a control character becomes a replacement character.
    std::string text = program.string();
    for (char& c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7F) c = '?';
    return fmt::format(
        "[Desktop Entry]\nType=Application\nName=Torvane\nGenericName=Game launcher\n"
        "Comment={}\n"
        "Exec={}\nTryExec={}\nIcon=torvane\nTerminal=false\nCategories=Game;\nStartupWMClass=torvane-launcher\n",
        launcher_comment(), *desktop_exec_quote(text), *desktop_string_escape(text));
}

base::Error folder_error(const fs::path& folder, int code) {
    return base::Error(fmt::format("{}: {}", base::display(folder), base::system_text(code)), code);
}

base::Result<bool> write_files(const fs::path& folder, const std::vector<MenuFile>& files) {
    bool changed = false;
    for (const auto& file : files) {
        const fs::path path = folder / file.path;
        if (auto now = platform::read_bytes(path); now && *now == file.contents) continue;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) return base::fail(folder_error(folder, ec.value()));
        fs::path temp = path;
        temp.replace_extension("torvane-tmp");
        if (auto written = platform::write_atomically(path, file.contents, temp); !written)
            return base::fail(folder_error(folder, written.error().os_code() ? written.error().os_code() : EIO));
        changed = true;
    }
    return changed;
}

base::Result<void> remove_files(const fs::path& folder, const std::vector<MenuFile>& files) {
    for (const auto& file : files) {
        const fs::path path = folder / file.path;
        if (auto removed = platform::remove_file(path); !removed && !removed.error().not_found())
            return base::fail(folder_error(folder, removed.error().os_code()));
    }
    return {};
}

}  // namespace

std::string launcher_comment() {
    return fmt::format("Install, prepare and play Torvane, Minecraft: Java Edition {} rewritten in Rust", run_context::game_minecraft_version);
}

std::vector<MenuFile> menu_files(const fs::path& program) {
    std::vector<MenuFile> files;
    files.push_back({launcher_entry_path(), launcher_entry(program)});
    files.push_back({fs::path("applications") / "torvane.desktop", std::string(game_entry)});
    for (auto& icon : icons()) files.push_back(std::move(icon));
    return files;
}

base::Result<bool> install_menu_entry(const fs::path& program) {
    auto folder = menu_data_folder();
    if (!folder) return base::fail("No home folder to put the menu entry in.");
    return write_files(*folder, menu_files(desktop_entry_program(program)));
}

base::Result<void> remove_menu_entry() {
    auto folder = menu_data_folder();
    if (!folder) return base::fail("No home folder.");
    return remove_files(*folder, menu_files({}));
}

base::Result<void> install_icons() {
    auto folder = menu_data_folder();
    // Without a data folder there is no menu either, and no theme to look in.
    if (!folder) return {};
    TORVANE_TRY(write_files(*folder, icons()));
    return {};
}

base::Result<void> remove_unused_icons() {
    auto folder = menu_data_folder();
    if (!folder) return {};
    // The menu entry draws with them too: they go with it.
    if (platform::entry_info(*folder / launcher_entry_path()).value_or(platform::EntryInfo{}).kind !=
        platform::EntryKind::Missing)
        return {};
    return remove_files(*folder, icons());
}

}  // namespace shortcut
