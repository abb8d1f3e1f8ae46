// The run's context below every subsystem: the data roots and folders of the
// run, the facts of the running launcher, and the commands for child programs.
#pragma once

#include "run_context/child_command.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"
