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
