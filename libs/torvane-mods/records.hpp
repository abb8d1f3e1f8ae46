// The records of the registry index document, decoded only: the index, its
// projects, versions, files, requirements, breakages and revocations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"
#include "torvane-mods/enums.hpp"

namespace torvane_mods {

// The kind of a project: one of seven named kinds, or any other text kept as is.
class ContentKind {
public:
    // Other has to stay the value for unrecognised text, since is_named tests for nothing else.
    enum class Named : std::uint8_t { Mod, NativeMod, Modpack, Resourcepack, Shader, Shaderpack, Datapack, Other };

    ContentKind() = default;
    // The members have no setters, so the text and its enumerator are chosen together here.
    static ContentKind from_text(std::string text);
    const std::string& name() const { return text_; }
    Named named() const { return named_; }
    bool is_named() const { return named_ != Named::Other; }
    // ".tvmod" and the like; empty for other kinds.
    std::string_view extension() const;
    bool operator==(const ContentKind&) const = default;

private:
    std::string text_;
    // A default-made kind has empty text and counts as Other, so is_named() is false for it.
    Named named_ = Named::Other;
};

// The hash and the URL are held as the text that was decoded; the record itself checks neither.
struct File {
    std::string name;
    std::string url;
    std::uint64_t size = 0;
    std::string sha256;
    // No signature is a different state from an empty one, so test the optional before using the
    // text.
    std::optional<std::string> signature;
    bool operator==(const File&) const = default;
};

struct Requirement {
    std::string id;
    std::string version;
    std::string sha256;
    bool operator==(const Requirement&) const = default;
};

struct BrokenOn {
    std::string torvane;
    std::string code;
    bool operator==(const BrokenOn&) const = default;
};

// published, api and game are plain strings: decoding does not parse them, so a malformed one
// shows up only where it is interpreted.
struct Version {
    std::string version;
    std::string published;
    std::string changelog;
    std::string api;
    std::optional<Side> side;
    std::vector<Capability> capabilities;
    std::optional<std::uint32_t> api_level;
    std::optional<std::uint32_t> hooks;
    std::string game;
    std::vector<BrokenOn> broken_on;
    // The underscore is there because requires is a C++20 keyword; in the document the field is
    // called requires, without it.
    std::vector<Requirement> requires_;
    File file;
    bool operator==(const Version&) const = default;
};

// Equality compares all members, lists in order, and so takes in downloads and stars: two copies
// of a project that differ only in a counter are unequal.
struct Project {
    std::string id;
    ContentKind kind;
    std::string name;
    std::string summary;
    std::string description;
    std::vector<std::string> authors;
    std::vector<std::string> owners;
    std::string license;
    std::string source;
    std::optional<std::string> icon;
    std::vector<std::string> categories;
    std::vector<std::string> tags;
    std::vector<std::string> screenshots;
    std::optional<std::string> key;
    std::vector<Version> versions;
    std::uint64_t downloads = 0;
    std::uint64_t stars = 0;
    bool operator==(const Project&) const = default;
};

struct Revoked {
    std::string id;
    // May be absent, so code that matches files by hash has to handle an entry without one.
    std::optional<std::string> sha256;
    std::string reason;
    std::string date;
    bool operator==(const Revoked&) const = default;
};

// The first look at an index document: its schema alone.
struct Head {
    std::uint32_t schema = 0;
    bool operator==(const Head&) const = default;
};

}  // namespace torvane_mods

// A kind travels as a plain JSON string. Both ways of reading decode a std::string first and hand
// it to from_text, which has no way to report failure, so an unknown kind does not fail the
// document; only what the string codec rejects is an error.
template <>
struct json::Codec<torvane_mods::ContentKind> {
    static bool read(Reader& r, torvane_mods::ContentKind& out) {
        std::string text;
        if (!Codec<std::string>::read(r, text)) return false;
        // Assigned only after the string was read, so a failed read leaves the caller's value as
        // it was.
        out = torvane_mods::ContentKind::from_text(std::move(text));
        return true;
    }
    static bool from_value(Value&& v, torvane_mods::ContentKind& out, std::string& error) {
        std::string text;
        if (!Codec<std::string>::from_value(std::move(v), text, error)) return false;
        out = torvane_mods::ContentKind::from_text(std::move(text));
        return true;
    }
    // Writes the kept text, not the enumerator, so a kind without a name of its own is not
    // flattened into Other on the way out.
    static void write(Writer& w, const torvane_mods::ContentKind& v) { w.string(v.name()); }
};

namespace torvane_mods::detail {
// An optional field that the positional form may also leave off the end.
inline constexpr json::FieldOptions optional_at_end{json::Presence::Optional, true};
}  // namespace torvane_mods::detail

// Order matters for the positional form, where values carry no names. signature stands last and
// may be left off there, so a File has five values or just the first four; a required field added
// after it would take that away.
template <>
struct json::Describe<torvane_mods::File> {
    using R = torvane_mods::File;
    static constexpr std::string_view name = "File";
    static constexpr std::array fields = {
        field<&R::name>("name"),
        field<&R::url>("url"),
        field<&R::size>("size"),
        field<&R::sha256>("sha256"),
        field<&R::signature>("signature", torvane_mods::detail::optional_at_end),
    };
};

// No field carries an option, so a requirement has to give its hash as well as its id and version.
template <>
struct json::Describe<torvane_mods::Requirement> {
    using R = torvane_mods::Requirement;
    static constexpr std::string_view name = "Requirement";
    static constexpr std::array fields = {
        field<&R::id>("id"),
        field<&R::version>("version"),
        field<&R::sha256>("sha256"),
    };
};

template <>
struct json::Describe<torvane_mods::BrokenOn> {
    using R = torvane_mods::BrokenOn;
    static constexpr std::string_view name = "BrokenOn";
    static constexpr std::array fields = {
        field<&R::torvane>("torvane"),
        field<&R::code>("code"),
    };
};

// Absence is kept in two ways. An optional member stays apart from any value, so no api_level
// differs from level 0; a defaulted one has no such state, so a missing changelog looks the same
// as an empty one.
template <>
struct json::Describe<torvane_mods::Version> {
    using R = torvane_mods::Version;
    static constexpr std::string_view name = "Version";
    static constexpr std::array fields = {
        field<&R::version>("version"),
        field<&R::published>("published", json::defaulted),
        field<&R::changelog>("changelog", json::defaulted),
        field<&R::api>("api"),
        field<&R::side>("side", torvane_mods::detail::optional_at_end),
        field<&R::capabilities>("capabilities", json::defaulted),
        field<&R::api_level>("api_level", torvane_mods::detail::optional_at_end),
        field<&R::hooks>("hooks", torvane_mods::detail::optional_at_end),
        field<&R::game>("game"),
        field<&R::broken_on>("broken_on", json::defaulted),
        field<&R::requires_>("requires", json::defaulted),
        field<&R::file>("file"),
    };
};

// downloads and stars are defaulted, so a 0 may mean none or not given. versions is not: a project
// has to list it, even when the list is empty.
template <>
struct json::Describe<torvane_mods::Project> {
    using R = torvane_mods::Project;
    static constexpr std::string_view name = "Project";
    static constexpr std::array fields = {
        field<&R::id>("id"),
        field<&R::kind>("kind"),
        field<&R::name>("name"),
        field<&R::summary>("summary"),
        field<&R::description>("description", json::defaulted),
        field<&R::authors>("authors", json::defaulted),
        field<&R::owners>("owners", json::defaulted),
        field<&R::license>("license"),
        field<&R::source>("source"),
        field<&R::icon>("icon", torvane_mods::detail::optional_at_end),
        field<&R::categories>("categories", json::defaulted),
        field<&R::tags>("tags", json::defaulted),
        field<&R::screenshots>("screenshots", json::defaulted),
        field<&R::key>("key", torvane_mods::detail::optional_at_end),
        field<&R::versions>("versions"),
        field<&R::downloads>("downloads", json::defaulted),
        field<&R::stars>("stars", json::defaulted),
    };
};

template <>
struct json::Describe<torvane_mods::Revoked> {
    using R = torvane_mods::Revoked;
    static constexpr std::string_view name = "Revoked";
    static constexpr std::array fields = {
        field<&R::id>("id"),
        field<&R::sha256>("sha256", torvane_mods::detail::optional_at_end),
        field<&R::reason>("reason"),
        field<&R::date>("date", json::defaulted),
    };
};

// schema carries no option, so a document without it is an error rather than one of schema 0, the
// struct's initial value.
template <>
struct json::Describe<torvane_mods::Head> {
    using R = torvane_mods::Head;
    static constexpr std::string_view name = "Head";
    static constexpr std::array fields = {field<&R::schema>("schema")};
};
