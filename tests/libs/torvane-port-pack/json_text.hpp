// Builds record texts for the tables: an object from key/value pairs, with
// keys left out or values replaced, and the array form of the same values.
#pragma once

#include <string>
#include <utility>
#include <vector>

using Members = std::vector<std::pair<std::string, std::string>>;

inline std::string object_of(const Members& members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1) out += ", ";
        out += "\"" + key + "\": " + value;
    }
    return out + "}";
}

inline Members without(Members members, const std::vector<std::string>& keys) {
    std::erase_if(members, [&](const auto& m) {
        for (const auto& k : keys)
            if (m.first == k) return true;
        return false;
    });
    return members;
}

inline Members with(Members members, const std::string& key, const std::string& value) {
    for (auto& m : members)
        if (m.first == key) { m.second = value; return members; }
    members.emplace_back(key, value);
    return members;
}

// A further member, even under a key already given.
inline Members plus(Members members, const std::string& key, const std::string& value) {
    members.emplace_back(key, value);
    return members;
}

// The first `count` values as an array.
inline std::string array_of(const Members& members, std::size_t count) {
    std::string out = "[";
    for (std::size_t i = 0; i < count && i < members.size(); ++i) {
        if (i) out += ", ";
        out += members[i].second;
    }
    return out + "]";
}

inline std::string array_of(const Members& members) { return array_of(members, members.size()); }
