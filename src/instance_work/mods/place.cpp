// The content service of one command and the place it works in.
#include <algorithm>
#include <cstdio>

#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "game_builds/installed_builds.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/instances.hpp"
#include "mods/mods.hpp"
#include "settings/settings.hpp"
#include "torvane-mods/wasm.hpp"

namespace mods {

// A view need not end in a null byte, so its length is passed as the precision.
void line_on_stderr(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }

// Members initialise in the order the class declares them, so `http_` and `registry_` read
// `context_`, not the moved-from parameter. The registry gets a bare pointer to the session;
// `http_` is declared before it and so outlives it.
Content::Content(Context context)
    : context_(std::move(context)),
      http_(context_.http ? context_.http : std::make_shared<http_agent::Session>([&folders = context_.folders] {
          // Captures the folders object itself, not this Content, so it must outlive a session
          // that is shared.
          return settings::load_settings(folders).proxy;
      })),
      registry_(std::make_unique<content::Registry>(content::RegistryContext{
          http_.get(), context_.folders.game_home(), [&folders = context_.folders] {
              return game_builds::current_api_level(
                  folders, [](std::string_view bytes) { return torvane_mods::scan_api_level_mark(bytes); });
          },
          [] { return std::chrono::steady_clock::now(); }, context_.registry})) {}

base::Result<Place> Content::open(const std::optional<std::string>& instance, Scope scope) {
    const run_context::Folders& folders = context_.folders;
    Place place;
    // GameHome skips the lookup: no instance can make it fail, and `java()` is false for the
    // place.
    if (scope != Scope::GameHome) {
        const instances::Roots roots{folders.game_home(), folders.launcher_home()};
        if (instance) {
            TORVANE_TRY_ASSIGN(place.instance, instances::load_instance(roots, *instance));
        } else {
            place.instance = instances::selected_instance(roots);
        }
    }
    place.folder = scope == Scope::Instance ? place.instance->folder : folders.game_home();
    if (!context_.turn_off_revoked) return place;
    // The subcommand reads the entries again and tells what it leaves out; here they are only looked at.
    const auto entries = content::read_installed_entries(place.folder, [](std::string_view) {});
    // Without a registry entry in the place, the index isn't loaded at all.
    if (std::ranges::none_of(entries, [](const installed::Entry& e) { return e.source == content::SourceId::Torvane; }))
        return place;
    auto index = registry_->load_index();
    // An index that can't be loaded doesn't fail the open: the place is returned with nothing
    // turned off and no note.
    if (!index) return place;
    for (const auto& message : content::turn_off_revoked_content(**index, place.folder)) context_.note(message);
    return place;
}

}  // namespace mods
