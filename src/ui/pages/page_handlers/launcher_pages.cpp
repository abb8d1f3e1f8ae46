// The Launcher's page half: each control's handler over the one page state.
#include <utility>

#include "launcher_view/home/home_lists.hpp"
#include "launcher_view/shell/launcher.hpp"
#include "page_handlers/page_handlers.hpp"
#include "launcher_view/mods/browser.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/mods/modpacks.hpp"

namespace launcher_view {
namespace {

namespace ph = page_handlers;

// The window's own work behind the pages' controls: one install, one page
// switch, as the Mods page and the top bar do them.
class WindowOperations final : public ph::PageOperations {
public:
    explicit WindowOperations(Launcher& launcher) : launcher_(launcher) {}
    void search_mods(std::uint64_t, bool) override {}
    void install_project(installed::Kind kind, std::string id, std::optional<content::ModrinthHit> project) override {
        // Into the selected instance; a refusal is the Mods page's result line.
        InstallAsk ask{.project = std::move(id), .kind = kind};
        if (project) {
            ask.title = project->title;
            ask.source = project->source;
        }
        start_page_install(launcher_.shell, launcher_.settings, launcher_.shell_hooks, ask);
    }
    void open_mods_page(std::optional<std::string>) override { switch_page(ph::Page::Modpacks); }
    void update_all_content() override {}
    void port_modpack(std::optional<std::filesystem::path>) override {}
    // The Mods page's target and its checks: what the palette offers is for the
    // instance its installs go into. The palette asks on every query, so it
    // takes the instance list as the window holds it (read again once marked
    // stale) and the Mods page's own change-of-target step: the folder's
    // content and its update and registry checks are read once per target.
    void rescan_target_instance() override {
        const instances::ListedInstance* chosen = nullptr;
        if (launcher_.page_back_end) {
            launcher_.reload_lists();
            chosen = ph::target_instance(launcher_.page().instances, launcher_.settings.instance);
        }
        launcher_.page().target_java = chosen && chosen->java;
        // The game's own instance is the one the jobs take when none is named.
        std::optional<std::string> instance;
        if (chosen && chosen->kind != instances::InstanceKind::Home) instance = chosen->id;
        if (check_mods_target(launcher_.shell, launcher_.shell_hooks, instance)) launcher_.shell.mods.armed_remove.reset();
    }
    void toggle_name_skin_editor(std::string) override {}
    // The handler redraws once after its operations.
    void switch_page(ph::Page page) override {
        auto& shell = launcher_.shell;
        switch (page) {
        case ph::Page::Home: launcher_view::switch_page(shell, Page::Home); break;
        case ph::Page::Mods: launcher_view::switch_page(shell, Page::Mods); break;
        case ph::Page::Modpacks:
            launcher_view::switch_page(shell, Page::Mods);
            show_modpacks(shell);
            break;
        case ph::Page::Servers: launcher_view::switch_page(shell, Page::Servers); break;
        case ph::Page::Settings: launcher_view::switch_page(shell, Page::Settings); break;
        }
    }
    void focus_text_field(int) override {}
    void close_new_instance_dialog() override {}
    void open_url(std::string) override {}
    void redraw() override { launcher_.redraw(); }

private:
    Launcher& launcher_;
};

}  // namespace

ph::PageState& Launcher::page() {
    if (!page_state) page_state = std::make_shared<ph::PageState>();
    return *page_state;
}

ph::PageOperations& Launcher::page_operations_or_idle() {
    if (!page_operations) page_operations = std::make_shared<WindowOperations>(*this);
    return *page_operations;
}

void Launcher::install_shown_project(const content::ModrinthHit& project, installed::Kind kind) {
    ph::install_shown_project(page_operations_or_idle(), project, kind);
}
void Launcher::update_row(installed::Kind kind, std::string project_id) {
    ph::update_row(page_operations_or_idle(), kind, std::move(project_id));
}
void Launcher::update_all() { ph::update_all(page_operations_or_idle()); }

void Launcher::import_modpack() { ph::import_modpack(page_operations_or_idle()); }
void Launcher::see_all_screenshots() { ph::see_all_screenshots(page(), page_operations_or_idle()); }
void Launcher::find_mods() { ph::find_mods(page_operations_or_idle()); }
void Launcher::arm_server_removal(std::size_t index) {
    ph::arm_server_removal(page(), page_operations_or_idle(), index);
}
// Saved servers change in the background, one change at a time.
void Launcher::confirm_server_removal() {
    ph::confirm_server_removal(page(), page_operations_or_idle(),
                               [this](const std::filesystem::path& folder, const ph::ArmedServer& armed) {
                                   return remove_saved_server(shell.home_lists, shell_hooks.start_job, folder,
                                                              armed.index, armed.name, armed.address);
                               });
}
void Launcher::take_server_removal() {
    auto answer = std::exchange(shell.home_lists.server_removed, std::nullopt);
    if (!answer) return;
    const auto removed = answer->error ? base::Result<bool>(base::fail(std::move(*answer->error)))
                                       : base::Result<bool>(answer->removed);
    ph::server_removal_answered(page(), page_operations_or_idle(), answer->folder,
                                static_cast<std::size_t>(answer->index), removed);
}
void Launcher::keep_server() { ph::keep_server(page(), page_operations_or_idle()); }
void Launcher::toggle_add_server() { ph::toggle_add_server(page(), page_operations_or_idle()); }
void Launcher::keep_screenshot() { ph::keep_screenshot(page(), page_operations_or_idle()); }
void Launcher::edit_name_skin(std::string name) { ph::edit_name_skin(page_operations_or_idle(), std::move(name)); }
void Launcher::new_game_name() {
    if (page_back_end) ph::new_game_name(page(), page_operations_or_idle(), *page_back_end);
}

void Launcher::open_pack(const std::string& name) { ph::open_pack(page(), page_operations_or_idle(), name); }
void Launcher::port_selected_pack() { ph::port_selected_pack(page_operations_or_idle()); }
// Removals act on the run's folders only: without them nothing is touched.
void Launcher::remove_imported_pack(const std::string& name) {
    if (page_back_end) ph::remove_imported_pack(page(), page_operations_or_idle(), *page_back_end, name);
}
void Launcher::remove_installed_pack(const installed::InstalledPack& pack) {
    if (page_back_end) ph::remove_installed_pack(page(), page_operations_or_idle(), *page_back_end, pack);
}
// Without the run's back end no game starts.
void Launcher::play(const ph::PlayRequest& request) {
    if (page_back_end) ph::play(page(), page_operations_or_idle(), *page_back_end, request);
}
// Native mods change only in the folder the page shows, through the run's back end.
void Launcher::switch_native_mod(const ph::NativeRow& row) {
    if (page_back_end && !page().native.target.empty())
        ph::switch_native_mod(page(), page_operations_or_idle(), *page_back_end, row);
}
void Launcher::remove_native_mod(const ph::NativeRow& row) {
    if (page_back_end && !page().native.target.empty())
        ph::remove_native_mod(page(), page_operations_or_idle(), *page_back_end, row);
}
void Launcher::open_partner() { ph::open_partner(page_operations_or_idle()); }

// Without the run's readers the lists stay unread (and stale), so the first
// reload after the hand-over reads them. The modpacks section's lists are the
// same packs as the program describes them: read again whenever these are.
void Launcher::reload_lists() {
    if (std::exchange(shell.lists_stale, false)) page().lists_loaded.reset();
    if (page_back_end) {
        if (!page().lists_loaded) shell.packs.loaded = false;
        ph::reload_lists(page(), page_back_end->readers);
    }
    reload_pack_lists(shell, shell_hooks);
}
void Launcher::palette_search_mods() {
    ph::palette_search_mods(page(), page_operations_or_idle(), [this](std::uint64_t generation, const std::string& query) {
        launcher_view::palette_search(shell, shell_hooks, generation, query);
    });
}
void Launcher::take_palette_answers() {
    if (auto hits = std::exchange(shell.browser.palette_results, std::nullopt))
        ph::take_palette_answer(page(), shell.browser.palette_generation, std::move(*hits));
}

}  // namespace launcher_view
