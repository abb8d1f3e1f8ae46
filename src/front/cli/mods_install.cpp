/*
 * Turns the outcomes of installing and updating mods into output, either sentences for the player
 * or JSON. An install outcome is a variant: print_install visits it, and overload resolution picks
 * the `print` that matches the type it holds. Updates are split by format instead: update_json
 * only builds a value and leaves printing to its caller, while print_update writes its lines
 * itself. Nothing here changes an installation or keeps state between calls.
 */
#include "cli/mods_install.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "base/text.hpp"
#include "cli/modpack_command.hpp"
#include "cli/output.hpp"
#include "cli/records.hpp"
#include "content/home_packs.hpp"
#include "content/installs.hpp"
#include "i18n/i18n.hpp"
#include "import/port_texts.hpp"
#include "ports/import_pack.hpp"
#include "json/writer.hpp"

namespace cli {
namespace {

// Each pair becomes a two-element array, so {"a", 3} and {"b", 1} give [["a", 3], ["b", 1]].
// Unlike an object, this keeps the list's order and lets a kind appear twice. An empty list gives
// []. The caller writes the key first.
void pairs_json(const std::vector<std::pair<std::string, std::uint64_t>>& list, json::Writer& w) {
    w.begin_array();
    for (const auto& [kind, count] : list) {
        w.begin_array();
        w.string(kind);
        w.u64(count);
        w.end_array();
    }
    w.end_array();
}

void out(const std::string& text) { print_text(text); }

void print(const mods::WorldDatapack& placed, bool json) {
    if (json) {
        json::Writer w(true);
        w.begin_object();
        w.key("world");
        // JSON carries the world's folder name, while the sentence below shows its world_name. A
        // folder name need not be valid UTF-8 and JSON text must be, hence the lossy conversion.
        w.string(base::lossy_text(placed.world.filename().string()));
        w.key("file");
        w.string(placed.file);
        w.key("version");
        w.string(placed.version);
        w.key("runs");
        pairs_json(placed.runs, w);
        w.key("not_read");
        pairs_json(placed.not_read, w);
        w.end_object();
        print_json_text(w.str());
        return;
    }
    out(i18n::translate_with(
            "{title} {version} is in {world}'s data packs as {file}: the game turns it on when the world opens. {support}",
            {{"title", placed.title},
             {"version", placed.version},
             {"world", placed.world_name},
             {"file", placed.file},
             {"support", placed.support}}) +
        "\n");
}

void print(const mods::RegistryModpack& installed, bool json) {
    const auto& r = installed.pack.record;
    if (json) {
        json::Writer w(true);
        w.begin_object();
        w.key("pack");
        w.string(r.id);
        w.key("version");
        w.string(r.version);
        w.key("mods");
        w.begin_array();
        for (const auto& m : r.mods) w.string(m);
        w.end_array();
        w.key("home");
        // The home folder is worked out from the pack's folder; the record isn't asked for it.
        w.string(content::pack_home_dir(installed.pack.folder).string());
        w.end_object();
        print_json_text(w.str());
        return;
    }
    std::string mods;
    // The separator goes before every mod but the first, so "a" and "b" become "a, b" with nothing
    // to trim at the end.
    for (const auto& m : r.mods) mods += (mods.empty() ? "" : ", ") + m;
    // A pack of no mods has no list to name.
    const auto line = r.mods.empty()
                          ? i18n::translate_with("{name} {version} is installed as its own profile.",
                                                 {{"name", r.name}, {"version", r.version}})
                          : i18n::translate_with("{name} {version} is installed as its own profile, with {mods}.",
                                                 {{"name", r.name}, {"version", r.version}, {"mods", mods}});
    // The play command is given the record's id, while the sentence before it uses the display
    // name.
    out(line + "\n" + i18n::translate_with("Play it: torvane-launcher modpack play {id}", {{"id", r.id}}) + "\n");
}

// With --json the port's own record, as `modpack list --json` lists it.
void print(const mods::PortedModpack& ported, bool json) {
    const auto& port = ported.port;
    if (json) {
        print_port(true, port);
        return;
    }
    out(fmt::format("{} ({})\n", imports::port_summary(port), ports::port_summary_lines(port)) +
        i18n::translate_with("Play it: torvane-launcher modpack play {name}", {{"name", port.name}}) + "\n");
}

void print(const mods::Installed& installed, bool json) {
    if (json) {
        print_json_text(json::to_string_pretty(installed.entries));
        return;
    }
    // The whole list is gathered first and handed over in one call, so it goes out as a single
    // locked write that other threads' lines can't split.
    std::string text;
    for (const auto& e : installed.entries) {
        text += fmt::format("{} {}: {} ({})\n", e.title, e.number, e.file, e.checksum);
        // Skipped items follow their own entry's line, indented, one to a line.
        for (const auto& item : e.skipped) text += i18n::translate_with("  not ported: {item}", {{"item", item}}) + "\n";
    }
    out(text);
}

}  // namespace

void print_install(const mods::InstallOutcome& outcome, bool json) {
    // The lambda is generic, so an alternative added to InstallOutcome needs its own `print`
    // overload or this stops compiling. The overload must stand above this function: the outcome
    // types belong to another namespace, and argument-dependent lookup would not find one declared
    // later in this file.
    std::visit([json](const auto& done) { print(done, json); }, outcome);
}

json::Value update_json(const mods::EntryUpdate& update) {
    using State = mods::EntryUpdate::State;
    // Indexed by the numeric value of State, so the order here must follow the enum's declaration.
    // A state inserted in the middle would shift the names after it, and one added at the end
    // without a name would read past the array.
    constexpr std::string_view states[] = {"source-missing", "up-to-date", "available", "updated"};
    const auto& entry = update.entry;
    // "available" is present in every state but is null unless an update is waiting, so a script
    // can read the key without testing for it first.
    return json::Object{{"title", entry.title},
                        {"number", entry.number},
                        {"state", std::string(states[static_cast<std::size_t>(update.state)])},
                        {"available", update.state == State::Available ? json::Value(update.available) : json::Value()},
                        {"updated", installed_entries_json(update.updated)}};
}

void print_update(const mods::EntryUpdate& update) {
    const auto& entry = update.entry;
    using State = mods::EntryUpdate::State;
    switch (update.state) {
        case State::SourceMissing:
            out(i18n::translate_with("{title}: {source} isn't available here.",
                                     {{"title", entry.title}, {"source", content::source_name(entry.source)}}) +
                "\n");
            return;
        case State::UpToDate:
            out(i18n::translate_with("{title} {number}: up to date.", {{"title", entry.title}, {"number", entry.number}}) +
                "\n");
            break;
        case State::Available:
            out(i18n::translate_with("{title} {number}: {new} is available.",
                                     {{"title", entry.title}, {"number", entry.number}, {"new", update.available}}) +
                "\n");
            break;
        case State::Updated:
            // One entry's update can bring in several files; each gets its own line with its new
            // number.
            for (const auto& e : update.updated) out(fmt::format("{} {}: {}\n", e.title, e.number, e.file));
            break;
    }
    // Stdio usually holds output back when stdout is a pipe or a file. Flushing here lets a reader
    // follow a long update entry by entry.
    std::fflush(stdout);
}

}  // namespace cli
