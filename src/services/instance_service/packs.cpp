// An instance's resource and shader packs and its screenshots, found by name.
#include "instance_service/instance_service.hpp"
#include "list_steps/selections.hpp"
#include "packs/packs.hpp"

namespace instance_service {

// Resolves an instance name to its folder and passes that folder to the pack and screenshot
// modules, which do the work on disk. Every function starts with `instance_folder`, so a name that
// can't be loaded ends the call with that error before a pack or screenshot is touched; no name
// means the selected instance. Nothing is kept between calls.
base::Result<std::vector<KindPacks>> list_packs(const run_context::Folders& folders,
                                                const std::optional<std::string>& instance,
                                                std::optional<packs::PackKind> only) {
    TORVANE_TRY_ASSIGN(auto folder, instance_folder(folders, instance));
    // With `only` set, the span covers the one value inside the parameter itself, which lives
    // until the function returns.
    const auto kinds = only ? std::span<const packs::PackKind>(&*only, 1) : std::span(list_steps::every_pack_kind);
    const auto all = list_steps::packs_by_kinds(folder, kinds);
    std::vector<KindPacks> listed;
    for (const auto kind : kinds) {
        // The group is added before its packs are looked up, so a kind without packs still gives
        // an empty group, and asking for one kind gives exactly one group. The rows are copied
        // because `all` ends with this call.
        auto& group = listed.emplace_back(KindPacks{kind, {}});
        for (const auto* row : list_steps::packs_of_kind(all, kind)) group.packs.push_back(*row);
    }
    return listed;
}

base::Result<packs::PackRow> add_pack(const run_context::Folders& folders, const std::optional<std::string>& instance,
                                      const std::filesystem::path& file) {
    TORVANE_TRY_ASSIGN(auto folder, instance_folder(folders, instance));
    return packs::add_pack(folder, file);
}

base::Result<packs::PackRow> switch_pack(const run_context::Folders& folders, const std::optional<std::string>& instance,
                                         packs::PackKind kind, std::string_view pack, bool on) {
    TORVANE_TRY_ASSIGN(auto folder, instance_folder(folders, instance));
    return packs::switch_pack(folder, kind, pack, on);
}

base::Result<packs::PackRow> remove_pack(const run_context::Folders& folders, const std::optional<std::string>& instance,
                                         packs::PackKind kind, std::string_view pack) {
    TORVANE_TRY_ASSIGN(auto folder, instance_folder(folders, instance));
    return packs::remove_pack(folder, kind, pack);
}

base::Result<ScreenshotsListing> list_screenshots(const run_context::Folders& folders,
                                                  const std::optional<std::string>& instance) {
    TORVANE_TRY_ASSIGN(auto folder, instance_folder(folders, instance));
    // Listed in a statement of its own, because `folder` is moved into the result next.
    auto shots = screenshots::list_screenshots(folder);
    return ScreenshotsListing{std::move(folder), std::move(shots)};
}

base::Result<screenshots::Screenshot> remove_screenshot(const run_context::Folders& folders,
                                                        const std::optional<std::string>& instance,
                                                        std::string_view screenshot) {
    TORVANE_TRY_ASSIGN(auto folder, instance_folder(folders, instance));
    return screenshots::remove_screenshot(folder, screenshot);
}

}  // namespace instance_service
