// The orders that keep the preparation's outputs byte-stable, and its
// choice of one JDK out of several. Every sort is stable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

// Whether a component of the path holds `number` as a whole run of ASCII
// digits (jdk-21.0.5+11 mentions 21, 0, 5 and 11; jdk-021 does not mention 21).
bool mentions_number(const std::filesystem::path& path, std::int64_t number);

// JDK candidate order: homes mentioning `major` in any folder of their path
// first, then the others, each group in descending path order.
void sort_jdk_candidates(std::vector<std::filesystem::path>& homes, std::int64_t major);
// Consecutive equal paths (component by component) kept once.
void dedup_paths(std::vector<std::filesystem::path>& paths);

// Text order: ascending by UTF-8 bytes, a prefix first.
void sort_texts(std::vector<std::string>& texts);

// Tally order: count descending, ties in their order.
void sort_by_count(std::vector<std::pair<std::string, std::uint64_t>>& tally);
// One member per pair, in order, each count a JSON integer.
pyjson::Object collect_counts(const std::vector<std::pair<std::string, std::uint64_t>>& tally);
// The set's texts as JSON strings, in ascending byte order.
pyjson::Array collect_texts(const std::set<std::string>& texts);

// The compiler's two JVM flags, "-J" before each of the flags every Java
// process of the preparation runs with.
std::vector<std::string> javac_jvm_flags();

}  // namespace torvane_prepare
