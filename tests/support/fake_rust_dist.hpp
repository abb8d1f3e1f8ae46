// The Rust project's distribution server, faked on 127.0.0.1: it serves the
// pinned toolchain's component archives (small stand-ins a test makes, or
// Debian's real Rust packed by the build) and gives the pins a test build
// reads from TORVANE_TEST_RUST_PINS.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "support/build_archives.hpp"
#include "support/fake_http.hpp"

namespace support {

class FakeRustDist {
public:
    static constexpr std::string_view triple = "x86_64-unknown-linux-gnu";

    // Serves a stand-in rustc (a shell script whose --version prints
    // `version_line`), cargo and rust-std.
    explicit FakeRustDist(std::string_view version_line = "rustc 1.99.1 (stand-in 2026-10-15)");
    // Serves the real toolchain's archives.
    struct Real {};
    explicit FakeRustDist(Real);

    // The build tree's archive of the real toolchain's component.
    static std::filesystem::path real_archive(std::string_view component);

    // "{component}-1.99.1-x86_64-unknown-linux-gnu.tar.gz"
    static std::string file_name(std::string_view component);
    // A component archive in the distribution layout: `files` are paths
    // inside the component folder.
    static std::string component_archive(std::string_view component, const std::vector<ArchiveEntry>& files);

    // Serves `bytes` for the component and pins them, unless `pinned` gives
    // other bytes to pin.
    void publish(std::string_view component, std::string bytes, std::optional<std::string> pinned = {});
    // Serves the component's published bytes the way `reply` says (its body
    // replaced by the bytes unless it has one of its own).
    void serve_as(std::string_view component, Reply reply);

    // "<file> <size> <sha256>" a line.
    std::string pins() const;
    std::filesystem::path overrides_file(const std::filesystem::path& folder) const;
    std::size_t requests() const { return http_.requests().size(); }
    FakeHttp& http() { return http_; }

private:
    FakeHttp http_;
    std::map<std::string, std::string, std::less<>> pinned_;
    std::map<std::string, std::string, std::less<>> served_;
};

}  // namespace support
