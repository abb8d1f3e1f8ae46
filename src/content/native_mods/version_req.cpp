/*
 * Parses versions and comma-separated requirements and tests one against the other. A requirement
 * becomes a list of comparators, in which a minor or patch that was left out or given as a
 * wildcard stays empty; the matchers below give that gap a meaning that depends on the operator. A
 * version has to satisfy all comparators, and a pre-release must also pass a rule of its own. The
 * ordering of pre-releases underlies the matchers, while build metadata is checked when parsed but
 * plays no part in matching.
 */
#include "native_mods/version_req.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/text.hpp"

namespace native_mods::semver {
namespace {

// Empty text is not a number, which is how "1..2" comes to fail in number().
bool is_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

base::Result<std::uint64_t> number(std::string_view text, std::string_view what) {
    if (!is_digits(text)) return base::fail(fmt::format("expected a {} version number, found '{}'", what, text));
    if (text.size() > 1 && text.front() == '0')
        return base::fail(fmt::format("invalid leading zero in {} version number", what));
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // With the digits checked above, overflow is what is left to fail: 18446744073709551615 passes
    // and 18446744073709551616 does not.
    if (error != std::errc() || end != text.data() + text.size())
        return base::fail(fmt::format("{} version number is too large", what));
    return value;
}

// Dot-separated, non-empty identifiers; numeric ones without leading zeros.
base::Result<void> check_identifiers(std::string_view text, std::string_view what) {
    // The part after the last dot is checked too, so "a." fails on an empty segment, and so does
    // empty text, as in "1.2.3-".
    std::size_t start = 0;
    while (true) {
        const auto dot = text.find('.', start);
        const auto part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty()) return base::fail(fmt::format("empty identifier segment in {}", what));
        if (!std::all_of(part.begin(), part.end(), is_identifier_char))
            return base::fail(fmt::format("unexpected character in {}", what));
        // `what` is both the wording of the error and the switch for this rule, so callers must
        // pass exactly this text. "1.0.0-01" is refused, while "1.0.0-0a" and "1.0.0+01" pass.
        if (what == "pre-release identifier" && is_digits(part) && part.size() > 1 && part.front() == '0')
            return base::fail("invalid leading zero in pre-release identifier");
        if (dot == std::string_view::npos) return {};
        start = dot + 1;
    }
}

// Gives at least one part, even for empty text, so callers may read parts[0]. Empty parts are
// kept: "1..2" gives three. The views point into `text`, which has to outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The requirement grammar's blanks: no form feed or vertical tab.
constexpr std::string_view requirement_blanks = " \t\n\r";

bool is_wildcard(std::string_view part) { return part == "*" || part == "x" || part == "X"; }

// Reads one piece between commas. Without an operator the comparator keeps its default, so "1.2"
// means "^1.2".
base::Result<Comparator> parse_comparator(std::string_view text) {
    using Op = Comparator::Op;
    Comparator c;
    text = base::trim_ascii(text, requirement_blanks);
    if (text.empty()) return base::fail("unexpected end of input while parsing major version number");
    // The two-character operators come first: otherwise ">=1" would match ">" and leave "=1",
    // which is no number.
    static constexpr std::pair<std::string_view, Op> ops[] = {
        {">=", Op::GreaterEq}, {"<=", Op::LessEq}, {">", Op::Greater}, {"<", Op::Less},
        {"=", Op::Exact},      {"~", Op::Tilde},   {"^", Op::Caret},
    };
    bool written_op = false;
    for (const auto& [symbol, op] : ops)
        if (text.starts_with(symbol)) {
            c.op = op;
            text = base::trim_ascii(text.substr(symbol.size()), requirement_blanks);
            written_op = true;
            break;
        }
    std::string_view version = text;
    std::string_view pre;
    // Looked for before the pre-release is cut off, so a '+' in either half is refused.
    if (const auto plus = version.find('+'); plus != std::string_view::npos)
        return base::fail("unexpected character '+' in version requirement");
    // The first dash splits, so "1.2.3-a-b" has the pre-release "a-b". A dash with nothing after
    // it fails the check, so from here on an empty `pre` means that no dash was written.
    if (const auto dash = version.find('-'); dash != std::string_view::npos) {
        pre = version.substr(dash + 1);
        version = version.substr(0, dash);
        TORVANE_TRY(check_identifiers(pre, "pre-release identifier"));
    }
    // Blanks inside the numbers aren't trimmed: ">=1 <2" without a comma leaves the part "1 <2",
    // which number() refuses.
    const auto parts = split(version, '.');
    if (parts.size() > 3) return base::fail("unexpected character '.' after patch version number");
    // "*" and "*.*" come out the same; "*.1" is refused, as is an operator in front, as in ">*".
    if (is_wildcard(parts[0])) {
        if (written_op) return base::fail("unexpected wildcard after an operator");
        if (parts.size() > 1 && !std::all_of(parts.begin() + 1, parts.end(), is_wildcard))
            return base::fail("unexpected version number after a wildcard");
        c.op = Op::Wildcard;
        c.major = std::numeric_limits<std::uint64_t>::max();  // a bare "*": the caller drops it
        return c;
    }
    TORVANE_TRY_ASSIGN(c.major, number(parts[0], "major"));
    bool wild = false;
    // Once a wildcard is met only wildcards may follow: "1.2.*" keeps the minor and leaves the
    // patch empty, "1.*.*" equals "1.*", and "1.*.3" fails. A patch is therefore never set without
    // a minor, which the matchers rely on.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::optional<std::uint64_t>& slot = i == 1 ? c.minor : c.patch;
        if (is_wildcard(parts[i])) {
            wild = true;
            continue;
        }
        if (wild) return base::fail("unexpected version number after a wildcard");
        TORVANE_TRY_ASSIGN(auto value, number(parts[i], i == 1 ? "minor" : "patch"));
        slot = value;
    }
    if (wild) {
        // "=1.*" is let through and becomes the same comparator as "1.*"; ">1.*" is refused.
        if (written_op && c.op != Op::Exact) return base::fail("unexpected wildcard after an operator");
        if (!pre.empty()) return base::fail("unexpected pre-release after a wildcard");
        c.op = Op::Wildcard;
    }
    // "1.2-beta" fails here, so a comparator with a pre-release has all three numbers.
    if (!pre.empty() && !c.patch) return base::fail("a pre-release needs a patch version number");
    c.pre.text = std::string(pre);
    return c;
}

// Parts left out match anything, so "=1.2" and "1.2.*" take both 1.2.0 and 1.2.9. The pre-release
// is compared even then, so neither takes 1.2.3-beta.
bool matches_exact(const Comparator& c, const Version& v) {
    if (v.major != c.major) return false;
    if (c.minor && v.minor != *c.minor) return false;
    if (c.patch && v.patch != *c.patch) return false;
    return compare(v.pre, c.pre) == 0;
}

// The first part that differs decides. When the written parts are equal and the next one is left
// out the answer is no: ">1.2" refuses 1.2.9 and takes 1.3.0.
bool matches_greater(const Comparator& c, const Version& v) {
    if (v.major != c.major) return v.major > c.major;
    if (!c.minor) return false;
    if (v.minor != *c.minor) return v.minor > *c.minor;
    if (!c.patch) return false;
    if (v.patch != *c.patch) return v.patch > *c.patch;
    return compare(v.pre, c.pre) > 0;
}

// The mirror of matches_greater: "<1.2" refuses 1.2.0 and takes 1.1.9. "<1.2.3" takes 1.2.3-beta
// here, but Requirement::matches then turns it away, as the comparator names no pre-release.
bool matches_less(const Comparator& c, const Version& v) {
    if (v.major != c.major) return v.major < c.major;
    if (!c.minor) return false;
    if (v.minor != *c.minor) return v.minor < *c.minor;
    if (!c.patch) return false;
    if (v.patch != *c.patch) return v.patch < *c.patch;
    return compare(v.pre, c.pre) < 0;
}

// Only the patch may rise: "~1.4.2" takes 1.4.9 but not 1.5.0. With the minor left out it may be
// any, so "~1" takes 1.9.0.
bool matches_tilde(const Comparator& c, const Version& v) {
    if (v.major != c.major) return false;
    if (c.minor && v.minor != *c.minor) return false;
    if (c.patch && v.patch != *c.patch) return v.patch > *c.patch;
    return compare(v.pre, c.pre) >= 0;
}

// The leftmost non-zero number must stay the same: "^1.2.3" takes 1.9.0, "^0.2.3" takes 0.2.9 but
// not 0.3.0, and "^0.0.3" takes no release but 0.0.3.
bool matches_caret(const Comparator& c, const Version& v) {
    if (v.major != c.major) return false;
    if (!c.minor) return true;
    const auto minor = *c.minor;
    // Without a patch, "^1.2" takes 1.5.0, while "^0.2" stays within 0.2.
    if (!c.patch) return c.major > 0 ? v.minor >= minor : v.minor == minor;
    const auto patch = *c.patch;
    if (c.major > 0) {
        if (v.minor != minor) return v.minor > minor;
        if (v.patch != patch) return v.patch > patch;
    } else if (minor > 0) {
        if (v.minor != minor) return false;
        if (v.patch != patch) return v.patch > patch;
    } else if (v.minor != minor || v.patch != patch) {
        return false;
    }
    // Reached only when all three numbers are equal, so the pre-release settles it: "^1.2.3-beta"
    // refuses 1.2.3-alpha.
    return compare(v.pre, c.pre) >= 0;
}

bool matches(const Comparator& c, const Version& v) {
    using Op = Comparator::Op;
    // The "or equal" operators borrow matches_exact, so a part left out counts as equal: "<=1.2"
    // takes 1.2.9, though "<1.2" doesn't.
    switch (c.op) {
        case Op::Exact:
        case Op::Wildcard: return matches_exact(c, v);
        case Op::Greater: return matches_greater(c, v);
        case Op::GreaterEq: return matches_exact(c, v) || matches_greater(c, v);
        case Op::Less: return matches_less(c, v);
        case Op::LessEq: return matches_exact(c, v) || matches_less(c, v);
        case Op::Tilde: return matches_tilde(c, v);
        case Op::Caret: return matches_caret(c, v);
    }
    return false;
}

// A pre-release only matches a comparator that names the same release with a pre-release.
bool pre_is_compatible(const Comparator& c, const Version& v) {
    // An empty optional equals no number, so a comparator without a minor or patch never lets a
    // pre-release in.
    return c.major == v.major && c.minor == v.minor && c.patch == v.patch && !c.pre.empty();
}

}  // namespace

// Goes through the identifiers pairwise and stops at the first difference: "alpha.9" is below
// "alpha.10", "1" below "alpha", and "alpha" below "alpha.1".
int compare(const Prerelease& a, const Prerelease& b) {
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
    const auto left = split(a.text, '.');
    const auto right = split(b.text, '.');
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        const bool ln = is_digits(left[i]), rn = is_digits(right[i]);
        if (ln && rn) {
            // Without leading zeros the longer number is the larger one, so numbers of any length
            // compare without being converted. This relies on check_identifiers having refused the
            // zeros.
            if (left[i].size() != right[i].size()) return left[i].size() < right[i].size() ? -1 : 1;
            if (const int c = left[i].compare(right[i]); c != 0) return c < 0 ? -1 : 1;
        } else if (ln != rn) {
            return ln ? -1 : 1;
        } else if (const int c = left[i].compare(right[i]); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    if (left.size() == right.size()) return 0;
    return left.size() < right.size() ? -1 : 1;
}

base::Result<Version> parse_version(std::string_view text) {
    Version v;
    std::string_view rest = text;
    // The build is cut off first because it may hold dashes itself: "1.2.3+a-b" has the build
    // "a-b" and no pre-release.
    if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
        v.build = std::string(rest.substr(plus + 1));
        rest = rest.substr(0, plus);
        TORVANE_TRY(check_identifiers(v.build, "build metadata"));
    }
    if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
        v.pre.text = std::string(rest.substr(dash + 1));
        rest = rest.substr(0, dash);
        TORVANE_TRY(check_identifiers(v.pre.text, "pre-release identifier"));
    }
    const auto parts = split(rest, '.');
    if (parts.size() != 3) return base::fail("expected MAJOR.MINOR.PATCH");
    TORVANE_TRY_ASSIGN(v.major, number(parts[0], "major"));
    TORVANE_TRY_ASSIGN(v.minor, number(parts[1], "minor"));
    TORVANE_TRY_ASSIGN(v.patch, number(parts[2], "patch"));
    return v;
}

base::Result<Requirement> parse_requirement(std::string_view text) {
    Requirement requirement;
    if (base::trim_ascii(text, requirement_blanks).empty()) return base::fail("unexpected end of input while parsing major version number");
    const auto parts = split(text, ',');
    // An empty piece is an error, so a trailing comma, as in "1.2,", makes the whole requirement
    // fail.
    for (const auto& part : parts) {
        TORVANE_TRY_ASSIGN(auto comparator, parse_comparator(part));
        // "1.*" is a Wildcard too; the largest major is the mark that parse_comparator leaves for
        // a bare "*". That one is returned as a requirement with no comparators.
        const bool star = comparator.op == Comparator::Op::Wildcard &&
                          comparator.major == std::numeric_limits<std::uint64_t>::max();
        if (star) {
            if (parts.size() > 1) return base::fail("wildcard req (*) must be the only comparator");
            return requirement;
        }
        requirement.comparators.push_back(std::move(comparator));
    }
    return requirement;
}

bool Requirement::matches(const Version& version) const {
    for (const auto& c : comparators)
        if (!semver::matches(c, version)) return false;
    // With no comparators the loop above passes and any_of is false, so "*" takes every release
    // but no pre-release. ">=1.2.3-alpha, <2" takes 1.2.3-beta and refuses 1.3.0-beta, as no
    // comparator names a pre-release of 1.3.0.
    if (version.pre.empty()) return true;
    return std::any_of(comparators.begin(), comparators.end(),
                       [&](const Comparator& c) { return pre_is_compatible(c, version); });
}

std::string Requirement::to_string() const {
    using Op = Comparator::Op;
    if (comparators.empty()) return "*";
    std::vector<std::string> parts;
    for (const auto& c : comparators) {
        std::string text;
        switch (c.op) {
            case Op::Exact: text = "="; break;
            case Op::Greater: text = ">"; break;
            case Op::GreaterEq: text = ">="; break;
            case Op::Less: text = "<"; break;
            case Op::LessEq: text = "<="; break;
            case Op::Tilde: text = "~"; break;
            case Op::Caret: text = "^"; break;
            // A wildcard has no sign in front; its star is added below at the first missing part,
            // so "1.*.*" comes back as "1.*" and "1.2.*" as itself.
            case Op::Wildcard: break;
        }
        text += std::to_string(c.major);
        if (c.minor) text += "." + std::to_string(*c.minor);
        else if (c.op == Op::Wildcard) text += ".*";
        if (c.patch) text += "." + std::to_string(*c.patch);
        else if (c.op == Op::Wildcard && c.minor) text += ".*";
        if (!c.pre.empty()) text += "-" + c.pre.text;
        parts.push_back(std::move(text));
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

}  // namespace native_mods::semver
