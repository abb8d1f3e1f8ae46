// The records of one cosmetic item file as read, before any check: every key
// known, none repeated, `null` only where a record may be absent, each record
// also readable as an array of its fields in table order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"

namespace torvane_cosmetics {

// A JSON number as the nearest 32-bit float; beyond the finite range it is
// refused rather than read as an infinity.
struct Number {
    float value = 0;
    Number() = default;
    // Implicit both ways, so plain floats can fill a `Triple`, as `box_part` does. No range test
    // happens here: only the codec refuses infinities, and a value set from code is taken as it
    // is.
    Number(float v) : value(v) {}
    operator float() const { return value; }
};
using Triple = std::array<Number, 3>;
using Pair = std::array<Number, 2>;

// The order is tied to `EnumNames<Slot>` below, which lists the names by position; a new slot
// needs its name at the same place there. In the preview, slots without a case of their own in
// `item_pieces` ride on bones.
enum class Slot : std::uint8_t { Head, Back, Shoulder, Torso, NameTag, Emote, Companion, Trail, Aura };
enum class Bone : std::uint8_t { Head, Body, LeftArm, RightArm, LeftLeg, RightLeg };
enum class Axis : std::uint8_t { X, Y, Z };
enum class Motion : std::uint8_t { Swing, Bob, Spin };
enum class Ease : std::uint8_t { Smooth, Linear, InOut, Step };
enum class Place : std::uint8_t { Feet, Body };

// The name doubles as a part name: `bone_pieces` looks it up in the player model, whose limbs are
// called "left_arm", "right_leg" and so on. Renaming one side alone makes items on that bone
// vanish from the preview.
std::string_view bone_name(Bone bone);

// The initialisers are the values of missing keys, so an item without `attach` is neither moved,
// turned nor scaled; a scale starting at 0 would flatten it.
struct AttachFile {
    Triple offset{};
    Triple rotation{};  // degrees
    Number scale{1};
};

struct TextureFile {
    std::string png;  // Base64 of the PNG bytes, decoded by the check
};

struct TagFile {
    std::string line;  // "#rrggbb"
};

// Not only read from files: `box_part` fills one for each player limb and leaves `mirror` at its
// initialiser. An overlay reuses its limb's origin and size and differs in `uv` and `inflate`,
// such as 0.5 for the hat over the head's 0.
struct CubeFile {
    Triple origin{};
    Triple size{};
    Pair uv{};
    Number inflate{0};
    bool mirror = false;
};

struct PartFile {
    std::string name;
    std::optional<Bone> bone;
    Triple pivot{};
    Triple rotation{};
    std::vector<CubeFile> cubes;
    // A part may hold parts of its own type because a vector accepts an incomplete element type;
    // an array or an optional would not compile here.
    std::vector<PartFile> children;
};

// `motion`, `axis` and `period` have no `defaulted` mark in the table below, so their initialisers
// only keep a fresh record defined and do not stand in for a missing key.
struct Animation {
    std::string part;
    Motion motion = Motion::Swing;
    Axis axis = Axis::X;
    Number amplitude{0};
    Number period{0};
    Number phase{0};
};

struct KeyFile {
    Number t{0};
    Triple offset{};
    Triple rotation{};
    // Optional, unlike the scale in `AttachFile`, so that a key which says nothing about scale
    // stays distinct from one that asks for 1.
    std::optional<Number> scale;
    Ease ease = Ease::Smooth;
};

struct TrackFile {
    std::string part;
    std::vector<KeyFile> keys;
};

struct EmoteFile {
    Number length{0};
    bool loop = false;
    Number blend{4};
    std::vector<TrackFile> tracks;
};

// `rate`, `lifetime` and `size` must come from the file; the zeros here are not usable defaults.
// The other fields keep their initialisers when left out, so a plain trail has one sprite and
// starts at the feet.
struct TrailFile {
    std::uint32_t sprites = 1;
    Number rate{0};
    std::uint32_t lifetime = 0;
    Pair size{};
    Number gravity{0};
    Number drift{0};
    Number spin{0};
    Place from = Place::Feet;
    bool fade = false;
    bool glow = false;
};

struct AuraFile {
    Place at = Place::Feet;
    Number alpha{0};
    bool glow = false;
};

struct CompanionFile {
    Triple anchor{};
    Number lag{6};
    std::optional<std::string> look;
    bool glow = false;
};

// Nothing here ties `slot` to its section: a file may say "trail" and carry no `trail` record.
// Code that takes a section has to test for it first, as `item_pieces` does on the checked item.
struct ItemFile {
    std::uint32_t format = 0;
    std::string id;
    Slot slot = Slot::Head;
    std::optional<Bone> bone;
    AttachFile attach;
    std::optional<TextureFile> texture;
    std::vector<PartFile> parts;
    std::vector<Animation> animations;
    std::optional<TagFile> tag;
    std::optional<EmoteFile> emote;
    std::optional<CompanionFile> companion;
    std::optional<TrailFile> trail;
    std::optional<AuraFile> aura;
};

// The whole file's bytes (UTF-8) as an `ItemFile`, or the reader's error with
// its line and column; nothing partial.
json::Decoded<ItemFile> parse_item_file(std::string_view bytes);

}  // namespace torvane_cosmetics

namespace json {

// Has to be declared before anything reads or writes a `Number`, or the general template would be
// picked first. Both ways in share one limit: 3.5e38 is refused, while 1e-50 is accepted and
// becomes 0, its nearest float.
template <>
struct Codec<torvane_cosmetics::Number> {
    static bool read(Reader& r, torvane_cosmetics::Number& out);
    // For a value already parsed; the failure goes into `error` instead of the reader. As with
    // `read`, `out` is written only on success.
    static bool from_value(Value&& v, torvane_cosmetics::Number& out, std::string& error);
    static void write(Writer& w, const torvane_cosmetics::Number& v) { w.f32(v.value); }
};

// Names stand in enumerator order. The array size is written out, so raising it without adding a
// name compiles and leaves an empty name at the end.
template <>
struct EnumNames<torvane_cosmetics::Slot> {
    static constexpr std::array<std::string_view, 9> names = {"head",  "back",      "shoulder", "torso", "name_tag",
                                                              "emote", "companion", "trail",    "aura"};
};
// These are also what `bone_name` returns, so they must match the limb names in `player_model` as
// well as the files.
template <>
struct EnumNames<torvane_cosmetics::Bone> {
    static constexpr std::array<std::string_view, 6> names = {"head",     "body",     "left_arm",
                                                              "right_arm", "left_leg", "right_leg"};
};
template <>
struct EnumNames<torvane_cosmetics::Axis> {
    static constexpr std::array<std::string_view, 3> names = {"x", "y", "z"};
};
template <>
struct EnumNames<torvane_cosmetics::Motion> {
    static constexpr std::array<std::string_view, 3> names = {"swing", "bob", "spin"};
};
template <>
struct EnumNames<torvane_cosmetics::Ease> {
    static constexpr std::array<std::string_view, 4> names = {"smooth", "linear", "in_out", "step"};
};
template <>
struct EnumNames<torvane_cosmetics::Place> {
    static constexpr std::array<std::string_view, 2> names = {"feet", "body"};
};

namespace cosmetics_fields {
// May be left off the end of the array form too.
inline constexpr FieldOptions trailing{Presence::Optional, true};
}  // namespace cosmetics_fields

template <>
struct Describe<torvane_cosmetics::AttachFile> {
    using R = torvane_cosmetics::AttachFile;
    static constexpr std::string_view name = "AttachFile";
    // With every field defaulted, a misspelt key would otherwise go unnoticed: "rotatoin" would
    // simply leave the rotation at zero.
    static constexpr bool refuse_unknown = true;
    // The order is part of the format: `[[0, 1, 0], [0, 90, 0], 2]` is an offset, a rotation and a
    // scale. Swapping the first two entries would still compile and read, but turn old arrays into
    // something else.
    static constexpr std::array fields = {
        field<&R::offset>("offset", defaulted),
        field<&R::rotation>("rotation", defaulted),
        field<&R::scale>("scale", defaulted),
    };
};

template <>
struct Describe<torvane_cosmetics::TextureFile> {
    using R = torvane_cosmetics::TextureFile;
    static constexpr std::string_view name = "TextureFile";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {field<&R::png>("png")};
};

template <>
struct Describe<torvane_cosmetics::TagFile> {
    using R = torvane_cosmetics::TagFile;
    static constexpr std::string_view name = "TagFile";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {field<&R::line>("line")};
};

template <>
struct Describe<torvane_cosmetics::CubeFile> {
    using R = torvane_cosmetics::CubeFile;
    static constexpr std::string_view name = "CubeFile";
    static constexpr bool refuse_unknown = true;
    // The player's head written as an array is `[[-4, -8, -4], [8, 8, 8], [0, 0], 0, false]`.
    static constexpr std::array fields = {
        field<&R::origin>("origin"),
        field<&R::size>("size"),
        field<&R::uv>("uv"),
        field<&R::inflate>("inflate", defaulted),
        field<&R::mirror>("mirror", defaulted),
    };
};

template <>
struct Describe<torvane_cosmetics::PartFile> {
    using R = torvane_cosmetics::PartFile;
    static constexpr std::string_view name = "PartFile";
    static constexpr bool refuse_unknown = true;
    // `children` leads back to this same table, so a nested part follows the same rules as a top
    // one.
    static constexpr std::array fields = {
        field<&R::name>("name"),
        field<&R::bone>("bone", cosmetics_fields::trailing),
        field<&R::pivot>("pivot", defaulted),
        field<&R::rotation>("rotation", defaulted),
        field<&R::cubes>("cubes", defaulted),
        field<&R::children>("children", defaulted),
    };
};

template <>
struct Describe<torvane_cosmetics::Animation> {
    using R = torvane_cosmetics::Animation;
    static constexpr std::string_view name = "Animation";
    static constexpr bool refuse_unknown = true;
    // `amplitude` may be missing from an object but still sits before the required `period` in the
    // array form, so an array has to give it a place.
    static constexpr std::array fields = {
        field<&R::part>("part"),
        field<&R::motion>("motion"),
        field<&R::axis>("axis"),
        field<&R::amplitude>("amplitude", defaulted),
        field<&R::period>("period"),
        field<&R::phase>("phase", defaulted),
    };
};

template <>
struct Describe<torvane_cosmetics::KeyFile> {
    using R = torvane_cosmetics::KeyFile;
    static constexpr std::string_view name = "KeyFile";
    static constexpr bool refuse_unknown = true;
    // A key with only `t` is complete: no offset, no rotation, no scale of its own and smooth
    // easing.
    static constexpr std::array fields = {
        field<&R::t>("t"),
        field<&R::offset>("offset", defaulted),
        field<&R::rotation>("rotation", defaulted),
        field<&R::scale>("scale", cosmetics_fields::trailing),
        field<&R::ease>("ease", defaulted),
    };
};

template <>
struct Describe<torvane_cosmetics::TrackFile> {
    using R = torvane_cosmetics::TrackFile;
    static constexpr std::string_view name = "TrackFile";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {field<&R::part>("part"), field<&R::keys>("keys")};
};

template <>
struct Describe<torvane_cosmetics::EmoteFile> {
    using R = torvane_cosmetics::EmoteFile;
    static constexpr std::string_view name = "EmoteFile";
    static constexpr bool refuse_unknown = true;
    // `length` and `tracks` must be given; an emote that names neither `loop` nor `blend` plays
    // without looping and blends with 4.
    static constexpr std::array fields = {
        field<&R::length>("length"),
        field<&R::loop>("loop", defaulted),
        field<&R::blend>("blend", defaulted),
        field<&R::tracks>("tracks"),
    };
};

template <>
struct Describe<torvane_cosmetics::TrailFile> {
    using R = torvane_cosmetics::TrailFile;
    static constexpr std::string_view name = "TrailFile";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        field<&R::sprites>("sprites", defaulted),
        field<&R::rate>("rate"),
        field<&R::lifetime>("lifetime"),
        field<&R::size>("size"),
        field<&R::gravity>("gravity", defaulted),
        field<&R::drift>("drift", defaulted),
        field<&R::spin>("spin", defaulted),
        field<&R::from>("from", defaulted),
        field<&R::fade>("fade", defaulted),
        field<&R::glow>("glow", defaulted),
    };
};

template <>
struct Describe<torvane_cosmetics::AuraFile> {
    using R = torvane_cosmetics::AuraFile;
    static constexpr std::string_view name = "AuraFile";
    static constexpr bool refuse_unknown = true;
    // `alpha` is required because its initialiser of 0 would make an aura that cannot be seen.
    static constexpr std::array fields = {
        field<&R::at>("at", defaulted),
        field<&R::alpha>("alpha"),
        field<&R::glow>("glow", defaulted),
    };
};

template <>
struct Describe<torvane_cosmetics::CompanionFile> {
    using R = torvane_cosmetics::CompanionFile;
    static constexpr std::string_view name = "CompanionFile";
    static constexpr bool refuse_unknown = true;
    // A missing `look` stays empty as an optional, which is not the same as an empty string.
    static constexpr std::array fields = {
        field<&R::anchor>("anchor"),
        field<&R::lag>("lag", defaulted),
        field<&R::look>("look", cosmetics_fields::trailing),
        field<&R::glow>("glow", defaulted),
    };
};

template <>
struct Describe<torvane_cosmetics::ItemFile> {
    using R = torvane_cosmetics::ItemFile;
    static constexpr std::string_view name = "ItemFile";
    static constexpr bool refuse_unknown = true;
    // `companion` is the eleventh of thirteen fields, so the shortest array has eleven entries,
    // with null there when the item has none; only `trail` and `aura` may be cut off. A field
    // added anywhere but at the end shifts the later ones in existing arrays, and one added at the
    // end needs `trailing` to keep shorter arrays readable.
    static constexpr std::array fields = {
        field<&R::format>("format"),
        field<&R::id>("id"),
        field<&R::slot>("slot"),
        field<&R::bone>("bone", cosmetics_fields::trailing),
        field<&R::attach>("attach", defaulted),
        field<&R::texture>("texture", cosmetics_fields::trailing),
        field<&R::parts>("parts"),
        field<&R::animations>("animations", defaulted),
        field<&R::tag>("tag", cosmetics_fields::trailing),
        field<&R::emote>("emote", cosmetics_fields::trailing),
        // The array form must reach this one, even as null.
        field<&R::companion>("companion", optional),
        field<&R::trail>("trail", cosmetics_fields::trailing),
        field<&R::aura>("aura", cosmetics_fields::trailing),
    };
};

}  // namespace json
