// One language's translations, read from its catalogue: a JSON object from
// English source texts to translated texts.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace i18n {

class Table {
public:
    // A catalogue that can't be read (bad JSON, a value that is no string,
    // anything after the object) gives an empty table; a repeated member keeps
    // its last value.
    static Table read(std::string_view document);

    // The translation, or nothing (an empty view with a null data pointer).
    std::string_view find(std::string_view source) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::deque<std::string> storage_;  // never moves its strings
    std::unordered_map<std::string_view, std::string_view> entries_;
};

}  // namespace i18n
