// The window's one toast at a time, and the two actions that end in one: copying to the
// clipboard and opening a path. The clipboard and the opener are interfaces so the window
// fills them with the desktop's and tests with recorders.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace glass_toast {

using Clock = std::chrono::steady_clock;
inline constexpr auto TOAST_LIFETIME = std::chrono::seconds(4) + std::chrono::milliseconds(200);

struct ShownToast {
    std::string message;
    std::uint64_t generation = 0;
};

// Any thread may show a toast; the window's thread reads it. Expiry is noticed by the
// reader, which empties the slot so the next toast starts again at generation 1.
class ToastSlot {
public:
    explicit ToastSlot(std::function<Clock::time_point()> now = Clock::now) : now_(std::move(now)) {}
    void show(std::string message);
    std::optional<ShownToast> current();
    // Each is called on the showing thread after every show, so a resting reader can wake.
    void add_wake(std::function<void()> wake);

private:
    struct Held {
        std::string message;
        Clock::time_point shown_at;
        std::uint64_t generation;
    };
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::optional<Held> held_;
    std::vector<std::function<void()>> wakes_;
};

// The message pump's question each tick: does the toast row need a redraw?
class ToastWatch {
public:
    bool changed(const std::optional<ShownToast>& now);
    // A toast was on show at the last question.
    bool showing() const { return seen_.has_value(); }

private:
    std::optional<std::uint64_t> seen_;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
using ClipItem = std::variant<std::string, Picture>;

class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    virtual void put(const ClipItem& item) = 0;
};

class PathOpener {
public:
    virtual ~PathOpener() = default;
    // True when the system accepted the request (its outcome is not awaited).
    virtual bool open(const std::filesystem::path& path) = 0;
};

// What the desktop actions need, resolved once when the window starts.
struct Desktop {
    ToastSlot& toasts;
    SystemClipboard& clipboard;
    PathOpener& opener;
    std::optional<std::filesystem::path> clipboard_file;  // TORVANE_LAUNCHER_CLIPBOARD
    std::optional<std::string> home;                      // HOME
};
// The clipboard file and HOME as the environment gives them (empty counts as unset).
std::optional<std::filesystem::path> clipboard_file_from_environment();
std::optional<std::string> home_from_environment();

void copy_to_clipboard_with_toast(Desktop& desktop, const ClipItem& item);
void open_path_with_toast(Desktop& desktop, const std::filesystem::path& path);
// The same with only the toast slot and an opener.
void open_path_with_toast(ToastSlot& toasts, PathOpener& opener, const std::filesystem::path& path,
                          const std::optional<std::string>& home);

// "~" in place of the home folder, matched on whole path components.
std::string shorten_home(const std::filesystem::path& path, const std::optional<std::string>& home);

struct OpenMenu {
    std::string id;
    std::uint8_t state = 0;
};
// A second click on the row whose menu is open closes it; a click elsewhere moves it.
std::optional<OpenMenu> toggle_open_id(const std::optional<OpenMenu>& open, std::string_view clicked);

}  // namespace glass_toast
