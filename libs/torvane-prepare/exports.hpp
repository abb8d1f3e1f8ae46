// The one road of every export: a version's exporter classes run against
// the pinned jars, in the slot's worker JVM or in a JVM of their own, with
// their log; and the stamps that let a run skip an export whose sources,
// output and jar did not change since the last run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"
#include "torvane-prepare/run.hpp"

namespace torvane_prepare {

struct Export {
    bool client = false;            // the bundle's client classes, else its server classes
    Slot slot = Slot::Server;
    std::string label;              // "block states"
    std::string classpath;          // the side's pinned jars
    std::filesystem::path work_folder;
    std::vector<std::string> classes;  // simple names, run in order
    std::string heap;               // for a JVM of its own: "512M", "1G"
    std::vector<std::string> args;
    std::filesystem::path log;
};

// Runs the classes; a failure while they run reads "{error} while exporting
// {label}; see {log}". Classes that always get a JVM of their own, and every
// class while TORVANE_PREPARE_ISOLATED is set, skip the worker.
base::Result<void> run_export(Run& run, const Export& job);

struct StampedExport {
    std::string label;
    std::string output;                // in the run's out folder
    std::vector<std::string> sources;  // parity sources; the first names the class
    std::string stamp_key;             // "gameplay_exporters_sha256"
    std::string jar_key;               // "client_sha256" picks the client side, else the server's
    std::string work_folder;           // under the run's local folder
    std::string heap;
    std::optional<std::string> extra_arg;
    std::string log;                   // in the run's out folder
};

// The export's stamp, exported first unless the last run's stamp, a JSON
// output and the side's jar all still hold.
base::Result<pyjson::Value> export_stamped(Run& run, const StampedExport& job);

// Whether each named output of `out` exists with the digest the last run
// recorded under `key`.
base::Result<bool> outputs_unchanged(const Run& run, std::string_view key, const std::vector<std::string>& names);
// "server_sha256" absent from both records, or equal in both.
bool server_jar_unchanged(const Run& run);
// The same test for any key of the two records.
bool record_key_unchanged(const Run& run, std::string_view key);
// The last run's value of `key` equals `value`.
bool previous_holds(const Run& run, std::string_view key, const pyjson::Value& value);

}  // namespace torvane_prepare
