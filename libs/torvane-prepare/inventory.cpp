/*
 * Goes once through a jar's entries, reads each class file and builds three things side by side: a
 * record per class, a count per package and a set of expected source paths. After the loop the
 * package counts are sorted, the jar is hashed and everything goes into one JSON object. A single
 * unreadable or malformed class fails the whole inventory, so a result is never partial.
 */
#include "torvane-prepare/inventory.hpp"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/orderings.hpp"

namespace torvane_prepare {
namespace {

// "a/b/C.class" gives "a/b", "C.class" gives "." and "/C.class" gives "/".
std::string package_folder(std::string_view entry) {
    const auto slash = entry.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(entry.substr(0, slash));
}

// The source name from the entry name: its last part before any "$", less ".class", plus ".java".
std::string derived_source(std::string_view entry) {
    std::string_view stem = entry.substr(entry.rfind('/') == std::string_view::npos ? 0 : entry.rfind('/') + 1);
    // "a/Outer$Inner.class" is by now "Outer$Inner.class", and the cut at "$" leaves "Outer",
    // taking ".class" along. The suffix test below serves names without "$", such as "Foo.class".
    stem = stem.substr(0, stem.find('$'));
    if (stem.size() > 5 && stem.ends_with(".class")) stem.remove_suffix(6);
    return fmt::format("{}.java", stem);
}

}  // namespace

base::Result<pyjson::Value> jar_inventory(const std::filesystem::path& jar) {
    TORVANE_TRY_ASSIGN(const auto archive, open_archive(jar));
    std::vector<std::pair<std::string, std::uint64_t>> packages;
    std::set<std::string> expected;
    pyjson::Array classes;
    std::uint64_t methods = 0;
    for (const auto& entry : archive->entries()) {
        const std::string_view name = entry.name;
        if (name.size() < 6 || !name.ends_with(".class")) continue;
        TORVANE_TRY_ASSIGN(const auto bytes, archive->read(entry));
        auto facts = read_class_file(bytes);
        if (!facts) return base::fail(fmt::format("{}: {}", name, facts.error().message()));
        // The class's own SourceFile text wins; a missing or empty one falls back to the entry
        // name.
        std::string source = facts->source_file && !facts->source_file->empty() ? *facts->source_file
                                                                                : derived_source(name);
        // The name is joined to the package folder below, and a separator in it would point the
        // path at another folder.
        if (source.find_first_of("/\\") != std::string::npos || source == ".")
            return base::fail(fmt::format("Unsafe SourceFile attribute in {}", name));
        const std::string folder = package_folder(name);
        // Classes at the jar's root get "Foo.java", not "./Foo.java".
        std::string path = folder == "." ? source : fmt::format("{}/{}", folder, source);
        const auto counted = std::find_if(packages.begin(), packages.end(), [&](const auto& p) { return p.first == folder; });
        if (counted == packages.end()) {
            packages.emplace_back(folder, 1);
        } else {
            ++counted->second;
        }
        pyjson::Object record;
        record.insert("class", pyjson::Value(std::string(name)));
        record.insert("source", pyjson::Value(path));
        record.insert("bytecode_bytes", pyjson::Value::integer(entry.size));
        record.insert("methods", pyjson::Value::integer(std::uint64_t{facts->methods}));
        classes.emplace_back(std::move(record));
        // Moved only now, after the record has taken its copy. The set folds repeats: Outer and
        // Outer$Inner give two class records but one expected source file.
        expected.insert(std::move(path));
        methods += facts->methods;
    }
    sort_by_count(packages);
    TORVANE_TRY_ASSIGN(auto sha256, digest(jar, "sha256"));

    pyjson::Object inventory;
    inventory.insert("jar_sha256", pyjson::Value(std::move(sha256)));
    inventory.insert("class_count", pyjson::Value::integer(std::uint64_t{classes.size()}));
    inventory.insert("expected_source_files", pyjson::Value(collect_texts(expected)));
    inventory.insert("method_count", pyjson::Value::integer(methods));
    inventory.insert("packages", pyjson::Value(collect_counts(packages)));
    inventory.insert("classes", pyjson::Value(std::move(classes)));
    return pyjson::Value(std::move(inventory));
}

}  // namespace torvane_prepare
