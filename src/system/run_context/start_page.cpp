/*
 * Wraps the variable's bytes in a StartPage without checking the name.
 */
#include "run_context/start_page.hpp"

#include "platform/environment.hpp"

namespace run_context {

StartPage read_start_page() { return {platform::env::bytes_if_set("TORVANE_LAUNCHER_PAGE")}; }

}  // namespace run_context
