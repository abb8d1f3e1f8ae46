#pragma once
// The command line: the tree, its parser, help and completions, the output
// channels and records, and the entry that dispatches one command.

#include "cli/entry.hpp"
#include "cli/parse.hpp"
#include "cli/tree.hpp"
