// The texts of the three shortcut kinds and writing a file in their way.
#include "shortcut/shortcut.hpp"
#include "base/lines.hpp"
#include "platform/files.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace shortcut {
namespace {

// Each break becomes one space, keeping a name on a single line. The desktop entry replaces both
// kinds; the launch script replaces only newlines, since those end a shell comment.
std::string without_line_breaks(std::string_view text, bool carriage_returns) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || (carriage_returns && c == '\r')) c = ' ';
    return out;
}

constexpr std::string_view bundle_prefix = "org.lumeric.torvane";

}  // namespace

base::Result<void> write_file_replacing(const fs::path& path, std::string_view contents) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return base::fail(base::file_error(path, ec.value()));
    // The temporary file sits beside the target, so both are on one file system: "Sky.desktop" is
    // written by way of "Sky.torvane-tmp".
    fs::path temp = path;
    temp.replace_extension("torvane-tmp");
    auto written = platform::write_atomically(path, contents, temp);
    // A write error without a system code is reported as EIO, so the message still has a cause to
    // name.
    if (!written)
        return base::fail(base::file_error(path, written.error().os_code() ? written.error().os_code() : EIO));
    return {};
}

// The program and the instance name each appear in two forms: quoted as arguments in Exec, and
// escaped as plain strings in TryExec and X-Torvane-Instance. is_instance_shortcut looks for that
// last line, so its key and escaping must change in both places together.
std::optional<std::string> instance_desktop_entry(const fs::path& program, std::string_view instance_name,
                                                  std::string_view shown_name) {
    auto name = desktop_string_escape(without_line_breaks(shown_name, true));
    auto exec_program = desktop_exec_quote(program.string());
    auto exec_instance = desktop_exec_quote(instance_name);
    auto try_exec = desktop_string_escape(program.string());
    auto key = desktop_string_escape(instance_name);
    // One value that cannot be written in its form gives up the whole entry, so a partial one is
    // never returned.
    if (!name || !exec_program || !exec_instance || !try_exec || !key) return std::nullopt;
    return fmt::format(
        "[Desktop Entry]\nType=Application\nName={0}\nComment=Play {0} in Torvane\nExec={1} play --instance {2}\n"
        "TryExec={3}\nIcon=torvane\nTerminal=false\nCategories=Game;\nStartupWMClass=torvane\n"
        "X-Torvane-Instance={4}\n",
        *name, *exec_program, *exec_instance, *try_exec, *key);
}

// Paths are relative to the bundle's folder. CFBundleExecutable names "play", so the script must
// stay at Contents/MacOS/play. The identifier uses a slug because bundle identifiers allow few
// characters, while TorvaneInstance keeps the full name for is_instance_shortcut, which searches
// for that key and string with the same newline and tab between them.
std::vector<BundleFile> bundle_files(const fs::path& program, std::string_view instance_name,
                                     std::string_view shown_name) {
    const std::string plist = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>CFBundleExecutable</key>\n\t<string>play</string>\n"
        "\t<key>CFBundleIdentifier</key>\n\t<string>{}.instance.{}</string>\n"
        "\t<key>CFBundleName</key>\n\t<string>{}</string>\n"
        "\t<key>CFBundleIconFile</key>\n\t<string>torvane</string>\n"
        "\t<key>CFBundlePackageType</key>\n\t<string>APPL</string>\n"
        "\t<key>LSUIElement</key>\n\t<true/>\n"
        "\t<key>TorvaneInstance</key>\n\t<string>{}</string>\n"
        "</dict>\n</plist>\n",
        bundle_prefix, instance_slug(instance_name), xml_escape(shown_name), xml_escape(instance_name));
    // exec replaces the shell, so the launched program takes over the script's process instead of
    // running as its child.
    const std::string script =
        fmt::format("#!/bin/sh\n# Plays the Torvane instance {}.\nexec {} play --instance {}\n",
                    without_line_breaks(shown_name, false), shell_quote(program.string()), shell_quote(instance_name));
    return {
        {"Contents/Info.plist", plist, false},
        {"Contents/MacOS/play", script, true},
        {"Contents/Resources/torvane.icns", icon_icns(), false},
    };
}

// Recognises a shortcut by the instance name stored inside it, so renaming the file does not
// matter as long as the extension stays. Extensions are compared with case, and a file that cannot
// be read counts as no match.
bool is_instance_shortcut(const fs::path& entry, std::string_view instance_name) {
    const std::string ext = entry.extension().string();
    if (ext == ".lnk") {
        auto bytes = platform::read_bytes(entry);
        return bytes && bytes->find(utf16le(lnk_arguments(instance_name))) != std::string::npos;
    }
    if (ext == ".app") {
        auto text = platform::read_text(entry / "Contents" / "Info.plist");
        return text && text->find(fmt::format("<key>TorvaneInstance</key>\n\t<string>{}</string>",
                                              xml_escape(instance_name))) != std::string::npos;
    }
    if (ext == ".desktop") {
        auto key = desktop_string_escape(instance_name);
        auto text = platform::read_text(entry);
        if (!key || !text) return false;
        // The whole line must be equal, so looking for "Sky" does not match an entry made for "Sky
        // 2".
        const std::string wanted = "X-Torvane-Instance=" + *key;
        if (const auto lines = base::split_lines(*text); std::ranges::find(lines, std::string_view(wanted)) != lines.end())
            return true;
    }
    return false;
}

}  // namespace shortcut
