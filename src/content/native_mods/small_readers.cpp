/*
 * Turns already parsed JSON and TOML values into small records, and answers none when a needed
 * text is missing or of another type. The TOML readers share one lookup that yields a text or
 * null, and the JSON reader has a like lookup of its own for its entry. Nothing is kept between
 * calls, and the results hold copies of the texts.
 */
#include "native_mods/small_readers.hpp"

#include "json/codec.hpp"
#include "json/value.hpp"
#include "toml/value.hpp"

namespace native_mods {
namespace {

// The pointer leads into `table`, so it holds no longer than the table does. A missing key and a
// value of another type both give null.
const std::string* toml_text(const torvane_toml::Value& table, std::string_view key) {
    if (table.kind != torvane_toml::Value::Kind::Table) return nullptr;
    const auto* value = table.find(key);
    return value && value->kind == torvane_toml::Value::Kind::String ? &value->text : nullptr;
}

}  // namespace

// A reason this build does not write (a newer launcher's, say) still reads,
// as the one reason that names no other mod.
std::optional<LeftOut> read_left_out_entry(const json::Value& entry) {
    const auto text = [&entry](std::string_view key) -> const json::String* {
        const json::Value* value = entry.is_object() ? entry.find(key) : nullptr;
        return value ? value->as_string() : nullptr;
    };
    const json::String* id = text("id");
    const json::String* version = text("version");
    const json::String* why = text("why");
    if (!id || !version || !why) return std::nullopt;
    LeftOut read{std::string(id->view()), std::string(version->view()), LeftOut::Kind::OtherVersion, std::nullopt};
    // A `with` beside another reason is ignored, so {"why":"other"} with an id and a version reads
    // as OtherVersion, while "clash" without a `with` gives none.
    if (why->view() != "clash" && why->view() != "needs") return read;
    const json::String* with = text("with");
    if (!with) return std::nullopt;
    read.kind = why->view() == "clash" ? LeftOut::Kind::Clash : LeftOut::Kind::Needs;
    read.other = std::string(with->view());
    return read;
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
