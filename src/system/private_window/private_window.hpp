// Opening a link in a private window of the default browser.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace private_window {

enum class BrowserKind : std::uint8_t { Chrome, Chromium, Edge, Brave, Vivaldi, Opera, Firefox };

// "--incognito", "--inprivate", "--private" or "--private-window".
std::string_view private_switch(BrowserKind kind);
// The kind named in a browser's identifier (ProgId or desktop file id).
std::optional<BrowserKind> browser_kind(std::string_view name);

struct PrivateBrowser {
    std::filesystem::path program;
    BrowserKind kind;
    bool operator==(const PrivateBrowser&) const = default;
};

// The program of a Windows "open" command: the quoted text, or the text up to
// and including the first ".exe" (any letter case, kept as written).
std::optional<std::string> command_program(std::string_view command);
// The program of a desktop entry's Exec line: its first argument after the
// string escapes and quoting are undone.
std::optional<std::string> exec_program(std::string_view exec);

// Where the default browser is learnt from; tests pass a fake.
struct BrowserSource {
    // The default browser's desktop file id ("firefox.desktop"), none when unknown.
    std::function<std::optional<std::string>()> default_browser;
    // Folders searched for that desktop file, first match wins.
    std::vector<std::filesystem::path> application_folders;
};
// `xdg-settings get default-web-browser` and the XDG data folders' applications.
BrowserSource system_browser_source();
std::optional<PrivateBrowser> find_private_browser(const BrowserSource& source);
// The answer for this process, worked out on first use and kept.
std::optional<PrivateBrowser> private_window_browser();
// The kept answer once it was worked out, else none: it never starts the
// look-up nor waits for one under way, so the window's thread may ask it.
std::optional<std::optional<PrivateBrowser>> known_private_window_browser();

// Starts `browser` with its switch and `url`, stdio to /dev/null, and hands the
// process to a thread that reaps it.
base::Result<void> open_private_window_with(const std::optional<PrivateBrowser>& browser, std::string_view url);
base::Result<void> open_private_window(std::string_view url);

}  // namespace private_window
