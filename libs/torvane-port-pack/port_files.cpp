#include "torvane-port-pack/port_files.hpp"

#include <system_error>

#include <fmt/format.h>

#include "base/counted.hpp"
#include "platform/files.hpp"
#include "torvane-port-pack/coverage.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/modpack.hpp"
#include "torvane-port-pack/pack_resources.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {

std::string coverage_title(const Pack& pack) {
    return fmt::format("{} ({} {}, Minecraft {})", pack.name, pack.loader, pack.loader_version, pack.minecraft);
}

namespace {

std::string_view format_words(std::string_view format) {
    if (format == "mrpack") return "a Modrinth pack";
    if (format == "curseforge") return "a CurseForge pack";
    if (format == "modlist") return "a mod list";
    if (format == "instance") return "an instance folder";
    return "a pack";
}

// What the import found, as one sentence a player reads among the progress lines.
std::string pack_sentence(const Pack& pack) {
    std::string game = pack.minecraft.empty() ? "Minecraft" : "Minecraft " + pack.minecraft;
    if (!pack.loader.empty())
        game += pack.loader_version.empty() ? " with " + pack.loader
                                            : fmt::format(" with {} {}", pack.loader, pack.loader_version);
    std::uint64_t overrides = 0;
    for (const auto& [name, count] : pack.overrides) overrides += count;
    return fmt::format("{} is {} for {}: {} to fetch and {} in its overrides.", pack.name, format_words(pack.format),
                       game, base::counted(pack.files.size(), "file"), base::counted(overrides, "file"));
}

}  // namespace

base::Result<Pack> write_pack(const fs::path& source, const fs::path& port, const Say& say) {
    auto tell = [&](const std::string& line) {
        if (say) say(line);
    };
    TORVANE_TRY_ASSIGN(Pack pack, read_modpack(source));
    std::error_code error;
    fs::create_directories(port, error);
    if (error) return base::fail(base::file_error(port, error.value()));
    // The import goes on without them: the pack's mods matter more.
    auto staged = stage_pack_resource_packs(source, port, pack);
    base::Result<void> listed = staged ? write_resource_pack_list(port, *staged) : base::fail(staged.error());
    if (!listed) tell(fmt::format("resource packs not staged: {}", listed.error().message()));
    TORVANE_TRY(write_json_or_error(port / "pack.json", pack));
    tell(pack_sentence(pack));
    return pack;
}

base::Result<std::vector<Row>> write_coverage(const fs::path& port, const Say& say) {
    TORVANE_TRY_ASSIGN(const Pack pack, read_json_or_error<Pack>(port / "pack.json"));
    TORVANE_TRY_ASSIGN(const auto records, read_json_or_error<std::vector<Record>>(port / "inventory.json"));
    std::vector<Row> rows = coverage_rows(records, port);
    TORVANE_TRY(write_json_or_error(port / "coverage.json", rows));
    const std::string title = coverage_title(pack);
    TORVANE_TRY(write_named_text(port, "coverage.md", coverage_markdown(title, rows)));
    if (say) {
        const auto counts = status_counts(rows);
        say(fmt::format("{}: {} of its {} ported, {} partly, {} not yet and {} not needed.", title, counts[0].second,
                        base::counted(rows.size(), "file"), counts[1].second, counts[2].second, counts[3].second));
    }
    return rows;
}

}  // namespace torvane_port_pack
