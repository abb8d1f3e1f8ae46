/*
 * Splits paths into typed components and bases comparison, containment and relative-path checks on
 * that split. `split_path_parts` does the cutting, and `components` adds the root or a leading dot
 * that it drops. All of this works on the text alone: the disk is not consulted, links are not
 * resolved, and ".." stays a component of its own. Only '/' separates.
 */
#include "torvane-prepare/paths.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"

namespace torvane_prepare {
namespace {

// The order of these values is part of the sort order, because `compare_paths` compares kinds with
// `<`. Rearranging them would reorder sorted paths.
enum class Kind { Root, Current, Parent, Name };

struct Component {
    Kind kind;
    // A view into the text that was split, so the path must outlive its components.
    std::string_view text;
};

// "/a//b/./c/" gives the root, a, b and c. A dot is kept only at the very front: "./a" gives
// Current and a, and so differs from "a".
std::vector<Component> components(std::string_view text) {
    std::vector<Component> out;
    const bool rooted = text.starts_with('/');
    if (rooted) out.push_back({Kind::Root, "/"});
    const bool leading_current = !rooted && text.starts_with('.') && (text.size() == 1 || text[1] == '/');
    if (leading_current) out.push_back({Kind::Current, "."});
    for (std::string_view part : split_path_parts(text)) {
        if (part == "..") {
            out.push_back({Kind::Parent, part});
        } else {
            out.push_back({Kind::Name, part});
        }
    }
    return out;
}

bool same(const Component& a, const Component& b) { return a.kind == b.kind && a.text == b.text; }

}  // namespace

std::vector<std::string_view> split_path_parts(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no further slash, find gives npos and min turns it into the end of the text;
        // `start` then passes the size and the loop stops. "a//b" yields a, an empty part that is
        // dropped, and b.
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> component_texts(const std::filesystem::path& path) {
    std::vector<std::string> out;
    for (const auto& component : components(path.native())) out.push_back(base::lossy_text(component.text));
    return out;
}

base::Result<std::string> relative_display(const std::filesystem::path& path, const std::filesystem::path& root) {
    const auto of_path = components(path.native());
    const auto of_root = components(root.native());
    // Comparing whole components keeps "/a/bc" from counting as inside "/a/b", which a plain text
    // prefix would allow. The size test has to come first, since equal reads as many elements of
    // the path as the root has.
    const bool leads = of_root.size() <= of_path.size() &&
                       std::equal(of_root.begin(), of_root.end(), of_path.begin(), same);
    if (!leads)
        return base::fail(fmt::format("{} is outside {}", base::display(path), base::display(root)));
    std::string out;
    // A path equal to the root gives an empty text, not an error.
    for (std::size_t i = of_root.size(); i < of_path.size(); ++i) {
        if (i > of_root.size()) out += '/';
        out += base::lossy_text(of_path[i].text);
    }
    return out;
}

base::Result<pyjson::Array> relative_display_values(const std::vector<std::filesystem::path>& paths,
                                                        const std::filesystem::path& root) {
    pyjson::Array values;
    values.reserve(paths.size());
    for (const auto& path : paths) {
        TORVANE_TRY_ASSIGN(auto text, relative_display(path, root));
        values.emplace_back(std::move(text));
    }
    return values;
}

std::optional<std::filesystem::path> safe_relative_path(std::string_view text) {
    if (text.find('\\') != std::string_view::npos || text.starts_with('/')) return std::nullopt;
    const auto first_end = text.find('/');
    // Only the first component may not hold a colon, which rules out drive forms such as "C:x/y";
    // "a/b:c" passes.
    if (text.substr(0, first_end).find(':') != std::string_view::npos) return std::nullopt;
    std::filesystem::path out;
    for (std::string_view part : split_path_parts(text)) {
        if (part == "..") return std::nullopt;
        out /= std::string(part);
    }
    // The path is rebuilt from its parts, so "a//./b" comes back as "a/b". Text without any parts
    // gives an empty path, which is not the same as no result.
    return out;
}

// Looser than `safe_relative_path`: only a root or a ".." is refused, backslashes and colons pass,
// and the path is returned as it was given.
base::Result<std::filesystem::path> require_relative(const std::filesystem::path& path, std::string_view message) {
    for (const auto& component : components(path.native()))
        if (component.kind == Kind::Root || component.kind == Kind::Parent) return base::fail(std::string(message));
    return path;
}

// The last character is never removed, so "/" stays the root and "//" becomes "/".
std::filesystem::path without_trailing_separators(const std::filesystem::path& path) {
    std::string text = path.native();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::optional<std::filesystem::path> parent_folder(const std::filesystem::path& path) {
    // Trailing slashes go first because the parent of "/a/b/" would otherwise be "/a/b". A bare
    // name such as "a" has an empty parent and "/" is its own, so both give nothing.
    const auto self = without_trailing_separators(path);
    auto parent = self.parent_path();
    if (parent.empty() || parent == self) return std::nullopt;
    return parent;
}

std::string arg(const std::filesystem::path& path) { return path.string(); }

// The first differing component decides, and if one path runs out first it sorts ahead. "/a/b"
// therefore comes before "/a-b", although '-' is a smaller byte than '/'.
int compare_paths(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto x = components(a.native());
    const auto y = components(b.native());
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (x[i].kind != y[i].kind) return x[i].kind < y[i].kind ? -1 : 1;
        if (const int order = x[i].text.compare(y[i].text); order != 0) return order < 0 ? -1 : 1;
    }
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}

bool paths_equal(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Identical text is settled without splitting; otherwise "/a//b" and "/a/b" still compare as
    // equal.
    return a.native() == b.native() || compare_paths(a, b) == 0;
}

void sort_paths(std::vector<std::filesystem::path>& paths) {
    std::stable_sort(paths.begin(), paths.end(),
                     [](const auto& a, const auto& b) { return compare_paths(a, b) < 0; });
}

}  // namespace torvane_prepare
