/*
 * Repoints folder paths stored in three JSON files of the staged launcher root from the old data
 * roots to the new ones. Each file is parsed, selected members go through one prefix replacement,
 * and the whole document is written back. It has to run after the copies are verified, since it
 * changes their bytes, and an error here ends the move before the new location is committed.
 */
#include "json/reader.hpp"
#include "relocation/relocation.hpp"
#include "platform/durable.hpp"
#include "platform/files.hpp"
#include "base/text.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

namespace relocation {
namespace fs = std::filesystem;
namespace {

// Empty parts are dropped so a trailing separator does not count: "/a/b/" and "/a/b" both give
// three parts, the root included.
std::vector<fs::path> components(const fs::path& path) {
    std::vector<fs::path> out;
    for (const auto& part : path)
        if (!part.empty()) out.push_back(part);
    return out;
}

void rewrite_member(json::Value& owner, std::string_view name, const data_location::Roots& given, const data_location::Roots& fresh) {
    if (auto* member = owner.find(name)) rewrite_path_value(*member, given, fresh);
}

void rewrite_file_values(std::string_view file, json::Value& value, const data_location::Roots& given, const data_location::Roots& fresh) {
    if (file == "settings.json") {
        for (const char* name : {"minecraft_dir", "server_dir", "background"})
            rewrite_member(value, name, given, fresh);
    } else if (file == "servers.json") {
        if (auto* servers = value.as_array())
            for (auto& server : *servers) rewrite_member(server, "dir", given, fresh);
    } else if (auto* instances = value.find("instances"); instances && instances->as_object()) {
        for (auto& [id, instance] : *instances->as_object())
            if (auto* java = instance.find("java")) rewrite_member(*java, "home", given, fresh);
    }
}

}  // namespace

void rewrite_path_value(json::Value& value, const data_location::Roots& given, const data_location::Roots& fresh) {
    auto* text = value.as_string();
    if (text == nullptr) return;
    struct Pair {
        const fs::path* from;
        const fs::path* to;
    };
    // Matching uses the roots as given; on equal depth the stable sort keeps this order, so
    // launcher wins over game.
    std::vector<Pair> pairs{{&given.launcher, &fresh.launcher}, {&given.game, &fresh.game}, {&given.build, &fresh.build}};
    // The deepest root first, so a build root inside the launcher root wins.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return components(*a.from).size() > components(*b.from).size();
    });
    const fs::path path(*text);
    for (const auto& pair : pairs) {
        if (!base::path_within(path, *pair.from)) continue;
        fs::path moved = *pair.to;
        const auto parts = components(path);
        // With build "/old/l/build" going to "/new/launcher/build", "/old/l/build/x" skips four
        // parts and becomes "/new/launcher/build/x".
        for (size_t i = components(*pair.from).size(); i < parts.size(); ++i) moved /= parts[i];
        *text = base::lossy_text(moved.native());
        // Text outside all three roots never gets here and stays as it was.
        return;
    }
}

base::Result<void> rewrite_moved_paths(const data_location::Roots& staged, const data_location::Roots& given, const data_location::Roots& fresh) {
    for (const char* name : {"settings.json", "servers.json", "instances.json"}) {
        const auto path = staged.launcher / name;
        auto bytes = platform::read_bytes(path);
        if (!bytes) {
            if (bytes.error().not_found()) continue;
            return base::fail(bytes.error());
        }
        auto value = json::parse_bytes(*bytes);
        if (!value) return base::fail(json::to_error(value.error(), "{}: {}", base::display(path)));
        rewrite_file_values(name, *value, given, fresh);
        // Written even when no path matched, so the layout may differ from the source file's.
        if (auto written = platform::overwrite_file(path, json::to_string_pretty(*value)); !written) return written;
    }
    return {};
}

}  // namespace relocation
