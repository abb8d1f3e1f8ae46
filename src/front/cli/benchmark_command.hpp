/*
 * Starts the launcher repeatedly and prints the path of the report.
 */
#pragma once

#include "base/error.hpp"
#include "cli/entry.hpp"

namespace cli {

base::Result<void> run_benchmark(const CliCommand::Benchmark& command, const Invocation& call);

}  // namespace cli
