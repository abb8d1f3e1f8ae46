/*
 * Turns the settings record into JSON text and back, and resolves unset or out-of-range choices to
 * the values in effect. The tolerant reading parses the text, deletes look and language members
 * that would not decode, then hands the rest to the strict reading. The getters compute at each
 * call and leave the stored value alone, so a save writes what was stored, not the clamped figure.
 */
#include "settings/record.hpp"

#include <algorithm>
#include <cmath>

#include "base/path_text.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"

namespace settings {

float Settings::blur_radius() const {
    // The finite test must come first: std::clamp passes NaN through, and an infinity would give a
    // limit instead of the default.
    if (!blur || !std::isfinite(*blur)) return 24.0F;
    return std::clamp(*blur, 0.0F, 48.0F);
}

float Settings::glass_strength() const {
    if (!glass || !std::isfinite(*glass)) return 0.06F;
    // The stored figure is a percent: 8 gives 0.08, and 40 is clamped to 16 and gives 0.16.
    return std::clamp(*glass, 0.0F, 16.0F) / 100.0F;
}

shared_enums::Language Settings::interface_language() const {
    if (language) return *language;
    // The cast is right only while the detected value is numbered as shared_enums::Language is.
    return static_cast<shared_enums::Language>(i18n::detect_system_language());
}

std::uint64_t Settings::effective_keep_versions() const {
    if (!keep_versions) return 2;
    return std::max<std::uint64_t>(*keep_versions, 1);
}

shared_enums::Profile Settings::effective_native_profile() const {
    if (native_profile) return *native_profile;
    return native_release ? shared_enums::Profile::Release : shared_enums::Profile::Performance;
}

base::Result<std::string> Settings::to_pretty_json() const {
    // The first bad path ends the call before any text is made; a new path member needs adding to
    // this list.
    for (const auto* path : {&minecraft_dir, &minecraft_jar, &server_dir})
        TORVANE_TRY(base::check_path_text(*path));
    return json::to_string_pretty(*this);
}

json::Decoded<Settings> Settings::from_value(json::Value value) { return json::from_value<Settings>(std::move(value)); }

namespace {

// Removes a member whose value does not read as T on its own.
template <class T>
void drop_unless_reads(json::Value& object, std::string_view key) {
    // The pointer is used unchecked, so callers must pass an object.
    auto* members = object.as_object();
    auto it = std::find_if(members->begin(), members->end(), [&](const json::Member& m) { return m.first == key; });
    if (it == members->end()) return;
    T probe{};
    std::string error;
    // The probe decodes a copy, so a good member stays intact for the strict reading.
    if (!json::Codec<T>::from_value(json::Value(it->second), probe, error)) members->erase(it);
}

void drop_if(json::Value& object, std::string_view key, bool (*bad)(const json::Value&)) {
    auto* members = object.as_object();
    json::erase_if(*members, [&](const json::Member& m) { return m.first == key && bad(m.second); });
}

}  // namespace

Settings Settings::from_json(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return Settings{};
    json::Value value = std::move(*parsed);
    if (value.is_object()) {
        drop_unless_reads<shared_enums::Appearance>(value, "appearance");
        drop_unless_reads<shared_enums::WhilePlaying>(value, "while_playing");
        drop_unless_reads<shared_enums::GameArchitecture>(value, "game_architecture");
        drop_unless_reads<Accent>(value, "accent");
        // Only the type matters here: "5" as a string is dropped, while 40 stays and is clamped by
        // the getter.
        drop_if(value, "glass", [](const json::Value& v) { return !v.is_number(); });
        drop_if(value, "blur", [](const json::Value& v) { return !v.is_number(); });
        drop_unless_reads<std::optional<shared_enums::Language>>(value, "language");
    }
    auto settings = from_value(std::move(value));
    // A bad member not filtered above, such as keep_versions, still resets the whole record to
    // defaults.
    return settings ? std::move(*settings) : Settings{};
}

std::optional<shared_enums::WhilePlaying> parse_while_playing(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // " Minimise\n" arrives here as "Minimise" and is lowered to match below.
    std::string t(text);
    for (auto& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (t == "stay" || t == "keep" || t == "open" || t == "off") return shared_enums::WhilePlaying::Stay;
    if (t == "minimize" || t == "minimise") return shared_enums::WhilePlaying::Minimize;
    if (t == "hide") return shared_enums::WhilePlaying::Hide;
    return std::nullopt;
}

}  // namespace settings
