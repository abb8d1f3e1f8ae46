/*
 * Builds the JSON objects for installed entries, adding keys in the order they are to be printed.
 * Text is checked for UTF-8 as it is added, but the verdict falls once, after the last key. The
 * list version turns a failed entry into null.
 */
#include "installed/entries_json.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace installed {
namespace {

// Remembers the first text that isn't UTF-8 and goes on adding. The pointer refers to the entry's
// own string, so the entry must outlive the builder.
struct Builder {
    json::Object object;
    const std::string* bad = nullptr;

    void text(std::string_view key, const std::string& value) {
        if (!bad && !base::is_utf8(value)) bad = &value;
        object.emplace_back(key, value);
    }
    void texts(std::string_view key, const std::vector<std::string>& values) {
        json::Array list;
        for (const auto& v : values) {
            if (!bad && !base::is_utf8(v)) bad = &v;
            list.emplace_back(v);
        }
        object.emplace_back(key, std::move(list));
    }
};

}  // namespace

base::Result<json::Value> installed_entry_to_json(const Entry& entry) {
    Builder b;
    // The enum value is the index into the names, so both must keep the same order; at() throws on
    // a value beyond the table.
    b.object.emplace_back("source", json::EnumNames<shared_enums::SourceId>::names.at(static_cast<std::size_t>(entry.source)));
    b.text("project", entry.project);
    b.text("slug", entry.slug);
    b.text("title", entry.title);
    b.object.emplace_back("kind", json::EnumNames<Kind>::names.at(static_cast<std::size_t>(entry.kind)));
    b.text("version", entry.version);
    b.text("number", entry.number);
    b.text("file", entry.file);
    b.text("checksum", entry.checksum);
    b.text("page", entry.page);
    b.object.emplace_back("dependency", entry.dependency);
    if (entry.verdict) b.text("verdict", *entry.verdict);
    if (!entry.skipped.empty()) b.texts("skipped", entry.skipped);
    if (!entry.namespaces.empty()) b.texts("namespaces", entry.namespaces);
    if (b.bad) return base::fail("path contains invalid UTF-8 characters");
    return json::Value(std::move(b.object));
}

std::vector<json::Value> installed_entries_to_json(const std::vector<Entry>& entries) {
    std::vector<json::Value> out;
    out.reserve(entries.size());
    for (const auto& entry : entries) {
        auto value = installed_entry_to_json(entry);
        // The null keeps output positions in step with the input: the third value still belongs to
        // the third entry.
        out.push_back(value ? std::move(*value) : json::Value(nullptr));
    }
    return out;
}

}  // namespace installed
