// What the native build keeps: the record of each build (built.json) and the
// programs to run after one (native-post-build.json).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "json/record.hpp"

namespace native_mods {

// What one native build was made of; built.json maps build keys to these.
struct Record {
    std::string torvane;
    std::string mixins;
    std::map<std::string, std::string> mods;
    bool operator==(const Record&) const = default;
};

// One program to run after a native build (native-post-build.json).
struct PostBuild {
    std::string mod;
    std::string package;
    std::string bin;
    std::vector<std::string> args;
    bool operator==(const PostBuild&) const = default;
};

}  // namespace native_mods

template <>
struct json::Describe<native_mods::Record> {
    static constexpr std::string_view name = "Record";
    // Other keys (the "cargo_checks" some launchers wrote) are skipped when read.
    static constexpr std::array fields = {
        field<&native_mods::Record::torvane>("torvane"),
        field<&native_mods::Record::mixins>("mixins"),
        field<&native_mods::Record::mods>("mods"),
    };
};

template <>
struct json::Describe<native_mods::PostBuild> {
    static constexpr std::string_view name = "PostBuild";
    static constexpr std::array fields = {
        field<&native_mods::PostBuild::mod>("mod"),
        field<&native_mods::PostBuild::package>("package"),
        field<&native_mods::PostBuild::bin>("bin"),
        field<&native_mods::PostBuild::args>("args", defaulted),
    };
};
