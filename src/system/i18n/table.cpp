/*
 * Parses a catalogue into strings the table owns and indexes them by views, so what a lookup
 * returns lasts only as long as the table.
 */
#include "i18n/table.hpp"

#include <map>

#include "json/reader.hpp"

namespace i18n {

Table Table::read(std::string_view document) {
    Table table;
    auto read = json::decode_text<std::map<std::string, std::string>>(document);
    if (!read) return table;
    table.entries_.reserve(read->size());
    for (auto& [source, translation] : *read) {
        // The views must point at the table's own strings: the parsed map dies on return.
        const std::string& key = table.storage_.emplace_back(source);
        const std::string& value = table.storage_.emplace_back(std::move(translation));
        table.entries_.emplace(key, value);
    }
    return table;
}

std::string_view Table::find(std::string_view source) const {
    auto found = entries_.find(source);
    return found == entries_.end() ? std::string_view() : found->second;
}

}  // namespace i18n
