/*
 * Changes what the launcher stores about an instance, mostly through edit_instance: a setter
 * passes a small change to the instance's record, and the shared code finds the instance, tidies
 * and checks the result, saves it and lists the instance afresh. Play time goes straight to the
 * records by id instead. The functions at the end work on files in the instance folders, such as
 * icons and the offline player name, and leave the records alone.
 */
#include "instances/edit.hpp"

#include <limits>
#include <optional>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace instances {
namespace {

base::Result<void> check_name(const std::vector<ListedInstance>& list, const ListedInstance& found,
                                  const std::string& name) {
    if (name.empty()) return base::fail("An instance needs a name.");
    // Lets an instance keep its name or change only its case, such as Survival to survival, which
    // could otherwise clash with itself in the list.
    if (base::ascii_iequal(name, found.name)) return {};
    if (named(list, name)) return base::fail(name_taken_error(name));
    return {};
}

}  // namespace

// `change` runs inside the update of the instances file, on the records just read, so it edits the
// stored state and not a copy the caller saw earlier. A failed lookup or name check returns an
// error from the update.
base::Result<ListedInstance> edit_instance(const Roots& roots, std::string_view asked,
                                               const std::function<void(Meta&)>& change) {
    std::string id;
    TORVANE_TRY(update_instances_file(
        roots.launcher_home,
        [&](Records& records) -> base::Result<bool> {
            auto list = list_with(roots, records);
            TORVANE_TRY_ASSIGN(auto found, find_instance(list, asked));
            id = found.id;
            // The old record is copied before records[] is used, since that creates a missing
            // record and `change` then alters it in place. An instance without a record yet counts
            // as changed even if `change` does nothing.
            const auto held = records.find(found.id);
            const std::optional<Meta> before =
                held != records.end() ? std::optional<Meta>(held->second) : std::nullopt;
            Meta& meta = records[found.id];
            change(meta);
            if (meta.name) meta.name = std::string(base::unicode::trim(*meta.name));
            if (meta.group) {
                meta.group = std::string(base::unicode::trim(*meta.group));
                // A blank group means no group, whereas a blank name is refused below.
                if (meta.group->empty()) meta.group.reset();
            }
            // `list` and `found` were made before the change, so the new name is compared with the
            // names as they stood.
            if (meta.name) TORVANE_TRY(check_name(list, found, *meta.name));
            // What it already held is not written again: each write waits on the disk.
            return !before || meta != *before;
        },
        roots.wait));
    // Looks up by id, because after a rename the text in `asked` may no longer match.
    return find_instance(reported(list_instances(roots)), id);
}

base::Result<ListedInstance> rename_instance(const Roots& roots, std::string_view asked, std::string_view name) {
    return edit_instance(roots, asked, [&](Meta& m) { m.name = std::string(name); });
}

// An empty optional clears the stored icon.
base::Result<ListedInstance> set_instance_icon_choice(const Roots& roots, std::string_view asked,
                                                          std::optional<InstanceIcon> icon) {
    return edit_instance(roots, asked, [&](Meta& m) { m.icon = icon; });
}

base::Result<ListedInstance> set_instance_group(const Roots& roots, std::string_view asked,
                                                    std::optional<std::string> group) {
    return edit_instance(roots, asked, [&](Meta& m) { m.group = group; });
}

base::Result<ListedInstance> set_instance_version(const Roots& roots, std::string_view asked,
                                                      std::optional<std::string> tag) {
    return edit_instance(roots, asked, [&](Meta& m) { m.version = tag; });
}

base::Result<ListedInstance> pin_instance_version(const Roots& roots, std::string_view asked,
                                                      std::string_view version, const GameVersionResolver& resolve) {
    // Stays empty for "latest", which clears the stored version. Any other version must resolve
    // before the instances file is touched, so one that can't be resolved changes nothing.
    std::optional<std::string> tag;
    if (version != "latest") TORVANE_TRY_ASSIGN(tag, resolve(std::string(version)));
    return set_instance_version(roots, asked, std::move(tag));
}

// Fields absent from `change` keep their stored values. A blank command is present but trims to
// empty, so it replaces the old one. A given env replaces the whole map, with no merging.
base::Result<ListedInstance> set_instance_launch_options(const Roots& roots, std::string_view asked,
                                                             const LaunchChange& change) {
    return edit_instance(roots, asked, [&](Meta& m) {
        auto& l = m.launch;
        if (change.pre_launch) l.pre_launch = std::string(base::unicode::trim(*change.pre_launch));
        if (change.wrapper) l.wrapper = std::string(base::unicode::trim(*change.wrapper));
        if (change.post_exit) l.post_exit = std::string(base::unicode::trim(*change.post_exit));
        if (change.env) l.env = *change.env;
        if (change.gamemode) l.gamemode = *change.gamemode;
        if (change.mangohud) l.mangohud = *change.mangohud;
        if (change.dedicated_gpu) l.dedicated_gpu = *change.dedicated_gpu;
    });
}

// Plain lowercase names become textures and #rrggbb becomes a colour, stored in lowercase:
// grass_block is a texture and #3FA7D6 is kept as #3fa7d6. Grass_Block fails for its capitals,
// minecraft:stone for its colon, and #fff for its length.
base::Result<InstanceIcon> parse_instance_icon(std::string_view text) {
    std::string t = std::string(base::unicode::trim(text));
    auto texture_char = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    if (!t.empty() && t[0] != '#' && std::all_of(t.begin(), t.end(), texture_char)) return InstanceIcon::texture(t);
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    if (t.size() == 7 && t[0] == '#' && std::all_of(t.begin() + 1, t.end(), hex)) {
        std::string colour = t;
        for (char& c : colour)
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        return InstanceIcon::colour(colour);
    }
    return base::fail(
        fmt::format("{}: give a block or item name (grass_block) or a colour (#3fa7d6)", base::lossy_text(t)));
}

// Works by exact id without listing the instances, so an id with no record gets a new one. It
// reports a change each time, as last_played moves with the clock.
base::Result<void> record_play_time(const Roots& roots, std::string_view id, std::uint64_t seconds,
                                        std::chrono::system_clock::time_point now) {
    auto since = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return update_instances_file(
        roots.launcher_home,
        [&](Records& records) -> base::Result<bool> {
            Meta& m = records[std::string(id)];
            constexpr auto most = std::numeric_limits<std::uint64_t>::max();
            // Tests against the room left, since adding first could wrap around. With 10 seconds
            // of room, a session of 20 stores the maximum.
            m.played_secs = seconds > most - m.played_secs ? most : m.played_secs + seconds;
            // A clock set before 1970 gives a negative count, which the unsigned field can't hold,
            // so the time is cleared.
            m.last_played = since >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(since)) : std::nullopt;
            return true;
        },
        roots.wait);
}

}  // namespace instances

#include "platform/entries.hpp"
#include "platform/executable.hpp"
#include "platform/files.hpp"

namespace instances {

base::Result<ListedInstance> set_instance_version_tag(const Roots& roots, std::string_view asked, std::string tag) {
    return edit_instance(roots, asked, [&](Meta& m) { m.version = tag; });
}

// Writes every detail, so an empty one clears what was stored; edit_instance still trims and
// checks the name and group. The version is touched only when details.torvane is set, so otherwise
// a stored version survives.
base::Result<ListedInstance> save_instance_details(const Roots& roots, std::string_view asked,
                                                       const Details& details) {
    return edit_instance(roots, asked, [&](Meta& m) {
        m.name = details.name;
        m.group = details.group;
        m.icon = details.icon;
        if (details.torvane) m.version = details.version;
    });
}

// Replaces all four values at once and stores them as passed, with no trimming here.
base::Result<ListedInstance> set_instance_launch_hooks(const Roots& roots, std::string_view asked,
                                                           std::string pre_launch, std::string wrapper,
                                                           std::string post_exit,
                                                           std::map<std::string, std::string> env) {
    return edit_instance(roots, asked, [&](Meta& m) {
        m.launch.pre_launch = pre_launch;
        m.launch.wrapper = wrapper;
        m.launch.post_exit = post_exit;
        m.launch.env = env;
    });
}

base::Result<ListedInstance> toggle_instance_launch_switch(const Roots& roots, std::string_view asked,
                                                               LaunchSwitch which) {
    return edit_instance(roots, asked, [&](Meta& m) {
        // Takes a reference to the stored flag, so the flip starts from the value in the file at
        // that moment. A value other than Gamemode or Mangohud means the dedicated GPU.
        bool& flag = which == LaunchSwitch::Gamemode   ? m.launch.gamemode
                     : which == LaunchSwitch::Mangohud ? m.launch.mangohud
                                                       : m.launch.dedicated_gpu;
        flag = !flag;
    });
}

std::optional<std::filesystem::path> texture_path(const InstanceIcon& icon, const std::filesystem::path& folder) {
    if (icon.kind != InstanceIcon::Kind::Texture) return std::nullopt;
    // Block textures win over item textures of the same name. An icon such as apple, with no block
    // file, falls through to item/apple.png.
    for (auto kind : {"block", "item"}) {
        auto path = folder / "assets" / "minecraft" / "textures" / kind / (icon.text + ".png");
        auto info = platform::entry_info(path);
        if (info && info->kind == platform::EntryKind::File) return path;
    }
    return std::nullopt;
}

// Without a `png` the present icon goes to `discard`, which decides what becomes of it. A missing
// icon is already a success, and a link or folder of that name is left in place.
base::Result<void> set_instance_icon(const std::filesystem::path& folder, const std::optional<std::string>& png,
                                         const std::function<base::Result<void>(const std::filesystem::path&)>&
                                             discard) {
    const auto icon = folder / "icon.png";
    if (!png) {
        auto info = platform::entry_info(icon);
        if (info && info->kind == platform::EntryKind::File) return discard(icon);
        return {};
    }
    std::error_code ec;
    // An instance folder may not exist yet, and the write needs it.
    std::filesystem::create_directories(folder, ec);
    if (ec) return base::fail(base::file_error(folder, ec.value()));
    return platform::write_atomically(icon, *png, folder / "icon.png.part");
}

// Gives one name to all the instances whose folder exists. The first failed write stops the loop,
// and folders already done keep their new file.
base::Result<std::string> assign_offline_player_name(const Roots& roots, std::chrono::system_clock::time_point now,
                                                         std::uint32_t pid) {
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::uint64_t low = nanos > 0 ? static_cast<std::uint64_t>(nanos) : 0;
    std::uint64_t process = pid ? pid : static_cast<std::uint32_t>(platform::process_id());
    // Mixing in the process id sets apart two processes that read the same time. A time of 42
    // nanoseconds and process 1 give 4294967338, whose last five digits make Player67338; shorter
    // remainders are padded with zeros.
    std::string name = fmt::format("Player{:05}", (low ^ (process << 32)) % 100000);
    for (const auto& l : reported(list_instances(roots))) {
        auto info = platform::entry_info(l.folder);
        if (!info || info->kind != platform::EntryKind::Folder) continue;
        auto written = platform::write_atomically(l.folder / "torvane-player.txt", "name:" + name + "\n");
        if (!written)
            return base::fail(fmt::format("{}: {}", base::display(l.folder),
                                              written.error().os_code()
                                                  ? base::system_text(written.error().os_code())
                                                  : written.error().message()));
    }
    return name;
}

}  // namespace instances
