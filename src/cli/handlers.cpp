/*
 * Builds a runner in which only `desktop-entry` has a handler.
 */
#include "cli/handlers.hpp"

namespace cli {

Runner built_in_runner() {
    Runner runner;
    runner.set("desktop-entry", run_desktop_entry);
    return runner;
}

}  // namespace cli
