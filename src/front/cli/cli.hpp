#pragma once
// The command line: the tree, its parser, help and completions, the output
// channels and records, and the entry that dispatches one command.

#include "cli/entry.hpp"
#include "cli/parse.hpp"
#include "cli/tree.hpp"

namespace cli {

// `TORVANE_LAUNCHER_PAGE` is exactly "sign-in" / "getting-ready"; read once.
bool start_page_is_sign_in();
bool start_page_is_getting_ready();

}  // namespace cli
