// Installed content of an instance: the entries of mod-browser.json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/warnings.hpp"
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
    // One line for each entry left out; the reader of the file shows them.
    std::vector<std::string> warnings;
    // The warnings tell about one reading, not about the record.
    bool operator==(const Entries& other) const { return items == other.items; }
};

// The root of mod-browser.json.
struct Installed {
    Entries entries;
    bool operator==(const Installed&) const = default;
};

// The usable entries of mod-browser.json, in order. A value that does not
// decode is dropped silently; an entry whose file is not inside a pack or mod
// folder is dropped with a line to `warn`.
std::vector<Entry> entries_from_values(std::vector<json::Value> values, const base::WarningSink& warn);
// Whether a stored file path lies inside one of the pack or mod folders.
bool in_pack_or_mod_folder(std::string_view file);

}  // namespace installed

// Reads the entries as generic values and keeps the usable ones, the lines
// about those left out in `warnings`; written as a plain array of entries.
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

