// The Versions page as plain data, the same things in both looks under the
// same ids: the frame (heading, automatic-install switch, sponsor card, disk
// line, import control, notice, release area), one release row by index (the
// window's list builds only the rows it shows, and keeps them between frames)
// and the sections of native and imported builds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "glass_versions/glass_versions.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "settings/record.hpp"

namespace versions_page {

// An instance as the rows ask of it: who plays which build.
struct Instance {
    std::string id;
    std::string name;
    std::optional<std::string> pinned;
    bool java = false;
    bool operator==(const Instance&) const = default;
};

struct Facts {
    const launcher_view::Shell& shell;
    const settings::Settings& settings;
    const std::vector<Instance>& instances;  // in the list's order
    bool glass = true;
    double width = 0;
};

// The effective build of the current instance (the settings' instance, else
// the first one): its pinned build when installed, else the selected build
// when installed, else none.
std::optional<std::string> selected_version(const Facts& facts);
// The game instances whose effective build is `tag`, by name.
std::vector<std::string> played_by_names(const Facts& facts, const std::string& tag);

struct Frame {
    std::string title;
    std::string subtitle;
    bool show_switch = false;  // glass only
    std::string switch_label;
    bool auto_install = true;
    bool wide = false;  // heading and switch on one row
    std::optional<std::string> sponsor;  // the link; none: no card
    std::string sponsor_title, sponsor_text, sponsor_button;
    std::string disk_text;  // empty: no line
    bool importing = false;
    std::string import_label, importing_label;
    std::optional<std::string> notice;
    enum class List : std::uint8_t { Loading, Failed, Empty, Shown };
    List list = List::Loading;
    std::string list_text;  // the loading, failure or empty text
    std::string offline_text;  // empty: the list is GitHub's answer of now
    std::string retry_label;
    std::size_t count = 0;
};
Frame frame(const Facts& facts, std::optional<std::string> sponsor);

struct Row {
    std::string tag;
    std::string heading;  // the flat card's tag heading
    std::string title;
    std::string detail;   // the glass second line, the flat facts line
    bool latest = false;
    bool in_use = false;
    std::string badge;    // flat: "In use", "Installed" or none
    std::string above;    // the label over the second release, glass only
    std::vector<glass_versions::Action> actions;
    std::optional<std::string> notice;
    bool has_notes = false;  // release rows carry the notes panel
    bool notes_open = false;
    std::string notes;       // the Markdown text, or empty
    std::string notes_label, no_notes;
    bool operator==(const Row&) const = default;
};
// The release row at `index` of the loaded list; none past its end.
std::optional<Row> release_row(const Facts& facts, std::size_t index);

// Release rows kept between frames. Each frame begins with `begin_frame`,
// which forgets every kept row when something the rows show beyond their own
// release changed (the installed builds and their sizes, an install or
// removal, the selection and who plays what, a notice, the open notes, the look
// or the language); `row` then makes a row only when it was not kept or its
// release changed. A frame of a long, unchanged list costs a comparison.
class ReleaseRows {
public:
    void begin_frame(const Facts& facts);
    // release_row's row at `index` for the facts begun with, or none past the
    // list's end; valid until the next call.
    const Row* row(const Facts& facts, std::size_t index);

private:
    struct PageInputs {
        bool glass = true;
        i18n::Language language = i18n::english;
        std::vector<std::string> installed;
        std::set<std::string> removing;
        std::optional<std::string> installing;
        float fraction = 0, previous = 0;
        std::optional<std::string> armed;
        std::vector<std::pair<std::string, std::uint64_t>> sizes;
        std::optional<std::pair<std::string, std::string>> error;
        std::set<std::string> expanded;
        std::optional<std::string> selected, instance;
        std::vector<Instance> instances;
    };
    static void read_page(const Facts& facts, PageInputs& into);
    // Whether the facts still show what `page` read, compared where they stand.
    static bool same_page(const PageInputs& page, const Facts& facts);
    struct Kept {
        shell_messages::ListedRelease release;
        Row row;
    };
    std::vector<std::optional<Kept>> kept_;
    PageInputs page_;  // read again only when changed, into the same record
    bool begun_ = false;
};

struct Section {
    std::string key;  // "native", "imported"
    std::string heading;
    std::optional<std::string> note;
    std::vector<Row> rows;
};
// The installed builds' tags, then those being removed that are not among
// them, keeping those `keep` holds for.
std::vector<std::string> version_tags_where(std::span<const std::string> installed,
                                            const std::set<std::string>& removing,
                                            const std::function<bool(std::string_view)>& keep);

// "Native mod builds", then "Imported builds", each only with a build in it.
std::vector<Section> local_sections(const Facts& facts);

}  // namespace versions_page
