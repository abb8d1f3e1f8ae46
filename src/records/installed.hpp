// Installed content of an instance (mod-browser.json), files set aside by
// automatic replacement (mod-browser/replaced.json), installed packs
// (pack.json), native mod manifests and the telemetry consent choices.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "json/record.hpp"
#include "shared_enums/shared_enums.hpp"

namespace installed {

enum class Kind : std::uint8_t { ResourcePack, Modpack, Mod, Shader, DataPack };

struct Entry {
    shared_enums::SourceId source = shared_enums::SourceId::Modrinth;
    std::string project;
    std::string slug;
    std::string title;
    Kind kind = Kind::Mod;
    std::string version;
    std::string number;
    std::string file;  // relative to the instance folder
    std::string checksum;
    std::string page;
    bool dependency = false;
    std::optional<std::string> verdict;
    std::vector<std::string> skipped;
    std::vector<std::string> namespaces;
    bool operator==(const Entry&) const = default;
};

// The entries of mod-browser.json that are worth keeping: one damaged entry
// never costs the others.
struct Entries {
    std::vector<Entry> items;
    bool operator==(const Entries&) const = default;
};

// The root of mod-browser.json.
struct Installed {
    Entries entries;
    bool operator==(const Installed&) const = default;
};

}  // namespace installed

// The usable entries of mod-browser.json, in order. A value that does not
// decode is dropped silently; an entry whose file is not inside a pack or mod
// folder is dropped with a line on `warnings`.
std::vector<installed::Entry> installed_entries_from_values(std::vector<json::Value> values,
                                                            std::ostream& warnings);
// Whether a stored file path lies inside one of the pack or mod folders.
bool in_pack_or_mod_folder(std::string_view file);

// `auto` is the language's own word, hence the underscore.
namespace auto_ {

// A modpack installed as its own pack (pack.json).
struct Installed {
    std::string id;
    std::string name;
    std::string version;
    std::string sha256;
    std::vector<std::string> mods;
    bool operator==(const Installed&) const = default;
};

// One file set aside by automatic replacement.
struct Kept {
    installed::Entry entry;
    std::string copy;
    std::uint32_t pid = 0;
    bool operator==(const Kept&) const = default;
};

}  // namespace auto_

namespace native {

// torvane-native.json of a native mod installed from a GitHub release.
struct Manifest {
    std::uint32_t schema = 0;
    std::string id;
    std::string version;
    std::string game;
    std::string torvane;
    std::string mixins;
    std::optional<std::uint32_t> hooks;
    bool operator==(const Manifest&) const = default;
};

}  // namespace native

// The telemetry consent choices, one per kind of report.
struct Choices {
    bool performance = false;
    bool crashes = false;
    bool bugs = false;
    bool benchmarks = false;
    bool operator==(const Choices&) const = default;
};

// One program to run after a native build (native-post-build.json).
struct PostBuild {
    std::string mod;
    std::string package;
    std::string bin;
    std::vector<std::string> args;
    bool operator==(const PostBuild&) const = default;
};

// Reads the entries as generic values and keeps the usable ones, warning on
// standard error; written as a plain array of entries.
template <>
struct json::Codec<installed::Entries> {
    static bool read(Reader& r, installed::Entries& out);
    static bool from_value(Value&& v, installed::Entries& out, std::string& error);
    static void write(Writer& w, const installed::Entries& v);
};

template <>
struct json::EnumNames<installed::Kind> {
    static constexpr std::array<std::string_view, 5> names = {"resource-pack", "modpack", "mod", "shader",
                                                              "data-pack"};
};

template <>
struct json::Describe<installed::Entry> {
    static constexpr std::string_view name = "Entry";
    static constexpr FieldOptions when_not_empty{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&installed::Entry::source>("source"),
        field<&installed::Entry::project>("project"),
        field<&installed::Entry::slug>("slug"),
        field<&installed::Entry::title>("title"),
        field<&installed::Entry::kind>("kind"),
        field<&installed::Entry::version>("version"),
        field<&installed::Entry::number>("number"),
        field<&installed::Entry::file>("file"),
        field<&installed::Entry::checksum>("checksum"),
        field<&installed::Entry::page>("page"),
        field<&installed::Entry::dependency>("dependency", defaulted),
        field<&installed::Entry::verdict>("verdict", FieldOptions{Presence::Optional, true}),
        field<&installed::Entry::skipped>("skipped", when_not_empty),
        field<&installed::Entry::namespaces>("namespaces", when_not_empty),
    };
};

template <>
struct json::Describe<installed::Installed> {
    static constexpr std::string_view name = "Installed";
    static constexpr std::array fields = {
        field<&installed::Installed::entries>("entries"),
    };
};

template <>
struct json::Describe<auto_::Installed> {
    static constexpr std::string_view name = "Installed";
    static constexpr std::array fields = {
        field<&auto_::Installed::id>("id"),
        field<&auto_::Installed::name>("name"),
        field<&auto_::Installed::version>("version"),
        field<&auto_::Installed::sha256>("sha256"),
        field<&auto_::Installed::mods>("mods"),
    };
};

template <>
struct json::Describe<auto_::Kept> {
    static constexpr std::string_view name = "Kept";
    static constexpr std::array fields = {
        field<&auto_::Kept::entry>("entry"),
        field<&auto_::Kept::copy>("copy"),
        field<&auto_::Kept::pid>("pid"),
    };
};

template <>
struct json::Describe<native::Manifest> {
    static constexpr std::string_view name = "Manifest";
    static constexpr std::array fields = {
        field<&native::Manifest::schema>("schema"),
        field<&native::Manifest::id>("id"),
        field<&native::Manifest::version>("version"),
        field<&native::Manifest::game>("game"),
        field<&native::Manifest::torvane>("torvane"),
        field<&native::Manifest::mixins>("mixins"),
        field<&native::Manifest::hooks>("hooks"),
    };
};

template <>
struct json::Describe<Choices> {
    static constexpr std::string_view name = "Choices";
    static constexpr std::array fields = {
        field<&Choices::performance>("performance"),
        field<&Choices::crashes>("crashes"),
        field<&Choices::bugs>("bugs"),
        field<&Choices::benchmarks>("benchmarks"),
    };
};

template <>
struct json::Describe<PostBuild> {
    static constexpr std::string_view name = "PostBuild";
    static constexpr std::array fields = {
        field<&PostBuild::mod>("mod"),
        field<&PostBuild::package>("package"),
        field<&PostBuild::bin>("bin"),
        field<&PostBuild::args>("args", defaulted),
    };
};
