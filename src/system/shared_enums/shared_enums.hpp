// The closed sets of choices that several modules' stored records keep, with
// their texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "json/codec.hpp"

namespace shared_enums {

// The window's languages; "en" first.
enum class Language : std::uint8_t {
    En, Fr, Ru, De, Zh, Es, Uk, Pl, PtBr, Ja, Tr, Ko, Hr, Ar, Hi, Id, Pt, He, Hu, Ro, Da, Fi, No, Bg, Sk, Lt,
    It, Nl, Vi, Th, Ur, Cs, Sv, El, Fa, Ca, Et, Lv, Sl, Sr, Is, Af, Ms, Be, Az, Uz, Kk, Ka, Hy, Bs, Mk, Sq,
    Cy, Ga, Eu, Gl, Fil, Ta, Mn, Lo, So, Fy, Gd, Lb, Ky, Kn, Mt, Eo, Haw, Ig, La, Tt, Yi, Yo, Zu, Ba, Br, Cv,
    Fo, Fur, Li, Lmo, Oc, Sah, Se, Szl, Vec,
};

enum class Appearance : std::uint8_t { Dark, Light, System };
enum class WhilePlaying : std::uint8_t { Stay, Minimize, Hide };
enum class GameArchitecture : std::uint8_t { Auto, X64, Arm64 };
enum class Profile : std::uint8_t { Performance, Dev, Release };
enum class LoaderKind : std::uint8_t { Fabric, Quilt, Forge, Neoforge };
enum class SourceId : std::uint8_t { Modrinth, CurseForge, Torvane };
enum class Model : std::uint8_t { Classic, Slim };

// The codes below travel between the program and its window as their numbers
// (no texts): each has the numbers its readers always read.

// The step an account's sign-in work is at, as its progress reader sees it; 5 is unused.
enum class SignInPhase : std::uint8_t {
    Queued = 0, Keychain = 1, Microsoft = 2, Xbox = 3, Minecraft = 4, Profile = 6, Saving = 7, SigningOut = 8
};
// What the port check of a mod's file found: whether it runs in Torvane.
enum class CheckVerdict : std::uint8_t { Works = 0, Partly = 1, No = 2 };
// Where the port of one mod of an imported pack stands.
enum class PortStatus : std::uint8_t { Ported = 0, Partial = 1, NotYet = 2, NotNeeded = 3 };

}  // namespace shared_enums

template <>
struct json::EnumNames<shared_enums::Language> {
    static constexpr std::array<std::string_view, 87> names = {
        "en", "fr", "ru", "de",  "zh", "es", "uk",  "pl", "pt-br", "ja", "tr", "ko",  "hr", "ar", "hi",
        "id", "pt", "he", "hu",  "ro", "da", "fi",  "no", "bg",    "sk", "lt", "it",  "nl", "vi", "th",
        "ur", "cs", "sv", "el",  "fa", "ca", "et",  "lv", "sl",    "sr", "is", "af",  "ms", "be", "az",
        "uz", "kk", "ka", "hy",  "bs", "mk", "sq",  "cy", "ga",    "eu", "gl", "fil", "ta", "mn", "lo",
        "so", "fy", "gd", "lb",  "ky", "kn", "mt",  "eo", "haw",   "ig", "la", "tt",  "yi", "yo", "zu",
        "ba", "br", "cv", "fo",  "fur", "li", "lmo", "oc", "sah", "se", "szl", "vec",
    };
};
template <>
struct json::EnumNames<shared_enums::Appearance> {
    static constexpr std::array<std::string_view, 3> names = {"dark", "light", "system"};
};
template <>
struct json::EnumNames<shared_enums::WhilePlaying> {
    static constexpr std::array<std::string_view, 3> names = {"stay", "minimize", "hide"};
};
template <>
struct json::EnumNames<shared_enums::GameArchitecture> {
    static constexpr std::array<std::string_view, 3> names = {"auto", "x64", "arm64"};
};
template <>
struct json::EnumNames<shared_enums::Profile> {
    static constexpr std::array<std::string_view, 3> names = {"performance", "dev", "release"};
};
template <>
struct json::EnumNames<shared_enums::LoaderKind> {
    static constexpr std::array<std::string_view, 4> names = {"fabric", "quilt", "forge", "neoforge"};
};
template <>
struct json::EnumNames<shared_enums::SourceId> {
    static constexpr std::array<std::string_view, 3> names = {"modrinth", "curse-forge", "torvane"};
};
template <>
struct json::EnumNames<shared_enums::Model> {
    static constexpr std::array<std::string_view, 2> names = {"classic", "slim"};
};
static_assert(static_cast<int>(shared_enums::Language::Vec) + 1 == json::EnumNames<shared_enums::Language>::names.size());
