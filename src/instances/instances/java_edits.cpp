/*
 * Changes the Java Edition part of an instance's record, and reads the window sizes and loader
 * choices that go into it. The setters hand a small change function to edit_instance, which does
 * the locking and saving. Whether `java` is set decides which game the instance plays; `java_kept`
 * holds the settings while it plays Torvane. Loaders are resolved through a callback before the
 * record is changed.
 */
#include "instances/java_edits.hpp"

#include <charconv>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "instances/edit.hpp"
#include "instances/manage.hpp"

namespace instances {
namespace {

// Makes empty settings when there are none, so a caller that uses this turns a Torvane instance
// into a Java one.
JavaGame& java_of(Meta& meta) {
    if (!meta.java) meta.java = JavaGame{};
    return *meta.java;
}

// One leading plus is taken off because from_chars does not accept it. The number must use up the
// whole text, so "720x2" and "72 0" fail, as do a minus sign and a value too large for 32 bits.
std::optional<std::uint32_t> window_side(std::string_view text) {
    text = base::unicode::trim(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384) return std::nullopt;
    return value;
}

}  // namespace

base::Result<ListedInstance> set_instance_memory(const Roots& roots, std::string_view asked, std::uint32_t mb) {
    return edit_instance(roots, asked, [&](Meta& meta) {
        // Unlike the setters that use java_of, this leaves an instance without Java settings as it
        // is.
        if (meta.java) meta.java->memory_mb = mb;
    });
}

base::Result<ListedInstance> set_instance_java(const Roots& roots, std::string_view asked,
                                                   const JavaChange& change) {
    return edit_instance(roots, asked, [&](Meta& meta) {
        JavaGame& java = java_of(meta);
        // Cleared before `home` is looked at, so a change that has both ends with the given home.
        if (change.automatic) java.home.reset();
        if (change.home) java.home = change.home;
        if (change.memory_mb) java.memory_mb = change.memory_mb;
        if (change.jvm_args) java.jvm_args = std::string(base::unicode::trim(*change.jvm_args));
        if (change.window) {
            if (change.window->to_default)
                java.window.reset();
            else
                java.window = change.window->size;
        }
    });
}

base::Result<ListedInstance> set_instance_loader(const Roots& roots, std::string_view asked,
                                                     std::optional<Loader> loader) {
    return edit_instance(roots, asked, [&](Meta& meta) { java_of(meta).loader = loader; });
}

// Switching to Torvane parks the settings and switching back restores them, so memory, arguments
// and window survive the round trip. Asking for Torvane twice keeps what was parked the first
// time. The Minecraft version and the loader always come from the choice, so a choice without a
// loader removes the old one.
void apply_java_choice(Meta& meta, const JavaChoice& choice) {
    if (!choice.minecraft) {
        if (meta.java) {
            meta.java_kept = std::move(meta.java);
            // A moved-from optional still holds a value, so without the reset the instance would
            // go on counting as a Java one.
            meta.java.reset();
        }
        return;
    }
    if (!meta.java) {
        meta.java = meta.java_kept ? std::move(meta.java_kept) : JavaGame{};
        meta.java_kept.reset();
    }
    meta.java->minecraft = *choice.minecraft;
    meta.java->loader = choice.loader;
}

base::Result<ListedInstance> set_instance_java_choice(const Roots& roots, std::string_view asked,
                                                          const JavaChoice& choice) {
    return edit_instance(roots, asked, [&](Meta& meta) { apply_java_choice(meta, choice); });
}

base::Result<WindowChoice> parse_window_size(std::string_view typed) {
    auto text = base::unicode::trim(typed);
    if (text.size() == 7 && base::ascii_iequal(text, "default")) return WindowChoice{true, std::nullopt};
    // The first of "x", "X" and "×" splits width from height.
    std::size_t at = std::string_view::npos, width = 0;
    // A sign that isn't found gives npos, which is never less than `at`, so the earliest one wins.
    // In "1280 × 720" the sign is at byte 5 and two bytes long, leaving "1280 " and " 720", which
    // window_side trims.
    for (std::string_view sign : {"x", "X", "\u00d7"}) {
        auto found = text.find(sign);
        if (found < at) {
            at = found;
            width = sign.size();
        }
    }
    if (at != std::string_view::npos) {
        auto w = window_side(text.substr(0, at));
        auto h = window_side(text.substr(at + width));
        if (w && h) return WindowChoice{false, std::pair{*w, *h}};
    }
    return base::fail(fmt::format("{} isn't a window size: 1280x720, or default.", base::lossy_text(text)));
}

namespace {

// The names are indexed by the enum's value, so they must stay in the order of LoaderKind.
std::string_view loader_name(shared_enums::LoaderKind kind) {
    static constexpr std::string_view names[] = {"fabric", "quilt", "forge", "neoforge"};
    return names[static_cast<std::size_t>(kind)];
}

}  // namespace

base::Result<ListedInstance> create_java_instance(const Roots& roots, std::string_view name,
                                                      std::string_view minecraft,
                                                      const std::optional<ModdedChoice>& modded,
                                                      const LoaderResolver& resolve) {
    // Resolved before anything is made, so a loader without this version leaves no instance.
    std::optional<Loader> loader;
    if (modded) TORVANE_TRY_ASSIGN(loader, resolve(loader_name(modded->kind), minecraft, modded->version));
    TORVANE_TRY_ASSIGN(auto made, create_instance(roots, name, std::string(minecraft)));
    if (!loader) return made;
    return set_instance_loader(roots, made.id, loader);
}

// Only a loader with an empty version on a Java choice is resolved. Torvane, vanilla and an
// already chosen version come back without a call to `resolve`, and its error is returned as it
// is.
base::Result<JavaChoice> resolve_java_choice(const JavaChoice& choice, const LoaderResolver& resolve) {
    if (!choice.minecraft || !choice.loader || !choice.loader->version.empty()) return choice;
    JavaChoice out = choice;
    TORVANE_TRY_ASSIGN(out.loader, resolve(loader_name(choice.loader->kind), *choice.minecraft, std::nullopt));
    return out;
}

}  // namespace instances
