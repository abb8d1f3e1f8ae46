// Small list and table routines shared by the version, asset and launch steps.
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "mojang/mojang.hpp"

namespace mojang {

// Adds to what the list already holds. A value that is not an array adds nothing, and elements
// that are not strings are skipped.
void extend_with_json_strings(std::vector<std::string>& list, const json::Value& array) {
    if (const json::Array* elements = array.as_array())
        for (const auto& element : *elements)
            if (const json::String* text = element.as_string()) list.push_back(*text);
}

void append_whitespace_words(std::vector<std::string>& list, std::string_view text) {
    for (auto word : base::unicode::split_whitespace(text))
        if (!word.empty()) list.emplace_back(word);
}

// The views point into the JSON strings, so the document must outlive them unchanged. A null
// pointer or a non-array gives an empty list.
std::vector<std::string_view> collect_json_str_refs(const json::Value* array) {
    std::vector<std::string_view> out;
    if (const json::Array* elements = array ? array->as_array() : nullptr)
        for (const auto& element : *elements)
            if (const json::String* text = element.as_string()) out.emplace_back(*text);
    return out;
}

std::vector<std::string> classpath_texts(std::span<const std::filesystem::path> paths) {
    std::vector<std::string> out;
    out.reserve(paths.size());
    for (const auto& path : paths) out.push_back(base::lossy_text(path.native()));
    return out;
}

std::vector<std::string> processor_classpath_texts(const std::optional<std::filesystem::path>& first,
                                                   std::span<const std::filesystem::path> paths) {
    std::vector<std::string> out;
    if (first) out.push_back(base::lossy_text(first->native()));
    // The returned list lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (auto& text : classpath_texts(paths)) out.push_back(std::move(text));
    return out;
}

// Keyed by hash, not by name: two names with the same hash become one entry, and the one met later
// sets the size. A total over the map therefore counts shared content once.
std::unordered_map<std::string, std::uint64_t> asset_sizes_by_hash(const json::Object& objects) {
    std::unordered_map<std::string, std::uint64_t> out;
    for (const auto& [name, object] : objects) {
        const json::Value* hash = object.find("hash");
        const json::Value* size = object.find("size");
        if (!hash || !hash->as_string() || !size) continue;
        // A size that is not an unsigned integer leaves the entry out.
        if (const std::uint64_t* n = size->as_u64()) out[*hash->as_string()] = *n;
    }
    return out;
}

// Repeats are kept here, one for each name, unlike in the size table. The views point into the
// given objects, which must outlive them.
std::vector<std::string_view> asset_object_hashes(const json::Object& objects) {
    std::vector<std::string_view> out;
    out.reserve(objects.size());
    for (const auto& [name, object] : objects) {
        const json::Value* hash = object.find("hash");
        if (hash && hash->as_string()) out.emplace_back(*hash->as_string());
    }
    return out;
}

// The program comes first, then its arguments exactly as they will be passed, secrets included;
// shown_arguments gives the masked form.
std::vector<std::string> command_words(const GameCommand& command) {
    std::vector<std::string> out{command.program.native()};
    out.insert(out.end(), command.arguments.begin(), command.arguments.end());
    return out;
}

// Length is counted in code points, not bytes: "né" takes three bytes but has two characters, so
// it is dropped. Counting stops at three, and works on a view that leaves the name itself
// untouched.
void drop_short_names(std::vector<std::string>& names) {
    std::erase_if(names, [](const std::string& name) {
        std::string_view rest = name;
        std::size_t count = 0;
        while (!rest.empty() && count < 3) {
            base::take_code_point(rest);
            ++count;
        }
        return count < 3;
    });
}

// Gives the offset just after each match: for "a\nb\n" and '\n' that is 2 and 4. The start of the
// text, 0, is not listed, and the last offset may equal the size.
std::vector<std::size_t> line_start_offsets(std::string_view text, char character) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == character) out.push_back(i + 1);
    return out;
}

}  // namespace mojang
