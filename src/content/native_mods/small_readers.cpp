#include "native_mods/small_readers.hpp"

#include "json/codec.hpp"
#include "json/value.hpp"
#include "toml/value.hpp"

namespace native_mods {
namespace {

const std::string* toml_text(const torvane_toml::Value& table, std::string_view key) {
    if (table.kind != torvane_toml::Value::Kind::Table) return nullptr;
    const auto* value = table.find(key);
    return value && value->kind == torvane_toml::Value::Kind::String ? &value->text : nullptr;
}

}  // namespace

std::optional<LeftOut> read_left_out_entry(const json::Value& entry) {
    auto decoded = json::from_value<LeftOut>(entry);
    if (!decoded) return std::nullopt;
    if (decoded->kind != LeftOut::Kind::OtherVersion && !decoded->other) return std::nullopt;
    return std::move(*decoded);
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
