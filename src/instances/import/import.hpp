// What a dropped or named file is, and the imports of shared instance
// archives and .mrpack files into new instances.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/sources.hpp"
#include "import/places.hpp"
#include "import/zip_reader.hpp"
#include "instances/instances.hpp"
#include "json/value.hpp"
#include "mojang/mojang.hpp"

namespace imports {

enum class ImportKind { ResourcePack, ShaderPack, InstanceArchive, JavaModpack, DataPack, GameBuild };

struct MrpackDependencies {
    std::string minecraft;
    std::optional<instances::Loader> loader;
    bool operator==(const MrpackDependencies&) const = default;
};

// Whether a file holds a game build for this computer.
using GameBuildTest = std::function<bool(const std::filesystem::path& file)>;
// Fetches one file an .mrpack lists into `folder` under the record's file name.
using Download = std::function<base::Result<void>(const content::ModrinthFile& file,
                                                      const std::filesystem::path& folder, const base::Progress& progress)>;

// Sizes no real pack reaches: past one, the archive is refused as a bomb.
struct Limits {
    std::uint64_t unpacked = 8ull << 30;  // in total, per import
    std::uint64_t entry = 1ull << 30;     // one file of it
    std::uint64_t index = 16ull << 20;    // modrinth.index.json
    int candidates = 19;                   // names tried per import
};

inline constexpr std::string_view mrpack_index_name = "modrinth.index.json";
// The dependency key an .mrpack names each mod loader by.
inline constexpr std::pair<std::string_view, shared_enums::LoaderKind> mrpack_loader_keys[] = {
    {"fabric-loader", shared_enums::LoaderKind::Fabric},
    {"quilt-loader", shared_enums::LoaderKind::Quilt},
    {"forge", shared_enums::LoaderKind::Forge},
    {"neoforge", shared_enums::LoaderKind::Neoforge}};

base::Result<ImportKind> import_dropped_file(const std::filesystem::path& file, const GameBuildTest& is_game_build);

base::Result<json::Value> read_mrpack_index(const ZipReader& archive, std::uint64_t cap = Limits{}.index);
base::Result<json::Value> open_mrpack_index(const std::filesystem::path& file, std::uint64_t cap = Limits{}.index);
base::Result<MrpackDependencies> read_mrpack_dependencies(const json::Value& index);

struct Unpack {
    std::filesystem::path file;
    base::Progress progress;
    instances::Roots roots;
    // What the new instance's record starts with (a Java instance's version and loader).
    instances::NewRecord record;
    // A Torvane instance starts with the game home's options and player name.
    bool game_settings = true;
    bool any_place = false;
    Download download;
    Limits limits{};
};
// What an import lends each try at making its instance from the staged folder.
struct MakeInstance {
    const instances::Roots& roots;
    platform::StagingFolder& staged;
    const instances::NewRecord& record;
    // The name of the instance made, once one is; the import reads it after.
    std::optional<std::string>& created;
    // Settings read from the pack, applied to the new instance once it is made.
    std::function<void(instances::Meta&)> pending;
};
// One try under one name: the staged folder placed as the instance and its
// name put in the slot; a failure (a name taken meanwhile) leaves the slot as
// it was. The pending settings' own failure is the answer, the instance and
// its name in the slot staying.
base::Result<instances::ListedInstance> mrpack_make_instance(MakeInstance& context, std::string_view name);

// Writes the archive's files into a new instance's folder out of sight and
// fetches what an .mrpack lists; only then is the folder placed as the
// instance, under the archive's name or, when that is taken, "{name} (2)" up
// to "{name} (19)". A failure, a kill or a crash before that leaves no
// instance. A hostile entry (a root, a drive, "..", a link, a second entry for
// one file) stops the import.
base::Result<instances::ListedInstance> unpack_instance_archive(const Unpack& request);

struct ImportServices {
    GameBuildTest is_game_build;
    Download download;
    mojang::Fetch fetch;  // Mojang's version manifest, for Java imports
    Limits limits{};
};

// A new Torvane instance from a shared instance archive or a plain .mrpack.
base::Result<instances::ListedInstance> import_instance_archive(const instances::Roots& roots,
                                                                    const std::filesystem::path& file,
                                                                    const base::Progress& progress,
                                                                    const ImportServices& services);
// A new Java Edition instance from an .mrpack, with its loader set.
base::Result<instances::ListedInstance> import_mrpack_as_java_instance(const instances::Roots& roots,
                                                                           const std::filesystem::path& file,
                                                                           const base::Progress& progress,
                                                                           const ImportServices& services);

// "torvane-extras.txt" as an import writes it: without a `splitscreen` line,
// which would hand every saved account's sign-in to the game.
std::string without_splitscreen(std::string_view extras);

}  // namespace imports
