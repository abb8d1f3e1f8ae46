/*
 * Makes or loads three component archives, serves them over the fake HTTP service and keeps two
 * copies of each by file name: the bytes served and the bytes pinned. `pins` hashes the pinned
 * copy, so a test can make the two differ and provoke a mismatch. Both constructors go through
 * `publish`, which `serve_as` relies on for the bytes it reuses.
 */
#include "support/fake_rust_dist.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "support/fake_github.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace support {

FakeRustDist::FakeRustDist(std::string_view version_line) {
    // The script prints `version_line` whatever its arguments. The text sits inside single quotes
    // in the shell, so it must not contain one.
    publish("rustc", component_archive("rustc", {{"bin/", ArchiveEntry::Kind::Folder},
                                                 {"bin/rustc", ArchiveEntry::Kind::File,
                                                  fmt::format("#!/bin/sh\necho '{}'\n", version_line), 0755},
                                                 {"lib/librustc_driver-stand-in.so", ArchiveEntry::Kind::File, "so"}}));
    publish("cargo", component_archive("cargo", {{"bin/cargo", ArchiveEntry::Kind::File,
                                                  "#!/bin/sh\necho 'cargo 1.99.1 (stand-in)'\n", 0755}}));
    // The archive's component name carries the triple, while `publish` takes the bare name because
    // `file_name` adds the triple itself.
    publish("rust-std", component_archive(fmt::format("rust-std-{}", triple),
                                          {{fmt::format("lib/rustlib/{}/lib/libstd-stand-in.rlib", triple),
                                            ArchiveEntry::Kind::File, std::string(3000, 's')}}));
}

FakeRustDist::FakeRustDist(Real) {
    for (const char* component : {"rustc", "cargo", "rust-std"}) {
        auto bytes = read_file(real_archive(component));
        if (bytes.empty()) throw std::runtime_error("missing " + real_archive(component).string());
        publish(component, std::move(bytes));
    }
}

std::filesystem::path FakeRustDist::real_archive(std::string_view component) {
    return std::filesystem::path(RUST_DIST_DIR) / file_name(component);
}

std::string FakeRustDist::file_name(std::string_view component) {
    return fmt::format("{}-1.99.1-{}.tar.gz", component, triple);
}

std::string FakeRustDist::component_archive(std::string_view component, const std::vector<ArchiveEntry>& files) {
    // The name the archive's top folder has; a rust-std component's folder carries the triple.
    const auto short_name = component.starts_with("rust-std") ? std::string("rust-std") : std::string(component);
    // For "rust-std-x86_64-unknown-linux-gnu" this gives
    // "rust-std-1.99.1-x86_64-unknown-linux-gnu", with the triple once; the folder inside keeps
    // the full component name.
    const auto top = fmt::format("{}-1.99.1-{}", short_name, triple);
    std::vector<ArchiveEntry> entries = {
        {top + "/", ArchiveEntry::Kind::Folder},
        {top + "/components", ArchiveEntry::Kind::File, std::string(component) + "\n"},
        {top + "/install.sh", ArchiveEntry::Kind::File, "#!/bin/sh\n", 0755},
        {top + "/version", ArchiveEntry::Kind::File, "1.99.1\n"},
        {fmt::format("{}/{}/", top, component), ArchiveEntry::Kind::Folder},
        {fmt::format("{}/{}/manifest.in", top, component), ArchiveEntry::Kind::File, "file:bin/rustc\n"},
    };
    // Taken by value because the name is rewritten: "bin/cargo" becomes
    // "cargo-1.99.1-x86_64-unknown-linux-gnu/cargo/bin/cargo".
    for (auto file : files) {
        file.name = fmt::format("{}/{}/{}", top, component, file.name);
        entries.push_back(std::move(file));
    }
    return make_tar_gz(entries);
}

void FakeRustDist::publish(std::string_view component, std::string bytes, std::optional<std::string> pinned) {
    const auto name = file_name(component);
    // Both maps copy `bytes` before the route below moves it away.
    pinned_[name] = pinned ? *pinned : bytes;
    served_[name] = bytes;
    http_.route("GET", "/dist/2026-10-15/" + name, Reply{.body = std::move(bytes)});
}

void FakeRustDist::serve_as(std::string_view component, Reply reply) {
    const auto name = file_name(component);
    // A reply with neither a body nor a generated size gets the published bytes; `at` throws if
    // the component was never published. The maps stay as they are, so the pins do not change.
    if (reply.body.empty() && reply.generated_size == 0) reply.body = served_.at(name);
    http_.route("GET", "/dist/2026-10-15/" + name, std::move(reply));
}

std::string FakeRustDist::pins() const {
    std::string text;
    // The map sorts by file name, so the order of lines does not depend on the order of
    // publishing.
    for (const auto& [name, bytes] : pinned_) text += fmt::format("{} {} {}\n", name, bytes.size(), sha256_hex(bytes));
    return text;
}

std::filesystem::path FakeRustDist::overrides_file(const std::filesystem::path& folder) const {
    return write_endpoint_overrides(folder, {{"https://static.rust-lang.org/", http_.url("/")}});
}

}  // namespace support
