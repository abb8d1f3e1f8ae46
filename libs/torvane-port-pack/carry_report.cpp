/*
 * Turns the outcome of one carry into two files: a TOML manifest put together line by line, and
 * the report as pretty-printed JSON. Each writer creates its folder first, returns a filesystem
 * error as a failed result built from the path and the error code, and only then hands the
 * finished text to a single atomic write.
 */
#include "torvane-port-pack/carry_report.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "json/codec.hpp"
#include "platform/files.hpp"
#include "toml/writer.hpp"
#include "torvane-port-pack/json_files.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack::carry {
namespace {

std::string comment_text(std::string_view text) {
    std::string out = base::lossy_text(text);
    // The cast matters: where char is signed, the bytes of a multi-byte UTF-8 character are
    // negative, would compare below 0x20 and be blanked.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

}  // namespace

std::string mod_manifest_text(const fs::path& jar, const JarInfo& info, const CarryReport& report) {
    using torvane_toml::basic_string_text;
    std::string out = fmt::format("# Carried over from {} by torvane-port-pack, for local use only.\n",
                                  comment_text(jar.filename().native()));
    out += fmt::format("# Licence: {}\n", info.license.empty() ? std::string("not stated") : comment_text(info.license));
    out += fmt::format("id = {}\n", basic_string_text(info.mod_id));
    // An empty display name falls back to the id, so the name is blank only when the id is too.
    out += fmt::format("name = {}\n", basic_string_text(info.name.empty() ? info.mod_id : info.name));
    out += fmt::format("version = {}\n", basic_string_text(info.version));
    out += "api = \"0.2\"\nside = \"both\"\ncapabilities = [\"registries\"]\n";
    // With no namespaces the key is left out altogether; with a and b the line reads namespaces =
    // ["a", "b"].
    if (!report.namespaces.empty()) {
        std::string list;
        for (const std::string& ns : report.namespaces) {
            if (!list.empty()) list += ", ";
            list += basic_string_text(ns);
        }
        out += fmt::format("namespaces = [{}]\n", list);
    }
    return out;
}

base::Result<void> write_mod_manifest(const fs::path& carry_folder, const fs::path& jar, const JarInfo& info,
                                      const CarryReport& report) {
    std::error_code error;
    // An existing folder is no error here, so a repeated carry goes on to replace the file.
    fs::create_directories(carry_folder, error);
    if (error) return base::fail(base::path_error_text(carry_folder, error.value()));
    return platform::write_atomically(carry_folder / "torvane-mod.toml", mod_manifest_text(jar, info, report));
}

base::Result<void> write_carry_report(const fs::path& mod_folder, const CarryReport& report) {
    std::error_code error;
    fs::create_directories(mod_folder, error);
    if (error) return base::fail(base::path_error_text(mod_folder, error.value()));
    return platform::write_atomically(mod_folder / carry_report_file, json::to_string_pretty(report));
}

}  // namespace torvane_port_pack::carry
