#include "window_jobs/pack_jobs.hpp"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "base/text.hpp"
#include "content/home_packs.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "http_agent/http_agent.hpp"
#include "import/port_texts.hpp"
#include "ports/import_pack.hpp"
#include "settings/settings.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;
namespace fs = std::filesystem;

struct ImportAsk {
    std::string path;
};
struct PortAsk {
    std::string folder;
    std::optional<std::string> jars;
};
struct RemoveAsk {
    std::string folder;
};

}  // namespace
}  // namespace window_jobs

template <>
struct json::Describe<window_jobs::ImportAsk> {
    static constexpr std::string_view name = "ImportAsk";
    static constexpr std::array fields = {json::field<&window_jobs::ImportAsk::path>("path")};
};
template <>
struct json::Describe<window_jobs::PortAsk> {
    static constexpr std::string_view name = "PortAsk";
    static constexpr std::array fields = {json::field<&window_jobs::PortAsk::folder>("folder"),
                                          json::field<&window_jobs::PortAsk::jars>("jars")};
};
template <>
struct json::Describe<window_jobs::RemoveAsk> {
    static constexpr std::string_view name = "RemoveAsk";
    static constexpr std::array fields = {json::field<&window_jobs::RemoveAsk::folder>("folder")};
};

namespace window_jobs {
namespace {

http_agent::Session session_of(const Context& context) {
    return http_agent::Session([folders = &context.folders] { return settings::load_settings(*folders).proxy; });
}

// The selected build's prepared game data, when it is complete.
std::optional<fs::path> prepared_facts(const run_context::Folders& folders) {
    auto tag = game_builds::resolve_game_version(folders, std::nullopt);
    if (!tag || !game_builds::version_is_prepared(folders, *tag)) return std::nullopt;
    return folders.prepared_resources(*tag);
}

// A line of a window that has gone is dropped; the job goes on to its end,
// so the port folder is never left half-written.
torvane_port_pack::Say say_to(const Post& post) {
    return [&post](std::string_view line) { (void)post(sm::PackProgress{std::string(line)}); };
}

void posted(const Post& post, const base::Result<ports::Port>& port) {
    if (port) (void)post(sm::PackDone{port->name, std::nullopt});
    else (void)post(sm::PackDone{std::nullopt, port.error().message()});
}

void pack_import(const Context& context, const json::Value& request, const Post& post) {
    const auto ask = request_of<ImportAsk>(request);
    auto session = session_of(context);
    posted(post, ports::import_port_pack(context.folders.game_home(), fs::path(ask.path), ports::port_web(session),
                                         say_to(post)));
}

// Only a folder directly in the ports folder is ported: the window names it,
// but the request is outside input all the same.
base::Result<fs::path> port_folder(const Context& context, const std::string& named) {
    const fs::path folder(named);
    if (folder.parent_path().lexically_normal() != ports::ports_dir(context.folders.game_home()).lexically_normal() ||
        folder.filename() == ".." || folder.filename() == ".")
        return base::fail(fmt::format("{} is not an imported pack", base::display(folder)));
    return folder;
}

void pack_port(const Context& context, const json::Value& request, const Post& post) {
    const auto ask = request_of<PortAsk>(request);
    auto folder = port_folder(context, ask.folder);
    if (!folder) {
        (void)post(sm::PackDone{std::nullopt, folder.error().message()});
        return;
    }
    auto session = session_of(context);
    const auto jars = ask.jars ? std::optional<fs::path>(*ask.jars) : std::nullopt;
    posted(post, ports::port_pack(*folder, prepared_facts(context.folders), jars, ports::port_web(session), say_to(post)));
}

sm::JobMessage pack_failed(const json::Value&, std::string sentence) {
    return sm::PackDone{std::nullopt, std::move(sentence)};
}

const Job table[] = {{"pack-import", pack_import, pack_failed}, {"pack-port", pack_port, pack_failed}};

json::Value port_value(const ports::Port& port) {
    json::Array rows;
    for (const auto& row : port.coverage) {
        json::Object one;
        one.emplace_back("key", row.key);
        one.emplace_back("name", row.name);
        one.emplace_back("class", row.class_);
        one.emplace_back("tier", row.tier);
        one.emplace_back("license", row.license);
        one.emplace_back("reason", row.reason);
        one.emplace_back("plain", row.plain.empty() ? std::string() : imports::coverage_row_plain_text(row));
        one.emplace_back("status", static_cast<std::uint64_t>(row.status));
        rows.emplace_back(std::move(one));
    }
    json::Array left_off;
    for (const auto& note : port.notes) left_off.emplace_back(note);
    const auto jars = ports::port_jars_summary(port);
    json::Array coverage;
    for (auto& line : ports::port_coverage_lines(port)) coverage.emplace_back(std::move(line));
    json::Object o;
    o.emplace_back("name", port.name);
    o.emplace_back("folder", base::lossy_text(port.dir.string()));
    o.emplace_back("title", port.pack.name);
    o.emplace_back("summary", ports::port_summary_lines(port));
    o.emplace_back("coverage", std::move(coverage));
    o.emplace_back("jars", jars ? json::Value(*jars) : json::Value());
    o.emplace_back("carried", static_cast<std::uint64_t>(port.dev_mods.size()));
    o.emplace_back("left_off", std::move(left_off));
    o.emplace_back("mods_to_port", port.portable);
    o.emplace_back("packs_ready", port.packs_ready);
    o.emplace_back("packs_listed", port.packs_in_pack);
    o.emplace_back("rows", std::move(rows));
    return json::Value(std::move(o));
}

base::Result<json::Value> modpacks(const Context& context, const json::Value&) {
    const auto game_home = context.folders.game_home();
    json::Array found;
    // A port whose pack.json broke is named, never passed over as if it were gone.
    std::vector<std::pair<std::string, std::string>> broken;
    const auto ports_read = ports::read_ports_in(ports::ports_dir(game_home), {},
                                                 [&](const fs::path& folder, const base::Error& error) {
                                                     broken.emplace_back(base::lossy_text(folder.filename().string()),
                                                                         error.message());
                                                 });
    for (const auto& port : ports_read) found.push_back(port_value(port));
    std::sort(broken.begin(), broken.end());
    json::Array unreadable;
    for (auto& [name, why] : broken) {
        json::Object one;
        one.emplace_back("name", std::move(name));
        one.emplace_back("error", std::move(why));
        unreadable.emplace_back(std::move(one));
    }
    json::Array homes;
    for (const auto& pack : content::list_home_packs(game_home)) {
        json::Array mods;
        for (const auto& mod : pack.record.mods) mods.emplace_back(mod);
        json::Object one;
        one.emplace_back("id", pack.record.id);
        one.emplace_back("name", pack.record.name);
        one.emplace_back("version", pack.record.version);
        one.emplace_back("mods", std::move(mods));
        one.emplace_back("folder", base::lossy_text(pack.folder.string()));
        homes.emplace_back(std::move(one));
    }
    json::Object answer;
    answer.emplace_back("ports", std::move(found));
    answer.emplace_back("home_packs", std::move(homes));
    answer.emplace_back("unreadable", std::move(unreadable));
    answer.emplace_back("playable", prepared_facts(context.folders).has_value());
    return json::Value(std::move(answer));
}

// A port or a home pack, into the trash; only one the program lists right
// now, so a stale or made-up path never reaches the trash.
base::Result<json::Value> remove_modpack(const Context& context, const json::Value& request) {
    const auto ask = request_of<RemoveAsk>(request);
    const auto game_home = context.folders.game_home();
    const fs::path named(ask.folder);
    bool listed = false;
    for (const auto& port : ports::read_port_packs_in(ports::ports_dir(game_home))) listed = listed || port.dir == named;
    for (const auto& pack : content::list_home_packs(game_home)) listed = listed || pack.folder == named;
    if (!listed) return base::fail(fmt::format("{} is not an imported pack", base::display(named)));
    TORVANE_TRY(imports::remove_modpack(game_home, named));
    return json::Value(json::Object{});
}

const Call call_table[] = {{"modpacks", modpacks}, {"remove-modpack", remove_modpack}};

}  // namespace

std::span<const Job> pack_jobs() { return table; }
std::span<const Call> pack_calls() { return call_table; }

}  // namespace window_jobs
