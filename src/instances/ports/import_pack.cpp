/*
 * Imports a modpack as a port folder under the game home, ports it there, and words the result for
 * display. An import writes the pack, sorts its mods and records coverage, then returns what
 * `read_port` makes of the folder. A new port is built in a staging folder and placed under its
 * name at the end, while a known one is filled where it stands. Porting works on an imported
 * folder under an exclusive lock. The text functions at the end use just the `Port` they are given
 * and touch no files.
 */
#include "ports/import_pack.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"
#include "torvane-port-pack/coverage.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/modpack.hpp"
#include "platform/durable.hpp"
#include "platform/file_copy.hpp"
#include "platform/locks.hpp"
#include "platform/staging.hpp"
#include "torvane-port-pack/port_files.hpp"
#include "torvane-port-pack/port_run.hpp"

namespace fs = std::filesystem;

namespace ports {
namespace {

// Carries a port request over to the HTTP agent and gathers the answer in memory. The status is
// handed on unjudged, so the caller has to look at it.
base::Result<torvane_port_pack::WebAnswer> send_through(http_agent::Session& session,
                                                        const torvane_port_pack::WebRequest& request) {
    http_agent::Request out;
    out.method = request.method;
    out.url = request.url;
    out.headers = request.headers;
    out.body = request.body;
    const http_agent::Agent agent = http_agent::shared_port_agent(session, request.url);
    // Puts the address before the message, since one import sends requests to several places and
    // the bare error would not tell which one failed.
    auto fail = [&](const base::Error& error) {
        return base::fail(error.with_message(fmt::format("{}: {}", request.url, error.message())));
    };
    auto response = agent.send(out);
    if (!response) return fail(response.error());
    torvane_port_pack::WebAnswer answer;
    answer.status = response->status();
    std::array<char, 64 * 1024> buffer;
    // Reads no more than `body_cap` bytes: with a cap of 100000 the first read asks for up to
    // 65536 and, if that was filled, the next for at most 34464. A longer body ends at the cap
    // without an error, and a cap of 0 reads nothing.
    while (answer.body.size() < request.body_cap) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), request.body_cap - answer.body.size()));
        auto got = response->read(std::span<char>(buffer.data(), want));
        if (!got) return fail(got.error());
        if (*got == 0) break;
        answer.body.append(buffer.data(), *got);
    }
    return answer;
}

// Name and format together decide that a folder already holds this pack. A pack.json that is
// missing or doesn't decode counts as another pack, so its folder is not taken over.
bool same_pack_there(const fs::path& folder, const std::string& name, const std::string& format) {
    auto pack = torvane_port_pack::read_json_or_error<torvane_port_pack::Pack>(folder / "pack.json");
    return pack && pack->name == name && pack->format == format;
}

// The link itself is looked at, not its target, so a link pointing nowhere still takes the name.
bool is_free(const fs::path& folder) {
    std::error_code error;
    return !fs::exists(fs::symlink_status(folder, error));
}

// A real folder with nothing in it, such as a killed import of an earlier
// version left: nothing stands in the way of taking its name.
bool is_empty_folder(const fs::path& folder) {
    std::error_code error;
    return fs::symlink_status(folder, error).type() == fs::file_type::directory && fs::is_empty(folder, error) && !error;
}

}  // namespace

// `send` keeps a reference to the session, so the session must outlive the returned `Web` and
// every copy of it.
torvane_port_pack::Web port_web(http_agent::Session& session) {
    torvane_port_pack::Web web;
    web.send = [&session](const torvane_port_pack::WebRequest& request) { return send_through(session, request); };
    web.repository = http_agent::launcher_repository();
    web.modrinth_api = std::string(endpoints::modrinth_api);
    return web;
}

std::vector<std::string> port_download_prefixes() {
    std::vector<std::string> prefixes;
    for (std::string_view prefix : endpoints::port_download_prefixes) prefixes.emplace_back(prefix);
    return prefixes;
}

// Tries "my-pack", then "my-pack-2", "my-pack-3" and so on, and stops at the first that is free,
// empty or holds the same pack. Nothing is created or reserved, so another import may take the
// name before the caller does.
fs::path import_folder_for(const fs::path& ports, const std::string& name, const std::string& format) {
    const std::string base = port_folder_name(name);
    for (std::uint64_t n = 1;; ++n) {
        const fs::path folder = ports / (n == 1 ? base : fmt::format("{}-{}", base, n));
        if (is_free(folder) || is_empty_folder(folder) || same_pack_there(folder, name, format)) return folder;
    }
}

// Returns the port as read back from disk, so its counts and notes describe what was written and
// not what was planned.
base::Result<Port> import_port_pack(const fs::path& game_home, const fs::path& source,
                                    const torvane_port_pack::Web& web, const torvane_port_pack::Say& say,
                                    const torvane_port_pack::ManifestCheck& check) {
    // The source is read before any folder is made, so a file that is no modpack fails with
    // nothing to clean up.
    TORVANE_TRY_ASSIGN(const auto pack, torvane_port_pack::read_modpack(source));
    std::string name = pack.name;
    // An empty name or plain "modlist" says nothing about the pack, so the file's name stands in:
    // "Sky Farm.zip" gives "Sky Farm".
    if (name.empty() || name == "modlist") name = base::lossy_text(source.stem().string());
    const fs::path ports = ports_dir(game_home);
    const fs::path folder = import_folder_for(ports, name, pack.format);
    // The steps build on one another in the same folder, so their order matters and the first
    // error ends the import. Resource packs are the exception: staging them returns nothing, and a
    // failure there doesn't stop the import.
    const auto fill = [&](const fs::path& into) -> base::Result<void> {
        TORVANE_TRY(torvane_port_pack::write_pack(source, into, say));
        TORVANE_TRY(torvane_port_pack::classify_pack(into, &web, say));
        TORVANE_TRY(torvane_port_pack::write_coverage(into, say));
        install_port_resource_packs(into);
        return {};
    };
    if (say) say(fmt::format("Importing {} into {}", name, base::display(folder)));
    // A port imported again keeps its folder and what was in it.
    if (!is_free(folder) && !is_empty_folder(folder)) {
        // Filled in place: placing a fresh folder here instead would lose what the port has
        // gathered since its first import.
        TORVANE_TRY(fill(folder));
        return read_port(folder, check);
    }
    // A new one is filled out of sight and named only once whole, so a kill
    // midway lists no half-made port nor takes its name; a failed one leaves
    // nothing, and the ports folder goes again when this import made it.
    const bool new_ports = is_free(ports);
    // A lambda, so that an early return from `TORVANE_TRY` leaves only this block and the clean-up
    // of the ports folder below still runs.
    auto imported = [&]() -> base::Result<Port> {
        TORVANE_TRY(platform::create_folders(ports));
        platform::sweep_staging_folders(ports);
        // Made inside the ports folder itself, which is why `place` needs just a file name: the
        // target is always a direct child of `ports`.
        TORVANE_TRY_ASSIGN(auto staged, platform::StagingFolder::make(ports));
        TORVANE_TRY(fill(staged.path()));
        fs::path target = folder;
        // Only a taken name is tried again: attempts 1 to 7 look for another one and the eighth
        // returns the error. The filled staging folder is kept between attempts, so the pack is
        // not written or classified twice.
        for (int attempt = 1;; ++attempt) {
            // An empty folder of that name would make `place` fail as taken. The result is dropped
            // because `place` reports whatever still stands in the way.
            if (is_empty_folder(target)) (void)platform::remove_empty_folder(target);
            auto placed = staged.place(target.filename().string());
            if (placed) {
                auto port = read_port(target, check);
                std::error_code ignored;
                // Already placed but not readable as a port: taken away again, so the failed
                // import doesn't keep the name.
                if (!port) fs::remove_all(target, ignored);
                return port;
            }
            // Another import took the name meanwhile: the next free one.
            if (placed.error().os_code() != EEXIST || attempt == 8) return base::fail(placed.error());
            target = import_folder_for(ports, name, pack.format);
        }
    }();
    if (!imported && new_ports) {
        // Only when empty: another import may have put its port there meanwhile.
        std::error_code ignored;
        fs::remove(ports, ignored);
    }
    return imported;
}

// Ports a folder that is already imported and returns it as read after the run. The lock is held
// until the function returns, so that last read is covered by it too.
base::Result<Port> port_pack(const fs::path& folder, const std::optional<fs::path>& facts,
                             const std::optional<fs::path>& own, const torvane_port_pack::Web& web,
                             const torvane_port_pack::Say& say, const torvane_port_pack::ManifestCheck& check) {
    // Done before the lock file is opened, so a folder that is no port fails first; it also gives
    // the name for the busy message.
    TORVANE_TRY_ASSIGN(const Port before, read_port(folder, check));
    // Two runs of one port would each clear the other's carry folders.
    auto lock = platform::open_locked(folder / ".port.lock", platform::LockMode::Exclusive);
    // A lock held by another run gets its own error kind and a message naming the port; other
    // failures, such as a folder that can't be written, pass through as they are.
    if (!lock) {
        if (platform::lock_would_block(lock.error()))
            return base::fail(base::ErrorKind::LockBusy,
                              i18n::translate_with("{name} is being ported already.",
                                                   {{"name", base::shown_text(before.display_name())}}));
        return base::fail(lock.error());
    }
    // Filled by position, so the values must follow the order of `PortRun`'s members. It points to
    // `web`, which has to live through the run.
    torvane_port_pack::PortRun run{folder, facts, own, &web, {port_download_prefixes(), std::string(endpoints::neoforge_maven)}, say};
    TORVANE_TRY(torvane_port_pack::run_port(run));
    // Comes before the last read, so that the packs' outcomes are in the returned notes and
    // counts.
    install_port_resource_packs(folder);
    return read_port(folder, check);
}

// Imports, then ports only if there is something to carry over. A failed port doesn't undo the
// import: the folder stays, and the message says so, so that porting can be tried again on it.
base::Result<Port> import_and_port_pack(const fs::path& game_home, const fs::path& source,
                                        const std::optional<fs::path>& facts, const torvane_port_pack::Web& web,
                                        const torvane_port_pack::Say& say,
                                        const torvane_port_pack::ManifestCheck& check) {
    TORVANE_TRY_ASSIGN(Port port, import_port_pack(game_home, source, web, say, check));
    // With no portable content mod and no client resource pack a run would have nothing to bring
    // over, so the import's own result is the answer.
    if (port.portable == 0 && port.packs_in_pack == 0) return port;
    auto ported = port_pack(port.dir, facts, std::nullopt, web, say, check);
    if (!ported)
        return base::fail(ported.error().with_message(
            i18n::translate_with("{name} is imported, but porting it failed: {error}",
                                 {{"name", base::shown_text(port.display_name())}, {"error", ported.error().message()}})));
    return ported;
}

// Gives, for instance, "Minecraft 1.20.1  ·  fabric 0.15.0  ·  120 files"; an empty Minecraft
// version or loader leaves its part out.
std::string port_summary_lines(const Port& port) {
    std::vector<std::string> parts;
    if (!port.pack.minecraft.empty()) parts.push_back("Minecraft " + port.pack.minecraft);
    if (!port.pack.loader.empty()) parts.push_back(port.pack.loader + " " + port.pack.loader_version);
    // The larger of the two counts, so 120 listed files still show as 120 when coverage is missing
    // and has no rows.
    const std::uint64_t count = std::max<std::uint64_t>(port.pack.files.size(), port.coverage.size());
    parts.push_back(i18n::translate_with("{count} files", {{"count", std::to_string(count)}}));
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "  \u00B7  " : "") + parts[i];
    return out;
}

// Gives no lines when no mod needs porting, else one to three: the second and third appear only
// when their counts are above zero.
std::vector<std::string> port_coverage_lines(const Port& port) {
    const auto tally = torvane_port_pack::coverage_tally(port.coverage);
    std::vector<std::string> lines;
    if (tally.total == 0) return lines;
    lines.push_back(i18n::translate_with(
        "{carried} of {total} mods that need porting come over as content (blocks, items and structures); their own "
        "code does not run.",
        {{"carried", std::to_string(tally.carried)}, {"total", std::to_string(tally.total)}}));
    // One non-zero count is enough to show the line, and the other two then appear as 0.
    if (tally.content_ready + tally.needs_support + tally.not_sorted > 0)
        lines.push_back(i18n::translate_with(
            "Not yet: {ready} are content mods Port can carry over, {blocked} need mod support Torvane does not have "
            "yet (machines, menus, behaviour, mobs, dimensions, client features), {later} are not sorted yet (not "
            "identified, or waiting on other mods or other work).",
            {{"ready", std::to_string(tally.content_ready)},
             {"blocked", std::to_string(tally.needs_support)},
             {"later", std::to_string(tally.not_sorted)}}));
    if (tally.partial > 0)
        lines.emplace_back(i18n::translate(
            "Partial means part of a mod came over, but something is left out, differs from the original or has not "
            "been checked yet."));
    return lines;
}

// Nothing at all when no jar was looked for, so the caller can leave the line out; otherwise text
// such as "Jars: 12 downloaded, 3 not found."
std::optional<std::string> port_jars_summary(const Port& port) {
    using torvane_port_pack::fetch::How;
    if (port.fetched.empty()) return std::nullopt;
    // The order here is the order in the sentence. An outcome without a row here would be missing
    // from the summary, so a new `How` needs one.
    static constexpr std::pair<How, std::string_view> labels[] = {
        {How::downloaded, "downloaded"},
        {How::local, "copied from your folder"},
        {How::present, "already here"},
        {How::needs_key, "only on CurseForge (CurseForge downloads coming soon: choose your installed instance instead)"},
        {How::not_found, "not found"},
        {How::failed, "failed"},
    };
    std::vector<std::string> items;
    for (const auto& [how, label] : labels)
        if (const auto n = torvane_port_pack::fetch::count_outcomes(port.fetched, how))
            items.push_back(fmt::format("{} {}", n, i18n::translate(label)));
    std::string summary;
    for (std::size_t i = 0; i < items.size(); ++i) summary += (i ? ", " : "") + items[i];
    return i18n::translate_with("Jars: {summary}.", {{"summary", summary}});
}

std::uint64_t count_with_status(const Port& port, torvane_port_pack::PortStatus status) {
    return std::count_if(port.coverage.begin(), port.coverage.end(),
                         [&](const torvane_port_pack::Row& row) { return row.status == status; });
}

// Zero counts are kept, unlike in the jar summary, so callers get the same four pairs in the same
// order even for a port without coverage. The words are literals, so they stay valid after the
// port is gone, and they are not translated here.
std::vector<std::pair<std::string_view, std::size_t>> port_status_counts(const Port& port) {
    using torvane_port_pack::PortStatus;
    constexpr std::pair<PortStatus, std::string_view> statuses[] = {
        {PortStatus::ported, "ported"},
        {PortStatus::partial, "partial"},
        {PortStatus::not_yet, "not yet"},
        {PortStatus::not_needed, "not needed"},
    };
    std::vector<std::pair<std::string_view, std::size_t>> counts;
    for (const auto& [status, word] : statuses)
        counts.emplace_back(word, static_cast<std::size_t>(count_with_status(port, status)));
    return counts;
}

}  // namespace ports
