/*
 * Gathers candidate Java homes in a fixed order, asks the tools in each for their version, and
 * returns the first home that passes or an error listing what was wrong with each one. Both public
 * finders go through search and differ only in whether javac must exist and pass as well. Version
 * answers can be kept in a stamp table, which is loaded before the first probe and saved whether
 * or not the search succeeds. For real work, the Jdk methods assemble the arguments and hand them
 * to run_logged, which sets the streams and applies the time limit. Probes and real runs both take
 * their environment from child_environment.
 */
#include "torvane-prepare/java.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "platform/constants.hpp"
#include "platform/environment.hpp"
#include "torvane-prepare/orderings.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/stamp_table.hpp"

namespace torvane_prepare::java {
namespace {

namespace fs = std::filesystem;

std::string tool_file(std::string_view tool) { return fmt::format("{}{}", tool, platform::exe_suffix); }

// The error_code overload returns false instead of throwing for a missing or unreadable path, so
// the search simply moves on.
bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string show(const fs::path& path) { return base::lossy_text(path.native()); }

// Trailing separators go first because filename() of a path ending in one is empty.
std::string program_name(const std::string& program) {
    return base::lossy_text(without_trailing_separators(fs::path(program)).filename().native());
}

// The label is only a view; search fills it with string literals, which outlive the candidate.
struct Candidate {
    fs::path home;
    std::string_view label;
};

// The homes of the PATH folders whose tool resolves into a folder named "bin".
std::vector<fs::path> path_homes(std::string_view path, std::string_view tool) {
    std::vector<fs::path> homes;
    const std::string file = tool_file(tool);
    while (true) {
        // With no separator left, cut is npos, substr takes the whole remainder, and the loop ends
        // after that last folder.
        const std::size_t cut = path.find(platform::path_list_separator);
        const std::string_view folder = path.substr(0, cut);
        // An empty entry would stand for the current folder, which is never searched.
        if (!folder.empty()) {
            fs::path executable = fs::path(std::string(folder)) / file;
            if (is_file(executable)) {
                std::error_code error;
                // Links are resolved so that /usr/bin/java leading to /opt/jdk/bin/java yields the
                // home /opt/jdk and not /usr. If resolving fails, the path as found is used.
                fs::path resolved = fs::canonical(executable, error);
                if (error) resolved = executable;
                const fs::path bin = resolved.parent_path();
                if (bin.filename() == "bin" && bin.has_parent_path()) homes.push_back(bin.parent_path());
            }
        }
        if (cut == std::string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return homes;
}

// An unreadable root contributes nothing, and an error partway through ends only that root,
// keeping the homes already found.
std::vector<fs::path> installed_homes(const std::vector<fs::path>& roots, std::string_view tool, std::int64_t major) {
    std::vector<fs::path> homes;
    for (const auto& root : roots) {
        std::error_code error;
        fs::directory_iterator it(root, error), end;
        for (; !error && it != end; it.increment(error)) {
            // A macOS JDK bundle keeps its home in Contents/Home; otherwise the entry itself is
            // taken as the home.
            const fs::path bundle = it->path() / "Contents" / "Home";
            fs::path home = is_folder(bundle) ? bundle : it->path();
            if (is_file(home / "bin" / tool_file(tool))) homes.push_back(std::move(home));
        }
    }
    // Directory iteration has no specified order, so this sort decides which installed JDK is
    // tried first.
    sort_jdk_candidates(homes, major);
    dedup_paths(homes);
    return homes;
}

// What a tool reported: its major, or a trouble that no major explains.
using Answer = std::variant<std::uint32_t, std::string>;

// A version word that read_major cannot read comes back as the number 0, not as trouble; probe
// then finds it lower than any positive major.
Answer ask_version(const fs::path& program, std::string_view tool, std::string_view label,
                   std::chrono::milliseconds limit) {
    platform::Command command;
    command.argv = {program.native(), "-version"};
    command.environment = child_environment();
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::Pipe;
    auto ran = platform::run(std::move(command), limit);
    if (!ran) return fmt::format("{}: {}: {}", label, show(program), ran.error().message());
    if (ran->timed_out)
        return fmt::format("{}: {} -version did not finish in {} s", label, show(program),
                           std::chrono::duration_cast<std::chrono::seconds>(limit).count());
    // java prints its version to standard error, while javac uses either stream depending on its
    // release, so both are searched.
    const std::string text = ran->out + ran->err;
    auto note = [&](std::string reason) { return fmt::format("{}: {}", label, reason); };
    // Tested before the exit status so that the placeholder gets its own message instead of the
    // general failure text.
    if (text.find("Unable to locate a Java Runtime") != std::string::npos)
        return note(fmt::format("{} is macOS's placeholder (no Java installed)", show(program)));
    const std::string_view trimmed = base::unicode::trim(text);
    if (!ran->status.success())
        return note(fmt::format("{} -version failed ({}): {}", show(program), java::status_text(ran->status), trimmed));
    const auto words = base::unicode::split_whitespace(text);
    // For java, the word after "version" is the quoted number, as in: openjdk version "21.0.2".
    // For javac it follows the tool's name, as in: javac 21.0.2. Looking for the keyword also
    // passes over any lines printed earlier.
    const std::string_view keyword = tool == "javac" ? "javac" : "version";
    auto found = std::find(words.begin(), words.end(), keyword);
    if (found == words.end() || found + 1 == words.end())
        return note(fmt::format("{} -version printed no version: {}", show(program), trimmed));
    return read_major(found[1]);
}

// The candidate's trouble with one tool, or none when it reports `major` or
// newer. A major the tool reported is kept in `known` with its stamp, and
// taken from there while the program keeps that stamp.
std::optional<std::string> probe(const fs::path& program, std::string_view tool, std::int64_t major,
                                 std::string_view label, std::chrono::milliseconds limit, StampTable* known) {
    const std::string key = fmt::format("{} {}", tool, program.native());
    // The stamp is taken before the tool runs, so a program replaced during the probe is filed
    // under its old stamp and asked again next time. Without a table or a stamp, the tool is
    // started and nothing is kept.
    const auto stamp = known ? file_stamp(program) : std::nullopt;
    std::optional<std::uint32_t> reported;
    if (stamp) {
        if (auto value = known->value(key, *stamp)) {
            std::uint32_t number = 0;
            auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
            // The whole stored text must be a number; something like "21x" is ignored and the tool
            // is asked again.
            if (error == std::errc() && end == value->data() + value->size()) reported = number;
        }
    }
    if (!reported) {
        Answer answer = ask_version(program, tool, label, limit);
        // Trouble is returned without being stored, so a timeout or failed start is tried afresh
        // by the next search.
        if (auto* trouble = std::get_if<std::string>(&answer)) return std::move(*trouble);
        reported = std::get<std::uint32_t>(answer);
        // The number is stored, not the verdict, so a Java too old for this search can still
        // answer a later one that needs a lower major.
        if (stamp) known->put(key, *stamp, std::to_string(*reported));
    }
    if (static_cast<std::int64_t>(*reported) < major)
        return fmt::format("{}: {} {} ({})", label, tool, *reported, show(program));
    return std::nullopt;
}

// run_java may start the child in another folder, where a relative JAVA_HOME would no longer lead
// to the program.
fs::path absolute_or_same(const fs::path& path) {
    std::error_code error;
    auto absolute = fs::absolute(path, error);
    return error ? path : absolute;
}

// The first candidate that passes wins, not the closest match. With major 21, a JAVA_HOME at 17
// leaves a note, and a PATH Java at 25 is then returned even if 21 is among the installed JDKs.
base::Result<Jdk> search(std::int64_t major, const std::vector<fs::path>& extra_homes, const Places& places,
                         bool need_javac) {
    const std::string_view tool = need_javac ? "javac" : "java";
    const std::string head = fmt::format(
        "Java {0} is needed ({1}, e.g. Eclipse Temurin {0}). Install it, or set JAVA_HOME to it, and try again.", major,
        tool);
    std::vector<Candidate> candidates;
    if (places.java_home && !places.java_home->empty()) candidates.push_back({fs::path(*places.java_home), "JAVA_HOME"});
    if (places.path)
        for (auto& home : path_homes(*places.path, tool)) candidates.push_back({std::move(home), "PATH"});
    for (const auto& home : extra_homes) candidates.push_back({home, "Minecraft's Java"});
    for (auto& home : installed_homes(places.installed_roots, tool, major))
        candidates.push_back({std::move(home), "an installed JDK"});

    std::optional<StampTable> known;
    if (places.probe_stamps) known.emplace(StampTable::load(*places.probe_stamps, "java -version"));
    // Points into known, which must stay in place for the whole loop; null makes probe ask the
    // tools without storing anything.
    StampTable* stamps = known ? &*known : nullptr;
    // Only a saving: without it the next search asks the tools again.
    const auto keep = [&] {
        if (known && known->changed()) (void)known->save(*places.probe_stamps);
    };
    std::vector<std::string> notes;
    for (const auto& candidate : candidates) {
        const fs::path bin = candidate.home / "bin";
        const fs::path javac = bin / tool_file("javac");
        const fs::path java = bin / tool_file("java");
        // java is required even when javac is the tool sought, because both are probed and handed
        // back.
        if ((need_javac && !is_file(javac)) || !is_file(java)) {
            notes.push_back(fmt::format("{} ({}) has no compatible Java tools", candidate.label, show(bin)));
            continue;
        }
        std::optional<std::string> trouble;
        // javac is asked first and its trouble skips java, so a rejected candidate leaves exactly
        // one note.
        if (need_javac) trouble = probe(javac, "javac", major, candidate.label, places.probe_limit, stamps);
        if (!trouble) trouble = probe(java, "java", major, candidate.label, places.probe_limit, stamps);
        if (trouble) {
            notes.push_back(std::move(*trouble));
            continue;
        }
        keep();
        return Jdk{absolute_or_same(javac), absolute_or_same(java)};
    }
    // A failed search saves as well, so the versions found too old need not be asked for again.
    keep();
    if (notes.empty()) return base::fail(fmt::format("{} No {} was found.", head, tool));
    std::string joined;
    for (const auto& note : notes) joined += (joined.empty() ? "" : "; ") + note;
    return base::fail(fmt::format("{} Found: {}.", head, joined));
}

// A missing folder, or a plain file in its place, gives an empty list, which lets
// runtime_java_homes descend two levels without checking what each entry is.
std::vector<fs::path> sorted_entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) entries.push_back(it->path());
    sort_paths(entries);
    return entries;
}

}  // namespace

// Leaving these variables out also keeps the JVM's notice about picked-up options out of the text
// that ask_version searches.
platform::Environment child_environment() {
    platform::Environment environment = platform::inherited_environment();
    for (std::string_view name : option_variables)
        if (auto found = environment.find(name); found != environment.end()) environment.erase(found);
    return environment;
}

// The signal is looked at first, since a child ended by one has no exit code to report.
std::string status_text(const platform::ExitStatus& status) {
    if (status.signal != 0) return platform::status_text(status);
    return fmt::format("exit code: {}", status.code);
}

base::Result<void> run_logged(platform::Command command, const platform::FileDescriptor& log,
                              std::chrono::milliseconds limit) {
    // The name is taken before the command is moved away below; an empty argument list gives an
    // empty name.
    const std::string name = command.argv.empty() ? std::string() : program_name(command.argv.front());
    command.in = platform::Stdio::Null;
    command.out = command.err = platform::Stdio::File;
    // Both streams share the caller's descriptor, so output and errors land in one log, and the
    // log must stay open until this returns.
    command.out_file = command.err_file = log.get();
    auto ran = platform::run_polled(std::move(command), limit);
    if (!ran) return base::fail(fmt::format("Cannot start {}: {}", name, ran.error().message()));
    // Tested before the status, because a child stopped for time would otherwise be reported as an
    // ordinary failure.
    if (ran->over_limit) return base::fail(fmt::format("{} took over an hour and was stopped", name));
    if (!ran->status.success()) return base::fail(fmt::format("{} failed ({})", name, java::status_text(ran->status)));
    return {};
}

// /opt/jdk/bin/java gives /opt/jdk. A bare "java" or "bin/java" gives an empty path, and so does
// "/java": the root is its own parent, which the last comparison catches.
fs::path Jdk::home() const {
    const fs::path bin = java.parent_path();
    if (java.empty() || bin.empty() || !bin.has_parent_path() || bin.parent_path() == bin) return {};
    return bin.parent_path();
}

base::Result<void> Jdk::run_java(const std::vector<std::string>& args, const std::optional<fs::path>& folder,
                                 const platform::FileDescriptor& log, std::chrono::milliseconds limit) const {
    platform::Command command;
    command.argv = {java.native()};
    // The JVM flags must precede the caller's arguments, since java passes whatever follows the
    // main class or jar on to the program.
    command.argv.insert(command.argv.end(), jvm_flags.begin(), jvm_flags.end());
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.environment = child_environment();
    if (folder) command.folder = *folder;
    return run_logged(std::move(command), log, limit);
}

base::Result<void> Jdk::run_javac(std::int64_t release, const std::vector<std::string>& args,
                                  const platform::FileDescriptor& log, std::chrono::milliseconds limit) const {
    platform::Command command;
    command.argv = {javac.native()};
    for (auto& flag : javac_jvm_flags()) command.argv.push_back(std::move(flag));
    // --release makes a newer javac compile against the language and library of the given release,
    // and -proc:none keeps annotation processors on the class path from running.
    command.argv.insert(command.argv.end(), {"--release", std::to_string(release), "-proc:none"});
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.environment = child_environment();
    return run_logged(std::move(command), log, limit);
}

std::vector<fs::path> installed_jdk_roots() {
    std::vector<fs::path> roots;
    if (auto replaced = platform::env::text("TORVANE_JAVA_SEARCH_ROOTS")) {
        for (auto part : base::unicode::split_whitespace(*replaced)) roots.emplace_back(std::string(part));
        return roots;
    }
    for (std::string_view root : platform::jdk_system_roots) roots.emplace_back(root);
    if (auto home = platform::env::path("HOME"))
        for (std::string_view folder : platform::jdk_home_roots) roots.push_back(*home / folder);
    return roots;
}

// probe_stamps stays unset here, so a search with these places asks the tools every time;
// places_for_version adds the stamp file.
Places Places::from_environment() {
    Places places;
    places.java_home = platform::env::text("JAVA_HOME");
    places.path = platform::env::text("PATH");
    places.installed_roots = installed_jdk_roots();
    return places;
}

Places places_for_version(const fs::path& root) {
    Places places = Places::from_environment();
    places.probe_stamps = root / ".local" / "java.stamps";
    return places;
}

// PATH and the installed folders are scanned for javac here, so a folder holding only java does
// not become a candidate from them.
base::Result<Jdk> find(std::int64_t major, const std::vector<fs::path>& extra_homes, const Places& places) {
    return search(major, extra_homes, places, true);
}

base::Result<Jdk> find_runtime(std::int64_t major, const std::vector<fs::path>& extra_homes, const Places& places) {
    return search(major, extra_homes, places, false);
}

std::uint32_t read_major(std::string_view word) {
    while (word.starts_with('"')) word.remove_prefix(1);
    while (word.ends_with('"')) word.remove_suffix(1);
    // An empty part, a non-digit or a value beyond 32 bits gives 0, so an unreadable version
    // cannot pass for a high one.
    auto number = [](std::string_view part) -> std::uint32_t {
        if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return 0;
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() ? value : 0;
    };
    constexpr std::string_view separators = "+-._";
    const std::size_t cut = word.find_first_of(separators);
    const std::uint32_t first = number(word.substr(0, cut));
    // Old versions start with 1 and carry the major second: "1.8.0_392" leaves "8.0_392", which is
    // cut to 8. A lone "1" has no second part and gives 0.
    if (first != 1) return first;
    if (cut == std::string_view::npos) return 0;
    const std::string_view rest = word.substr(cut + 1);
    return number(rest.substr(0, rest.find_first_of(separators)));
}

std::vector<fs::path> runtime_java_homes(const fs::path& runtime_folder) {
    std::vector<fs::path> homes;
    const std::string java = tool_file("java");
    for (const auto& component : sorted_entries(runtime_folder)) {
        for (const auto& platform_folder : sorted_entries(component)) {
            const fs::path home = platform_folder / component.filename();
            const fs::path bundle = home / "jre.bundle" / "Contents" / "Home";
            // The plain layout is preferred, so a platform folder adds one home at most even when
            // both layouts hold a java.
            if (is_file(home / "bin" / java)) homes.push_back(home);
            else if (is_file(bundle / "bin" / java)) homes.push_back(bundle);
        }
    }
    return homes;
}

}  // namespace torvane_prepare::java
