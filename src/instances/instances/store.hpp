// The instance list of instances.json: `Store` maps identifiers to `Meta`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "base/error.hpp"
#include "json/record.hpp"
#include "launch_options/launch_options.hpp"
#include "shared_enums/shared_enums.hpp"

namespace instances {

// An instance's icon: a texture name or a "#rrggbb" colour, each a text.
struct InstanceIcon {
    // The codec casts a name's index in `EnumNames` straight to this type, so a new kind needs its
    // name at the same place in that list.
    enum class Kind : std::uint8_t { Texture, Colour };
    Kind kind = Kind::Texture;
    std::string text;

    // The text is taken as it is: `texture("grass_block")` and `colour("#a0b1c2")` differ only in
    // kind, and neither checks the form of what it is given.
    static InstanceIcon texture(std::string name) { return {Kind::Texture, std::move(name)}; }
    static InstanceIcon colour(std::string rgb) { return {Kind::Colour, std::move(rgb)}; }
    bool operator==(const InstanceIcon&) const = default;
};

}  // namespace instances

// These words are the keys in the stored file. Swapping them would turn stored textures into
// colours without an error.
template <>
struct json::EnumNames<instances::InstanceIcon::Kind> {
    static constexpr std::array<std::string_view, 2> names = {"texture", "colour"};
};

// Only the one-key object form: {"texture": "grass_block"}.
template <>
struct json::Codec<instances::InstanceIcon> {
    static bool read(Reader& r, instances::InstanceIcon& out);
    static bool from_value(Value&& v, instances::InstanceIcon& out, std::string& error);
    static void write(Writer& w, const instances::InstanceIcon& v);
};

namespace instances {

// One made without arguments is already Fabric with an empty version, so "no loader" is told by
// the empty optional in `JavaGame`, not by a value in here.
struct Loader {
    shared_enums::LoaderKind kind = shared_enums::LoaderKind::Fabric;
    std::string version;
    bool operator==(const Loader&) const = default;
};

struct JavaGame {
    std::string minecraft;
    std::optional<std::filesystem::path> home;
    // Unset is not the same as 0: only an unset value counts as not chosen.
    std::optional<std::uint32_t> memory_mb;
    std::string jvm_args;
    std::optional<Loader> loader;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> window;  // width, height
    bool operator==(const JavaGame&) const = default;
};

// What is kept for one instance; its identifier is the key in `Store` and is not repeated here.
struct Meta {
    std::optional<std::string> name;
    std::optional<InstanceIcon> icon;
    std::optional<std::string> group;
    std::optional<std::string> version;
    std::uint64_t played_secs = 0;
    std::optional<std::uint64_t> last_played;
    launch_options::Options launch;
    std::optional<JavaGame> java;
    // The Java settings put aside while the instance plays Torvane, so that a switch back can find
    // them.
    std::optional<JavaGame> java_kept;
    // A defaulted comparison needs one on each member's type, so a record added here must bring
    // its own `operator==`.
    bool operator==(const Meta&) const = default;
};

struct Store {
    // The map keeps identifiers unique and sorted, so `store_to_json` reports the same bad path
    // first whatever order the instances were added in.
    std::map<std::string, Meta> instances;
    bool operator==(const Store&) const = default;
};

// Pretty JSON without a final line feed; fails only for a Java home that is not UTF-8.
base::Result<std::string> store_to_json(const Store& store);

}  // namespace instances

// The strings are the key names in the file: a member can be renamed freely, but another string no
// longer matches files already written.
template <>
struct json::Describe<instances::Loader> {
    static constexpr std::string_view name = "Loader";
    static constexpr std::array fields = {
        field<&instances::Loader::kind>("kind"),
        field<&instances::Loader::version>("version"),
    };
};

template <>
struct json::Describe<instances::JavaGame> {
    static constexpr std::string_view name = "JavaGame";
    static constexpr FieldOptions may_end{Presence::Optional, true};
    // Empty `jvm_args` are left out on writing and a missing key reads as empty, so the value
    // survives the round trip.
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&instances::JavaGame::minecraft>("minecraft"),
        field<&instances::JavaGame::home>("home", may_end),
        field<&instances::JavaGame::memory_mb>("memory_mb", may_end),
        field<&instances::JavaGame::jvm_args>("jvm_args", when_not_default),
        field<&instances::JavaGame::loader>("loader", may_end),
        field<&instances::JavaGame::window>("window", may_end),
    };
};

template <>
struct json::Describe<instances::Meta> {
    static constexpr std::string_view name = "Meta";
    static constexpr FieldOptions may_end{Presence::Optional, true};
    // For `launch` this compares the whole options record with a fresh one, so a single changed
    // option is enough to have it written.
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&instances::Meta::name>("name", may_end),
        field<&instances::Meta::icon>("icon", may_end),
        field<&instances::Meta::group>("group", may_end),
        field<&instances::Meta::version>("version", may_end),
        field<&instances::Meta::played_secs>("played_secs", when_not_default),
        field<&instances::Meta::last_played>("last_played", may_end),
        field<&instances::Meta::launch>("launch", when_not_default),
        field<&instances::Meta::java>("java", may_end),
        field<&instances::Meta::java_kept>("java_kept", may_end),
    };
};

template <>
struct json::Describe<instances::Store> {
    static constexpr std::string_view name = "Store";
    static constexpr std::array fields = {
        field<&instances::Store::instances>("instances", defaulted),
    };
};
