#include "native_mods/small_readers.hpp"

#include "json/value.hpp"
#include "toml/value.hpp"

namespace native_mods {
namespace {

const json::String* json_text(const json::Value& object, std::string_view key) {
    const auto* value = object.find(key);
    return value ? value->as_string() : nullptr;
}

const std::string* toml_text(const torvane_toml::Value& table, std::string_view key) {
    if (table.kind != torvane_toml::Value::Kind::Table) return nullptr;
    const auto* value = table.find(key);
    return value && value->kind == torvane_toml::Value::Kind::String ? &value->text : nullptr;
}

}  // namespace

std::optional<LeftOutMod> read_left_out_entry(const json::Value& entry) {
    const auto* id = json_text(entry, "id");
    const auto* version = json_text(entry, "version");
    const auto* why = json_text(entry, "why");
    if (!id || !version || !why) return std::nullopt;
    LeftOutMod mod{*id, *version, LeftOutMod::Why::Other, *why, std::nullopt};
    if (*why == "clash" || *why == "needs") {
        const auto* with = json_text(entry, "with");
        if (!with) return std::nullopt;
        mod.why = *why == "clash" ? LeftOutMod::Why::Clash : LeftOutMod::Why::Needs;
        mod.with = *with;
    }
    return mod;
}

std::optional<MixinFile> read_mixin_file_entry(const torvane_toml::Value& table) {
    const auto* file = toml_text(table, "file");
    const auto* name = toml_text(table, "name");
    if (!file || !name) return std::nullopt;
    return MixinFile{*file, *name};
}

std::optional<std::string> read_manifest_name(const torvane_toml::Value& table) {
    const auto* name = toml_text(table, "name");
    if (!name) return std::nullopt;
    return *name;
}

}  // namespace native_mods
