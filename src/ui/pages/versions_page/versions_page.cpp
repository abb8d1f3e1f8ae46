/*
 * Turns one set of Facts into the plain data the versions page draws: the frame around the list, a
 * row for each release, and sections for native and imported builds. Which build is in use is
 * worked out from the instances, their pins and the selected version, and state_of gathers that
 * with the install and removal flags that decide a row's actions. ReleaseRows keeps finished
 * release rows between frames. Its begin_frame has to run before row in a frame, because it drops
 * the kept rows when a shared fact changes, while row itself compares only the release. Local rows
 * are made anew on each call.
 */
#include "versions_page/versions_page.hpp"

#include <algorithm>

#include "game_builds/tags.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/versions/versions.hpp"
#include "page_handlers/page_pieces.hpp"
#include "time_labels/time_labels.hpp"

namespace versions_page {
namespace {

using glass_versions::Action;
using glass_versions::BuildState;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

bool contains(const std::vector<std::string>& list, const std::string& tag) {
    return std::ranges::find(list, tag) != list.end();
}

// Narrows a wanted tag to one that is installed, so the callers never name a build that is missing
// from the installed list.
std::optional<std::string> installed_or_none(const Facts& f, const std::optional<std::string>& tag) {
    if (tag && contains(f.shell.installed_versions, *tag)) return tag;
    return std::nullopt;
}

// The build an instance plays: its pin when installed, else (pinning none)
// the selected build when installed.
std::optional<std::string> effective_build(const Facts& f, const Instance& instance) {
    // A Java instance plays none of these builds, so it never counts as a player of one.
    if (instance.java) return std::nullopt;
    // A pin does not fall back to the selected build: pinned to "a", which is not installed, with
    // "b" selected and installed, the instance plays none.
    if (instance.pinned) return installed_or_none(f, instance.pinned);
    return installed_or_none(f, f.settings.selected);
}

// Collects what the action builders need to know about one build. needs_selected_architecture is
// not set here, as it comes from the release; inputs_of adds it.
BuildState state_of(const Facts& f, const std::string& tag, bool has_download) {
    const auto& shell = f.shell;
    BuildState s;
    s.tag = tag;
    s.installed = contains(shell.installed_versions, tag);
    s.removing = shell.removing_tags.contains(tag);
    s.installing = shell.installing_tag == tag;
    // True while any build is being installed, whereas installing above is true for this tag
    // alone.
    s.install_running = shell.installing_tag.has_value();
    // selected_version gives installed tags or none, and none equals no tag, so a build that is
    // not installed is not in use.
    s.in_use = selected_version(f) == tag;
    s.armed = shell.armed_removal == tag;
    s.has_download = has_download;
    // The two progress values belong to the one running download and are copied into the state of
    // every build, so they mean something only together with installing.
    s.fraction = shell.download_fraction;
    s.previous = shell.previous_fraction;
    return s;
}

std::optional<std::string> notice_of(const Facts& f, const std::string& tag) {
    // The shell holds one version error at a time, as a tag and a message; it shows on the row of
    // that tag alone.
    if (f.shell.version_error && f.shell.version_error->first == tag) return f.shell.version_error->second;
    return std::nullopt;
}

// Puts the separator between parts that have text, never at an end: "" and "a" give "a", adding ""
// leaves "a", and adding "b" gives "a · b" with " · " as separator.
void join(std::string& to, std::string_view part, std::string_view separator) {
    if (part.empty()) return;
    if (!to.empty()) to += separator;
    to += part;
}

// The pointer leads into the shell's own list, so it must not be kept once that list can change.
// Null means that no record has this tag.
const shell_messages::BuildFacts* records_of(const Facts& f, const std::string& tag) {
    const auto found = std::ranges::find(f.shell.build_sizes, tag, &shell_messages::BuildFacts::tag);
    return found == f.shell.build_sizes.end() ? nullptr : &*found;
}

// Where a local build came from, in the order its records tell it.
std::vector<std::string> origin_facts(const Facts& f, const std::string& tag) {
    std::vector<std::string> facts;
    const auto* records = records_of(f, tag);
    if (!records) return facts;
    if (records->native_base) facts.push_back(i18n::translate_with("Built on {base}", {{"base", *records->native_base}}));
    if (records->imported_base) {
        // A base tag that nightly_label cannot turn into a label is shown as it is.
        const auto base = game_builds::nightly_label(*records->imported_base).value_or(*records->imported_base);
        facts.push_back(i18n::translate_with("Game files from {base}", {{"base", base}}));
    }
    if (records->imported_file) facts.push_back(*records->imported_file);
    return facts;
}

std::string size_on_disk(std::uint64_t bytes) {
    return i18n::translate_with("{size} on disk", {{"size", glass_versions::size_text(bytes)}});
}

Row local_row(const Facts& f, const std::string& tag) {
    Row row;
    row.tag = tag;
    row.heading = row.title = page_handlers::build_tag_heading(tag).text;
    // A local build has no listed release whose download could be checked, so has_download is
    // passed as true.
    const auto state = state_of(f, tag, true);
    // A build can still be in the installed list while it is being removed; it then no longer
    // shows as in use.
    row.in_use = state.in_use && !state.removing;
    const auto size = launcher_view::build_size(f.shell, tag);
    std::string facts;
    const auto origin = origin_facts(f, tag);
    if (f.glass) {
        for (const auto& fact : origin) join(facts, fact, " · ");
        // Nobody is named as playing a build that is being removed. In this style the size goes to
        // version_detail, while the flat style below joins it to the facts itself.
        row.detail = glass_versions::version_detail(facts, state.removing ? std::vector<std::string>{} : played_by_names(f, tag),
                                                    state.installed, size);
    } else {
        for (const auto& fact : origin) join(facts, fact, "  ·  ");
        if (size) join(facts, size_on_disk(*size), "  ·  ");
        row.detail = std::move(facts);
        if (row.in_use) row.badge = tr("In use");
    }
    if (state.removing)
        row.actions = {{Action::Kind::Progress, {}, tr("Removing…"), true, -1, -1}};
    else
        row.actions = f.glass ? glass_versions::installed_build_actions(state)
                              : glass_versions::flat_build_card_actions(state);
    row.notice = notice_of(f, tag);
    return row;
}

}  // namespace

// The build that Play would use by the instance in use: its pin comes before the selected version.
// Without instances the selected version counts directly, and in each case the result is none when
// that build is not installed.
std::optional<std::string> selected_version(const Facts& f) {
    if (f.instances.empty()) return installed_or_none(f, f.settings.selected);
    const std::string wanted = f.settings.instance.value_or("torvane");
    auto current = std::ranges::find(f.instances, wanted, &Instance::id);
    // An instance id that is no longer in the list falls back to the first instance. There is one,
    // as the empty list has returned above.
    if (current == f.instances.end()) current = f.instances.begin();
    return effective_build(f, *current);
}

std::vector<std::string> played_by_names(const Facts& f, const std::string& tag) {
    std::vector<std::string> names;
    // Names come in the order of the instances. Unpinned ones count for the selected build, so
    // with that build installed and two unpinned instances that are not Java, both names are
    // listed.
    for (const auto& instance : f.instances)
        if (effective_build(f, instance) == tag) names.push_back(instance.name);
    return names;
}

// Fills in all that surrounds the rows, including the text that stands in for them while the list
// loads, after a failure or when it is empty. The rows themselves are asked for one by one through
// release_row or ReleaseRows.
Frame frame(const Facts& f, std::optional<std::string> sponsor) {
    const auto& shell = f.shell;
    Frame out;
    out.title = tr("Versions");
    out.subtitle = f.glass ? tr("Torvane's Nightly builds, newest first. Your worlds live in the game folder, so "
                                "removing a version never touches them.")
                           : tr("Builds from GitHub. Each one installs into its own folder.");
    out.show_switch = f.glass;
    out.switch_label = tr("Install new versions automatically");
    out.auto_install = launcher_view::auto_install_on(f.settings);
    out.wide = f.width >= 1200;
    // An empty sponsor text counts as none, so the frame's own field is left alone.
    if (sponsor && !sponsor->empty()) out.sponsor = std::move(sponsor);
    out.sponsor_title = tr("Support the work below");
    out.sponsor_text = tr("Torvane is built in the open. Sponsors fund the next release.");
    out.sponsor_button = tr("Sponsor on GitHub");
    // With a total of zero the line is left out instead of telling of a size of nothing.
    if (const auto total = launcher_view::installed_size_total(shell); total > 0)
        out.disk_text = i18n::translate_with("Installed versions use {size}.", {{"size", glass_versions::size_text(total)}});
    out.importing = shell.importing_build;
    out.import_label = tr("Import a game build…");
    out.importing_label = tr("Importing…");
    out.notice = shell.versions_notice;
    out.retry_label = tr("Try again");
    switch (shell.releases) {
        case launcher_view::Shell::Releases::Loading:
            out.list = Frame::List::Loading;
            out.list_text = tr("Loading releases…");
            break;
        case launcher_view::Shell::Releases::Failed:
            out.list = Frame::List::Failed;
            out.list_text = i18n::translate_with("Couldn't load releases. {error}",
                                                 {{"error", shell.releases_error.value_or(std::string())}});
            break;
        case launcher_view::Shell::Releases::Loaded:
            out.count = shell.release_records.size();
            // An answer without releases is told apart from loading and failing, and gets its own
            // text below.
            out.list = out.count ? Frame::List::Shown : Frame::List::Empty;
            if (!out.count) out.list_text = tr("No releases yet.");
            // The saved list is still a loaded one: its rows show as usual with this note beside
            // them.
            if (shell.releases_offline)
                out.offline_text = tr("Offline: this is the list saved the last time GitHub answered. New versions "
                                      "show once you're back online.");
            break;
    }
    return out;
}

namespace {

// What a release row shows besides its release, read from the page's facts:
// the row is made from these and the release alone.
struct RowInputs {
    // The place in the list shapes a glass row: 0 is marked as the latest and 1 carries the
    // heading above the older versions.
    std::size_t index = 0;
    bool glass = true;
    BuildState state;
    std::optional<std::uint64_t> size;
    std::vector<std::string> players;  // glass rows of an installed build only
    std::optional<std::string> notice;
    bool notes_open = false;
};

// Reads the page's facts for one release. The index must be inside the list, as it is not checked
// here; both callers test it first.
RowInputs inputs_of(const Facts& f, std::size_t index) {
    const auto& release = f.shell.release_records[index];
    RowInputs in;
    in.index = index;
    in.glass = f.glass;
    in.state = state_of(f, release.tag, release.download.has_value());
    // The one part of the state that the release alone knows and state_of cannot fill in.
    in.state.needs_selected_architecture = release.needs_selected_architecture;
    in.size = launcher_view::build_size(f.shell, release.tag);
    if (f.glass && in.state.installed) in.players = played_by_names(f, release.tag);
    in.notice = notice_of(f, release.tag);
    in.notes_open = f.shell.expanded_notes.contains(release.tag);
    return in;
}

// The fields of a release its row shows.
bool same_release(const shell_messages::ListedRelease& a, const shell_messages::ListedRelease& b) {
    // Kept rows are reused on this answer, so a further release field that make_row or inputs_of
    // reads has to be compared here too, or its change would not show.
    return a.tag == b.tag && a.title == b.title && a.notes == b.notes && a.date == b.date && a.time == b.time &&
           a.download == b.download && a.needs_selected_architecture == b.needs_selected_architecture;
}

Row make_row(const shell_messages::ListedRelease& release, const RowInputs& in) {
    Row row;
    row.tag = release.tag;
    row.heading = page_handlers::build_tag_heading(release.tag).text;
    const auto& state = in.state;
    // A build being removed is no longer installed: neither in use nor played.
    row.in_use = state.in_use && state.installed;
    if (in.glass) {
        std::string second;
        // Gives a title and a second line for a nightly tag; other releases get their own title,
        // and the date is used below when there is no second line.
        if (auto nightly = glass_versions::nightly_release_title(release.tag, release.date)) {
            row.title = std::move(nightly->first);
            second = std::move(nightly->second);
        } else {
            row.title = glass_versions::release_title(release.title, release.tag);
        }
        if (second.empty()) second = time_labels::short_date(release.date, release.time);
        row.detail = glass_versions::version_detail(second, in.players, state.installed, in.size);
        row.latest = in.index == 0;
        // Sits on the second row, so a list with a single release has no such heading.
        if (in.index == 1) row.above = tr("Older versions kept");
        row.actions = glass_versions::release_actions(state);
    } else {
        const std::string_view title = release.title;
        // Drops what stands before the first ": ", so "A: B" becomes "B" and "A: B: C" becomes "B:
        // C". A title without it is kept whole, and the 2 skips the colon and its space.
        const auto colon = title.find(": ");
        row.title = std::string(colon == std::string_view::npos ? title : title.substr(colon + 2));
        std::string facts = release.date;
        // The download's size comes before the size on disk, and either is left out when unknown,
        // so the line may be the date alone.
        if (release.download) join(facts, glass_versions::size_text(*release.download), "  ·  ");
        if (in.size) join(facts, size_on_disk(*in.size), "  ·  ");
        row.detail = std::move(facts);
        // In use goes before installed, as a build in use is both. A build being removed gets no
        // badge at all.
        if (!state.removing) row.badge = row.in_use ? tr("In use") : state.installed ? tr("Installed") : std::string();
        row.actions = glass_versions::flat_release_actions(state);
    }
    row.notice = in.notice;
    row.has_notes = true;
    row.notes_open = in.notes_open;
    // all_of is true for empty text, so missing notes and notes of blanks alone both count as
    // blank. The row still has its notes part, with no_notes as the text to show there.
    const bool blank = std::ranges::all_of(release.notes, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
    if (!blank) row.notes = release.notes;
    row.notes_label = tr("Patch notes");
    row.no_notes = tr("No notes for this release.");
    return row;
}

}  // namespace

std::optional<Row> release_row(const Facts& f, std::size_t index) {
    // An index past the end gives none. This makes the row afresh on each call, whereas
    // ReleaseRows::row reuses it.
    if (index >= f.shell.release_records.size()) return std::nullopt;
    return make_row(f.shell.release_records[index], inputs_of(f, index));
}

// Copies the shared facts that release rows are made from. The fields here and in same_page must
// stay in step: one stored but not compared would let old rows stand after it changed.
void ReleaseRows::read_page(const Facts& f, PageInputs& into) {
    const auto& shell = f.shell;
    into.glass = f.glass;
    // Row texts are translated when the row is made, so a change of language has to drop the kept
    // rows as well.
    into.language = i18n::current_language();
    into.installed = shell.installed_versions;
    into.removing = shell.removing_tags;
    into.installing = shell.installing_tag;
    into.fraction = shell.download_fraction;
    into.previous = shell.previous_fraction;
    into.armed = shell.armed_removal;
    // Resized and then assigned in place, so the strings already there can reuse their storage
    // when the page is read again.
    into.sizes.resize(shell.build_sizes.size());
    for (std::size_t i = 0; i < shell.build_sizes.size(); ++i) {
        into.sizes[i].first = shell.build_sizes[i].tag;
        into.sizes[i].second = shell.build_sizes[i].bytes;
    }
    into.error = shell.version_error;
    into.expanded = shell.expanded_notes;
    into.selected = f.settings.selected;
    into.instance = f.settings.instance;
    into.instances = f.instances;
}

bool ReleaseRows::same_page(const PageInputs& page, const Facts& f) {
    const auto& shell = f.shell;
    // Compares in order, by tag and bytes. The base and file names in the records feed
    // origin_facts, which serves local rows, and those are not kept.
    const auto same_sizes = [&] {
        if (page.sizes.size() != shell.build_sizes.size()) return false;
        for (std::size_t i = 0; i < page.sizes.size(); ++i)
            if (page.sizes[i].first != shell.build_sizes[i].tag || page.sizes[i].second != shell.build_sizes[i].bytes)
                return false;
        return true;
    };
    return page.glass == f.glass && page.language == i18n::current_language() &&
           page.installed == shell.installed_versions && page.removing == shell.removing_tags &&
           page.installing == shell.installing_tag && page.fraction == shell.download_fraction &&
           page.previous == shell.previous_fraction && page.armed == shell.armed_removal && same_sizes() &&
           page.error == shell.version_error && page.expanded == shell.expanded_notes &&
           page.selected == f.settings.selected && page.instance == f.settings.instance && page.instances == f.instances;
}

// Call once per frame before row. One changed fact drops all the kept rows: while a build
// downloads, each new fraction makes the rows afresh, and between changes they are reused.
void ReleaseRows::begin_frame(const Facts& f) {
    // Compared in place: an unchanged page copies nothing.
    if (begun_ && same_page(page_, f)) return;
    // The new facts are stored as the rows are dropped, so rows made from here on belong to the
    // page that the next frame is compared with.
    read_page(f, page_);
    kept_.clear();
    begun_ = true;
}

// Makes a row when it is first asked for, so releases nobody asks for cost nothing. The pointer
// stays good until begin_frame drops the rows, the list changes length or this row is made again,
// so use it within the frame.
const Row* ReleaseRows::row(const Facts& f, std::size_t index) {
    const auto& releases = f.shell.release_records;
    // A changed length keeps the rows at the places that remain; each is still checked against its
    // release below before it is used.
    if (kept_.size() != releases.size()) kept_.resize(releases.size());
    if (index >= releases.size()) return nullptr;
    auto& kept = kept_[index];
    const auto& release = releases[index];
    // Rows are kept by place, not by tag: a new release at the front shifts the others by one, so
    // each place then differs and is made again. That also keeps the marks for the first two
    // places right.
    if (!kept || !same_release(kept->release, release)) kept = Kept{release, make_row(release, inputs_of(f, index))};
    return &kept->row;
}

// Installed tags come first in their own order, then those known only from removing, in the set's
// sorted order. With a and b installed and b and c being removed, the result is a, b, c.
std::vector<std::string> version_tags_where(std::span<const std::string> installed,
                                            const std::set<std::string>& removing,
                                            const std::function<bool(std::string_view)>& keep) {
    std::vector<std::string> tags;
    for (const auto& tag : installed)
        if (keep(tag)) tags.push_back(tag);
    // A build being removed is often still installed: its row stays once.
    for (const auto& tag : removing)
        if (keep(tag) && std::ranges::find(tags, tag) == tags.end()) tags.push_back(tag);
    return tags;
}

// Native builds come before imported ones, told apart by the start of their tags. Tags with
// neither prefix are left out here.
std::vector<Section> local_sections(const Facts& f) {
    std::vector<Section> sections;
    const auto add = [&](std::string key, std::string heading, std::string_view prefix, std::optional<std::string> note) {
        Section section{std::move(key), std::move(heading), std::move(note), {}};
        // Tags being removed are passed in as well, so a row stays and shows its progress even
        // after the build has left the installed list.
        const auto tags = version_tags_where(f.shell.installed_versions, f.shell.removing_tags,
                                             [&](std::string_view tag) { return tag.starts_with(prefix); });
        for (const auto& tag : tags) section.rows.push_back(local_row(f, tag));
        // A group without rows is dropped, heading and note included, so the result may be empty.
        if (!section.rows.empty()) sections.push_back(std::move(section));
    };
    add("native", tr("Native mod builds"), "native-", std::nullopt);
    add("imported", tr("Imported builds"), "imported-",
        tr("Unsigned: you picked these programs yourself, and Torvane can't check where they came from. Updates never "
           "replace them."));
    return sections;
}

}  // namespace versions_page
