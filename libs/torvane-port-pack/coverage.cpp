/*
 * Decides how far each mod and each resource or shader pack has come over, and words that for a
 * report. mod_row picks a status from class, tier and the carry files in the mod's folder, and
 * hands packs on to pack_row; both add a technical reason and a plain sentence. record_rows goes
 * over the finished rows again to add what they wait on, and coverage_rows appends packs that no
 * record names. The tally, the tables and the Markdown are worked out from those rows. Carry files
 * that are absent or unreadable count as work not done, not as errors.
 */
#include "torvane-port-pack/coverage.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "json/reader.hpp"
#include "platform/files.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

// Changes A to Z alone, whatever the locale, so the bytes of other characters pass through as they
// are.
std::string ascii_lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool contains_any(std::string_view text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](std::string_view part) { return text.find(part) != text.npos; });
}

// An unfit key, an unreadable file, broken JSON and a top value that is no object all give
// nullopt, so callers treat each of them as a report that is not there.
std::optional<json::Value> read_carry_json(const fs::path& port, std::string_view key, std::string_view file) {
    // The key becomes a folder name under mods/, so one with a separator must not get as far as
    // the path. `file` is not tested, as the callers pass fixed names, one of them with a slash.
    if (!is_plain_component(key)) return std::nullopt;
    auto bytes = platform::read_bytes(port / "mods" / std::string(key) / file, 16 * 1024 * 1024);
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value || !value->is_object()) return std::nullopt;
    return std::move(*value);
}

// Counts an object's members, which is how the report holds its blocks; a list, a number or a
// missing key gives 0. The report's items and worldgen are plain numbers and go through count_of
// instead.
std::uint64_t members_of(const json::Value& object, std::string_view key) {
    const json::Value* found = object.find(key);
    const json::Object* members = found ? found->as_object() : nullptr;
    return members ? members->size() : 0;
}

// A number held as signed is taken too if it is not negative: 5 gives 5 either way, while -1, a
// text or a null pointer gives nullopt.
std::optional<std::uint64_t> whole(const json::Value* value) {
    if (!value) return std::nullopt;
    if (const std::uint64_t* n = value->as_u64()) return *n;
    if (const std::int64_t* n = value->as_i64(); n && *n >= 0) return static_cast<std::uint64_t>(*n);
    return std::nullopt;
}

std::uint64_t count_of(const json::Value& object, std::string_view key) { return whole(object.find(key)).value_or(0); }

// Shared by not_needed_reason and mod_row, so a library or performance mod reads the same whether
// its tier or its class settled the matter.
constexpr std::string_view library_reason = "library: its API maps to Torvane's mod API and SDK";
constexpr std::string_view performance_reason = "performance mod: Torvane's engine is the replacement";

// mod_row asks this for tier none, which may come with a class not named here; such a class gets
// the last line.
std::string not_needed_reason(std::string_view class_) {
    if (class_ == "other") return "pack tooling or an engine feature, folded into the pipeline or the engine";
    if (class_ == "library") return std::string(library_reason);
    if (class_ == "client-ui") return "built into Torvane";
    if (class_ == "performance") return std::string(performance_reason);
    return "nothing to port";
}

std::string not_needed_plain(std::string_view class_) {
    if (class_ == "other") return "Pack tooling or a game feature that Torvane already has, so there is nothing to port.";
    if (class_ == "library")
        return "A library other mods build on. Torvane's mod API and SDK take its place, so there is nothing to port.";
    if (class_ == "client-ui") return "Built into Torvane already, so there is nothing to port.";
    if (class_ == "performance")
        return "It makes the game faster. Torvane's own engine does that, so there is nothing to port.";
    return "Nothing to port.";
}

// Reached when there is no carry summary, so it says what still stands in the way. For an
// integration mod the prefix goes before the tier's own text: with tier logic it reads "after the
// mods it joins are ported; needs mod API 0.3" and so on.
std::string tier_reason(const Record& record) {
    std::string reason;
    if (record.tier == "data")
        reason = record.jar ? "data tier: carry-over not run yet"
                            : "data tier: carry-over only, no agent; its jar is not here yet (fetch gets it)";
    else if (record.tier == "deep")
        reason = "needs mod API 0.5: entities, custom renderers and models, dimensions, new vanilla hooks";
    else if (record.tier == "logic")
        reason = "needs mod API 0.3: behaviour callbacks (use, place, break, ticks) and server events";
    else if (record.tier == "client")
        reason = "needs the client interfaces (keys, target, inventory-read, ui, render)";
    else if (record.tier == "machines")
        reason = "needs mod API 0.4: block entities, menus, capabilities and mod networking";
    else
        reason = "not classified";
    if (record.class_ == "integration") reason = "after the mods it joins are ported; " + reason;
    return reason;
}

// A bar inside a Markdown table cell would start a new column, so a|b becomes a/b.
std::string barred(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '|', '/');
    return out;
}

}  // namespace

// Tests names that build_records and read_carry_json join to a path. The length 4 is spelled out
// because the last character is a NUL, which a view made from the bare literal would leave out. A
// name such as a..b passes, as only the whole names . and .. point to another folder.
bool is_plain_component(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\:\0", 4)) == name.npos;
}

// The first hit wins and the parts overlap, so the order of the tests matters. CC-BY-NC-4.0 holds
// both "-nc" and "cc-by"; with the permissive test first it would come out as permissive. A text
// that no test knows is "custom".
std::string classify_license(std::string_view license) {
    const std::string text = ascii_lowered(license);
    if (text.empty() || text.starts_with("unknown")) return "unknown";
    if (contains_any(text, {"-nc", "-nd", "noncommercial"})) return "restricted";
    // "arr" is compared with the whole text, since as a part it would also hit words such as
    // "warranty".
    if (contains_any(text, {"all-rights-reserved", "all rights reserved"}) || text == "arr") return "all-rights-reserved";
    if (contains_any(text, {"gpl", "mpl", "eupl", "general public"})) return "copyleft";
    if (contains_any(text, {"mit", "apache", "bsd", "cc0", "cc-by", "unlicense", "isc", "zlib"})) return "permissive";
    return "custom";
}

// Class goes before tier, so an integration mod of tier data is told to wait, not that its content
// can come over.
std::string mod_plain_text(const Record& record) {
    if (record.class_ == "integration") return "It joins other mods together, so it waits until those are ported.";
    if (record.class_ == "unknown")
        return "Torvane cannot tell yet what this mod does (it needs its jar or a reviewed entry), so it cannot say "
               "whether it will come over.";
    if (record.tier == "data")
        return record.jar ? "Content only (blocks, items, structures). Its jar is here, but it has not been carried over yet."
                          : "Content only (blocks, items, structures). It can come over once its jar is here.";
    if (record.tier == "deep")
        return "Needs mobs, custom rendering and models, dimensions or new game hooks that Torvane's mod API does not "
               "have yet, so it does not come over.";
    if (record.tier == "logic")
        return "Needs what blocks and items do when used, placed, broken or ticked, which Torvane's mod API cannot run "
               "from a mod yet, so it does not come over.";
    if (record.tier == "client")
        return "Needs the game's client interfaces (keys, targeting, inventory reading, interface, rendering), so it "
               "does not come over yet.";
    if (record.tier == "machines")
        return "Needs machine-style features (block entities, menus, item, fluid and energy handling, networking) that "
               "Torvane's mod API does not have yet, so it does not come over.";
    return "Torvane has not worked out what this mod needs yet.";
}

// `entry` is null if the pack list has no outcome for the path, `record` if no record names the
// pack. Class and tier are set here whatever the record says, and coverage_tally relies on these
// two class names to leave packs out.
Row pack_row(std::string_view path, const Outcome* entry, const Record* record) {
    const bool shader = path.starts_with("shaderpacks/");
    Row row;
    row.key = std::string(path);
    row.name = std::string(path);
    row.class_ = shader ? "shaderpack" : "resourcepack";
    row.tier = "data";
    row.license = record ? record->license : "unknown";
    row.license_kind = classify_license(row.license);
    if (entry)
        row.reason = fmt::format("{}: {}", state_title(entry->state), entry->detail);
    else
        row.reason = shader ? "shader-pack conversion is pending" : "resource pack not obtained yet; run port";
    const bool available = entry && entry->state == StagingState::available;
    if (shader)
        row.plain = "Shader packs are not converted yet.";
    else if (available)
        row.plain = "Copied as a resource pack; Torvane has not checked how it renders. Turn it on in the game's "
                    "Resource Packs screen.";
    else if (entry)
        row.plain = "Torvane could not use this resource pack yet; the technical detail says why.";
    else
        row.plain = "Not downloaded yet; Port gets it.";
    // partial is the best a pack can reach, as its rendering has not been checked. A shader pack
    // stays not_yet even when its file is available.
    row.status = !shader && available ? PortStatus::partial : PortStatus::not_yet;
    return row;
}

// False without a report, without the flag and for a flag that is no boolean; as_bool gives a
// pointer, so it is tested before the value is read.
bool carry_old_layout(const fs::path& port, std::string_view key) {
    auto report = read_carry_json(port, key, "carry-report.json");
    const json::Value* flag = report ? report->find("old_layout") : nullptr;
    return flag && flag->as_bool() && *flag->as_bool();
}

// Nullopt means there is no usable carry report, and only then does mod_row fall back on the
// tier's reason. Otherwise has_issues decides between partial and ported, and the text lists the
// counts and then the issues. Code of a mod's own is mentioned but is no issue, so such a mod can
// still be ported.
std::optional<CarrySummary> carry_summary(const fs::path& port, std::string_view key) {
    auto report = read_carry_json(port, key, "carry-report.json");
    if (!report) return std::nullopt;
    const std::uint64_t blocks = members_of(*report, "blocks"), items = count_of(*report, "items");
    const std::uint64_t blocks_unknown = members_of(*report, "blocks_unknown");
    const std::uint64_t items_unknown = members_of(*report, "items_unknown");
    const std::uint64_t worldgen = count_of(*report, "worldgen");
    std::uint64_t code = 0, differ = 0;
    if (const json::Value* differences = report->find("differences"))
        if (const json::Object* members = differences->as_object())
            for (const json::Member& member : *members) {
                const json::Array* texts = member.second.as_array();
                if (!texts) continue;
                // A block or item counts at most once per kind, however many texts it has. One
                // with a "class " text and one other text adds 1 to `code` and 1 to `differ`; one
                // with two "class " texts adds 1 to `code` alone.
                bool own_code = false, differs = false;
                for (const json::Value& text : *texts)
                    if (const json::String* s = text.as_string()) (s->starts_with("class ") ? own_code : differs) = true;
                code += own_code;
                differ += differs;
            }
    std::vector<std::string> issues;
    if (blocks_unknown > 0) issues.push_back(fmt::format("{} blocks left out (no vanilla template)", blocks_unknown));
    if (items_unknown > 0) issues.push_back(fmt::format("{} items left out", items_unknown));
    if (differ > 0) issues.push_back(fmt::format("{} blocks or items differ from their templates", differ));
    bool compared = true;
    if (auto harness = read_carry_json(port, key, "harness/result.json")) {
        // Only a `passed` that is false makes an issue; a missing one or one that is no boolean
        // does not.
        if (const json::Value* passed = harness->find("passed"); passed && passed->as_bool() && !*passed->as_bool())
            issues.push_back("harness failed");
        std::uint64_t sum = 0;
        if (const json::Value* checks = harness->find("checks"))
            if (const json::Object* members = checks->as_object())
                for (const json::Member& check : *members) {
                    const std::uint64_t passed = check.second.is_object() ? count_of(check.second, "passed") : 0;
                    const auto failed = check.second.is_object() ? whole(check.second.find("failed")) : std::nullopt;
                    // With 7 passed and 2 failed the issue reads 7/9 after the check's name, and
                    // `sum` grows by 9.
                    if (failed && *failed > 0) issues.push_back(fmt::format("{} {}/{}", check.first.view(), passed, passed + *failed));
                    sum += passed + failed.value_or(0);
                }
        // A result whose checks add up to nothing has compared nothing. Without this issue the mod
        // could end as "harness green" and ported.
        if (sum == 0) {
            issues.push_back("harness has no checks");
            compared = false;
        }
    } else {
        issues.push_back("harness not run");
        compared = false;
    }
    // Here "0 blocks, 0 items; harness not run" would tell the reader little, so the worldgen
    // count or a fixed phrase takes its place. It still counts as having issues, which keeps the
    // row at partial.
    if (!compared && blocks == 0 && items == 0)
        return CarrySummary{true, worldgen > 0 ? fmt::format("{} worldgen files carried, not compared yet", worldgen)
                                               : "nothing registered to compare"};
    std::string base = fmt::format("{} blocks, {} items", blocks, items);
    if (code > 0) base += fmt::format(" ({} with code of their own, not compared)", code);
    if (issues.empty()) return CarrySummary{false, base + "; harness green"};
    return CarrySummary{true, fmt::format("{}; {}", base, fmt::join(issues, "; "))};
}

// The order of the tests decides the status. An unknown class stays not_yet whatever its tier;
// then tier none, libraries and performance mods end as not_needed without a look at the carry
// summary. The old layout must come before carry_summary: both read the same report, and one with
// the flag could otherwise end as partial or ported.
Row mod_row(const Record& record, const std::map<std::string, Outcome>& packs, const fs::path& port) {
    if (record.path.starts_with("resourcepacks/") || record.path.starts_with("shaderpacks/")) {
        const auto entry = packs.find(record.path);
        return pack_row(record.path, entry == packs.end() ? nullptr : &entry->second, &record);
    }
    Row row;
    row.key = record.key;
    row.name = record.name;
    row.class_ = record.class_;
    row.tier = record.tier;
    row.license = record.license;
    row.license_kind = classify_license(record.license);
    row.old_layout = carry_old_layout(port, record.key);
    if (record.class_ == "unknown") {
        row.status = PortStatus::not_yet;
        row.reason = "unclassified: its jar (mods.toml, file census) or a reviewed row decides";
    } else if (record.tier == "none") {
        row.status = PortStatus::not_needed;
        row.reason = not_needed_reason(record.class_);
    } else if (record.class_ == "library") {
        row.status = PortStatus::not_needed;
        row.reason = library_reason;
    } else if (record.class_ == "performance") {
        row.status = PortStatus::not_needed;
        row.reason = performance_reason;
    } else if (row.old_layout) {
        row.status = PortStatus::not_yet;
        row.reason =
            "made for Minecraft 1.20 or older: its data folders (recipes/, loot_tables/, tags/blocks/...) are named as "
            "before 1.21, which 26.3 does not read; not carried";
    } else if (auto carried = carry_summary(port, record.key)) {
        row.status = carried->has_issues ? PortStatus::partial : PortStatus::ported;
        row.reason = std::move(carried->text);
    } else {
        row.status = PortStatus::not_yet;
        row.reason = tier_reason(record);
    }
    // Has to run after the chain above, as the plain sentence is chosen by the status settled
    // there.
    switch (row.status) {
        case PortStatus::ported:
            row.plain = "Its blocks and items came over and passed Torvane's checks; the mod's own code is not run.";
            break;
        case PortStatus::partial:
            row.plain = "Part of it came over, but something is left out, differs from the original or has not been "
                        "checked yet; the technical detail says what.";
            break;
        case PortStatus::not_yet:
            row.plain = row.old_layout ? "Made for Minecraft 1.20 or older: Torvane ports mods made for 1.21 and later."
                                       : mod_plain_text(record);
            break;
        case PortStatus::not_needed: row.plain = not_needed_plain(record.class_); break;
    }
    return row;
}

// Two records with the same key leave one entry, with the dependencies of the later one.
std::map<std::string, std::vector<std::string>> dependency_graph(const std::vector<Record>& records) {
    std::map<std::string, std::vector<std::string>> graph;
    for (const Record& record : records) graph[record.key] = record.depends;
    return graph;
}

// If two rows share a key, the status of the later one stands.
std::map<std::string, PortStatus> status_by_key(const std::vector<Row>& rows) {
    std::map<std::string, PortStatus> statuses;
    for (const Row& row : rows) statuses[row.key] = row.status;
    return statuses;
}

// Only a dependency whose row is not_yet is waited on; a partial one holds nothing up, and one
// without a row is passed over. With a ported, b not_yet and c without a row, the dependencies a,
// b, c give b.
std::vector<std::string> unported_depends(const std::vector<std::string>& depends,
                                          const std::map<std::string, PortStatus>& statuses) {
    std::vector<std::string> waits;
    for (const std::string& dependency : depends)
        if (auto found = statuses.find(dependency); found != statuses.end() && found->second == PortStatus::not_yet)
            waits.push_back(dependency);
    return waits;
}

// Needs two passes: a dependency may stand later in the list, so the statuses must be known before
// a row can say what it waits on. rows[i] belongs to records[i] in both. Waiting extends the
// reason and sets a count but leaves the status alone, so gathering the statuses once is enough.
std::vector<Row> record_rows(const std::vector<Record>& records, const std::map<std::string, Outcome>& packs,
                             const fs::path& port) {
    std::vector<Row> rows;
    rows.reserve(records.size());
    for (const Record& record : records) rows.push_back(mod_row(record, packs, port));
    const auto statuses = status_by_key(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].status == PortStatus::not_needed) continue;
        const auto waits = unported_depends(records[i].depends, statuses);
        if (waits.empty()) continue;
        rows[i].reason += fmt::format("; waits on {}", fmt::join(waits, ", "));
        rows[i].waiting = waits.size();
    }
    return rows;
}

std::vector<Row> coverage_rows(const std::vector<Record>& records, const fs::path& port) {
    const auto packs = read_resource_pack_list(port);
    std::vector<Row> rows = record_rows(records, packs, port);
    for (const auto& listed : packs) {
        const std::string& key = listed.first;
        // Compared by path, because a pack's row is keyed by its path. A pack that has a record
        // already got its row from record_rows and would otherwise be listed twice.
        const bool named = std::any_of(records.begin(), records.end(), [&](const Record& r) { return r.path == key; });
        if (!named) rows.push_back(pack_row(key, &listed.second, nullptr));
    }
    return rows;
}

// `total` is the sum of carried, content_ready, needs_support and not_sorted, while `partial` is a
// share of carried: two ported, one partial and three not_yet mods give total 6, carried 3 and
// partial 1. Packs and mods that need no port stay outside, since the summary speaks of mods that
// need porting.
CoverageTally coverage_tally(const std::vector<Row>& rows) {
    CoverageTally tally;
    for (const Row& row : rows) {
        if (row.class_ == "resourcepack" || row.class_ == "shaderpack") continue;
        switch (row.status) {
            case PortStatus::ported: ++tally.total, ++tally.carried; break;
            case PortStatus::partial: ++tally.total, ++tally.carried, ++tally.partial; break;
            case PortStatus::not_needed: break;
            case PortStatus::not_yet:
                ++tally.total;
                // The old layout goes first, since a content mod of tier data with old folders
                // would otherwise count as ready to carry. A data mod of another class, such as
                // integration, falls to the last branch.
                if (row.old_layout)
                    ++tally.not_sorted;
                else if (row.class_ == "content" && row.tier == "data")
                    ++tally.content_ready;
                else if (row.class_ == "unknown")
                    ++tally.not_sorted;
                else if (row.tier == "deep" || row.tier == "logic" || row.tier == "client" || row.tier == "machines")
                    ++tally.needs_support;
                else
                    ++tally.not_sorted;
                break;
        }
    }
    return tally;
}

// Empty when no mod needs porting, and coverage_markdown then drops its note on the tables too.
// The headline must stay first, as that is the line set in bold there.
std::vector<std::string> coverage_summary_lines(const CoverageTally& tally) {
    std::vector<std::string> lines;
    if (tally.total == 0) return lines;
    lines.push_back(fmt::format("{} of {} mods that need porting come over as content (blocks, items and structures); "
                                "their own code does not run.",
                                tally.carried, tally.total));
    if (tally.content_ready + tally.needs_support + tally.not_sorted > 0)
        lines.push_back(fmt::format(
            "Not yet: {} are content mods Port can carry over, {} need mod support Torvane does not have yet (machines, "
            "menus, behaviour, mobs, dimensions, client features), {} are not sorted yet (not identified, or waiting "
            "on other mods or other work).",
            tally.content_ready, tally.needs_support, tally.not_sorted));
    if (tally.partial > 0)
        lines.push_back("Partial means part of a mod came over, but something is left out, differs from the original "
                        "or has not been checked yet.");
    return lines;
}

std::string_view status_label(PortStatus status) {
    switch (status) {
        case PortStatus::ported: return "ported";
        case PortStatus::partial: return "partial";
        case PortStatus::not_yet: return "not yet";
        case PortStatus::not_needed: return "not needed";
    }
    return "";
}

// Lists the four states in the order of the tables' columns, those with a count of 0 included.
std::vector<std::pair<std::string_view, std::uint64_t>> status_counts(const std::vector<Row>& rows) {
    std::vector<std::pair<std::string_view, std::uint64_t>> counts;
    for (PortStatus status : {PortStatus::ported, PortStatus::partial, PortStatus::not_yet, PortStatus::not_needed})
        counts.emplace_back(status_label(status),
                            std::count_if(rows.begin(), rows.end(), [&](const Row& row) { return row.status == status; }));
    return counts;
}

// The status serves as the array index, so its enumerators must run in the order of the heading:
// ported, partial, not yet, not needed. A value met for the first time starts with four zeros, and
// the map puts the lines in byte order.
std::string coverage_table(const std::vector<Row>& rows, std::string_view heading, CoverageColumn column) {
    std::map<std::string, std::array<std::uint64_t, 4>> counts;
    std::array<std::uint64_t, 4> all{};
    for (const Row& row : rows) {
        const std::string& value = column == CoverageColumn::class_ ? row.class_
                                   : column == CoverageColumn::tier ? row.tier
                                                                    : row.license_kind;
        ++counts[value][static_cast<std::size_t>(row.status)];
        ++all[static_cast<std::size_t>(row.status)];
    }
    std::string out = fmt::format("| {} | ported | partial | not yet | not needed | all |\n|---|---:|---:|---:|---:|---:|\n", heading);
    for (const auto& [value, n] : counts)
        out += fmt::format("| {} | {} | {} | {} | {} | {} |\n", value, n[0], n[1], n[2], n[3], n[0] + n[1] + n[2] + n[3]);
    out += fmt::format("| **all** | **{}** | **{}** | **{}** | **{}** | **{}** |\n", all[0], all[1], all[2], all[3],
                       all[0] + all[1] + all[2] + all[3]);
    return out;
}

std::string coverage_markdown(std::string_view title, const std::vector<Row>& rows) {
    std::string out = fmt::format("# Coverage: {}\n\n", title);
    const auto lines = coverage_summary_lines(coverage_tally(rows));
    for (std::size_t i = 0; i < lines.size(); ++i) out += i == 0 ? fmt::format("**{}**\n\n", lines[i]) : lines[i] + "\n\n";
    if (!lines.empty())
        out += "The tables below use the technical terms; the last column of the list says the same in plain words.\n\n";
    out += coverage_table(rows, "class", CoverageColumn::class_) + "\n";
    out += coverage_table(rows, "tier", CoverageColumn::tier) + "\n";
    out += coverage_table(rows, "licence", CoverageColumn::license_kind);
    out += "\nPorts stay on this computer. Only ports of permissively or copyleft licensed mods could ever be "
           "published, and only after the project's maintainer has asked the mods' authors.\n\n";
    out += "| mod | class | tier | licence | status | why | in plain words |\n|---|---|---|---|---|---|---|\n";
    std::vector<const Row*> sorted;
    for (const Row& row : rows) sorted.push_back(&row);
    // Sorts pointers, so no row is copied and `rows` keeps its order. The list is grouped by the
    // enumerators' order, then by key.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row* a, const Row* b) {
        if (a->status != b->status) return a->status < b->status;
        return a->key < b->key;
    });
    for (const Row* row : sorted) {
        // The note on waiting goes into a copy, as `rows` is const. It gives just the number,
        // since the reason already names the mods.
        std::string plain = row->plain;
        if (row->waiting == 1) plain += " It also waits for 1 mod it depends on that is not ported yet.";
        if (row->waiting > 1)
            plain += fmt::format(" It also waits for {} mods it depends on that are not ported yet.", row->waiting);
        out += fmt::format("| {} | {} | {} | {} | {} | {} | {} |\n", row->key, row->class_, row->tier, barred(row->license),
                           status_label(row->status), barred(row->reason), barred(plain));
    }
    return out;
}

}  // namespace torvane_port_pack
