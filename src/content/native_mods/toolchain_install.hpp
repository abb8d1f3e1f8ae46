// Downloading and installing the pinned toolchain, each file checked against
// its pinned digest and size before anything of it is unpacked or run.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "base/error.hpp"
#include "http_agent/http_agent.hpp"
#include "native_mods/build_progress.hpp"
#include "native_mods/toolchain.hpp"

namespace native_mods {

// `rust install`'s counter: prints "{n}%" on `out` each time the download has
// gone ten points past the last one printed.
class PercentCounter {
public:
    explicit PercentCounter(std::FILE* out) : out_(out) {}
    void operator()(const BuildProgress& step);
    unsigned last() const { return last_; }

private:
    std::FILE* out_;
    unsigned last_ = 0;
};

// "{server}/dist/2026-10-15".
std::string rust_dist_base();

// The installed host toolchain, or downloads, checks and installs it. The
// caller holds the native build lock, so no other install or build shares
// the staging folder.
base::Result<InstalledToolchain> ensure_rust_toolchain(const std::filesystem::path& build_root,
                                                       http_agent::Session& session,
                                                       const http_agent::WebSettings& settings,
                                                       const ProgressSink& sink);

}  // namespace native_mods
