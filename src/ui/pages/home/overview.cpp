/*
 * Turns release notes into sections for the home page and decides when the game log shows there
 * and how much of it. Notes are parsed anew on each call, both to test whether a release has
 * sections and to build the result. The order of the releases passed in matters, because the first
 * that fits is taken.
 */
#include "home/overview.hpp"

#include <algorithm>

#include "base/lines.hpp"
#include "base/text.hpp"

#include "i18n/i18n.hpp"
#include "time_labels/time_labels.hpp"

namespace home {
namespace {

// "Fix (#12) (#13)" is "Fix"; "Fix (menu)" stays.
std::string without_references(std::string_view text) {
    while (text.ends_with(')')) {
        // Takes the last bracketed group and drops it only if it holds a "#", so "Fix (menu) (#4)"
        // ends as "Fix (menu)".
        const auto open = text.rfind(" (");
        if (open == std::string_view::npos || text.substr(open).find('#') == std::string_view::npos) break;
        text = text.substr(0, open);
    }
    return std::string(text);
}

// Part by part: "/i//a/" and "/i/a" are one folder.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto parts = [](const std::filesystem::path& p) {
        std::vector<std::filesystem::path> out;
        // A trailing slash leaves an empty last part, which would make "a/b/" differ from "a/b".
        // The comparison is of text only: links on the disk are not followed.
        for (const auto& part : p.lexically_normal())
            if (!part.empty()) out.push_back(part);
        return out;
    };
    return parts(a) == parts(b);
}

bool has_sections(const NotesRelease& r) { return !parse_patch_notes(r.notes).empty(); }

PatchNotes notes_of(const NotesRelease& r, std::string heading) {
    return {std::move(heading) + " \u00b7 " + time_labels::short_date(r.date), parse_patch_notes(r.notes)};
}

}  // namespace

std::vector<PatchSection> parse_patch_notes(std::string_view notes) {
    std::vector<PatchSection> sections;
    for (const auto raw : base::split_lines(notes)) {
        const auto line = base::trim_ascii(raw);
        // Ends the whole parse, so sections after this line are not read.
        if (line == "---" || line.starts_with("Your launcher updates itself")) break;
        if (line.size() < 2) continue;
        if (line.starts_with("### ")) {
            // The Contributors heading is pushed too, although it is removed at the end: otherwise
            // its bullets would join the section before it.
            sections.push_back({std::string(base::trim_ascii(line.substr(4))), {}});
        } else if (line.starts_with("- ") && !sections.empty() && sections.back().title != "Contributors") {
            sections.back().lines.push_back(without_references(base::trim_ascii(line.substr(2))));
        }
    }
    // Runs last because a section is known to be empty only once its lines have been read.
    std::erase_if(sections, [](const PatchSection& s) { return s.title == "Contributors" || s.lines.empty(); });
    return sections;
}

std::optional<PatchNotes> patch_notes(std::span<const NotesRelease> releases, const std::optional<std::string>& tag) {
    if (releases.empty()) return std::nullopt;
    if (tag) {
        const auto same = std::ranges::find_if(releases, [&](const NotesRelease& r) { return r.tag == *tag && has_sections(r); });
        if (same != releases.end()) return notes_of(*same, same->title);
        // Reached when the tag is not listed or its notes have no sections. Without a tag both
        // searches are skipped.
        const auto nightly = std::ranges::find_if(releases, [](const NotesRelease& r) { return r.nightly && has_sections(r); });
        if (nightly != releases.end()) return notes_of(*nightly, nightly->title);
    }
    // Sections are not required here, so the result may hold a heading alone.
    const auto plain = std::ranges::find_if(releases, [](const NotesRelease& r) { return !r.nightly && !r.prerelease; });
    if (plain == releases.end()) return std::nullopt;
    std::string_view version = plain->tag;
    if (const auto at = version.rfind('@'); at != std::string_view::npos) version = version.substr(at + 1);
    while (version.starts_with('v')) version.remove_prefix(1);
    return notes_of(*plain, i18n::translate_with("Launcher {version}", {{"version", version}}));
}

bool game_log_shown(const LogFacts& f) {
    if (!f.instance || !f.lines) return false;
    // A running game settles the answer by its folder alone, and an unknown folder hides the log.
    // Starting is looked at next, and preparing counts only when neither holds.
    if (f.running) {
        return f.running_folder && same_folder(*f.running_folder, f.folder);
    }
    if (f.starting_for) return *f.starting_for == f.name || (f.tag && *f.starting_for == *f.tag);
    return f.preparing;
}

std::vector<std::string> last_log_lines(const std::deque<std::string>& lines) {
    // The size is tested first because the subtraction is unsigned: 3 - 8 would wrap. Ten lines
    // start at 2, and eight or fewer are returned whole.
    const auto from = lines.size() > 8 ? lines.size() - 8 : 0;
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

std::string line_count_text(std::size_t count) {
    if (count == 1) return std::string(i18n::translate("1 line"));
    return i18n::translate_with("{count} lines", {{"count", std::to_string(count)}});
}

}  // namespace home
