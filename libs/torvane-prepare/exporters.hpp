// The exporter bundle: the version's parity sources compiled against the
// player's pinned jars into a "server" and a "client" class tree, with a
// manifest naming its key and every class file's SHA-256. A version may ship
// one in <root>/exporters; otherwise it is built once per key into
// <local>/exporters/<key>, in a private folder renamed into place when whole,
// so an interrupted compiler or a second preparer never publishes half a bundle.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

class Run;

// The compiler settings, the first input of every key.
inline constexpr std::string_view exporter_settings = "exporters-v1 --release -proc:none -encoding UTF-8";
// The version's copy of the bundle settings' source, relative to its root.
inline constexpr std::string_view exporter_settings_source = "crates/torvane-prepare/src/exporters.rs";
// The copy keyed when the version has none (or not as UTF-8 text): that
// source as the preparer release this library reproduces carries it.
extern const std::string_view builtin_exporter_settings_source;

// The entry classes of each side, compiled in this order.
extern const std::array<std::string_view, 15> server_exporters;
extern const std::array<std::string_view, 4> client_exporters;

// 64 hexadecimal digits over the settings, the settings source, every
// ".java" file under the parity folder and research-lock.json (carriage
// returns left out); a missing parity folder or lock is the error.
base::Result<std::string> bundle_key(const std::filesystem::path& root);
// Every file under a folder at any depth, in path order; "{dir}: {error}".
base::Result<std::vector<std::filesystem::path>> bundle_files(const std::filesystem::path& dir);
// Each class file's path in the folder ("/" between parts) to its SHA-256;
// "Non-Torvane class in exporter bundle: {name}" for one outside the parity package.
base::Result<pyjson::Object> bundle_outputs(const std::filesystem::path& dir);
// Whether the folder holds an intact bundle of that key (never an error).
bool bundle_valid(const std::filesystem::path& dir, std::string_view key);
// Whether the version ships an intact bundle of its key, so a Java runtime
// is enough to prepare it.
bool exporter_bundle_current(const std::filesystem::path& root);

// The run's bundle, shipped, cached or built now: each side compiled with
// the JDK's javac and validated by the run's own java.
base::Result<std::filesystem::path> build_exporter_bundle(Run& run);

}  // namespace torvane_prepare
