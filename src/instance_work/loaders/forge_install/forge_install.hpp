// Forge and NeoForge installed from their official installer jar: the
// installer is only read as an archive; its libraries are brought in and its
// client processors patch the game here.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content_shared/shared_operations.hpp"
#include "json/value.hpp"
#include "loaders/loaders.hpp"
#include "mojang/mojang.hpp"

namespace forge_install {

using loaders::Fetch;
using loaders::LoaderKind;

// Where a loader version's installer lives.
struct InstallerSource {
    std::string label;       // "Forge", "NeoForge"
    std::string repository;  // no trailing "/"
    std::string group_path;
    std::string artifact;
    std::string maven_version;
};
InstallerSource installer_source(LoaderKind kind, std::string_view loader, std::string_view minecraft);

// The installer jar, open while its entries are read.
using Installer = content_shared::OpenArchive;

struct LibraryLocation {
    std::string path;
    std::optional<std::string> sha1;
    std::optional<std::string> url;
};
base::Result<LibraryLocation> library_location(const json::Value& library);

// A library the processors must make, with the digest it must then have.
struct ProcessorMade {
    std::filesystem::path path;
    std::optional<std::string> sha1;
};
struct FetchedLibraries {
    std::vector<ProcessorMade> made;
    // Files whose bytes were checked: a listed digest matched, or they came
    // out of the checked installer or over TLS from a trusted repository.
    std::set<std::filesystem::path> checked;
};
base::Result<FetchedLibraries> fetch_installer_libraries(LoaderKind kind, const json::Array& libraries,
                                                             const std::filesystem::path& folder,
                                                             const Installer& installer, const Fetch& fetch);

using ProcessorData = std::map<std::string, std::string>;
base::Result<ProcessorData> build_processor_data(const json::Value& profile, const Installer& installer,
                                                     std::string_view minecraft, const std::filesystem::path& folder,
                                                     const std::filesystem::path& work);
base::Result<std::string> resolve_processor_value(std::string_view text, const ProcessorData& table,
                                                      const std::filesystem::path& libraries);
// `checked` holds the library files a processor may run from.
base::Result<void> run_processors(const json::Value& profile, const std::filesystem::path& folder,
                                      const std::filesystem::path& java, const base::Progress& progress,
                                      const ProcessorData& table, const std::set<std::filesystem::path>& checked);

// "{name} failed ({status}):\n{tail}", the last 12 lines, standard error first.
std::string processor_failure(std::string_view name, const std::string& status, std::string_view err,
                              std::string_view out);

base::Result<std::string> install_forge(LoaderKind kind, std::string_view loader, std::string_view minecraft,
                                            const std::filesystem::path& folder, const std::filesystem::path& java,
                                            const Fetch& fetch, const base::Progress& progress);

}  // namespace forge_install
