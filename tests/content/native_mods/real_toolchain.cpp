/*
 * Keeps one unpacked toolchain per process and links it into a build root on request; fixtures are
 * copied in full, so a test may change them.
 */
#include "real_toolchain.hpp"

#include <stdexcept>

#include "native_mods/toolchain_unpack.hpp"
#include "platform/files.hpp"
#include "support/fake_rust_dist.hpp"
#include "support/scoped.hpp"

namespace native_tests {

namespace fs = std::filesystem;

namespace {

constexpr const char* triple = "x86_64-unknown-linux-gnu";

// The statics are filled on the first call. If unpacking throws, dir stays unset and the next call
// tries again.
const fs::path& unpacked_once() {
    static const support::TempDir cache;
    static const fs::path dir = [] {
        const auto to = cache / "toolchain";
        for (const char* component : {"rustc", "cargo", "rust-std"}) {
            auto unpacked = native_mods::unpack_rust_component(support::FakeRustDist::real_archive(component), to);
            if (!unpacked) throw std::runtime_error(unpacked.error().message());
        }
        // Written last, so the marker appears only after all three components are unpacked.
        platform::write_atomically(to / ".installed", "1.99.1").value();
        return to;
    }();
    return dir;
}

}  // namespace

native_mods::InstalledToolchain real_toolchain(const fs::path& build_root) {
    const auto& from = unpacked_once();
    const auto to = build_root / "rust" / (std::string("1.99.1-") + triple);
    fs::create_directories(to);
    // A folder is visited before its contents, so it exists when its files are linked. Linked
    // files share their bytes with the cache: writing into one in place would change it for every
    // test.
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const auto at = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) fs::create_directories(at);
        else fs::create_hard_link(entry.path(), at);
    }
    return {to, native_mods::Toolchain{.triple = triple, .components = {}, .linker = {}}};
}

void copy_fixture(const std::string& name, const fs::path& to) {
    fs::copy(fs::path(TORVANE_SOURCE_ROOT) / "tests" / "fixtures" / "native" / name, to, fs::copy_options::recursive);
}

}  // namespace native_tests
