// `native-cache` and `native-build`: the native build cache and the builds
// that compile native mods into the game.
#pragma once

#include "cli/entry.hpp"
#include "native_mods/cache_error.hpp"

namespace cli {

base::Result<void> run_native_cache(const CliCommand::NativeCache& command, const Invocation& call);
base::Result<void> run_native_build(const CliCommand::NativeBuild& command, const Invocation& call);

// The player's sentence of a build lock or cache failure, a held lock as LockBusy.
base::Error native_cache_failure(const native_mods::NativeCacheError& error);

}  // namespace cli
