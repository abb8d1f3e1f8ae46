// Paths as the preparer shows, checks and orders them. Components are taken
// as a path parser yields them: repeated separators collapse, a trailing one
// is ignored, "." parts drop out except a leading one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

// The components as texts: the root as "/", a leading current folder as
// ".", a parent as "..", names as text (invalid UTF-8 replaced).
std::vector<std::string> component_texts(const std::filesystem::path& path);

// `path` with `root` taken off its front, component by component, the rest
// joined with "/" (`root` itself gives ""). "{path} is outside {root}" when
// `root` does not lead `path`.
base::Result<std::string> relative_display(const std::filesystem::path& path, const std::filesystem::path& root);
// `relative_display` of each path, as JSON strings; the first failure ends it.
base::Result<pyjson::Array> relative_display_values(const std::vector<std::filesystem::path>& paths,
                                                        const std::filesystem::path& root);

// The parts between "/" characters, leaving out empty parts and "." parts;
// ".." and every other part are kept for the caller to judge.
std::vector<std::string_view> split_path_parts(std::string_view text);

// A relative name read from a manifest, archive or index, as a path; none
// when it holds a backslash, starts with "/", has a ".." part or a ":" in
// its first part.
std::optional<std::filesystem::path> safe_relative_path(std::string_view text);

// A copy of a relative path made only of names and "."; `message` as the
// error for a root or a ".." component.
base::Result<std::filesystem::path> require_relative(const std::filesystem::path& path, std::string_view message);

// The path without trailing separators, so that its last component is its name.
std::filesystem::path without_trailing_separators(const std::filesystem::path& path);
// The folder above, by the path's text alone; none for a root or a single name.
std::optional<std::filesystem::path> parent_folder(const std::filesystem::path& path);

// The path's text as a command-line argument.
std::string arg(const std::filesystem::path& path);

// Path order: component by component, the first difference deciding; a
// path that leads another comes first. Kinds order root, ".", "..", name;
// names compare as bytes.
int compare_paths(const std::filesystem::path& a, const std::filesystem::path& b);
bool paths_equal(const std::filesystem::path& a, const std::filesystem::path& b);
// Ascending path order, stable.
void sort_paths(std::vector<std::filesystem::path>& paths);

}  // namespace torvane_prepare
