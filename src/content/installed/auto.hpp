// What automatic replacement and modpack installs keep: a modpack installed
// as its own pack (pack.json) and the files set aside by replacement
// (mod-browser/replaced.json).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "installed/entries.hpp"
#include "json/record.hpp"

// `auto` is the language's own word, hence the underscore.
namespace installed::auto_ {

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

}  // namespace installed::auto_

template <>
struct json::Describe<installed::auto_::Installed> {
    static constexpr std::string_view name = "Installed";
    static constexpr std::array fields = {
        field<&installed::auto_::Installed::id>("id"),
        field<&installed::auto_::Installed::name>("name"),
        field<&installed::auto_::Installed::version>("version"),
        field<&installed::auto_::Installed::sha256>("sha256"),
        field<&installed::auto_::Installed::mods>("mods"),
    };
};

template <>
struct json::Describe<installed::auto_::Kept> {
    static constexpr std::string_view name = "Kept";
    static constexpr std::array fields = {
        field<&installed::auto_::Kept::entry>("entry"),
        field<&installed::auto_::Kept::copy>("copy"),
        field<&installed::auto_::Kept::pid>("pid"),
    };
};
