// The one table of values that differ between the Windows build and this one.
#pragma once

#include <array>
#include <string_view>

namespace platform {

#if defined(_WIN32)
inline constexpr std::string_view os_name = "windows";
inline constexpr std::string_view exe_suffix = ".exe";
#else
inline constexpr std::string_view os_name = "linux";
inline constexpr std::string_view exe_suffix = "";
#endif

#if defined(__x86_64__) || defined(_M_X64)
inline constexpr std::string_view arch_name = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
inline constexpr std::string_view arch_name = "aarch64";
#else
inline constexpr std::string_view arch_name = "unknown";
#endif

// The architecture names the library rules of Mojang's version files are
// answered with, tried in order: the preparer selects a 64-bit x86 computer's
// libraries, on every system.
inline constexpr std::array<std::string_view, 3> library_rule_arches = {"x86_64", "amd64", "x64"};

#if defined(_WIN32)
inline constexpr std::string_view launcher_program = "torvane-launcher.exe";
inline constexpr std::string_view client_program = "torvane-client.exe";
inline constexpr std::string_view server_program = "torvane-server.exe";
inline constexpr std::string_view prepare_program = "torvane-prepare.exe";
inline constexpr std::string_view control_program = "torvane-ctl.exe";
// The window, a library beside the program, loaded only when it opens.
inline constexpr std::string_view window_module = "torvane-window.dll";
// SPIR-V validation, a library beside the program, loaded on the first shader check.
inline constexpr std::string_view spirv_validator_module = "torvane-spirv-validator.dll";
#else
inline constexpr std::string_view launcher_program = "torvane-launcher";
inline constexpr std::string_view client_program = "torvane-client";
inline constexpr std::string_view server_program = "torvane-server";
inline constexpr std::string_view prepare_program = "torvane-prepare";
inline constexpr std::string_view control_program = "torvane-ctl";
inline constexpr std::string_view window_module = "libtorvane-window.so";
inline constexpr std::string_view spirv_validator_module = "libtorvane-spirv-validator.so";
#endif

// The game's graphics API once its Vulkan renderer crashed at start, and its
// name for the player.
#if defined(_WIN32)
inline constexpr std::string_view graphics_fallback_api = "dx12";
inline constexpr std::string_view graphics_fallback_name = "DirectX 12";
#else
inline constexpr std::string_view graphics_fallback_api = "gl";
inline constexpr std::string_view graphics_fallback_name = "OpenGL";
#endif

// Where installed JDKs are looked for, one JDK per entry of each folder: the
// system's folders, then these folders under the user's home. The Windows
// build looks under its program-files vendor folders instead.
#if defined(_WIN32)
inline constexpr std::array<std::string_view, 8> jdk_system_roots = {
    "Eclipse Adoptium", "Java", "Microsoft", "Zulu", "BellSoft", "Amazon Corretto", "Semeru", "OpenJDK"};
#else
inline constexpr std::array<std::string_view, 1> jdk_system_roots = {"/usr/lib/jvm"};
#endif
inline constexpr std::array<std::string_view, 2> jdk_home_roots = {".jdks", ".sdkman/candidates/java"};
// The separator of class paths and of PATH.
#if defined(_WIN32)
inline constexpr char path_list_separator = ';';
#else
inline constexpr char path_list_separator = ':';
#endif

// Whether two file names that differ only in letter case name one file.
#if defined(_WIN32)
inline constexpr bool file_names_ignore_case = true;
#else
inline constexpr bool file_names_ignore_case = false;
#endif

// Tailscale's desktop app. Linux has none: Tailscale runs there as a system
// service, brought up from a terminal.
#if defined(_WIN32)
inline constexpr std::string_view tailscale_app = "C:\\Program Files\\Tailscale\\tailscale-ipn.exe";
#else
inline constexpr std::string_view tailscale_app = "";
#endif

}  // namespace platform
