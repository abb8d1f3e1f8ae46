// Semantic versions and Cargo's version requirements ("^1.2", ">=1, <2",
// "~1.4", "1.*"), matched as Cargo matches them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"

namespace native_mods::semver {

// Dot-separated identifiers; an empty one orders after every other, as a
// release comes after its pre-releases.
struct Prerelease {
    std::string text;
    bool empty() const { return text.empty(); }
};
int compare(const Prerelease& a, const Prerelease& b);

struct Version {
    std::uint64_t major = 0, minor = 0, patch = 0;
    Prerelease pre;
    std::string build;
};
// Exactly "MAJOR.MINOR.PATCH[-pre][+build]" with no leading zeros.
base::Result<Version> parse_version(std::string_view text);

struct Comparator {
    enum class Op : std::uint8_t { Exact, Greater, GreaterEq, Less, LessEq, Tilde, Caret, Wildcard };
    Op op = Op::Caret;
    std::uint64_t major = 0;
    std::optional<std::uint64_t> minor, patch;
    Prerelease pre;
};

struct Requirement {
    std::vector<Comparator> comparators;  // none: "*"
    bool matches(const Version& version) const;
    // The normal form: a bare version comes back with its "^".
    std::string to_string() const;
};
base::Result<Requirement> parse_requirement(std::string_view text);

}  // namespace native_mods::semver
