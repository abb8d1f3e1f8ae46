// The tailnet's access controls, changed only when they have one of the two
// shapes the launcher knows: Tailscale's default or its own limit.
#include <algorithm>

#include <fmt/format.h>

#include "tailscale/tailscale.hpp"

namespace tailscale {
namespace {

// Null stands both for a missing key and for a value that is not a list, so callers need one
// check.
const json::Array* list_at(const json::Value& policy, std::string_view key) {
    const auto* found = policy.find(key);
    return found ? found->as_array() : nullptr;
}

// "acls", "grants", or none when both or neither hold rules.
std::optional<std::string_view> form_of(const json::Value& policy) {
    const auto* acls = list_at(policy, "acls");
    const auto* grants = list_at(policy, "grants");
    // An empty list counts as absent: a policy with "acls": [] and one grant has the form
    // "grants". With rules in both lists the form is unclear, and the policy is later treated as
    // the user's own.
    const bool has_acls = acls && !acls->empty();
    const bool has_grants = grants && !grants->empty();
    if (has_acls && !has_grants) return "acls";
    if (has_grants && !has_acls) return "grants";
    return std::nullopt;
}

// The list must hold that text and nothing else; ["*", "group:x"] does not match "*".
bool is_one(const json::Value& rule, std::string_view key, std::string_view text) {
    const auto* list = list_at(rule, key);
    return list && list->size() == 1 && list->front().as_string() && *list->front().as_string() == text;
}

bool is_text(const json::Value& rule, std::string_view key, std::string_view text) {
    const auto* found = rule.find(key);
    return found && found->as_string() && *found->as_string() == text;
}

json::Value texts(std::initializer_list<std::string_view> items) {
    json::Array list;
    for (auto item : items) list.emplace_back(item);
    return json::Value(std::move(list));
}

// The two forms differ in where the port goes. An "acls" rule names it within dst and needs an
// action, so ip is ignored there and callers pass an empty value; a "grants" rule has no action
// and keeps ports in ip.
json::Value rule(std::string_view form, json::Value src, json::Value dst, json::Value ip) {
    json::Value r;
    if (form == "acls") {
        r.set("action", "accept");
        r.set("src", std::move(src));
        r.set("dst", std::move(dst));
    } else {
        r.set("src", std::move(src));
        r.set("dst", std::move(dst));
        r.set("ip", std::move(ip));
    }
    return r;
}

json::Value default_rule(std::string_view form) {
    return form == "acls" ? rule(form, texts({"*"}), texts({"*:*"}), {}) : rule(form, texts({"*"}), texts({"*"}), texts({"*"}));
}

// Covers the tailnet's members and tagged devices but not people a device is shared with, who
// would be included in "*".
json::Value members_rule(std::string_view form) {
    auto src = texts({"autogroup:member", "autogroup:tagged"});
    return form == "acls" ? rule(form, src, texts({"*:*"}), {}) : rule(form, src, texts({"*"}), texts({"*"}));
}

// In the "acls" form the source may stand under "src" or "users" and the target under "dst" or
// "ports"; either spelling is recognised.
bool is_default(const json::Value& r, std::string_view form) {
    if (form == "acls")
        return is_text(r, "action", "accept") && (is_one(r, "src", "*") || is_one(r, "users", "*")) &&
               (is_one(r, "dst", "*:*") || is_one(r, "ports", "*:*"));
    return is_one(r, "src", "*") && is_one(r, "dst", "*") && is_one(r, "ip", "*");
}

bool is_members(const json::Value& r, std::string_view form) {
    const auto* src = list_at(r, "src");
    if (!src || src->size() != 2) return false;
    std::vector<std::string> names;
    // An item that is not text becomes an empty string, so it fails the comparison below. Sorting
    // lets the two names stand in either order.
    for (const auto& s : *src) names.push_back(s.as_string() ? *s.as_string() : std::string());
    std::sort(names.begin(), names.end());
    if (names != std::vector<std::string>{"autogroup:member", "autogroup:tagged"}) return false;
    if (form == "acls") return is_text(r, "action", "accept") && is_one(r, "dst", "*:*");
    return is_one(r, "dst", "*") && is_one(r, "ip", "*");
}

// Equal values, the members of objects in any order.
bool same_value(const json::Value& a, const json::Value& b) {
    const auto* ao = a.as_object();
    const auto* bo = b.as_object();
    if (ao && bo) {
        if (ao->size() != bo->size()) return false;
        // With equal sizes and unique keys, finding each member of one object in the other is
        // enough; no second pass is needed.
        return std::all_of(ao->begin(), ao->end(), [&](const json::Member& m) {
            const auto* other = b.find(m.first);
            return other && same_value(m.second, *other);
        });
    }
    const auto* aa = a.as_array();
    const auto* ba = b.as_array();
    if (aa && ba) {
        if (aa->size() != ba->size()) return false;
        for (std::size_t i = 0; i < aa->size(); ++i)
            if (!same_value((*aa)[i], (*ba)[i])) return false;
        return true;
    }
    // Reached by plain values and by pairs of different kinds, such as a list against an object.
    return a == b;
}

// Works on a copy and replaces only the rule list, so the policy's other sections are carried over
// as they were.
json::Value with_rules(const json::Value& policy, std::string_view form, json::Array rules) {
    json::Value changed = policy;
    changed.set(std::string(form), json::Value(std::move(rules)));
    return changed;
}

}  // namespace

// For address A and port 25565 the "acls" form allows "A:25565", while "grants" has dst "A" and ip
// "tcp:25565". acl_state compares against this same rule, so a change here makes limits written
// earlier count as the user's own.
json::Value share_rule(std::string_view address, std::uint16_t port, std::string_view form) {
    if (form == "acls") return rule(form, texts({"autogroup:shared"}), texts({fmt::format("{}:{}", address, port)}), {});
    return rule(form, texts({"autogroup:shared"}), texts({address}), texts({fmt::format("tcp:{}", port)}));
}

AclState acl_state(const json::Value& policy, std::string_view address, std::uint16_t port) {
    const auto form = form_of(policy);
    if (!form) return AclState::Own;
    // The list exists and is not empty, since form_of names only such a list.
    const auto& rules = *list_at(policy, *form);
    if (rules.size() == 1 && is_default(rules[0], *form)) return AclState::Default;
    // The limit is recognised only for this very address and port. If either has changed since it
    // was written, the state is Own and remove_limit leaves the policy alone.
    if (rules.size() == 2 && is_members(rules[0], *form) && same_value(rules[1], share_rule(address, port, *form)))
        return AclState::Limited;
    return AclState::Own;
}

// Gives none unless the policy is in the default shape, so rules a user wrote are never
// overwritten.
std::optional<json::Value> limit_to_minecraft(const json::Value& policy, std::string_view address, std::uint16_t port) {
    if (acl_state(policy, address, port) != AclState::Default) return std::nullopt;
    const auto form = *form_of(policy);
    // Members first, then the share rule: acl_state looks for them at these positions.
    return with_rules(policy, form, {members_rule(form), share_rule(address, port, form)});
}

// The reverse of limit_to_minecraft: the two rules become the single default rule, in the form the
// policy already uses.
std::optional<json::Value> remove_limit(const json::Value& policy, std::string_view address, std::uint16_t port) {
    if (acl_state(policy, address, port) != AclState::Limited) return std::nullopt;
    const auto form = *form_of(policy);
    return with_rules(policy, form, {default_rule(form)});
}

// For policies the launcher does not change itself. The text uses the "acls" form; doubled braces
// print as single ones, and the closing comma lets it stand before other rules in the list.
std::string manual_share_rule(std::string_view address, std::uint16_t port) {
    return fmt::format(
        "// Friends this computer is shared with reach only the Minecraft server.\n"
        "// Replace \"*\" with these two in the rule that lets everyone reach everything:\n"
        "//   \"src\": [\"autogroup:member\", \"autogroup:tagged\"]\n"
        "{{\"action\": \"accept\", \"src\": [\"autogroup:shared\"], \"dst\": [\"{}:{}\"]}},",
        address, port);
}

}  // namespace tailscale
