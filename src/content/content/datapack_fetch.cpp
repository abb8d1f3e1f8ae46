/*
 * Fetches one data pack project into a throwaway folder and hands it on to a world. The project
 * must count as a data pack by its kind or its categories; its file then comes either from the
 * registry callback or from the source's version list. Both branches leave a file path and a
 * version number, and one common path follows: the contents are counted, a pack with nothing to
 * run is refused, and the world is passed on in the last step alone. Each failing step returns
 * early.
 */
#include "content/datapack_fetch.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "content/fit.hpp"
#include "platform/durable.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "run_context/folders.hpp"

namespace content {

namespace fs = std::filesystem;

namespace {

// Removes the download folder however the fetch ends.
struct Scratch {
    fs::path folder;
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor; the
        // failure itself is dropped.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// Only letters, digits, "-" and "_" of an id reach a folder name.
std::string name_part(std::string_view id) {
    // An id such as "a/b c-1" becomes "abc-1". Nothing may be left of an id, which is fine: the
    // process id and the unique suffix still tell folders apart.
    std::string out;
    for (char c : id)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') out.push_back(c);
    return out;
}

}  // namespace

base::Result<FetchedPack> fetch_datapack(const ModSource& source, const RegistryDatapackFetch& registry,
                                             const ModrinthHit& project, bool allow_other_game_versions,
                                             const fs::path& world, const base::Progress& progress) {
    // A project of another kind still passes when it is tagged "datapack".
    const bool datapack = project.kind == installed::Kind::DataPack ||
                          std::find(project.categories.begin(), project.categories.end(), "datapack") !=
                              project.categories.end();
    if (!datapack) return base::fail(fmt::format("{} isn't a data pack.", project.title));
    // mkdtemp, so two fetches of one project never share a folder.
    TORVANE_TRY_ASSIGN(auto folder, platform::make_unique_folder(
                                        platform::temp_folder(),
                                        fmt::format("torvane-launcher-datapack-{}-{}-", platform::own_pid(),
                                                    name_part(project.id))));
    // From here on each return deletes the folder, so `file` has to be used up before this
    // function ends.
    Scratch scratch{folder};
    fs::path file;
    std::string number;
    if (project.source == SourceId::Torvane) {
        if (!registry) return base::fail(fmt::format("{} isn't a data pack in Torvane's registry.", project.title));
        TORVANE_TRY_ASSIGN(auto fetched, registry(project, folder, progress));
        file = std::move(fetched.first);
        number = std::move(fetched.second);
    } else {
        TORVANE_TRY_ASSIGN(auto versions, source.versions(project));
        const auto* picked = pick_project_version(installed::Kind::DataPack, versions, allow_other_game_versions);
        if (!picked || !picked->primary_file())
            return base::fail(fmt::format("{} has no data pack for {}{}.", project.title, run_context::game_minecraft_version,
                                              allow_other_game_versions ? " or any other version" : ""));
        // `picked` points into `versions`, so its file and number are taken here, while that list
        // is still alive.
        TORVANE_TRY_ASSIGN(file, source.download(*picked->primary_file(), folder, progress));
        number = picked->version_number;
    }
    TORVANE_TRY_ASSIGN(auto census, datapacks::count_datapack_contents(file));
    if (census.runs.empty())
        return base::fail(fmt::format(
            "{} would change nothing in Torvane yet: it has no functions, predicates or item modifiers, and Torvane "
            "doesn't read its {} yet.",
            project.title, datapacks::not_read_list(census)));
    TORVANE_TRY_ASSIGN(auto row, datapacks::add_datapack(world, file));
    return FetchedPack{std::move(row), std::move(number), std::move(census)};
}

}  // namespace content
