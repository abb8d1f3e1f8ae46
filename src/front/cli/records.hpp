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

#include "base/error.hpp"
#include "base/utf8.hpp"
#include "community_links/community_links.hpp"
#include "installed/entries.hpp"
#include "instances/instances.hpp"
#include "json/reader.hpp"
#include "json/record.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "shared_enums/shared_enums.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace cli {

using Verdict = torvane_port_pack::Verdict;
using VersionKind = minecraft_versions::VersionKind;
enum class RuntimeSource { Mojang, Installed };
using LoaderKind = shared_enums::LoaderKind;
// The back end's records, printed in their own JSON form.
using Version = minecraft_versions::ManifestVersion;
using Loader = instances::Loader;
using JavaGame = instances::JavaGame;
enum class SignInState { Ready, NeedsRefresh, SignInRequired, Retry };
enum class SignInPhase { Queued, Keychain, Microsoft, Xbox, Minecraft, Profile, Saving, SigningOut };

struct Runtime {
    std::filesystem::path home;
    std::string version;
    std::uint32_t major = 0;
    RuntimeSource source = RuntimeSource::Mojang;
};

struct Listed {
    std::string version;
    bool stable = false;
};

struct Status {
    SignInState state = SignInState::SignInRequired;
    std::optional<std::uint64_t> expires_at;
    std::string message;
};

using Links = community_links::Links;

struct Gpu {
    std::string name;
    std::string vendor;
    std::string driver;
    std::string backend;
    std::string kind;
    std::optional<std::uint32_t> vram_mb;
};

struct Display {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double scale = 1.0;
    std::optional<std::uint32_t> refresh_hz;
};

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
base::Result<std::string> json_text(const T& record, bool pretty = true) {
    std::string text = pretty ? json::to_string_pretty(record) : json::to_string(record);
    if (!base::is_utf8(text)) return base::fail("path contains invalid UTF-8 characters");
    return text;
}

// The record as a JSON value, for commands that add keys of their own.
template <class T>
base::Result<json::Value> to_json(const T& record) {
    auto text = json_text(record, false);
    TORVANE_TRY(text);
    auto value = json::parse(*text);
    if (!value) return base::fail("path contains invalid UTF-8 characters");
    return std::move(*value);
}

// `mods check`'s object: the class-scan record, features in the scan's
// declared order (menu before entity), examples by key in byte order.
base::Result<json::Value> check_json(const torvane_port_pack::Check& check);

// A list of installed entries: one that cannot be converted becomes null and
// the others stay, so one bad entry never hides an instance's content.
json::Value installed_entries_json(const std::vector<installed::Entry>& entries);

// The verdict's label beside `mods check`'s object: "Works", "Partly", "Doesn't run".
std::string_view verdict_label(Verdict verdict);

}  // namespace cli

template <>
struct json::EnumNames<cli::RuntimeSource> {
    static constexpr std::array<std::string_view, 2> names = {"mojang", "installed"};
};
template <>
struct json::EnumNames<cli::SignInState> {
    static constexpr std::array<std::string_view, 4> names = {"ready", "needs_refresh", "sign_in_required", "retry"};
};
template <>
struct json::EnumNames<cli::SignInPhase> {
    static constexpr std::array<std::string_view, 8> names = {"queued",    "keychain", "microsoft", "xbox",
                                                              "minecraft", "profile",  "saving",    "signing_out"};
};

// The manifest entry as the command line prints it. The manifest itself is
// read by ManifestVersion::from_value, never through this table.
template <>
struct json::Describe<minecraft_versions::ManifestVersion> {
    using R = minecraft_versions::ManifestVersion;
    static constexpr std::string_view name = "Version";
    static constexpr std::array fields = {
        json::field<&R::id>("id"),     json::field<&R::kind>("kind"),
        json::field<&R::url>("url"),   json::field<&R::sha1>("sha1"),
        json::field<&R::released>("released"),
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
template <>
struct json::Describe<cli::Listed> {
    static constexpr std::string_view name = "Listed";
    static constexpr std::array fields = {
        json::field<&cli::Listed::version>("version"),
        json::field<&cli::Listed::stable>("stable"),
    };
};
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
