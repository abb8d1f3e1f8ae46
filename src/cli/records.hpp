/*
 * Defines plain records, the tables that name their JSON keys, and two templates that turn a
 * record into JSON. json_text writes the text and checks its encoding; to_json runs that same text
 * through the parser, so a value that gains extra keys starts from the same shape as the printed
 * record. The tables are template specializations found by type, and each key is a string kept
 * apart from its C++ member name. JavaGame has a handwritten codec in place of a table.
 */
#pragma once
// The records with a fixed JSON shape that several commands and the MCP
// server print: what a script or an agent reads is what these produce.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/reader.hpp"
#include "json/record.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "shared_enums/shared_enums.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"
#include "platform/error.hpp"
#include "platform/utf8.hpp"

namespace cli {

using Verdict = torvane_port_pack::Verdict;
using VersionKind = minecraft_versions::VersionKind;
// Enumerators are tied to their JSON names by position: inserting or moving one here means the
// same change in its EnumNames array below.
enum class RuntimeSource { Mojang, Installed };
using LoaderKind = shared_enums::LoaderKind;
// Same order as its EnumNames array; NeedsRefresh is second here and "needs_refresh" is second
// there.
enum class SignInState { Ready, NeedsRefresh, SignInRequired, Retry };
// Eight phases for eight names below; a new phase also needs the array size raised.
enum class SignInPhase { Queued, Keychain, Microsoft, Xbox, Minecraft, Profile, Saving, SigningOut };

// The maps iterate in key order whatever the order of insertion, while `events` keeps the order in
// which it was filled.
struct Code {
    std::uint64_t classes = 0;
    std::map<std::string, std::uint64_t> features;
    std::vector<std::string> events;
    std::map<std::string, std::vector<std::string>> examples;
};

// Starts from Verdict::no, so a record whose verdict was never set reads as not running.
// check_json doesn't take this type: it takes the port pack's own Check.
struct Check {
    std::string mod_id;
    std::string name;
    std::string version;
    std::string loader;
    std::string license;
    Verdict verdict = Verdict::no;
    std::string summary;
    std::vector<std::string> ports;
    std::vector<std::string> skipped;
    std::vector<std::string> depends;
    std::vector<std::string> namespaces;
    Code code;
};

struct Version {
    std::string id;
    VersionKind kind = VersionKind::release;
    std::string url;
    std::string sha1;
    std::string released;
};

// `home` is a filesystem path, which need not hold valid Unicode; such a path is what makes
// json_text fail for this record.
struct Runtime {
    std::filesystem::path home;
    std::string version;
    std::uint32_t major = 0;
    RuntimeSource source = RuntimeSource::Mojang;
};

struct Loader {
    LoaderKind kind = LoaderKind::Fabric;
    std::string version;
};

struct Listed {
    std::string version;
    bool stable = false;
};

// Defaults to SignInRequired, so a status nobody filled in doesn't claim a working sign-in.
// `expires_at` is optional to keep "no expiry known" apart from the number 0.
struct Status {
    SignInState state = SignInState::SignInRequired;
    std::optional<std::uint64_t> expires_at;
    std::string message;
};

struct Links {
    std::string discord;
    std::string sponsor;
    std::string website;
    std::string official_server;
    std::vector<std::string> official_server_previous;
};

// Any member added here must also be added by hand to the codec at the end of this header; nothing
// ties the two together, and a forgotten one is silently missing from the JSON.
struct JavaGame {
    std::string minecraft;
    std::optional<std::filesystem::path> home;
    std::optional<std::uint32_t> memory_mb;
    std::string jvm_args;  // left out of the JSON when empty
    std::optional<Loader> loader;
    // Two numbers or none at all: one half can't be set without the other.
    std::optional<std::array<std::uint32_t, 2>> window;
};

struct Gpu {
    std::string name;
    std::string vendor;
    std::string driver;
    std::string backend;
    std::string kind;
    std::optional<std::uint32_t> vram_mb;
};

// A scale of 1.0 is the neutral default, while width and height start at 0 until they are filled
// in.
struct Display {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double scale = 1.0;
    std::optional<std::uint32_t> refresh_hz;
};

// The optional members separate a value that isn't known from a real zero or empty text; `os` and
// `arch` have no such state and are empty strings when unset.
struct Hardware {
    std::string os;
    std::optional<std::string> os_version;
    std::string arch;
    std::optional<std::string> cpu;
    std::optional<std::uint64_t> cpu_threads;
    std::optional<std::uint16_t> cpu_cores;
    std::optional<std::uint32_t> cpu_base_mhz;
    std::optional<std::uint32_t> cpu_boost_mhz;
    std::optional<std::uint64_t> ram_mb;
    std::optional<std::string> storage;
    std::optional<std::string> form;
    std::optional<Gpu> gpu;
    std::optional<Display> display;
};

// The record as JSON text; a path that is not valid Unicode fails with
// "path contains invalid UTF-8 characters".
template <class T>
platform::Result<std::string> json_text(const T& record, bool pretty = true) {
    // `pretty` changes the layout alone; both branches write the same record.
    std::string text = pretty ? json::to_string_pretty(record) : json::to_string(record);
    // Checked on the finished text, so one test covers every string in the record, nested ones
    // included.
    if (!platform::is_utf8(text)) return platform::fail("path contains invalid UTF-8 characters");
    return text;
}

// The record as a JSON value, for commands that add keys of their own.
template <class T>
platform::Result<json::Value> to_json(const T& record) {
    // The compact layout is enough, because this text is parsed again at once. An encoding failure
    // in json_text is passed on before the parser sees it.
    auto text = json_text(record, false);
    TORVANE_TRY(text);
    auto value = json::parse(*text);
    if (!value) return platform::fail("path contains invalid UTF-8 characters");
    // Moves the parsed tree out of the local result instead of copying it.
    return std::move(*value);
}

// The verdict's label beside `mods check`'s object: "Works", "Partly", "Doesn't run".
std::string_view verdict_label(Verdict verdict);

}  // namespace cli

template <>
struct json::EnumNames<cli::RuntimeSource> {
    // Index 0 is Mojang and index 1 is Installed.
    static constexpr std::array<std::string_view, 2> names = {"mojang", "installed"};
};
template <>
struct json::EnumNames<cli::SignInState> {
    // These strings are what scripts compare against, so rewording one changes the output format
    // even though the C++ still compiles.
    static constexpr std::array<std::string_view, 4> names = {"ready", "needs_refresh", "sign_in_required", "retry"};
};
template <>
struct json::EnumNames<cli::SignInPhase> {
    // Read across the rows: index 3 is "xbox" for Xbox, and index 4, "minecraft", opens the second
    // row.
    static constexpr std::array<std::string_view, 8> names = {"queued",    "keychain", "microsoft", "xbox",
                                                              "minecraft", "profile",  "saving",    "signing_out"};
};

// Each field pairs a member pointer with its key. Renaming the member leaves the JSON as it was;
// editing the string changes it for every reader.
template <>
struct json::Describe<cli::Code> {
    static constexpr std::string_view name = "Code";
    static constexpr std::array fields = {
        json::field<&cli::Code::classes>("classes"),
        json::field<&cli::Code::features>("features"),
        json::field<&cli::Code::events>("events"),
        json::field<&cli::Code::examples>("examples"),
    };
};
// Laid out two to a row, to be read left to right. `code` nests the Code record, whose table
// stands above this one.
template <>
struct json::Describe<cli::Check> {
    static constexpr std::string_view name = "Check";
    static constexpr std::array fields = {
        json::field<&cli::Check::mod_id>("mod_id"),         json::field<&cli::Check::name>("name"),
        json::field<&cli::Check::version>("version"),       json::field<&cli::Check::loader>("loader"),
        json::field<&cli::Check::license>("license"),       json::field<&cli::Check::verdict>("verdict"),
        json::field<&cli::Check::summary>("summary"),       json::field<&cli::Check::ports>("ports"),
        json::field<&cli::Check::skipped>("skipped"),       json::field<&cli::Check::depends>("depends"),
        json::field<&cli::Check::namespaces>("namespaces"), json::field<&cli::Check::code>("code"),
    };
};
// `kind` is an enum from another module, so its JSON names aren't among the EnumNames arrays of
// this header.
template <>
struct json::Describe<cli::Version> {
    static constexpr std::string_view name = "Version";
    static constexpr std::array fields = {
        json::field<&cli::Version::id>("id"),     json::field<&cli::Version::kind>("kind"),
        json::field<&cli::Version::url>("url"),   json::field<&cli::Version::sha1>("sha1"),
        json::field<&cli::Version::released>("released"),
    };
};
template <>
struct json::Describe<cli::Runtime> {
    static constexpr std::string_view name = "Runtime";
    static constexpr std::array fields = {
        json::field<&cli::Runtime::home>("home"),   json::field<&cli::Runtime::version>("version"),
        json::field<&cli::Runtime::major>("major"), json::field<&cli::Runtime::source>("source"),
    };
};
// Also used inside JavaGame, whose codec writes its `loader` through this record. It has to stay
// above that codec: a specialization must be declared before the first use that would instantiate
// it.
template <>
struct json::Describe<cli::Loader> {
    static constexpr std::string_view name = "Loader";
    static constexpr std::array fields = {
        json::field<&cli::Loader::kind>("kind"),
        json::field<&cli::Loader::version>("version"),
    };
};
template <>
struct json::Describe<cli::Listed> {
    static constexpr std::string_view name = "Listed";
    static constexpr std::array fields = {
        json::field<&cli::Listed::version>("version"),
        json::field<&cli::Listed::stable>("stable"),
    };
};
// `expires_at` is marked Write::Always so that its key stays in the output when no expiry is set,
// and a reader can count on finding it.
template <>
struct json::Describe<cli::Status> {
    static constexpr std::string_view name = "Status";
    static constexpr std::array fields = {
        json::field<&cli::Status::state>("state"),
        json::field<&cli::Status::expires_at>("expires_at", json::FieldOptions{.write = json::Write::Always}),
        json::field<&cli::Status::message>("message"),
    };
};
template <>
struct json::Describe<cli::Links> {
    static constexpr std::string_view name = "Links";
    static constexpr std::array fields = {
        json::field<&cli::Links::discord>("discord"),
        json::field<&cli::Links::sponsor>("sponsor"),
        json::field<&cli::Links::website>("website"),
        json::field<&cli::Links::official_server>("official_server"),
        json::field<&cli::Links::official_server_previous>("official_server_previous"),
    };
};
// Declared before Hardware, which holds an optional Gpu.
template <>
struct json::Describe<cli::Gpu> {
    static constexpr std::string_view name = "Gpu";
    static constexpr std::array fields = {
        json::field<&cli::Gpu::name>("name"),       json::field<&cli::Gpu::vendor>("vendor"),
        json::field<&cli::Gpu::driver>("driver"),   json::field<&cli::Gpu::backend>("backend"),
        json::field<&cli::Gpu::kind>("kind"),       json::field<&cli::Gpu::vram_mb>("vram_mb"),
    };
};
template <>
struct json::Describe<cli::Display> {
    static constexpr std::string_view name = "Display";
    static constexpr std::array fields = {
        json::field<&cli::Display::width>("width"),
        json::field<&cli::Display::height>("height"),
        json::field<&cli::Display::scale>("scale"),
        json::field<&cli::Display::refresh_hz>("refresh_hz"),
    };
};
// `gpu` and `display` are nested records with tables of their own, so a new key for either belongs
// in that table and not here.
template <>
struct json::Describe<cli::Hardware> {
    static constexpr std::string_view name = "Hardware";
    static constexpr std::array fields = {
        json::field<&cli::Hardware::os>("os"),
        json::field<&cli::Hardware::os_version>("os_version"),
        json::field<&cli::Hardware::arch>("arch"),
        json::field<&cli::Hardware::cpu>("cpu"),
        json::field<&cli::Hardware::cpu_threads>("cpu_threads"),
        json::field<&cli::Hardware::cpu_cores>("cpu_cores"),
        json::field<&cli::Hardware::cpu_base_mhz>("cpu_base_mhz"),
        json::field<&cli::Hardware::cpu_boost_mhz>("cpu_boost_mhz"),
        json::field<&cli::Hardware::ram_mb>("ram_mb"),
        json::field<&cli::Hardware::storage>("storage"),
        json::field<&cli::Hardware::form>("form"),
        json::field<&cli::Hardware::gpu>("gpu"),
        json::field<&cli::Hardware::display>("display"),
    };
};

// `jvm_args` is left out when it is the empty text, which the record engine
// cannot say, so this one record is written by hand.
template <>
struct json::Codec<cli::JavaGame> {
    // Each optional member is tested before its key is written, so a key never stands without a
    // value. A game with just `minecraft` set to "1.21" gives {"minecraft":"1.21"} in the compact
    // layout.
    static void write(json::Writer& w, const cli::JavaGame& g) {
        w.begin_object();
        w.key("minecraft");
        w.string(g.minecraft);
        if (g.home) {
            w.key("home");
            // Goes through the path codec, since a filesystem path isn't a plain string on every
            // platform.
            json::Codec<std::filesystem::path>::write(w, *g.home);
        }
        if (g.memory_mb) {
            w.key("memory_mb");
            w.u64(*g.memory_mb);
        }
        // Empty text means no extra arguments, so a reader must treat a missing key as empty.
        if (!g.jvm_args.empty()) {
            w.key("jvm_args");
            w.string(g.jvm_args);
        }
        if (g.loader) {
            w.key("loader");
            json::Codec<cli::Loader>::write(w, *g.loader);
        }
        if (g.window) {
            w.key("window");
            // Written as a bare pair in stored order: {1280, 720} becomes [1280,720].
            w.begin_array();
            w.u64((*g.window)[0]);
            w.u64((*g.window)[1]);
            w.end_array();
        }
        w.end_object();
    }
};
