/*
 * Filters a version file's libraries down to the ones this platform uses. A library with a
 * download artifact first goes through its rules, which are evaluated in order, and then through a
 * check of its name for an Arm classifier. The results point into the parsed JSON, so that
 * document must outlive them unchanged.
 */
#include "torvane-prepare/library_selection.hpp"

#include <re2/re2.h>

#include "platform/constants.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace torvane_prepare {
namespace {

// A rule's pattern, compiled; the rules come from other launchers' files, so
// a linear-time engine runs them and its own words describe a bad one.
base::Result<bool> matches(const std::string& pattern, std::string_view text) {
    RE2::Options options;
    // A bad pattern is reported through the returned error, so RE2 is kept from logging it as
    // well.
    options.set_log_errors(false);
    const RE2 compiled(pattern, options);
    if (!compiled.ok()) return base::fail(compiled.error());
    // The match is unanchored; a caller that needs the whole text to match has to anchor the
    // pattern itself, as the arch check does.
    return RE2::PartialMatch(text, compiled);
}

std::string text_or_empty(const pyjson::Value* value) {
    const std::string* text = value ? value->as_str() : nullptr;
    return text ? *text : std::string();
}

// Numbers fall to the default and count as set, even 0.
bool empty_or_false(const pyjson::Value& value) {
    switch (value.kind()) {
        case pyjson::Value::Kind::Null: return true;
        case pyjson::Value::Kind::Bool: return !*value.as_bool();
        case pyjson::Value::Kind::Str: return value.as_str()->empty();
        case pyjson::Value::Kind::Array: return value.as_array()->empty();
        case pyjson::Value::Kind::Object: return value.as_object()->empty();
        default: return false;
    }
}

// A rule applies unless one of its conditions excludes this computer, so a rule without "os" and
// "features" applies everywhere.
base::Result<bool> rule_applies(const pyjson::Value& rule) {
    const pyjson::Value* os = rule.get("os");
    if (os && os->as_object()) {
        if (const pyjson::Value* name = os->get("name"); name && name->as_str() && *name->as_str() != platform::os_name)
            return false;
        if (const pyjson::Value* arch = os->get("arch")) {
            bool any = false;
            for (std::string_view candidate : platform::library_rule_arches) {
                // The group makes the anchors cover the whole pattern: "^(?:x86|x64)$" matches
                // just those two words, while "^x86|x64$" would also match any text that merely
                // starts with x86.
                TORVANE_TRY_ASSIGN(const bool hit, matches("^(?:" + text_or_empty(arch) + ")$", candidate));
                any = any || hit;
            }
            if (!any) return false;
        }
        if (const pyjson::Value* version = os->get("version")) {
            TORVANE_TRY_ASSIGN(const bool hit, matches(text_or_empty(version), ""));
            if (!hit) return false;
        }
    }
    // Any non-empty features object keeps the rule from applying, whatever its members say: one
    // holding a single false member excludes the rule just as a true one does.
    if (const pyjson::Value* features = rule.get("features"); features && !empty_or_false(*features)) return false;
    return true;
}

// Without rules a library is allowed; with rules it starts out denied and the last applying rule
// decides. With an "allow" for everyone followed by a "disallow" for another system, the second
// rule does not apply here and the state stays true.
base::Result<bool> allowed(const pyjson::Value& library) {
    const pyjson::Value* rules = library.get("rules");
    const pyjson::Array* list = rules ? rules->as_array() : nullptr;
    if (!list || list->empty()) return true;
    bool state = false;
    for (const auto& rule : *list) {
        TORVANE_TRY_ASSIGN(const bool applies, rule_applies(rule));
        if (!applies) continue;
        const pyjson::Value* action = rule.get("action");
        state = action && action->as_str() && *action->as_str() == "allow";
    }
    return state;
}

}  // namespace

bool has_arm_classifier(std::string_view name) {
    const auto parts = coordinate_parts(name);
    if (parts.size() < 4) return false;
    const std::string_view classifier = parts[3];
    for (std::string_view arm : {"arm64", "aarch64", "aarch_64"}) {
        if (classifier == arm) return true;
        // The strict size test keeps the index below from wrapping around. For
        // "natives-windows-arm64" the index is 21 - 5 - 1 = 15, the dash before "arm64"; "xarm64"
        // has no dash there and is not taken for Arm.
        if (classifier.size() > arm.size() && classifier.ends_with(arm) &&
            classifier[classifier.size() - arm.size() - 1] == '-')
            return true;
    }
    return false;
}

base::Result<std::vector<LibraryEntry>> select_client_libraries(const pyjson::Value& version_json) {
    const pyjson::Value* libraries = version_json.get("libraries");
    const pyjson::Array* list = libraries ? libraries->as_array() : nullptr;
    if (!list) return base::fail("The version JSON has no libraries");
    std::vector<LibraryEntry> selected;
    for (const auto& library : *list) {
        const pyjson::Value* downloads = library.get("downloads");
        const pyjson::Value* artifact = downloads ? downloads->get("artifact") : nullptr;
        // Libraries without an artifact are skipped before their rules are looked at, so a bad
        // pattern in one of them cannot fail the selection.
        if (!artifact) continue;
        TORVANE_TRY_ASSIGN(const bool allow, allowed(library));
        if (!allow) continue;
        std::string name = text_or_empty(library.get("name"));
        if (has_arm_classifier(name)) continue;
        selected.push_back({std::move(name), artifact});
    }
    return selected;
}

}  // namespace torvane_prepare
