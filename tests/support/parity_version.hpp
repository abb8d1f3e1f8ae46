// A game version folder the preparer can prepare for real, against the
// synthetic Minecraft install: its research lock pinning that install's jars,
// its preparer crate, and its parity sources, the Java exporters a version
// ships. Each exporter is a small class that writes what the preparation's
// stages read and uses a class of the synthetic jars, so javac and the
// validation resolve against the pinned classpath; PrepareWorker speaks the
// worker's line protocol and its `validate` mode, and misbehaves on request
// through TORVANE_TEST_WORKER ("exit", "hang", "space" for a reply of " ",
// "garbage" for a reply that is no JSON; "{kind}:{class}" for one class only).
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace support {

// File name to Java source, for the parity folder.
const std::map<std::string, std::string>& exporter_sources();

// The parity folder relative to a version's root.
inline constexpr const char* parity_source_folder = "mods/torvane/src/test/java/dev/torvanelab/parity";

// research-lock.json, .installed, crates/torvane-prepare (Cargo.toml,
// build.rs, src/lib.rs, src/exporters.rs), the parity sources and
// tools/prepare_native_client.py.
void lay_out_parity_version(const std::filesystem::path& folder);

}  // namespace support
