/*
 * Reads the record a native build keeps in its version folder and turns it into a NativeModsInfo.
 * The tag is checked first, so no file is read for one that isn't native; then the text is parsed
 * and each field is taken on its own. Without a usable base or torvane there is no record at all,
 * while a flaw in another field leaves that field at its default.
 */
#include "native_mods/native_mods_json.hpp"

#include "json/reader.hpp"
#include "native_mods/revisions.hpp"
#include "native_mods/small_readers.hpp"
#include "platform/files.hpp"

namespace native_mods {
namespace {

// Null both for an absent member and for one that is not a string, so one test covers both.
const json::String* string_member(const json::Value& object, std::string_view name) {
    const json::Value* member = object.find(name);
    return member ? member->as_string() : nullptr;
}

}  // namespace

bool is_native_tag(std::string_view tag) { return tag.starts_with("native-"); }

std::optional<NativeModsInfo> read_native_mods_json(const std::filesystem::path& version_folder, std::string_view tag) {
    if (!is_native_tag(tag)) return std::nullopt;
    auto text = platform::read_text(version_folder / native_mods_file);
    if (!text) return std::nullopt;
    auto value = json::parse(*text);
    if (!value || !value->is_object()) return std::nullopt;
    const json::String* base = string_member(*value, "base");
    const json::String* torvane = string_member(*value, "torvane");
    if (!base || !torvane || !is_commit_hash(torvane->view())) return std::nullopt;
    // The initializers follow the struct's declaration order, so a field added to the struct has
    // to be added here at the same position.
    NativeModsInfo info{std::string(base->view()), std::string(torvane->view()), std::nullopt, false, false, {}, {}};
    if (const json::String* target = string_member(*value, "target")) info.server = target->view() == "server";
    if (const json::String* commit = string_member(*value, "base_torvane"); commit && is_commit_hash(commit->view()))
        info.base_torvane = std::string(commit->view());
    if (const json::Value* on_base = value->find("on_base"))
        if (const bool* flag = on_base->as_bool()) info.on_base = *flag;
    // Items that are not strings are skipped and the others keep the file's order.
    if (const json::Value* pinned = value->find("pinned_by"))
        if (const json::Array* items = pinned->as_array())
            for (const auto& item : *items)
                if (const json::String* id = item.as_string()) info.pinned_by.emplace_back(id->view());
    if (const json::Value* left_out = value->find("left_out"))
        if (const json::Array* items = left_out->as_array())
            for (const auto& item : *items)
                if (auto mod = read_left_out_entry(item)) info.left_out.push_back(std::move(*mod));
    return info;
}

}  // namespace native_mods
