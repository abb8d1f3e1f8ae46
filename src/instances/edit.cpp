/*
 * Changes what is recorded about an instance: name, group, icon, version, launch options and play
 * time. The setters are small lambdas given to edit_instance, which finds the instance, applies
 * the change, tidies the texts and checks the name within one update_instances_file call. It then
 * lists the instances again to return the edited one. record_play_time updates the same records
 * directly by id, without the lookup or the name check.
 */
#include "instances/edit.hpp"

#include <limits>

#include <fmt/format.h>

#include "platform/text.hpp"
#include "platform/unicode.hpp"

namespace instances {
namespace {

std::string trimmed(std::string_view text) { return std::string(platform::unicode::trim(text)); }

// Names are compared without regard to ASCII case, so "Survival" and "SURVIVAL" clash between two
// instances. An instance may still change the case of its own name, which the early return lets
// through.
platform::Result<void> check_name(const std::vector<ListedInstance>& list, const ListedInstance& found,
                                  const std::string& name) {
    if (name.empty()) return platform::fail("An instance needs a name.");
    if (platform::ascii_iequal(name, found.name)) return {};
    for (const auto& l : list)
        if (l.id != found.id && platform::ascii_iequal(l.name, name)) return platform::fail(name_taken_error(name));
    return {};
}

}  // namespace

platform::Result<ListedInstance> edit_instance(const Roots& roots, std::string_view asked,
                                               const std::function<void(Meta&)>& change) {
    // Filled in by the callback, because `asked` may stop matching once the change has renamed the
    // instance. The last lookup goes by this id.
    std::string id;
    TORVANE_TRY(update_instances_file(
        roots.launcher_home,
        [&](Records& records) -> platform::Result<bool> {
            // Built before the change, so `found` and the names checked against are those from
            // before the edit.
            auto list = list_with(roots, records);
            TORVANE_TRY_ASSIGN(auto found, find_instance(list, asked));
            id = found.id;
            // Makes an empty record for an instance that has none yet.
            Meta& meta = records[found.id];
            change(meta);
            if (meta.name) meta.name = trimmed(*meta.name);
            // A group of blanks only means no group, while a name of blanks only is trimmed to
            // nothing and refused by check_name.
            if (meta.group) {
                meta.group = trimmed(*meta.group);
                if (meta.group->empty()) meta.group.reset();
            }
            if (meta.name) TORVANE_TRY(check_name(list, found, *meta.name));
            return true;
        },
        roots.wait));
    return find_instance(list_instances(roots), id);
}

platform::Result<ListedInstance> rename_instance(const Roots& roots, std::string_view asked, std::string_view name) {
    return edit_instance(roots, asked, [&](Meta& m) { m.name = std::string(name); });
}

platform::Result<ListedInstance> set_instance_icon_choice(const Roots& roots, std::string_view asked,
                                                          std::optional<InstanceIcon> icon) {
    return edit_instance(roots, asked, [&](Meta& m) { m.icon = icon; });
}

platform::Result<ListedInstance> set_instance_group(const Roots& roots, std::string_view asked,
                                                    std::optional<std::string> group) {
    return edit_instance(roots, asked, [&](Meta& m) { m.group = group; });
}

platform::Result<ListedInstance> set_instance_version(const Roots& roots, std::string_view asked,
                                                      std::optional<std::string> tag) {
    return edit_instance(roots, asked, [&](Meta& m) { m.version = tag; });
}

platform::Result<ListedInstance> set_instance_launch_options(const Roots& roots, std::string_view asked,
                                                             const LaunchChange& change) {
    // Fields left unset in `change` keep their value. A text that is set but empty is stored as
    // empty, and a given env replaces the former one as a whole.
    return edit_instance(roots, asked, [&](Meta& m) {
        auto& l = m.launch;
        if (change.pre_launch) l.pre_launch = trimmed(*change.pre_launch);
        if (change.wrapper) l.wrapper = trimmed(*change.wrapper);
        if (change.post_exit) l.post_exit = trimmed(*change.post_exit);
        if (change.env) l.env = *change.env;
        if (change.gamemode) l.gamemode = *change.gamemode;
        if (change.mangohud) l.mangohud = *change.mangohud;
        if (change.dedicated_gpu) l.dedicated_gpu = *change.dedicated_gpu;
    });
}

// Without the "#" a colour is read as a texture name: "3fa7d6" gives a texture, "#3FA7D6" the
// colour "#3fa7d6". "Grass_Block" is refused, since texture names take no capitals. Whether such a
// texture exists isn't checked here.
platform::Result<InstanceIcon> parse_instance_icon(std::string_view text) {
    std::string t = trimmed(text);
    auto texture_char = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    if (!t.empty() && t[0] != '#' && std::all_of(t.begin(), t.end(), texture_char)) return InstanceIcon::texture(t);
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    if (t.size() == 7 && t[0] == '#' && std::all_of(t.begin() + 1, t.end(), hex)) {
        std::string colour = t;
        for (char& c : colour)
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        return InstanceIcon::colour(colour);
    }
    return platform::fail(
        fmt::format("{}: give a block or item name (grass_block) or a colour (#3fa7d6)", platform::lossy_text(t)));
}

platform::Result<void> record_play_time(const Roots& roots, std::string_view id, std::uint64_t seconds,
                                        std::chrono::system_clock::time_point now) {
    auto since = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return update_instances_file(
        roots.launcher_home,
        [&](Records& records) -> platform::Result<bool> {
            Meta& m = records[std::string(id)];
            constexpr auto most = std::numeric_limits<std::uint64_t>::max();
            // Stops at the largest value instead of wrapping round. With 10 seconds of room left,
            // adding 25 gives `most`; comparing against the room avoids a sum that could overflow.
            m.played_secs = seconds > most - m.played_secs ? most : m.played_secs + seconds;
            // A clock set before 1970 gives a negative count, which would turn into a huge number
            // when made unsigned, so no time is recorded.
            m.last_played = since >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(since)) : std::nullopt;
            return true;
        },
        roots.wait);
}

}  // namespace instances
