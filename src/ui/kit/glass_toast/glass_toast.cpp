/*
 * Keeps one toast in a mutex-guarded slot and runs the two actions that report through it. A show
 * replaces the held message and then calls the wakes; the reader fetches it through current, which
 * also clears it once too old, and ToastWatch compares generations to tell whether a redraw is
 * due. Messages are translated first and filled in afterwards.
 */
#include "glass_toast/glass_toast.hpp"

#include <fmt/format.h>

#include "desktop_seams/desktop_seams.hpp"
#include "i18n/i18n.hpp"
#include "platform/environment.hpp"

namespace glass_toast {
namespace {

// Replaces the first placeholder only; a translation without one comes back unchanged. The name
// "path" looks for "{path}", since doubled braces are fmt's escape for single ones.
std::string filled(std::string_view source, std::string_view name, std::string_view value) {
    std::string text(i18n::translate(source));
    const std::string placeholder = fmt::format("{{{}}}", name);
    if (auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace

void ToastSlot::show(std::string message) {
    const auto at = now_();
    std::vector<std::function<void()>> wakes;
    {
        std::lock_guard lock(mutex_);
        // Counting on from the held toast makes a repeat of the same message count as new: after
        // generation 1 comes 2.
        const std::uint64_t generation = held_ ? held_->generation + 1 : 1;
        held_ = Held{std::move(message), at, generation};
        // The wakes are copied so they can run after the lock is released; one that calls current
        // or show would otherwise lock the same mutex twice.
        wakes = wakes_;
    }
    for (const auto& wake : wakes) wake();
}

void ToastSlot::add_wake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wakes_.push_back(std::move(wake));
}

std::optional<ShownToast> ToastSlot::current() {
    const auto at = now_();
    std::lock_guard lock(mutex_);
    if (!held_) return std::nullopt;
    if (at - held_->shown_at >= TOAST_LIFETIME) {
        held_.reset();
        return std::nullopt;
    }
    return ShownToast{held_->message, held_->generation};
}

bool ToastWatch::changed(const std::optional<ShownToast>& now) {
    std::optional<std::uint64_t> generation;
    if (now) generation = now->generation;
    // An empty optional is unequal to any number, so a toast's end counts as a change just as its
    // start does.
    const bool differs = generation != seen_;
    seen_ = generation;
    return differs;
}

std::optional<std::filesystem::path> clipboard_file_from_environment() {
    auto path = desktop_seams::clipboard_override_path();
    if (!path) return std::nullopt;
    return std::filesystem::path(*path);
}

std::optional<std::string> home_from_environment() {
    return platform::env::bytes("HOME");
}

void copy_to_clipboard_with_toast(Desktop& desktop, const ClipItem& item) {
    const auto* text = std::get_if<std::string>(&item);
    desktop.toasts.show(text ? filled("Copied {text}", "text", *text) : std::string(i18n::translate("Copied the picture")));
    if (!desktop.clipboard_file) {
        desktop.clipboard.put(item);
        return;
    }
    // A picture leaves the file empty: the file only ever holds text.
    desktop_seams::copy_to_clipboard_file(*desktop.clipboard_file, text ? std::string_view(*text) : "");
}

void open_path_with_toast(Desktop& desktop, const std::filesystem::path& path) {
    open_path_with_toast(desktop.toasts, desktop.opener, path, desktop.home);
}

void open_path_with_toast(ToastSlot& toasts, PathOpener& opener, const std::filesystem::path& path,
                          const std::optional<std::string>& home) {
    const std::string shown = shorten_home(path, home);
    if (opener.open(path)) toasts.show(filled("Opened {path}", "path", shown));
    else toasts.show(filled("Could not open {path}", "path", shown));
}

std::string shorten_home(const std::filesystem::path& path, const std::optional<std::string>& home) {
    std::string text = path.string();
    if (!home || home->empty()) return text;
    std::string_view prefix = *home;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.remove_suffix(1);
    // With "/" as home, the path "/" would otherwise turn into "~/".
    if (prefix == "/") return text;
    // A sibling such as /home/alice must not pass for /home/al.
    if (!text.starts_with(prefix)) return text;
    if (text.size() != prefix.size() && text[prefix.size()] != '/') return text;
    // The home folder itself reads "~/", as every path under it begins.
    if (text.size() == prefix.size()) return "~/";
    // The rest keeps its leading slash: home "/home/al/" is trimmed to "/home/al", so "/home/al/x"
    // gives "~/x".
    return "~" + text.substr(prefix.size());
}

std::optional<OpenMenu> toggle_open_id(const std::optional<OpenMenu>& open, std::string_view clicked) {
    if (open && open->id == clicked) return std::nullopt;
    return OpenMenu{std::string(clicked), 0};
}

}  // namespace glass_toast
