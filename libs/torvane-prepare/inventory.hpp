// What a pinned jar holds, for the inventory reports: its classes and
// methods, how the classes spread over packages and the Java source files
// they were compiled from, read with a small reader of the class file format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

struct ClassFacts {
    std::uint32_t methods = 0;
    std::optional<std::string> source_file;  // the SourceFile attribute's text
};

// One class file. Failures: "Truncated class file", "Invalid class file
// magic", "Unknown constant pool tag: {tag}", "Malformed SourceFile
// attribute", "SourceFile points outside the constant pool".
base::Result<ClassFacts> read_class_file(std::string_view bytes);

// The inventory of the jar: "jar_sha256", "class_count",
// "expected_source_files", "method_count", "packages", "classes", in this
// order. A class's format error reads "{entry}: {message}"; a SourceFile
// holding "/" or "\" or ".", "Unsafe SourceFile attribute in {entry}".
base::Result<pyjson::Value> jar_inventory(const std::filesystem::path& jar);

}  // namespace torvane_prepare
