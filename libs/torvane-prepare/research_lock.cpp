/*
 * Loads the release pins of a game version and answers whether other files match them.
 * read_research_lock checks the required fields once and copies out the version and Java major,
 * while the whole parsed document stays in the lock. The later questions look up further pins in
 * that document on demand, so an absent optional pin shows up when it is asked for, not at
 * loading.
 */
#include "torvane-prepare/research_lock.hpp"

#include <fmt/format.h>

#include "torvane-prepare/files.hpp"

namespace torvane_prepare {
namespace {

const pyjson::Value* minecraft_of(const ResearchLock& lock) { return lock.document.get("minecraft"); }

bool array_holds(const pyjson::Value* list, std::string_view text) {
    const pyjson::Array* items = list ? list->as_array() : nullptr;
    if (!items) return false;
    // Items that are not strings are passed over, so one mistyped entry does not spoil the rest of
    // the list.
    for (const auto& item : *items)
        if (const std::string* s = item.as_str(); s && *s == text) return true;
    return false;
}

// Both texts present and equal, or both absent (a missing or mistyped value
// counts as absent).
bool pins_agree(const std::string* a, const std::string* b) {
    // With one text missing the answer is true only if the other is missing too: a server jar
    // named by the manifest but not pinned in the lock is a mismatch.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

}  // namespace

bool safe_version_text(std::string_view version) {
    if (version.empty() || version == "." || version == "..") return false;
    for (char c : version) {
        // Spelled-out ranges keep the test independent of the locale and refuse every non-ASCII
        // byte. Separators fail here too, so "1.20/x" is refused, while "1..2" passes because dots
        // matter only when they are the whole text.
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '.' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

base::Result<ResearchLock> read_research_lock(const std::filesystem::path& root) {
    TORVANE_TRY_ASSIGN(auto document, read_json(root / "research-lock.json"));
    const pyjson::Value* minecraft = document.get("minecraft");
    if (!minecraft) return base::fail("research-lock.json has no minecraft");
    const pyjson::Value* version = minecraft->get("version");
    if (!version || !version->as_str()) return base::fail("research-lock.json has no minecraft version");
    // Must come before the version is joined into artifact_folder below, where ".." or a separator
    // would lead out of .local/minecraft.
    if (!safe_version_text(*version->as_str())) return base::fail("Unsafe version identifier in lock file");
    const pyjson::Value* java = minecraft->get("java_major");
    const auto java_major = java ? java->as_i64() : std::nullopt;
    if (!java_major) return base::fail("research-lock.json has no java_major");
    ResearchLock lock;
    lock.version = *version->as_str();
    lock.artifact_folder = root / ".local/minecraft" / lock.version;
    lock.java_major = *java_major;
    // Moved last: minecraft, version and java point into document, so nothing may read through
    // them after this line.
    lock.document = std::move(document);
    return lock;
}

base::Result<std::string> minecraft_text(const ResearchLock& lock, std::string_view key) {
    const pyjson::Value* minecraft = minecraft_of(lock);
    const pyjson::Value* value = minecraft ? minecraft->get(key) : nullptr;
    if (!value || !value->as_str()) return base::fail(fmt::format("research-lock.json has no minecraft {}", key));
    return *value->as_str();
}

bool manifest_accepted(const ResearchLock& lock, std::string_view sha1) {
    // A lock without the single pin is no failure here; the lookup's error is dropped and the list
    // of accepted digests decides.
    if (auto pin = minecraft_text(lock, "manifest_sha1"); pin && *pin == sha1) return true;
    const pyjson::Value* minecraft = minecraft_of(lock);
    return minecraft && array_holds(minecraft->get("accepted_manifest_sha1"), sha1);
}

bool asset_index_accepted(const ResearchLock& lock, std::string_view sha1) {
    const pyjson::Value* minecraft = minecraft_of(lock);
    return minecraft && array_holds(minecraft->get("accepted_asset_index_sha1"), sha1);
}

bool describes(const ResearchLock& lock, const pyjson::Value& manifest) {
    const std::string* id = manifest.as_object() ? pyjson::text_at(manifest, {"id"}) : nullptr;
    if (!id || *id != lock.version) return false;
    // Stands in for a missing "minecraft" object, so that both jar pins then count as absent
    // instead of needing a null test each.
    const pyjson::Value empty;
    const pyjson::Value* minecraft = minecraft_of(lock);
    const pyjson::Value& pins = minecraft ? *minecraft : empty;
    if (!pins_agree(pyjson::text_at(manifest, {"downloads", "client", "sha1"}), pyjson::text_at(pins, {"client_sha1"}))) return false;
    if (!pins_agree(pyjson::text_at(manifest, {"downloads", "server", "sha1"}), pyjson::text_at(pins, {"server_sha1"}))) return false;
    const pyjson::Value* java = manifest.get("javaVersion");
    const pyjson::Value* major = java ? java->get("majorVersion") : nullptr;
    const auto number = major ? major->as_i64() : std::nullopt;
    // A manifest without a whole-number majorVersion does not match, unlike the jar pins, where
    // absence on both sides agrees.
    return number && *number == lock.java_major;
}

}  // namespace torvane_prepare
