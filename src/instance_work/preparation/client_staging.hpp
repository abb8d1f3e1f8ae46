// A newly installed build given the client resources another installed build
// already prepared, when both pin the same Minecraft files and carry the same
// preparer, so the copy is what preparing would produce: one folder copy in
// place of a preparation run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace preparation {

// The parity sources of a build's preparer, relative to its folder.
inline constexpr std::string_view parity_folder = "mods/torvane/src/test/java/dev/torvanelab/parity";

// Copies into versions/<tag>'s client resources those of the newest other
// installed build that qualifies, and returns that build's tag; none when the
// tag is prepared already or nothing qualified. The copy goes to a hidden
// sibling first and is swapped in under the build's run lock, so a reader
// never sees half a folder and a preparation running meanwhile keeps its work.
// Never fails: each problem only rules a candidate out.
std::optional<std::string> stage_client_resources(const std::filesystem::path& versions, std::string_view tag);

// The output version the build's preparer declares in src/lib.rs ("pub const
// OUTPUT_VERSION: u32 = N;"), else the one its fingerprint is known for.
std::optional<std::uint32_t> preparer_output_version(const std::filesystem::path& build);
// SHA-256 over the preparer's source digest and the 18 parity sources (each
// without carriage returns); none when any cannot be read.
std::optional<std::string> preparer_fingerprint(const std::filesystem::path& build);

}  // namespace preparation
